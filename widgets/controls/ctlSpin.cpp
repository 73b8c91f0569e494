/*
 * Implements the number box. A frameless QLineEdit child fills the sunken box on the left, and the
 * two buttons are painted in the 16 pixels to its right. Every value passes through Snapped.
 * SetValue stores a value silently and resets lastSpin_. Commit raises Spin only when the value
 * differs from lastSpin_, and it is reached by typing (Enter or leaving the box), arrow keys,
 * button releases and the repeater. A press records the button and its Ctrl state in pressed_ and
 * pressedCtrl_; the repeater's Step and the final release read these, and the release then resets
 * them. Keys and focus loss reach the code through an event filter on the box.
 */
#include "widgets/controls/ctlSpin.h"

#include <QApplication>
#include <QFontInfo>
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

// These are the control's fixed size; ButtonRect's literal coordinates assume 40 x 16 and a box 24
// pixels wide.
constexpr int kWidth = 40;
constexpr int kHeight = 16;
constexpr int kBoxWidth = 24;
// The right button or Ctrl steps this many increments at once.
constexpr int kCtrlSteps = 5;
// The face-shrinking loop stops once the size reaches this, so 8 pixels is the smallest size it
// sets.
constexpr int kSmallestPixels = 7;

// The leading whole number of a typed text ("12abc" is 12, "" and "-" are 0).
long long LeadingNumber(const QString& text) {
    long long value = 0;
    int i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) {
        ++i;
    }
    for (; i < text.size() && text.at(i).isDigit(); ++i) {
        // Each digit's total is capped at 2^40, so a long run of digits cannot overflow long long;
        // Snapped later clamps the result to Max. Only one leading minus counts, so "--5" reads as
        // 0.
        value = std::min(value * 10 + text.at(i).digitValue(), 1LL << 40);
    }
    return negative ? -value : value;
}

// Characters the text box takes: digits, Backspace and the copy, paste and cut keys.
bool IsAcceptedCharacter(QChar c, bool minus) {
    // As key text, codes 3, 22 and 24 are what Ctrl+C, Ctrl+V and Ctrl+X produce, and 8 is
    // Backspace. The minus passes only when min_ is negative.
    return c.isDigit() || c == QChar(8) || c == QChar(3) || c == QChar(22) || c == QChar(24) ||
           (minus && c == QLatin1Char('-'));
}

}  // namespace

ctlSpin::ctlSpin(QWidget* parent) : QWidget(parent), text_(new QLineEdit(this)) {
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    text_->setFrame(false);
    // The box sits inside the two-pixel sunken edge that paintEvent draws: 20 x 12 at (2, 2).
    text_->setGeometry(2, 2, kBoxWidth - 4, kHeight - 4);
    text_->setTextMargins(0, 0, 0, 0);
    text_->setContextMenuPolicy(Qt::NoContextMenu);
    // The filter sees the box's keys and its focus loss before the box does.
    text_->installEventFilter(this);
    // Focusing the control, by Tab or by setFocus, puts focus into the text box.
    setFocusProxy(text_);
    // StepButton returns at once for NoButton, so a Step that arrives after release changes
    // nothing.
    connect(&repeater_, &SpinRepeater::Step, this, [this] { StepButton(pressed_, pressedCtrl_); });
    // The face and length limit are set before Show puts in the first value.
    UpdateMaxLength();
    Show();
}

void ctlSpin::ReadProperties(const PropertyBag& bag) {
    min_ = bag.ReadInt("MIN", 0);
    max_ = bag.ReadInt("MAX", 100);
    increment_ = bag.ReadInt("INC", 1);
    reverse_ = bag.ReadFlag("REVERSE", false);
    // Any stored TYPE other than SideBySide reads as Stacked.
    spinType_ = bag.ReadInt("TYPE", Stacked) == SideBySide ? SideBySide : Stacked;
    setEnabled(bag.ReadFlag("ENABLED", true));
    UpdateMaxLength();
    // VAL is read last so it is snapped against the range and increment just loaded; going through
    // SetValue, it raises no Spin.
    SetValue(bag.ReadInt("VAL", 0));
}

void ctlSpin::WriteProperties(PropertyBag& bag) const {
    bag.WriteInt("MIN", min_, 0);
    bag.WriteInt("MAX", max_, 100);
    bag.WriteInt("INC", increment_, 1);
    bag.WriteInt("VAL", value_, 0);
    bag.WriteFlag("REVERSE", reverse_, false);
    bag.WriteInt("TYPE", spinType_, Stacked);
    bag.WriteFlag("ENABLED", !testAttribute(Qt::WA_ForceDisabled), true);
}

void ctlSpin::SetMin(int min) {
    min_ = min;
    // The new length limit and face apply at once, but value_ is not re-snapped to the new range.
    UpdateMaxLength();
    update();
}

void ctlSpin::SetMax(int max) {
    max_ = max;
    UpdateMaxLength();
    update();
}

void ctlSpin::SetIncrement(int increment) {
    // This does not change value_; the new setting acts on the next snap or step, as Reverse does.
    increment_ = increment;
}

void ctlSpin::SetReverse(bool on) {
    reverse_ = on;
}

void ctlSpin::SetSpinType(int type) {
    if (type == SideBySide || type == Stacked) {
        spinType_ = type;
        update();
    }
}

int ctlSpin::Snapped(long long value) const {
    // An increment below 1 would divide by zero: such values are taken as they are.
    if (increment_ >= 1) {
        // C++ % truncates toward zero. Example: Min 3, Increment 4 and value 12 give (12 - 3) % 4
        // = 1, so 11. Value 1 gives -2 % 4 = -2, so 3: values below Min move up.
        value -= (value - min_) % increment_;
    }
    // Max is applied before Min, so when Min exceeds Max the result is Min.
    value = std::min<long long>(value, max_);
    value = std::max<long long>(value, min_);
    return static_cast<int>(value);
}

void ctlSpin::SetValue(int value) {
    value_ = Snapped(value);
    // Later typed or stepped values are measured against this, so a Commit back to it raises
    // nothing.
    lastSpin_ = value_;
    Show();
}

void ctlSpin::Commit(long long value) {
    value_ = Snapped(value);
    // The box is rewritten even when the value did not change, so "12abc" shows as 12 after Enter.
    Show();
    if (value_ != lastSpin_) {
        lastSpin_ = value_;
        emit Spin();
    }
}

void ctlSpin::Show() {
    text_->setText(QString::number(value_));
}

void ctlSpin::UpdateMaxLength() {
    // The sign counts toward the length: Min -5 with Max 100 gives 3 characters, and Min -500 with
    // Max 10 gives 4.
    const QString widest = QString::number(min_).size() > QString::number(max_).size()
                               ? QString::number(min_)
                               : QString::number(max_);
    text_->setMaxLength(widest.size());
    // The box is only 20 pixels wide: a smaller face where the widest value would not fit.
    QFont face = font();
    // Each call starts from the control's own font, so a narrower range can get the larger face
    // back.
    const int room = text_->width() - 1;
    // Each size from the current one down to 8 is tried, and the first that fits the width, at a
    // height up to two pixels over the box, is kept. If none fits, the face ends at 8; a font at 7
    // pixels or below is used as it is.
    for (int pixels = QFontInfo(face).pixelSize(); pixels > kSmallestPixels; --pixels) {
        face.setPixelSize(pixels);
        const QFontMetrics metrics(face);
        if (metrics.horizontalAdvance(widest) <= room && metrics.height() <= text_->height() + 2) {
            break;
        }
    }
    text_->setFont(face);
}

void ctlSpin::ApplyTyped() {
    // Only the leading number of the text counts, so an empty box commits 0, snapped and clamped.
    Commit(LeadingNumber(text_->text()));
}

void ctlSpin::StepButton(int button, bool ctrl) {
    if (button == NoButton) {
        return;
    }
    // Reverse swaps the directions: with Reverse set, the up button lowers the value.
    const bool up = (button == UpButton) != reverse_;
    // The sum is formed in long long so Increment times 5 added to value_ cannot overflow int;
    // Commit clamps it. Example: value 7, Increment 2 and Ctrl give 7 + 10 = 17.
    const long long step = static_cast<long long>(increment_) * (ctrl ? kCtrlSteps : 1);
    Commit(static_cast<long long>(value_) + (up ? step : -step));
    // The text is selected so the next typed digit replaces the value.
    text_->selectAll();
}

QRect ctlSpin::ButtonRect(int button) const {
    if (spinType_ == Stacked) {
        // Up holds rows 0 .. 7 and Down holds rows 8 .. 15 of the 16-pixel strip at x 24.
        return button == UpButton ? QRect(24, 0, 16, 8) : QRect(24, 8, 16, 8);
    }
    // Side by side the button that lowers the value is on the left, pointing left.
    return button == DownButton ? QRect(24, 0, 8, 16) : QRect(32, 0, 8, 16);
}

int ctlSpin::ButtonAt(QPoint point) const {
    if (ButtonRect(UpButton).contains(point)) {
        return UpButton;
    }
    if (ButtonRect(DownButton).contains(point)) {
        return DownButton;
    }
    return NoButton;
}

void ctlSpin::mousePressEvent(QMouseEvent* event) {
    const int button = ButtonAt(event->position().toPoint());
    if (button == NoButton) {
        return;
    }
    pressed_ = button;
    // The right button counts the same as Ctrl.
    pressedCtrl_ = event->button() == Qt::RightButton || (event->modifiers() & Qt::ControlModifier);
    // The press itself steps nothing; the repeater's Step and the release do.
    repeater_.Start();
    update();
}

void ctlSpin::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click arrives as a double click, and sending it to the press keeps it from
    // being lost.
    mousePressEvent(event);
}

void ctlSpin::mouseReleaseEvent(QMouseEvent* event) {
    // Copies are taken because the members are reset before the final step. The release counts
    // anywhere inside the control, not only on the pressed button.
    const int button = pressed_;
    const bool ctrl = pressedCtrl_;
    repeater_.Stop();
    pressed_ = NoButton;
    pressedCtrl_ = false;
    update();
    // The click: one step, and the last one of a held press.
    if (button != NoButton && rect().contains(event->position().toPoint())) {
        StepButton(button, ctrl);
    }
}

bool ctlSpin::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // When focus is lost because the window deactivated or a popup opened, the typed text
        // stays pending; any other focus loss commits it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            ApplyTyped();
        }
        // Returning false lets the box handle its own focus loss as well.
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            StepButton(key->key() == Qt::Key_Up ? UpButton : DownButton,
                       key->modifiers() & Qt::ControlModifier);
            // These keys are consumed, so the box never acts on them itself.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ApplyTyped();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            // These keys go on to the box and the focus chain.
            return false;
        default:
            break;
    }
    const QString text = key->text();
    // Keys with no text, such as Left or Home, pass to the box unchecked.
    if (text.isEmpty() || IsAcceptedCharacter(text.at(0), min_ < 0)) {
        return false;
    }
    // Any other character is swallowed with a beep.
    QApplication::beep();
    return true;
}

void ctlSpin::PaintButton(QPainter& painter, int button) const {
    const QRect area = ButtonRect(button);
    const bool pressed = pressed_ == button;
    PaintEdge(painter, area, pressed ? EdgeStyle::Sunken : EdgeStyle::Raised, palette());
    // A disabled control keeps the button edges but shows no arrows.
    if (!isEnabled()) {
        return;
    }
    // A four-line triangle inside the edge, one pixel down and right while pressed.
    const QColor color = ButtonText(palette());
    const int shift = pressed ? 1 : 0;
    const int left = area.left() + 2 + shift;
    const int top = area.top() + 2 + shift;
    // The lines are 1, 3, 5 and 7 pixels long. Stacked, Up has its point at the top and Down at
    // the bottom; side by side, Down points left and Up points right.
    for (int i = 0; i < 4; ++i) {
        if (spinType_ == Stacked) {
            const int cx = area.left() + (area.width() - 1) / 2 + shift;
            const int y = button == UpButton ? top + i : top + 3 - i;
            painter.fillRect(QRect(cx - i, y, 2 * i + 1, 1), color);
        } else {
            const int cy = area.top() + (area.height() - 1) / 2 + shift;
            const int x = button == DownButton ? left + i : left + 3 - i;
            painter.fillRect(QRect(x, cy - i, 1, 2 * i + 1), color);
        }
    }
}

void ctlSpin::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ButtonFace(palette()));
    // The text box's own background, greyed with it while disabled.
    painter.fillRect(QRect(0, 0, kBoxWidth, kHeight), palette().brush(QPalette::Base));
    PaintEdge(painter, QRect(0, 0, kBoxWidth, kHeight), EdgeStyle::Sunken, palette());
    PaintButton(painter, UpButton);
    PaintButton(painter, DownButton);
}

void ctlSpin::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    } else if (event->type() == QEvent::FontChange) {
        // A new font may need a different face size for the box.
        UpdateMaxLength();
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
