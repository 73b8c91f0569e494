/*
 * A push button that can act as a check box. Mouse, key and focus events emit the matching signals
 * and call Draw with state 0 for up or 2 for down. Draw picks the look to show and asks for a
 * paint, which paintEvent carries out. Draw is skipped for an unchanged state and caption unless
 * forced, at zero height, and while drawing is off; DisableRefresh and hiding turn drawing off,
 * Refresh and showing turn it on. A left release over the button or a space release after a space
 * press clicks, and on a check box a click toggles the value, which then draws as pressed.
 */
#include "widgets/controls/PushControl.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "widgets/controls/PropertyBag.h"

namespace widgets {

namespace {

QPoint PixelAt(const QMouseEvent& event) {
    // Floored, so a position just left of the button, such as -0.5, gives pixel -1 and lies
    // outside rect().
    return {static_cast<int>(std::floor(event.position().x())),
            static_cast<int>(std::floor(event.position().y()))};
}

}  // namespace

PushControl::PushControl(QWidget* parent, bool dragEndsHover)
    : QWidget(parent), dragEndsHover_(dragEndsHover) {
    // Moves without a button arrive too, and they start hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole area itself and fills it with the window colour before the first
    // Draw.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PushControl::SetCaption(const QString& caption) {
    caption_ = caption;
    LayOutAndDrawNormal();
}

void PushControl::SetIsCheckBox(bool on) {
    isCheckBox_ = on;
    LayOut();
    RedrawLast();
}

void PushControl::SetValue(bool value) {
    value_ = value;
    if (isCheckBox_) {
        Draw(0, true);
    }
}

void PushControl::ReadCommonProperties(const PropertyBag& bag) {
    caption_ = bag.ReadText("Caption", QString());
    isCheckBox_ = bag.ReadFlag("IsCheckbox", false);
    value_ = bag.ReadFlag("Value", false);
    setEnabled(bag.ReadFlag("Enabled", true));
}

void PushControl::WriteCommonProperties(PropertyBag& bag) const {
    bag.WriteText("Caption", caption_, QString());
    // Read from WA_ForceDisabled rather than isEnabled, so a button disabled only through a
    // disabled parent is stored as enabled.
    bag.WriteFlag("Enabled", !testAttribute(Qt::WA_ForceDisabled), true);
    bag.WriteFlag("IsCheckbox", isCheckBox_, false);
    bag.WriteFlag("Value", value_, false);
}

void PushControl::DisableRefresh() {
    drawingAllowed_ = false;
}

void PushControl::Refresh() {
    UpdateColors();
    LayOut();
    drawingAllowed_ = true;
    RedrawLast();
}

void PushControl::LayOutAndDrawNormal() {
    LayOut();
    Draw(0, true);
}

void PushControl::Draw(int state, bool forced) {
    if (isCheckBox_ && value_) {
        // A checked check box always shows pressed, whether hovered or not.
        state = 2;
    }
    if (!forced && drawnOnce_ && state == lastState_ && caption_ == lastCaption_) {
        return;
    }
    // lastState_ is not updated on this early return, so the same state is drawn again once
    // drawing becomes possible.
    if (height() == 0 || !drawingAllowed_) {
        return;
    }
    lastState_ = state;
    lastCaption_ = caption_;
    if (!isEnabled()) {
        shownLook_ = Look::Disabled;
    } else if (state == 0) {
        shownLook_ = hovering_ ? Look::Over : Look::Normal;
    } else {
        shownLook_ = Look::Pressed;
    }
    TakeSnapshot();
    drawnOnce_ = true;
    update();
}

void PushControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!drawnOnce_) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    PaintFace(painter, shownLook_);
}

void PushControl::Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
    emit MouseDown(button, shift, at.x(), at.y());
    lastButton_ = button;
    // A right press emits MouseDown without drawing pressed, yet it is recorded in lastButton_. So
    // a left press, then a right press, then a left release gives no click.
    if (button != Qt::RightButton) {
        Draw(2, false);
    }
}

void PushControl::mousePressEvent(QMouseEvent* event) {
    Press(event->button(), event->modifiers(), PixelAt(*event));
}

void PushControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a quick double click counts as a press of its own, so that it clicks
    // again on release.
    if (event->button() == Qt::LeftButton && lastButton_ == Qt::LeftButton) {
        Press(Qt::LeftButton, QGuiApplication::queryKeyboardModifiers(), QPoint(0, 0));
    }
}

void PushControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = PixelAt(*event);
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
    if (event->button() != Qt::RightButton) {
        Draw(0, false);
    }
    // A click is a left press released over the button.
    if (event->button() == Qt::LeftButton && lastButton_ == Qt::LeftButton && rect().contains(at)) {
        ClickNow();
    }
}

void PushControl::ClickNow() {
    if (isCheckBox_) {
        // value_ flips before the draw and the synchronous repaint, so Click handlers see the new
        // value already painted.
        value_ = !value_;
    }
    Draw(0, true);
    repaint();
    emit Click();
}

void PushControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = PixelAt(*event);
    const Qt::MouseButtons buttons = event->buttons();
    emit MouseMove(buttons, event->modifiers(), at.x(), at.y());
    // Moves with the right or middle button, or with several buttons, only emit MouseMove.
    if (buttons != Qt::NoButton && buttons != Qt::LeftButton) {
        return;
    }
    if (!rect().contains(at)) {
        // Dragged off the button while it holds the mouse.
        Draw(0, false);
        EndHover();
    } else if (buttons == Qt::NoButton && !hovering_) {
        // watchingLeave_ makes EndHover emit MouseOut once, and only after this MouseOver.
        watchingLeave_ = true;
        hovering_ = true;
        Draw(0, true);
        emit MouseOver();
    } else if (buttons == Qt::LeftButton) {
        // With dragEndsHover_, a drag inside clears hovering_, so the release draws the normal
        // look instead of the hover look; MouseOut still follows when the mouse leaves.
        if (dragEndsHover_) {
            hovering_ = false;
        }
        Draw(2, false);
    }
}

void PushControl::leaveEvent(QEvent* event) {
    EndHover();
    QWidget::leaveEvent(event);
}

void PushControl::EndHover() {
    if (!watchingLeave_) {
        return;
    }
    watchingLeave_ = false;
    hovering_ = false;
    Draw(0, true);
    emit MouseOut();
}

void PushControl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    emit KeyDown(key, event->modifiers());
    // Every key overwrites lastKey_, so space down, A down, space up gives no click.
    lastKey_ = key;
    switch (key) {
        case Qt::Key_Space:
            Draw(2, false);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            focusNextPrevChild(false);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusNextPrevChild(true);
            break;
        default:
            // Other keys go on to the parent, and KeyPress is still emitted below for any text.
            event->ignore();
            break;
    }
    if (!event->text().isEmpty()) {
        emit KeyPress(event->text().at(0).unicode());
    }
}

void PushControl::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are skipped, so a held space clicks once, on the real release.
    if (event->isAutoRepeat()) {
        return;
    }
    const int key = event->key();
    emit KeyUp(key, event->modifiers());
    if (key != Qt::Key_Space) {
        event->ignore();
        return;
    }
    if (lastKey_ == Qt::Key_Space) {
        ClickNow();
    }
}

void PushControl::focusInEvent(QFocusEvent*) {
    RedrawLast();
}

void PushControl::focusOutEvent(QFocusEvent*) {
    RedrawLast();
}

void PushControl::resizeEvent(QResizeEvent*) {
    LayOut();
    if (height() != 0) {
        Draw(0, true);
    }
}

void PushControl::showEvent(QShowEvent*) {
    UpdateColors();
    // Showing turns drawing on again, even after DisableRefresh.
    drawingAllowed_ = true;
    Draw(0, true);
}

void PushControl::hideEvent(QHideEvent*) {
    // Hover ends while drawing is still allowed; after that, drawing stays off until the button is
    // shown or refreshed.
    EndHover();
    drawingAllowed_ = false;
}

void PushControl::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::EnabledChange:
            if (!isEnabled()) {
                // A disabled button raises nothing, MouseOut included.
                watchingLeave_ = false;
                hovering_ = false;
            }
            Draw(0, true);
            break;
        case QEvent::FontChange:
            // A new font needs a new layout before the forced draw.
            LayOutAndDrawNormal();
            break;
        case QEvent::PaletteChange:
            UpdateColors();
            RedrawLast();
            break;
        default:
            break;
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
