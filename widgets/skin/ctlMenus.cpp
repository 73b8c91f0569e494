/*
 * Collects rows in items_ and shows them in an frmMenus window, running a local event loop until
 * the window emits Finished. The colour and font setters affect only rows added afterwards and the
 * next menu shown. This is because AddItem resolves invalid colours at once and ShowMenu copies
 * the look when it opens. Each ShowMenu clears the rows, so a caller adds them again before every
 * showing.
 */
#include "widgets/skin/ctlMenus.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QPalette>
#include <memory>

#include "widgets/skin/frmMenus.h"

namespace widgets {

ctlMenus::ctlMenus(QObject* parent) : QObject(parent) {
    // The defaults come from the application palette and font.
    const QPalette pal = QApplication::palette();
    font_ = QApplication::font();
    itemForeColor_ = pal.color(QPalette::WindowText);
    itemHotForeColor_ = pal.color(QPalette::HighlightedText);
    itemHotBackColor_ = pal.color(QPalette::Highlight);
    backColor_ = pal.color(QPalette::Button);
    leftPicBackColor_ = pal.color(QPalette::Button);
}

void ctlMenus::ResetMenu() {
    items_.clear();
}

void ctlMenus::AddItem(const QString& caption, const QString& key, bool enabled, const QIcon& icon,
                       const QColor& foreColor, const QColor& hotForeColor,
                       const QColor& hotBackColor) {
    MenuItem item;
    item.key = key;
    item.caption = caption;
    // A separator is forced to be disabled, whatever `enabled` says.
    item.enabled = enabled && !item.IsSeparator();
    item.icon = icon;
    item.foreColor = foreColor.isValid() ? foreColor : itemForeColor_;
    item.hotForeColor = hotForeColor.isValid() ? hotForeColor : itemHotForeColor_;
    item.hotBackColor = hotBackColor.isValid() ? hotBackColor : itemHotBackColor_;
    items_.push_back(std::move(item));
}

std::optional<MenuChoice> ctlMenus::ShowMenu(QPoint at, const QPixmap& leftPicture) {
    // One menu at a time; an empty list has nothing to offer.
    if (window_ || items_.empty()) {
        // A refused call also empties the list.
        ResetMenu();
        return std::nullopt;
    }
    if (at == QPoint(-1, -1)) {
        // (-1, -1) stands for "at the pointer", so that exact global point cannot be asked for.
        at = QCursor::pos() - QPoint(5, 5);
    }
    MenuLook look{font_, backColor_, useIcons_, useLeftImage_, leftPicBackColor_, leftPicture};
    auto window = std::make_unique<frmMenus>(items_, std::move(look));
    window_ = window.get();
    window->Place(at);
    QEventLoop loop;
    connect(window.get(), &frmMenus::Finished, &loop, &QEventLoop::quit);
    window->show();
    window->activateWindow();
    window->setFocus();
    emit MenuShown(window.get());
    // A MenuShown listener may already have finished the window; the loop would then wait for a
    // Finished signal that has already been emitted.
    if (!window->IsFinished()) {
        loop.exec();
    }

    // The row is read before the window is destroyed. Any row outside 1 to the row count, or a
    // disabled row, yields no choice.
    const int row = window->ChosenRow();
    // Cleared before deletion, so MenuWindow() is null from here on.
    window_ = nullptr;
    window.reset();
    std::optional<MenuChoice> choice;
    if (row >= 1 && row <= static_cast<int>(items_.size()) &&
        items_[static_cast<size_t>(row - 1)].enabled) {
        const MenuItem& item = items_[static_cast<size_t>(row - 1)];
        choice = MenuChoice{row, item.caption, item.key};
    }
    // The rows are cleared and window_ is null before ItemClicked is emitted, so a handler can
    // build and show the next menu.
    ResetMenu();
    if (choice) {
        emit ItemClicked(choice->index, choice->caption, choice->key);
    }
    return choice;
}

void UsePopupLook(ctlMenus& menu) {
    QFont font = menu.Font();
    // A pixel size, set in place of the application font's own size.
    font.setPixelSize(12);
    menu.SetFont(font);
    menu.SetBackColor(Qt::black);
    menu.SetItemForeColor(Qt::white);
    menu.SetItemHotForeColor(Qt::black);
    // The highlight behind the hot row.
    menu.SetItemHotBackColor(QColor(0xFF, 0xAB, 0x08));
    menu.SetLeftPicBackColor(Qt::black);
}

}  // namespace widgets
