/*
 * Draws the slide's picture scaled into the area inside a border of the border colour, with no
 * smoothing. Clicks are mapped back to the picture's pixel, and that pixel's palette index is
 * emitted when the picture is 8-bit indexed.
 */
#include "author/app/slides/SlidePreview.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "cdg/Pack.h"

namespace author {

SlidePreview::SlidePreview(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    // Starts at the one-to-one size; a layout may enlarge it.
    resize(sizeHint());
}

QSize SlidePreview::sizeHint() const {
    return {cdg::VisibleWidth + 2 * Border, cdg::VisibleHeight + 2 * Border};
}

void SlidePreview::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void SlidePreview::SetBorderColour(const QColor& colour) {
    border_ = colour;
    update();
}

QRect SlidePreview::PictureArea() const {
    return rect().adjusted(Border, Border, -Border, -Border);
}

int SlidePreview::IndexAt(QPoint point) const {
    const QRect area = PictureArea();
    if (picture_.isNull() || !area.contains(point)) {
        return -1;
    }
    // Scales the offset by picture size over area size; e.g. a 576-wide area and a 288-wide
    // picture map offset 100 to pixel 50.
    const int x = (point.x() - area.left()) * picture_.width() / area.width();
    const int y = (point.y() - area.top()) * picture_.height() / area.height();
    // Rounding at the area's far edge cannot give a pixel outside the picture.
    if (!picture_.valid(x, y)) {
        return -1;
    }
    return picture_.format() == QImage::Format_Indexed8 ? picture_.pixelIndex(x, y) : -1;
}

void SlidePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), border_);
    const QRect area = PictureArea();
    if (picture_.isNull()) {
        painter.fillRect(area, Qt::black);
    } else {
        // Nearest pixel, as the player scales its screen: no pixel is blurred into the next.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(area, picture_);
    }
}

void SlidePreview::mousePressEvent(QMouseEvent* event) {
    // The position is fractional, so flooring puts a point into the pixel that contains it.
    const QPoint at(static_cast<int>(std::floor(event->position().x())),
                    static_cast<int>(std::floor(event->position().y())));
    const int index = IndexAt(at);
    if (index >= 0) {
        emit IndexClicked(index);
    }
}

}  // namespace author
