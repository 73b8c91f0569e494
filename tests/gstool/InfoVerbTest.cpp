// gstool info, and gstool render and audio render through the player's loader.

#include <gtest/gtest.h>

#include "tests/gstool/GstoolRun.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::Gstool;
using testing_support::ProcessResult;

class LoaderVerbs : public ::testing::Test {
protected:
    void SetUp() override {
        // 600 packs (2 s) that turn the screen white at pack 300, and 3 s of audio.
        std::vector<cdg::Pack> packs(600, cdg::EmptyPack);
        packs[0] = testing_support::GraphicsPack(30, {0, 0, 0x3F, 0x3F});
        packs[299] = testing_support::GraphicsPack(1, {1});
        testing_support::WriteBytes(dir.File("song.cdg"), testing_support::Concat(packs));
        ASSERT_TRUE(testing_support::MakeSine(dir.File("song.ogg"), 440, 3));
    }
    testing_support::TempDir dir;
};

TEST_F(LoaderVerbs, InfoShowsWhatTheLoaderMade) {
    const ProcessResult cdg = Gstool({"info", dir.File("song.cdg")});
    ASSERT_EQ(cdg.exitCode, 0) << cdg.err;
    EXPECT_NE(cdg.out.find("packs:    900"), std::string::npos) << cdg.out;  // balanced to 3 s
    EXPECT_NE(cdg.out.find("FILE  from 0:00.000  length 0:03.000  " + dir.File("song.ogg")),
              std::string::npos)
        << cdg.out;
    EXPECT_NE(cdg.out.find("total:    0:03.000 (3000 ms)"), std::string::npos) << cdg.out;

    ASSERT_EQ(testing_support::Run("zip", {"-q", "-j", dir.File("song.zip"), dir.File("song.cdg"),
                                           dir.File("song.ogg")})
                  .exitCode,
              0);
    const ProcessResult zip = Gstool({"info", dir.File("song.zip")});
    ASSERT_EQ(zip.exitCode, 0) << zip.err;
    EXPECT_NE(zip.out.find("DATA  from 0:00.000  length 0:03.000"), std::string::npos) << zip.out;

    const ProcessResult missing = Gstool({"info", dir.File("none.bin")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "File not found: " + dir.File("none.bin") + "\n");
}

TEST_F(LoaderVerbs, RenderFindsTheGraphicsOfAnAudioFile) {
    for (const char* track : {"song.cdg", "song.ogg"}) {
        const ProcessResult result =
            Gstool({"render", dir.File(track), "--time", "1.5", "-o", dir.File("x.png")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("after pack 450"), std::string::npos)
            << track << ": " << result.out;
    }
}

TEST_F(LoaderVerbs, AudioRenderRefusesWhatItCannotPlay) {
    testing_support::WriteBytes(dir.File("noise.mp3"), Bytes(4000, 0x55));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"audio", "render", dir.File("gone.mp3"), "-o", dir.File("o.wav")}, 1, "File not found: "},
        {{"audio", "render", dir.File("noise.mp3"), "-o", dir.File("o.wav")},
         1,
         "Invalid file format"},
        {{"audio", "render", dir.File("song.ogg")}, 2, "needs -o"},
        {{"audio", "render", dir.File("song.ogg"), "-o", dir.File("o.wav"), "--key", "two"},
         2,
         "--key"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Gstool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    const ProcessResult good =
        Gstool({"audio", "render", dir.File("song.ogg"), "-o", dir.File("o.wav"), "--speed", "50"});
    ASSERT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NEAR(testing_support::ReadWavSamples(dir.File("o.wav")).size() / 2 / 44100.0, 2.0, 0.02);
}

}  // namespace
