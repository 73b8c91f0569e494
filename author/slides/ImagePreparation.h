#pragma once
// From a slide's fields to its three pictures: the composed picture (the image resized,
// cropped and placed on the background), the reduced picture (the composed picture in
// the slide's 16 colours, dithered or not) and the thumbnail of the slide list.

#include <filesystem>

#include "author/slides/Slide.h"
#include "platform/imaging/RgbaImage.h"

namespace slides {

// Where an image of width x height lands on the 288 x 192 canvas.
struct Placement {
    // The size the whole image is scaled to first (the image's own size when cropping).
    int scaledWidth = 0;
    int scaledHeight = 0;
    // The part of the scaled image that is kept.
    int cropX = 0;
    int cropY = 0;
    int width = 0;
    int height = 0;
    // Where that part's top left corner lies on the canvas.
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const Placement&, const Placement&) = default;
};

// Positions 1-9 read row by row from the top left. Fit keeps the proportions, Stretch
// fills the canvas, Crop keeps the image's own size and cuts out at most 288 x 192.
// Halves round to the even number.
Placement PlaceImage(int width, int height, ResizeMode mode, int alignPosition, int cropPosition);

// The slide's image composed on its background. Throws imaging::ImageError when the
// image cannot be read.
imaging::RgbaImage PrepareImage(const Slide& slide);

// Rebuilds all three pictures. A slide without an image, or whose image cannot be
// read, gets a plain background (pictures.imageRead tells the two apart).
void CreateAllPix(Slide& slide);

// Rebuilds the reduced picture and the thumbnail from the stored composed picture, with
// the palette exactly as fields 0-15 hold it; each pixel takes the entry that looks
// nearest on the screen (the high four bits of each component).
void CreatePalPic(Slide& slide);

}  // namespace slides
