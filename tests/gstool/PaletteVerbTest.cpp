// gstool palette / cls: palette files and palettes written back into a track.

#include <gtest/gtest.h>

#include "tests/gstool/GstoolRun.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"

namespace {

using testing_support::Bytes;
using testing_support::Gstool;
using testing_support::ProcessResult;
using testing_support::ReadBytes;

// Fixture for the palette and cls verbs: each test gets its own temporary folder, and Ok runs a
// verb that must succeed.
class PaletteVerb : public ::testing::Test {
protected:
    // Fails on any non-zero exit, naming args[1] (the sub-verb) and gstool's stderr, so args needs
    // at least two entries; as a gtest ASSERT inside a helper it ends only this call, not the
    // calling test.
    void Ok(const std::vector<std::string>& args) {
        const ProcessResult result = Gstool(args);
        ASSERT_EQ(result.exitCode, 0) << args[1] << ": " << result.err;
    }
    testing_support::TempDir dir;
};

TEST_F(PaletteVerb, WrittenPalettesChangeOnlyPalettePacks) {
    // Tiles with palette loads at 4/5 and at 10 (high half alone), on a .bin with audio.
    std::vector<cdg::Pack> packs(16, testing_support::TilePack(true, 1, 2, 3, 4, 0x15));
    // Instruction 30 here and 31 below load the low and high palette halves; pack 10 repeats only
    // the high half, so the analysed track's row 2 holds that half alone.
    packs[4] = testing_support::GraphicsPack(30, {0x3C, 0x08});
    packs[5] = testing_support::GraphicsPack(31, {0x06, 0x3A});
    packs[10] = testing_support::GraphicsPack(31, {0x3F, 0x3F});
    testing_support::WriteBytes(dir.File("t.cdg"), testing_support::Concat(packs));
    testing_support::WriteBytes(dir.File("t.wav"), track_fixtures::WavOf(4, 16));
    // The .bin pairs every pack with audio, which a palette write must leave untouched.
    Ok({"bin", "create", "--cdg", dir.File("t.cdg"), "--wav", dir.File("t.wav"), "-o",
        dir.File("t.bin")});
    const Bytes before = ReadBytes(dir.File("t.bin"));

    // Row 2 (the lone high half) saved as a palette file: its low half comes from row 1.
    Ok({"analyse", dir.File("t.bin"), "--trk", dir.File("t.trk")});
    Ok({"palette", "save", dir.File("t.trk"), "--row", "2", "-o", dir.File("p.cdg")});
    const Bytes palette = ReadBytes(dir.File("p.cdg"));
    // Two 24-byte packs, low half then high half; bytes 0 and 1 hold command 9 and the
    // instruction, and the colour bytes start at offset 4.
    ASSERT_EQ(palette.size(), 48u);
    EXPECT_EQ(Bytes(palette.begin(), palette.begin() + 6), (Bytes{9, 30, 0, 0, 0x3C, 0x08}));
    EXPECT_EQ(Bytes(palette.begin() + 24, palette.begin() + 30), (Bytes{9, 31, 0, 0, 0x3F, 0x3F}));

    // Loaded into row 1 and written back: only packs 4 and 5 change, in their colours.
    Ok({"palette", "load", dir.File("t.trk"), "--row", "1", dir.File("p.cdg")});
    Ok({"palette", "write", dir.File("t.trk"), dir.File("t.bin")});
    const Bytes after = ReadBytes(dir.File("t.bin"));
    // Packs are replaced in place, so the file keeps its length.
    ASSERT_EQ(after.size(), before.size());
    for (std::int64_t p = 0; p < 16; ++p) {
        EXPECT_EQ(track_fixtures::AudioAt(after, p), track_fixtures::AudioAt(before, p)) << p;
        // Pack 4 gets the same low half back and stays byte-equal, and pack 10 belongs to row 2
        // and is untouched.
        if (p != 5) {
            EXPECT_EQ(track_fixtures::PackAt(after, true, p),
                      track_fixtures::PackAt(before, true, p))
                << p;
        }
    }
    // Byte 4, the first colour byte of pack 5, moves from 0x06 to row 2's 0x3F.
    EXPECT_EQ(track_fixtures::PackAt(after, true, 5)[4], 0x3F);
}

TEST_F(PaletteVerb, ClearScreenFile) {
    Ok({"cls", "save", "15", "-o", dir.File("c.cdg")});
    const Bytes bytes = ReadBytes(dir.File("c.cdg"));
    // 384 bytes are 16 packs; offset 360 = 15 × 24 opens the last one, which carries instruction 1
    // with colour 15 at offsets 4 and 5.
    ASSERT_EQ(bytes.size(), 384u);
    EXPECT_EQ(Bytes(bytes.begin() + 360, bytes.begin() + 366), (Bytes{9, 1, 0, 0, 15, 15}));
}

TEST_F(PaletteVerb, RefusesAndExplains) {
    const std::string trk = dir.File("t.trk");
    // A single palette row, so --row 2 names a row that does not exist.
    const std::string row = "255/255/255/255/255/255/255/255/0/0/0/0/0/0/0/0/4";
    const std::string text = "[TrackData]\r\n1\r\n" + row + "\r\n0\r\n0\r\n";
    testing_support::WriteBytes(trk, Bytes(text.begin(), text.end()));
    testing_support::WriteBytes(dir.File("odd.cdg"), Bytes(10));
    // 72 bytes are three packs, not the two a palette file holds, so load refuses it.
    testing_support::WriteBytes(dir.File("three.cdg"), Bytes(72));
    // A track file with no palette rows, for the refusal to save.
    const std::string empty = "[TrackData]\r\n0\r\n1\r\n0/300\r\n0\r\n";
    testing_support::WriteBytes(dir.File("gaps.trk"), Bytes(empty.begin(), empty.end()));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 1 marks files that cannot be used, 2 bad arguments such as --row 0 or colour 16.
    const Case cases[] = {
        {{"palette", "save", trk, "--row", "2", "-o", dir.File("p.cdg")}, 1, "no row 2"},
        {{"palette", "write", trk, dir.File("odd.cdg")},
         1,
         "Not a Valid File:\n" + dir.File("odd.cdg")},
        {{"palette", "write", dir.File("gaps.trk"), dir.File("odd.cdg")},
         1,
         "Not a Valid File:\n" + dir.File("odd.cdg")},
        {{"palette", "load", trk, "--row", "1", dir.File("three.cdg")},
         1,
         "Not a Valid File:\n" + dir.File("three.cdg")},
        {{"palette", "save", dir.File("gaps.trk"), "--row", "1", "-o", dir.File("p.cdg")},
         1,
         "holds no colour palettes"},
        {{"palette", "save", trk, "--row", "0", "-o", dir.File("p.cdg")}, 2, "--row takes"},
        {{"cls", "save", "16", "-o", dir.File("c.cdg")}, 2, "COLOUR takes 0 to 15"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Gstool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Every refusal leaves its inputs as they were and creates no output file.
    EXPECT_EQ(ReadBytes(dir.File("odd.cdg")), Bytes(10));
    EXPECT_EQ(ReadBytes(trk), Bytes(text.begin(), text.end()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("p.cdg")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.cdg")));
}

}  // namespace
