#pragma once
// Builds and shows the player's own popup menus: rows are added one by one, the menu is shown
// and waits until the user has chosen or cancelled, and the choice arrives as ItemClicked.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>
#include <vector>

#include "widgets/skin/MenuItem.h"

Q_MOC_INCLUDE("widgets/skin/frmMenus.h")

namespace widgets {

class frmMenus;

struct MenuChoice {
    int index = 0;  // 1-based row
    QString caption;
    QString key;
};

class ctlMenus : public QObject {
    Q_OBJECT
public:
    explicit ctlMenus(QObject* parent = nullptr);

    void ResetMenu();
    // Appends a row. Invalid colours stand for the control's item colours at the time of the
    // call. A caption "-" makes a separator, which is never enabled.
    void AddItem(const QString& caption, const QString& key = {}, bool enabled = true,
                 const QIcon& icon = {}, const QColor& foreColor = {},
                 const QColor& hotForeColor = {}, const QColor& hotBackColor = {});
    const std::vector<MenuItem>& Items() const { return items_; }

    // Shows the menu with its top left corner at `at` (global pixels), or 5 pixels up and
    // left of the mouse pointer for (-1, -1), and returns when it has closed. Returns the
    // chosen row and raises ItemClicked for an enabled one; returns nothing for a cancelled
    // menu, a separator, a disabled row or an empty list. The list is emptied either way.
    std::optional<MenuChoice> ShowMenu(QPoint at = QPoint(-1, -1), const QPixmap& leftPicture = {});
    // The menu window while a menu is open, else null.
    frmMenus* MenuWindow() const { return window_; }

    QFont Font() const { return font_; }
    void SetFont(const QFont& font) { font_ = font; }
    QColor ItemForeColor() const { return itemForeColor_; }
    void SetItemForeColor(const QColor& c) { itemForeColor_ = c; }
    QColor ItemHotForeColor() const { return itemHotForeColor_; }
    void SetItemHotForeColor(const QColor& c) { itemHotForeColor_ = c; }
    QColor ItemHotBackColor() const { return itemHotBackColor_; }
    void SetItemHotBackColor(const QColor& c) { itemHotBackColor_ = c; }
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& c) { backColor_ = c; }
    bool UseIcons() const { return useIcons_; }
    void SetUseIcons(bool on) { useIcons_ = on; }
    bool UseLeftImage() const { return useLeftImage_; }
    void SetUseLeftImage(bool on) { useLeftImage_ = on; }
    QColor LeftPicBackColor() const { return leftPicBackColor_; }
    void SetLeftPicBackColor(const QColor& c) { leftPicBackColor_ = c; }

signals:
    // Raised once the menu window is on screen, before ShowMenu waits.
    void MenuShown(widgets::frmMenus* window);
    void ItemClicked(int index, const QString& caption, const QString& key);

private:
    std::vector<MenuItem> items_;
    QPointer<frmMenus> window_;
    QFont font_;
    QColor itemForeColor_;
    QColor itemHotForeColor_;
    QColor itemHotBackColor_;
    QColor backColor_;
    bool useIcons_ = false;
    bool useLeftImage_ = false;
    QColor leftPicBackColor_;
};

// The look of our popup menus in both programs: light 12-pixel text on black, the row under
// the pointer in amber.
void UsePopupLook(ctlMenus& menu);

}  // namespace widgets
