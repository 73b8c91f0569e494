/*
 * Tests SequenceAdd, which writes sources into a .bin, .cdg or .wav output from a chosen pack, and
 * RoundHalfEven. Build creates the output file, wraps it with its extension in a TrackOutput, adds
 * each source in order and returns the bytes written. A later source overwrites earlier bytes
 * where they overlap. The checks rest on the .bin layout of 2448-byte sectors: 2352 bytes of
 * audio, 588 per pack, followed by four 24-byte packs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "author/tracks/TrackWriter.h"
#include "cdg/FileKind.h"
#include "cdg/PackWriters.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Packs whose first data byte is their number from 1: easy to find where they land.
Bytes NumberedPacks(int count) {
    Bytes bytes;
    for (int n = 1; n <= count; ++n) {
        // Instruction 2 with the number as the first data byte, which sits at offset 4 of the
        // pack.
        const cdg::Pack pack = testing_support::GraphicsPack(2, {n});
        bytes.insert(bytes.end(), pack.begin(), pack.end());
    }
    return bytes;
}

bool AllZero(const Bytes& bytes, std::size_t from, std::size_t to) {
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(to),
                       [](auto b) { return b == 0; });
}

class SequenceAddTest : public ::testing::Test {
protected:
    // Adds each source, in order, to a fresh output and returns the output's bytes.
    Bytes Build(const std::string& outputName, const std::vector<tracks::SequenceSource>& sources,
                const cdg::PaletteList* palettes = nullptr) {
        const std::string path = dir.File(outputName);
        cdg::BinaryFile file = cdg::BinaryFile::Create(path);
        // The output's extension travels with the file, and the cases show .bin, .cdg and .wav
        // outputs laid out differently.
        tracks::TrackOutput output{file, cdg::GetExtension(path)};
        for (const auto& source : sources) {
            tracks::SequenceAdd(output, source, palettes);
        }
        file.Close();
        return ReadBytes(path);
    }
    std::string Source(const std::string& name, const Bytes& bytes) {
        WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    testing_support::TempDir dir;
};

TEST_F(SequenceAddTest, OutputSizes) {
    const std::string cdg5 = Source("five.cdg", NumberedPacks(5));
    const std::string wav1000 = Source("a.wav", testing_support::WavFileBytes(Bytes(1000, 9)));
    const std::string wav3 = Source("b.wav", testing_support::WavFileBytes(Bytes(3 * 588, 9)));
    Bytes threeSectors = Bytes(3 * 2448, 0);
    const std::string bin3 = Source("three.bin", threeSectors);
    struct Case {
        std::string name;
        std::string output;
        std::vector<tracks::SequenceSource> sources;
        std::size_t size;
    };
    // In each source the two flags select packs and audio, as the audio-only .wav cases and the
    // packs-only .cdg cases show, and the number is the start pack. For the .bin sizes, 5 packs
    // round up to 2 sectors, and 1000 audio bytes need 2 packs, which is one sector. Three packs
    // at pack 2 end at pack 4, needing two sectors, and a second source ending at pack 8 needs
    // three.
    const Case cases[] = {
        {"cdg of 5 packs to bin", "o.bin", {{cdg5, true, false, 0, true}}, 2 * 2448},
        {"wav of 1000 bytes to bin", "o.bin", {{wav1000, false, true, 0, true}}, 2448},
        {"wav of exactly 3 packs to bin, at pack 2",
         "o.bin",
         {{wav3, false, true, 2, true}},
         2 * 2448},
        {"cdg and a longer wav",
         "o.bin",
         {{cdg5, true, false, 0, true}, {wav3, false, true, 6, true}},
         3 * 2448},
        {"bin of 3 sectors to wav", "o.wav", {{bin3, false, true, 0, false}}, 44 + 3 * 2352},
        {"bin of 3 sectors to cdg", "o.cdg", {{bin3, true, false, 0, false}}, 3 * 96},
        {"wav on a cdg output pads empty packs", "o.cdg", {{wav3, false, true, 1, true}}, 4 * 24},
        {"unpadded cdg at pack 10", "o.cdg", {{cdg5, true, false, 10, false}}, 15 * 24},
        {"missing source writes nothing",
         "o.bin",
         {{dir.File("gone.cdg"), true, true, 0, true}},
         0},
    };
    // Three sectors give 3 * 2352 audio bytes after a 44-byte header as a .wav, or 12 packs as a
    // .cdg. An unpadded .cdg at pack 10 ends exactly at pack 15, and a missing source leaves the
    // file empty.
    for (const Case& c : cases) {
        EXPECT_EQ(Build(c.output, c.sources).size(), c.size) << c.name;
    }
}

TEST_F(SequenceAddTest, CdgToBinLeavesTheRestEmptyAndSilent) {
    const Bytes out =
        Build("o.bin", {{Source("five.cdg", NumberedPacks(5)), true, false, 0, true}});
    // Five packs round up to two sectors, and the audio parts of both stay zero.
    ASSERT_EQ(out.size(), 4896u);
    EXPECT_TRUE(AllZero(out, 0, 2352));
    EXPECT_TRUE(AllZero(out, 2448, 2448 + 2352));
    // 2352 + 4 is pack 0's data byte in sector 0, and 2448 + 2352 + 4 is pack 4's, the first pack
    // of sector 1.
    EXPECT_EQ(out[2352 + 4], 1);
    EXPECT_EQ(out[2448 + 2352 + 4], 5);
    EXPECT_TRUE(AllZero(out, 2448 + 2352 + 24, 4896));  // packs 5 to 7
}

TEST_F(SequenceAddTest, WavAudioFillsSlicesAndEndsInSilence) {
    const Bytes audio = testing_support::AudioPattern(1000);
    const Bytes out = Build(
        "o.bin", {{Source("a.wav", testing_support::WavFileBytes(audio)), false, true, 0, true}});
    ASSERT_EQ(out.size(), 2448u);
    // Pack audio slices sit back to back at the start of each sector, so the 1000 WAV bytes fill
    // slice 0 and 412 bytes of slice 1 without a break.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 1000), audio);
    EXPECT_TRUE(AllZero(out, 1000, 2448));  // the rest of slice 2, slices 3 and 4, the packs
}

TEST_F(SequenceAddTest, BinSourcesLandAcrossSectorBordersAtAnyStart) {
    // A 2-sector source with recognisable audio and packs, written from pack 3.
    Bytes source;
    const Bytes packs = NumberedPacks(8);
    const Bytes audio = testing_support::AudioPattern(2 * 2352);
    for (int s = 0; s < 2; ++s) {
        // Each source sector is its 2352 audio bytes followed by its 96 pack bytes, so sector 0
        // carries packs numbered 1-4 and sector 1 packs 5-8.
        source.insert(source.end(), audio.begin() + s * 2352, audio.begin() + (s + 1) * 2352);
        source.insert(source.end(), packs.begin() + s * 96, packs.begin() + (s + 1) * 96);
    }
    const Bytes out = Build("o.bin", {{Source("s.bin", source), true, true, 3, true}});
    ASSERT_EQ(out.size(), 3u * 2448u);  // packs 0 to 10
    for (int k = 0; k < 8; ++k) {
        // Starting at pack 3, source pack k lands at pack 3 + k. Source sector 0 is split across
        // output sectors 0 and 1, and the source ends at pack 10, needing three sectors.
        const int pack = 3 + k;
        EXPECT_EQ(out[cdg::BinPackOffset(pack) + 4], k + 1) << pack;
        const auto at = cdg::BinAudioOffset(pack);
        EXPECT_EQ(Bytes(out.begin() + static_cast<std::ptrdiff_t>(at),
                        out.begin() + static_cast<std::ptrdiff_t>(at) + 588),
                  Bytes(audio.begin() + k * 588, audio.begin() + (k + 1) * 588))
            << pack;
    }
    EXPECT_TRUE(AllZero(out, 0, 3 * 588));  // packs 0 to 2 are silent
}

TEST_F(SequenceAddTest, ExtractedWavCarriesItsHeader) {
    const Bytes out =
        Build("o.wav", {{Source("s.bin", Bytes(3 * 2448, 1)), false, true, 0, false}});
    ASSERT_EQ(out.size(), 44u + 7056u);
    const Bytes header(out.begin(), out.begin() + 44);
    // MakeWavHeader takes the whole file size, header included.
    const auto expected = cdg::MakeWavHeader(44 + 7056);
    EXPECT_EQ(header, Bytes(expected.begin(), expected.end()));
    // Three sectors of 1s give 3 * 2352 = 7056 audio bytes, and their pack bytes are not copied.
    EXPECT_TRUE(std::all_of(out.begin() + 44, out.end(), [](auto b) { return b == 1; }));
}

TEST_F(SequenceAddTest, LaterSourcesWinWhereTheyOverlap) {
    const std::string base = Source("base.cdg", NumberedPacks(10));
    Bytes over = NumberedPacks(2);
    over[4] = 0x77;
    over[24 + 4] = 0x78;
    const Bytes out = Build(
        "o.cdg", {{base, true, false, 0, true}, {Source("over.cdg", over), true, false, 4, true}});
    ASSERT_EQ(out.size(), 240u);
    EXPECT_EQ(out[3 * 24 + 4], 4);
    EXPECT_EQ(out[4 * 24 + 4], 0x77);
    EXPECT_EQ(out[5 * 24 + 4], 0x78);
    EXPECT_EQ(out[6 * 24 + 4], 7);
}

TEST_F(SequenceAddTest, PaletteRowsGoWhereTheyWereRead) {
    cdg::PaletteList rows(3);
    rows[0].startPack = 100;  // both halves: packs 100 and 101
    rows[0].colours.fill(cdg::Rgb(0xFF, 0, 0));
    rows[1].startPack = 500;  // high half only: pack 500 itself
    rows[1].holds = {false, true};
    rows[1].colours.fill(cdg::Rgb(0, 0xFF, 0));
    rows[2].startPack = 600;  // low half only
    rows[2].holds = {true, false};
    // With PaletteListSource as the source path, the rows are written as colour-table loads: 30
    // for the low half and 31 for the high. A half that a row does not hold gets no load.
    for (const std::string output : {"p.cdg", "p.bin"}) {
        const Bytes out =
            Build(output, {{std::string(tracks::PaletteListSource), false, false, 0, true}}, &rows);
        const bool bin = output == "p.bin";
        const auto at = [bin](int pack) {
            return bin ? cdg::BinPackOffset(pack) : cdg::CdgPackOffset(pack);
        };
        // The output covers 602 packs, through pack 601, the slot after row 2's low load, which
        // stays empty.
        EXPECT_EQ(out.size(), bin ? cdg::BinBytesFor(602) : 602u * 24u) << output;
        EXPECT_EQ(out[at(100) + 1], 30) << output;
        // Pure red 0xFF is the 4-bit value 15, placed as 15 * 4 = 0x3C in each entry's first byte.
        EXPECT_EQ(out[at(100) + 4], 0x3C);
        EXPECT_EQ(out[at(101) + 1], 31);
        EXPECT_EQ(out[at(500) + 1], 31);
        // Green 15 puts its low two bits in the second byte: (15 & 3) * 16 = 0x30.
        EXPECT_EQ(out[at(500) + 5], 0x30);  // green
        EXPECT_EQ(out[at(501) + 1], 0);
        EXPECT_EQ(out[at(600) + 1], 30);
        EXPECT_EQ(out[at(601) + 1], 0);
    }
}

TEST_F(SequenceAddTest, PalettesWriteIntoAnExistingTrackAndNothingElse) {
    Bytes track = NumberedPacks(8);
    const std::string path = Source("t.cdg", track);
    cdg::PaletteList rows(1);
    rows[0].startPack = 4;
    // OpenWrite opens the existing track, so only the packs the row writes change and the size
    // stays at 8 packs.
    cdg::BinaryFile file = cdg::BinaryFile::OpenWrite(path);
    tracks::TrackOutput output{file, "cdg"};
    tracks::SequenceAdd(output, {std::string(tracks::PaletteListSource), false, false, 0, true},
                        &rows);
    file.Close();
    const Bytes out = ReadBytes(path);
    ASSERT_EQ(out.size(), track.size());
    for (int p = 0; p < 8; ++p) {
        const Bytes pack(out.begin() + p * 24, out.begin() + (p + 1) * 24);
        const Bytes before(track.begin() + p * 24, track.begin() + (p + 1) * 24);
        if (p == 4 || p == 5) {
            // rows[0].holds is left as constructed, and the writes show both halves: pack 4 gets
            // the low load (30) and pack 5 the high (31).
            EXPECT_EQ(pack[1], 30 + p - 4);
        } else {
            EXPECT_EQ(pack, before) << p;
        }
    }
}

TEST(RoundHalfEven, RoundsTiesToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 5.63 is not a tie and
    // rounds to 6.
    EXPECT_EQ(tracks::RoundHalfEven(2.5), 2);
    EXPECT_EQ(tracks::RoundHalfEven(3.5), 4);
    EXPECT_EQ(tracks::RoundHalfEven(5.63), 6);
}

}  // namespace
