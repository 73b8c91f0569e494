/*
 * Tests SequenceBuilder, which assembles one .cdg or .bin track from a SequenceModel. The track is
 * a lead-in of empty packs, then an optional base whose graphics, audio or both are used, with
 * line files laid over it at positions set by their gaps. The fixture writes fixture files, adds
 * lines through the model's own calls, builds, and compares every pack and audio slice with a
 * function of the pack index. When the model's palette option is on, palette rows go into the
 * track after the lead-in, under the lines. Rows that fall past the end are returned by their
 * 1-based numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "author/tracks/SequenceBuilder.h"
#include "cdg/PackWriters.h"
#include "cdg/Refused.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"

namespace {

using testing_support::Bytes;
using namespace track_fixtures;
using tracks::BaseParts;
using tracks::SequenceModel;

// Each id gives a fixture file its own content, so a misplaced pack shows whose it is.
constexpr int BaseId = 1;
constexpr int LineId = 2;

const Bytes EmptyPackBytes(24, 0);
// One pack's share of a .bin sector's audio.
const Bytes Silence(588, 0);

class SequenceBuilderTest : public ::testing::Test {
protected:
    std::string Make(const std::string& name, const Bytes& bytes) {
        testing_support::WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    void AddLine(SequenceModel& model, const std::string& path, std::int64_t gap, bool audio) {
        // Lines are appended, so LineCount() is the number of the line just added.
        ASSERT_TRUE(model.SeqSelectFile(tracks::AddLinesRow, {path}).empty());
        model.StoreLineGap(model.LineCount(), gap);
        model.SetLineAudio(model.LineCount(), audio);
    }
    Bytes Build(const SequenceModel& model, const std::string& output,
                const cdg::PaletteList& palettes = {}) {
        tracks::SequenceBuilder(model, palettes, dir.File(output));
        return testing_support::ReadBytes(dir.File(output));
    }
    // Compares every pack (and for a .bin every audio slice) of the output with what
    // should be there.
    static void ExpectTrack(const Bytes& out, bool bin, std::int64_t packs,
                            const std::function<Bytes(std::int64_t)>& pack,
                            const std::function<Bytes(std::int64_t)>& audio) {
        // A .cdg is 24 bytes a pack; a .bin is sized in whole sectors.
        ASSERT_EQ(out.size(), bin ? cdg::BinBytesFor(packs) : cdg::CdgPackOffset(packs));
        int failures = 0;
        // Stops after five mismatches to keep the log short. Audio is only checked for a .bin, so
        // `audio` may be null for a .cdg.
        for (std::int64_t q = 0; q < packs && failures < 5; ++q) {
            if (PackAt(out, bin, q) != pack(q)) {
                ADD_FAILURE() << "pack " << q;
                ++failures;
            }
            if (bin && AudioAt(out, q) != audio(q)) {
                ADD_FAILURE() << "audio of pack " << q;
                ++failures;
            }
        }
    }
    testing_support::TempDir dir;
};

TEST_F(SequenceBuilderTest, OneCdgLineAfterTheLeadIn) {
    SequenceModel model;
    AddLine(model, Make("line.cdg", CdgOf(LineId, 1000)), 0, true);
    for (const bool bin : {false, true}) {
        const Bytes out = Build(model, bin ? "o.bin" : "o.cdg");
        // 300 lead-in packs plus the line's 1000. In a .bin that is 1300 / 4 = 325 sectors.
        ExpectTrack(
            out, bin, 1300,
            [](std::int64_t q) {
                return q < 300 ? EmptyPackBytes : Packed(SourcePack(LineId, q - 300));
            },
            [](std::int64_t) { return Silence; });
        if (bin) {
            EXPECT_EQ(out.size(), 325u * 2448u);
        }
    }
}

TEST_F(SequenceBuilderTest, BinLineOverABinBase) {
    SequenceModel model;
    model.SeqSelectFile(tracks::BaseFileRow, {Make("base.bin", BinOf(BaseId, 6000))});
    model.SetParts(BaseParts::GraphicsAndAudio);
    AddLine(model, Make("line.bin", BinOf(LineId, 1000)), 1500, true);
    // The base runs from pack 300 to 6299. The first line's gap counts from the end of the
    // lead-in, so 300 + 1500 puts it at 1800-2799.
    const auto inLine = [](std::int64_t q) { return q >= 1800 && q < 2800; };
    // Where the line runs its graphics replace the base's; the lead-in stays empty.
    const auto pack = [&](std::int64_t q) {
        if (q < 300) {
            return EmptyPackBytes;
        }
        return Packed(inLine(q) ? SourcePack(LineId, q - 1800) : SourcePack(BaseId, q - 300));
    };

    // With its Audio box checked the line's audio replaces the base's.
    ExpectTrack(Build(model, "checked.bin"), true, 6300, pack, [&](std::int64_t q) {
        if (q < 300) {
            return Silence;
        }
        return inLine(q) ? SourceAudio(LineId, q - 1800) : SourceAudio(BaseId, q - 300);
    });
    // Unchecked, its graphics play over the base's audio.
    model.SetLineAudio(1, false);
    ExpectTrack(Build(model, "unchecked.bin"), true, 6300, pack,
                [](std::int64_t q) { return q < 300 ? Silence : SourceAudio(BaseId, q - 300); });
    // "Use WAV Audio": the base's graphics stay out, the lines' come in.
    model.SetParts(BaseParts::Audio);
    ExpectTrack(
        Build(model, "audio.bin"), true, 6300,
        [&](std::int64_t q) {
            return inLine(q) ? Packed(SourcePack(LineId, q - 1800)) : EmptyPackBytes;
        },
        [](std::int64_t q) { return q < 300 ? Silence : SourceAudio(BaseId, q - 300); });
}

TEST_F(SequenceBuilderTest, WavBaseOnACdgOutputGivesItsLengthInEmptyPacks) {
    SequenceModel model;
    // A WAV base gives length but no graphics: 2000 packs after the lead-in, and a gap of 50 puts
    // the line at 350-449.
    model.SeqSelectFile(tracks::BaseFileRow, {Make("base.wav", WavOf(BaseId, 2000))});
    AddLine(model, Make("line.cdg", CdgOf(LineId, 100)), 50, true);
    ExpectTrack(
        Build(model, "o.cdg"), false, 2300,
        [](std::int64_t q) {
            return q >= 350 && q < 450 ? Packed(SourcePack(LineId, q - 350)) : EmptyPackBytes;
        },
        nullptr);
}

TEST_F(SequenceBuilderTest, TrackPalettesGoUnderTheLines) {
    SequenceModel model;
    model.SeqSelectFile(tracks::BaseFileRow, {Make("base.bin", BinOf(BaseId, 6000))});
    model.SetParts(BaseParts::GraphicsAndAudio);
    model.SetUsePalettes(true);
    AddLine(model, Make("line.cdg", CdgOf(LineId, 100)), 4950, true);  // packs 5250-5349
    // Row 1 keeps its default start, which lands at pack 300. Row 2 starts at 5000 and lands 300
    // packs later.
    cdg::PaletteList rows(2);
    rows[0].colours.fill(cdg::Rgb(255, 15, 143));
    rows[1].startPack = 5000;
    rows[1].colours.fill(cdg::Rgb(15, 255, 15));
    cdg::PaletteSources sources;
    // The expected palette packs are built by Get_Pal_Pack from the same rows.
    sources.rows = &rows;

    const Bytes out = Build(model, "o.bin", rows);
    ExpectTrack(
        out, true, 6300,
        [&](std::int64_t q) {
            // Row 1's halves fill packs 300 and 301. Row 2's land at 5300-5301, inside the line's
            // packs, so the line covers them.
            if (q == 300 || q == 301) {
                return Packed(cdg::Get_Pal_Pack(static_cast<int>(q - 300), 1, sources));
            }
            if (q >= 5250 && q < 5350) {
                return Packed(SourcePack(LineId, q - 5250));
            }
            return q < 300 ? EmptyPackBytes : Packed(SourcePack(BaseId, q - 300));
        },
        [](std::int64_t q) { return q < 300 ? Silence : SourceAudio(BaseId, q - 300); });
    EXPECT_EQ(PackAt(out, true, 300)[1], 30);
    EXPECT_EQ(PackAt(out, true, 301)[1], 31);

    // Moved to the start, the line hides the first palette and shows the second.
    model.StoreLineGap(1, 0);
    const Bytes moved = Build(model, "moved.bin", rows);
    EXPECT_EQ(PackAt(moved, true, 300), Packed(SourcePack(LineId, 0)));
    EXPECT_EQ(PackAt(moved, true, 5300), Packed(cdg::Get_Pal_Pack(0, 2, sources)));
    EXPECT_EQ(PackAt(moved, true, 5301), Packed(cdg::Get_Pal_Pack(1, 2, sources)));

    // A row past the end of the base is left out and named; the track keeps its length.
    cdg::PaletteList far = rows;
    // Far past the base's 6000 packs: row 2 is returned and the file stays 6300 packs.
    far[1].startPack = 2147483000;
    EXPECT_EQ(tracks::SequenceBuilder(model, far, dir.File("far.bin")), std::vector<int>{2});
    EXPECT_EQ(std::filesystem::file_size(dir.File("far.bin")), cdg::BinBytesFor(6300));

    // A later line makes the track longer than the base: a row between the two ends lands
    // at its pack after the lead-in, in the padding; a row past the line's end is named.
    constexpr int LateId = 3;
    // A gap counts from the previous line's end, so 400 + 6400 = 6800, and the track grows to 6900
    // packs.
    AddLine(model, Make("late.cdg", CdgOf(LateId, 100)), 6400, true);  // packs 6800-6899
    cdg::PaletteList late = rows;
    // Row 2 at 6200 lands at pack 6500, in the empty stretch past the base's end at 6300. Row 3 at
    // 6600 would land at 6900, one past the last pack.
    late[1].startPack = 6200;
    late.push_back(rows[1]);
    late[2].startPack = 6600;
    for (const bool bin : {false, true}) {
        const std::string output = dir.File(bin ? "out.bin" : "out.cdg");
        EXPECT_EQ(tracks::SequenceBuilder(model, late, output), std::vector<int>{3});
        // Points the expected-pack builder at the edited rows.
        sources.rows = &late;
        ExpectTrack(
            testing_support::ReadBytes(output), bin, 6900,
            [&](std::int64_t q) {
                if (q == 6500 || q == 6501) {
                    return Packed(cdg::Get_Pal_Pack(static_cast<int>(q - 6500), 2, sources));
                }
                if (q >= 300 && q < 400) {
                    return Packed(SourcePack(LineId, q - 300));
                }
                if (q >= 6800) {
                    return Packed(SourcePack(LateId, q - 6800));
                }
                // Past the base's end the track is padded with empty packs, and with silence in a
                // .bin.
                return q < 300 || q >= 6300 ? EmptyPackBytes : Packed(SourcePack(BaseId, q - 300));
            },
            [](std::int64_t q) {
                return q < 300 || q >= 6300 ? Silence : SourceAudio(BaseId, q - 300);
            });
    }
    // Once the later line is gone, the track ends with the base again.
    std::filesystem::remove(dir.File("late.cdg"));
    // With the late line's file gone, the track is back to 6300 packs, so row 2 (pack 6500) is
    // also left out.
    EXPECT_EQ(tracks::SequenceBuilder(model, late, dir.File("gone.bin")), (std::vector<int>{2, 3}));
    EXPECT_EQ(std::filesystem::file_size(dir.File("gone.bin")), cdg::BinBytesFor(6300));

    // Without the box checked the palettes stay out.
    model.SetUsePalettes(false);
    // With the option off, pack 5300 is the base's own pack 5000.
    EXPECT_EQ(PackAt(Build(model, "off.bin", rows), true, 5300), Packed(SourcePack(BaseId, 5000)));
}

TEST_F(SequenceBuilderTest, RefusalsWriteNothing) {
    const std::string line = Make("line.cdg", CdgOf(LineId, 10));
    SequenceModel empty;
    SequenceModel oneLine;
    AddLine(oneLine, line, 0, true);
    SequenceModel farLine;
    // The gap of 40,000,000, plus the 300-pack lead-in and the line's 10 packs, makes 40,000,310.
    // That is over a day's 25,920,000 packs, i.e. 300 packs a second.
    AddLine(farLine, line, 40000000, true);
    struct Case {
        std::string name;
        const SequenceModel& model;
        std::string output;
        std::string message;
    };
    // Each refusal must carry exactly one message and write nothing. The case whose output is the
    // line's own file checks that the file is not overwritten.
    const Case cases[] = {
        {"no files", empty, dir.File("o.cdg"), "Please select files to add to your Sequence"},
        {"a WAV output", oneLine, dir.File("o.wav"), "Not a Valid File:\n" + dir.File("o.wav")},
        {"the output is a line's own file", oneLine, line, "Not a Valid File:\n" + line},
        {"longer than a day", farLine, dir.File("o.cdg"),
         "A sequence can last at most 24 hours (25920000 packs); this one would last "
         "40000310 packs."},
    };
    for (const Case& c : cases) {
        try {
            tracks::SequenceBuilder(c.model, {}, c.output);
            ADD_FAILURE() << c.name << " was built";
        } catch (const cdg::Refused& refused) {
            EXPECT_EQ(refused.Messages(), std::vector<std::string>{c.message}) << c.name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.cdg")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.wav")));
    EXPECT_EQ(testing_support::ReadBytes(line), CdgOf(LineId, 10));
}

}  // namespace
