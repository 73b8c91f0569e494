#pragma once
// The system colours the controls draw with, taken from the widget's palette. Edges and faces
// use the active group, so that a disabled control keeps its 3D look and only its text and
// marks turn grey.

#include <QColor>
#include <QPalette>

namespace widgets {

inline QColor ButtonFace(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Button);
}
inline QColor ButtonText(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::ButtonText);
}
// The light line of a 3D edge.
inline QColor ButtonHighlight(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Light);
}
// The dark line of a 3D edge.
inline QColor ButtonShadow(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Dark);
}
// Between face and highlight: the inner light line, and the face of a pressed button.
inline QColor ThreeDLight(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Midlight);
}
inline QColor ThreeDDarkShadow(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Shadow);
}
// The background of text fields and boxes.
inline QColor WindowBackground(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Base);
}
inline QColor GrayText(const QPalette& p) {
    return p.color(QPalette::Disabled, QPalette::WindowText);
}
inline QColor ActiveTitle(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::Highlight);
}
inline QColor ActiveTitleText(const QPalette& p) {
    return p.color(QPalette::Active, QPalette::HighlightedText);
}

}  // namespace widgets
