#pragma once
// Pictures as the imaging layer hands them around: 8-bit red, green, blue and alpha
// per pixel, rows top to bottom.

#include <compare>
#include <cstdint>
#include <vector>

namespace imaging {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    // A picture of that size with every pixel the colour, opaque.
    static RgbaImage Filled(int width, int height, Rgb colour);

    bool Empty() const { return width <= 0 || height <= 0; }
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba[Offset(x, y)];
        return {p[0], p[1], p[2]};
    }
    void Set(int x, int y, Rgb colour) {
        std::uint8_t* p = &rgba[Offset(x, y)];
        p[0] = colour.red;
        p[1] = colour.green;
        p[2] = colour.blue;
        p[3] = 255;
    }
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               4;
    }
};

// The rectangle at (x, y) of size width x height; the rectangle must lie in the image.
RgbaImage Crop(const RgbaImage& image, int x, int y, int width, int height);

// Lays `image` onto `canvas` with its top left corner at (x, y). What falls outside the
// canvas is dropped; transparent pixels let the canvas show through.
void Paste(RgbaImage& canvas, const RgbaImage& image, int x, int y);

// The whole image scaled to exactly width x height (both at least 1).
RgbaImage Resize(const RgbaImage& image, int width, int height);

}  // namespace imaging
