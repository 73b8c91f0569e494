/*
 * Runs one popup menu from creation to its single end. Place sizes the window from the widest
 * caption and the row count and keeps it on screen; paintEvent draws every row and separator and
 * the optional left strip, with the hot row picked out. Mouse moves and arrow keys set the hot row
 * through SetHot, and a release after a press, Enter, Escape or the window being hidden all go
 * through Finish, which records the row, hides the window and emits Finished once.
 */
#include "widgets/skin/frmMenus.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace widgets {

// Row height is never below 1, so RowAt can divide by it whatever the font.
frmMenus::frmMenus(std::vector<MenuItem> items, MenuLook look, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      items_(std::move(items)),
      look_(std::move(look)) {
    // Closing does not delete the object, so its state stays readable after the menu ends; the
    // press that closes the popup is not replayed to the widget beneath.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_NoMouseReplay);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(look_.font);
    // Rows are as high as a line of the menu's own font.
    itemHeight_ =
        std::max(1, QFontMetrics(look_.font).boundingRect(QStringLiteral("abc")).height());
}

// Text starts at 40 with both icons and the left strip, 22 with one of them, 5 with neither.
int frmMenus::TextX() const {
    if (look_.useIcons && look_.useLeftImage) {
        return 40;
    }
    return look_.useIcons || look_.useLeftImage ? 22 : 5;
}

int frmMenus::IconX() const {
    return look_.useLeftImage ? 20 : 4;
}

void frmMenus::Place(QPoint topLeft) {
    const QFontMetrics fm(look_.font);
    int widest = 0;
    for (const MenuItem& item : items_) {
        if (!item.IsSeparator()) {
            widest = std::max(widest, fm.horizontalAdvance(item.caption));
        }
    }
    // Width is the widest caption plus a margin matching TextX: with icons and strip and a widest
    // caption of 100 pixels the menu is 152 wide. Height leaves FirstRowTop above the rows and the
    // rest of ExtraHeight below.
    int margin = 13;
    if (look_.useIcons && look_.useLeftImage) {
        margin = 52;
    } else if (look_.useIcons || look_.useLeftImage) {
        margin = 32;
    }
    const QSize size(widest + margin, static_cast<int>(items_.size()) * itemHeight_ + ExtraHeight);
    QRect r(topLeft, size);
    // The screen under the corner is used, else the primary screen. The window is first moved up
    // and left to fit, then back down and right if that pushed it past the top or left, so a menu
    // larger than the screen keeps its top left corner visible.
    if (const QScreen* screen = QGuiApplication::screenAt(topLeft)
                                    ? QGuiApplication::screenAt(topLeft)
                                    : QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        if (r.bottom() > avail.bottom()) {
            r.moveBottom(avail.bottom());
        }
        if (r.right() > avail.right()) {
            r.moveRight(avail.right());
        }
        r.moveTop(std::max(r.top(), avail.top()));
        r.moveLeft(std::max(r.left(), avail.left()));
    }
    setGeometry(r);
}

int frmMenus::RowAt(QPoint pos) const {
    if (!rect().contains(pos) || pos.y() < FirstRowTop) {
        return -1;
    }
    // With rows 14 high, y 4 to 17 is row 1 and y 18 is row 2. Separators and disabled rows are
    // returned like any other.
    const int row = (pos.y() - FirstRowTop) / itemHeight_ + 1;
    return row <= static_cast<int>(items_.size()) ? row : -1;
}

QRect frmMenus::RowRect(int row) const {
    return {0, FirstRowTop + (row - 1) * itemHeight_, width(), itemHeight_};
}

void frmMenus::PaintLeftStrip(QPainter& painter) const {
    const int h = height();
    // The strip spans x 2 to 17 with a 3-pixel margin top and bottom; the picture sits on its
    // bottom, measured in logical pixels so high-density pictures land in the same place.
    painter.fillRect(QRect(QPoint(StripLeft, 3), QPoint(StripRight, h - 4)),
                     look_.leftPicBackColor);
    if (!look_.leftPicture.isNull()) {
        const QSizeF pic = look_.leftPicture.deviceIndependentSize();
        painter.drawPixmap(QPointF(StripLeft, h - 3 - pic.height()), look_.leftPicture);
    }
}

void frmMenus::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), look_.backColor);
    if (look_.useLeftImage) {
        PaintLeftStrip(painter);
    }
    const int textX = TextX();
    const int iconSide = std::min(16, itemHeight_);
    for (int row = 1; row <= static_cast<int>(items_.size()); ++row) {
        const MenuItem& item = items_[static_cast<size_t>(row - 1)];
        const int y = FirstRowTop + (row - 1) * itemHeight_;
        const QRect textRect(textX, y, width() - textX, itemHeight_);
        if (item.IsSeparator()) {
            const int m = y + itemHeight_ / 2;
            const int x0 = look_.useLeftImage ? 21 : 4;
            // A separator is two pixel lines at the row's middle, grey over black, indented past
            // the strip when there is one.
            painter.fillRect(QRect(QPoint(x0, m), QPoint(width() - 4, m)), DisabledColor());
            painter.fillRect(QRect(QPoint(x0, m + 1), QPoint(width() - 4, m + 1)), Qt::black);
            continue;
        }
        // Disabled rows are never hot, and the hot background is filled only where it differs from
        // the menu's.
        const bool hot = item.enabled && row == hotRow_;
        if (hot && item.hotBackColor != look_.backColor) {
            painter.fillRect(QRect(QPoint(textX - 1, y), QPoint(width() - 5, y + itemHeight_ - 1)),
                             item.hotBackColor);
        }
        if (look_.useIcons && !item.icon.isNull()) {
            // Icons are at most 16 square, never taller than the row, and centred in it
            // vertically.
            const QRect iconRect(IconX(), y + (itemHeight_ - iconSide) / 2, iconSide, iconSide);
            item.icon.paint(&painter, iconRect, Qt::AlignCenter,
                            item.enabled ? QIcon::Normal : QIcon::Disabled);
        }
        QColor color = item.foreColor;
        // Disabled grey outranks the hot colour.
        if (!item.enabled) {
            color = DisabledColor();
        } else if (hot) {
            color = item.hotForeColor;
        }
        painter.setPen(color);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         item.caption);
    }
}

void frmMenus::SetHot(int row) {
    if (row != hotRow_) {
        hotRow_ = row;
        update();
    }
}

// Tries at most one full round. A from below 1 (no hot row) starts at row 1 going down or at the
// last row going up; otherwise rows wrap past either end. Example: with 4 rows, from 4 and step 1
// tries row 1 first. An empty menu gives -1 at once.
int frmMenus::NextChoosable(int from, int step) const {
    const int n = static_cast<int>(items_.size());
    int row = from;
    for (int i = 0; i < n; ++i) {
        if (row < 1) {
            row = step > 0 ? 1 : n;
        } else {
            row += step;
            if (row > n) {
                row = 1;
            } else if (row < 1) {
                row = n;
            }
        }
        // Only the enabled flag decides whether a row can be chosen.
        if (items_[static_cast<size_t>(row - 1)].enabled) {
            return row;
        }
    }
    return -1;
}

void frmMenus::mouseMoveEvent(QMouseEvent* event) {
    SetHot(RowAt(event->position().toPoint()));
}

void frmMenus::mousePressEvent(QMouseEvent* event) {
    // The open menu holds the mouse, so presses beside it arrive here too. The menu ends on
    // the release that follows, so neither half of a click beside it reaches the window below.
    pressed_ = true;
    SetHot(RowAt(event->position().toPoint()));
}

void frmMenus::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release that follows a press on the menu ends it: the release of the click that
    // opened the menu does not.
    if (!pressed_) {
        return;
    }
    // A release off the rows ends the menu with -1.
    Finish(RowAt(event->position().toPoint()));
}

void frmMenus::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            Finish(-1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With no hot row this ends the menu without a choice.
            Finish(hotRow_);
            break;
        case Qt::Key_Down:
            SetHot(NextChoosable(hotRow_, 1));
            break;
        case Qt::Key_Up:
            SetHot(NextChoosable(hotRow_, -1));
            break;
        default:
            break;
    }
}

void frmMenus::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving the window clears the hot row, so Enter after that chooses nothing.
    SetHot(-1);
}

void frmMenus::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Closed from outside (another window took over): the menu ends without a choice.
    Finish(-1);
}

// finished_ is set before hide(), whose hideEvent calls Finish(-1) again; the guard makes that
// second call do nothing, so chosenRow_ keeps the real choice and Finished is emitted once.
void frmMenus::Finish(int row) {
    if (finished_) {
        return;
    }
    finished_ = true;
    chosenRow_ = row;
    hide();
    emit Finished(row);
}

}  // namespace widgets
