/*
 * Draws a group of option circles with captions, each at its own x, y inside the control, and
 * tracks one selected index. Every change of position, caption, visibility, count or font runs
 * LayOut, which recomputes each radio's hit rectangle and resizes the control to cover all visible
 * radios. A press selects the first visible, enabled radio under the cursor and emits
 * RadioClicked, and mouse moves show that radio's tool tip or else the tag.
 */
#include "widgets/controls/ctlRadio.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/controls/PropertyBag.h"
#include "widgets/controls/SystemColors.h"

namespace widgets {

namespace {

constexpr int kCircle = 10;
constexpr int kRowHeight = 16;
// Returned as the caption or tool tip of an index with no radio.
const QString kFalse = QStringLiteral("False");

QString Numbered(const char* name, int i) {
    return QLatin1String(name) + QString::number(i);
}

// Rectangles as left, top, right, bottom relative to the radio, right and bottom exclusive.
struct Box {
    // Left and top inclusive, right and bottom exclusive, in pixels from the radio's corner.
    int l, t, r, b;
};

void Fill(QPainter& painter, QPoint at, std::initializer_list<Box> boxes, const QColor& color) {
    for (const Box& box : boxes) {
        // With at = (0, 16), the box {3, 0, 7, 1} fills a 4 x 1 rectangle at (3, 16).
        painter.fillRect(QRect(at.x() + box.l, at.y() + box.t, box.r - box.l, box.b - box.t),
                         color);
    }
}

}  // namespace

ctlRadio::ctlRadio(QWidget* parent) : QWidget(parent) {
    // Tracking delivers mouseMoveEvent without a button held, which the tool tip needs.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Two radios, in rows at y = 0 and y = 16.
    radios_ = {DefaultRadio(0), DefaultRadio(1)};
    LayOut();
}

ctlRadio::Radio ctlRadio::DefaultRadio(int index) {
    Radio radio;
    radio.y = kRowHeight * index;
    return radio;
}

void ctlRadio::InitProperties() {
    for (int i = 0; i < Count(); ++i) {
        radios_[static_cast<std::size_t>(i)].caption =
            QStringLiteral("Radio ") + QString::number(i);
    }
    LayOut();
}

void ctlRadio::ReadProperties(const PropertyBag& bag) {
    setEnabled(bag.ReadFlag("ENABLED", true));
    // A stored count of 0 becomes 1, and one above kMaxRadios becomes kMaxRadios.
    const int count = std::clamp(bag.ReadInt("COUNT", 2), 1, kMaxRadios);
    // The selection is not checked against the count; an index with no radio just draws no dot.
    selected_ = bag.ReadInt("SELECTED", 0);
    if (bag.Contains("FONT")) {
        setFont(bag.ReadFont("FONT", font()));
    }
    // The list is rebuilt, so radios beyond the stored count are dropped and a missing Y puts each
    // radio in its own row.
    radios_.clear();
    for (int i = 0; i < count; ++i) {
        Radio radio;
        radio.x = bag.ReadInt(Numbered("X", i), 0);
        radio.y = bag.ReadInt(Numbered("Y", i), kRowHeight * i);
        radio.caption = bag.ReadText(Numbered("CAPTION", i), QString());
        radio.visible = bag.ReadFlag(Numbered("VISIBLE", i), true);
        radio.enabled = bag.ReadFlag(Numbered("ENABLED", i), true);
        radio.toolTip = bag.ReadText(Numbered("TOOLTIP", i), QString());
        radios_.push_back(radio);
    }
    LayOut();
}

void ctlRadio::WriteProperties(PropertyBag& bag) const {
    bag.WriteFlag("ENABLED", !testAttribute(Qt::WA_ForceDisabled), true);
    // The defaults match those read above, so values equal to them read back the same when
    // omitted.
    bag.WriteInt("COUNT", Count(), 2);
    bag.WriteInt("SELECTED", selected_, 0);
    bag.WriteFont("FONT", font(), testAttribute(Qt::WA_SetFont));
    for (int i = 0; i < Count(); ++i) {
        const Radio& radio = radios_[static_cast<std::size_t>(i)];
        bag.WriteInt(Numbered("X", i), radio.x, 0);
        bag.WriteInt(Numbered("Y", i), radio.y, kRowHeight * i);
        bag.WriteText(Numbered("CAPTION", i), radio.caption, QString());
        bag.WriteFlag(Numbered("VISIBLE", i), radio.visible, true);
        bag.WriteFlag(Numbered("ENABLED", i), radio.enabled, true);
        bag.WriteText(Numbered("TOOLTIP", i), radio.toolTip, QString());
    }
}

void ctlRadio::SetCount(int count) {
    // An out-of-range count is ignored and the radios stay as they are.
    if (count < 1 || count > kMaxRadios) {
        return;
    }
    const int old = Count();
    // Growing keeps the existing radios and adds default ones in rows; shrinking drops the last
    // ones but leaves selected_ as it was.
    radios_.resize(static_cast<std::size_t>(count));
    for (int i = old; i < count; ++i) {
        radios_[static_cast<std::size_t>(i)] = DefaultRadio(i);
    }
    LayOut();
}

void ctlRadio::SetSelected(int index) {
    // A program's change is not range-checked and raises no RadioClicked.
    selected_ = index;
    update();
}

int ctlRadio::RadioX(int i) const {
    return Has(i) ? radios_[static_cast<std::size_t>(i)].x : 0;
}
void ctlRadio::SetRadioX(int i, int x) {
    if (Has(i)) {
        radios_[static_cast<std::size_t>(i)].x = x;
        LayOut();
    }
}
int ctlRadio::RadioY(int i) const {
    return Has(i) ? radios_[static_cast<std::size_t>(i)].y : 0;
}
void ctlRadio::SetRadioY(int i, int y) {
    if (Has(i)) {
        radios_[static_cast<std::size_t>(i)].y = y;
        LayOut();
    }
}
QString ctlRadio::RadioCaption(int i) const {
    return Has(i) ? radios_[static_cast<std::size_t>(i)].caption : kFalse;
}
void ctlRadio::SetRadioCaption(int i, const QString& caption) {
    if (Has(i)) {
        radios_[static_cast<std::size_t>(i)].caption = caption;
        LayOut();
    }
}
bool ctlRadio::RadioVisible(int i) const {
    return Has(i) && radios_[static_cast<std::size_t>(i)].visible;
}
void ctlRadio::SetRadioVisible(int i, bool visible) {
    if (Has(i)) {
        radios_[static_cast<std::size_t>(i)].visible = visible;
        LayOut();
    }
}
bool ctlRadio::RadioEnabled(int i) const {
    return Has(i) && radios_[static_cast<std::size_t>(i)].enabled;
}
void ctlRadio::SetRadioEnabled(int i, bool enabled) {
    if (Has(i)) {
        radios_[static_cast<std::size_t>(i)].enabled = enabled;
        // Enabled state changes only drawing and hit testing, not the layout, so a repaint is
        // enough.
        update();
    }
}
QString ctlRadio::RadioToolTip(int i) const {
    return Has(i) ? radios_[static_cast<std::size_t>(i)].toolTip : kFalse;
}
void ctlRadio::SetRadioToolTip(int i, const QString& tip) {
    if (Has(i)) {
        // The tip is read on the next mouse move, so nothing is redrawn.
        radios_[static_cast<std::size_t>(i)].toolTip = tip;
    }
}

void ctlRadio::SetRadio(int index, const QString& caption, int x, int y, const QString& toolTip) {
    if (index < 0 || index >= kMaxRadios) {
        return;
    }
    if (index >= Count()) {
        // With two radios, index 4 creates radios 2, 3 and 4, the first two in their default rows.
        SetCount(index + 1);
    }
    Radio& radio = radios_[static_cast<std::size_t>(index)];
    radio.caption = caption;
    // kUnchanged keeps the radio's position, and the text "-999" below keeps its tool tip; the
    // caption is always replaced.
    if (x != kUnchanged) {
        radio.x = x;
    }
    if (y != kUnchanged) {
        radio.y = y;
    }
    if (toolTip != QStringLiteral("-999")) {
        radio.toolTip = toolTip;
    }
    LayOut();
}

void ctlRadio::SetTag(const QString& tag) {
    tag_ = tag;
}

QRect ctlRadio::HitRect(int i) const {
    return Has(i) ? radios_[static_cast<std::size_t>(i)].hit : QRect();
}

int ctlRadio::RadioAt(QPoint point) const {
    // Where hit rectangles overlap, the lowest index wins.
    for (int i = 0; i < Count(); ++i) {
        const Radio& radio = radios_[static_cast<std::size_t>(i)];
        if (radio.visible && radio.enabled && radio.hit.contains(point)) {
            return i;
        }
    }
    return -1;
}

void ctlRadio::LayOut() {
    const QFontMetrics metrics(font());
    QRect all;
    for (Radio& radio : radios_) {
        if (!radio.visible) {
            radio.hit = QRect();
            continue;
        }
        const QRect circle(radio.x, radio.y, kCircle, kCircle);
        const QString text = radio.caption + QLatin1Char(' ');
        // The caption box starts 12 pixels right and 2 pixels above the circle, as wide as the
        // caption plus a space, one line high. A radio at (0, 16) with a 40-pixel caption and a
        // 15-pixel line hits x 0 .. 51 and y 14 .. 28.
        const QRect caption(radio.x + 12, radio.y - 2, metrics.horizontalAdvance(text),
                            metrics.height());
        radio.hit = circle.united(caption);
        all = all.united(radio.hit);
    }
    // With no visible radio the union stays null and the control keeps its size.
    if (!all.isNull()) {
        // Positions are the control's own, so it reaches from its corner to the far edges.
        size_ = QSize(std::max(all.right() + 1, 1) + 1, std::max(all.bottom() + 1, 1) + 1);
        updateGeometry();
        resize(size_);
    }
    update();
}

void ctlRadio::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled()) {
        return;
    }
    const int index = RadioAt(event->position().toPoint());
    if (index < 0) {
        return;
    }
    const int previous = selected_;
    selected_ = index;
    // repaint draws at once, so the new dot is already shown when handlers run.
    repaint();
    // Emitted even when the selected radio is clicked again, with previous equal to index.
    emit RadioClicked(previous, index);
}

void ctlRadio::mouseMoveEvent(QMouseEvent* event) {
    const int index = isEnabled() ? RadioAt(event->position().toPoint()) : -1;
    // Outside every radio, or while the control is disabled, the tool tip falls back to the tag.
    setToolTip(index >= 0 ? radios_[static_cast<std::size_t>(index)].toolTip : tag_);
}

void ctlRadio::PaintRadio(QPainter& painter, int i) const {
    const Radio& radio = radios_[static_cast<std::size_t>(i)];
    const QPalette& p = palette();
    const bool live = radio.enabled && isEnabled();
    const QPoint at(radio.x, radio.y);
    // A grey upper-left arc, a light lower-right arc and the inner face, drawn box by box, make a
    // sunken 10 x 10 circle.
    Fill(painter, at, {{3, 0, 7, 1}, {1, 1, 9, 8}, {0, 3, 1, 7}}, GrayText(p));
    Fill(painter, at, {{7, 2, 9, 9}, {9, 3, 10, 7}, {1, 8, 3, 9}, {3, 9, 7, 10}}, ThreeDLight(p));
    Fill(painter, at, {{3, 1, 7, 9}, {2, 2, 8, 8}, {1, 3, 9, 7}},
         live ? WindowBackground(p) : ButtonFace(p));
    if (i == selected_) {
        // A 4 x 4 dot with its corners cut, in the middle of the circle.
        Fill(painter, at, {{4, 3, 6, 7}, {3, 4, 7, 6}}, live ? ButtonText(p) : GrayText(p));
    }
    painter.setPen(live ? ButtonText(p) : GrayText(p));
    const QFontMetrics metrics(font());
    // Placing the baseline at the font's ascent puts the text's top at y - 2, matching the caption
    // box in LayOut.
    painter.drawText(QPoint(radio.x + 12, radio.y - 2 + metrics.ascent()),
                     radio.caption + QLatin1Char(' '));
}

void ctlRadio::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    for (int i = 0; i < Count(); ++i) {
        if (radios_[static_cast<std::size_t>(i)].visible) {
            PaintRadio(painter, i);
        }
    }
}

void ctlRadio::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // A new font changes every caption's size, so the hit rectangles and the control's size
        // are recomputed.
        LayOut();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
