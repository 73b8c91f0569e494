/*
 * Turns colour indices into 24-bit values through the palette. Copies the display into a
 * Checkpoint and back, so a rebuild can restart from a saved screen.
 */
#include "cdg/DisplayState.h"

#include <algorithm>

namespace cdg {

ColourValue DisplayState::ColourOf(int index) const {
    // Only the low four bits count: index 17 reads entry 1, which is bytes 3 to 5.
    const auto i = static_cast<std::size_t>(index & 0x0F) * 3;
    return Rgb(palette[i], palette[i + 1], palette[i + 2]);
}

Checkpoint Checkpoint::Take(const DisplayState& state) {
    Checkpoint record;
    record.originX = state.originX;
    record.originY = state.originY;
    record.palette = state.palette;
    record.border = state.border;
    record.pixels.assign(state.pixels.begin(), state.pixels.end());
    return record;
}

void Checkpoint::Restore(DisplayState& state) const {
    state.originX = originX;
    state.originY = originY;
    state.palette = palette;
    state.border = border;
    std::copy(pixels.begin(), pixels.end(), state.pixels.begin());
    state.changed = true;
}

}  // namespace cdg
