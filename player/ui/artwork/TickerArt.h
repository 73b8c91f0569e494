#pragma once
// The time display's pictures: seven-segment digits, caps, colon and the two titles.

#include <QPixmap>
#include <QString>

namespace player::artwork {

// A picture of the time display by name, or null when the name is not one of them.
QPixmap TickerPicture(const QString& name, QSize size, qreal dpr);

}  // namespace player::artwork
