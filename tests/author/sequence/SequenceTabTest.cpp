// The Sequence tab as a user drives it: files added to the grid, the line editor's linked
// times, sequence files loaded, and a build that equals gstool's of the same sequence.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <functional>

#include "author/app/models/SequenceTableModel.h"
#include "author/app/sequence/SequenceGridDelegate.h"
#include "author/app/sequence/SequencePanel.h"
#include "author/app/sequence/frmSeqEdit.h"
#include "author/tracks/TrackAnalyser.h"
#include "tests/author/ScriptedShell.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlRadio.h"
#include "widgets/documents/Document.h"

namespace {

using author::SequencePanel;
using testing_support::MessageBoxes;
using testing_support::ScriptedShell;

// Converts the std::string paths the fixtures return into QString, so they can be compared with
// shell answers, dialog start names and message texts.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The minutes, seconds and packs fields of a time control, left to right.
std::vector<QLineEdit*> TimeFields(QWidget* edit) {
    // The children are collected in whatever order findChildren gives them, so the sort by x
    // position is what makes index 0, 1 and 2 mean minutes, seconds and packs.
    std::vector<QLineEdit*> fields;
    for (QLineEdit* field : edit->findChildren<QLineEdit*>()) {
        fields.push_back(field);
    }
    std::sort(fields.begin(), fields.end(),
              [](QLineEdit* a, QLineEdit* b) { return a->x() < b->x(); });
    return fields;
}

// These values are used as indexes into the vector that TimeFields returns, so their order must
// match the left-to-right order of the fields.
enum Field { Minutes, Seconds, Packs };

// Runs `action` on the line editor once it is open.
void OnLineEditor(const std::function<void(author::frmSeqEdit&)>& action) {
    // The zero timeout defers the search to the next pass of the event loop, so callers set this
    // up before clicking the command that opens the editor; the action then runs against the
    // editor that click shows.
    QTimer::singleShot(0, [action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<author::frmSeqEdit*>(widget);
                editor != nullptr && editor->isVisible()) {
                action(*editor);
                return;
            }
        }
        // If no visible editor is found when the timer fires, the test records a failure instead
        // of running the action.
        ADD_FAILURE() << "the line editor did not open";
    });
}

// Sends one key to a single field of a time control; the tests step with Up and Down, and Control
// with Down steps the seconds by ten in the line editor test.
void StepTime(QWidget* edit, Field field, Qt::Key key, Qt::KeyboardModifiers with = {}) {
    QTest::keyClick(TimeFields(edit)[field], key, with);
}

class SequenceTab : public ::testing::Test {
protected:
    // The window is shown at a fixed size so the grid is laid out, because later clicks are aimed
    // through visualRect and the delegate's button rectangle.
    SequenceTab() {
        shell.window.resize(660, 440);
        shell.window.show();
    }
    // Writes the bytes into the test's temporary folder and returns the full path, which is the
    // form in which sequence lines store their file.
    std::string Make(const std::string& name, const testing_support::Bytes& bytes) {
        testing_support::WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    void Click(SequencePanel::Command command) {
        QTest::mouseClick(panel.Button(command), Qt::LeftButton);
    }
    QTableView& Grid() { return *panel.Grid(); }
    // Reads through the grid's own model, so the result is exactly what the view is given for that
    // role; the role defaults to the displayed text.
    QVariant Cell(int row, int column, int role = Qt::DisplayRole) {
        return Grid().model()->index(row, column).data(role);
    }
    // Reads the line paths from the sequence model in line order, independently of what the grid
    // displays.
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const tracks::SequenceLine& line : panel.Sequence().Lines()) {
            paths.push_back(line.path);
        }
        return paths;
    }

    testing_support::TempDir dir;
    ScriptedShell shell;
    // Members are built in declaration order, so the panel is made after the shell it takes by
    // reference and is destroyed before it.
    SequencePanel panel{shell, &shell.window};
};

TEST_F(SequenceTab, SeveralFilesAreAddedInOrderAndTheGridShowsThem) {
    const std::string b = Make("b.cdg", track_fixtures::CdgOf(1, 3000));
    const std::string bad = Make("bad.cdg", testing_support::Bytes(10, 9));
    const std::string a = Make("a.cdg", track_fixtures::CdgOf(2, 1500));
    // The answer for a multi-select dialog is the folder followed by each chosen name, separated
    // by NUL characters; the three names are given out of alphabetical order on purpose.
    shell.answers = {Q(dir.Path().string()) + QChar(0) + "b.cdg" + QChar(0) + "bad.cdg" + QChar(0) +
                     "a.cdg"};
    {
        // While this object lives it records the texts of the message boxes that are shown; the
        // inner block ends it before the dialog checks.
        MessageBoxes boxes;
        Click(SequencePanel::AddCommand);
        // Only the unreadable file is reported, yet it is still added as a line, as the path check
        // below shows.
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Not a Valid File:\n" + Q(bad)});
    }
    ASSERT_EQ(shell.dialogs.size(), 1u);
    EXPECT_EQ(shell.dialogs[0].mode, "OPENMULTI");
    EXPECT_EQ(shell.dialogs[0].title, "Select a CD+G or BIN file");
    EXPECT_EQ(shell.dialogs[0].filter,
              "All Formats|*.cdg;*.bin|CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin");
    // The lines keep the order in which the files were chosen, including the unreadable one.
    EXPECT_EQ(Paths(), (std::vector<std::string>{b, bad, a}));

    // Times as text, the numbers hidden beside them; the line without a valid file is red
    // across every cell.
    EXPECT_EQ(Cell(0, tracks::GapColumn), "-");
    // 3000 packs are shown as "00:10 : 000", so ten seconds are 3000 packs (300 per second); the
    // first line has no gap to show.
    EXPECT_EQ(Cell(0, tracks::LengthColumn), "00:10 : 000");
    EXPECT_EQ(Cell(2, tracks::StartTimeColumn), "00:10 : 000");
    EXPECT_EQ(Cell(2, tracks::EndPacksColumn), "4500");
    for (int column = 0; column < tracks::SequenceColumnCount; ++column) {
        EXPECT_EQ(Cell(1, column, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        EXPECT_FALSE(Cell(0, column, Qt::BackgroundRole).isValid());
    }
    const auto hidden = [&] {
        std::vector<int> columns;
        for (int column = 0; column < tracks::SequenceColumnCount; ++column) {
            if (Grid().isColumnHidden(column)) {
                columns.push_back(column);
            }
        }
        return columns;
    };
    // By default only the numeric columns beside the text times are hidden; after the click at the
    // control's left edge, every time column is hidden.
    EXPECT_EQ(hidden(), (std::vector<int>{1, 3, 5, 7}));
    QTest::mouseClick(panel.ShowTimes(), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_EQ(hidden(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // One more file is appended and selected.
    const std::string bin = Make("c.bin", track_fixtures::BinOf(3, 20));
    shell.answers = {Q(bin)};
    Click(SequencePanel::AddCommand);
    EXPECT_EQ(Paths(), (std::vector<std::string>{b, bad, a, bin}));
    EXPECT_EQ(panel.Sequence().SelectedRow(), 4);
    EXPECT_EQ(Grid().currentIndex().row(), 3);

    // A click anywhere in a .bin line's Audio cell toggles it; a .cdg line's box has no
    // audio to use: it shows empty, cannot be ticked, and says why.
    const auto clickAudio = [&](int row) {
        const QModelIndex audio = Grid().model()->index(row, tracks::AudioColumn);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                          Grid().visualRect(audio).topLeft() + QPoint(3, 3));
    };
    // The new .bin line starts with its audio ticked.
    EXPECT_EQ(Cell(3, tracks::AudioColumn, Qt::CheckStateRole), Qt::Checked);
    clickAudio(3);
    // Line() also counts from 1, so Line(4) is grid row 3.
    EXPECT_FALSE(panel.Sequence().Line(4).audio);
    EXPECT_EQ(Cell(3, tracks::AudioColumn, Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(Cell(0, tracks::AudioColumn, Qt::CheckStateRole), Qt::Unchecked);
    // A click on the .cdg line's cell leaves it unchecked because the item is not user-checkable.
    clickAudio(0);
    EXPECT_EQ(Cell(0, tracks::AudioColumn, Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(Grid().model()->index(0, tracks::AudioColumn).flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(Cell(0, tracks::AudioColumn, Qt::ToolTipRole),
              "A CD+G file has no audio: only the audio of a BIN file is used");

    // The "..." button asks for the line's file, starting at the one it has.
    const QRect name = Grid().visualRect(Grid().model()->index(0, tracks::FilenameColumn));
    // The delegate gives the button's rectangle inside the file-name cell, and the click is aimed
    // at its centre.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                      author::SequenceGridDelegate::FileButtonRect(name).center());
    // The two earlier dialogs came from the two Add clicks, so this click's dialog is the third.
    QTest::qWait(20);
    ASSERT_EQ(shell.dialogs.size(), 3u);
    EXPECT_EQ(shell.dialogs[2].mode, "OPEN");
    EXPECT_EQ(shell.dialogs[2].startName, Q(b));
}

TEST_F(SequenceTab, TheLineEditorKeepsGapStartAndEndLinked) {
    const std::string first = Make("first.cdg", track_fixtures::CdgOf(1, 3000));
    const std::string second = Make("second.cdg", track_fixtures::CdgOf(2, 1500));
    shell.answers = {Q(first), Q(second)};
    Click(SequencePanel::AddCommand);
    Click(SequencePanel::AddCommand);

    const auto value = [](QWidget* edit) { return timeedit::GetVal(edit); };
    const auto minimum = [](QWidget* edit) { return timeedit::MinVal(edit); };
    Grid().selectRow(1);
    OnLineEditor([&](author::frmSeqEdit& editor) {
        EXPECT_EQ(editor.windowTitle(), "Amend File Position");
        // Gap 0 after a line that ends at 3000: the start can't come before 3000, the end
        // not before 3000 + 1500.
        EXPECT_EQ(value(editor.StartEdit()), 3000);
        // The start's minimum is the end of the line before it (3000), and the end's minimum adds
        // this line's 1500-pack length.
        EXPECT_EQ(minimum(editor.StartEdit()), 3000);
        EXPECT_EQ(value(editor.EndEdit()), 4500);
        EXPECT_EQ(minimum(editor.EndEdit()), 4500);

        StepTime(editor.GapEdit(), Seconds, Qt::Key_Up);  // a gap of one second
        // One second is 300 packs: gap 0 → 300, so start 3000 → 3300 and end 4500 → 4800, keeping
        // the length of 1500.
        EXPECT_EQ(value(editor.StartEdit()), 3300);
        EXPECT_EQ(value(editor.EndEdit()), 4800);

        StepTime(editor.EndEdit(), Packs, Qt::Key_Up);
        // Moving the end by one pack moves the start to 3301, and the gap follows: 3301 − 3000 =
        // 301.
        EXPECT_EQ(value(editor.GapEdit()), 301);
        EXPECT_EQ(value(editor.StartEdit()), 3301);

        StepTime(editor.StartEdit(), Seconds, Qt::Key_Down, Qt::ControlModifier);  // ten back
        // Ten seconds back from 3301 would reach 301, below the minimum, so the start stops at
        // 3000; the gap becomes 0 and the end becomes 3000 + 1500.
        EXPECT_EQ(value(editor.StartEdit()), 3000);  // held at its minimum
        EXPECT_EQ(value(editor.GapEdit()), 0);
        EXPECT_EQ(value(editor.EndEdit()), 4500);
        EXPECT_EQ(minimum(editor.EndEdit()), 4500);

        StepTime(editor.StartEdit(), Seconds, Qt::Key_Up);
        QTest::mouseClick(editor.CancelButton(), Qt::LeftButton);
    });
    Click(SequencePanel::EditCommand);
    // Line(2) is the line that was edited; its gap stays 0 because the editor was cancelled.
    EXPECT_EQ(panel.Sequence().Line(2).gapPacks, 0);  // Cancel changed nothing

    // Storing a gap for line 1 moves every line after it.
    Grid().selectRow(0);
    OnLineEditor([](author::frmSeqEdit& editor) {
        StepTime(editor.GapEdit(), Seconds, Qt::Key_Up);
        QTest::mouseClick(editor.StoreButton(), Qt::LeftButton);
    });
    Click(SequencePanel::EditCommand);
    // A one-second gap before the first line puts its start at 300; the second line then starts at
    // 300 + 3000 = 3300 and ends at 4800, which is 16 seconds.
    EXPECT_EQ(panel.Sequence().Line(1).startPacks, 300);
    EXPECT_EQ(panel.Sequence().Line(2).startPacks, 3300);
    EXPECT_EQ(Cell(1, tracks::EndTimeColumn), "00:16 : 000");
}

TEST_F(SequenceTab, SequenceFilesThatCannotBeReadAreRefused) {
    const std::string line = Make("line.cdg", track_fixtures::CdgOf(1, 300));
    // Each case gives the file text, the messages expected, and how many lines remain loaded
    // afterwards.
    const struct {
        std::string name;
        std::string text;
        std::vector<QString> messages;
        int lines;
    } cases[] = {
        {"lower.seq", "[sequence]\r\n\r\n1/0/0/0\r\n1\r\n600/2/" + line + "\r\n", {}, 1},
        {"other.seq",
         "[Other]\r\n\r\n1/0/0/0\r\n0\r\n",
         {"Not a Valid File:\n" + Q(dir.File("other.seq"))},
         0},
        {"short.seq",
         "[Sequence]\r\n\r\n1/0/0/0\r\n3\r\n0/1/" + line + "\r\n",
         {"Not a Valid File:\n" + Q(dir.File("short.seq"))},
         1},
        {"notes.txt", "[Sequence]\r\n", {"Not a Valid File:\n" + Q(dir.File("notes.txt"))}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is written as raw bytes, so the CR LF line ends are kept exactly.
        const std::string path = Make(c.name, {c.text.begin(), c.text.end()});
        // New empties the sequence before each load, so the line count reflects only that file.
        Click(SequencePanel::NewCommand);
        shell.answers = {Q(path)};
        MessageBoxes boxes;
        Click(SequencePanel::LoadCommand);
        EXPECT_EQ(boxes.Texts(), c.messages);
        EXPECT_EQ(panel.Sequence().LineCount(), c.lines);
    }
    // Every case loads through the same dialog, so the last one recorded is enough to check.
    EXPECT_EQ(shell.dialogs.back().title, "Select a Sequence file");
    EXPECT_EQ(shell.dialogs.back().filter, "SEQ (*.seq)|*.seq");
}

TEST_F(SequenceTab, ABuildFromTheWindowEqualsGstoolsOfTheSameSequence) {
    using track_fixtures::BinOf;
    using track_fixtures::CdgOf;
    const std::string base = Make("base.bin", BinOf(1, 160));
    const std::string cdgLine = Make("one.cdg", CdgOf(2, 30));
    const std::string binLine = Make("two.bin", BinOf(3, 40));
    // Palette rows at packs 10 and 150 of the Tracks window.
    testing_support::Bytes palettes = CdgOf(4, 151);
    for (const std::int64_t at : {10, 150}) {
        const cdg::Pack pack = testing_support::GraphicsPack(30, {0x3F, 0x00, 0x0F, 0x30});
        // Each pack is 24 bytes, so pack n starts at byte n × 24; 150 is the last of the 151
        // packs.
        std::copy(pack.begin(), pack.end(), palettes.begin() + at * 24);
    }
    const std::string track = Make("palettes.cdg", palettes);
    // The shell is given the palettes read back from that track, so the build can take them as it
    // would from the Tracks window.
    shell.palettes = tracks::ReadTrack(track).palettes;
    ASSERT_EQ(shell.palettes.size(), 2u);
    const std::string text = "[Sequence]\r\n" + base + "\r\n0/0/1/1\r\n2\r\n0/1/" + cdgLine +
                             "\r\n50/1/" + binLine + "\r\n";
    const std::string sequence = Make("show.seq", {text.begin(), text.end()});

    shell.answers = {Q(sequence)};
    Click(SequencePanel::LoadCommand);
    EXPECT_EQ(panel.BaseFilename()->toolTip(), Q(base));
    // The base file's length of 160 packs is under one second, so it shows as "00:00 : 160".
    EXPECT_EQ(panel.BaseFileLength()->text(), "Length: 00:00 : 160");
    StepTime(panel.LeadIn(), Seconds, Qt::Key_Up);  // a lead-in of two seconds

    for (const std::string name : {"out.cdg", "out.bin"}) {
        SCOPED_TRACE(name);
        const std::string output = dir.File(name);
        const std::string reference = dir.File("gstool-" + name);
        shell.answers = {Q(output)};
        {
            MessageBoxes boxes(QMessageBox::Ok);
            Click(SequencePanel::BuildCommand);
            // 760 packs equal the 600 of the two-second lead-in plus the base file's 160.
            EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Length : 00:02 : 160 (760 packs)\n\n"
                                                          "Do you wish to play this Sequence?"});
        }
        // Answering Ok to the play question hands the output to the shell's launcher and records
        // it as the settings' sequence file.
        EXPECT_EQ(shell.launched.back(), Q(output));
        EXPECT_EQ(shell.settings.seqFile, Q(output));
        // gstool builds the same sequence with the same 600-pack lead-in and palette file, and
        // both outputs must be byte for byte equal for each extension.
        const auto run = testing_support::Run(
            GSTOOL_PATH,
            {"seq", "build", sequence, "-o", reference, "--leadin", "600", "--palettes", track});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(testing_support::ReadBytes(output), testing_support::ReadBytes(reference));
    }
    // Dialog 0 was the load dialog, so dialog 1 is the first build's save dialog.
    const ScriptedShell::DialogCall& first = shell.dialogs[1];
    EXPECT_EQ(first.mode, "SAVE");
    EXPECT_EQ(first.title, "Save CD+G File");
    EXPECT_EQ(first.filter, "CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin");
    EXPECT_EQ(first.filterIndex, 1);
    // The next build offers the last output, with its filter.
    EXPECT_EQ(shell.dialogs[2].startName, Q(dir.File("out.cdg")));
    // With no answer queued, only the filter index that the third build's dialog offers is
    // checked: 2, the BIN filter of the last output.
    shell.answers = {};
    Click(SequencePanel::BuildCommand);
    EXPECT_EQ(shell.dialogs.back().filterIndex, 2);

    // Nothing to build.
    Click(SequencePanel::NewCommand);
    MessageBoxes boxes;
    // After New there are no lines, so the build only shows this message.
    Click(SequencePanel::BuildCommand);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Please select files to add to your Sequence"});
}

// Every kind of edit of a sequence can be taken back and made again; the lead-in, which no
// sequence file keeps, is no edit. Taken back to what its file holds, nothing is unsaved.
TEST_F(SequenceTab, EveryEditIsTakenBackAndMadeAgain) {
    using track_fixtures::BinOf;
    const std::string a = Make("a.cdg", track_fixtures::CdgOf(1, 300));
    const std::string b = Make("b.bin", BinOf(2, 30));
    const std::string c = Make("c.bin", BinOf(3, 20));
    const std::string base = Make("base.bin", BinOf(4, 50));
    const std::string other = Make("other.bin", BinOf(5, 10));
    const std::string text = "[Sequence]\r\n" + base + "\r\n0/0/1/0\r\n3\r\n0/1/" + a +
                             "\r\n300/1/" + b + "\r\n0/2/" + c + "\r\n";
    // This loads the file directly, without any dialog, so the shell records none.
    panel.LoadSequenceFile(Q(Make("show.seq", {text.begin(), text.end()})));
    ASSERT_EQ(panel.Sequence().LineCount(), 3);
    QUndoStack& history = *panel.UndoHistory();
    // What the grid and the base file's controls show.
    const auto state = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < Grid().model()->rowCount(); ++row) {
            for (int column = 0; column < tracks::SequenceColumnCount; ++column) {
                shown.push_back(Cell(row, column).toString().toStdString() +
                                Cell(row, column, Qt::CheckStateRole).toString().toStdString());
            }
        }
        const tracks::SequenceModel& s = panel.Sequence();
        shown.push_back(s.Base().path + "/" + std::to_string(static_cast<int>(s.Parts())) + "/" +
                        std::to_string(s.UsePalettes()) + "/" + std::to_string(s.SelectedRow()));
        return shown;
    };
    const auto clickAudio = [&](int row) {
        const QModelIndex audio = Grid().model()->index(row, tracks::AudioColumn);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                          Grid().visualRect(audio).topLeft() + QPoint(3, 3));
    };
    // Each edit is made with its row selected first, which decides the line the command acts on.
    const struct {
        const char* edit;
        int row;  // the grid row selected first
        std::function<void()> make;
    } edits[] = {
        {"Add", 0,
         [&] {
             shell.answers = {Q(other)};
             Click(SequencePanel::AddCommand);
         }},
        {"Delete", 1, [&] { Click(SequencePanel::DeleteCommand); }},
        {"Up", 1, [&] { Click(SequencePanel::UpCommand); }},
        {"Down", 0, [&] { Click(SequencePanel::DownCommand); }},
        {"Edit", 2,
         [&] {
             OnLineEditor([](author::frmSeqEdit& editor) {
                 StepTime(editor.GapEdit(), Seconds, Qt::Key_Up);
                 QTest::mouseClick(editor.StoreButton(), Qt::LeftButton);
             });
             Click(SequencePanel::EditCommand);
         }},
        {"a line's file", 1,
         [&] {
             shell.answers = {Q(other)};
             panel.ChooseLineFile(2);
         }},
        {"Select File", 0,
         [&] {
             shell.answers = {Q(other)};
             Click(SequencePanel::SelectBaseCommand);
         }},
        {"Clear File", 0, [&] { Click(SequencePanel::ClearBaseCommand); }},
        {"base parts", 0,
         [&] {
             // The click is aimed at the first hit area of the parts control.
             QTest::mouseClick(panel.BaseParts(), Qt::LeftButton, {},
                               panel.BaseParts()->HitRect(0).center());
         }},
        {"Use Palettes from Tracks Window", 0,
         [&] { QTest::mouseClick(panel.UseColours(), Qt::LeftButton, {}, QPoint(5, 8)); }},
        {"Audio", 0, [&] { clickAudio(1); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        Grid().selectRow(e.row);
        const std::vector<std::string> before = state();
        {
            // Any message box the edit raises is answered and closed before the state is compared.
            MessageBoxes boxes;
            e.make();
        }
        const std::vector<std::string> after = state();
        // The edit must change what is shown; otherwise the undo and redo checks below would prove
        // nothing.
        ASSERT_NE(after, before);
        EXPECT_TRUE(panel.EditedDocument()->IsModified());
        history.undo();
        EXPECT_EQ(state(), before);
        // Undoing back to the state as loaded must also clear the modified mark.
        EXPECT_FALSE(panel.EditedDocument()->IsModified());
        history.redo();
        EXPECT_EQ(state(), after);
        // The last undo returns to the loaded sequence, so each edit starts from the same lines.
        history.undo();
    }
    // Stepping the lead-in must add no undo step and leave the document unmodified.
    const int steps = history.index();
    StepTime(panel.LeadIn(), Seconds, Qt::Key_Up);
    EXPECT_EQ(history.index(), steps);
    EXPECT_FALSE(panel.EditedDocument()->IsModified());
}

}  // namespace
