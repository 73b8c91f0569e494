#pragma once
// The engines' pictures as Qt images, for painting: RGBA pictures as they are, reduced
// pictures as 8-bit indices with the slide's palette as the colour table (so a pixel's
// index can be read back under the pointer).

#include <QColor>
#include <QImage>

#include "author/slides/Slide.h"

namespace author {

QColor ToQColor(cdg::ColourValue colour);
// A palette colour as the screen shows it: only the high four bits of each component, each
// as 0, 17, ..., 255.
QColor ScreenColour(cdg::ColourValue colour);
QImage ToQImage(const imaging::RgbaImage& picture);
// 288 x 192, Format_Indexed8, its colour table the 16 colours as the screen shows them
// (only the high four bits of each component).
QImage ReducedImage(const cdg::IndexedPicture& picture, const slides::Palette& table);

}  // namespace author
