/*
 * Draws and drives the flat slider. Two free functions map between a value and a knob position,
 * and the widget keeps min_, max_ and value_; only SetValue clamps. Painting asks SlideKnobLeft
 * where the knob goes. A left-button drag runs press or move, then DragTo, SlideValueAt and
 * SetValue, which raises Change only for a new value, and then raises Scroll every time. Any press
 * sets dragging_, release or CancelScroll clears it, and DragTo acts only while it is set.
 * Properties go through PropertyBag with the same defaults the members start with.
 */
#include "widgets/controls/ctlSlide.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "widgets/controls/PropertyBag.h"

namespace widgets {

namespace {

// The knob is this many pixels wide, so it travels over the width minus 4 pixels; both free
// functions use this.
constexpr int kKnobWidth = 4;

// Nearest whole number, exact halves to the even one (the rounding of the default
// floating-point environment).
double RoundHalfEven(double x) {
    // std::nearbyint follows the current rounding mode; in the default mode 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyint(x);
}

}  // namespace

std::optional<int> SlideKnobLeft(int width, int min, int max, int value) {
    const double range = static_cast<double>(max) - static_cast<double>(min);
    // This covers both max equal to min, which would divide by zero, and max below min; the caller
    // then draws the track only.
    if (range <= 0) {
        return std::nullopt;
    }
    const int travel = std::max(width - kKnobWidth, 0);
    // In floating point throughout: whole-number products overflow for long tracks.
    const double p =
        RoundHalfEven(travel * (static_cast<double>(value) - static_cast<double>(min)) / range);
    // Example: width 104, range 0 .. 100 and value 50 give travel 100 and p 50. Value 150 gives
    // 150, which is pulled in to 104, and value -10 gives -4. Value 25 on a width of 14 gives 2.5,
    // rounded to 2.
    return static_cast<int>(
        std::clamp(p, static_cast<double>(-kKnobWidth), static_cast<double>(std::max(width, 0))));
}

int SlideValueAt(int pointerX, int width, int min, int max) {
    const int travel = width - kKnobWidth;
    if (travel <= 0) {
        return min;
    }
    // The pointer is the knob's centre, so the knob's left edge is pointerX - 2. Example: width
    // 104, range 0 .. 100 and pointerX 52 give x 50 and value 50; pointerX 0 gives min and
    // pointerX 200 gives max. The range is taken in double, so wide int ranges do not overflow.
    const int x = std::clamp(pointerX - kKnobWidth / 2, 0, travel);
    const double value =
        static_cast<double>(x) / travel * (static_cast<double>(max) - static_cast<double>(min)) +
        static_cast<double>(min);
    // Lies between min and max, so it fits.
    return static_cast<int>(RoundHalfEven(value));
}

ctlSlide::ctlSlide(QWidget* parent) : QWidget(parent) {
    // With StrongFocus the slider takes keyboard focus by Tab and by click, so KeyDown and KeyUp
    // can fire.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

const QColor kSliderColor(255, 0, 0);
const QColor kSliderBack(0, 0, 255);
const QColor kSliderButton(255, 255, 255);
const QColor kCenterLineColor(0, 255, 0);

}  // namespace

void ctlSlide::ReadProperties(const PropertyBag& bag) {
    // Nothing read here is clamped: a stored VALUE outside MIN .. MAX stays as it is, as with
    // SetValues, and no Change is raised.
    min_ = bag.ReadInt("MIN", 0);
    max_ = bag.ReadInt("MAX", 100);
    value_ = bag.ReadInt("VALUE", 0);
    setEnabled(bag.ReadFlag("ENABLED", true));
    sliderColor_ = bag.ReadColor("SLIDERCOLOR", kSliderColor);
    sliderBack_ = bag.ReadColor("SLIDERBACK", kSliderBack);
    sliderButton_ = bag.ReadColor("SLIDERBUTTON", kSliderButton);
    // An invalid colour means the host's background, as BackColor shows.
    backColor_ = bag.ReadColor("BACKCOLOR", QColor());
    centerLine_ = bag.ReadFlag("CENTERLINE", false);
    centerLineColor_ = bag.ReadColor("CENTERLINECOLOR", kCenterLineColor);
    update();
}

void ctlSlide::WriteProperties(PropertyBag& bag) const {
    bag.WriteInt("MIN", min_, 0);
    bag.WriteInt("MAX", max_, 100);
    bag.WriteInt("VALUE", value_, 0);
    // isEnabled would also be false under a disabled parent, but WA_ForceDisabled is set only by
    // this widget's own setEnabled(false), so only that state is stored.
    bag.WriteFlag("ENABLED", !testAttribute(Qt::WA_ForceDisabled), true);
    bag.WriteColor("SLIDERCOLOR", sliderColor_, kSliderColor);
    bag.WriteColor("SLIDERBACK", sliderBack_, kSliderBack);
    bag.WriteColor("SLIDERBUTTON", sliderButton_, kSliderButton);
    // The default is the current Window colour, so nothing is written for an unset BACKCOLOR or
    // for one set equal to it; such a control then follows the host again after reading.
    bag.WriteColor("BACKCOLOR", BackColor(), palette().color(QPalette::Window));
    bag.WriteFlag("CENTERLINE", centerLine_, false);
    bag.WriteColor("CENTERLINECOLOR", centerLineColor_, kCenterLineColor);
}

void ctlSlide::SetMin(int min) {
    min_ = min;
    update();
}

void ctlSlide::SetMax(int max) {
    max_ = max;
    update();
}

void ctlSlide::SetValue(int value) {
    // Raised to Min first, then lowered to Max: a reversed range ends at Max.
    if (value < min_) {
        value = min_;
    }
    if (value > max_) {
        value = max_;
    }
    if (value == value_) {
        return;
    }
    value_ = value;
    update();
    emit Change();
}

void ctlSlide::SetValues(int min, int max, int value) {
    min_ = min;
    max_ = max;
    value_ = value;
    update();
}

void ctlSlide::CancelScroll() {
    // DragTo checks dragging_, so later moves do nothing until the next press sets it again.
    dragging_ = false;
}

void ctlSlide::SetSliderColor(const QColor& color) {
    sliderColor_ = color;
    update();
}

void ctlSlide::SetSliderBack(const QColor& color) {
    sliderBack_ = color;
    update();
}

void ctlSlide::SetSliderButton(const QColor& color) {
    sliderButton_ = color;
    update();
}

QColor ctlSlide::BackColor() const {
    return backColor_.isValid() ? backColor_ : palette().color(QPalette::Window);
}

void ctlSlide::SetBackColor(const QColor& color) {
    backColor_ = color;
    update();
}

void ctlSlide::SetCenterLine(bool on) {
    centerLine_ = on;
    update();
}

void ctlSlide::SetCenterLineColor(const QColor& color) {
    centerLineColor_ = color;
    update();
}

void ctlSlide::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.fillRect(rect(), BackColor());
    if (centerLine_) {
        // The centre mark is two pixels wide, columns w/2 - 1 and w/2, and runs the full height.
        painter.fillRect(QRect(QPoint(w / 2 - 1, 0), QPoint(w / 2, h - 1)), centerLineColor_);
    }
    // The track covers the middle of the centre mark, which shows above and below it.
    const QRect track(QPoint(0, h / 2 - 2), QPoint(w - 1, h / 2 + 1));
    painter.fillRect(track, sliderBack_);
    // A disabled slider stops here and shows only the background, the mark and the track.
    if (!isEnabled()) {
        return;
    }
    const std::optional<int> knob = SlideKnobLeft(w, min_, max_, value_);
    if (!knob) {
        return;
    }
    const int p = *knob;
    // With p at 0 or below there is nothing to fill; a value well below Min leaves p at -4, so the
    // knob is drawn just off the left edge.
    if (p > 0) {
        painter.fillRect(QRect(0, track.top(), p, track.height()), sliderColor_);
    }
    painter.fillRect(QRect(p, 0, kKnobWidth, h), sliderButton_);
}

void ctlSlide::mousePressEvent(QMouseEvent* event) {
    // Any button starts a drag; only the left button alone moves the value.
    dragging_ = true;
    // The press itself moves the knob, so a click makes it jump to the pointer.
    DragTo(*event);
}

void ctlSlide::mouseMoveEvent(QMouseEvent* event) {
    DragTo(*event);
}

void ctlSlide::mouseReleaseEvent(QMouseEvent*) {
    // Releasing any button ends the drag, even while another button is still held.
    dragging_ = false;
}

void ctlSlide::DragTo(const QMouseEvent& event) {
    // buttons() must be exactly the left button: with a second button also held, moves change
    // nothing, though the drag stays on.
    if (!isEnabled() || !dragging_ || event.buttons() != Qt::LeftButton) {
        return;
    }
    // Taking the floor rather than truncating keeps positions just left of the control, such as
    // -0.5, at -1.
    const int pointerX = static_cast<int>(std::floor(event.position().x()));
    SetValue(SlideValueAt(pointerX, width(), min_, max_));
    // Scroll is raised even when SetValue found the value unchanged and raised no Change.
    emit Scroll();
}

void ctlSlide::keyPressEvent(QKeyEvent* event) {
    if (isEnabled()) {
        emit KeyDown(event->key(), event->modifiers());
    }
    // The event is ignored so the key also goes on to the parent.
    event->ignore();
}

void ctlSlide::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat events are skipped so that KeyUp comes only on the real release.
    if (isEnabled() && !event->isAutoRepeat()) {
        emit KeyUp(event->key(), event->modifiers());
    }
    event->ignore();
}

void ctlSlide::focusInEvent(QFocusEvent*) {
    update();
}

void ctlSlide::focusOutEvent(QFocusEvent*) {
    update();
}

void ctlSlide::changeEvent(QEvent* event) {
    // An enabled change shows or hides the fill and the knob; a palette change can change the
    // default background.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
