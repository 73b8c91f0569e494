#pragma once
// The player's skinned button: one picture per look (normal, mouse over, pressed, disabled),
// drawn unscaled from the top-left corner, with an optional word-wrapped caption over it. As a
// two-state button it stays pressed while Value is true and puts its caption beside the
// picture. Pictures are icons so that vector artwork is drawn sharp at any pixel ratio.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRect>

#include "widgets/controls/PushControl.h"

namespace widgets {

class ctlPicBtn : public PushControl {
    Q_OBJECT

public:
    explicit ctlPicBtn(QWidget* parent = nullptr);

    // Stored as "Caption", "Enabled", "Font", "BackColor", "ForeColor", "OverColor", "Picture",
    // "PictureDown", "PictureOver", "PictureDisabled", "IsCheckbox" and "Value". Font and the
    // two main colours are always written, OverColor unless it is ForeColor, the rest only
    // when it differs from its default.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The normal look, and the fall-back of the other three. `size` is the picture's size in
    // logical pixels; when empty, the icon's first available size, else the control's size.
    QIcon Picture() const { return pictures_[kNormal].icon; }
    void SetPicture(const QIcon& icon, const QSize& size = {});
    void SetPicture(const QPixmap& pixmap);
    QIcon PictureOver() const { return pictures_[kOver].icon; }
    void SetPictureOver(const QIcon& icon, const QSize& size = {});
    void SetPictureOver(const QPixmap& pixmap);
    QIcon PictureDown() const { return pictures_[kDown].icon; }
    void SetPictureDown(const QIcon& icon, const QSize& size = {});
    void SetPictureDown(const QPixmap& pixmap);
    QIcon PictureDisabled() const { return pictures_[kDisabled].icon; }
    void SetPictureDisabled(const QIcon& icon, const QSize& size = {});
    void SetPictureDisabled(const QPixmap& pixmap);

    // Unset colours follow the host: its background, its text colour, and ForeColor for
    // OverColor.
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor ForeColor() const;
    void SetForeColor(const QColor& color);
    QColor OverColor() const;
    void SetOverColor(const QColor& color);

    // The caption's place for the normal look (and the pressed one, moved by 1, 1).
    QRect CaptionRect() const { return captionRect_; }
    // Size of Picture in logical pixels (0 x 0 without one).
    QSize PictureSize() const;

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void LayOut() override;
    void UpdateColors() override;
    void TakeSnapshot() override;
    void PaintFace(QPainter& painter, Look look) override;

private:
    enum Slot { kNormal, kOver, kDown, kDisabled, kSlots };
    struct StatePicture {
        QIcon icon;
        QSize size;  // empty: see SetPicture
    };
    struct Face {
        QIcon pictures[kSlots];
        QSize sizes[kSlots];
        QString caption;
        QRect captionRect;
        bool leftAligned = false;
        QFont font;
        QColor back, fore, over, highlight, shadow;
    };

    void StorePicture(Slot slot, const QIcon& icon, const QSize& size);
    QSize ResolvedSize(const StatePicture& picture) const;

    StatePicture pictures_[kSlots];
    QColor backColor_, foreColor_, overColor_;  // invalid: follow the host
    QColor highlight_, shadow_;
    QRect captionRect_;
    Face face_;
};

}  // namespace widgets
