/*
 * Draws a push button from a snapshot of its settings. Picture and position changes, and
 * properties read back, go through LayOutAndDrawNormal, where LayOut places caption and picture;
 * type and mask changes only force a redraw of the last state. TakeSnapshot copies places, colours
 * and settings into face_, and PaintFace reads only face_, so a change shows once a drawing takes
 * a new snapshot.
 */
#include "widgets/controls/ctlBtn.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "widgets/controls/PropertyBag.h"
#include "widgets/controls/SystemColors.h"

namespace widgets {

namespace {

// A pixel counts as dark when red + green + blue is at most this: grey (128, 128, 128) sums to 384
// and is dark, (129, 128, 128) is not.
constexpr int kDarkLimit = 384;

QImage Straight(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage MaskedPicture(const QImage& picture, const QColor& mask) {
    QImage image = Straight(picture);
    const QRgb key = mask.rgb() & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only fully opaque pixels are cleared; a half-transparent edge pixel of the mask
            // colour stays.
            if (qAlpha(line[x]) == 255 && (line[x] & RGB_MASK) == key) {
                line[x] = 0;
            }
        }
    }
    return image;
}

QImage DarkPixelsIn(const QImage& picture, const QColor& color) {
    QImage image = Straight(picture);
    const QRgb solid = color.rgb() & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const bool dark = qRed(p) + qGreen(p) + qBlue(p) <= kDarkLimit;
            // Keep the pixel's coverage so that smooth artwork keeps smooth edges.
            line[x] = (qAlpha(p) > 0 && dark) ? (solid | (static_cast<QRgb>(qAlpha(p)) << 24)) : 0;
        }
    }
    return image;
}

ctlBtn::ctlBtn(QWidget* parent) : PushControl(parent, false) {
    UpdateColors();
    LayOut();
}

namespace {

const QColor kDefaultMask(255, 0, 0);

}  // namespace

void ctlBtn::ReadProperties(const PropertyBag& bag) {
    ReadCommonProperties(bag);
    // Any nonzero stored type reads as Hot, e.g. 5 becomes Hot.
    buttonType_ = bag.ReadInt("ButtonType", Standard) != 0 ? Hot : Standard;
    // Only a stored font replaces the widget's own, so an inherited font stays inherited.
    if (bag.Contains("Font")) {
        setFont(bag.ReadFont("Font", font()));
    }
    maskColor_ = bag.ReadColor("MaskColor", kDefaultMask);
    picture_ = bag.ReadPicture("Picture");
    pictureSize_ = {};
    useMaskColor_ = bag.ReadFlag("UseMaskColor", true);
    // Out-of-range positions are pulled in: -3 becomes PictureLeft, 9 becomes PictureBehind.
    picturePosition_ = std::clamp(bag.ReadInt("PicPosition", PictureAbove),
                                  static_cast<int>(PictureLeft), static_cast<int>(PictureBehind));
    LayOutAndDrawNormal();
}

void ctlBtn::WriteProperties(PropertyBag& bag) const {
    WriteCommonProperties(bag);
    bag.WriteInt("ButtonType", buttonType_, Standard);
    bag.WriteFont("Font", font(), testAttribute(Qt::WA_SetFont));
    bag.WriteColor("MaskColor", maskColor_, kDefaultMask);
    bag.WritePicture("Picture", picture_);
    bag.WriteFlag("UseMaskColor", useMaskColor_, true);
    bag.WriteInt("PicPosition", picturePosition_, PictureAbove);
}

// The type does not enter the layout; only the value Hot draws the hot face, through TakeSnapshot.
void ctlBtn::SetButtonType(int type) {
    buttonType_ = type;
    RedrawLast();
}

void ctlBtn::SetPicture(const QIcon& icon, const QSize& size) {
    picture_ = icon;
    pictureSize_ = size;
    LayOutAndDrawNormal();
}

void ctlBtn::SetPicture(const QPixmap& pixmap) {
    // The pixmap's logical size: 32 x 32 device pixels at ratio 2 give 16 x 16.
    SetPicture(QIcon(pixmap), pixmap.deviceIndependentSize().toSize());
}

void ctlBtn::SetPicturePosition(int position) {
    picturePosition_ =
        std::clamp(position, static_cast<int>(PictureLeft), static_cast<int>(PictureBehind));
    LayOutAndDrawNormal();
}

// Mask settings change only painting, so redrawing the last state is enough.
void ctlBtn::SetMaskColor(const QColor& color) {
    maskColor_ = color;
    RedrawLast();
}

void ctlBtn::SetUseMaskColor(bool on) {
    useMaskColor_ = on;
    RedrawLast();
}

// An empty stored size falls back to the icon's first available size, else 16 x 16; no picture
// takes no room.
QSize ctlBtn::PictureSize() const {
    if (picture_.isNull()) {
        return {0, 0};
    }
    if (!pictureSize_.isEmpty()) {
        return pictureSize_;
    }
    const QList<QSize> sizes = picture_.availableSizes();
    return sizes.isEmpty() ? QSize(16, 16) : sizes.first();
}

void ctlBtn::UpdateColors() {
    const QPalette& p = palette();
    buttonFace_ = ButtonFace(p);
    light_ = ThreeDLight(p);
    text_ = ButtonText(p);
    highlight_ = ButtonHighlight(p);
    shadow_ = ButtonShadow(p);
}

void ctlBtn::LayOut() {
    const int w = width();
    const int h = height();
    const QSize pictureSize = PictureSize();
    const int pw = pictureSize.width();
    const int ph = pictureSize.height();

    // Start rectangle (left, top) - (right, bottom), right and bottom exclusive.
    int l = 1;
    int t = 1;
    int r = w - 2;
    int b = h - 2;
    switch (picturePosition_) {
        case PictureLeft:
            l = pw + 1;
            break;
        case PictureRight:
            r = w - pw - 2;
            break;
        case PictureAbove:
            t = ph + 1;
            break;
        case PictureBelow:
            b = h - ph - 2;
            break;
        default:
            break;
    }
    const QFontMetrics metrics(font());
    // The height is 64 times the room so wrapping is limited only by width; max(…, 1) keeps the
    // box non-empty when the picture leaves no room.
    const QRect measured =
        metrics.boundingRect(QRect(l, t, std::max(r - l, 1), std::max(b - t, 1) * 64),
                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Caption());
    r = l + measured.width();
    b = t + measured.height();

    // With no picture on a 75 x 23 button and a 15 x 13 caption, r = 16 and b = 14, so dx = 29, dy
    // = 4 and the caption lands at (30, 5).
    int dx = (w - r) / 2;
    int dy = (h - b) / 2;
    if (picturePosition_ == PictureRight) {
        // Centres caption, the 4-pixel gap and the picture together, since the picture goes right
        // of the caption.
        dx = (w - r - pw - 4) / 2;
    } else if (picturePosition_ == PictureBelow) {
        dy = (h - b - ph - 4) / 2;
    }
    l += dx;
    r += dx;
    t += dy;
    b += dy;
    captionRect_ = QRect(l, t, r - l, b - t);

    // A blank caption or a picture behind puts the picture in the middle of the control.
    if (Caption().trimmed().isEmpty() || picturePosition_ == PictureBehind) {
        picturePos_ = {(w - pw) / 2, (h - ph) / 2};
        return;
    }
    switch (picturePosition_) {
        case PictureLeft:
            picturePos_ = {l - pw - 4, (h - ph) / 2};
            break;
        case PictureRight:
            picturePos_ = {r + 4, (h - ph) / 2};
            break;
        case PictureAbove:
            // With ph = 16, h = 40 and a 13-pixel caption, t goes 17, then 22, so the picture sits
            // at y = 4.
            picturePos_ = {(w - pw) / 2, t - ph - 2};
            break;
        default:
            picturePos_ = {(w - pw) / 2, b + 2};
            break;
    }
}

// Copies everything PaintFace needs, including the picture size computed now, so painting never
// reads the live settings.
void ctlBtn::TakeSnapshot() {
    face_.picture = picture_;
    face_.pictureSize = PictureSize();
    face_.picturePos = picturePos_;
    face_.picturePosition = picturePosition_;
    face_.caption = Caption();
    face_.captionRect = captionRect_;
    face_.font = font();
    face_.hot = buttonType_ == Hot;
    face_.useMask = useMaskColor_;
    face_.mask = maskColor_;
    face_.face = buttonFace_;
    face_.light = light_;
    face_.text = text_;
    face_.highlight = highlight_;
    face_.shadow = shadow_;
}

namespace {

// One-pixel edge: left and top lines in `first`, right and bottom lines in `second`.
void PaintEdge(QPainter& painter, const QRect& area, const QColor& first, const QColor& second) {
    const int w = area.width();
    const int h = area.height();
    // Only the area's size is used and lines start at the painter's origin; first owns both left
    // corners, second both right ones.
    painter.fillRect(QRect(0, 1, 1, h - 1), first);
    painter.fillRect(QRect(0, 0, w - 1, 1), first);
    painter.fillRect(QRect(w - 1, 0, 1, h - 1), second);
    painter.fillRect(QRect(1, h - 1, w - 1, 1), second);
}

}  // namespace

void ctlBtn::PaintFace(QPainter& painter, Look look) {
    painter.fillRect(rect(), look == Look::Pressed ? face_.light : face_.face);
    PaintCaption(painter, look);
    switch (look) {
        case Look::Disabled:
            // A hot button shows no edge in the normal or disabled look.
            if (!face_.hot) {
                PaintEdge(painter, rect(), face_.highlight, face_.shadow);
            }
            break;
        case Look::Pressed:
            PaintEdge(painter, rect(), face_.shadow, face_.highlight);
            break;
        case Look::Over:
            PaintEdge(painter, rect(), face_.highlight, face_.shadow);
            break;
        case Look::Normal:
            if (!face_.hot) {
                PaintEdge(painter, rect(), face_.highlight, face_.shadow);
            }
            break;
    }
    PaintPicture(painter, look);
    // A picture behind would cover the caption, so it is painted once more on top.
    if (face_.picturePosition == PictureBehind && !face_.picture.isNull()) {
        PaintCaption(painter, look);
    }
}

void ctlBtn::PaintCaption(QPainter& painter, Look look) const {
    if (face_.caption.isEmpty()) {
        return;
    }
    painter.setFont(face_.font);
    const int flags = Qt::TextWordWrap | Qt::AlignTop | Qt::AlignHCenter;
    const QRect& rect = face_.captionRect;
    // Embossed: a highlight copy one pixel down and right, the shadow copy over it.
    if (look == Look::Disabled) {
        painter.setPen(face_.highlight);
        painter.drawText(rect.translated(1, 1), flags, face_.caption);
        painter.setPen(face_.shadow);
        painter.drawText(rect, flags, face_.caption);
        return;
    }
    painter.setPen(face_.text);
    painter.drawText(look == Look::Pressed ? rect.translated(1, 1) : rect, flags, face_.caption);
}

void ctlBtn::PaintPicture(QPainter& painter, Look look) const {
    if (face_.picture.isNull()) {
        return;
    }
    // At the device's resolution when the artwork has it; a plain bitmap keeps its own ratio.
    const QPixmap pixmap =
        face_.picture.pixmap(face_.pictureSize, painter.device()->devicePixelRatioF());
    // The ratio is set on the image again so drawImage draws it at its logical size.
    const qreal ratio = pixmap.devicePixelRatio();
    QImage image = pixmap.toImage();
    if (face_.useMask) {
        // Masking comes before embossing: the default red mask sums to 255 and would otherwise
        // count as a dark pixel.
        image = MaskedPicture(image, face_.mask);
    }
    image.setDevicePixelRatio(ratio);
    const QPoint at = face_.picturePos;
    if (look == Look::Disabled) {
        QImage light = DarkPixelsIn(image, face_.highlight);
        QImage dark = DarkPixelsIn(image, face_.shadow);
        light.setDevicePixelRatio(ratio);
        dark.setDevicePixelRatio(ratio);
        painter.drawImage(at + QPoint(1, 1), light);
        painter.drawImage(at, dark);
        return;
    }
    painter.drawImage(look == Look::Pressed ? at + QPoint(1, 1) : at, image);
}

}  // namespace widgets
