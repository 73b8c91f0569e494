#include "cdg/BinImage.h"

#include <algorithm>
#include <vector>

#include "cdg/Pack.h"
#include "cdg/TrackGeometry.h"

namespace cdg {
namespace {

constexpr int PlacesPerSector = SectorBytes / PackBytes;   // 102 places of 24 bytes
constexpr int AudioPlaces = SectorAudioBytes / PackBytes;  // the first 98 are audio
constexpr std::uint64_t SectorsPerRead = 64;
// Enough packs in the pack places to judge a file by; reading stops there.
constexpr std::uint64_t EnoughPacks = 256;
// The fewest packs in the pack places, or filled audio places, that count as evidence.
constexpr std::uint64_t FewestPacks = 8;
constexpr std::uint64_t FewestAudioPlaces = 1024;

// The 24-byte places of one kind: how many are not empty, and how many of those start with a
// command byte no pack stream uses (neither 0 nor 9 in its low six bits). Audio read this
// way is nearly all strange; a pack stream, even a worn rip, nearly never.
struct Tally {
    std::uint64_t filled = 0;
    std::uint64_t strange = 0;

    void Count(const std::uint8_t* place) {
        if (std::all_of(place, place + PackBytes, [](std::uint8_t b) { return b == 0; })) {
            return;
        }
        ++filled;
        const int command = place[0] & 0x3F;
        if (command != 0 && command != GraphicsCommand) {
            ++strange;
        }
    }
    bool MostlyPacks() const { return strange * 4 <= filled; }
    bool MostlyStrange() const { return strange * 4 >= filled * 3; }
};

}  // namespace

bool LooksLikeBinImage(const ByteSource& bytes) {
    const std::uint64_t size = bytes.Size();
    if (size == 0 || size % SectorBytes != 0) {
        return false;
    }
    const std::uint64_t sectors = size / SectorBytes;
    Tally audio;
    Tally packs;
    std::vector<std::uint8_t> block(SectorsPerRead * SectorBytes);
    for (std::uint64_t first = 0; first < sectors && packs.filled < EnoughPacks;
         first += SectorsPerRead) {
        const std::uint64_t count = std::min(SectorsPerRead, sectors - first);
        const std::span<std::uint8_t> want(block.data(), count * SectorBytes);
        if (bytes.ReadAt(first * SectorBytes, want) != want.size()) {
            return false;
        }
        for (std::uint64_t s = 0; s < count; ++s) {
            const std::uint8_t* sector = block.data() + s * SectorBytes;
            for (int place = 0; place < PlacesPerSector; ++place) {
                (place < AudioPlaces ? audio : packs).Count(sector + place * PackBytes);
            }
        }
    }
    if (!packs.MostlyPacks()) {
        return false;  // no packs where a .bin keeps them
    }
    if (audio.filled == 0) {
        return packs.filled >= FewestPacks;  // graphics over silence
    }
    // Audio where a pack stream would have packs; with the evidence of enough of either.
    return audio.MostlyStrange() &&
           (packs.filled >= FewestPacks || audio.filled >= FewestAudioPlaces);
}

}  // namespace cdg
