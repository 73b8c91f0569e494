// gstool analyse: the lists of a track, and the same lists from its track data.

#include <gtest/gtest.h>

#include "tests/gstool/GstoolRun.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::GraphicsPack;
using testing_support::Gstool;
using testing_support::ProcessResult;

// Each test gets its own TempDir, and dir.File names paths inside it.
class AnalyseVerb : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

TEST_F(AnalyseVerb, ListsPalettesGapsAndClears) {
    std::vector<cdg::Pack> packs(300, cdg::EmptyPack);  // a gap of one second
    // Packs 300 to 315 carry the same instruction-1 data, with a second byte running 0 to 15. The
    // expected text lists them once, as a clear screen to colour 3 at pack 300.
    for (int repeat = 0; repeat < 16; ++repeat) {
        packs.push_back(GraphicsPack(1, {3, repeat}));
    }
    // This lands at pack 316 (300 empty packs plus 16), which is the Pack column of the first
    // palette row, at 00:01.
    packs.push_back(GraphicsPack(30, {0x3C, 0x08}));  // colour 0: red 15, green 0, blue 8
    // Pack 317. The expected text gives it no row of its own.
    packs.push_back(GraphicsPack(31));
    packs.insert(packs.end(), 299, cdg::EmptyPack);         // too short to list
    // Pack 617, after the empty packs 318 to 616. Its row shows X for colours 0 to 7, which this
    // pack does not load.
    packs.push_back(GraphicsPack(31, {0, 0, 0x06, 0x3A}));  // a lone high half
    const std::string track = dir.File("t.cdg");
    testing_support::WriteBytes(track, testing_support::Concat(packs));

    // With --trk the listing is also saved as track data, which is read back below.
    const ProcessResult result = Gstool({"analyse", track, "--trk", dir.File("t.trk")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string expected =
        "Palettes: 2\n"
        "  Start Time     0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  Pack\n"
        "  00:01 : 016 F08 000 000 000 000 000 000 000 000 000 000 000 000 000 000 000  316\n"
        "  00:02 : 017   X   X   X   X   X   X   X   X 000 1BA 000 000 000 000 000 000  617\n"
        "Gaps: 1\n"
        "  Gap Start    Gap Size     StartInPacks SizeInPacks\n"
        "  00:00 : 000  00:01 : 000  0            300\n"
        "Clear Screen: 1\n"
        "  Clear Start  Colour (0-15) Pack\n"
        "  00:01 : 000  3             300\n";
    // The whole of stdout must match byte for byte, column spacing included.
    EXPECT_EQ(result.out, expected);

    // The saved track data lists the same.
    const ProcessResult fromTrk = Gstool({"analyse", dir.File("t.trk")});
    EXPECT_EQ(fromTrk.exitCode, 0) << fromTrk.err;
    // Analysing the .trk alone must print the identical text, so the saved data keeps every
    // column, the X marks included.
    EXPECT_EQ(fromTrk.out, expected);
}

TEST_F(AnalyseVerb, RealTrackAsCdgAndAsBin) {
    // The same demo track as raw packs and as a .bin must analyse to the same text.
    const ProcessResult cdg = Gstool({"analyse", GS_DEMO_DIR "/demo.cdg"});
    const ProcessResult bin = Gstool({"analyse", GS_DEMO_DIR "/demo.bin"});
    ASSERT_EQ(cdg.exitCode, 0) << cdg.err;
    EXPECT_EQ(bin.out, cdg.out);
    // rfind with position 0 can only match at the start, so this checks that the output begins
    // with the palette count.
    EXPECT_EQ(cdg.out.rfind("Palettes: ", 0), 0u);
    EXPECT_NE(cdg.out.find("Clear Screen: 1\n"), std::string::npos);
}

TEST_F(AnalyseVerb, RefusesAndExplains) {
    // 2000 zero bytes named .bin. The song.mp3 used below is never written at all.
    testing_support::WriteBytes(dir.File("bad.bin"), Bytes(2000));
    testing_support::WriteBytes(dir.File("tiles.cdg"),
                                testing_support::Concat(std::vector<cdg::Pack>(
                                    10, testing_support::TilePack(false, 1, 2, 3, 4, 5))));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case must exit 1 with its message somewhere in stderr. The third case asks for a .trk
    // from a track made only of tile packs.
    const Case cases[] = {
        {{"analyse", dir.File("bad.bin")}, "Not a Valid File:\n" + dir.File("bad.bin")},
        {{"analyse", dir.File("song.mp3")}, "Not a Valid File:\n" + dir.File("song.mp3")},
        {{"analyse", dir.File("tiles.cdg"), "--trk", dir.File("o.trk")},
         "No palettes or gaps to save"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Gstool(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.args[1];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // The refused --trk save must not leave o.trk behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.trk")));
}

}  // namespace
