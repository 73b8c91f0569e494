/*
 * Draws a captioned panel. paintEvent fills it with BackColor, then draws either a title-bar band
 * with the caption in title colours, or a border starting BorderTop pixels down with the caption
 * painted opaque over its top line, and finally emits Paint so hosts can draw over the result. The
 * setters clamp enum values into range and call update. A press on a title-bar frame starts a
 * window drag and any other press emits MouseDown; a release inside the frame after a press emits
 * Click.
 */
#include "widgets/controls/ctlFrame.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "widgets/controls/Edges.h"
#include "widgets/controls/PropertyBag.h"
#include "widgets/controls/SystemColors.h"

namespace widgets {

namespace {

// Flooring rather than truncating maps a position of -0.5 to -1, not 0, so a release just past the
// left or top edge falls outside rect().
QPoint PixelAt(const QMouseEvent& event) {
    return {static_cast<int>(std::floor(event.position().x())),
            static_cast<int>(std::floor(event.position().y()))};
}

}  // namespace

ctlFrame::ctlFrame(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ctlFrame::InitProperties() {
    SetCaption(objectName());
}

void ctlFrame::ReadProperties(const PropertyBag& bag) {
    // Stored values outside 0 .. 8 are clamped: 12 becomes FlatSunkenOuter, -3 becomes BorderNone.
    frameBorder_ = std::clamp(bag.ReadInt("FRAMEBORDER", RaisedInner), static_cast<int>(BorderNone),
                              static_cast<int>(FlatSunkenOuter));
    frameDivider_ = bag.ReadFlag("FRAMEDIVIDER", false);
    frameAlign_ = std::clamp(bag.ReadInt("FRAMEALIGN", AlignLeft), static_cast<int>(AlignLeft),
                             static_cast<int>(AlignCentre));
    caption_ = bag.ReadText("CAPTION", QString());
    backColor_ = bag.ReadColor("BACKCOLOR", QColor());
    foreColor_ = bag.ReadColor("FORECOLOR", QColor());
    // The font is only set when the bag holds one, so a frame without FRAMEFONT keeps following
    // its parent's font.
    if (bag.Contains("FRAMEFONT")) {
        setFont(bag.ReadFont("FRAMEFONT", font()));
    }
    update();
}

void ctlFrame::WriteProperties(PropertyBag& bag) const {
    bag.WriteInt("FRAMEBORDER", frameBorder_, RaisedInner);
    bag.WriteFlag("FRAMEDIVIDER", frameDivider_, false);
    bag.WriteInt("FRAMEALIGN", frameAlign_, AlignLeft);
    bag.WriteText("CAPTION", caption_, QString());
    bag.WriteColor("BACKCOLOR", backColor_);
    bag.WriteColor("FORECOLOR", foreColor_);
    // The last argument says whether the font was set on this frame rather than inherited.
    bag.WriteFont("FRAMEFONT", font(), testAttribute(Qt::WA_SetFont));
}

void ctlFrame::SetFrameBorder(int border) {
    frameBorder_ =
        std::clamp(border, static_cast<int>(BorderNone), static_cast<int>(FlatSunkenOuter));
    update();
}

void ctlFrame::SetFrameDivider(bool on) {
    frameDivider_ = on;
    update();
}

void ctlFrame::SetFrameAlign(int align) {
    frameAlign_ = std::clamp(align, static_cast<int>(AlignLeft), static_cast<int>(AlignCentre));
    update();
}

void ctlFrame::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

QColor ctlFrame::BackColor() const {
    return backColor_.isValid() ? backColor_ : ButtonFace(palette());
}

void ctlFrame::SetBackColor(const QColor& color) {
    backColor_ = color;
    update();
}

QColor ctlFrame::ForeColor() const {
    return foreColor_.isValid() ? foreColor_ : widgets::ButtonText(palette());
}

void ctlFrame::SetForeColor(const QColor& color) {
    foreColor_ = color;
    update();
}

bool ctlFrame::HasCaption() const {
    return !caption_.isEmpty() && caption_ != QStringLiteral(" ");
}

int ctlFrame::BorderTop() const {
    // With a font 13 pixels high the border starts 6 pixels down, so its top line runs through the
    // middle of the caption.
    return HasCaption() ? QFontMetrics(font()).height() / 2 : 0;
}

void ctlFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BackColor());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QString text = Text();
    // Text() pads the caption with a space on each side, so the opaque box behind it leaves a gap
    // in the border line either side of the words.
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    const int w = width();

    if (frameBorder_ == TitleBar) {
        // Two pixels above and below the text, which is drawn at y = 2.
        const int band = textHeight + 4;
        painter.fillRect(QRect(0, 0, w, band), ActiveTitle(palette()));
        PaintEdge(painter, rect(), EdgeStyle::RaisedInner, palette());
        // With w = 120 and textWidth = 40 the caption starts at 4 (left), 76 (right) or 40
        // (centre).
        const int x = frameAlign_ == AlignLeft    ? 4
                      : frameAlign_ == AlignRight ? w - textWidth - 4
                                                  : (w - textWidth) / 2;
        painter.setPen(ActiveTitleText(palette()));
        painter.drawText(QRect(x, 2, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop, text);
    } else {
        const int top = BorderTop();
        // With FrameDivider on only the top edge is drawn, leaving a single dividing line.
        PaintEdge(painter, QRect(0, top, w, height() - top), EdgeStyleOf(frameBorder_), palette(),
                  frameDivider_ ? EdgeTop : EdgeAll);
        if (HasCaption()) {
            const int x = frameAlign_ == AlignLeft    ? 5
                          : frameAlign_ == AlignRight ? w - textWidth - 5
                                                      : (w - textWidth) / 2;
            // Opaque, so that the line behind it is hidden.
            const QRect box(x, 0, textWidth, textHeight);
            painter.fillRect(box, BackColor());
            painter.setPen(ForeColor());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        }
    }
    // Emitted after all of the frame's own drawing, so whatever handlers draw lies on top; the
    // painter ends when paintEvent returns.
    emit Paint(&painter);
}

void ctlFrame::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    if (frameBorder_ == TitleBar) {
        QWindow* handle = window()->windowHandle();
        // The window system moves the window when it can; otherwise mouseMoveEvent moves it by
        // hand, keeping the cursor's offset from the window's top-left corner.
        if (handle == nullptr || !handle->startSystemMove()) {
            draggingWindow_ = true;
            dragOffset_ = event->globalPosition().toPoint() - window()->pos();
        }
        // The title bar raises no MouseDown, but pressed_ is already set, so a release inside
        // still raises Click.
        return;
    }
    const QPoint at = PixelAt(*event);
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void ctlFrame::mouseMoveEvent(QMouseEvent* event) {
    if (draggingWindow_) {
        window()->move(event->globalPosition().toPoint() - dragOffset_);
    }
}

void ctlFrame::mouseReleaseEvent(QMouseEvent* event) {
    draggingWindow_ = false;
    const bool wasPressed = pressed_;
    pressed_ = false;
    // Click needs a press on this frame and a release inside it; pressed_ is cleared either way.
    if (wasPressed && rect().contains(PixelAt(*event))) {
        emit Click();
    }
}

void ctlFrame::changeEvent(QEvent* event) {
    // A new font changes the caption's size and BorderTop; a new palette changes the system
    // colours the unset colours follow.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
