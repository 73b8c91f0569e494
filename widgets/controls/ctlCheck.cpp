/*
 * Draws a check box on its own: an 11-pixel sunken box on the left or right, the mark in the
 * chosen style while Value is set, and a word-wrapped caption. A left click released inside the
 * control, or the second click of a double click, toggles Value and raises Click.
 */
#include "widgets/controls/ctlCheck.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/controls/Edges.h"
#include "widgets/controls/PropertyBag.h"
#include "widgets/controls/SystemColors.h"

namespace widgets {

namespace {

constexpr int kBox = 11;
// The caption starts 15 pixels in from the box's side: the 11-pixel box and a 4-pixel gap.
constexpr int kCaptionGap = 15;

}  // namespace

ctlCheck::ctlCheck(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ctlCheck::InitProperties() {
    SetCaption(objectName());
}

void ctlCheck::ReadProperties(const PropertyBag& bag) {
    value_ = bag.ReadFlag("VALUE", false);
    alignment_ = bag.ReadInt("ALIGNMENT", BoxLeft) == BoxRight ? BoxRight : BoxLeft;
    setEnabled(bag.ReadFlag("ENABLED", true));
    style_ =
        std::clamp(bag.ReadInt("STYLE", Tick), static_cast<int>(Tick), static_cast<int>(Filled));
    caption_ = bag.ReadText("CAPTION", QString());
    // An invalid default colour means unset, so BackColor and ForeColor fall back to the palette.
    backColor_ = bag.ReadColor("BACKCOLOR", QColor());
    foreColor_ = bag.ReadColor("FORECOLOR", QColor());
    if (bag.Contains("FONT")) {
        setFont(bag.ReadFont("FONT", font()));
    }
    update();
}

void ctlCheck::WriteProperties(PropertyBag& bag) const {
    bag.WriteFlag("VALUE", value_, false);
    bag.WriteInt("ALIGNMENT", alignment_, BoxLeft);
    // Written from WA_ForceDisabled, so a control disabled only through a disabled parent is still
    // stored as enabled.
    bag.WriteFlag("ENABLED", !testAttribute(Qt::WA_ForceDisabled), true);
    bag.WriteInt("STYLE", style_, Tick);
    bag.WriteText("CAPTION", caption_, QString());
    bag.WriteColor("BACKCOLOR", backColor_);
    bag.WriteColor("FORECOLOR", foreColor_);
    bag.WriteFont("FONT", font(), testAttribute(Qt::WA_SetFont));
}

void ctlCheck::SetValue(bool value) {
    value_ = value;
    update();
}

void ctlCheck::SetAlignment(int alignment) {
    // Unlike ReadProperties, setters ignore an out-of-range value instead of clamping it.
    if (alignment == BoxLeft || alignment == BoxRight) {
        alignment_ = alignment;
        update();
    }
}

void ctlCheck::SetStyle(int style) {
    if (style >= Tick && style <= Filled) {
        style_ = style;
        update();
    }
}

void ctlCheck::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

QColor ctlCheck::BackColor() const {
    return backColor_.isValid() ? backColor_ : ButtonFace(palette());
}

void ctlCheck::SetBackColor(const QColor& color) {
    backColor_ = color;
    update();
}

QColor ctlCheck::ForeColor() const {
    return foreColor_.isValid() ? foreColor_ : ButtonText(palette());
}

void ctlCheck::SetForeColor(const QColor& color) {
    foreColor_ = color;
    update();
}

QRect ctlCheck::BoxRect() const {
    // The box top is y = 1; on a 100-pixel-wide control aligned right it starts at x = 89.
    return {alignment_ == BoxRight ? width() - kBox : 0, 1, kBox, kBox};
}

void ctlCheck::Toggle() {
    value_ = !value_;
    // repaint, not update, so the new mark is on screen before Click handlers run.
    repaint();
    emit Click();
}

void ctlCheck::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void ctlCheck::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_ && event->button() == Qt::LeftButton;
    pressed_ = false;
    // The release ending a double click is skipped: its second click already toggled, so a double
    // click toggles twice in all.
    if (releaseCounted_) {
        releaseCounted_ = false;
        return;
    }
    // A release anywhere inside the control counts, not only on the box.
    if (wasPressed && rect().contains(event->position().toPoint())) {
        Toggle();
    }
}

void ctlCheck::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click toggles once more, at once.
    if (event->button() == Qt::LeftButton) {
        releaseCounted_ = true;
        Toggle();
    }
}

void ctlCheck::PaintMark(QPainter& painter, const QRect& box, const QColor& color) const {
    const int l = box.left();
    const int t = box.top();
    switch (style_) {
        case Tick: {
            // Seven three-pixel columns, down to the bottom of the tick and up again.
            static constexpr int kTops[7] = {4, 5, 6, 5, 4, 3, 2};
            for (int i = 0; i < 7; ++i) {
                painter.fillRect(QRect(l + 2 + i, t + kTops[i], 1, 3), color);
            }
            break;
        }
        case Cross:
            // Two strokes from corner to corner of the box shrunk by 2, two pixels thick.
            for (int i = 0; i < kBox - 4; ++i) {
                // Two pixels wide except the last row, whose single pixel meets the shrunk box's
                // corner.
                const int width = i < kBox - 5 ? 2 : 1;
                painter.fillRect(QRect(l + 2 + i, t + 2 + i, width, 1), color);
                painter.fillRect(QRect(l + kBox - 3 - i - (width - 1), t + 2 + i, width, 1), color);
            }
            break;
        default:
            // Filled and any other style: a 7 x 7 square, the box shrunk by 2 on each side.
            painter.fillRect(box.adjusted(2, 2, -2, -2), color);
            break;
    }
}

void ctlCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BackColor());
    const bool enabled = isEnabled();
    const QRect box = BoxRect();
    if (enabled) {
        // A disabled box is not filled, so it shows the back colour.
        painter.fillRect(box, WindowBackground(palette()));
    }
    PaintEdge(painter, box, EdgeStyle::SunkenOuter, palette());
    // Mark and caption share one colour, grey while disabled.
    const QColor text = enabled ? ForeColor() : GrayText(palette());
    if (value_) {
        PaintMark(painter, box, text);
    }
    painter.setFont(font());
    painter.setPen(text);
    // The caption gets the width less 15 on the side away from the box, and aligns towards the
    // box.
    const QRect area = alignment_ == BoxRight
                           ? QRect(0, 0, width() - kCaptionGap, height())
                           : QRect(kCaptionGap, 0, width() - kCaptionGap, height());
    painter.drawText(
        area,
        Qt::TextWordWrap | Qt::AlignTop | (alignment_ == BoxRight ? Qt::AlignRight : Qt::AlignLeft),
        caption_);
}

void ctlCheck::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
