/*
 * Converts between RgbaImage and GraphicsMagick images through raw 8-bit RGBA buffers, and uses
 * that round trip to scale a picture with a Lanczos filter.
 */
#include <algorithm>

#include "platform/imaging/MagickBridge.h"
#include "platform/imaging/MagickSession.h"
#include "platform/imaging/RgbaImage.h"

namespace imaging {

Magick::Image ToMagick(const RgbaImage& image) {
    // GraphicsMagick is initialised before the first image is made.
    EnsureMagick();
    Magick::Image magick;
    magick.read(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), "RGBA",
                Magick::CharPixel, image.rgba.data());
    return magick;
}

RgbaImage FromMagick(Magick::Image& image) {
    RgbaImage out;
    out.width = static_cast<int>(image.columns());
    out.height = static_cast<int>(image.rows());
    // The buffer is sized from the image's dimensions before the export writes width * height * 4
    // bytes into it.
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    image.write(0, 0, image.columns(), image.rows(), "RGBA", Magick::CharPixel, out.rgba.data());
    if (!image.matte()) {
        // Without an alpha channel every pixel is opaque, whatever the export gave.
        for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
            out.rgba[i] = 255;
        }
    }
    return out;
}

RgbaImage Resize(const RgbaImage& image, int width, int height) {
    // Sizes below 1 become 1, so Resize(image, 0, 50) scales to 1 x 50.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image.width && height == image.height) {
        // At the same size the result is a plain copy, made without GraphicsMagick.
        return image;
    }
    Magick::Image magick = ToMagick(image);
    Magick::Geometry size(static_cast<unsigned>(width), static_cast<unsigned>(height));
    size.aspect(true);  // exactly this size, whatever the proportions
    magick.filterType(Magick::LanczosFilter);
    magick.resize(size);
    return FromMagick(magick);
}

}  // namespace imaging
