#pragma once
// The CD+G screen in the main window: the visible 288 x 192 window of the display memory
// at the display origin, stretched nearest-pixel onto the largest 3 : 2 rectangle that
// fits, with the border colour all around. Files dropped on it are offered to the window.

#include <QImage>
#include <QWidget>

#include "cdg/DisplayState.h"

namespace player {

class PictureArea final : public QWidget {
    Q_OBJECT

public:
    PictureArea(const cdg::DisplayState& display, QWidget* parent);

    // The visible window as a 288 x 192 picture in the current palette (the clipboard copy).
    QImage VisiblePicture() const;
    // Where the picture is drawn within this widget.
    QRect PictureRect() const { return pictureRect_; }
    void SetPictureRect(const QRect& rect);

signals:
    // The first karaoke or audio file among files dropped here.
    void FileDropped(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const cdg::DisplayState& display_;
    QRect pictureRect_;
};

// The largest rectangle of proportions 3 : 2 that fits in `space`, centred in it.
QRect LargestPictureRect(const QRect& space);

// The first path among `paths` that the player opens (a karaoke or audio file), or empty.
QString FirstPlayableFile(const QStringList& paths);

}  // namespace player
