/*
 * Checks the lists TrackAnalyser builds from a pack stream: runs of empty packs, screen clears and
 * palette rows. It also checks how those lists survive reading .cdg and .bin tracks, and saving
 * and loading them as track data. Stream builds a pack sequence from runs and replays it through
 * ShowCDGCode before Finish. ColourPack makes colour-table packs whose eight entries are equal,
 * and TrackFiles writes one shared track to disk. Counts and starts are pack indexes from 0.
 */
#include <gtest/gtest.h>

#include "author/tracks/ConversionTools.h"
#include "author/tracks/TrackAnalyser.h"
#include "author/tracks/TrackDataFile.h"
#include "cdg/PackWriters.h"
#include "cdg/Refused.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::GraphicsPack;

// Builds a pack stream from runs: `count` copies of a pack.
class Stream {
public:
    // Returns itself so runs can be chained, as in Stream().Empty(2000).Tile().Analyse().
    Stream& Add(const cdg::Pack& pack, int count = 1) {
        for (int i = 0; i < count; ++i) {
            packs.push_back(pack);
        }
        return *this;
    }
    Stream& Empty(int count) { return Add(cdg::EmptyPack, count); }
    Stream& Tile(int count = 1) {
        return Add(testing_support::TilePack(false, 1, 2, 3, 4, 5), count);
    }
    tracks::TrackData Analyse() const {
        tracks::TrackAnalyser analyser;
        for (const cdg::Pack& pack : packs) {
            analyser.ShowCDGCode(pack);
        }
        // Finish is called on the moved analyser, which is not touched again.
        return std::move(analyser).Finish();
    }
    std::vector<cdg::Pack> packs;
};

// A colour table pack whose eight entries are all (red, green, blue), 4 bits each.
cdg::Pack ColourPack(int instruction, int red, int green, int blue) {
    cdg::Pack pack = GraphicsPack(static_cast<std::uint8_t>(instruction));
    for (int k = 0; k < 8; ++k) {
        // Each entry takes two bytes from offset 4. The first holds red shifted left two bits plus
        // green's top two bits; the second holds green's low two bits above blue's four.
        // ColourPack(30, 15, 0, 8) puts 60 and 8 in each pair.
        pack[static_cast<std::size_t>(4 + 2 * k)] = static_cast<std::uint8_t>(red * 4 + green / 4);
        pack[static_cast<std::size_t>(5 + 2 * k)] =
            static_cast<std::uint8_t>((green & 3) * 16 + blue);
    }
    return pack;
}

TEST(TrackAnalyser, GapsOfASecondOrMore) {
    // Only runs of 300 or more empty packs are listed: 2000 at pack 0, and 300 at 2000 + 1 + 299 +
    // 1 = 2301. The run of 299 is not listed. 2000 packs show as 6 whole seconds and 200 packs.
    const auto data = Stream().Empty(2000).Tile().Empty(299).Tile().Empty(300).Tile().Analyse();
    ASSERT_EQ(data.gaps.size(), 2u);
    EXPECT_EQ(data.gaps[0].startPack, 0);
    EXPECT_EQ(data.gaps[0].sizePacks, 2000);
    EXPECT_EQ(tracks::ListTimeText(data.gaps[0].startPack), "00:00 : 000");
    EXPECT_EQ(tracks::ListTimeText(data.gaps[0].sizePacks), "00:06 : 200");
    EXPECT_EQ(data.gaps[1].startPack, 2301);
    EXPECT_EQ(data.gaps[1].sizePacks, 300);
}

TEST(TrackAnalyser, ClearScreensAreListedOncePerRun) {
    Stream stream;
    stream.Tile(10);
    for (int repeat = 0; repeat < 16; ++repeat) {
        // Sixteen presets of colour 3, with repeat bytes 0 to 15, start at pack 10 and give one
        // entry.
        stream.Add(GraphicsPack(1, {3, repeat}));
    }
    // A preset's command byte is not consulted, and only the low four bits count.
    cdg::Pack other = GraphicsPack(1, {0x27, 0x10});
    other[0] = 0;
    stream.Add(other);
    const auto data = stream.Analyse();
    ASSERT_EQ(data.clears.size(), 2u);
    EXPECT_EQ(data.clears[0].pack, 10);
    EXPECT_EQ(data.clears[0].colour, 3);
    // The altered preset is pack 10 + 16 = 26, and 0x27 keeps its low four bits, 7.
    EXPECT_EQ(data.clears[1].pack, 26);
    EXPECT_EQ(data.clears[1].colour, 7);
}

TEST(TrackAnalyser, PaletteRows) {
    const cdg::ColourValue x = 0;  // a colour of a half the row did not load
    // Each 4-bit value v comes out as v * 16 + 15, so (15, 0, 8) gives (255, 15, 143) and all
    // zeros give (15, 15, 15).
    const cdg::ColourValue pink = cdg::Rgb(255, 15, 143);
    const cdg::ColourValue black = cdg::Rgb(15, 15, 15);
    struct Case {
        std::string name;
        Stream stream;
        std::vector<std::int64_t> starts;
        std::vector<std::array<bool, 2>> holds;
        cdg::ColourValue low, high;  // colours 0 and 8 of the first row
    };
    // In these cases a low load (30) followed directly by a high load (31) fills one row. A second
    // low load starts another row. A high load right after a complete row overwrites its high
    // half. A tile between two loads makes the later load a new row.
    const Case cases[] = {
        {"low then high: one row",
         Stream().Tile(100).Add(ColourPack(30, 15, 0, 8)).Add(ColourPack(31, 0, 0, 0)),
         {100},
         {{true, true}},
         pink,
         black},
        {"a lone high load",
         Stream().Tile(500).Add(ColourPack(31, 15, 0, 8)),
         {500},
         {{false, true}},
         x,
         pink},
        {"two low loads: two rows",
         Stream().Tile(100).Add(ColourPack(30, 15, 0, 8)).Add(ColourPack(30, 0, 0, 0)),
         {100, 101},
         {{true, false}, {true, false}},
         pink,
         x},
        {"high after high overwrites its row",
         Stream()
             .Add(ColourPack(30, 0, 0, 0))
             .Add(ColourPack(31, 0, 0, 0))
             .Add(ColourPack(31, 15, 0, 8)),
         {0},
         {{true, true}},
         black,
         pink},
        {"a high load after a gap starts a row",
         Stream().Add(ColourPack(30, 15, 0, 8)).Tile().Add(ColourPack(31, 15, 0, 8)),
         {0, 2},
         {{true, false}, {false, true}},
         pink,
         x},
    };
    for (const Case& c : cases) {
        const auto data = c.stream.Analyse();
        ASSERT_EQ(data.palettes.size(), c.starts.size()) << c.name;
        for (std::size_t r = 0; r < c.starts.size(); ++r) {
            EXPECT_EQ(data.palettes[r].startPack, c.starts[r]) << c.name;
            EXPECT_EQ(data.palettes[r].holds, c.holds[r]) << c.name;
        }
        // Only the first row's colours 0 and 8 are compared, one from each half.
        EXPECT_EQ(data.palettes[0].colours[0], c.low) << c.name;
        EXPECT_EQ(data.palettes[0].colours[8], c.high) << c.name;
    }
}

TEST(TrackAnalyser, ASlidePaletteIsOneFullRowAtPackZero) {
    std::array<cdg::ColourValue, 16> colours{};
    colours[3] = cdg::Rgb(0xF0, 0x80, 0x00);
    // The slide's 16 colours become one row holding both halves at pack 0. Each channel gets its
    // low four bits set, so (0xF0, 0x80, 0x00) becomes (0xFF, 0x8F, 0x0F) and the zero entries
    // become (0x0F, 0x0F, 0x0F).
    const cdg::PaletteList rows = tracks::PaletteFromSlide(colours);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].startPack, 0);
    EXPECT_EQ(rows[0].holds, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(rows[0].colours[0], cdg::Rgb(15, 15, 15));
    EXPECT_EQ(rows[0].colours[3], cdg::Rgb(0xFF, 0x8F, 0x0F));
}

class TrackFiles : public ::testing::Test {
protected:
    // A track with palettes, a gap and a clear, as a .cdg and as a .bin.
    std::vector<cdg::Pack> Packs() {
        // The layout is: empty packs 0-399, a low load at 400, a high load at 401, tiles 402-406,
        // and a second high load at 407 that starts the second row. Then come a preset of colour 9
        // at 408 and three tiles, so the 400 empty packs are the only gap.
        return Stream()
            .Empty(400)
            .Add(ColourPack(30, 1, 2, 3))
            .Add(ColourPack(31, 4, 5, 6))
            .Tile(5)
            .Add(ColourPack(31, 15, 0, 8))
            .Add(GraphicsPack(1, {9, 0}))
            .Tile(3)
            .packs;
    }
    testing_support::TempDir dir;
};

TEST_F(TrackFiles, BinAndCdgGiveTheSameLists) {
    const std::string cdgPath = dir.File("t.cdg");
    testing_support::WriteBytes(cdgPath, testing_support::Concat(Packs()));
    // CdgOnly conversion with no audio path gives a .bin of the same packs, so both reads must
    // produce equal lists.
    tracks::CreateBin(tracks::CombineMode::CdgOnly, cdgPath, "", dir.File("t.bin"));

    const auto fromCdg = tracks::ReadTrack(cdgPath);
    const auto fromBin = tracks::ReadTrack(dir.File("t.bin"));
    ASSERT_EQ(fromCdg.palettes.size(), 2u);
    EXPECT_EQ(fromCdg.palettes[1].startPack, 407);
    ASSERT_EQ(fromCdg.gaps.size(), 1u);
    ASSERT_EQ(fromCdg.clears.size(), 1u);
    EXPECT_EQ(fromCdg.clears[0].pack, 408);
    for (const auto* data : {&fromCdg, &fromBin}) {
        EXPECT_EQ(data->palettes[0].colours, fromCdg.palettes[0].colours);
        EXPECT_EQ(data->palettes[1].holds, fromCdg.palettes[1].holds);
        EXPECT_EQ(data->gaps[0].sizePacks, 400);
        EXPECT_EQ(data->clears[0].colour, 9);
    }

    const std::string bad = dir.File("bad.cdg");
    testing_support::WriteBytes(bad, Bytes(10));
    EXPECT_THROW(tracks::ReadTrack(bad), cdg::Refused);
}

TEST_F(TrackFiles, TrackDataRoundTrip) {
    const std::string cdgPath = dir.File("t.cdg");
    testing_support::WriteBytes(cdgPath, testing_support::Concat(Packs()));
    const auto data = tracks::ReadTrack(cdgPath);
    const std::string trk = dir.File("t.trk");
    tracks::SaveTrackData(data, trk);
    const Bytes text = testing_support::ReadBytes(trk);
    // The saved file is text with CRLF line ends, opening with the 11-character header and its two
    // line-end bytes.
    const std::string head(text.begin(), text.begin() + 13);
    EXPECT_EQ(head, "[TrackData]\r\n");

    tracks::TrackData loaded;
    tracks::LoadTrackData(trk, loaded);
    ASSERT_EQ(loaded.palettes.size(), data.palettes.size());
    for (std::size_t r = 0; r < data.palettes.size(); ++r) {
        EXPECT_EQ(loaded.palettes[r].startPack, data.palettes[r].startPack);
        EXPECT_EQ(loaded.palettes[r].colours, data.palettes[r].colours);
        EXPECT_EQ(loaded.palettes[r].holds, data.palettes[r].holds);
    }
    ASSERT_EQ(loaded.gaps.size(), 1u);
    EXPECT_EQ(loaded.gaps[0].startPack, data.gaps[0].startPack);
    EXPECT_EQ(loaded.gaps[0].sizePacks, data.gaps[0].sizePacks);
    ASSERT_EQ(loaded.clears.size(), 1u);
    EXPECT_EQ(loaded.clears[0].pack, data.clears[0].pack);
    EXPECT_EQ(loaded.clears[0].colour, data.clears[0].colour);
}

TEST_F(TrackFiles, UnreadableTrackDataIsRefusedAndKeepsWhatWasRead) {
    // A row of seventeen slash-separated numbers that loads. The colour case replaces its leading
    // 1 with 16777216, one above the largest 24-bit value.
    const std::string row = "1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/100";
    struct Case {
        std::string name;
        std::string text;
        std::size_t rowsKept;
    };
    // The lowercase header is accepted, since that case keeps one row. The clear case shows that
    // after the rows come a gap count and a clear count with their entries: it writes 0 gaps and
    // one clear "5/16" whose 16 is out of range.
    const Case cases[] = {
        {"wrong header", "[Track]\r\n0\r\n0\r\n0\r\n", 0},
        {"fewer rows than counted", "[trackdata]\r\n2\r\n" + row + "\r\n", 1},
        {"a colour out of range", "[TrackData]\r\n1\r\n16777216" + row.substr(1) + "\r\n", 0},
        {"a short row", "[TrackData]\r\n1\r\n1/2/3\r\n", 0},
        {"a clear colour out of range", "[TrackData]\r\n1\r\n" + row + "\r\n0\r\n1\r\n5/16\r\n", 1},
        {"a huge count and nothing after it", "[TrackData]\r\n2147483647\r\n", 0},
    };
    for (const Case& c : cases) {
        const std::string trk = dir.File("bad.trk");
        testing_support::WriteBytes(trk, Bytes(c.text.begin(), c.text.end()));
        tracks::TrackData data;
        // The gap planted before loading must be gone after every refusal. Rows read before the
        // failure stay, as rowsKept counts.
        data.gaps.push_back({1, 2});
        try {
            tracks::LoadTrackData(trk, data);
            ADD_FAILURE() << c.name << " was loaded";
        } catch (const cdg::Refused& refused) {
            EXPECT_EQ(refused.Messages(), std::vector<std::string>{"Not a Valid File:\n" + trk})
                << c.name;
        }
        EXPECT_EQ(data.palettes.size(), c.rowsKept) << c.name;
        EXPECT_TRUE(data.gaps.empty()) << c.name;
    }
}

}  // namespace
