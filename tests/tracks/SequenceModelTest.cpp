/*
 * Exercises the track-sequence model, its line editor and the chosen-file checks against real
 * files written into a temporary directory. The fixture writes zero-filled .cdg files of a given
 * pack count, and WithLines builds a model by appending one such file per line and then storing
 * that line's gap, so each test starts from known lengths. Lengths, gaps and starts are in packs.
 * The captions checked here show 300 packs as one second, and the field after the colon counts the
 * packs left over. Refusals arrive either as returned message lists or as a thrown cdg::Refused.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "author/tracks/FileChecks.h"
#include "author/tracks/LineEditor.h"
#include "author/tracks/SequenceModel.h"
#include "cdg/Refused.h"
#include "cdg/WavFile.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"

namespace {

using testing_support::Bytes;
using testing_support::WriteBytes;
using tracks::BaseParts;
using tracks::SequenceModel;

class SequenceModelTest : public ::testing::Test {
protected:
    // Each pack is 24 bytes, so 10 packs give a 240-byte file. Writing the same name again
    // overwrites the earlier file, which VerifyFollowsTheFilesAsTheyAreNow uses to make a line
    // grow.
    std::string Cdg(const std::string& name, std::int64_t packs) {
        WriteBytes(dir.File(name), Bytes(static_cast<std::size_t>(packs) * 24, 0));
        return dir.File(name);
    }
    std::string Make(const std::string& name, const Bytes& bytes) {
        WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    // Lines of the given lengths and gaps.
    SequenceModel WithLines(const std::vector<std::pair<std::int64_t, std::int64_t>>& lines) {
        SequenceModel model;
        int n = 0;
        for (const auto& [length, gap] : lines) {
            // Lines are numbered from 1 in both file names and rows, so the n just incremented is
            // also the row that StoreLineGap updates after the append.
            const std::string path = Cdg("line" + std::to_string(++n) + ".cdg", length);
            EXPECT_TRUE(model.SeqSelectFile(tracks::AddLinesRow, {path}).empty());
            model.StoreLineGap(n, gap);
        }
        return model;
    }
    testing_support::TempDir dir;
};

TEST_F(SequenceModelTest, RecalculationFollowsTheGaps) {
    const SequenceModel model = WithLines({{3000, 0}, {1500, 600}});
    const auto& first = model.Line(1);
    const auto& second = model.Line(2);
    EXPECT_EQ(first.startPacks, 0);
    EXPECT_EQ(first.endPacks, 3000);
    EXPECT_EQ(second.startPacks, 3600);
    EXPECT_EQ(second.endPacks, 5100);
    EXPECT_EQ(first.CellText(tracks::GapColumn), "-");
    EXPECT_EQ(second.CellText(tracks::GapColumn), "00:02 : 000");
    EXPECT_EQ(second.CellText(tracks::StartTimeColumn), "00:12 : 000");
    EXPECT_EQ(second.CellText(tracks::EndTimeColumn), "00:17 : 000");
    EXPECT_EQ(second.CellText(tracks::EndPacksColumn), "5100");
    EXPECT_EQ(model.SelectedRow(), 2);
}

TEST_F(SequenceModelTest, LineEditorKeepsItsThreeValuesLinked) {
    SequenceModel model = WithLines({{3000, 0}, {1500, 600}, {1000, 0}});
    // Line 2: previous end 3000, length 1500.
    tracks::LineEditor editor(model, 2);
    EXPECT_EQ(editor.Gap().value, 600);
    EXPECT_EQ(editor.Start().value, 3600);
    // The start cannot go before the previous line's end (3000), and the end cannot go before that
    // end plus the length (3000 + 1500 = 4500).
    EXPECT_EQ(editor.Start().minimum, 3000);
    EXPECT_EQ(editor.End().value, 5100);
    EXPECT_EQ(editor.End().minimum, 4500);
    EXPECT_EQ(editor.LengthText(), "00:05 : 000");

    struct Case {
        const char* field;
        std::int64_t value;
        std::int64_t gap, start, end;
    };
    // The cases run in order on one editor, each starting from the values the one before left.
    // Changing one value recomputes the other two with the length fixed at 1500: start 3300 gives
    // gap 300 and end 4800. A start of 2000 is raised to 3000, an end of 4000 to 4500, and a gap
    // of -5 to 0.
    const Case cases[] = {
        {"gap", 900, 900, 3900, 5400},
        {"start", 3300, 300, 3300, 4800},
        {"end", 6000, 1500, 4500, 6000},
        {"start before the previous end", 2000, 0, 3000, 4500},
        {"end before the earliest end", 4000, 0, 3000, 4500},
        {"negative gap", -5, 0, 3000, 4500},
    };
    for (const Case& c : cases) {
        const std::string field = c.field;
        // Dispatch goes by the case name's prefix, so every name that starts with neither gap,
        // negative nor start goes to EndChanged.
        if (field.starts_with("gap") || field.starts_with("negative")) {
            editor.GapChanged(c.value);
        } else if (field.starts_with("start")) {
            editor.StartChanged(c.value);
        } else {
            editor.EndChanged(c.value);
        }
        EXPECT_EQ(editor.Gap().value, c.gap) << c.field;
        EXPECT_EQ(editor.Start().value, c.start) << c.field;
        EXPECT_EQ(editor.End().value, c.end) << c.field;
    }

    // Storing moves every later line by the change.
    editor.GapChanged(900);
    editor.Store(model);
    EXPECT_EQ(model.Line(2).startPacks, 3900);
    EXPECT_EQ(model.Line(3).startPacks, 5400);

    tracks::LineEditor first(model, 1);
    first.GapChanged(300);
    first.Store(model);
    EXPECT_EQ(model.Line(1).startPacks, 300);
    EXPECT_EQ(model.Line(2).startPacks, 4200);
    EXPECT_EQ(model.Line(3).endPacks, 6700);
}

TEST_F(SequenceModelTest, FileChecksAndTheirMessages) {
    using tracks::FileRole;
    // 75 sectors of 2448 bytes give 300 packs, four per sector.
    const std::string bin = Make("one.bin", Bytes(2448 * 75, 0));
    const std::string cdg = Cdg("ten.cdg", 10);
    const std::string tenBytes = Make("bad.cdg", Bytes(10, 0));
    const std::string shortBin = Make("short.bin", Bytes(2447, 0));
    const std::string wav = Make("a.wav", track_fixtures::WavOf(1, 7));
    Bytes monoBytes = track_fixtures::WavOf(1, 7);
    // Byte 22 of a canonical WAV header is the channel count, so this makes an otherwise identical
    // file mono. A base file refuses it with the format message.
    monoBytes[22] = 1;
    const std::string mono = Make("mono.wav", monoBytes);
    const std::string seq = Make("s.seq", Bytes(3, 'x'));
    // noKind is never written. A path with no extension is accepted as a sequence line with 0
    // packs but refused as a track.
    const std::string noKind = dir.File("nokind");
    // 48 bytes are two packs. The cases accept that as a palette file but refuse a three-pack .cdg
    // and a 48-byte .bin.
    const std::string palette = Make("pal.cdg", Bytes(48, 0));
    const std::string notValid = "Not a Valid File:\n";
    struct Case {
        FileRole role;
        std::string path;
        std::int64_t packs;  // -1: refused
        std::string message;
    };
    const Case cases[] = {
        {FileRole::SequenceLine, bin, 300, ""},
        {FileRole::SequenceLine, cdg, 10, ""},
        {FileRole::SequenceLine, tenBytes, -1, notValid + tenBytes},
        {FileRole::SequenceLine, shortBin, -1, notValid + shortBin},
        {FileRole::SequenceLine, dir.File("gone.cdg"), -1, notValid + dir.File("gone.cdg")},
        {FileRole::SequenceLine, wav, -1, notValid + wav},
        {FileRole::SequenceLine, seq, -1, notValid + seq},
        {FileRole::SequenceLine, noKind, 0, ""},
        {FileRole::BaseFile, wav, 7, ""},
        {FileRole::BaseFile, mono, -1, std::string(cdg::WavFormatMessage) + "\n" + mono},
        {FileRole::BaseFile, dir.File("gone.wav"), -1,
         std::string(cdg::WavMissingMessage) + "\n" + dir.File("gone.wav")},
        {FileRole::SequenceFile, seq, 0, ""},
        {FileRole::SequenceFile, cdg, -1, notValid + cdg},
        {FileRole::Track, bin, 300, ""},
        {FileRole::Track, noKind, -1, notValid + noKind},
        {FileRole::PaletteFile, palette, 2, ""},
        {FileRole::PaletteFile, Cdg("three.cdg", 3), -1, notValid + dir.File("three.cdg")},
        {FileRole::PaletteFile, Make("pal.bin", Bytes(48, 0)), -1, notValid + dir.File("pal.bin")},
    };
    for (const Case& c : cases) {
        try {
            // A case expecting -1 that is not refused fails on the pack count. A refused case must
            // carry exactly its one message.
            const auto checked = tracks::CheckChosenFile(c.role, c.path);
            EXPECT_EQ(checked.packs, c.packs) << c.path;
        } catch (const cdg::Refused& refused) {
            EXPECT_EQ(c.packs, -1) << c.path;
            EXPECT_EQ(refused.Messages(), std::vector<std::string>{c.message}) << c.path;
        }
    }
}

TEST_F(SequenceModelTest, RefusedChoicesChangeNothing) {
    SequenceModel model = WithLines({{100, 0}});
    const std::string bad = Make("bad.cdg", Bytes(10, 0));
    // The bad file is refused whether it would append a line, replace row 1 or become the base. In
    // every case the model keeps its single line, that line's length, and no base.
    EXPECT_EQ(model.SeqSelectFile(tracks::AddLinesRow, {bad}),
              std::vector<std::string>{"Not a Valid File:\n" + bad});
    EXPECT_EQ(model.SeqSelectFile(1, {bad}).size(), 1u);
    EXPECT_EQ(model.SeqSelectFile(tracks::BaseFileRow, {bad}).size(), 1u);
    ASSERT_EQ(model.LineCount(), 1);
    EXPECT_EQ(model.Line(1).path, dir.File("line1.cdg"));
    EXPECT_EQ(model.Line(1).lengthPacks, 100);
    EXPECT_FALSE(model.HasBase());
    EXPECT_EQ(model.BaseNameCaption(), "None (create a new file without audio)");

    // Several files at once: the bad one stays as a red line, the others get lengths.
    const std::string good = Cdg("good.cdg", 40);
    const auto messages = model.SeqSelectFile(tracks::AddLinesRow, {good, bad});
    EXPECT_EQ(messages, std::vector<std::string>{"Not a Valid File:\n" + bad});
    ASSERT_EQ(model.LineCount(), 3);
    EXPECT_EQ(model.Line(2).lengthPacks, 40);
    EXPECT_TRUE(model.Line(3).NotValid());
    EXPECT_EQ(model.Line(3).startPacks, 140);
}

TEST_F(SequenceModelTest, BaseKindDecidesTheOptions) {
    SequenceModel model;
    const std::string cdg = Cdg("b.cdg", 30);
    const std::string wav = Make("b.wav", track_fixtures::WavOf(1, 300));
    const std::string bin = Make("b.bin", Bytes(2448, 0));
    struct Case {
        std::string path;
        std::array<bool, 3> enabled;
        BaseParts selected;
        bool palettesEnabled;
        std::string length;
    };
    // Choosing a .bin keeps the option chosen before it.
    const Case cases[] = {
        {bin, {true, true, true}, BaseParts::GraphicsAndAudio, true, "Length: 00:00 : 004"},
        {wav, {false, true, false}, BaseParts::Audio, false, "Length: 00:01 : 000"},
        {bin, {true, true, true}, BaseParts::Audio, true, "Length: 00:00 : 004"},
        {cdg, {true, false, false}, BaseParts::Graphics, true, "Length: 00:00 : 030"},
    };
    // The base starts as a .bin with GraphicsAndAudio chosen, and each case then picks a new base
    // in order. A .wav enables only Audio and a .cdg only Graphics, which forces those choices. A
    // .bin enables all three and keeps the Audio chosen in the step before. For the lengths, 2448
    // bytes are 4 packs and the 300-pack WAV is one second.
    model.SeqSelectFile(tracks::BaseFileRow, {bin});
    model.SetParts(BaseParts::GraphicsAndAudio);
    for (const Case& c : cases) {
        EXPECT_TRUE(model.SeqSelectFile(tracks::BaseFileRow, {c.path}).empty());
        // The loop relies on the enum values 0 to 2 matching the order of each case's enabled
        // array.
        for (int part = 0; part < 3; ++part) {
            EXPECT_EQ(model.PartEnabled(static_cast<BaseParts>(part)), c.enabled[part]) << c.path;
        }
        EXPECT_EQ(model.Parts(), c.selected) << c.path;
        EXPECT_EQ(model.UsePalettesEnabled(), c.palettesEnabled) << c.path;
        EXPECT_EQ(model.BaseNameCaption(), c.path);
        EXPECT_EQ(model.BaseLengthCaption(), c.length);
    }
    model.SetUsePalettes(true);
    EXPECT_TRUE(model.UsePalettes());
    model.SeqClearBase();
    EXPECT_FALSE(model.UsePalettes());
    EXPECT_FALSE(model.UsePalettesEnabled());
    EXPECT_FALSE(model.PartEnabled(BaseParts::Graphics));
    EXPECT_EQ(model.BaseLengthCaption(), "");
}

TEST_F(SequenceModelTest, DeleteAndMove) {
    SequenceModel model = WithLines({{100, 0}, {200, 10}, {300, 20}});
    model.SetLineAudio(2, false);

    model.seqMoveLine(0, 1);  // up on line 1
    model.seqMoveLine(1, 3);  // down on the last line
    EXPECT_EQ(model.Line(1).lengthPacks, 100);
    EXPECT_EQ(model.Line(3).lengthPacks, 300);

    model.seqMoveLine(1, 2);  // the whole line moves, Audio box and gap with it
    EXPECT_EQ(model.SelectedRow(), 3);
    EXPECT_EQ(model.Line(3).lengthPacks, 200);
    EXPECT_FALSE(model.Line(3).audio);
    EXPECT_EQ(model.Line(3).gapPacks, 10);
    // After the move the order is 100 (gap 0), 300 (gap 20), 200 (gap 10), so the moved line
    // starts at 100 + 20 + 300 + 10 = 430.
    EXPECT_EQ(model.Line(3).startPacks, 100 + 20 + 300 + 10);

    model.SeqDeleteFile(3);  // the last line: the new last line is selected
    EXPECT_EQ(model.LineCount(), 2);
    EXPECT_EQ(model.SelectedRow(), 2);
    model.SeqDeleteFile(1);
    EXPECT_EQ(model.SelectedRow(), 1);
    EXPECT_EQ(model.Line(1).startPacks, 20);
    model.SeqDeleteFile(1);
    EXPECT_EQ(model.LineCount(), 0);
    // Deleting the only line leaves no selection, shown as row 0.
    EXPECT_EQ(model.SelectedRow(), 0);
}

TEST_F(SequenceModelTest, VerifyFollowsTheFilesAsTheyAreNow) {
    SequenceModel model = WithLines({{100, 50}, {200, 0}});
    model.SetLineAudio(1, false);
    const std::string base = Cdg("base.cdg", 1000);
    model.SeqSelectFile(tracks::BaseFileRow, {base});
    model.SetLeadIn(900);

    // Rewriting line1.cdg with 120 packs grows it, and verification takes the length from the file
    // as it is now.
    Cdg("line1.cdg", 120);                           // grew
    std::filesystem::remove(dir.File("line2.cdg"));  // vanished: keeps its old length
    std::filesystem::remove(base);
    const auto messages = model.VerifySequenceData();
    EXPECT_EQ(messages, (std::vector<std::string>{"Not a Valid File:\n" + base,
                                                  "Not a Valid File:\n" + dir.File("line2.cdg")}));
    EXPECT_FALSE(model.HasBase());
    EXPECT_EQ(model.Line(1).lengthPacks, 120);
    EXPECT_FALSE(model.Line(1).audio);
    EXPECT_EQ(model.Line(2).lengthPacks, 200);
    EXPECT_EQ(model.Line(2).startPacks, 170);

    // NewSequence drops the lines and puts the lead-in back to 300, after it was set to 900.
    model.NewSequence();
    EXPECT_EQ(model.LineCount(), 0);
    EXPECT_EQ(model.LeadIn(), 300);
}

}  // namespace
