#pragma once
// A strip of tabs on any side of a page, in eight styles, reporting which tab the user picks;
// the host shows the matching panel. Tabs are numbered from 1; SelectedTab is -1 while every
// tab is hidden.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "widgets/controls/TabLayout.h"

namespace widgets {

class PropertyBag;

class ctlTabs : public QWidget {
    Q_OBJECT

public:
    // More tabs than this are not made (from a stored count or a program).
    static constexpr int kMaxTabs = 256;

    explicit ctlTabs(QWidget* parent = nullptr);

    // A new instance on a window: each tab's caption is "Tab " and its number.
    void InitProperties();
    // Stored as "TABWIDE", "TABHIGH", "TABCOUNT", "TABSELECTED", "TABSTYLE", "TABTYPE",
    // "CAPTIONSTYLE", "FOCUSRECT", "TABFONT", "TABFONTACTIVE", "TABCOLOR", "TABCOLORACTIVE",
    // "TEXTCOLOR", "TEXTCOLORACTIVE", "TABBORDER", and for each tab i "TABCAPTION" + i,
    // "TABTIP" + i and "TABVISIBLE" + i; only what differs from the defaults is written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // 0: each tab as wide as its caption (side tabs as the widest) plus 12.
    int TabsWidth() const { return tabsWidth_; }
    void SetTabsWidth(int width);
    // 0: from the caption height.
    int TabsHeight() const { return tabsHeight_; }
    void SetTabsHeight(int height);
    int Tabs() const { return static_cast<int>(tabs_.size()); }
    // 1 or more. Fewer tabs than SelectedTab select the first visible one.
    void SetTabs(int count);
    int SelectedTab() const { return selected_; }
    // Clamped to 1 .. Tabs; redraws and raises TabClick, also for the same tab.
    void SetSelectedTab(int tab);
    int Style() const { return style_; }
    // 0 to 7 (TabStyles); others are ignored.
    void SetStyle(int style);
    int TabType() const { return tabType_; }
    // 0 page and tabs, 1 tabs only, 2 open page; others are ignored.
    void SetTabType(int type);
    // 0 to 8, a 3 x 3 grid read row by row; others are ignored.
    int CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(int alignment);
    bool UseFocusRect() const { return useFocusRect_; }
    void SetUseFocusRect(bool on);
    // 1 raised inner, 2 sunken outer, 3 raised, 4 sunken, 5 etched, 6 bump.
    int TabBorder() const { return tabBorder_; }
    void SetTabBorder(int border);

    // Per tab, 1 to Tabs; other numbers read "" or false and are not written.
    QString Caption(int tab) const;
    void SetCaption(int tab, const QString& caption);
    QString TabTip(int tab) const;
    void SetTabTip(int tab, const QString& tip);
    bool TabVisible(int tab) const;
    // Hiding the selected tab selects the first visible one (none: -1).
    void SetTabVisible(int tab, bool visible);

    // Unset fonts are the control's font; unset colours follow the system.
    QFont TabFont() const;
    void SetTabFont(const QFont& font);
    QFont TabFontActive() const;
    void SetTabFontActive(const QFont& font);
    QColor TabColor() const;
    void SetTabColor(const QColor& color);
    QColor TabColorActive() const;
    void SetTabColorActive(const QColor& color);
    QColor TextColor() const;
    void SetTextColor(const QColor& color);
    QColor TextColorActive() const;
    void SetTextColorActive(const QColor& color);

    // The tool tip away from the tabs.
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

    // Where the page and each tab are drawn now.
    TabStripPlaces Places() const;
    // The full selected tab, the others shrunk by a pixel; empty while hidden.
    QRect HitRect(int tab) const;
    // The first tab, counting from 1, whose hit rectangle holds the point, or 0.
    int TabAt(QPoint point) const;

    QSize sizeHint() const override { return {240, 120}; }

signals:
    void TabClick(int previous, int current);
    // After every redraw.
    void Redrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Tab {
        QString caption;
        QString tip;
        bool visible = true;
    };

    bool Has(int tab) const { return tab >= 1 && tab <= Tabs(); }
    Tab& At(int tab) { return tabs_[static_cast<std::size_t>(tab - 1)]; }
    const Tab& At(int tab) const { return tabs_[static_cast<std::size_t>(tab - 1)]; }
    int FirstVisible() const;
    // After the selected tab was hidden or removed.
    void SelectFirstVisible();
    // The nearest visible tab from the selected one in a direction, or the selected one.
    int NextVisible(int step) const;
    int TabHeightNow() const;
    int CaptionWidth(int tab) const;
    void PaintCaption(QPainter& painter, int tab, const QRect& place, bool active) const;

    int tabsWidth_ = 0;
    int tabsHeight_ = 20;
    std::vector<Tab> tabs_;
    int selected_ = 1;
    int style_ = TabsTopFromLeft;
    int tabType_ = PageAndTabs;
    int captionAlignment_ = 4;
    bool useFocusRect_ = false;
    int tabBorder_ = 1;
    std::optional<QFont> tabFont_, tabFontActive_;
    QColor tabColor_, tabColorActive_, textColor_, textColorActive_;  // invalid: the system's
    QString tag_;
};

}  // namespace widgets
