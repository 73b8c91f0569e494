// gstool bin: .bin tracks from .cdg and WAV files and back.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/gstool/GstoolRun.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::Gstool;
using testing_support::ProcessResult;

class BinVerb : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

TEST_F(BinVerb, RefusesAndExplains) {
    const std::string odd = dir.File("odd.cdg");
    // 50 bytes of value 9, which is not a whole number of 24-byte packs.
    testing_support::WriteBytes(odd, Bytes(50, 9));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Usage mistakes (no input, a bad --mode, an unknown command) exit 2, and unusable files exit
    // 1. Creating to a name ending in .wav is refused with that output named.
    const Case cases[] = {
        {{"bin", "create", "--cdg", odd, "-o", dir.File("o.bin")},
         1,
         "Please select a valid CD+G File to add to your BIN file."},
        {{"bin", "create", "--wav", dir.File("none.wav"), "-o", dir.File("o.bin")},
         1,
         "WAV file does not exist\n" + dir.File("none.wav") +
             "\nPlease select a valid WAV File to add to your BIN file."},
        {{"bin", "create", "--cdg", odd, "-o", dir.File("o.wav")},
         1,
         "Not a Valid File:\n" + dir.File("o.wav")},
        {{"bin", "extract", odd}, 1, "Not a Valid File:\n" + odd},
        {{"bin", "extract", dir.File("none.bin"), "--cdg", dir.File("o.cdg")},
         1,
         "Please select a valid BIN File you want to extract from."},
        {{"bin", "create"}, 2, "needs --cdg and/or --wav"},
        {{"bin", "create", "--cdg", odd, "--mode", "all"}, 2, "--mode takes both, cdg or wav"},
        {{"frobnicate"}, 2, "no command frobnicate"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Gstool(c.args);
        // c.args[0] labels a failing case by its verb.
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // No case may leave any of the outputs it named.
    for (const char* name : {"o.bin", "o.wav", "o.cdg"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    }
}

TEST_F(BinVerb, BinCreateAndExtractRoundTrip) {
    // 30 packs of 24 bytes, filled from a fixed seed so every run writes the same bytes.
    Bytes cdg(24 * 30);
    std::mt19937 random(3);
    for (auto& b : cdg) {
        b = static_cast<std::uint8_t>(random());
    }
    // 588 bytes of audio for each of the 30 packs.
    const Bytes audio = testing_support::AudioPattern(588 * 30);
    testing_support::WriteBytes(dir.File("s.cdg"), cdg);
    testing_support::WriteBytes(dir.File("s.wav"), testing_support::WavFileBytes(audio));
    ProcessResult result = Gstool({"bin", "create", "--cdg", dir.File("s.cdg"), "--wav",
                                   dir.File("s.wav"), "-o", dir.File("s.bin")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // 30 packs round up to 32, which is eight sectors of four packs. Each sector holds 96 pack
    // bytes (32 × 24 / 8) and 2352 audio bytes (32 × 588 / 8), 2448 in all.
    EXPECT_EQ(testing_support::ReadBytes(dir.File("s.bin")).size(), 8u * 2448u);

    result = Gstool({"bin", "extract", dir.File("s.bin"), "--cdg", dir.File("x.cdg"), "--wav",
                     dir.File("x.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Extraction returns the padding too: two packs of zeros on the .cdg, and two 588-byte blocks
    // of zero audio on the WAV.
    Bytes expectedCdg = cdg;
    expectedCdg.resize(32 * 24, 0);  // whole sectors
    EXPECT_EQ(testing_support::ReadBytes(dir.File("x.cdg")), expectedCdg);
    Bytes expectedAudio = audio;
    expectedAudio.resize(32 * 588, 0);
    EXPECT_EQ(testing_support::ReadBytes(dir.File("x.wav")),
              testing_support::WavFileBytes(expectedAudio));
}

}  // namespace
