#include "author/slides/ImagePreparation.h"

#include <algorithm>
#include <vector>

#include "cdg/Pack.h"
#include "platform/imaging/ColourReduction.h"
#include "platform/imaging/ImageFile.h"

namespace slides {
namespace {

constexpr int CanvasWidth = cdg::VisibleWidth;
constexpr int CanvasHeight = cdg::VisibleHeight;

// numerator / denominator (denominator > 0) rounded to the nearest whole number, halves
// to the even one, without floating point.
std::int64_t RoundRatio(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        --quotient;
        remainder += denominator;
    }
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

// 0, the centred offset or the far offset for a position's column (0-2) or row (0-2).
int Offset(int part, int space) {
    switch (part) {
        case 0:
            return 0;
        case 1:
            return static_cast<int>(RoundRatio(space, 2));
        default:
            return space;
    }
}

imaging::Rgb ToRgb(cdg::ColourValue colour) {
    return {static_cast<std::uint8_t>(cdg::RedOf(colour)),
            static_cast<std::uint8_t>(cdg::GreenOf(colour)),
            static_cast<std::uint8_t>(cdg::BlueOf(colour))};
}

// The colour as the screen shows it: only the high four bits of each component reach
// it, each as 0, 17, ..., 255.
imaging::Rgb Shown(cdg::ColourValue colour) {
    const auto level = [](int component) { return static_cast<std::uint8_t>(component / 16 * 17); };
    return {level(cdg::RedOf(colour)), level(cdg::GreenOf(colour)), level(cdg::BlueOf(colour))};
}

}  // namespace

Placement PlaceImage(int width, int height, ResizeMode mode, int alignPosition, int cropPosition) {
    Placement place;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::int64_t w = width;
    const std::int64_t h = height;
    switch (mode) {
        case ResizeMode::Fit:
            // Wider than 3:2 fills the width, otherwise the height; never below a pixel.
            if (w * CanvasHeight > h * CanvasWidth) {
                place.scaledWidth = CanvasWidth;
                place.scaledHeight =
                    static_cast<int>(std::max<std::int64_t>(RoundRatio(CanvasWidth * h, w), 1));
            } else {
                place.scaledWidth =
                    static_cast<int>(std::max<std::int64_t>(RoundRatio(CanvasHeight * w, h), 1));
                place.scaledHeight = CanvasHeight;
            }
            break;
        case ResizeMode::Stretch:
            place.scaledWidth = CanvasWidth;
            place.scaledHeight = CanvasHeight;
            break;
        case ResizeMode::Crop:
            place.scaledWidth = width;
            place.scaledHeight = height;
            place.cropX = std::max(Offset((cropPosition - 1) % 3, width - CanvasWidth), 0);
            place.cropY = std::max(Offset((cropPosition - 1) / 3, height - CanvasHeight), 0);
            break;
    }
    place.width = std::min(place.scaledWidth, CanvasWidth);
    place.height = std::min(place.scaledHeight, CanvasHeight);
    place.x = Offset((alignPosition - 1) % 3, CanvasWidth - place.width);
    place.y = Offset((alignPosition - 1) / 3, CanvasHeight - place.height);
    return place;
}

imaging::RgbaImage PrepareImage(const Slide& slide) {
    imaging::RgbaImage image = imaging::LoadImageFile(slide.ImagePath());
    const Placement place = PlaceImage(image.width, image.height, slide.Resize(),
                                       slide.AlignPosition(), slide.CropPosition());
    if (place.scaledWidth != image.width || place.scaledHeight != image.height) {
        image = imaging::Resize(image, place.scaledWidth, place.scaledHeight);
    }
    if (place.width != image.width || place.height != image.height) {
        image = imaging::Crop(image, place.cropX, place.cropY, place.width, place.height);
    }
    imaging::RgbaImage canvas =
        imaging::RgbaImage::Filled(CanvasWidth, CanvasHeight, ToRgb(slide.Background()));
    imaging::Paste(canvas, image, place.x, place.y);
    return canvas;
}

void CreateAllPix(Slide& slide) {
    slide.pictures.imageRead = true;
    if (slide.HasImage()) {
        try {
            slide.pictures.composed = PrepareImage(slide);
            CreatePalPic(slide);
            return;
        } catch (const imaging::ImageError&) {
            slide.pictures.imageRead = false;
        }
    }
    slide.pictures.composed =
        imaging::RgbaImage::Filled(CanvasWidth, CanvasHeight, ToRgb(slide.Background()));
    CreatePalPic(slide);
}

void CreatePalPic(Slide& slide) {
    SlidePictures& pictures = slide.pictures;
    if (pictures.composed.width != CanvasWidth || pictures.composed.height != CanvasHeight) {
        pictures.composed =
            imaging::RgbaImage::Filled(CanvasWidth, CanvasHeight, ToRgb(slide.Background()));
    }
    pictures.table = slide.PaletteColours();
    // The table is used as it is; each pixel picks the entry that will look nearest on
    // the screen, since stored colours carry low bits the screen never shows.
    std::array<imaging::Rgb, 16> shown{};
    std::transform(pictures.table.begin(), pictures.table.end(), shown.begin(), Shown);
    imaging::ReduceToTable(pictures.composed, shown, slide.Dither(), pictures.reduced.pixels);
    // The thumbnail: each pixel the mean of a 4 x 4 block of the reduced picture in its
    // table's colours as the screen shows them, like the picture it stands for.
    constexpr int Block = CanvasWidth / ThumbnailWidth;
    static_assert(Block * ThumbnailHeight == CanvasHeight);
    imaging::RgbaImage thumbnail = imaging::RgbaImage::Filled(ThumbnailWidth, ThumbnailHeight, {});
    for (int ty = 0; ty < ThumbnailHeight; ++ty) {
        for (int tx = 0; tx < ThumbnailWidth; ++tx) {
            int red = 0;
            int green = 0;
            int blue = 0;
            for (int y = Block * ty; y < Block * (ty + 1); ++y) {
                for (int x = Block * tx; x < Block * (tx + 1); ++x) {
                    const imaging::Rgb c = shown[pictures.reduced.At(x, y) & 0x0F];
                    red += c.red;
                    green += c.green;
                    blue += c.blue;
                }
            }
            constexpr int Pixels = Block * Block;
            thumbnail.Set(tx, ty,
                          {static_cast<std::uint8_t>((red + Pixels / 2) / Pixels),
                           static_cast<std::uint8_t>((green + Pixels / 2) / Pixels),
                           static_cast<std::uint8_t>((blue + Pixels / 2) / Pixels)});
        }
    }
    pictures.thumbnail = std::move(thumbnail);
}

}  // namespace slides
