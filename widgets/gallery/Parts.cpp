/*
 * Small helpers the gallery builds on: an etched, captioned section frame, a small grey note
 * centred under a control, two painted pixmaps used as pictures, and a synthetic mouse event sent
 * straight to a widget.
 */
#include "widgets/gallery/Parts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace gallery {

widgets::ctlFrame* Section(QWidget* parent, const QString& caption, QRect place) {
    auto* frame = new widgets::ctlFrame(parent);
    frame->SetFrameBorder(widgets::ctlFrame::Etched);
    frame->SetCaption(caption);
    frame->setGeometry(place);
    return frame;
}

QLabel* Note(QWidget* parent, const QString& text, QRect under) {
    auto* label = new QLabel(text, parent);
    QFont small = label->font();
    // The note uses 80 % of the label's default point size.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    label->setFont(small);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(90, 90, 90));
    label->setPalette(p);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The note is at least 120 wide and otherwise 20 wider than the control, centred under it. For
    // example, a 126-wide control gets a 146-wide note.
    const int width = std::max(120, under.width() + 20);
    label->setGeometry(under.center().x() - width / 2, under.bottom() + 2, width, 14);
    return label;
}

QPixmap Arrow() {
    QPixmap pixmap(16, 16);
    // The red fill is the background, and the arrow is painted over it in dark blue.
    pixmap.fill(QColor(255, 0, 0));
    QPainter painter(&pixmap);
    const QColor dark(0, 0, 96);
    painter.fillRect(QRect(2, 6, 7, 4), dark);
    // Six one-pixel columns shrink by 2 each time, from 12 high at x 9 to 2 high at x 14, which
    // forms the arrowhead.
    for (int i = 0; i < 6; ++i) {
        painter.fillRect(QRect(9 + i, 2 + i, 1, 12 - 2 * i), dark);
    }
    painter.fillRect(QRect(3, 7, 2, 2), QColor(255, 255, 160));
    return pixmap;
}

QPixmap Plate(QColor color, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
    // pixmap.
    path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
    painter.fillPath(path, color);
    painter.setPen(color.darker(160));
    painter.drawPath(path);
    return pixmap;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    // The local point is mapped to a global one so the event carries both positions. sendEvent
    // delivers it at once, so the event can live on the stack.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace gallery
