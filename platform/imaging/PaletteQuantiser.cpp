/*
 * Builds one colour table shared by a set of pictures. The rows of every non-empty picture go into
 * a single libimagequant histogram, and the quantised palette is copied out without its alpha.
 * Refine then repeats two steps over the same pictures: map each pixel to the nearest entry, then
 * move each entry to the mean of its pixels. EnsureMagick has to run before the quantiser, because
 * it fixes the thread count of the runtime that both libraries share.
 */
#include "platform/imaging/PaletteQuantiser.h"

#include <libimagequant.h>

#include <array>
#include <memory>

#include "platform/imaging/ColourReduction.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/MagickSession.h"

namespace imaging {
namespace {

// Each deleter passes its object to the matching liq_*_destroy call, so unique_ptr releases the
// quantiser's objects on every return and on every throw that follows.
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

// Moves every entry to the mean of the pixels that take it, until nothing moves: the
// quantiser's table is chosen for its own remapping, ours picks the nearest entry.
void Refine(std::span<const RgbaImage* const> pictures, std::vector<Rgb>& table) {
    // There are at most eight rounds, and the loop also ends after the first round in which no
    // entry changes.
    constexpr int MaxPasses = 8;
    std::vector<std::uint8_t> indices;
    for (int pass = 0; pass < MaxPasses; ++pass) {
        // The sums and counts start fresh each pass, one of each per table entry. Only red, green
        // and blue are summed; alpha is ignored.
        std::vector<std::array<std::uint64_t, 3>> sums(table.size(), {0, 0, 0});
        std::vector<std::uint64_t> counts(table.size(), 0);
        for (const RgbaImage* picture : pictures) {
            if (picture == nullptr || picture->Empty()) {
                continue;
            }
            indices.resize(static_cast<std::size_t>(picture->width) *
                           static_cast<std::size_t>(picture->height));
            // indices gets one table position per pixel, in the order of the rgba bytes, so
            // indices[i] belongs to the pixel at byte 4 * i.
            ReduceToTable(*picture, table, false, indices);
            for (std::size_t i = 0; i < indices.size(); ++i) {
                const std::uint8_t* p = &picture->rgba[4 * i];
                auto& sum = sums[indices[i]];
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
                ++counts[indices[i]];
            }
        }
        bool moved = false;
        for (std::size_t e = 0; e < table.size(); ++e) {
            // An entry that no pixel maps to keeps its colour and does not count as moved.
            if (counts[e] == 0) {
                continue;
            }
            const auto mean = [&](int c) {
                // This is a rounded mean: two pixels with red 2 and 3 give (5 + 1) / 2 = 3.
                return static_cast<std::uint8_t>(
                    (sums[e][static_cast<std::size_t>(c)] + counts[e] / 2) / counts[e]);
            };
            const Rgb centre{mean(0), mean(1), mean(2)};
            moved = moved || !(centre == table[e]);
            table[e] = centre;
        }
        if (!moved) {
            break;
        }
    }
}

}  // namespace

std::vector<Rgb> OptimisedTable(std::span<const RgbaImage* const> pictures, int colours) {
    std::vector<Rgb> table;
    if (pictures.empty()) {
        return table;
    }
    EnsureMagick();  // it also sets the thread count of the runtime both libraries share
    const std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    // A colour count that the quantiser rejects makes liq_set_max_colors fail, and that is
    // reported as ImageError.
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
        // These are row pointers into the picture's own buffer. The pointers and the liq_image
        // live only for this iteration of the loop.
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
    // Any failure here, or a null result, ends in ImageError.
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || raw == nullptr) {
        throw ImageError("the colour quantiser found no table");
    }
    const std::unique_ptr<liq_result, ResultDeleter> result(raw);
    // The palette belongs to result, so its entries are copied into the table before result is
    // destroyed.
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        table.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    }
    Refine(pictures, table);
    return table;
}

}  // namespace imaging
