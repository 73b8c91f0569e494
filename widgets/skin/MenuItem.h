#pragma once
// One row of a popup menu and the look shared by the rows.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace widgets {

struct MenuItem {
    QString key;      // the caller's identifier of the item
    QString caption;  // "-" makes the item a separator
    bool enabled = true;
    QIcon icon;
    QColor foreColor;
    QColor hotForeColor;  // text colour while the item is hot
    QColor hotBackColor;  // highlight while the item is hot

    bool IsSeparator() const { return caption == QStringLiteral("-"); }
};

struct MenuLook {
    QFont font;
    QColor backColor;
    bool useIcons = false;
    bool useLeftImage = false;
    QColor leftPicBackColor;
    QPixmap leftPicture;  // drawn at the bottom of the left strip
};

}  // namespace widgets
