/*
 * Converts engine colours and pictures into Qt types for painting. Palette colours become QColors
 * either directly or quantised to the four-bit steps the screen shows. RGBA pictures are copied
 * row by row, and indexed pictures become 8-bit images whose colour table is the slide palette.
 */
#include "author/app/models/SlideImages.h"

#include <cstring>

namespace author {

QColor ToQColor(cdg::ColourValue colour) {
    return {cdg::RedOf(colour), cdg::GreenOf(colour), cdg::BlueOf(colour)};
}

QColor ScreenColour(cdg::ColourValue colour) {
    // Dividing by 16 keeps the high four bits and multiplying by 17 spreads them over 0 to 255,
    // e.g. 200 gives 12 and then 204.
    return {cdg::RedOf(colour) / 16 * 17, cdg::GreenOf(colour) / 16 * 17,
            cdg::BlueOf(colour) / 16 * 17};
}

QImage ToQImage(const imaging::RgbaImage& picture) {
    if (picture.Empty()) {
        return {};
    }
    QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y) {
        // Each row is copied through scanLine, so the QImage's own row layout is respected
        // whatever its stride.
        std::memcpy(image.scanLine(y), &picture.rgba[picture.Offset(0, y)], rowBytes);
    }
    return image;
}

QImage ReducedImage(const cdg::IndexedPicture& picture, const slides::Palette& table) {
    QImage image(cdg::VisibleWidth, cdg::VisibleHeight, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const cdg::ColourValue colour : table) {
        colours.push_back(ScreenColour(colour).rgb());
    }
    image.setColorTable(colours);
    for (int y = 0; y < cdg::VisibleHeight; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < cdg::VisibleWidth; ++x) {
            // The mask keeps each pixel within indices 0 to 15 of the colour table.
            line[x] = picture.At(x, y) & 0x0F;
        }
    }
    return image;
}

}  // namespace author
