#pragma once
// Small pieces the gallery is built from: a captioned section, a note under a control, and
// the artwork of the buttons.

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "widgets/controls/ctlFrame.h"

namespace gallery {

// A group box (our own frame) at a place in the window.
widgets::ctlFrame* Section(QWidget* parent, const QString& caption, QRect place);

// A small note in grey, centred under a control.
QLabel* Note(QWidget* parent, const QString& text, QRect under);

// 16 x 16: a dark arrow on the default mask colour (pure red), with a light spot that the
// embossed look leaves out.
QPixmap Arrow();

// A picture button face: a rounded plate in one colour.
QPixmap Plate(QColor color, QSize size);

// Sends a hand-made mouse event.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held);

}  // namespace gallery
