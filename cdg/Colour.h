#pragma once
// 24-bit colour values held as red + 256 * green + 65536 * blue (red in the low byte).

#include <cstdint>

namespace cdg {

using ColourValue = std::uint32_t;

constexpr ColourValue Rgb(int red, int green, int blue) {
    return static_cast<ColourValue>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ColourValue c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColourValue c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColourValue c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

}  // namespace cdg
