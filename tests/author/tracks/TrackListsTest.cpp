// The Tracks tab's lists: a track read from the window gives the lists gstool gives, shown in
// the three grids; track data saved and loaded again; palettes written back into a track
// change its palette packs and nothing else.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>

#include "author/app/models/PaletteTableModel.h"
#include "author/app/tracks/PaletteGrid.h"
#include "author/tracks/TrackAnalyser.h"
#include "author/tracks/TrackDataFile.h"
#include "tests/author/tracks/TracksFixture.h"

namespace {

using testing_support::Bytes;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using tracks_tab_test::MessageBoxes;
using tracks_tab_test::TracksTab;

QString Text(const QTableView& grid, int row, int column) {
    return grid.model()->index(row, column).data().toString();
}

void ExpectSameLists(const tracks::TrackData& a, const tracks::TrackData& b) {
    ASSERT_EQ(a.palettes.size(), b.palettes.size());
    for (std::size_t r = 0; r < a.palettes.size(); ++r) {
        EXPECT_EQ(a.palettes[r].startPack, b.palettes[r].startPack) << "row " << r + 1;
        EXPECT_EQ(a.palettes[r].holds, b.palettes[r].holds) << "row " << r + 1;
        for (int k = 0; k < 16; ++k) {
            if (a.palettes[r].HoldsHalfOf(k)) {
                EXPECT_EQ(a.palettes[r].colours[k], b.palettes[r].colours[k]) << "row " << r + 1;
            }
        }
    }
    ASSERT_EQ(a.gaps.size(), b.gaps.size());
    for (std::size_t g = 0; g < a.gaps.size(); ++g) {
        EXPECT_EQ(a.gaps[g].startPack, b.gaps[g].startPack);
        EXPECT_EQ(a.gaps[g].sizePacks, b.gaps[g].sizePacks);
    }
    ASSERT_EQ(a.clears.size(), b.clears.size());
    for (std::size_t c = 0; c < a.clears.size(); ++c) {
        EXPECT_EQ(a.clears[c].pack, b.clears[c].pack);
        EXPECT_EQ(a.clears[c].colour, b.clears[c].colour);
    }
}

TEST(TracksTab, ReadingATrackGivesTheListsOfGstoolAnalyse) {
    TracksTab tab;
    const std::string small = tab.File("small.cdg");
    WriteBytes(small, tracks_tab_test::SmallTrackPacksBytes());
    for (const std::string& track : {std::string(GS_DEMO_DIR "/demo.bin"), small}) {
        SCOPED_TRACE(track);
        tab.Read(track);
        EXPECT_EQ(tab.shell.Settings().tmBaseFile.toStdString(), track);
        EXPECT_EQ(tab.shell.filesAsked.back().title, "Select a CD+G or BIN file");
        EXPECT_EQ(tab.shell.filesAsked.back().filter,
                  "All Formats|*.cdg;*.bin|CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin");

        // The lists the window saves are the ones gstool finds.
        const std::string mine = tab.File("mine.trk");
        const std::string theirs = tab.File("theirs.trk");
        tab.shell.fileAnswers.push_back(QString::fromStdString(mine));
        tab.Click(4);
        const auto run = testing_support::Run(GSTOOL_PATH, {"analyse", track, "--trk", theirs});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadBytes(mine), ReadBytes(theirs));
        EXPECT_EQ(tab.shell.Settings().trackFile.toStdString(), mine);

        // And the grids show every row of them.
        const tracks::TrackData& data = tab.panel.Data();
        EXPECT_EQ(tab.panel.PalGrid()->model()->rowCount(), static_cast<int>(data.palettes.size()));
        EXPECT_EQ(tab.panel.GapGrid()->model()->rowCount(), static_cast<int>(data.gaps.size()));
        EXPECT_EQ(tab.panel.CLSGrid()->model()->rowCount(), static_cast<int>(data.clears.size()));
        for (const int button : {1, 2, 4, 5, 7}) {
            EXPECT_TRUE(tab.panel.Button(button)->isEnabled()) << "pcmd " << button;
        }
    }

    // The small track's rows as the grids show them.
    const QTableView& palettes = *tab.panel.PalGrid();
    ASSERT_EQ(palettes.model()->rowCount(), 4);
    EXPECT_EQ(Text(palettes, 0, 16), "00:01 : 116");
    EXPECT_EQ(Text(palettes, 0, 17), "416");
    EXPECT_TRUE(palettes.isColumnHidden(17));
    EXPECT_FALSE(palettes.isColumnHidden(16));
    EXPECT_EQ(palettes.model()->headerData(16, Qt::Horizontal).toString(), "Start Time");
    EXPECT_EQ(palettes.model()->headerData(15, Qt::Horizontal).toString(), "15");
    // Row 2 loaded only colours 8-15: its low half shows "X" on the default background.
    EXPECT_EQ(Text(palettes, 1, 0), "X");
    EXPECT_FALSE(palettes.model()->index(1, 7).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(Text(palettes, 1, 8), "");
    const cdg::ColourValue colour = tab.panel.Data().palettes[1].colours[8];
    EXPECT_EQ(palettes.model()->index(1, 8).data(Qt::BackgroundRole).value<QColor>(),
              QColor(cdg::RedOf(colour), cdg::GreenOf(colour), cdg::BlueOf(colour)));
    // Two low halves one after the other are two rows; the second holds no high half.
    EXPECT_EQ(Text(palettes, 3, 17), "901");
    EXPECT_EQ(Text(palettes, 3, 15), "X");

    const QTableView& gaps = *tab.panel.GapGrid();
    ASSERT_EQ(gaps.model()->rowCount(), 2);  // the lone empty pack is no gap
    EXPECT_EQ(Text(gaps, 0, 0), "00:00 : 000");
    EXPECT_EQ(Text(gaps, 0, 1), "00:01 : 100");
    EXPECT_EQ(Text(gaps, 1, 2), "501");
    EXPECT_EQ(Text(gaps, 1, 3), "320");
    EXPECT_TRUE(gaps.isColumnHidden(2) && gaps.isColumnHidden(3));
    EXPECT_EQ(gaps.model()->headerData(1, Qt::Horizontal).toString(), "Gap Size");

    const QTableView& clears = *tab.panel.CLSGrid();
    ASSERT_EQ(clears.model()->rowCount(), 1);  // sixteen presets, one clear screen
    EXPECT_EQ(Text(clears, 0, 0), "00:01 : 100");
    EXPECT_EQ(Text(clears, 0, 1), "3");
    EXPECT_EQ(Text(clears, 0, 2), "400");
    EXPECT_TRUE(clears.isColumnHidden(2));
    EXPECT_EQ(clears.model()->headerData(1, Qt::Horizontal).toString(), "Colour (0-15)");
}

TEST(TracksTab, ARefusedTrackChangesNothing) {
    TracksTab tab;
    const std::string small = tab.File("small.cdg");
    WriteBytes(small, tracks_tab_test::SmallTrackPacksBytes());
    tab.Read(small);
    const std::string odd = tab.File("odd.cdg");
    WriteBytes(odd, Bytes(25, 0));  // not a whole number of packs
    MessageBoxes boxes;
    tab.Read(odd);
    ASSERT_EQ(boxes.texts.size(), 1U);
    EXPECT_EQ(boxes.texts[0].toStdString(), "Not a Valid File:\n" + odd);
    EXPECT_EQ(boxes.icons[0], QMessageBox::Warning);
    EXPECT_EQ(boxes.titles[0], "Glowsmith Classic");
    EXPECT_EQ(tab.panel.Data().palettes.size(), 4U);
    EXPECT_EQ(tab.shell.Settings().tmBaseFile.toStdString(), small);
    // A cancelled dialog does nothing either.
    tab.Click(0);
    EXPECT_EQ(tab.panel.Data().palettes.size(), 4U);
}

TEST(TracksTab, TrackDataSavedAndLoadedKeepsEveryNumber) {
    TracksTab tab;
    EXPECT_FALSE(tab.panel.Button(4)->isEnabled());  // nothing to save yet
    const std::string small = tab.File("small.cdg");
    WriteBytes(small, tracks_tab_test::SmallTrackPacksBytes());
    tab.Read(small);
    const tracks::TrackData read = tab.panel.Data();
    const std::string saved = tab.File("saved.trk");
    tab.shell.fileAnswers.push_back(QString::fromStdString(saved));
    tab.Click(4);
    EXPECT_EQ(tab.shell.filesAsked.back().mode, "SAVE");
    EXPECT_EQ(tab.shell.filesAsked.back().title, "Save Track Data");
    EXPECT_EQ(tab.shell.filesAsked.back().filter, "TRK (*.trk)|*.trk");

    TracksTab other;
    other.shell.Settings().trackFile = QString::fromStdString(saved);
    other.shell.fileAnswers.push_back(QString::fromStdString(saved));
    other.Click(3);
    EXPECT_EQ(other.shell.filesAsked.back().title, "Select a Track Data file");
    EXPECT_EQ(other.shell.filesAsked.back().startName.toStdString(), saved);
    ExpectSameLists(other.panel.Data(), read);
    EXPECT_TRUE(other.panel.Button(5)->isEnabled());

    // A file broken half-way: "Not a Valid File:" and its path, and what was read before it
    // stays.
    const std::string broken = tab.File("broken.trk");
    WriteBytes(broken, Bytes{'[', 't', 'r', 'a', 'c', 'k', 'd', 'a', 't', 'a', ']', '\r', '\n', '1',
                             '\r', '\n'});
    std::string row;
    for (int k = 0; k < 16; ++k) {
        row += std::to_string(k < 8 ? 0 : 255) + "/";
    }
    row += "700\r\nmany\r\n";
    Bytes bytes = ReadBytes(broken);
    bytes.insert(bytes.end(), row.begin(), row.end());
    WriteBytes(broken, bytes);
    MessageBoxes boxes;
    other.shell.fileAnswers.push_back(QString::fromStdString(broken));
    other.Click(3);
    ASSERT_EQ(boxes.texts.size(), 1U);
    EXPECT_EQ(boxes.texts[0].toStdString(), "Not a Valid File:\n" + broken);
    ASSERT_EQ(other.panel.Data().palettes.size(), 1U);
    EXPECT_EQ(other.panel.Data().palettes[0].startPack, 700);
    EXPECT_FALSE(other.panel.Data().palettes[0].holds[0]);  // a half of zeros was not loaded
    EXPECT_TRUE(other.panel.Data().gaps.empty());
    EXPECT_TRUE(other.panel.Button(1)->isEnabled());
}

// Every byte outside the palette packs is the same in both; the palette packs' bytes.
void ExpectOnlyPalettePacksDiffer(const Bytes& before, const Bytes& after, bool bin) {
    ASSERT_EQ(before.size(), after.size());
    std::vector<bool> palette(before.size(), false);
    for (const std::int64_t pack : tracks_tab_test::SmallTrackPalettePacks) {
        const std::size_t at = tracks_tab_test::PackOffset(bin, pack);
        std::fill(palette.begin() + static_cast<std::ptrdiff_t>(at),
                  palette.begin() + static_cast<std::ptrdiff_t>(at + cdg::PackBytes), true);
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!palette[i]) {
            ASSERT_EQ(before[i], after[i]) << "byte " << i;
        } else if (before[i] != after[i]) {
            ++differing;
        }
    }
    EXPECT_GT(differing, 0U);  // the edits did land
}

TEST(TracksTab, WritingPalettesChangesOnlyThePalettePacks) {
    for (const bool bin : {false, true}) {
        SCOPED_TRACE(bin ? "bin" : "cdg");
        TracksTab tab;
        const std::string track = tab.File(bin ? "song.bin" : "song.cdg");
        const Bytes before = bin ? tracks_tab_test::AsBin(tracks_tab_test::SmallTrackPacksBytes())
                                 : tracks_tab_test::SmallTrackPacksBytes();
        WriteBytes(track, before);
        tab.Read(track);

        // Edit: a colour of row 1 chosen anew, two colours of row 3 swapped.
        tab.shell.colourAnswer = cdg::Rgb(255, 15, 143);
        QTableView& grid = *tab.panel.PalGrid();
        tracks_tab_test::DoubleClickCell(grid, 0, 5);
        tracks_tab_test::DragCell(grid, 2, 1, 2, 6);
        EXPECT_EQ(tab.panel.Data().palettes[0].colours[5], cdg::Rgb(255, 15, 143));

        // Cancelled at the question, the track stays as it was.
        {
            MessageBoxes cancel(QMessageBox::Cancel);
            tab.shell.fileAnswers.push_back(QString::fromStdString(track));
            tab.Click(5);
            ASSERT_EQ(cancel.texts.size(), 1U);
            EXPECT_TRUE(cancel.texts[0].contains(QString::fromStdString(track)));
        }
        EXPECT_EQ(ReadBytes(track), before);

        EXPECT_EQ(tab.panel.WriteStatus()->text(), "");

        // Return writes: the user has just chosen to.
        MessageBoxes ok(QMessageBox::NoButton);
        tab.shell.fileAnswers.push_back(QString::fromStdString(track));
        tab.Click(5);
        EXPECT_EQ(ok.texts.size(), 1U);  // the question only: every row fitted
        ExpectOnlyPalettePacksDiffer(before, ReadBytes(track), bin);
        EXPECT_TRUE(tab.panel.WriteStatus()->text().startsWith("Written at "));
        EXPECT_TRUE(tab.panel.WriteStatus()->text().endsWith(bin ? "\nsong.bin" : "\nsong.cdg"));
        ExpectSameLists(tracks::ReadTrack(track), tab.panel.Data());
    }
}

TEST(TracksTab, RowsPastTheEndOfTheTrackAreNamed) {
    TracksTab tab;
    const std::string small = tab.File("small.cdg");
    const Bytes whole = tracks_tab_test::SmallTrackPacksBytes();
    WriteBytes(small, whole);
    tab.Read(small);
    // A shorter track: rows 3 and 4 (packs 900 and 901) start past its end.
    const std::string shorter = tab.File("short.cdg");
    const Bytes before(whole.begin(), whole.begin() + 600 * cdg::PackBytes);
    WriteBytes(shorter, before);
    MessageBoxes boxes;
    tab.shell.fileAnswers.push_back(QString::fromStdString(shorter));
    tab.Click(5);
    ASSERT_EQ(boxes.texts.size(), 2U);
    EXPECT_EQ(boxes.texts[1],
              "Palette rows 3, 4 start past the end of the track and were not written.");
    EXPECT_EQ(ReadBytes(shorter), before);  // the same palettes, so the same bytes
}

}  // namespace
