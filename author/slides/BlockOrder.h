#pragma once
// Block orders: the order in which a block effect draws the 768 tiles of a picture,
// from an effect file ("NAME.gsf" in the effects folder: 768 pairs of column 1-48 and
// row 1-16, one byte each, nothing else) or, without a file, row by row.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace slides {

inline constexpr int BlockCount = 768;
inline constexpr int BlockOrderBytes = 2 * BlockCount;

struct Block {
    std::uint8_t column = 0;  // 1-48; anything else draws nothing
    std::uint8_t row = 0;     // 1-16

    friend constexpr bool operator==(Block, Block) = default;
};

using BlockOrder = std::array<Block, BlockCount>;

// Rows 1 to 16, each from column 1 to 48.
BlockOrder DefaultBlockOrder();

// The effect file of the effect in the folder, found without regard to case (an exact
// match first when names differ only in case); empty when there is none.
std::filesystem::path FindEffectFile(const std::filesystem::path& folder, std::string_view effect);

// Whether the effect draws its blocks in the order of an effect file: every name but the
// six built-in effects before "Top to Bottom".
bool IsBlockEffect(std::string_view effect);

// The effect's block order: its file's 1536 bytes, or the default order when there is no
// file. A file that exists but cannot be read, or is not 1536 bytes long (a file cut short
// or some other file), throws cdg::FileError naming it.
BlockOrder ReadBlockOrder(const std::filesystem::path& folder, std::string_view effect);

// The names the effect chooser lists: the built-in effects, then the name of every
// effect file of the folder in alphabetical order without regard to case ("Top to
// Bottom" only once). Files of the wrong size are left out; `leftOut` (when given) gets
// them, each with why.
std::vector<std::string> ListEffects(const std::filesystem::path& folder,
                                     std::vector<std::string>* leftOut = nullptr);

}  // namespace slides
