#pragma once
// Where pack p (counted from 0) lies in each track file kind.
//   .cdg: packs back to back.
//   .bin: sectors of 2448 bytes, 75 a second: four 588-byte audio slices, then four packs.
//   .wav: a 44-byte header, then 588 bytes of 44100 Hz 16-bit stereo audio per pack.

#include <cstdint>

#include "cdg/Pack.h"

namespace cdg {

inline constexpr int SectorBytes = 2448;
inline constexpr int SectorAudioBytes = 2352;
inline constexpr int PackAudioBytes = 588;
inline constexpr int WavHeaderBytes = 44;
inline constexpr int SectorsPerSecond = 75;

// The longest track anything here builds: 24 hours of packs. No real show or sequence
// comes near it; a length, time or position beyond it is refused before any work, so a
// number in a file or on a command line can never make a writer run without end.
inline constexpr std::int64_t MaxTrackPacks = 24LL * 60 * 60 * 300;
inline constexpr const char* MaxTrackText = "24 hours (25920000 packs)";

constexpr std::uint64_t CdgPackOffset(std::int64_t p) {
    return static_cast<std::uint64_t>(PackBytes * p);
}
constexpr std::uint64_t BinPackOffset(std::int64_t p) {
    return static_cast<std::uint64_t>(SectorBytes * (p / 4) + SectorAudioBytes +
                                      PackBytes * (p % 4));
}
constexpr std::uint64_t BinAudioOffset(std::int64_t p) {
    return static_cast<std::uint64_t>(SectorBytes * (p / 4) + PackAudioBytes * (p % 4));
}
constexpr std::uint64_t WavAudioOffset(std::int64_t p) {
    return static_cast<std::uint64_t>(WavHeaderBytes + PackAudioBytes * p);
}
// Bytes of a .bin holding packs 0 to packs - 1: whole sectors.
constexpr std::uint64_t BinBytesFor(std::int64_t packs) {
    return static_cast<std::uint64_t>(SectorBytes * ((packs + 3) / 4));
}

}  // namespace cdg
