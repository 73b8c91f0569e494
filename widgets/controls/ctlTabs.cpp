/*
 * Keeps a 1-based list of tabs, each with a caption, a tip and a visible flag, together with
 * layout, font and colour settings, and stores them through a PropertyBag. Painting and hit
 * testing both call Places(), which rebuilds the layout from the current size, fonts and captions
 * through PlaceTabs, so no layout is cached and a setter only has to call update(). Selection
 * changes go through SetSelectedTab or SelectFirstVisible. Both repaint at once and emit TabClick
 * with the previous and the new tab. Unselected tabs are filled and hit-tested one pixel smaller
 * on each side than the selected one.
 */
#include "widgets/controls/ctlTabs.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/controls/Edges.h"
#include "widgets/controls/PropertyBag.h"
#include "widgets/controls/SystemColors.h"

namespace widgets {

namespace {

// Added to the wider caption measurement when TabsWidth is 0: a caption 40 pixels wide gives a tab
// 52 wide.
constexpr int kCaptionPadding = 12;
// Added to the taller font's line height when TabsHeight is 0: line heights of 13 and 15 give a
// tab 21 high.
constexpr int kHeightPadding = 6;

// Builds the per-tab keys: Numbered("TABCAPTION", 3) gives "TABCAPTION3".
QString Numbered(const char* name, int i) {
    return QLatin1String(name) + QString::number(i);
}

}  // namespace

// Two tabs to start, the same count as the TABCOUNT default; mouse tracking lets mouseMoveEvent
// set tool tips without a button held, and paintEvent fills the whole widget, as the opaque
// attribute requires.
ctlTabs::ctlTabs(QWidget* parent) : QWidget(parent), tabs_(2) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ctlTabs::InitProperties() {
    // Only captions are set; the tab count and visibility stay as they are.
    for (int tab = 1; tab <= Tabs(); ++tab) {
        At(tab).caption = QStringLiteral("Tab ") + QString::number(tab);
    }
    update();
}

void ctlTabs::ReadProperties(const PropertyBag& bag) {
    tabsWidth_ = bag.ReadInt("TABWIDE", 0);
    tabsHeight_ = bag.ReadInt("TABHIGH", 20);
    // A stored count of 0 becomes 1 and 1000 becomes 256.
    const int count = std::clamp(bag.ReadInt("TABCOUNT", 2), 1, kMaxTabs);
    selected_ = bag.ReadInt("TABSELECTED", 1);
    const int style = bag.ReadInt("TABSTYLE", TabsTopFromLeft);
    // Out-of-range values fall back to the default instead of being clamped, so a stored 9 becomes
    // TabsTopFromLeft.
    style_ = style >= 0 && style <= 7 ? style : TabsTopFromLeft;
    const int type = bag.ReadInt("TABTYPE", PageAndTabs);
    tabType_ = type >= 0 && type <= 2 ? type : PageAndTabs;
    const int alignment = bag.ReadInt("CAPTIONSTYLE", 4);
    captionAlignment_ = alignment >= 0 && alignment <= 8 ? alignment : 4;
    useFocusRect_ = bag.ReadFlag("FOCUSRECT", false);
    // Reset first so that a bag without TABFONT leaves the font unset, following font(), instead
    // of keeping an earlier one.
    tabFont_.reset();
    tabFontActive_.reset();
    if (bag.Contains("TABFONT")) {
        tabFont_ = bag.ReadFont("TABFONT", font());
    }
    if (bag.Contains("TABFONTACTIVE")) {
        tabFontActive_ = bag.ReadFont("TABFONTACTIVE", font());
    }
    // The invalid QColor() default means the getters fall back to system colours.
    tabColor_ = bag.ReadColor("TABCOLOR", QColor());
    tabColorActive_ = bag.ReadColor("TABCOLORACTIVE", QColor());
    textColor_ = bag.ReadColor("TEXTCOLOR", QColor());
    textColorActive_ = bag.ReadColor("TEXTCOLORACTIVE", QColor());
    tabBorder_ = std::clamp(bag.ReadInt("TABBORDER", 1), 1, 6);
    // Every tab is replaced with a default Tab before the per-tab keys are read, so a missing key
    // gives an empty caption or a visible tab.
    tabs_.assign(static_cast<std::size_t>(count), Tab());
    for (int tab = 1; tab <= count; ++tab) {
        At(tab).caption = bag.ReadText(Numbered("TABCAPTION", tab), QString());
        At(tab).tip = bag.ReadText(Numbered("TABTIP", tab), QString());
        At(tab).visible = bag.ReadFlag(Numbered("TABVISIBLE", tab), true);
    }
    update();
}

void ctlTabs::WriteProperties(PropertyBag& bag) const {
    bag.WriteInt("TABWIDE", tabsWidth_, 0);
    bag.WriteInt("TABHIGH", tabsHeight_, 20);
    bag.WriteInt("TABCOUNT", Tabs(), 2);
    bag.WriteInt("TABSELECTED", selected_, 1);
    bag.WriteInt("TABSTYLE", style_, TabsTopFromLeft);
    bag.WriteInt("TABTYPE", tabType_, PageAndTabs);
    bag.WriteInt("CAPTIONSTYLE", captionAlignment_, 4);
    bag.WriteFlag("FOCUSRECT", useFocusRect_, false);
    bag.WriteFont("TABFONT", tabFont_.value_or(QFont()), tabFont_.has_value());
    bag.WriteFont("TABFONTACTIVE", tabFontActive_.value_or(QFont()), tabFontActive_.has_value());
    bag.WriteColor("TABCOLOR", tabColor_);
    bag.WriteColor("TABCOLORACTIVE", tabColorActive_);
    bag.WriteColor("TEXTCOLOR", textColor_);
    bag.WriteColor("TEXTCOLORACTIVE", textColorActive_);
    bag.WriteInt("TABBORDER", tabBorder_, 1);
    // Uses the same keys and defaults as the read loop, so a write followed by a read restores
    // every tab.
    for (int tab = 1; tab <= Tabs(); ++tab) {
        bag.WriteText(Numbered("TABCAPTION", tab), At(tab).caption, QString());
        bag.WriteText(Numbered("TABTIP", tab), At(tab).tip, QString());
        bag.WriteFlag(Numbered("TABVISIBLE", tab), At(tab).visible, true);
    }
}

void ctlTabs::SetTabsWidth(int width) {
    tabsWidth_ = width;
    update();
}

void ctlTabs::SetTabsHeight(int height) {
    tabsHeight_ = height;
    update();
}

void ctlTabs::SetTabs(int count) {
    if (count < 1 || count > kMaxTabs) {
        return;
    }
    // Existing tabs keep their data; added tabs are default Tabs with an empty caption and
    // visible.
    tabs_.resize(static_cast<std::size_t>(count));
    update();
    // With 5 tabs, tab 5 selected and SetTabs(3), the selection moves to the first visible tab and
    // TabClick is emitted.
    if (selected_ > count) {
        SelectFirstVisible();
    }
}

void ctlTabs::SetSelectedTab(int tab) {
    const int previous = selected_;
    // With 4 tabs, 0 becomes 1 and 9 becomes 4; a hidden tab can still be selected this way.
    selected_ = std::clamp(tab, 1, Tabs());
    // repaint draws at once, so the new selection is on screen before TabClick handlers run.
    repaint();
    emit TabClick(previous, selected_);
}

void ctlTabs::SetStyle(int style) {
    if (style >= 0 && style <= 7) {
        style_ = style;
        update();
    }
}

void ctlTabs::SetTabType(int type) {
    if (type >= 0 && type <= 2) {
        tabType_ = type;
        update();
    }
}

void ctlTabs::SetCaptionAlignment(int alignment) {
    if (alignment >= 0 && alignment <= 8) {
        captionAlignment_ = alignment;
        update();
    }
}

void ctlTabs::SetUseFocusRect(bool on) {
    useFocusRect_ = on;
    update();
}

void ctlTabs::SetTabBorder(int border) {
    if (border >= 1 && border <= 6) {
        tabBorder_ = border;
        update();
    }
}

QString ctlTabs::Caption(int tab) const {
    return Has(tab) ? At(tab).caption : QString();
}

// Out-of-range tab numbers are ignored without effect.
void ctlTabs::SetCaption(int tab, const QString& caption) {
    if (Has(tab)) {
        At(tab).caption = caption;
        update();
    }
}

QString ctlTabs::TabTip(int tab) const {
    return Has(tab) ? At(tab).tip : QString();
}

// No redraw, because tips are not painted; mouseMoveEvent reads them when it sets the tool tip.
void ctlTabs::SetTabTip(int tab, const QString& tip) {
    if (Has(tab)) {
        At(tab).tip = tip;
    }
}

bool ctlTabs::TabVisible(int tab) const {
    return Has(tab) && At(tab).visible;
}

void ctlTabs::SetTabVisible(int tab, bool visible) {
    if (!Has(tab)) {
        return;
    }
    At(tab).visible = visible;
    update();
    // Only hiding the selected tab moves the selection; showing a tab never does.
    if (!visible && tab == selected_) {
        SelectFirstVisible();
    }
}

int ctlTabs::FirstVisible() const {
    for (int tab = 1; tab <= Tabs(); ++tab) {
        if (At(tab).visible) {
            return tab;
        }
    }
    // With every tab hidden, SelectFirstVisible stores this -1 as the selection.
    return -1;
}

void ctlTabs::SelectFirstVisible() {
    const int previous = selected_;
    selected_ = FirstVisible();
    repaint();
    emit TabClick(previous, selected_);
}

int ctlTabs::NextVisible(int step) const {
    // Walks away from the selection without wrapping: with 4 tabs, tab 3 selected and tab 4
    // hidden, a step of +1 returns 3.
    for (int tab = selected_ + step; tab >= 1 && tab <= Tabs(); tab += step) {
        if (At(tab).visible) {
            return tab;
        }
    }
    return selected_;
}

QFont ctlTabs::TabFont() const {
    return tabFont_.value_or(font());
}
void ctlTabs::SetTabFont(const QFont& font) {
    tabFont_ = font;
    update();
}
QFont ctlTabs::TabFontActive() const {
    return tabFontActive_.value_or(font());
}
void ctlTabs::SetTabFontActive(const QFont& font) {
    tabFontActive_ = font;
    update();
}
QColor ctlTabs::TabColor() const {
    // When unset, inactive tabs use button shadow, the active tab and page button face, inactive
    // text button highlight and active text button text.
    return tabColor_.isValid() ? tabColor_ : ButtonShadow(palette());
}
void ctlTabs::SetTabColor(const QColor& color) {
    tabColor_ = color;
    update();
}
QColor ctlTabs::TabColorActive() const {
    return tabColorActive_.isValid() ? tabColorActive_ : ButtonFace(palette());
}
void ctlTabs::SetTabColorActive(const QColor& color) {
    tabColorActive_ = color;
    update();
}
QColor ctlTabs::TextColor() const {
    return textColor_.isValid() ? textColor_ : ButtonHighlight(palette());
}
void ctlTabs::SetTextColor(const QColor& color) {
    textColor_ = color;
    update();
}
QColor ctlTabs::TextColorActive() const {
    return textColorActive_.isValid() ? textColorActive_ : ButtonText(palette());
}
void ctlTabs::SetTextColorActive(const QColor& color) {
    textColorActive_ = color;
    update();
}

int ctlTabs::TabHeightNow() const {
    if (tabsHeight_ != 0) {
        return tabsHeight_;
    }
    // The line height of "abc" in the taller of the two fonts.
    return std::max(QFontMetrics(TabFont()).height(), QFontMetrics(TabFontActive()).height()) +
           kHeightPadding;
}

// Measured in both fonts, so a tab keeps its width when it becomes active.
int ctlTabs::CaptionWidth(int tab) const {
    const QString& caption = At(tab).caption;
    return std::max(QFontMetrics(TabFont()).horizontalAdvance(caption),
                    QFontMetrics(TabFontActive()).horizontalAdvance(caption));
}

TabStripPlaces ctlTabs::Places() const {
    TabStripShape shape;
    shape.width = width();
    shape.height = height();
    shape.style = style_;
    shape.tabType = tabType_;
    shape.tabHeight = TabHeightNow();
    int widest = 0;
    for (int tab = 1; tab <= Tabs(); ++tab) {
        // With TabsWidth 0, captions 40 and 70 wide give widths 52 and 82. Hidden tabs still get
        // an entry but do not count toward the widest, which becomes the side width.
        const int width = tabsWidth_ != 0 ? tabsWidth_ : CaptionWidth(tab) + kCaptionPadding;
        shape.tabWidths.push_back(width);
        shape.visible.push_back(At(tab).visible);
        if (At(tab).visible) {
            widest = std::max(widest, width);
        }
    }
    shape.sideWidth = tabsWidth_ != 0 ? tabsWidth_ : widest;
    return PlaceTabs(shape);
}

QRect ctlTabs::HitRect(int tab) const {
    if (!Has(tab)) {
        return {};
    }
    // PlaceTabs returns one rectangle per tab in tab order; a null rectangle means the tab is not
    // drawn.
    const QRect place = Places().tabs[static_cast<std::size_t>(tab - 1)];
    if (place.isNull() || tab == selected_) {
        return place;
    }
    return place.adjusted(1, 1, -1, -1);
}

int ctlTabs::TabAt(QPoint point) const {
    const TabStripPlaces places = Places();
    // Counting from 1, the lowest-numbered tab wins where rectangles overlap.
    for (int tab = 1; tab <= Tabs(); ++tab) {
        QRect hit = places.tabs[static_cast<std::size_t>(tab - 1)];
        if (!hit.isNull() && tab != selected_) {
            hit.adjust(1, 1, -1, -1);
        }
        if (!hit.isNull() && hit.contains(point)) {
            return tab;
        }
    }
    return 0;
}

void ctlTabs::PaintCaption(QPainter& painter, int tab, const QRect& place, bool active) const {
    const QFont font = active ? TabFontActive() : TabFont();
    const QFontMetrics metrics(font);
    const QString& caption = At(tab).caption;
    const int tw = metrics.horizontalAdvance(caption);
    const int th = metrics.height();
    // The alignment is read as a 3 x 3 grid: 4 is column 1, row 1 (centred), and 8 is column 2,
    // row 2 (bottom right). The insets are 3 pixels on the left, 4 on the right and 2 at the top
    // and bottom.
    const int column = captionAlignment_ % 3;
    const int row = captionAlignment_ / 3;
    const int left = place.left();
    const int top = place.top();
    const int right = place.left() + place.width();
    const int bottom = place.top() + place.height();
    const int x = column == 0   ? left + 3
                  : column == 1 ? left + (place.width() - tw) / 2
                                : right - tw - 4;
    const int y = row == 0 ? top + 2 : row == 1 ? top + (place.height() - th) / 2 : bottom - th - 2;
    painter.setFont(font);
    painter.setPen(active ? TextColorActive() : TextColor());
    // drawText places text by its baseline, so the ascent is added to the top edge.
    painter.drawText(QPoint(x, y + metrics.ascent()), caption);
}

void ctlTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const TabStripPlaces places = Places();
    const EdgeStyle edge = EdgeStyleOf(tabBorder_);
    if (tabType_ != TabsOnly) {
        painter.fillRect(places.page, TabColorActive());
        PaintEdge(painter, places.page, edge, palette());
    }
    for (int tab = 1; tab <= Tabs(); ++tab) {
        const QRect place = places.tabs[static_cast<std::size_t>(tab - 1)];
        if (place.isNull()) {
            continue;
        }
        if (tab == selected_) {
            // Open to the page it belongs to.
            painter.fillRect(place, TabColorActive());
            // The side that joins the page gets no edge, so the selected tab runs into the page; a
            // tabs-only strip draws all four sides.
            const int sides = tabType_ == TabsOnly ? EdgeAll : EdgeAll & ~places.joinSide;
            PaintEdge(painter, place, edge, palette(), sides);
            PaintCaption(painter, tab, place, true);
            // Drawn 2 pixels inside the tab, and only while the widget has focus; focusInEvent and
            // focusOutEvent call update so it appears and disappears.
            if (useFocusRect_ && hasFocus()) {
                const QRect focus = place.adjusted(2, 2, -2, -2);
                painter.setPen(QPen(TextColorActive(), 0, Qt::DotLine));
                painter.drawRect(focus.adjusted(0, 0, -1, -1));
            }
        } else {
            // Unselected tabs get no edge and are filled one pixel in, the same area TabAt tests.
            const QRect shrunk = place.adjusted(1, 1, -1, -1);
            painter.fillRect(shrunk, TabColor());
            PaintCaption(painter, tab, shrunk, false);
        }
    }
    painter.end();
    // Emitted after the painter has finished, once per paint event.
    emit Redrawn();
}

void ctlTabs::mousePressEvent(QMouseEvent* event) {
    const int tab = TabAt(event->position().toPoint());
    if (tab != 0) {
        SetSelectedTab(tab);
    }
}

void ctlTabs::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int tab = TabAt(at);
    // Dragging with a button held selects each tab the pointer crosses.
    if (event->buttons() != Qt::NoButton && tab != 0) {
        SetSelectedTab(tab);
    }
    // Over a tab while enabled, the tool tip is that tab's tip; elsewhere it is the tag.
    setToolTip(isEnabled() && tab != 0 ? At(tab).tip : tag_);
}

void ctlTabs::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            step = 1;
            break;
        default:
            // Other keys are ignored so the parent can handle them.
            event->ignore();
            return;
    }
    // Hidden tabs are stepped over; with every tab hidden the keys do nothing.
    if (selected_ >= 1) {
        // When no visible tab lies further on, NextVisible returns the selected tab, and TabClick
        // is still emitted with the same tab twice.
        SetSelectedTab(NextVisible(step));
    }
}

void ctlTabs::focusInEvent(QFocusEvent*) {
    update();
}

void ctlTabs::focusOutEvent(QFocusEvent*) {
    update();
}

void ctlTabs::changeEvent(QEvent* event) {
    // Unset fonts and colours come from font() and palette(), so these changes alter what is
    // drawn.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
