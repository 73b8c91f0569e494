#pragma once
// The screen of the track being made, as the player shows it: the visible 288 x 192 window
// stretched nearest-pixel onto the largest 3 : 2 rectangle that fits, the border colour all
// around.

#include <QColor>
#include <QImage>
#include <QWidget>

#include "cdg/DisplayState.h"

namespace author {

class TrackScreen final : public QWidget {
    Q_OBJECT

public:
    explicit TrackScreen(QWidget* parent = nullptr);

    // The screen to show; none: black.
    void Show(const cdg::DisplayState& screen);
    void Clear();
    const QImage& Picture() const { return picture_; }
    // Where the picture is drawn.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QColor border_{Qt::black};
};

}  // namespace author
