#pragma once
// The picture of the current slide as the screen will show it, 288 x 192 (or larger, each
// pixel a block of whole screen pixels, nearest pixel), inside a frame of the slide's
// border colour. A click names the palette index of the pixel under the pointer.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace author {

class SlidePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int Border = 8;

    explicit SlidePreview(QWidget* parent = nullptr);

    // An 8-bit indexed picture of 288 x 192 (see ReducedImage).
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    void SetBorderColour(const QColor& colour);
    QColor BorderColour() const { return border_; }

    // The palette index at a point of the widget, or -1 outside the picture.
    int IndexAt(QPoint point) const;

    // The size at which each pixel of the picture is one pixel of the screen.
    QSize sizeHint() const override;

signals:
    void IndexClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Where the picture is drawn: inside the frame.
    QRect PictureArea() const;

    QImage picture_;
    QColor border_{Qt::black};
};

}  // namespace author
