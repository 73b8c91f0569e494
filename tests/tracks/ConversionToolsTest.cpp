/*
 * Tests of the track conversion tools on files in a temporary folder. From the sizes checked here,
 * a BIN sector is 2448 bytes: 2352 bytes of audio and then 96 bytes holding four 24-byte packs, so
 * one pack goes with 588 bytes of audio. CreateBin must round up to whole sectors and ExtractBin
 * must split sectors back into CD+G and WAV. Each refusal must throw cdg::Refused with exact
 * messages and leave no output file behind. TrackBoxes tests cover how one chosen name sets the
 * names of all three files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "author/tracks/ConversionTools.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using tracks::CombineMode;
using tracks::SplitMode;

class ConversionTools : public ::testing::Test {
protected:
    // Writes the bytes under the test's folder and returns that path.
    std::string Make(const std::string& name, const Bytes& bytes) {
        WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    std::string WavOfPacks(const std::string& name, int packs) {
        // 588 bytes of audio per pack, so 4 packs fill exactly one 2352-byte audio sector.
        return Make(name,
                    testing_support::WavFileBytes(testing_support::AudioPattern(588u * packs)));
    }
    // Each test gets its own folder, removed when the fixture is destroyed.
    testing_support::TempDir dir;
};

TEST_F(ConversionTools, CreateGivesWholeSectors) {
    // 240 bytes are 10 packs of 24; 192 bytes are 8 packs.
    const std::string cdg10 = Make("ten.cdg", Bytes(240, 9));
    const std::string cdg8 = Make("eight.cdg", Bytes(192, 9));
    const std::string wav1 = WavOfPacks("one.wav", 4);
    const std::string wav20 = WavOfPacks("twenty.wav", 20);
    struct Case {
        std::string name;
        CombineMode mode;
        std::string cdg, wav;
        std::size_t sectors;
    };
    // The expected sector counts: 10 packs round up to 3 sectors of 4; 4 packs of audio fit in 1;
    // with 8 CD+G packs and 20 packs of audio, the longer input gives 5.
    const Case cases[] = {
        {"CDG >> BIN of 10 packs", CombineMode::CdgOnly, cdg10, "", 3},
        {"WAV >> BIN of one sector", CombineMode::WavOnly, "", wav1, 1},
        {"CDG + WAV >> BIN, the audio longer", CombineMode::CdgAndWav, cdg8, wav20, 5},
    };
    for (const Case& c : cases) {
        // Every case writes the same path, so each CreateBin must replace the previous file.
        const std::string bin = dir.File("out.bin");
        tracks::CreateBin(c.mode, c.cdg, c.wav, bin);
        const Bytes out = ReadBytes(bin);
        ASSERT_EQ(out.size(), c.sectors * 2448) << c.name;
        if (c.mode == CombineMode::CdgOnly) {
            // CD+G only: the audio part of the first sector is silence.
            EXPECT_TRUE(
                std::all_of(out.begin(), out.begin() + 2352, [](auto b) { return b == 0; }));
            // Pack 9 is the file's last and holds 9; pack 10 is padding and holds 0.
            EXPECT_EQ(out[cdg::BinPackOffset(9)], 9);
            EXPECT_EQ(out[cdg::BinPackOffset(10)], 0);
        }
        if (c.mode == CombineMode::WavOnly) {
            // WAV only: everything from the first subcode area onward, here all of its 96 bytes,
            // is zero.
            EXPECT_TRUE(std::all_of(out.begin() + 2352, out.end(), [](auto b) { return b == 0; }));
        }
        if (c.mode == CombineMode::CdgAndWav) {
            EXPECT_EQ(out[cdg::BinPackOffset(7)], 9);
            EXPECT_EQ(out[cdg::BinPackOffset(8)], 0);
            // Audio for pack 19 lies past the end of the CD+G and must still match the pattern at
            // byte 19 * 588.
            EXPECT_EQ(out[cdg::BinAudioOffset(19)],
                      testing_support::AudioPattern(588 * 20)[19 * 588]);
        }
    }
}

TEST_F(ConversionTools, ExtractGivesPacksAndAudioBack) {
    Bytes bin;
    const Bytes audio = testing_support::AudioPattern(3 * 2352);
    for (int s = 0; s < 3; ++s) {
        bin.insert(bin.end(), audio.begin() + s * 2352, audio.begin() + (s + 1) * 2352);
        // Each sector's 96 subcode bytes are filled with its number, 1 to 3, so the extracted CD+G
        // shows which sector each byte came from.
        bin.insert(bin.end(), 96, static_cast<std::uint8_t>(s + 1));
    }
    const std::string binPath = Make("in.bin", bin);
    tracks::ExtractBin(SplitMode::CdgAndWav, binPath, dir.File("x.cdg"), dir.File("x.wav"));
    const Bytes cdg = ReadBytes(dir.File("x.cdg"));
    // 3 sectors of 96 bytes give 288 bytes: the first from sector 1, the last from sector 3.
    ASSERT_EQ(cdg.size(), 288u);
    EXPECT_EQ(cdg[0], 1);
    EXPECT_EQ(cdg[287], 3);
    const Bytes wav = ReadBytes(dir.File("x.wav"));
    // A 44-byte header plus 3 * 2352 = 7056 bytes of audio, unchanged.
    ASSERT_EQ(wav.size(), 44u + 7056u);
    EXPECT_EQ(Bytes(wav.begin() + 44, wav.end()), audio);

    // Only the CD+G: no WAV name is needed.
    std::filesystem::remove(dir.File("x.cdg"));
    // With CdgOnly an empty WAV name is accepted.
    tracks::ExtractBin(SplitMode::CdgOnly, binPath, dir.File("x.cdg"), "");
    EXPECT_EQ(ReadBytes(dir.File("x.cdg")).size(), 288u);
}

TEST_F(ConversionTools, RefusalsExplainThemselvesAndWriteNothing) {
    const std::string goodCdg = Make("good.cdg", Bytes(48, 9));
    // 50 bytes are not a whole number of 24-byte packs.
    const std::string oddCdg = Make("odd.cdg", Bytes(50, 9));
    const std::string emptyCdg = Make("empty.cdg", {});
    const std::string goodWav = WavOfPacks("good.wav", 4);
    const std::string monoWav = Make("mono.wav", [] {
        Bytes wav = testing_support::WavFileBytes(Bytes(100));
        // Offset 22 of the standard 44-byte header is the channel count; 1 makes the file mono.
        wav[22] = 1;
        return wav;
    }());
    const std::string goodBin = Make("good.bin", Bytes(2448, 0));
    // 2000 bytes are less than one 2448-byte sector.
    const std::string shortBin = Make("short.bin", Bytes(2000, 0));
    const std::string out = dir.File("out.bin");
    const std::string cdgMessage = "Please select a valid CD+G File to add to your BIN file.";
    const std::string wavMessage = "Please select a valid WAV File to add to your BIN file.";
    struct Case {
        std::string name;
        std::function<void()> run;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"cdg not whole packs",
         [&] { tracks::CreateBin(CombineMode::CdgOnly, oddCdg, "", out); },
         {"Not a Valid File:\n" + oddCdg, cdgMessage}},
        {"cdg empty",
         [&] { tracks::CreateBin(CombineMode::CdgAndWav, emptyCdg, goodWav, out); },
         {"Not a Valid File:\n" + emptyCdg, cdgMessage}},
        {"cdg missing",
         [&] { tracks::CreateBin(CombineMode::CdgOnly, dir.File("no.cdg"), "", out); },
         {"Not a Valid File:\n" + dir.File("no.cdg"), cdgMessage}},
        {"no cdg chosen",
         [&] { tracks::CreateBin(CombineMode::CdgOnly, "", "", out); },
         {cdgMessage}},
        {"wav missing",
         [&] { tracks::CreateBin(CombineMode::WavOnly, "", dir.File("no.wav"), out); },
         {std::string(cdg::WavMissingMessage) + "\n" + dir.File("no.wav"), wavMessage}},
        {"wav mono",
         [&] { tracks::CreateBin(CombineMode::CdgAndWav, goodCdg, monoWav, out); },
         {std::string(cdg::WavFormatMessage) + "\n" + monoWav, wavMessage}},
        {"no bin name",
         [&] { tracks::CreateBin(CombineMode::CdgOnly, goodCdg, "", ""); },
         {"Please select a name for the BIN File you want to create."}},
        {"bin not whole sectors",
         [&] { tracks::ExtractBin(SplitMode::CdgOnly, shortBin, dir.File("o.cdg"), ""); },
         {"Not a Valid File:\n" + shortBin,
          "Please select a valid BIN File you want to extract from."}},
        {"no cdg name",
         [&] { tracks::ExtractBin(SplitMode::CdgAndWav, goodBin, "", dir.File("o.wav")); },
         {"Please select a name for the CD+G File you want to extract."}},
        {"no wav name",
         [&] { tracks::ExtractBin(SplitMode::CdgAndWav, goodBin, dir.File("o.cdg"), ""); },
         {"Please select a name for the WAV File you want to extract."}},
        {"wav name not .wav",
         [&] { tracks::ExtractBin(SplitMode::WavOnly, goodBin, "", dir.File("o.mp3")); },
         {"Please select a name for the WAV File you want to extract."}},
        {"wrong box extension",
         [&] { tracks::CheckChosenPath(tracks::TrackBox::Wav, "/x/song.txt"); },
         {"Not a Valid File:\n/x/song.txt"}},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            // Reached only if run returned without throwing.
            ADD_FAILURE() << c.name << " was not refused";
        } catch (const cdg::Refused& refused) {
            // The messages are compared as a whole list, in order.
            EXPECT_EQ(refused.Messages(), c.messages) << c.name;
        }
        // Every case must be refused, so none of these files should ever exist; a case that wrote
        // one shows up at that case.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.File("o.cdg"))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.File("o.wav"))) << c.name;
    }
}

TEST(TrackBoxes, IdenticalFilenamesNameAllThreeFiles) {
    tracks::TrackBoxes boxes;
    boxes.Choose(tracks::TrackBox::Wav, "/x/take one.wav");
    EXPECT_EQ(boxes.Path(tracks::TrackBox::Wav), "/x/take one.wav");
    EXPECT_EQ(boxes.Path(tracks::TrackBox::Cdg), "");

    // With identical names set, one choice names all three boxes after its folder and stem. The
    // extension is replaced and lowercased, and a dot in the folder name is kept.
    boxes.identicalNames = true;
    boxes.Choose(tracks::TrackBox::Cdg, "/x/my.songs/song.CDG");
    EXPECT_EQ(boxes.paths,
              (std::array<std::string, 3>{"/x/my.songs/song.cdg", "/x/my.songs/song.wav",
                                          "/x/my.songs/song.bin"}));
    // A .cdg chosen for the BIN box is refused, and the box keeps its previous path.
    EXPECT_THROW(boxes.Choose(tracks::TrackBox::Bin, "/x/other.cdg"), cdg::Refused);
    EXPECT_EQ(boxes.Path(tracks::TrackBox::Bin), "/x/my.songs/song.bin");

    // A sound for Create to convert keeps its own name; the others follow it.
    boxes.Choose(tracks::TrackBox::Wav, "/y/live.FLAC");
    EXPECT_EQ(boxes.paths,
              (std::array<std::string, 3>{"/y/live.cdg", "/y/live.FLAC", "/y/live.bin"}));

    // Ticking the box afterwards names the others after the last choice.
    tracks::TrackBoxes later;
    later.ShareLastName();
    // With nothing chosen yet, sharing the name leaves all three paths empty.
    EXPECT_EQ(later.paths, (std::array<std::string, 3>{}));
    later.Choose(tracks::TrackBox::Cdg, "/z/a.cdg");
    later.Choose(tracks::TrackBox::Bin, "/z/b.bin");
    // The last choice, b.bin, names the others, not the earlier a.cdg.
    later.ShareLastName();
    EXPECT_EQ(later.paths, (std::array<std::string, 3>{"/z/b.cdg", "/z/b.wav", "/z/b.bin"}));
}

}  // namespace
