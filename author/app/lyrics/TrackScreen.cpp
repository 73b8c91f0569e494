#include "author/app/lyrics/TrackScreen.h"

#include <QPainter>

#include "cdg/Renderer.h"

namespace author {

TrackScreen::TrackScreen(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrackScreen::Show(const cdg::DisplayState& screen) {
    const cdg::RgbImage image = cdg::RenderVisible(screen, 1);
    picture_ =
        QImage(image.rgb.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888)
            .copy();
    const cdg::ColourValue border = screen.BorderColour();
    border_ = QColor(cdg::RedOf(border), cdg::GreenOf(border), cdg::BlueOf(border));
    update();
}

void TrackScreen::Clear() {
    picture_ = QImage();
    border_ = Qt::black;
    update();
}

QRect TrackScreen::PictureRect() const {
    int width = this->width();
    int height = this->height();
    // Wider than 3 : 2: the height is kept; otherwise the width is kept.
    if (width * 2 > height * 3) {
        width = height * 3 / 2;
    } else {
        height = width * 2 / 3;
    }
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

void TrackScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), border_);
    const QRect place = PictureRect();
    if (picture_.isNull()) {
        painter.fillRect(place, Qt::black);
        return;
    }
    // Nearest pixel, as the player scales its screen: no pixel is blurred into the next.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(place, picture_);
}

}  // namespace author
