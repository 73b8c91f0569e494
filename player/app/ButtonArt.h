#pragma once
// Gives a picture button the four faces of one of the player's button pictures.

#include <QSize>

#include "player/ui/artwork/Artwork.h"
#include "widgets/controls/ctlPicBtn.h"

namespace player {

void SetButtonPictures(widgets::ctlPicBtn& button, artwork::ButtonId id, QSize size);

}  // namespace player
