#pragma once
// RGB to the Y'CbCr the movie's video carries: BT.709 in limited range, the form every
// player and television expects of HD video. The encoder tags its stream with the same,
// so no player has to guess the matrix from the picture size.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace video {

struct YuvColour {
    std::uint8_t y = 16;
    std::uint8_t u = 128;
    std::uint8_t v = 128;
};

inline YuvColour YuvOf(int red, int green, int blue) {
    constexpr double Kr = 0.2126, Kb = 0.0722, Kg = 1.0 - Kr - Kb;
    const double luma = Kr * red + Kg * green + Kb * blue;  // 0-255
    const auto level = [](double value, double low, double high) {
        return static_cast<std::uint8_t>(
            std::clamp(std::lround(value), std::lround(low), std::lround(high)));
    };
    return {level(16.0 + luma * 219.0 / 255.0, 16, 235),
            level(128.0 + (blue - luma) / (2.0 * (1.0 - Kb)) * 224.0 / 255.0, 16, 240),
            level(128.0 + (red - luma) / (2.0 * (1.0 - Kr)) * 224.0 / 255.0, 16, 240)};
}

}  // namespace video
