/*
 * Draws a progress bar. paintEvent fills the control with the button face colour, draws a sunken
 * outer edge and fills BarRect with ProgressColor. Every setter stores its value and requests a
 * repaint; only SetValue clamps, to the Min and Max of the moment, so Gap, Min, Max and values
 * read from a bag are used as stored.
 */
#include "widgets/controls/ctlProgress.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "widgets/controls/Edges.h"
#include "widgets/controls/PropertyBag.h"
#include "widgets/controls/SystemColors.h"

namespace widgets {

ctlProgress::ctlProgress(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ctlProgress::InitProperties() {
    // A new instance gets a gap of 1, while a bag without GAP gives 0.
    SetGap(1);
}

void ctlProgress::ReadProperties(const PropertyBag& bag) {
    progressColor_ = bag.ReadColor("PROGRESSCOLOR", QColor());
    gap_ = bag.ReadInt("GAP", 0);
    min_ = bag.ReadInt("MIN", 0);
    max_ = bag.ReadInt("MAX", 100);
    value_ = bag.ReadInt("VALUE", 0);
    setEnabled(bag.ReadFlag("ENABLED", true));
    update();
}

void ctlProgress::WriteProperties(PropertyBag& bag) const {
    bag.WriteColor("PROGRESSCOLOR", progressColor_);
    bag.WriteInt("GAP", gap_, 0);
    bag.WriteInt("MIN", min_, 0);
    bag.WriteInt("MAX", max_, 100);
    bag.WriteInt("VALUE", value_, 0);
    // WA_ForceDisabled is set only when this control itself was disabled, so one disabled through
    // its parent is still stored as enabled.
    bag.WriteFlag("ENABLED", !testAttribute(Qt::WA_ForceDisabled), true);
}

QColor ctlProgress::ProgressColor() const {
    return progressColor_.isValid() ? progressColor_ : ActiveTitle(palette());
}

void ctlProgress::SetProgressColor(const QColor& color) {
    progressColor_ = color;
    update();
}

void ctlProgress::SetGap(int gap) {
    gap_ = gap;
    update();
}

void ctlProgress::SetMin(int min) {
    min_ = min;
    update();
}

void ctlProgress::SetMax(int max) {
    max_ = max;
    update();
}

void ctlProgress::SetValue(int value) {
    // Max is applied last, so it wins when Min exceeds Max: with Min 10 and Max 5, a value of 7
    // becomes 10, then 5.
    value = std::max(value, min_);
    value = std::min(value, max_);
    if (value == value_) {
        return;
    }
    value_ = value;
    update();
}

QRect ctlProgress::BarRect() const {
    if (!isEnabled()) {
        return {};
    }
    // An empty range counts as a range of 1, so Min = Max draws an empty bar.
    const double range = max_ == min_ ? 1.0 : static_cast<double>(max_) - min_;
    const int inner = width() - 2 * gap_ - 2;
    const int left = gap_ + 1;
    // With width 200 and gap 1, inner = 196 and left = 2; a value of 50 in 0 .. 100 gives right =
    // 2 + 98 = 100, a bar 98 wide. With height 18, top = 2 and bottom = 16.
    const int right =
        left +
        static_cast<int>(std::nearbyint((static_cast<double>(value_) - min_) * inner / range));
    const int top = gap_ + 1;
    const int bottom = height() - gap_ - 1;
    // A value at Min gives right == left, and a gap too large for the control gives bottom <= top;
    // both leave no bar.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

void ctlProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ButtonFace(palette()));
    PaintEdge(painter, rect(), EdgeStyle::SunkenOuter, palette());
    const QRect bar = BarRect();
    if (!bar.isEmpty()) {
        painter.fillRect(bar, ProgressColor());
    }
}

void ctlProgress::changeEvent(QEvent* event) {
    // Disabling hides the bar and a new palette changes the system colours, so either needs a
    // repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
