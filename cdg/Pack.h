#pragma once
// One CD+G subcode pack and the codes the decoder and the writers share.

#include <array>
#include <cstdint>
#include <span>

namespace cdg {

inline constexpr int PackBytes = 24;
inline constexpr int PacksPerSecond = 300;
inline constexpr int PacksPerSector = 4;
// Data byte k of a pack lies at offset DataOffset + k.
inline constexpr int DataOffset = 4;

using Pack = std::array<std::uint8_t, PackBytes>;
using PackView = std::span<const std::uint8_t, PackBytes>;

inline constexpr Pack EmptyPack{};

// Command 9 (TV graphics) is the only command that draws.
inline constexpr std::uint8_t GraphicsCommand = 9;

enum Instruction : std::uint8_t {
    MemoryPreset = 1,
    BorderPreset = 2,
    TileBlock = 6,
    ScrollPreset = 20,
    ScrollCopy = 24,
    DefineTransparentColour = 28,
    LoadColourTableLow = 30,
    LoadColourTableHigh = 31,
    TileBlockXor = 38,
};

// Screen geometry shared by the decoder, the renderer and the encoders.
inline constexpr int MemoryWidth = 300;
inline constexpr int MemoryHeight = 216;
inline constexpr int VisibleWidth = 288;
inline constexpr int VisibleHeight = 192;
inline constexpr int TileWidth = 6;
inline constexpr int TileHeight = 12;
inline constexpr int TileColumns = 50;
inline constexpr int TileRows = 18;
// Where the visible window starts when no scroll offset applies.
inline constexpr int RestOriginX = 6;
inline constexpr int RestOriginY = 12;

}  // namespace cdg
