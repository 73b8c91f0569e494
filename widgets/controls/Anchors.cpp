/*
 * Moves and stretches a container's children as the container grows. Anchors filters the
 * container's events, and Add records a child's current geometry as its place at the design size.
 * Every Resize then recomputes each child from that place, its edge shares and Growth. Children
 * are held by QPointer, so destroyed ones are skipped.
 */
#include "widgets/controls/Anchors.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace widgets {

Anchors::Anchors(QWidget* container, QSize designSize)
    : QObject(container), container_(container), designSize_(designSize) {
    container->installEventFilter(this);
}

void Anchors::Add(QWidget* child, EdgeShares shares) {
    children_.push_back({child, child->geometry(), shares});
    Place();
}

QSize Anchors::Growth() const {
    // Clamped at 0, so a container smaller than its design size leaves children where they were
    // put.
    return {std::max(0, container_->width() - designSize_.width()),
            std::max(0, container_->height() - designSize_.height())};
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container_ && event->type() == QEvent::Resize) {
        Place();
    }
    return QObject::eventFilter(watched, event);
}

void Anchors::Place() {
    const QSize growth = Growth();
    // Share 0.5 and growth 101 move an edge by lround(50.5) = 51.
    const auto moved = [](int edge, double share, int by) {
        return edge + static_cast<int>(std::lround(share * by));
    };
    for (const Child& child : children_) {
        if (child.widget == nullptr) {
            continue;
        }
        const QRect& at = child.designPlace;
        const int left = moved(at.left(), child.shares.left, growth.width());
        const int top = moved(at.top(), child.shares.top, growth.height());
        // Right and bottom edges one past the last pixel, so that a share of 1 on both sides
        // keeps the width.
        const int right = moved(at.left() + at.width(), child.shares.right, growth.width());
        const int bottom = moved(at.top() + at.height(), child.shares.bottom, growth.height());
        child.widget->setGeometry(left, top, right - left, bottom - top);
    }
}

}  // namespace widgets
