/*
 * Looks up a colour of a palette row, taking any colour from a half the row does not load from the
 * row directly above.
 */
#include "cdg/PaletteList.h"

namespace cdg {

ColourValue PaletteRowColour(const PaletteList& rows, int row, int colour) {
    if (row < 1 || static_cast<std::size_t>(row) > rows.size() || colour < 0 || colour > 15) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(colour);
    const PaletteRow& current = rows[static_cast<std::size_t>(row - 1)];
    // The fallback is one row only: if row 2 also lacks the half, colour 10 of row 3 is whatever
    // row 2 stores.
    if (!current.HoldsHalfOf(colour) && row > 1) {
        return rows[static_cast<std::size_t>(row - 2)].colours[i];
    }
    return current.colours[i];
}

}  // namespace cdg
