#include "widgets/controls/ctlFrame.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

namespace widgets {

namespace {

struct Ring {
    QPalette::ColorRole topLeft;
    QPalette::ColorRole bottomRight;
};

// The rings of each border style, outermost first.
std::vector<Ring> RingsOf(int border) {
    using P = QPalette;
    switch (border) {
        case ctlFrame::RaisedInner:
            return {{P::Light, P::Dark}};
        case ctlFrame::SunkenOuter:
            return {{P::Dark, P::Light}};
        case ctlFrame::Raised:
            return {{P::Midlight, P::Shadow}, {P::Light, P::Dark}};
        case ctlFrame::Sunken:
            return {{P::Dark, P::Light}, {P::Shadow, P::Midlight}};
        case ctlFrame::Etched:
            return {{P::Dark, P::Light}, {P::Light, P::Dark}};
        case ctlFrame::Bump:
            return {{P::Midlight, P::Shadow}, {P::Shadow, P::Midlight}};
        case ctlFrame::FlatSunkenOuter:
            return {{P::Shadow, P::Shadow}};
        default:
            return {};
    }
}

QPoint PixelAt(const QMouseEvent& event) {
    return {static_cast<int>(std::floor(event.position().x())),
            static_cast<int>(std::floor(event.position().y()))};
}

}  // namespace

ctlFrame::ctlFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    return backColor_.isValid() ? backColor_ : palette().color(QPalette::Button);
}

void ctlFrame::SetBackColor(const QColor& color) {
    backColor_ = color;
    update();
}

QColor ctlFrame::ForeColor() const {
    return foreColor_.isValid() ? foreColor_ : palette().color(QPalette::ButtonText);
}

void ctlFrame::SetForeColor(const QColor& color) {
    foreColor_ = color;
    update();
}

bool ctlFrame::HasCaption() const {
    return !caption_.isEmpty() && caption_ != QStringLiteral(" ");
}

int ctlFrame::BorderTop() const {
    return HasCaption() ? QFontMetrics(font()).height() / 2 : 0;
}

void ctlFrame::PaintBorder(QPainter& painter, const QRect& area, int border, bool topOnly) const {
    QRect ring = area;
    for (const Ring& colours : RingsOf(border)) {
        if (ring.width() <= 0 || ring.height() <= 0) {
            break;
        }
        const QColor topLeft = palette().color(QPalette::Active, colours.topLeft);
        const QColor bottomRight = palette().color(QPalette::Active, colours.bottomRight);
        painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), topLeft);
        if (!topOnly) {
            painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), topLeft);
            painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
            painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
        }
        ring.adjust(1, 1, -1, -1);
    }
}

void ctlFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BackColor());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QString text = Text();
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    const int w = width();

    if (frameBorder_ == TitleBar) {
        const int band = textHeight + 4;
        painter.fillRect(QRect(0, 0, w, band),
                         palette().color(QPalette::Active, QPalette::Highlight));
        PaintBorder(painter, rect(), RaisedInner, false);
        const int x = frameAlign_ == AlignLeft    ? 4
                      : frameAlign_ == AlignRight ? w - textWidth - 4
                                                  : (w - textWidth) / 2;
        painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
        painter.drawText(QRect(x, 2, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop, text);
    } else {
        const int top = BorderTop();
        PaintBorder(painter, QRect(0, top, w, height() - top), frameBorder_, frameDivider_);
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
    emit Paint(&painter);
}

void ctlFrame::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    if (frameBorder_ == TitleBar) {
        QWindow* handle = window()->windowHandle();
        if (handle == nullptr || !handle->startSystemMove()) {
            draggingWindow_ = true;
            dragOffset_ = event->globalPosition().toPoint() - window()->pos();
        }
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
    if (wasPressed && rect().contains(PixelAt(*event))) {
        emit Click();
    }
}

void ctlFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace widgets
