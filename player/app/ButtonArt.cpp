/*
 * Gives a picture button its normal, hover, pressed and disabled faces, all at one logical size.
 * Each face is an icon holding pixmaps drawn at device pixel ratios 1 and 2.
 */
#include "player/app/ButtonArt.h"

namespace player {

namespace {

// One face, crisp on ordinary and high-density screens alike.
QIcon FaceIcon(artwork::ButtonId id, artwork::ButtonState state, QSize size) {
    QIcon icon;
    // QIcon picks whichever pixmap best fits the pixel density of the screen it is drawn on.
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(artwork::ButtonPicture(id, state, size, ratio));
    return icon;
}

}  // namespace

void SetButtonPictures(widgets::ctlPicBtn& button, artwork::ButtonId id, QSize size) {
    button.SetPicture(FaceIcon(id, artwork::ButtonState::Normal, size), size);
    button.SetPictureOver(FaceIcon(id, artwork::ButtonState::Over, size), size);
    button.SetPictureDown(FaceIcon(id, artwork::ButtonState::Down, size), size);
    button.SetPictureDisabled(FaceIcon(id, artwork::ButtonState::Disabled, size), size);
}

}  // namespace player
