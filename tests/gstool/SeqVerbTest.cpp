// gstool seq: sequences built into one track, checked byte by byte.

#include <gtest/gtest.h>

#include <filesystem>

#include "cdg/PackWriters.h"
#include "tests/gstool/GstoolRun.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"

namespace {

using testing_support::Bytes;
using testing_support::Gstool;
using testing_support::ProcessResult;
using namespace track_fixtures;

// Each fixture track is built from its own id, so every pack and audio frame in the output can be
// traced to the track it came from.
constexpr int BaseId = 1;
constexpr int BinLineId = 2;
constexpr int CdgLineId = 3;

void WriteText(const std::string& path, const std::string& text) {
    testing_support::WriteBytes(path, Bytes(text.begin(), text.end()));
}

class SeqVerb : public ::testing::Test {
protected:
    // Writes the bytes under the temporary folder and returns the full path.
    std::string Make(const std::string& name, const Bytes& bytes) {
        testing_support::WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    // A .seq over a .bin base ("Use Graphics and Audio"), palettes flag as given, with a
    // .bin line (Audio checked) at gap 1500 and a .cdg line at gap `cdgGap` after it.
    std::string TwoTracksOverABin(bool palettes, int cdgGap = 600) {
        const std::string base = Make("base.bin", BinOf(BaseId, 6000));
        const std::string bin = Make("my songs/first.bin", BinOf(BinLineId, 1000));
        const std::string cdg = Make("my songs/second.cdg", CdgOf(CdgLineId, 800));
        // Each line is gap/flag/path; the first gap counts from the base's start and the next from
        // the end of the line before, so with lead-in 300 the lines land at 300 + 1500 = 1800 and
        // 2800 + 600 = 3400.
        WriteText(dir.File("s.seq"), "[Sequence]\r\n" + base + "\r\n0/0/1/" +
                                         (palettes ? "1" : "0") + "\r\n2\r\n1500/1/" + bin +
                                         "\r\n" + std::to_string(cdgGap) + "/1/" + cdg + "\r\n");
        return dir.File("s.seq");
    }
    // The subfolder must exist before Make writes into it, and its name puts a space in both line
    // paths.
    SeqVerb() { std::filesystem::create_directory(dir.File("my songs")); }
    testing_support::TempDir dir;
};

TEST_F(SeqVerb, TwoTracksOverABinBase) {
    const std::string seq = TwoTracksOverABin(false);
    const ProcessResult result =
        Gstool({"seq", "build", seq, "-o", dir.File("out.bin"), "--leadin", "300"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Bytes out = testing_support::ReadBytes(dir.File("out.bin"));

    // Base at 300-6299; the .bin line at 1800-2799 with its audio; the .cdg line at
    // 3400-4199 over the base's audio.
    ASSERT_EQ(out.size(), cdg::BinBytesFor(6300));
    for (std::int64_t q = 0; q < 6300; ++q) {
        Bytes pack(24, 0);
        Bytes audio(588, 0);
        // Later assignments win, as a line sits over the base; the .cdg line sets only the pack,
        // so the base's audio stays under it.
        if (q >= 300) {
            pack = Packed(SourcePack(BaseId, q - 300));
            audio = SourceAudio(BaseId, q - 300);
        }
        if (q >= 1800 && q < 2800) {
            pack = Packed(SourcePack(BinLineId, q - 1800));
            audio = SourceAudio(BinLineId, q - 1800);
        }
        if (q >= 3400 && q < 4200) {
            pack = Packed(SourcePack(CdgLineId, q - 3400));
        }
        ASSERT_EQ(PackAt(out, true, q), pack) << "pack " << q;
        ASSERT_EQ(AudioAt(out, q), audio) << "audio of pack " << q;
    }

    const ProcessResult shown = Gstool({"seq", "show", seq});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // Times are seconds : packs at 300 per second, without the lead-in: gap 600 = 2 s + 0, start
    // 3100 = 10 s + 100, length 800 = 2 s + 200, end 3900 = 13 s + 0.
    EXPECT_NE(shown.out.find("00:02 : 000  00:10 : 100  00:02 : 200  00:13 : 000  yes   " +
                             dir.File("my songs/second.cdg")),
              std::string::npos)
        << shown.out;
}

TEST_F(SeqVerb, PalettesFromTrackData) {
    const std::string seq = TwoTracksOverABin(true);
    const std::string trk = dir.File("t.trk");
    // The last field of each row is its start pack, 0 and 5000.
    WriteText(trk,
              "[TrackData]\r\n2\r\n"
              "255/255/255/255/255/255/255/255/0/0/0/0/0/0/0/0/0\r\n"
              "0/0/0/0/0/0/0/0/15/15/15/15/15/15/15/15/5000\r\n0\r\n0\r\n");
    const ProcessResult result = Gstool(
        {"seq", "build", seq, "-o", dir.File("out.bin"), "--palettes", trk, "--leadin", "300"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Bytes out = testing_support::ReadBytes(dir.File("out.bin"));
    // The same rows as PaletteList values, to get the packs Get_Pal_Pack writes for them.
    cdg::PaletteList rows(2);
    rows[0].colours.fill(255);
    rows[0].holds = {true, false};
    rows[1].startPack = 5000;
    rows[1].colours.fill(15);
    rows[1].holds = {false, true};
    cdg::PaletteSources sources;
    sources.rows = &rows;
    // Row 1 lands at lead-in 300 + 0 and takes one pack, so pack 301 is the base's second pack
    // again.
    EXPECT_EQ(PackAt(out, true, 300), Packed(cdg::Get_Pal_Pack(0, 1, sources)));
    EXPECT_EQ(PackAt(out, true, 301), Packed(SourcePack(BaseId, 1)));
    // Row 2 lands at 300 + 5000; the palette pack replaces only graphics, and the audio there is
    // still the base's pack 5000.
    EXPECT_EQ(PackAt(out, true, 5300), Packed(cdg::Get_Pal_Pack(1, 2, sources)));
    EXPECT_EQ(AudioAt(out, 5300), SourceAudio(BaseId, 5000));

    // The .cdg line moved to 6400-7199, past the base's end: a row at 6050 lands at 6350
    // between the two; a row at 7000 lies past the track and is named.
    const std::string late = TwoTracksOverABin(true, 3600);
    WriteText(trk,
              "[TrackData]\r\n2\r\n"
              "255/255/255/255/255/255/255/255/0/0/0/0/0/0/0/0/6050\r\n"
              "0/0/0/0/0/0/0/0/15/15/15/15/15/15/15/15/7000\r\n0\r\n0\r\n");
    const ProcessResult named = Gstool(
        {"seq", "build", late, "-o", dir.File("late.bin"), "--palettes", trk, "--leadin", "300"});
    ASSERT_EQ(named.exitCode, 0) << named.err;
    // A row past the end is reported on stderr and skipped, yet the build still succeeds.
    EXPECT_NE(named.err.find("Palette row 2 starts past the end of the track and was not written."),
              std::string::npos)
        << named.err;
    const Bytes longer = testing_support::ReadBytes(dir.File("late.bin"));
    ASSERT_EQ(longer.size(), cdg::BinBytesFor(7200));
    EXPECT_EQ(PackAt(longer, true, 6350), Packed(cdg::Get_Pal_Pack(0, 1, sources)));
    // Between the base's end and the .cdg line there is no audio, so pack 6350 holds silence.
    EXPECT_EQ(AudioAt(longer, 6350), Bytes(588, 0));
    EXPECT_EQ(PackAt(longer, true, 6400), Packed(SourcePack(CdgLineId, 0)));
}

TEST_F(SeqVerb, RefusesAndExplains) {
    const std::string palettesSeq = TwoTracksOverABin(true);
    const std::string line = Make("line.cdg", CdgOf(CdgLineId, 10));
    const std::string bad = Make("bad.cdg", Bytes(10));
    // Sequence files with base flags 1/0/0/0, the given line count and the given lines; the base
    // may be empty.
    const auto seqFile = [&](const std::string& name, const std::string& base,
                             const std::string& lines, int count) {
        WriteText(dir.File(name), "[Sequence]\r\n" + base + "\r\n1/0/0/0\r\n" +
                                      std::to_string(count) + "\r\n" + lines);
        return dir.File(name);
    };
    const std::string header = dir.File("header.seq");
    // The section header is [Sequences], not [Sequence], so the file is refused as a whole.
    WriteText(header, "[Sequences]\r\n\r\n1/0/0/0\r\n0\r\n");
    const std::string good = seqFile("good.seq", "", "0/1/" + line + "\r\n", 1);
    const std::string out = dir.File("o.cdg");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // short.seq announces two lines but holds one; good has no base, so --palettes is refused;
    // palettesSeq sets the palettes flag without --palettes; range errors and a missing -o exit 2.
    const Case cases[] = {
        {{"seq", "build", dir.File("none.seq"), "-o", out}, 1, "No such file or directory"},
        {{"seq", "build", header, "-o", out}, 1, "Not a Valid File:\n" + header + "\n"},
        {{"seq", "build", seqFile("empty.seq", "", "", 0), "-o", out},
         1,
         "Please select files to add to your Sequence"},
        {{"seq", "build", seqFile("bad.seq", "", "0/1/" + bad + "\r\n", 1), "-o", out},
         1,
         "Not a Valid File:\n" + bad},
        {{"seq", "build", seqFile("short.seq", "", "0/1/" + line + "\r\n", 2), "-o", out},
         1,
         "Not a Valid File:\n" + dir.File("short.seq") + "\n"},
        {{"seq", "build", good, "-o", dir.File("o.wav")},
         1,
         "Not a Valid File:\n" + dir.File("o.wav")},
        {{"seq", "build", good, "-o", out, "--palettes", dir.File("t.trk")},
         1,
         "Tracks Window Palettes need a CD+G or BIN base file"},
        {{"seq", "build", palettesSeq, "-o", out}, 1, "give them with --palettes"},
        {{"seq", "build", good, "-o", out, "--leadin", "-1"}, 2, "--leadin takes 0 to 1799999"},
        {{"seq", "build", good}, 2, "needs -o"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Gstool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[2];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // No refusal leaves o.cdg behind.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.args[2];
    }
}

}  // namespace
