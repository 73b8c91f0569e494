/*
 * Draws the picture button's face on top of PushControl. Setters store pictures or colours, then
 * LayOut recomputes the caption rectangle and RedrawLast repaints. TakeSnapshot copies every input
 * of the drawing into face_, and PaintFace reads only that copy: it chooses the picture for the
 * look, falling back to the normal one, then draws the caption in that look's colours. A face
 * therefore shows the state as it was at the last TakeSnapshot.
 */
#include "widgets/controls/ctlPicBtn.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "widgets/controls/PropertyBag.h"
#include "widgets/controls/SystemColors.h"

namespace widgets {

ctlPicBtn::ctlPicBtn(QWidget* parent) : PushControl(parent, true) {
    // The edge colours are set before the first layout and drawing need them.
    UpdateColors();
    LayOut();
}

namespace {

// In the same order as Slot, so kPictureNames[slot] names each slot's stored property.
const char* const kPictureNames[] = {"Picture", "PictureOver", "PictureDown", "PictureDisabled"};

}  // namespace

void ctlPicBtn::ReadProperties(const PropertyBag& bag) {
    ReadCommonProperties(bag);
    if (bag.Contains("Font")) {
        setFont(bag.ReadFont("Font", font()));
    }
    backColor_ = bag.ReadColor("BackColor", backColor_);
    foreColor_ = bag.ReadColor("ForeColor", foreColor_);
    // ForeColor() is taken after foreColor_ has been read, so the default follows the stored
    // foreground.
    overColor_ = bag.ReadColor("OverColor", ForeColor());
    for (int slot = 0; slot < kSlots; ++slot) {
        // Pictures from the bag get an empty size, so ResolvedSize falls back to the icon's own
        // sizes.
        pictures_[slot] = {bag.ReadPicture(kPictureNames[slot]), {}};
    }
    UpdateColors();
    LayOutAndDrawNormal();
}

void ctlPicBtn::WriteProperties(PropertyBag& bag) const {
    WriteCommonProperties(bag);
    bag.WriteFont("Font", font(), true);
    // The resolved colours are written, so a colour that followed the host is stored as the host's
    // colour at that moment.
    bag.WriteColor("BackColor", BackColor());
    bag.WriteColor("ForeColor", ForeColor());
    bag.WriteColor("OverColor", OverColor(), ForeColor());
    for (int slot = 0; slot < kSlots; ++slot) {
        bag.WritePicture(kPictureNames[slot], pictures_[slot].icon);
    }
}

void ctlPicBtn::SetPicture(const QIcon& icon, const QSize& size) {
    StorePicture(kNormal, icon, size);
}
void ctlPicBtn::SetPicture(const QPixmap& pixmap) {
    // deviceIndependentSize divides by the pixmap's pixel ratio: a 48 x 48 pixmap at ratio 2 is
    // drawn 24 x 24.
    StorePicture(kNormal, QIcon(pixmap), pixmap.deviceIndependentSize().toSize());
}
void ctlPicBtn::SetPictureOver(const QIcon& icon, const QSize& size) {
    StorePicture(kOver, icon, size);
}
void ctlPicBtn::SetPictureOver(const QPixmap& pixmap) {
    StorePicture(kOver, QIcon(pixmap), pixmap.deviceIndependentSize().toSize());
}
void ctlPicBtn::SetPictureDown(const QIcon& icon, const QSize& size) {
    StorePicture(kDown, icon, size);
}
void ctlPicBtn::SetPictureDown(const QPixmap& pixmap) {
    StorePicture(kDown, QIcon(pixmap), pixmap.deviceIndependentSize().toSize());
}
void ctlPicBtn::SetPictureDisabled(const QIcon& icon, const QSize& size) {
    StorePicture(kDisabled, icon, size);
}
void ctlPicBtn::SetPictureDisabled(const QPixmap& pixmap) {
    StorePicture(kDisabled, QIcon(pixmap), pixmap.deviceIndependentSize().toSize());
}

void ctlPicBtn::StorePicture(Slot slot, const QIcon& icon, const QSize& size) {
    pictures_[slot] = {icon, size};
    // The normal picture's width moves the caption of a two-state button, so layout runs before
    // the look is redrawn.
    LayOut();
    RedrawLast();
}

QSize ctlPicBtn::ResolvedSize(const StatePicture& picture) const {
    // No icon gives 0 x 0, an explicit size wins, and otherwise an icon offering 16 x 16 and 32 x
    // 32 gives 16 x 16, the first listed; an icon listing no sizes takes the whole control's size.
    if (picture.icon.isNull()) {
        return {0, 0};
    }
    if (!picture.size.isEmpty()) {
        return picture.size;
    }
    const QList<QSize> sizes = picture.icon.availableSizes();
    return sizes.isEmpty() ? size() : sizes.first();
}

QSize ctlPicBtn::PictureSize() const {
    return ResolvedSize(pictures_[kNormal]);
}

QColor ctlPicBtn::BackColor() const {
    return backColor_.isValid() ? backColor_ : palette().color(QPalette::Window);
}

void ctlPicBtn::SetBackColor(const QColor& color) {
    backColor_ = color;
    UpdateColors();
    RedrawLast();
}

QColor ctlPicBtn::ForeColor() const {
    return foreColor_.isValid() ? foreColor_ : palette().color(QPalette::WindowText);
}

void ctlPicBtn::SetForeColor(const QColor& color) {
    foreColor_ = color;
    UpdateColors();
    RedrawLast();
}

QColor ctlPicBtn::OverColor() const {
    return overColor_.isValid() ? overColor_ : ForeColor();
}

void ctlPicBtn::SetOverColor(const QColor& color) {
    overColor_ = color;
    UpdateColors();
    RedrawLast();
}

void ctlPicBtn::UpdateColors() {
    // The system's 3D edge colours, for the embossed caption of the disabled look.
    highlight_ = ButtonHighlight(palette());
    shadow_ = ButtonShadow(palette());
}

void ctlPicBtn::LayOut() {
    const int w = width();
    const int h = height();
    const int pw = PictureSize().width();
    // A two-state button starts its caption 3 pixels right of the picture: with a 20-pixel
    // picture, at x = 23.
    const int left = IsCheckBox() ? pw + 3 : 0;
    // Measure the wrapped caption from the start rectangle (left, 0) - (w - 1, h - 1).
    const QFontMetrics metrics(font());
    // The height is scaled by 64 so that long wrapped text is measured in full rather than cut at
    // the control's height; both extents stay at least 1.
    const QRect measured =
        metrics.boundingRect(QRect(left, 0, std::max(w - 1 - left, 1), std::max(h - 1, 1) * 64),
                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Caption());
    const int right = left + measured.width();
    const int bottom = measured.height();
    // Centre it; halves toward zero, one pixel up.
    const int dx = (w - right) / 2;
    const int dy = (h - bottom) / 2 - 1;
    // For w = 100, left = 0 and a measured width of 41, dx = 29, giving l = 29 and r = 70; for h =
    // 24 and a height of 13, dy = 5 - 1 = 4.
    int l = left + dx;
    int r = right + dx;
    if (IsCheckBox()) {
        // Beside the picture; only the vertical centring remains.
        l = pw + 3;
        r = w - 1;
    }
    captionRect_ = QRect(l, dy, r - l, bottom);
}

void ctlPicBtn::TakeSnapshot() {
    for (int slot = 0; slot < kSlots; ++slot) {
        face_.pictures[slot] = pictures_[slot].icon;
        // The size is resolved now, so a picture falling back to the control's size keeps the size
        // the control had at this snapshot.
        face_.sizes[slot] = ResolvedSize(pictures_[slot]);
    }
    face_.caption = Caption();
    face_.captionRect = captionRect_;
    face_.leftAligned = IsCheckBox();
    face_.font = font();
    face_.back = BackColor();
    face_.fore = ForeColor();
    face_.over = OverColor();
    face_.highlight = highlight_;
    face_.shadow = shadow_;
}

void ctlPicBtn::PaintFace(QPainter& painter, Look look) {
    // The background goes first, covering whatever the picture does not.
    painter.fillRect(rect(), face_.back);

    // The look's own picture, each falling back to the normal one; none without it.
    if (!face_.pictures[kNormal].isNull()) {
        Slot slot = kNormal;
        switch (look) {
            case Look::Normal:
                break;
            case Look::Over:
                slot = kOver;
                break;
            case Look::Pressed:
                slot = kDown;
                break;
            case Look::Disabled:
                slot = kDisabled;
                break;
        }
        if (face_.pictures[slot].isNull()) {
            slot = kNormal;
        }
        // Rendering at the device's pixel ratio draws the icon at physical resolution while
        // keeping its logical size, which keeps vector artwork sharp.
        const qreal ratio = painter.device()->devicePixelRatioF();
        const QPixmap pixmap = face_.pictures[slot].pixmap(face_.sizes[slot], ratio);
        painter.drawPixmap(QPoint(0, 0), pixmap);
    }

    if (face_.caption.isEmpty()) {
        return;
    }
    painter.setFont(face_.font);
    // Left alignment for a two-state button matches the rectangle LayOut placed beside the
    // picture.
    const int flags =
        Qt::TextWordWrap | Qt::AlignTop | (face_.leftAligned ? Qt::AlignLeft : Qt::AlignHCenter);
    const QRect& rect = face_.captionRect;
    switch (look) {
        case Look::Normal:
        case Look::Pressed:
            // The pressed look comes from the picture alone.
            painter.setPen(face_.fore);
            painter.drawText(rect, flags, face_.caption);
            break;
        case Look::Over:
            painter.setPen(face_.over);
            painter.drawText(rect, flags, face_.caption);
            break;
        case Look::Disabled:
            // The highlight copy one pixel down and right, with the shadow copy on top, gives the
            // embossed disabled caption.
            painter.setPen(face_.highlight);
            painter.drawText(rect.translated(1, 1), flags, face_.caption);
            painter.setPen(face_.shadow);
            painter.drawText(rect, flags, face_.caption);
            break;
    }
}

}  // namespace widgets
