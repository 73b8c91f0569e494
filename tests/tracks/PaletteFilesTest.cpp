/*
 * Tests the palette tools on files in a temporary folder: saving one palette row as a two-pack
 * CD+G file, loading such a file back into a row, writing a clear-screen file, and writing rows
 * back into an existing .cdg or .bin track. Row builds rows whose held halves carry one colour,
 * and ColourPackBytes builds the colour-table packs the saved files should contain. WriteTest
 * builds a 40-pack track with parity bytes set on every pack. A pack the writer touches then shows
 * when the result is compared with a masked copy of the original.
 */
#include <gtest/gtest.h>

#include "author/tracks/ConversionTools.h"
#include "author/tracks/PaletteFiles.h"
#include "author/tracks/TrackAnalyser.h"
#include "cdg/Refused.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"

namespace {

using testing_support::Bytes;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Each 4-bit component is packed into two 6-bit bytes. Red 15 shifted left two, plus green 0's top
// bits, gives 0x3C. Green's low bits shifted left four, plus blue 8, gives 0x08.
constexpr cdg::ColourValue Pink = cdg::Rgb(255, 15, 143);  // CD+G 15, 0, 8
// Packed the same way: 1 shifted left two plus 11's top two bits (2) gives 0x06, and 11's low bits
// (3) shifted left four plus 10 gives 0x3A.
constexpr cdg::ColourValue Teal = cdg::Rgb(31, 191, 175);  // CD+G 1, 11, 10

// The tests below show holds[0] selecting colours 0-7 and holds[1] colours 8-15. Held colours are
// set to `colour` and all others to 0, so an unheld half is visibly empty in the output.
cdg::PaletteRow Row(std::int64_t start, std::array<bool, 2> holds, cdg::ColourValue colour) {
    cdg::PaletteRow row;
    row.startPack = start;
    row.holds = holds;
    for (int k = 0; k < 16; ++k) {
        row.colours[static_cast<std::size_t>(k)] = row.HoldsHalfOf(k) ? colour : 0;
    }
    return row;
}

// The expected pack: command 9, the instruction, eight copies of a two-byte colour.
Bytes ColourPackBytes(int instruction, int byte0, int byte1) {
    // Bytes 2-3 and 20-23 stay zero, so the saved packs are expected with their parity areas
    // cleared.
    Bytes pack(24, 0);
    pack[0] = 9;
    pack[1] = static_cast<std::uint8_t>(instruction);
    for (int k = 0; k < 8; ++k) {
        pack[static_cast<std::size_t>(4 + 2 * k)] = static_cast<std::uint8_t>(byte0);
        pack[static_cast<std::size_t>(5 + 2 * k)] = static_cast<std::uint8_t>(byte1);
    }
    return pack;
}

Bytes Join(const Bytes& a, const Bytes& b) {
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

class PaletteFilesTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

TEST_F(PaletteFilesTest, PaletteFileBytes) {
    const cdg::PaletteList rows{Row(0, {true, true}, Pink), Row(9, {false, true}, Teal),
                                Row(20, {false, true}, Teal)};
    // CD+G instruction 30 loads colours 0-7 of the colour table and 31 loads colours 8-15. pinkLow
    // is row 1's own low half and also the half row 2 inherits.
    const Bytes pinkLow = ColourPackBytes(30, 0x3C, 0x08);
    const Bytes tealHigh = ColourPackBytes(31, 0x06, 0x3A);
    struct Case {
        const cdg::PaletteList& rows;
        int row;
        Bytes expected;
    };
    const cdg::PaletteList lone{Row(0, {false, true}, Teal)};
    // Rows are numbered from 1. Row 2 holds only its high half, so its low half comes from row 1's
    // stored pink. Row 3's low half comes from row 2's stored zeros, not from row 1, so the fill
    // reaches back one row only. The lone row has no row above and gets zeros.
    const Case cases[] = {
        {rows, 1, Join(pinkLow, ColourPackBytes(31, 0x3C, 0x08))},
        // "X" cells take the row above's colours; in row 1 they are 0.
        {rows, 2, Join(pinkLow, tealHigh)},
        {rows, 3, Join(ColourPackBytes(30, 0, 0), tealHigh)},
        {lone, 1, Join(ColourPackBytes(30, 0, 0), tealHigh)},
    };
    // The same file is rewritten for each case and compared whole, so every saved file must be
    // exactly these two packs.
    for (const Case& c : cases) {
        tracks::SavePaletteFile(c.rows, c.row, dir.File("p.cdg"));
        EXPECT_EQ(ReadBytes(dir.File("p.cdg")), c.expected) << "row " << c.row;
    }
}

TEST_F(PaletteFilesTest, LoadingFillsOnlyTheHalvesTheRowHolds) {
    // Row 2 starts at pack 40 and holds only its high half. Loading an all-teal file into it must
    // leave its low colours, its holds and its start pack as they were.
    cdg::PaletteList rows{Row(0, {true, true}, Pink), Row(40, {false, true}, Pink)};
    tracks::SavePaletteFile(cdg::PaletteList{Row(0, {true, true}, Teal)}, 1, dir.File("teal.cdg"));
    tracks::LoadPaletteFile(rows, 2, dir.File("teal.cdg"));
    EXPECT_EQ(rows[1].colours[0], 0u);
    EXPECT_EQ(rows[1].colours[8], Teal);
    EXPECT_EQ(rows[1].colours[15], Teal);
    EXPECT_EQ(rows[1].holds, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(rows[1].startPack, 40);
    EXPECT_EQ(rows[0].colours[0], Pink);

    // Three packs are not the two-pack length, so the file is refused with its path in the
    // message, and row 1 keeps its pink.
    WriteBytes(dir.File("three.cdg"), Bytes(72, 9));
    try {
        tracks::LoadPaletteFile(rows, 1, dir.File("three.cdg"));
        ADD_FAILURE() << "a 72-byte file was loaded";
    } catch (const cdg::Refused& refused) {
        EXPECT_EQ(refused.Messages(),
                  std::vector<std::string>{"Not a Valid File:\n" + dir.File("three.cdg")});
    }
    EXPECT_EQ(rows[0].colours[0], Pink);
}

TEST_F(PaletteFilesTest, ClearScreenFile) {
    // Expects sixteen CD+G memory-preset packs (instruction 1): data byte 0 is the colour, 5, and
    // data byte 1 is the repeat count 0-15, so 16 × 24 = 384 bytes.
    tracks::SaveClearScreenFile(5, dir.File("cls.cdg"));
    const Bytes bytes = ReadBytes(dir.File("cls.cdg"));
    ASSERT_EQ(bytes.size(), 384u);
    for (int n = 0; n < 16; ++n) {
        Bytes expected(24, 0);
        expected[0] = 9;
        expected[1] = 1;
        expected[4] = 5;
        expected[5] = static_cast<std::uint8_t>(n);
        EXPECT_EQ(track_fixtures::PackAt(bytes, false, n), expected) << n;
    }
}

class WriteTest : public PaletteFilesTest {
protected:
    // 40 packs: tiles with parity bytes set, colour loads at 8/9 (both halves) and at 21
    // (a lone high half). Each pack's parity bytes are set so that rewritten packs show.
    Bytes TrackPacks() {
        std::vector<cdg::Pack> packs;
        for (int p = 0; p < 40; ++p) {
            cdg::Pack pack = testing_support::TilePack(p % 2 == 1, 1, 2, p % 18, p % 50, p);
            // Pack 8 loads the low half and packs 9 and 21 the high half. Data bytes are masked to
            // six bits, as CD+G data bytes carry, and vary with p so the two rows hold different
            // colours.
            if (p == 8 || p == 9 || p == 21) {
                pack = testing_support::GraphicsPack(p == 8 ? 30 : 31);
                for (int k = 0; k < 16; ++k) {
                    pack[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>(p + k) & 0x3F;
                }
            }
            // Bytes 2, 3, 20 and 23 are set on every pack so a write that clears them is visible.
            pack[2] = pack[3] = 0x11;
            pack[20] = pack[23] = 0x22;
            packs.push_back(pack);
        }
        return testing_support::Concat(packs);
    }
    // Expects `after` to equal `before` except in the 24-byte packs listed.
    static void ExpectOnlyPacksChanged(const Bytes& before, const Bytes& after, bool bin,
                                       const std::vector<std::int64_t>& changed) {
        ASSERT_EQ(after.size(), before.size());
        // Copies `before` over each listed pack in a copy of `after`. If the result equals
        // `before`, nothing outside those packs moved; each listed pack must also really differ.
        Bytes masked = after;
        for (const std::int64_t p : changed) {
            // In a .bin the offsets differ because each 2448-byte sector also carries audio.
            const auto at = bin ? cdg::BinPackOffset(p) : cdg::CdgPackOffset(p);
            EXPECT_NE(track_fixtures::PackAt(after, bin, p),
                      track_fixtures::PackAt(before, bin, p));
            std::copy(before.begin() + static_cast<std::ptrdiff_t>(at),
                      before.begin() + static_cast<std::ptrdiff_t>(at + 24),
                      masked.begin() + static_cast<std::ptrdiff_t>(at));
        }
        EXPECT_TRUE(masked == before);
    }
};

TEST_F(WriteTest, WriteLandsOnTheOriginalPalettePacks) {
    const std::string cdgPath = dir.File("t.cdg");
    WriteBytes(cdgPath, TrackPacks());
    WriteBytes(dir.File("t.wav"), track_fixtures::WavOf(7, 40));
    tracks::CreateBin(tracks::CombineMode::CdgAndWav, cdgPath, dir.File("t.wav"),
                      dir.File("t.bin"));

    for (const std::string name : {"t.cdg", "t.bin"}) {
        const bool bin = name == "t.bin";
        const std::string path = dir.File(name);
        const Bytes before = ReadBytes(path);
        // The loads at 8 and 9 read as one row holding both halves, and the lone load at 21 as a
        // row holding only its high half.
        cdg::PaletteList rows = tracks::ReadTrack(path).palettes;
        ASSERT_EQ(rows.size(), 2u);

        // Unedited: the colour data stays, only the parity areas of those packs clear.
        tracks::WritePalettes(rows, path);
        const Bytes same = ReadBytes(path);
        ExpectOnlyPacksChanged(before, same, bin, {8, 9, 21});
        // Writing an unchanged row keeps every data byte and zeroes only bytes 2, 3, 20 and 23.
        for (const std::int64_t p : {8, 9, 21}) {
            Bytes expected = track_fixtures::PackAt(before, bin, p);
            expected[2] = expected[3] = expected[20] = expected[23] = 0;
            EXPECT_EQ(track_fixtures::PackAt(same, bin, p), expected) << name << " " << p;
        }

        // Edited: the new colour lands in the row's own packs.
        rows[1].colours[9] = Pink;
        tracks::WritePalettes(rows, path);
        const Bytes edited = ReadBytes(path);
        // Packs 8 and 9 already had their parity cleared by the first write, so rewriting them
        // gives identical bytes and only pack 21 differs.
        ExpectOnlyPacksChanged(same, edited, bin, {21});
        // Colour 9 is the second colour of the high half, so its first byte sits at 4 + 2 × 1 = 6
        // and holds Pink's 0x3C.
        EXPECT_EQ(track_fixtures::PackAt(edited, bin, 21)[6], 0x3C) << name;
    }
}

TEST_F(WriteTest, RowsPastTheEndAreLeftOutAndTheTrackNeverGrows) {
    const std::string cdgPath = dir.File("short.cdg");
    // Ten packs of the byte 7, so any byte still reading 7 was not written.
    WriteBytes(cdgPath, Bytes(10 * 24, 7));
    const std::string binPath = dir.File("short.bin");
    // One 2448-byte sector: four packs (0-3) and their audio.
    WriteBytes(binPath, Bytes(2448, 7));
    // The rows as a hand-edited list may hold them: not in pack order, one far out.
    const cdg::PaletteList rows{Row(100, {true, true}, Pink), Row(2, {true, false}, Teal),
                                Row(2147483647, {true, true}, Pink), Row(3, {true, true}, Pink)};
    // Returned numbers are 1-based row numbers. The rows at packs 100 and 2147483647 lie past pack
    // 9, while the rows at 2 and 3 fit; the row at 3 holds both halves and so also writes pack 4.
    EXPECT_EQ(tracks::WritePalettes(rows, cdgPath), (std::vector<int>{1, 3}));
    // Four packs in a sector: the row at 3 needs pack 4 for its high half.
    EXPECT_EQ(tracks::WritePalettes(rows, binPath), (std::vector<int>{1, 3, 4}));

    const Bytes cdg = ReadBytes(cdgPath);
    ASSERT_EQ(cdg.size(), 10u * 24u);
    // Pack 2 took the low-half load of the row at 2, and pack 4 the high-half load of the row at
    // 3. The last pack is untouched.
    EXPECT_EQ(cdg[2 * 24 + 1], 30);
    EXPECT_EQ(cdg[4 * 24 + 1], 31);
    EXPECT_EQ(cdg[9 * 24], 7);
    const Bytes bin = ReadBytes(binPath);
    ASSERT_EQ(bin.size(), 2448u);
    EXPECT_EQ(track_fixtures::PackAt(bin, true, 2)[1], 30);
    // Writing palette packs leaves the sector's audio as it was.
    EXPECT_EQ(track_fixtures::AudioAt(bin, 3), Bytes(588, 7));

    EXPECT_EQ(tracks::SkippedRowsMessage({1, 3}),
              "Palette rows 1, 3 start past the end of the track and were not written.");
    EXPECT_EQ(tracks::SkippedRowsMessage({7}),
              "Palette row 7 starts past the end of the track and was not written.");
    // A track file that does not exist is refused rather than created.
    EXPECT_THROW(tracks::WritePalettes(rows, dir.File("gone.cdg")), cdg::Refused);
}

}  // namespace
