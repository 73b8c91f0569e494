#include "platform/imaging/PaletteQuantiser.h"

#include <libimagequant.h>

#include <memory>

#include "platform/imaging/ImageFile.h"

namespace imaging {
namespace {

struct AttrDeleter {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct HistogramDeleter {
    void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
};
struct ImageDeleter {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

}  // namespace

std::vector<Rgb> OptimisedTable(std::span<const RgbaImage* const> pictures, int colours) {
    std::vector<Rgb> table;
    if (pictures.empty()) {
        return table;
    }
    const std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), colours) != LIQ_OK) {
        throw ImageError("the colour quantiser cannot be set up");
    }
    const std::unique_ptr<liq_histogram, HistogramDeleter> histogram(
        liq_histogram_create(attr.get()));
    if (!histogram) {
        throw ImageError("the colour quantiser cannot be set up");
    }
    for (const RgbaImage* picture : pictures) {
        if (picture == nullptr || picture->Empty()) {
            continue;
        }
        std::vector<void*> rows(static_cast<std::size_t>(picture->height));
        for (int y = 0; y < picture->height; ++y) {
            // The quantiser only reads the rows.
            rows[static_cast<std::size_t>(y)] =
                const_cast<std::uint8_t*>(&picture->rgba[picture->Offset(0, y)]);
        }
        const std::unique_ptr<liq_image, ImageDeleter> image(liq_image_create_rgba_rows(
            attr.get(), rows.data(), picture->width, picture->height, 0));
        if (!image || liq_histogram_add_image(histogram.get(), attr.get(), image.get()) != LIQ_OK) {
            throw ImageError("the colour quantiser cannot read a picture");
        }
    }
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || raw == nullptr) {
        throw ImageError("the colour quantiser found no table");
    }
    const std::unique_ptr<liq_result, ResultDeleter> result(raw);
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        table.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    }
    return table;
}

}  // namespace imaging
