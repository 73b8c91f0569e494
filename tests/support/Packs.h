#pragma once
// Hand-made packs for tests, byte by byte, independent of the product's writers.

#include <cstdint>
#include <initializer_list>

#include "cdg/Pack.h"

namespace testing_support {

// A graphics pack (command 9) with the given instruction and leading data bytes.
inline cdg::Pack GraphicsPack(std::uint8_t instruction, std::initializer_list<int> data = {}) {
    cdg::Pack pack{};
    pack[0] = 9;
    pack[1] = instruction;
    int k = 0;
    for (const int value : data) {
        pack[static_cast<std::size_t>(4 + k++)] = static_cast<std::uint8_t>(value);
    }
    return pack;
}

// A tile pack: colours, tile row and column, and twelve line bytes all `lines`.
inline cdg::Pack TilePack(bool xorMode, int colour0, int colour1, int row, int column, int lines) {
    cdg::Pack pack = GraphicsPack(xorMode ? 38 : 6, {colour0, colour1, row, column});
    for (int k = 0; k < 12; ++k) {
        pack[static_cast<std::size_t>(8 + k)] = static_cast<std::uint8_t>(lines);
    }
    return pack;
}

}  // namespace testing_support
