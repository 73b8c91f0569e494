/*
 * Draws the CD+G picture and takes dropped files for the main window. VisiblePicture builds a
 * 16-colour indexed image from the display state's palette and pixels each time it is asked.
 * paintEvent fills the widget with the border colour and stretches that image over the rectangle
 * set by SetPictureRect. The drag handlers accept a drop only when FirstPlayableFile finds a
 * karaoke or audio file among its local paths.
 */
#include "player/app/PictureArea.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "cdg/Renderer.h"
#include "player/engine/TrackPaths.h"

namespace player {

// An empty or inverted space gives a null rectangle, which paintEvent treats as no picture.
QRect LargestPictureRect(const QRect& space) {
    if (space.width() <= 0 || space.height() <= 0) {
        return {};
    }
    int width = space.width();
    int height = space.height();
    // Wider than 3 : 2: the height is kept; otherwise the width is kept.
    if (width * 2 > height * 3) {
        width = height * 3 / 2;
    } else {
        height = width * 2 / 3;
    }
    return {space.left() + (space.width() - width) / 2, space.top() + (space.height() - height) / 2,
            width, height};
}

// The order of the paths is kept, so the first match wins.
QString FirstPlayableFile(const QStringList& paths) {
    for (const QString& path : paths) {
        const std::string local = path.toStdString();
        if (engine::IsKaraokeFile(local) || engine::IsAudioFile(local)) {
            return path;
        }
    }
    return {};
}

namespace {

// Only local file URLs count; a remote link in the drop is skipped.
QStringList DroppedPaths(const QMimeData* data) {
    QStringList paths;
    if (data != nullptr && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                paths << url.toLocalFile();
            }
        }
    }
    return paths;
}

}  // namespace

PictureArea::PictureArea(const cdg::DisplayState& display, QWidget* parent)
    : QWidget(parent), display_(display) {
    setAcceptDrops(true);
    // paintEvent covers every pixel with the border colour first, so Qt need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureArea::SetPictureRect(const QRect& rect) {
    pictureRect_ = rect;
    update();
}

QImage PictureArea::VisiblePicture() const {
    // The image is rebuilt from the display state on each call, so it always shows the current
    // palette and pixels.
    QImage image(cdg::VisibleWidth, cdg::VisibleHeight, QImage::Format_Indexed8);
    QList<QRgb> table(16);
    for (int i = 0; i < 16; ++i) {
        const cdg::ColourValue colour = display_.ColourOf(i);
        table[i] = qRgb(cdg::RedOf(colour), cdg::GreenOf(colour), cdg::BlueOf(colour));
    }
    image.setColorTable(table);
    for (int y = 0; y < cdg::VisibleHeight; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < cdg::VisibleWidth; ++x) {
            line[x] = static_cast<uchar>(cdg::VisibleIndex(display_, x, y));
        }
    }
    return image;
}

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const cdg::ColourValue border = display_.BorderColour();
    painter.fillRect(rect(), QColor(cdg::RedOf(border), cdg::GreenOf(border), cdg::BlueOf(border)));
    // With an empty picture rectangle, only the border colour shows.
    if (!pictureRect_.isEmpty()) {
        // Nearest pixel: CD+G pictures are made of hard-edged tiles.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(pictureRect_, VisiblePicture());
    }
}

void PictureArea::dragEnterEvent(QDragEnterEvent* event) {
    // Left unaccepted, a drag with no playable file shows the no-drop pointer and never reaches
    // dropEvent.
    if (!FirstPlayableFile(DroppedPaths(event->mimeData())).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void PictureArea::dropEvent(QDropEvent* event) {
    // The drop's data is checked again here because dropEvent reads it anew from its own event.
    const QString path = FirstPlayableFile(DroppedPaths(event->mimeData()));
    if (!path.isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit FileDropped(path);
    }
}

}  // namespace player
