/*
 * Builds, cuts and combines RgbaImage pictures by working directly on their rgba bytes through
 * Offset.
 */
#include "platform/imaging/RgbaImage.h"

#include <algorithm>

namespace imaging {

RgbaImage RgbaImage::Filled(int width, int height, Rgb colour) {
    RgbaImage image;
    // Negative sizes become 0, which gives an empty picture with no bytes.
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.rgba.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = colour.red;
        image.rgba[i + 1] = colour.green;
        image.rgba[i + 2] = colour.blue;
        image.rgba[i + 3] = 255;
    }
    return image;
}

RgbaImage Crop(const RgbaImage& image, int x, int y, int width, int height) {
    RgbaImage part;
    part.width = width;
    part.height = height;
    part.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Nothing is bounds-checked here. Each row copies width * 4 bytes starting at (x, y + row),
    // and that stays inside the buffer only when the rectangle lies in the image.
    const auto rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        const auto from =
            image.rgba.begin() + static_cast<std::ptrdiff_t>(image.Offset(x, y + row));
        std::copy(from, from + rowBytes, part.rgba.begin() + row * rowBytes);
    }
    return part;
}

void Paste(RgbaImage& canvas, const RgbaImage& image, int x, int y) {
    // Only the overlap is drawn. For x = -3, an image 10 wide and a canvas 5 wide, canvas columns
    // 0 to 4 receive image columns 3 to 7.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + image.width, canvas.width);
    const int bottom = std::min(y + image.height, canvas.height);
    for (int cy = top; cy < bottom; ++cy) {
        for (int cx = left; cx < right; ++cx) {
            const std::uint8_t* from = &image.rgba[image.Offset(cx - x, cy - y)];
            std::uint8_t* to = &canvas.rgba[canvas.Offset(cx, cy)];
            const int alpha = from[3];
            for (int c = 0; c < 3; ++c) {
                // Rounded blend; an opaque pixel is copied as it is.
                to[c] = static_cast<std::uint8_t>((from[c] * alpha + to[c] * (255 - alpha) + 127) /
                                                  255);
            }
            // The canvas pixel's own alpha plays no part in the blend, and the result is always
            // opaque.
            to[3] = 255;
        }
    }
}

}  // namespace imaging
