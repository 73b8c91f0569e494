#include "author/slides/PaletteOptimiser.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "author/slides/ImagePreparation.h"
#include "platform/imaging/ColourReduction.h"
#include "platform/imaging/PaletteQuantiser.h"

namespace slides {
namespace {

// The screen shows 16 levels per component (0, 17, ..., 255): the table is chosen on
// them, so that the high four bits that reach the screen are the nearest level.
std::uint8_t NearestLevel(std::uint8_t component) {
    return static_cast<std::uint8_t>((component + 8) / 17 * 17);
}

cdg::ColourValue ValueOf(imaging::Rgb colour) {
    return cdg::Rgb(colour.red, colour.green, colour.blue);
}

}  // namespace

Palette OptimisedPalette(std::span<const Slide* const> slides) {
    std::vector<const imaging::RgbaImage*> pictures;
    for (const Slide* slide : slides) {
        pictures.push_back(&slide->pictures.composed);
    }
    std::vector<imaging::Rgb> table = imaging::OptimisedTable(pictures, 16);
    for (imaging::Rgb& colour : table) {
        colour = {NearestLevel(colour.red), NearestLevel(colour.green), NearestLevel(colour.blue)};
    }

    // How many pixels of the pictures take each entry, undithered. The levels are what
    // the screen shows of the entries once their low bits are set.
    std::vector<std::uint64_t> counts(table.size(), 0);
    if (!table.empty()) {
        std::vector<std::uint8_t> indices;
        for (const imaging::RgbaImage* picture : pictures) {
            indices.assign(static_cast<std::size_t>(picture->width) *
                               static_cast<std::size_t>(picture->height),
                           0);
            imaging::ReduceToTable(*picture, table, false, indices);
            for (const std::uint8_t index : indices) {
                ++counts[index];
            }
        }
    }

    // Entries that become the same colour once the low bits are set count as one.
    std::map<cdg::ColourValue, std::uint64_t> weights;
    for (std::size_t i = 0; i < table.size(); ++i) {
        weights[WithLowBits(ValueOf(table[i]))] += counts[i];
    }
    std::vector<std::pair<cdg::ColourValue, std::uint64_t>> order(weights.begin(), weights.end());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first > b.first;
    });

    Palette palette{};
    palette.fill(WithLowBits(0));
    for (std::size_t i = 0; i < order.size() && i < palette.size(); ++i) {
        palette[i] = order[i].first;
    }
    return palette;
}

void OptimisePalette(SlideList& list, bool all) {
    std::vector<int> chosen;
    for (int n = 0; n < list.Count(); ++n) {
        if (all || list.IsSelected(n)) {
            chosen.push_back(n);
        }
    }
    if (chosen.empty()) {
        return;
    }
    std::vector<const Slide*> slides;
    for (const int n : chosen) {
        slides.push_back(&list[n]);
    }
    const Palette palette = OptimisedPalette(slides);
    for (const int n : chosen) {
        list[n].SetPalette(palette);
        CreatePalPic(list[n]);
    }
}

}  // namespace slides
