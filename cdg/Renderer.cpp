/*
 * Turns a DisplayState into RGB images. RenderVisible shows the 288 by 192 window at the state's
 * origin, scaled by a whole-number zoom, with the border colour wherever the window runs past
 * memory. RenderMemory shows all 300 by 216 pixels with no origin or border. Both first copy the
 * palette's 48 bytes into a 16-entry table, indexed by the low four bits of each pixel.
 */
#include "cdg/Renderer.h"

#include <algorithm>
#include <array>

namespace cdg {
namespace {

using RgbTable = std::array<std::array<std::uint8_t, 3>, 16>;

RgbTable TableOf(const DisplayState& state) {
    RgbTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {state.palette[3 * i], state.palette[3 * i + 1], state.palette[3 * i + 2]};
    }
    return table;
}

}  // namespace

int VisibleIndex(const DisplayState& state, int x, int y) {
    const int mx = state.originX + x;
    const int my = state.originY + y;
    // With origin x 13 (rest 6 plus offset 7) and x = 287, mx is 300, so that column shows the
    // border.
    if (mx < 0 || my < 0 || mx >= MemoryWidth || my >= MemoryHeight) {
        return state.border & 0x0F;
    }
    return state.At(mx, my) & 0x0F;
}

RgbImage RenderVisible(const DisplayState& state, int zoom) {
    // A zoom of 0 or less is drawn at 1.
    zoom = std::max(zoom, 1);
    const RgbTable table = TableOf(state);
    RgbImage image{VisibleWidth * zoom, VisibleHeight * zoom, {}};
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    for (int y = 0; y < VisibleHeight; ++y) {
        // Image row y * zoom starts each block: the pixel loop fills it, repeating each colour
        // zoom times, and the loop below copies it into the zoom - 1 rows beneath.
        std::uint8_t* row = &image.rgb[static_cast<std::size_t>(y) * zoom * rowBytes];
        std::uint8_t* out = row;
        for (int x = 0; x < VisibleWidth; ++x) {
            const auto& rgb = table[static_cast<std::size_t>(VisibleIndex(state, x, y))];
            for (int r = 0; r < zoom; ++r) {
                out = std::copy(rgb.begin(), rgb.end(), out);
            }
        }
        for (int r = 1; r < zoom; ++r) {
            std::copy(row, row + rowBytes, row + static_cast<std::size_t>(r) * rowBytes);
        }
    }
    return image;
}

RgbImage RenderMemory(const DisplayState& state) {
    const RgbTable table = TableOf(state);
    RgbImage image{MemoryWidth, MemoryHeight, {}};
    image.rgb.reserve(static_cast<std::size_t>(MemoryWidth) * MemoryHeight * 3);
    for (const std::uint8_t index : state.pixels) {
        const auto& rgb = table[index & 0x0F];
        image.rgb.insert(image.rgb.end(), rgb.begin(), rgb.end());
    }
    return image;
}

}  // namespace cdg
