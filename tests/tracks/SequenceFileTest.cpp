/*
 * Tests reading and writing .seq files, the text form of a SequenceModel. A file holds a header,
 * the base path, four slash-separated flags, a line count, then one "gap/flag/path" entry per
 * line. Loading reads the files the entries name to learn their lengths, and returns messages for
 * files it cannot use. Text it cannot parse is refused with cdg::Refused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "author/tracks/SequenceFile.h"
#include "cdg/Refused.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using tracks::BaseParts;
using tracks::SequenceModel;

void WriteText(const std::string& path, const std::string& text) {
    testing_support::WriteBytes(path, Bytes(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
    const Bytes bytes = testing_support::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class SequenceFileTest : public ::testing::Test {
protected:
    // Creates a file of `packs` zero-filled packs at a path under the temporary folder, making any
    // folders, and returns the full path.
    std::string Cdg(const std::string& relative, std::int64_t packs) {
        const std::filesystem::path path = dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        testing_support::WriteBytes(path.string(), Bytes(static_cast<std::size_t>(packs) * 24));
        return path.string();
    }
    testing_support::TempDir dir;
};

TEST_F(SequenceFileTest, RoundTripKeepsPathsWithSlashesAndSpaces) {
    const std::string base = Cdg("base files/the base.bin", 0);
    // Ten 2448-byte sectors, so the base reads as 40 packs.
    testing_support::WriteBytes(base, Bytes(2448 * 10));
    const std::string first = Cdg("my songs/a/first song.cdg", 100);
    const std::string second = Cdg("my songs/b c/second.cdg", 50);

    SequenceModel model;
    model.SeqSelectFile(tracks::BaseFileRow, {base});
    model.SetParts(BaseParts::Audio);
    model.SetUsePalettes(true);
    model.SeqSelectFile(tracks::AddLinesRow, {first});
    model.SeqSelectFile(tracks::AddLinesRow, {second});
    model.StoreLineGap(2, 600);
    model.SetLineAudio(2, false);
    model.SetLeadIn(75);

    const std::string seq = dir.File("s.seq");
    tracks::SaveSequenceFile(model, seq);
    // Entries end in CRLF. The line with audio on is written with 1 in its middle field and the
    // line with audio off with 2. Paths are written as given, slashes and spaces included.
    EXPECT_EQ(ReadText(seq), "[Sequence]\r\n" + base + "\r\n0/1/0/1\r\n2\r\n0/1/" + first +
                                 "\r\n600/2/" + second + "\r\n");

    SequenceModel loaded;
    EXPECT_TRUE(tracks::LoadSequenceFile(loaded, seq).empty());
    EXPECT_EQ(loaded.Base().path, base);
    EXPECT_EQ(loaded.Base().packs, 40);
    EXPECT_EQ(loaded.Parts(), BaseParts::Audio);
    EXPECT_TRUE(loaded.UsePalettes());
    EXPECT_TRUE(loaded.UsePalettesEnabled());
    // A lead-in set to 75 reads back as 300.
    EXPECT_EQ(loaded.LeadIn(), 300);
    ASSERT_EQ(loaded.LineCount(), 2);
    EXPECT_EQ(loaded.Line(1).path, first);
    EXPECT_TRUE(loaded.Line(1).audio);
    EXPECT_EQ(loaded.Line(2).path, second);
    EXPECT_FALSE(loaded.Line(2).audio);
    EXPECT_EQ(loaded.Line(2).gapPacks, 600);
    EXPECT_EQ(loaded.Line(2).lengthPacks, 50);
    EXPECT_EQ(loaded.Line(2).startPacks, 700);
}

TEST_F(SequenceFileTest, LoadChecksTheFilesItNames) {
    const std::string line = Cdg("x.cdg", 10);
    const std::string seq = dir.File("s.seq");
    // Lower-case header, line feeds only, a base .cdg whose saved option was "Audio":
    // the .cdg forces "Graphics".
    WriteText(seq, "[sequence]\n" + line + "\n0/1/0/0\n2\n5/1/" + line + "\n0/1/" +
                       dir.File("gone.cdg") + "\n");
    SequenceModel model;
    const auto messages = tracks::LoadSequenceFile(model, seq);
    EXPECT_EQ(messages, std::vector<std::string>{"Not a Valid File:\n" + dir.File("gone.cdg")});
    EXPECT_EQ(model.Parts(), BaseParts::Graphics);
    EXPECT_EQ(model.Base().packs, 10);
    ASSERT_EQ(model.LineCount(), 2);
    EXPECT_EQ(model.Line(1).endPacks, 15);
    EXPECT_TRUE(model.Line(2).NotValid());
}

TEST_F(SequenceFileTest, UnreadableFilesAreRefusedAndKeepWhatWasRead) {
    const std::string line = Cdg("x.cdg", 10);
    struct Case {
        std::string name;
        std::string text;
        int linesKept;
        std::string reason = {};  // after the path; empty: "Not a Valid File:" and the path
    };
    // `linesKept` is the line count after the refusal. Lines read before the failure stay, and the
    // line that was in the model before loading does not.
    const Case cases[] = {
        {"wrong header", "[Sequences]\r\n\r\n1/0/0/0\r\n0\r\n", 0},
        {"empty file", "", 0},
        {"too few flags", "[Sequence]\r\n\r\n1/0/0\r\n0\r\n", 0},
        {"count not a number", "[Sequence]\r\n\r\n1/0/0/0\r\nmany\r\n", 0},
        {"negative count", "[Sequence]\r\n\r\n1/0/0/0\r\n-1\r\n", 0},
        {"fewer lines than counted",
         "[Sequence]\r\n\r\n1/0/0/0\r\n2000000000\r\n0/1/" + line + "\r\n", 1},
        {"gap not a number", "[Sequence]\r\n\r\n1/0/0/0\r\n2\r\n0/1/" + line + "\r\nx/1/a\r\n", 1},
        {"negative gap", "[Sequence]\r\n\r\n1/0/0/0\r\n1\r\n-5/1/" + line + "\r\n", 0},
        {"no path field", "[Sequence]\r\n\r\n1/0/0/0\r\n1\r\n0/1\r\n", 0},
        {"a line longer than any path", "[Sequence]\r\n" + std::string(70000, 'a') + "\r\n", 0},
        {"gaps past a day, refused at the line that passes it",
         "[Sequence]\r\n\r\n1/0/0/0\r\n3\r\n20000000/1/a\r\n20000000/1/b\r\n0/1/c\r\n", 2,
         ": a sequence can last at most 24 hours (25920000 packs); its lines come to 40000000 "
         "packs."},
    };
    for (const Case& c : cases) {
        const std::string seq = dir.File("bad.seq");
        WriteText(seq, c.text);
        SequenceModel model;
        model.SeqSelectFile(tracks::AddLinesRow, {line});
        try {
            tracks::LoadSequenceFile(model, seq);
            ADD_FAILURE() << c.name << " was loaded";
        } catch (const cdg::Refused& refused) {
            EXPECT_EQ(refused.Messages(),
                      std::vector<std::string>{c.reason.empty() ? "Not a Valid File:\n" + seq
                                                                : seq + c.reason})
                << c.name;
        }
        EXPECT_EQ(model.LineCount(), c.linesKept) << c.name;
        if (c.linesKept > 0) {
            // Kept lines were never measured, so their lengths are still 0.
            EXPECT_EQ(model.Line(1).lengthPacks, 0) << c.name << ": not checked";
        }
    }
}

// Long sequences load in a time that follows their length: the times were once recalculated
// after every line, and 100 000 lines took a quarter of a minute.
TEST_F(SequenceFileTest, AHundredThousandLinesLoadAtOnceAndADayIsTheLimit) {
    const std::string line = Cdg("x.cdg", 10);
    // Each entry has a gap of 2 and a 10-pack file, so each line takes 12 packs.
    std::string text = "[Sequence]\r\n\r\n1/0/0/0\r\n100000\r\n";
    for (int i = 0; i < 100000; ++i) {
        text += "2/1/" + line + "\r\n";
    }
    const std::string seq = dir.File("long.seq");
    WriteText(seq, text);
    SequenceModel model;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(tracks::LoadSequenceFile(model, seq).empty());
    // A bound widened under sanitizers; it fails a load whose time grows much faster than its line
    // count.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(5) * testing_support::SlowerUnderSanitizers);
    ASSERT_EQ(model.LineCount(), 100000);
    EXPECT_EQ(model.Line(100000).startPacks, 99999 * 12 + 2);
    EXPECT_EQ(model.Line(100000).endPacks, 100000 * 12);

    // Files whose lengths take the lines past a day: named once their lengths are known.
    const std::string half = dir.File("half.cdg");
    WriteText(half, "");
    // 13 hours at 300 packs a second is 14,040,000 packs of 24 bytes. Two such lines make
    // 28,080,000, over a day, which is known only once the file lengths are read, so it comes back
    // as a message rather than a refusal.
    std::filesystem::resize_file(half, 13 * 60 * 60 * 300 * std::uintmax_t{24});  // sparse
    WriteText(seq, "[Sequence]\r\n\r\n1/0/0/0\r\n2\r\n0/1/" + half + "\r\n0/1/" + half + "\r\n");
    EXPECT_EQ(
        tracks::LoadSequenceFile(model, seq),
        std::vector<std::string>{seq + ": a sequence can last at most 24 hours (25920000 packs); "
                                       "its lines come to 28080000 packs."});
}

}  // namespace
