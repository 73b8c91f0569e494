#pragma once
// Between our pictures and GraphicsMagick's. Only this layer's sources include it.

#include <Magick++.h>

#include "platform/imaging/RgbaImage.h"

namespace imaging {

Magick::Image ToMagick(const RgbaImage& image);
RgbaImage FromMagick(Magick::Image& image);

}  // namespace imaging
