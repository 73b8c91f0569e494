// gstool info, and gstool render and audio render through the player's loader.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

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
        // The 600 packs of 24 bytes are written back to back; at 300 packs a second (12 s is 3600
        // packs below) they last 2 s, one second short of the sound.
        testing_support::WriteBytes(dir.File("song.cdg"), testing_support::Concat(packs));
        // An ASSERT in SetUp stops the test before its body runs, so no test works against a
        // missing sound file.
        ASSERT_TRUE(testing_support::MakeSine(dir.File("song.ogg"), 440, 3));
    }
    // Each test gets its own fresh directory, so files written by one test never reach another.
    testing_support::TempDir dir;
};

TEST_F(LoaderVerbs, InfoShowsWhatTheLoaderMade) {
    const ProcessResult cdg = Gstool({"info", dir.File("song.cdg")});
    ASSERT_EQ(cdg.exitCode, 0) << cdg.err;
    // The loader pads the 600-pack graphics out to the length of the sound: 3 s × 300 packs a
    // second gives 900.
    EXPECT_NE(cdg.out.find("packs:    900"), std::string::npos) << cdg.out;  // balanced to 3 s
    // A sound lying beside the .cdg is listed as a FILE source with its own path, while the same
    // sound inside a zip is listed as DATA.
    EXPECT_NE(cdg.out.find("FILE  from 0:00.000  length 0:03.000  " + dir.File("song.ogg")),
              std::string::npos)
        << cdg.out;
    EXPECT_NE(cdg.out.find("total:    0:03.000 (3000 ms)"), std::string::npos) << cdg.out;

    // The system zip tool is run with -j, so the archive members are the bare names song.cdg and
    // song.ogg without their directories.
    ASSERT_EQ(testing_support::Run("zip", {"-q", "-j", dir.File("song.zip"), dir.File("song.cdg"),
                                           dir.File("song.ogg")})
                  .exitCode,
              0);
    const ProcessResult zip = Gstool({"info", dir.File("song.zip")});
    ASSERT_EQ(zip.exitCode, 0) << zip.err;
    EXPECT_NE(zip.out.find("DATA  from 0:00.000  length 0:03.000"), std::string::npos) << zip.out;

    // A .bin renamed .cdg for software that opens only .cdg names is read as the .bin it is.
    ASSERT_TRUE(testing_support::MakeSine(dir.File("song.wav"), 440, 3));
    ASSERT_EQ(Gstool({"bin", "create", "--cdg", dir.File("song.cdg"), "--wav", dir.File("song.wav"),
                      "-o", dir.File("song.bin")})
                  .exitCode,
              0);
    // Only the name changes; the bytes are those of the .bin, so the loader's answer must come
    // from the content and not the extension.
    testing_support::WriteBytes(dir.File("renamed.cdg"),
                                testing_support::ReadBytes(dir.File("song.bin")));
    const ProcessResult renamed = Gstool({"info", dir.File("renamed.cdg")});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err;
    EXPECT_NE(renamed.out.find("kind:     bin (a .bin image named .cdg)\npacks:    900"),
              std::string::npos)
        << renamed.out;
    EXPECT_NE(renamed.out.find("DATA  from 0:00.000  length 0:03.000"), std::string::npos)
        << renamed.out;

    // A missing file exits with 1 and prints exactly this line on stderr, with nothing else.
    const ProcessResult missing = Gstool({"info", dir.File("none.bin")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "File not found: " + dir.File("none.bin") + "\n");
}

// The length of an audio file is what it decodes to, so info, the pack list and the
// rendered sound agree: 12.000 s of sound as an MP3 (its encoder delay and padding trimmed)
// is 3600 packs, not the container's 12.04 s.
TEST_F(LoaderVerbs, AnMp3OfTwelveSecondsIsThirtySixHundredPacks) {
    ASSERT_TRUE(testing_support::MakeSine(dir.File("twelve.mp3"), 440, 12));
    // 24000 zero bytes are 1000 empty packs; the loader pads them out to the 3600 packs of the
    // sound.
    testing_support::WriteBytes(dir.File("twelve.cdg"), Bytes(24 * 1000));
    const ProcessResult info = Gstool({"info", dir.File("twelve.cdg")});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("packs:    3600 (00:12 : 000)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("total:    0:12.000 (12000 ms)"), std::string::npos) << info.out;
    const ProcessResult render =
        Gstool({"audio", "render", dir.File("twelve.mp3"), "-o", dir.File("twelve.wav")});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    // 12 s × 44100 frames is 529200 frames, and each frame holds two interleaved channel samples,
    // which gives 1058400 samples.
    EXPECT_EQ(testing_support::ReadWavSamples(dir.File("twelve.wav")).size(), 2u * 529200);
}

// Inputs that are no regular file, cannot be read or are no archive are refused at once with
// the reason, by info and by play alike.
TEST_F(LoaderVerbs, InputsThatCannotBeReadAreRefusedAtOnce) {
    // Opening a FIFO for reading can block until a writer appears; the time check below catches a
    // loader that waits instead of refusing.
    ASSERT_EQ(::mkfifo(dir.File("fifo.cdg").c_str(), 0600), 0);
    testing_support::WriteBytes(dir.File("locked.cdg"), Bytes(2400));
    ::chmod(dir.File("locked.cdg").c_str(), 0);
    // Three hundred 'x' bytes are long enough to look at, yet carry no zip structure.
    testing_support::WriteBytes(dir.File("text.zip"), Bytes(300, 'x'));
    struct Case {
        std::string path;
        std::string message;
    };
    std::vector<Case> cases = {
        {dir.File("fifo.cdg"), dir.File("fifo.cdg") + ": Not a regular file"},
        {dir.File("text.zip"), dir.File("text.zip") + ": Not a zip archive"},
    };
    if (::geteuid() != 0) {  // root reads any file
        cases.push_back({dir.File("locked.cdg"), dir.File("locked.cdg") + ": Permission denied"});
    }
    for (const Case& c : cases) {
        for (const char* verb : {"info", "play"}) {
            const auto start = std::chrono::steady_clock::now();
            const ProcessResult result = Gstool({verb, c.path});
            // Each refusal must come well within five seconds, for both info and play.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            EXPECT_EQ(result.exitCode, 1) << verb << " " << c.path;
            // The message is compared in full: the path, a colon and the reason, then one newline.
            EXPECT_EQ(result.err, c.message + "\n") << verb;
        }
    }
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
    // Exit code 1 is for inputs that cannot be loaded; 2 is for a bad command line, such as a
    // missing -o or a --key that is not a number.
    const Case cases[] = {
        {{"audio", "render", dir.File("gone.mp3"), "-o", dir.File("o.wav")}, 1, "File not found: "},
        {{"audio", "render", dir.File("noise.mp3"), "-o", dir.File("o.wav")},
         1,
         "Invalid file format: " + dir.File("noise.mp3")},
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
    // Samples / 2 channels / 44100 frames per second gives seconds: the 3 s sound at --speed 50
    // must render to 2 s within 0.02 s.
    EXPECT_NEAR(testing_support::ReadWavSamples(dir.File("o.wav")).size() / 2 / 44100.0, 2.0, 0.02);
}

}  // namespace
