// The palette editor of the Tracks tab: colours swapped by press and release, colours chosen
// by double click, palette and clear-screen files, and the hand-overs to and from the Slides
// tab through the main window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QUndoStack>
#include <functional>

#include "author/app/frmMain.h"
#include "author/app/tracks/PaletteGrid.h"
#include "author/tracks/PaletteFiles.h"
#include "common/SettingsPaths.h"
#include "tests/author/tracks/TracksFixture.h"
#include "widgets/controls/ctlTabs.h"

namespace {

using testing_support::Bytes;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using tracks_tab_test::MessageBoxes;
using tracks_tab_test::TracksTab;

// A tab with the small track read: row 1 holds both halves, row 2 only colours 8-15.
struct ReadTab : TracksTab {
    ReadTab() {
        WriteBytes(File("small.cdg"), tracks_tab_test::SmallTrackPacksBytes());
        Read(File("small.cdg"));
    }
    const cdg::PaletteRow& Row(int row) const { return panel.Data().palettes[row]; }
    void Drag(int row, int from, int toRow, int to) {
        tracks_tab_test::DragCell(*panel.PalGrid(), row, from, toRow, to);
    }
    void DoubleClick(int row, int column) {
        tracks_tab_test::DoubleClickCell(*panel.PalGrid(), row, column);
    }
};

TEST(PaletteEditor, PressAndReleaseSwapsTwoColoursOfARow) {
    ReadTab tab;
    QSignalSpy beeps(&tab.panel, &author::TracksPanel::Beep);
    const cdg::PaletteList before = tab.panel.Data().palettes;
    tab.Drag(0, 3, 0, 12);
    EXPECT_EQ(tab.Row(0).colours[3], before[0].colours[12]);
    EXPECT_EQ(tab.Row(0).colours[12], before[0].colours[3]);
    EXPECT_EQ(beeps.count(), 0);

    // Nothing happens on another row, outside the colour cells, or on the cell pressed.
    const struct {
        int row, from, toRow, to;
    } quiet[] = {{0, 4, 1, 9}, {0, 4, 0, 16}, {0, 16, 0, 4}, {0, 4, 0, 4}};
    for (const auto& q : quiet) {
        const cdg::PaletteList now = tab.panel.Data().palettes;
        tab.Drag(q.row, q.from, q.toRow, q.to);
        EXPECT_EQ(tab.panel.Data().palettes[0].colours, now[0].colours);
        EXPECT_EQ(tab.panel.Data().palettes[1].colours, now[1].colours);
    }
    EXPECT_EQ(beeps.count(), 0);

    // An "X" cell at either end beeps and changes nothing.
    for (const auto& [from, to] : {std::pair{3, 12}, std::pair{12, 3}}) {
        tab.Drag(1, from, 1, to);
        EXPECT_EQ(tab.Row(1).colours, before[1].colours);
    }
    EXPECT_EQ(beeps.count(), 2);

    // Leaving the grid leaves a row current, with its start time as the current cell.
    QApplication::setActiveWindow(tab.shell.Window());
    tab.panel.PalGrid()->setFocus();
    tab.panel.PalGrid()->setCurrentIndex(tab.panel.PalGrid()->model()->index(1, 4));
    tab.panel.CLSColor()->setFocus();
    EXPECT_EQ(tab.panel.PalGrid()->currentIndex(), tab.panel.PalGrid()->model()->index(1, 16));
}

TEST(PaletteEditor, DoubleClickChoosesAColourOrLoadsAPaletteFile) {
    ReadTab tab;
    const cdg::ColourValue was = tab.Row(0).colours[5];
    tab.shell.colourAnswer = -1;  // cancelled
    tab.DoubleClick(0, 5);
    ASSERT_EQ(tab.shell.coloursAsked.size(), 1U);
    EXPECT_EQ(tab.shell.coloursAsked[0], was);
    EXPECT_FALSE(tab.shell.colourAskedOutsideCdgMode);
    EXPECT_EQ(tab.Row(0).colours[5], was);
    tab.shell.colourAnswer = cdg::Rgb(15, 15, 15);
    tab.DoubleClick(0, 5);
    EXPECT_EQ(tab.Row(0).colours[5], cdg::Rgb(15, 15, 15));
    tab.DoubleClick(1, 2);  // an "X" cell: no dialog
    EXPECT_EQ(tab.shell.coloursAsked.size(), 2U);

    // The start time: a palette file into that row, each half only where the row holds it.
    const std::string palette = tab.File("row1.cdg");
    tracks::SavePaletteFile(tab.panel.Data().palettes, 1, palette);
    const cdg::PaletteRow row2 = tab.Row(1);
    tab.shell.fileAnswers.push_back(QString::fromStdString(palette));
    tab.DoubleClick(1, 16);
    EXPECT_EQ(tab.shell.filesAsked.back().title, "Select a Palette file");
    EXPECT_EQ(tab.shell.filesAsked.back().filter, "CD+G (*.cdg)|*.cdg");
    EXPECT_EQ(tab.Row(1).startPack, row2.startPack);
    EXPECT_FALSE(tab.Row(1).holds[0]);
    for (int k = 8; k < 16; ++k) {
        EXPECT_EQ(tab.Row(1).colours[k], tab.Row(0).colours[k]);
    }
    EXPECT_EQ(tab.shell.Settings().palFile.toStdString(), palette);
}

TEST(PaletteEditor, PaletteAndClearScreenFiles) {
    ReadTab tab;
    // Save: the current row, first offered beside the last track when no palette file was
    // used yet.
    tab.panel.PalGrid()->setCurrentIndex(tab.panel.PalGrid()->model()->index(2, 3));
    const std::string saved = tab.File("saved.cdg");
    tab.shell.fileAnswers.push_back(QString::fromStdString(saved));
    tab.Click(2);
    EXPECT_EQ(tab.shell.filesAsked.back().mode, "SAVE");
    EXPECT_EQ(tab.shell.filesAsked.back().title, "Save Palette File");
    EXPECT_EQ(tab.shell.filesAsked.back().startName.toStdString(), tab.File("small.cdg"));
    const std::string expected = tab.File("expected.cdg");
    tracks::SavePaletteFile(tab.panel.Data().palettes, 3, expected);
    EXPECT_EQ(ReadBytes(saved), ReadBytes(expected));
    EXPECT_EQ(tab.panel.PalGrid()->currentIndex().column(), 16);  // the start time is current

    // Load refuses a file of three packs, and the row stays.
    const std::string three = tab.File("three.cdg");
    WriteBytes(three, Bytes(72, 0));
    const cdg::PaletteRow row = tab.Row(2);
    MessageBoxes boxes;
    tab.shell.fileAnswers.push_back(QString::fromStdString(three));
    tab.Click(1);
    ASSERT_EQ(boxes.texts.size(), 1U);
    EXPECT_EQ(boxes.texts[0].toStdString(), "Not a Valid File:\n" + three);
    EXPECT_EQ(tab.Row(2).colours, row.colours);
    EXPECT_EQ(tab.shell.Settings().palFile.toStdString(), saved);

    // A clear screen in the colour of the list.
    tab.panel.CLSColor()->setCurrentIndex(5);
    const std::string cls = tab.File("cls.cdg");
    tab.shell.fileAnswers.push_back(QString::fromStdString(cls));
    tab.Click(6);
    EXPECT_EQ(tab.shell.filesAsked.back().title, "Save Clear Screen File");
    const Bytes bytes = ReadBytes(cls);
    ASSERT_EQ(bytes.size(), 384U);
    for (int n = 0; n < 16; ++n) {
        const Bytes pack(bytes.begin() + 24 * n, bytes.begin() + 24 * n + 24);
        Bytes want(24, 0);
        want[0] = 9;
        want[1] = 1;
        want[4] = 5;
        want[5] = static_cast<std::uint8_t>(n);
        EXPECT_EQ(pack, want) << "pack " << n;
    }
    EXPECT_EQ(tab.shell.Settings().clsFile.toStdString(), cls);
}

TEST(PaletteEditor, ImageHandsTheCurrentRowOverWithoutItsMissingHalf) {
    ReadTab tab;
    // No row current yet: row 1 is used.
    tab.Click(7);
    ASSERT_TRUE(tab.shell.applied.has_value());
    EXPECT_EQ(*tab.shell.applied, tab.Row(0).colours);
    tab.panel.PalGrid()->setCurrentIndex(tab.panel.PalGrid()->model()->index(1, 0));
    tab.Click(7);
    for (std::size_t k = 0; k < 16; ++k) {
        EXPECT_EQ((*tab.shell.applied)[k], k < 8 ? 0U : tab.Row(1).colours[k]) << k;
    }
}

TEST(PaletteEditor, EditPaletteArrivesThroughTheMainWindow) {
    common::CreateSettingsFolder();
    author::frmMain window({QStringLiteral("/opt/gs/"), common::SettingsFolder(),
                            QStringLiteral("/opt/gs/FX/"), QStringLiteral("/opt/gs/help/")});
    window.show();
    author::Colours16 colours{};
    for (std::size_t k = 0; k < colours.size(); ++k) {
        colours[k] = cdg::Rgb(static_cast<int>(16 * k), 0x20, 0xF0);
    }
    window.EditPaletteInTracks(colours);
    EXPECT_EQ(window.Tabs()->SelectedTab(), 3);
    const cdg::PaletteList rows = window.TrackPalettes();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].startPack, 0);
    EXPECT_EQ(rows[0].holds, (std::array<bool, 2>{true, true}));
    for (std::size_t k = 0; k < colours.size(); ++k) {
        EXPECT_EQ(rows[0].colours[k], colours[k] | 0x0F0F0FU) << k;
    }
    auto* tracks = qobject_cast<author::TracksPanel*>(window.Panel(3));
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(tracks->PalGrid()->model()->index(0, 16).data().toString(), "00:00 : 000");
    EXPECT_TRUE(tracks->Button(5)->isEnabled());

    // "<< Image" goes back to the Slides tab.
    QTest::mouseClick(tracks->Button(7), Qt::LeftButton);
    EXPECT_EQ(window.Tabs()->SelectedTab(), 1);
}

// Every change of the Tracks tab's lists can be taken back and made again: a colour, a swap,
// a palette file in a row, the palette "Edit Palette >>" hands over, a track read, track
// data loaded.
TEST(PaletteEditor, EveryChangeOfTheListsIsTakenBackAndMadeAgain) {
    ReadTab tab;
    const std::string palette = tab.File("row1.cdg");
    tracks::SavePaletteFile(tab.panel.Data().palettes, 1, palette);
    const std::string other = tab.File("other.cdg");
    WriteBytes(other, Bytes(24 * 10, 0));
    const std::string trk = tab.File("one.trk");
    const std::string text =
        "[TrackData]\r\n1\r\n4095/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/600\r\n0\r\n0\r\n";
    WriteBytes(trk, Bytes(text.begin(), text.end()));
    QUndoStack& history = *tab.panel.UndoHistory();
    // What the three lists show.
    const auto state = [&] {
        std::vector<std::string> shown;
        for (const QTableView* grid : {static_cast<QTableView*>(tab.panel.PalGrid()),
                                       tab.panel.GapGrid(), tab.panel.CLSGrid()}) {
            const QAbstractItemModel& model = *grid->model();
            for (int row = 0; row < model.rowCount(); ++row) {
                for (int column = 0; column < model.columnCount(); ++column) {
                    const QModelIndex cell = model.index(row, column);
                    shown.push_back(cell.data().toString().toStdString() + "/" +
                                    cell.data(Qt::BackgroundRole).toString().toStdString());
                }
            }
            shown.push_back("|");
        }
        return shown;
    };
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a colour",
         [&] {
             tab.shell.colourAnswer = cdg::Rgb(15, 15, 15);
             tab.DoubleClick(0, 5);
         }},
        {"a swap", [&] { tab.Drag(0, 3, 0, 12); }},
        {"a palette file",
         [&] {
             tab.shell.fileAnswers.push_back(QString::fromStdString(palette));
             tab.DoubleClick(1, 16);
         }},
        {"Edit Palette >>", [&] { tab.panel.ShowSlidePalette({}); }},
        {"Read", [&] { tab.Read(other); }},
        {"track data",
         [&] {
             tab.shell.fileAnswers.push_back(QString::fromStdString(trk));
             tab.Click(3);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const std::vector<std::string> before = state();
        c.make();
        const std::vector<std::string> after = state();
        ASSERT_NE(after, before);
        history.undo();
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(tab.panel.Button(5)->isEnabled());  // "Write" follows the lists
        history.redo();
        EXPECT_EQ(state(), after);
        history.undo();
    }
    // The tab has no document of its own to ask about: "Write" writes into a track.
    EXPECT_EQ(tab.panel.EditedDocument(), nullptr);
}

}  // namespace
