#pragma once
// The colour palettes of a track, one row per palette load in pack order.

#include <array>
#include <cstdint>
#include <vector>

#include "cdg/Colour.h"

namespace cdg {

struct PaletteRow {
    std::int64_t startPack = 0;
    std::array<ColourValue, 16> colours{};
    // holds[0]: colours 0-7 were loaded in this row; holds[1]: colours 8-15. A half that
    // is not held is shown as "X" and its colours are 0.
    std::array<bool, 2> holds{true, true};

    bool HoldsHalfOf(int colour) const { return holds[colour < 8 ? 0 : 1]; }
};

// Row r (numbered from 1) is element r - 1.
using PaletteList = std::vector<PaletteRow>;

// Colour i of row r as the pack writers use it: a colour whose half the row does not
// hold comes from the row above (one row up, never further); row 1 keeps its own.
// Rows outside the list give 0.
ColourValue PaletteRowColour(const PaletteList& rows, int row, int colour);

}  // namespace cdg
