#pragma once
// The CD+G screen as the decoder leaves it: 300 x 216 colour indices, the colour table,
// the border colour, the display origin and the two repaint hints.

#include <array>
#include <cstdint>
#include <vector>

#include "cdg/Colour.h"
#include "cdg/Pack.h"

namespace cdg {

inline constexpr int PaletteBytes = 48;
using PaletteBytesArray = std::array<std::uint8_t, PaletteBytes>;

struct DisplayState {
    // Held on the heap so that a scroll can swap in its shifted copy instead of copying back.
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(MemoryWidth * MemoryHeight, 0);
    // Entry i is bytes 3i (red), 3i + 1 (green), 3i + 2 (blue).
    PaletteBytesArray palette{};
    int border = 0;
    int originX = RestOriginX;
    int originY = RestOriginY;
    // Something visible may differ from the last repaint; cleared only by a repaint.
    bool changed = false;
    // The pack being decoded asks for a repaint.
    bool showNow = false;

    std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * MemoryWidth + x)]; }
    std::uint8_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * MemoryWidth + x)];
    }
    ColourValue ColourOf(int index) const;
    // The border colour as a 24-bit colour value, for the host to paint around the picture.
    ColourValue BorderColour() const { return ColourOf(border); }
};

// A copy of everything a rebuild needs to continue from a pack: origin, palette,
// border and the whole memory.
struct Checkpoint {
    int originX = RestOriginX;
    int originY = RestOriginY;
    PaletteBytesArray palette{};
    int border = 0;
    std::vector<std::uint8_t> pixels;

    static Checkpoint Take(const DisplayState& state);
    // Puts the copy back and marks the screen as changed.
    void Restore(DisplayState& state) const;
};

}  // namespace cdg
