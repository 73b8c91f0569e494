#pragma once
// Small helpers for driving and reading the controls in tests.

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace controls_test {

// Sends one mouse event with exactly these buttons held (QTest cannot hold two at once).
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}
inline void Press(QWidget& w, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
    SendMouse(w, QEvent::MouseButtonPress, at, b, held);
}
inline void Release(QWidget& w, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
    SendMouse(w, QEvent::MouseButtonRelease, at, b, held);
}
inline void Move(QWidget& w, QPoint at, Qt::MouseButtons held) {
    SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}
inline void Leave(QWidget& w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&w, &event);
}
inline void Key(QWidget& w, QEvent::Type type, int key, const QString& text = {}) {
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &event);
}

// The widget as it is on screen, at its own pixel ratio.
inline QImage Shot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
// The colour of the logical pixel (x, y): every device pixel of it must agree, or the result
// is invalid.
inline QColor At(const QImage& image, int x, int y) {
    const int ratio = static_cast<int>(image.devicePixelRatio());
    const QColor first = image.pixelColor(x * ratio, y * ratio);
    for (int dy = 0; dy < ratio; ++dy) {
        for (int dx = 0; dx < ratio; ++dx) {
            if (image.pixelColor(x * ratio + dx, y * ratio + dy) != first) {
                return {};
            }
        }
    }
    return first;
}

// A palette with a distinct colour for every system colour the controls draw with.
namespace classic {
inline const QColor kFace(192, 192, 192);       // button face
inline const QColor kLight3D(224, 224, 224);    // 3D light
inline const QColor kHighlight(255, 255, 255);  // button highlight
inline const QColor kShadow(128, 128, 128);     // button shadow
inline const QColor kDarkShadow(64, 64, 64);    // 3D dark shadow
inline const QColor kText(0, 0, 0);             // button text
inline const QColor kField(255, 255, 240);      // window background (text fields, boxes)
inline const QColor kHost(212, 208, 200);       // the host window's background
inline const QColor kGrayText(150, 150, 150);   // grey text
inline const QColor kTitle(0, 0, 128);          // active title bar
inline const QColor kTitleText(255, 255, 0);    // its text
}  // namespace classic

inline QPalette ClassicPalette() {
    using namespace classic;
    QPalette p;
    p.setColor(QPalette::Button, kFace);
    p.setColor(QPalette::Midlight, kLight3D);
    p.setColor(QPalette::Light, kHighlight);
    p.setColor(QPalette::Dark, kShadow);
    p.setColor(QPalette::Shadow, kDarkShadow);
    p.setColor(QPalette::ButtonText, kText);
    p.setColor(QPalette::Base, kField);
    p.setColor(QPalette::Window, kHost);
    p.setColor(QPalette::WindowText, kText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, kGrayText);
    p.setColor(QPalette::Highlight, kTitle);
    p.setColor(QPalette::HighlightedText, kTitleText);
    return p;
}

// Vector-like artwork: drawn at whatever pixel size is asked, in device-pixel columns of two
// alternating colours, so any scaling of a smaller bitmap shows as doubled columns.
class StripeEngine : public QIconEngine {
public:
    StripeEngine(QColor a, QColor b) : a_(a), b_(b) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            painter->fillRect(QRect(x, rect.top(), 1, rect.height()), (x % 2) ? b_ : a_);
        }
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new StripeEngine(a_, b_); }

private:
    QColor a_, b_;
};

inline QIcon StripeIcon(QColor a, QColor b) {
    return QIcon(new StripeEngine(a, b));
}

// A plain picture of one colour (solid icons come through the same path).
inline QIcon SolidIcon(QColor color) {
    return StripeIcon(color, color);
}

}  // namespace controls_test
