#pragma once
// Turns the display state into pictures: the visible 288 x 192 window at the display
// origin (what a viewer sees), or the whole 300 x 216 memory.

#include <cstdint>
#include <vector>

#include "cdg/DisplayState.h"

namespace cdg {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
};

// The colour index shown at visible position (x, y), 0 <= x < 288, 0 <= y < 192.
// Offsets of 6-7 or 12-15 push part of the window past the memory; that part shows
// the border colour.
int VisibleIndex(const DisplayState& state, int x, int y);

// The visible window at zoom z (1 or more), each CD+G pixel a z x z block.
RgbImage RenderVisible(const DisplayState& state, int zoom);

// The whole display memory, border area included.
RgbImage RenderMemory(const DisplayState& state);

}  // namespace cdg
