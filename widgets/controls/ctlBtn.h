#pragma once
// The owner-drawn push button: its own one-pixel 3D edges, a word-wrapped caption and an
// optional picture beside, above, below or behind it, with a transparent mask colour. The hot
// style shows its edge only under the mouse or while pressed; as a check button it toggles
// Value and stays pressed while Value is true.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRect>

#include "widgets/controls/PushControl.h"

namespace widgets {

class ctlBtn : public PushControl {
    Q_OBJECT

public:
    enum ButtonTypes { Standard = 0, Hot = 1 };
    enum PicturePositions {
        PictureLeft = 0,
        PictureRight = 1,
        PictureAbove = 2,
        PictureBelow = 3,
        PictureBehind = 4
    };

    explicit ctlBtn(QWidget* parent = nullptr);

    // Stored as "ButtonType", "Caption", "Enabled", "Font", "MaskColor", "Picture",
    // "UseMaskColor", "PicPosition", "IsCheckbox" and "Value"; only what differs from the
    // defaults is written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    int ButtonType() const { return buttonType_; }
    void SetButtonType(int type);
    // `size` in logical pixels; when empty, the icon's first available size, else 16 x 16.
    QIcon Picture() const { return picture_; }
    void SetPicture(const QIcon& icon, const QSize& size = {});
    void SetPicture(const QPixmap& pixmap);
    int PicturePosition() const { return picturePosition_; }
    void SetPicturePosition(int position);
    QColor MaskColor() const { return maskColor_; }
    void SetMaskColor(const QColor& color);
    bool UseMaskColor() const { return useMaskColor_; }
    void SetUseMaskColor(bool on);

    // Where the caption (normal look) and the picture are placed.
    QRect CaptionRect() const { return captionRect_; }
    QPoint PicturePos() const { return picturePos_; }
    QSize PictureSize() const;

    QSize sizeHint() const override { return {75, 23}; }

protected:
    void LayOut() override;
    void UpdateColors() override;
    void TakeSnapshot() override;
    void PaintFace(QPainter& painter, Look look) override;

private:
    struct Face {
        QIcon picture;
        QSize pictureSize;
        QPoint picturePos;
        int picturePosition = PictureAbove;
        QString caption;
        QRect captionRect;
        QFont font;
        bool hot = false;
        bool useMask = true;
        QColor mask, face, light, text, highlight, shadow;
    };

    void PaintCaption(QPainter& painter, Look look) const;
    void PaintPicture(QPainter& painter, Look look) const;

    int buttonType_ = Standard;
    QIcon picture_;
    QSize pictureSize_;
    int picturePosition_ = PictureAbove;
    QColor maskColor_{255, 0, 0};
    bool useMaskColor_ = true;
    QRect captionRect_;
    QPoint picturePos_;
    QColor buttonFace_, light_, text_, highlight_, shadow_;
    Face face_;
};

// A picture at device pixels with the mask colour made transparent (opaque pixels of exactly
// that colour), and its embossed form: only the dark pixels (red + green + blue <= 384), in one
// solid colour. Shared with tests.
QImage MaskedPicture(const QImage& picture, const QColor& mask);
QImage DarkPixelsIn(const QImage& picture, const QColor& color);

}  // namespace widgets
