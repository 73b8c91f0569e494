// A .bin image is told from a .cdg pack stream by its bytes, both ways round.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cdg/BinImage.h"
#include "cdg/TrackGeometry.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;

// Packs a song is made of: a clear screen and its colours, then runs of tile packs (plain
// and XOR, as the lyrics wipe) between stretches of empty packs.
std::vector<cdg::Pack> SongPacks(int count) {
    std::vector<cdg::Pack> packs;
    for (int repeat = 0; repeat < 16; ++repeat) {
        packs.push_back(testing_support::GraphicsPack(cdg::MemoryPreset, {0, repeat}));
    }
    packs.push_back(testing_support::GraphicsPack(cdg::LoadColourTableLow, {0x3F, 0x0F}));
    packs.push_back(testing_support::GraphicsPack(cdg::LoadColourTableHigh, {0x01, 0x22}));
    for (int run = 0; static_cast<int>(packs.size()) < count; ++run) {
        for (int tile = 0; tile < 7 + run % 23; ++tile) {
            packs.push_back(testing_support::TilePack(tile % 2 == 1, 1, 2, run % 18,
                                                      (run + tile) % 50, 0x15 + tile));
        }
        packs.insert(packs.end(), static_cast<std::size_t>(3 + run % 41), cdg::EmptyPack);
    }
    packs.resize(static_cast<std::size_t>(count));
    return packs;
}

Bytes Cdg(const std::vector<cdg::Pack>& packs) {
    return testing_support::Concat(packs);
}

// A .bin of `sectors` sectors: a 440 Hz tone (or silence) and the given packs, four a sector.
Bytes Bin(int sectors, bool tone, const std::vector<cdg::Pack>& packs) {
    Bytes bytes(static_cast<std::size_t>(sectors) * cdg::SectorBytes);
    if (tone) {
        for (std::int64_t frame = 0; frame < sectors * 588LL; ++frame) {
            const auto sample = static_cast<std::int16_t>(
                std::lround(9000 * std::sin(2 * M_PI * 440 * static_cast<double>(frame) / 44100)));
            const std::uint64_t at = cdg::BinAudioOffset(frame / 147) + (frame % 147) * 4;
            for (int channel = 0; channel < 2; ++channel) {
                bytes[at + 2 * channel] = static_cast<std::uint8_t>(sample & 0xFF);
                bytes[at + 2 * channel + 1] = static_cast<std::uint8_t>((sample >> 8) & 0xFF);
            }
        }
    }
    for (std::size_t p = 0; p < packs.size() && p < 4u * static_cast<std::size_t>(sectors); ++p) {
        std::copy(packs[p].begin(), packs[p].end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(
                                      cdg::BinPackOffset(static_cast<std::int64_t>(p))));
    }
    return bytes;
}

// A rip from a worn disc: the P and Q bits set on half the packs, every tenth filled pack
// damaged into random bytes.
Bytes WornRip(int count) {
    std::vector<cdg::Pack> packs = SongPacks(count);
    std::mt19937 random(7);
    int filled = 0;
    for (std::size_t p = 0; p < packs.size(); ++p) {
        if (packs[p] == cdg::EmptyPack) {
            continue;
        }
        packs[p][0] |= p % 2 == 0 ? 0xC0 : 0;
        if (++filled % 10 == 0) {
            for (std::uint8_t& byte : packs[p]) {
                byte = static_cast<std::uint8_t>(random());
            }
        }
    }
    return Cdg(packs);
}

Bytes Noise(std::size_t size) {
    std::mt19937 random(11);
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

TEST(BinImage, ToldByContentBothWays) {
    // 102 packs fill a sector's bytes: each .cdg below could be a .bin by its size alone.
    const int sectorsOfPacks = 102;
    const struct {
        const char* what;
        Bytes bytes;
        bool bin;
    } cases[] = {
        {"a song's packs", Cdg(SongPacks(sectorsOfPacks * 60)), false},
        {"a short song's packs", Cdg(SongPacks(sectorsOfPacks)), false},
        {"graphics packs only",
         Cdg(std::vector<cdg::Pack>(sectorsOfPacks * 3, testing_support::GraphicsPack(2, {1}))),
         false},
        {"a worn rip", WornRip(sectorsOfPacks * 60), false},
        {"empty packs only", Bytes(cdg::SectorBytes * 10), false},
        {"another kind of file", Noise(cdg::SectorBytes * 40), false},
        {"a .bin of a song", Bin(600, true, SongPacks(2400)), true},
        {"a .bin whose graphics begin late",
         Bin(600, true,
             [] {
                 std::vector<cdg::Pack> late(2000, cdg::EmptyPack);
                 const std::vector<cdg::Pack> song = SongPacks(400);
                 late.insert(late.end(), song.begin(), song.end());
                 return late;
             }()),
         true},
        {"a .bin of graphics over silence", Bin(600, false, SongPacks(2400)), true},
        {"a .bin of audio alone", Bin(600, true, {}), true},
        {"a .bin of audio and two packs",
         Bin(600, true,
             [] {
                 std::vector<cdg::Pack> two(600, cdg::EmptyPack);
                 two[0] = testing_support::GraphicsPack(cdg::LoadColourTableLow, {0x3F, 0x3F});
                 two[299] = testing_support::GraphicsPack(cdg::MemoryPreset, {1});
                 return two;
             }()),
         true},
        {"a .bin cut short",
         [] {
             Bytes cut = Bin(600, true, SongPacks(2400));
             cut.resize(cut.size() - 24);
             return cut;
         }(),
         false},
        {"nothing", Bytes(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cdg::LooksLikeBinImage(cdg::MemoryBytes(c.bytes)), c.bin) << c.what;
    }
}

}  // namespace
