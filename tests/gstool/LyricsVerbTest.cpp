// gstool lyrics: tracks built from timed lyrics and a sound file as .zip, .cdg and .bin,
// lyrics converted between formats, and the inputs it refuses.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "cdg/TrackGeometry.h"
#include "platform/zip/ZipArchive.h"
#include "tests/gstool/GstoolRun.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::Gstool;
using testing_support::ProcessResult;

// Each line carries a line time and per-syllable times: 4 + 4 + 3 = 11 syllables on 3 lines, all
// ending by 9 s, inside the 12 s sound.
constexpr const char* Lyrics =
    "[ti:Verb Song]\n[ar:The Testers]\n"
    "[00:02.00]<00:02.00>Sing <00:02.50>a<00:02.80>long <00:03.20>now<00:04.00>\n"
    "[00:04.50]P2: <00:04.50>The <00:05.00>se<00:05.30>cond <00:05.80>voice<00:06.50>\n"
    "[00:07.00]P1+P2: <00:07.00>Both <00:07.50>of <00:08.00>us<00:09.00>\n";

class LyricsVerb : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::WriteBytes(lyrics, Bytes(Lyrics, Lyrics + std::strlen(Lyrics)));
        ASSERT_TRUE(testing_support::MakeSine(sound, 440, 12));
    }

    // Extra options go after the fixed arguments, so a refusal case can add its own flags to an
    // otherwise valid build.
    ProcessResult Build(const std::string& output, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"lyrics", "build", lyrics, "--audio", sound, "-o", output};
        args.insert(args.end(), more.begin(), more.end());
        return Gstool(args);
    }

    // dir must be declared before lyrics and sound, because their initializers call dir.File and
    // members are built in declaration order.
    testing_support::TempDir dir;
    std::string lyrics = dir.File("song.lrc");
    std::string sound = dir.File("song.ogg");
};

// 12 seconds of sound: the track covers them.
constexpr std::int64_t SoundPacks = 12 * cdg::PacksPerSecond;

TEST_F(LyricsVerb, AZipHoldsTheCdgAndTheSoundAsGiven) {
    const ProcessResult built = Build(dir.File("out.zip"));
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // The summary starts with the output path, then the counts; the pack total is left out of this
    // check and only the rest of the line is checked.
    EXPECT_TRUE(built.out.starts_with(dir.File("out.zip") + ": 11 syllables, 1 pages, "))
        << built.out;
    EXPECT_NE(built.out.find(" packs used, 0 late syllables\n"), std::string::npos) << built.out;

    auto zip = archive::ZipArchive::Open(dir.File("out.zip"));
    ASSERT_TRUE(zip);
    // The archive holds exactly the graphics and the sound, in that order, each named after the
    // output's stem.
    ASSERT_EQ(zip->Members().size(), 2u);
    EXPECT_EQ(zip->Members()[0].name, "out.cdg");
    EXPECT_EQ(zip->Members()[1].name, "out.ogg");
    // Each read is capped at 1 << 24 bytes (16 MiB), far above what these test files hold.
    const auto cdg = zip->Read(zip->Members()[0], 1 << 24);
    const auto ogg = zip->Read(zip->Members()[1], 1 << 24);
    ASSERT_TRUE(cdg && ogg);
    EXPECT_EQ(cdg->size() % cdg::PackBytes, 0u);
    // The graphics are whole packs and cover at least the 3600 packs of the sound.
    EXPECT_GE(static_cast<std::int64_t>(cdg->size() / cdg::PackBytes), SoundPacks);
    // The sound is stored byte for byte as given, not re-encoded.
    EXPECT_EQ(*ogg, testing_support::ReadBytes(sound));

    // The player's loader takes it as it takes any track.
    const ProcessResult info = Gstool({"info", dir.File("out.zip")});
    EXPECT_EQ(info.exitCode, 0) << info.err;
}

TEST_F(LyricsVerb, ACdgComesWithTheSoundBesideItAndABinCarriesTheSameGraphics) {
    const ProcessResult cdgBuilt = Build(dir.File("out.cdg"));
    ASSERT_EQ(cdgBuilt.exitCode, 0) << cdgBuilt.err;
    // Building a .cdg also writes the sound next to it under the output's stem.
    EXPECT_EQ(testing_support::ReadBytes(dir.File("out.ogg")), testing_support::ReadBytes(sound));
    const Bytes cdg = testing_support::ReadBytes(dir.File("out.cdg"));

    const ProcessResult binBuilt = Build(dir.File("out.bin"));
    ASSERT_EQ(binBuilt.exitCode, 0) << binBuilt.err;
    const Bytes bin = testing_support::ReadBytes(dir.File("out.bin"));
    ASSERT_EQ(bin.size() % cdg::SectorBytes, 0u);
    // Each sector carries 4 packs, so the pack count is the sector count × 4.
    const auto packs = static_cast<std::int64_t>(bin.size() / cdg::SectorBytes * 4);
    EXPECT_GE(packs, SoundPacks);
    // Rounding up to whole sectors may add a few packs, but fewer than 8 past the sound.
    EXPECT_LT(packs, SoundPacks + 8);
    bool sounding = false;
    for (std::int64_t p = 0; p < packs; ++p) {
        const auto graphics = bin.begin() + static_cast<std::ptrdiff_t>(cdg::BinPackOffset(p));
        const Bytes pack(graphics, graphics + cdg::PackBytes);
        const std::size_t at = static_cast<std::size_t>(cdg::CdgPackOffset(p));
        // Past the end of the .cdg, the .bin must carry zero packs.
        const Bytes expected =
            at < cdg.size() ? Bytes(cdg.begin() + static_cast<std::ptrdiff_t>(at),
                                    cdg.begin() + static_cast<std::ptrdiff_t>(at) + cdg::PackBytes)
                            : Bytes(cdg::PackBytes, 0);
        ASSERT_EQ(pack, expected) << "pack " << p;
        // At least one sector must hold non-zero audio, which shows the sound was written into the
        // image and not left silent.
        sounding = sounding || bin[static_cast<std::size_t>(cdg::BinAudioOffset(p)) + 100] != 0;
    }
    EXPECT_TRUE(sounding);
}

TEST_F(LyricsVerb, ConvertWritesLrcAndAssThatReadBackAlike) {
    const ProcessResult toAss = Gstool({"lyrics", "convert", lyrics, dir.File("song.ass")});
    ASSERT_EQ(toAss.exitCode, 0) << toAss.err;
    EXPECT_EQ(toAss.out, dir.File("song.ass") + ": 3 lines, 11 syllables\n");
    ASSERT_EQ(Gstool({"lyrics", "convert", dir.File("song.ass"), dir.File("back.lrc")}).exitCode,
              0);
    ASSERT_EQ(Gstool({"lyrics", "convert", lyrics, dir.File("direct.lrc")}).exitCode, 0);
    // LRC → ASS → LRC must give the same bytes as converting the LRC straight to LRC, so nothing
    // is lost on the way through ASS.
    EXPECT_EQ(testing_support::ReadBytes(dir.File("back.lrc")),
              testing_support::ReadBytes(dir.File("direct.lrc")));
}

TEST_F(LyricsVerb, WhatAFileHoldsThatCannotBeTakenIsNamedByLine) {
    const std::string text = std::string(Lyrics) + "no time on this line\n";
    testing_support::WriteBytes(lyrics, Bytes(text.begin(), text.end()));
    // The bad line does not stop the build: it still exits with 0 and only warns.
    const ProcessResult built = Build(dir.File("out.zip"));
    EXPECT_EQ(built.exitCode, 0) << built.err;
    EXPECT_NE(built.err.find(lyrics + ":6: "), std::string::npos) << built.err;
}

struct Refusal {
    const char* name;
    std::vector<std::string> options;
    const char* output;
    int exitCode;
    const char* message;
};

// gtest prints each failing parameter by its name rather than as a raw byte dump of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class LyricsRefusals : public LyricsVerb, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LyricsRefusals, RefuseAndLeaveTheOutputAsItWas) {
    const Refusal& refusal = GetParam();
    const std::string output = dir.File(refusal.output);
    const Bytes before = {1, 2, 3};
    // The output already exists with known bytes; a refused build must leave them unchanged.
    testing_support::WriteBytes(output, before);
    const ProcessResult built = Build(output, refusal.options);
    EXPECT_EQ(built.exitCode, refusal.exitCode) << built.err;
    EXPECT_NE(built.err.find(refusal.message), std::string::npos) << built.err;
    EXPECT_EQ(testing_support::ReadBytes(output), before);
}

// Bad option values exit with 2 before any work starts; a font that is missing or does not fit
// exits with 1 once it is looked at.
const Refusal Refusals[] = {
    {"ColourNotRgb", {"--sung", "red"}, "out.zip", 2, "#RRGGBB"},
    {"SizeOutOfRange", {"--size", "200"}, "out.zip", 2, "--size takes 8 to 96"},
    {"FontTooLargeForTheLines", {"--size", "60", "--lines", "4"}, "out.zip", 1, "too large"},
    {"NoSuchFont", {"--font", "No Such Font Family"}, "out.zip", 1, "No font file or installed"},
    {"OutputOfAnotherKind", {}, "out.mp4", 1, "Not a Valid File"},
};

INSTANTIATE_TEST_SUITE_P(Gstool, LyricsRefusals, ::testing::ValuesIn(Refusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             // The case name becomes the test name suffix, so each name must be a
                             // unique valid identifier.
                             return info.param.name;
                         });

TEST_F(LyricsVerb, RefusesUntimedLyricsAndASoundThatIsNot) {
    // A text file without times serves both as untimed lyrics and as an audio input that is not
    // sound.
    testing_support::WriteBytes(dir.File("plain.txt"), Bytes{'L', 'a', '/', 'l', 'a', '\n'});
    const ProcessResult untimed = Gstool(
        {"lyrics", "build", dir.File("plain.txt"), "--audio", sound, "-o", dir.File("a.zip")});
    EXPECT_EQ(untimed.exitCode, 1);
    EXPECT_NE(untimed.err.find("has no time"), std::string::npos) << untimed.err;

    const ProcessResult noSound = Gstool(
        {"lyrics", "build", lyrics, "--audio", dir.File("plain.txt"), "-o", dir.File("b.zip")});
    EXPECT_EQ(noSound.exitCode, 1);
    EXPECT_NE(noSound.err.find("Not a sound file"), std::string::npos) << noSound.err;
    // Neither refusal may create its output file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.zip")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.zip")));
}

}  // namespace
