#pragma once
// The outline of a sound for a timeline: the lowest and highest sample of each stretch of
// packs, from one decoding of the whole sound. Small enough to keep for any song: a column
// a pack, and wider columns for sounds longer than an hour or so.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace lyrics {

struct Waveform {
    std::int64_t packs = 0;           // the sound's length
    std::int64_t packsPerColumn = 1;  // what each column covers
    // Each column's lowest and highest sample (both channels mixed), -127 to 127.
    std::vector<std::int8_t> low;
    std::vector<std::int8_t> high;

    std::size_t Columns() const { return low.size(); }
};

// The most columns kept; past them, neighbours are merged and each covers twice as much.
inline constexpr std::size_t MaxWaveformColumns = std::size_t{1} << 21;

// Decodes the sound (at most 24 hours of it) into its outline; nullopt when it is not a
// sound the player plays, or when `cancelled` (asked between blocks) says to stop.
std::optional<Waveform> OutlineSound(const std::filesystem::path& sound,
                                     const std::function<bool()>& cancelled = {});

}  // namespace lyrics
