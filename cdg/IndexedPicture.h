#pragma once
// A 288 x 192 picture of colour indices 0-15: what one screen of a slide show holds.

#include <array>
#include <cstdint>

#include "cdg/Pack.h"

namespace cdg {

struct IndexedPicture {
    std::array<std::uint8_t, VisibleWidth * VisibleHeight> pixels{};

    std::uint8_t& At(int x, int y) {
        return pixels[static_cast<std::size_t>(y * VisibleWidth + x)];
    }
    std::uint8_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * VisibleWidth + x)];
    }
    // Positions outside the picture read as colour 0.
    std::uint8_t AtOrZero(int x, int y) const {
        if (x < 0 || y < 0 || x >= VisibleWidth || y >= VisibleHeight) {
            return 0;
        }
        return At(x, y);
    }
};

}  // namespace cdg
