#pragma once
// The files a button opens, offered again without its dialog: a right click on the button
// (or the menu key) shows the paths the settings keep for it that still name a file, and
// the one chosen opens as the button would open it.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace author {

void OfferRecentFiles(QWidget* opener, std::function<QStringList()> paths,
                      std::function<void(const QString&)> open);

}  // namespace author
