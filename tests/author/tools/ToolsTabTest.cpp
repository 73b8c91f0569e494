// The Tools tab as a user drives it: Create and Extract against gstool's, their refusals,
// the rename folder kept across starts, the threshold box and the renaming's questions.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <functional>

#include "author/app/FileDialogs.h"
#include "author/app/frmMain.h"
#include "author/app/progress/frmProgress.h"
#include "author/app/tools/ToolsPanel.h"
#include "common/SettingsPaths.h"
#include "common/SharedProfile.h"
#include "tests/author/ScriptedShell.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlRadio.h"

namespace {

using author::ToolsPanel;
using testing_support::MessageBoxes;
using testing_support::ScriptedShell;
using tracks::TrackBox;

// Turns the std::string paths of the test files into QString, for comparing with box texts and for
// queuing dialog answers.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

class ToolsTab : public ::testing::Test {
protected:
    // The window is shown so the panel parented to it is visible and receives the simulated
    // clicks.
    ToolsTab() {
        shell.window.resize(660, 440);
        shell.window.show();
    }
    // Writes the bytes into the temporary folder and returns the full path.
    std::string Make(const std::string& name, const testing_support::Bytes& bytes) {
        testing_support::WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    void Click(ToolsPanel::Command command) {
        QTest::mouseClick(panel->Button(command), Qt::LeftButton);
    }
    // Chooses a path for a box as its dialog would give it.
    void Choose(TrackBox box, const std::string& path) {
        // This replaces any answers still queued. The box value is cast to a Command so the click
        // lands on that box's browse button.
        shell.answers = {Q(path)};
        Click(static_cast<ToolsPanel::Command>(box));
    }
    QString Box(TrackBox box) { return panel->PathBox(box)->text(); }
    // A tab as it opens.
    void Reopen() {
        // The old panel is destroyed before the new one is made, so the new panel starts with
        // empty boxes, as a freshly opened tab does.
        panel.reset();
        panel = std::make_unique<ToolsPanel>(shell, &shell.window);
    }

    testing_support::TempDir dir;
    ScriptedShell shell;
    // Members are built in declaration order, so the panel is destroyed before the shell and
    // folder it uses.
    std::unique_ptr<ToolsPanel> panel = std::make_unique<ToolsPanel>(shell, &shell.window);
};

TEST_F(ToolsTab, CreateAndExtractGiveWhatGstoolGives) {
    const std::string cdg = Make("song.cdg", track_fixtures::CdgOf(1, 30));
    const std::string wav = Make("song.wav", track_fixtures::WavOf(2, 45));
    // The default answer is pressed on every box opened in this scope, which agrees to the replace
    // questions of the later creates and records each result box.
    MessageBoxes boxes;  // the files written are named; replacing them is agreed to
    // Identical names: one choice names all three files.
    QTest::mouseClick(panel->IdenticalNames(), Qt::LeftButton, {}, QPoint(5, 8));
    Choose(TrackBox::Cdg, cdg);
    EXPECT_EQ(Box(TrackBox::Wav), Q(wav));
    EXPECT_EQ(Box(TrackBox::Bin), Q(dir.File("song.bin")));
    // Entry 0 of dialogs is the CD+G browse just made.
    EXPECT_EQ(shell.dialogs[0].mode, "OPENQUICK");
    EXPECT_EQ(shell.dialogs[0].title, "Select a CD+G file");
    EXPECT_EQ(shell.dialogs[0].filter, "CD+G (*.cdg)|*.cdg");

    const auto gstool = [](const std::vector<std::string>& args) {
        const auto run = testing_support::Run(GSTOOL_PATH, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    };
    const auto bytes = [](const std::string& path) { return testing_support::ReadBytes(path); };
    // Combine modes 0, 1 and 2 pair with gstool's --mode both, cdg and wav. The panel's song.bin
    // must equal gstool's reference byte for byte.
    const struct {
        int mode;
        std::string gstoolMode;
    } creates[] = {{0, "both"}, {1, "cdg"}, {2, "wav"}};
    for (const auto& c : creates) {
        SCOPED_TRACE(c.gstoolMode);
        panel->Combine()->SetSelected(c.mode);
        Click(ToolsPanel::CreateCommand);
        gstool({"bin", "create", "--cdg", cdg, "--wav", wav, "--mode", c.gstoolMode, "-o",
                dir.File("reference.bin")});
        EXPECT_EQ(bytes(dir.File("song.bin")), bytes(dir.File("reference.bin")));
    }

    // song.bin did not exist before the first create, so the first box is that create's result:
    // the path, then the size and duration in parentheses.
    EXPECT_EQ(boxes.shown.front().text.toStdString(),
              "BIN file created:\n" + dir.File("song.bin") + "  (28.7 kB, 00:00 : 048)");

    // Back apart, into other names.
    panel->Combine()->SetSelected(0);
    // Creating again in mode 0 restores the combined BIN before it is split. The next click
    // unticks Identical Names so the targets can be named apart.
    Click(ToolsPanel::CreateCommand);
    QTest::mouseClick(panel->IdenticalNames(), Qt::LeftButton, {}, QPoint(5, 8));
    Choose(TrackBox::Cdg, dir.File("out.cdg"));
    Choose(TrackBox::Wav, dir.File("out.wav"));
    // Split mode 0 writes both files. gstool's extract of the same BIN gives the references.
    Click(ToolsPanel::ExtractCommand);
    gstool({"bin", "extract", dir.File("song.bin"), "--cdg", dir.File("reference.cdg"), "--wav",
            dir.File("reference.wav")});
    EXPECT_EQ(bytes(dir.File("out.cdg")), bytes(dir.File("reference.cdg")));
    EXPECT_EQ(bytes(dir.File("out.wav")), bytes(dir.File("reference.wav")));
    // The sizes add up: 1.1 kB plus 27.6 kB is the 28.7 kB of the BIN.
    EXPECT_EQ(boxes.shown.back().text.toStdString(),
              "Files extracted:\n" + dir.File("out.cdg") + "  (1.1 kB, 00:00 : 048)\n" +
                  dir.File("out.wav") + "  (27.6 kB, 00:00 : 048)");
}

// A file that exists is replaced only when the user says so; Cancel leaves it as it was,
// byte for byte.
TEST_F(ToolsTab, ReplacingAFileIsAskedFirst) {
    const std::string cdg = Make("song.cdg", track_fixtures::CdgOf(1, 30));
    Make("song.wav", track_fixtures::WavOf(2, 45));
    // song.bin already exists, so Create has something to replace.
    const std::string bin = Make("song.bin", track_fixtures::BinOf(3, 400));
    QTest::mouseClick(panel->IdenticalNames(), Qt::LeftButton, {}, QPoint(5, 8));
    Choose(TrackBox::Cdg, cdg);
    enum Action { Create, Extract };
    // Each case lists the files its action overwrites: Create mode 0 the BIN, Extract mode 1 only
    // the CD+G, and Extract mode 0 the CD+G and the WAV.
    const struct {
        Action action;
        int mode;
        std::vector<std::string> replaced;
    } cases[] = {
        {Create, 0, {"song.bin"}},
        {Extract, 1, {"song.cdg"}},
        {Extract, 0, {"song.cdg", "song.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced.back());
        (c.action == Create ? panel->Combine() : panel->Split())->SetSelected(c.mode);
        std::vector<testing_support::Bytes> before;
        for (const std::string& name : c.replaced) {
            before.push_back(testing_support::ReadBytes(dir.File(name)));
        }
        // Cancel runs first, while the files still hold their saved bytes. Ok then replaces them
        // and adds a result box, so the expected box counts are 1 and then 2.
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
            MessageBoxes boxes(answer);
            Click(c.action == Create ? ToolsPanel::CreateCommand : ToolsPanel::ExtractCommand);
            ASSERT_FALSE(boxes.shown.empty());
            EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
            for (const std::string& name : c.replaced) {
                // In the warning, each file to replace stands on its own line: the path, two
                // spaces, then an opening parenthesis.
                EXPECT_TRUE(boxes.shown[0].text.contains("\n" + Q(dir.File(name)) + "  ("))
                    << boxes.shown[0].text.toStdString();
            }
            bool same = true;
            for (std::size_t i = 0; i < c.replaced.size(); ++i) {
                // same stays true only if every file still holds its saved bytes.
                same = same && testing_support::ReadBytes(dir.File(c.replaced[i])) == before[i];
            }
            EXPECT_EQ(same, answer == QMessageBox::Cancel);
            EXPECT_EQ(boxes.shown.size(), answer == QMessageBox::Cancel ? 1u : 2u);
        }
    }
}

// Create takes any sound the player plays, converted to CD audio as gstool's audio render
// converts it, and says so.
TEST_F(ToolsTab, CreateConvertsAnySoundThePlayerPlays) {
    // Writes a 2-second 440 Hz tone. The assertion stops the test if the file cannot be made.
    ASSERT_TRUE(testing_support::MakeSine(dir.File("song.mp3"), 440, 2));
    Choose(TrackBox::Wav, dir.File("song.mp3"));
    Choose(TrackBox::Bin, dir.File("song.bin"));
    // The WAV browse offers WAV first and then the app's audio filter, which is how an MP3 can be
    // chosen at all.
    EXPECT_EQ(shell.dialogs[0].filter, "WAV (*.wav)|*.wav|" + author::AudioFilesFilter());
    // Mode 2 puts only the audio into the BIN, matching gstool's --mode wav below.
    panel->Combine()->SetSelected(2);
    {
        MessageBoxes boxes;
        Click(ToolsPanel::CreateCommand);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].text.endsWith(
            "Its audio was converted from song.mp3 to 44100 Hz 16-bit stereo."))
            << boxes.shown[0].text.toStdString();
    }
    const auto gstool = [](const std::vector<std::string>& args) {
        const auto run = testing_support::Run(GSTOOL_PATH, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    };
    // The reference takes two gstool steps, render and then a WAV-only create. The panel's single
    // Create must give the same bytes.
    gstool({"audio", "render", dir.File("song.mp3"), "-o", dir.File("rendered.wav")});
    gstool({"bin", "create", "--wav", dir.File("rendered.wav"), "--mode", "wav", "-o",
            dir.File("reference.bin")});
    EXPECT_EQ(testing_support::ReadBytes(dir.File("song.bin")),
              testing_support::ReadBytes(dir.File("reference.bin")));
}

TEST_F(ToolsTab, CreateAndExtractRefuseBeforeWritingAnything) {
    const std::string cdg = Make("good.cdg", track_fixtures::CdgOf(1, 8));
    const std::string shortCdg = Make("short.cdg", testing_support::Bytes(10, 1));
    const std::string bin = Make("good.bin", track_fixtures::BinOf(1, 8));
    const std::string missingWav = dir.File("missing.wav");
    enum Action { Create, Extract };
    using Boxes = std::vector<std::pair<TrackBox, std::string>>;
    // Each case gives the boxes filled before the click, the texts shown in order and the icon of
    // the last box.
    const struct {
        Action action;
        int mode;
        Boxes boxes;
        std::vector<QString> messages;
        QMessageBox::Icon icon;
    } cases[] = {
        {Create,
         1,
         {},
         {"Please select a valid CD+G File to add to your BIN file."},
         QMessageBox::NoIcon},
        {Create,
         1,
         {{TrackBox::Cdg, shortCdg}},
         {"Not a Valid File:\n" + QString::fromStdString(shortCdg),
          "Please select a valid CD+G File to add to your BIN file."},
         QMessageBox::NoIcon},
        {Create,
         2,
         {{TrackBox::Wav, missingWav}},
         {"WAV file does not exist\n" + QString::fromStdString(missingWav),
          "Please select a valid WAV File to add to your BIN file."},
         QMessageBox::Warning},
        {Create,
         1,
         {{TrackBox::Cdg, cdg}},
         {"Please select a name for the BIN File you want to create."},
         QMessageBox::Warning},
        {Extract,
         0,
         {{TrackBox::Cdg, dir.File("x.cdg")}},
         {"Please select a valid BIN File you want to extract from."},
         QMessageBox::Warning},
        {Extract,
         0,
         {{TrackBox::Bin, bin}},
         {"Please select a name for the CD+G File you want to extract."},
         QMessageBox::Warning},
        {Extract,
         0,
         {{TrackBox::Bin, bin}, {TrackBox::Cdg, dir.File("x.cdg")}},
         {"Please select a name for the WAV File you want to extract."},
         QMessageBox::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages.front().toStdString());
        // Each case starts from empty boxes and uses only its own choices.
        Reopen();
        for (const auto& [box, path] : c.boxes) {
            Choose(box, path);
        }
        // The listing is taken just before the click, so only what Create or Extract writes could
        // change it, and a refusal must change nothing.
        const std::vector<std::string> before = testing_support::FolderNames(dir.Path());
        (c.action == Create ? panel->Combine() : panel->Split())->SetSelected(c.mode);
        MessageBoxes boxes;
        Click(c.action == Create ? ToolsPanel::CreateCommand : ToolsPanel::ExtractCommand);
        EXPECT_EQ(boxes.Texts(), c.messages);
        EXPECT_EQ(boxes.shown.back().icon, c.icon);
        EXPECT_EQ(testing_support::FolderNames(dir.Path()), before);
    }

    // Only the file a mode needs is asked for; a box's own kind is checked when chosen.
    Reopen();
    Choose(TrackBox::Bin, bin);
    Choose(TrackBox::Cdg, dir.File("only.cdg"));
    // Split mode 1 extracts only the CD+G, so the empty WAV box is not asked for and only.cdg is
    // written.
    panel->Split()->SetSelected(1);
    {
        MessageBoxes written;
        Click(ToolsPanel::ExtractCommand);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("only.cdg")));
    MessageBoxes boxes;
    // A .txt in the WAV box is refused as soon as it is chosen, with a single box, and the box is
    // left empty.
    Choose(TrackBox::Wav, dir.File("song.txt"));
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Not a Valid File:\n" + Q(dir.File("song.txt"))});
    EXPECT_EQ(Box(TrackBox::Wav), "");

    // Ticking Identical Filenames names the other boxes after the last choice.
    QTest::mouseClick(panel->IdenticalNames(), Qt::LeftButton, {}, QPoint(5, 8));
    // The last accepted choice was only.cdg, so the other boxes take its base name. The refused
    // song.txt plays no part.
    EXPECT_EQ(Box(TrackBox::Bin), Q(dir.File("only.bin")));
    EXPECT_EQ(Box(TrackBox::Wav), Q(dir.File("only.wav")));
}

TEST_F(ToolsTab, TheThresholdIsANumberFromOne) {
    // On leaving the box, 0 and text that does not start with a number fall back to 4, "7abc"
    // keeps its leading number 7, and 12 and 2.5 stay as typed.
    const struct {
        QString typed;
        QString shown;
    } cases[] = {{"0", "4"}, {"abc", "4"}, {"7abc", "7"}, {"12", "12"}, {"2.5", "2.5"}};
    for (const auto& c : cases) {
        panel->Threshold()->setEditText(c.typed);
        // Sending FocusOut directly runs the check without moving real focus.
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(panel->Threshold(), &leaving);
        EXPECT_EQ(panel->Threshold()->currentText(), c.shown) << c.typed.toStdString();
    }
}

TEST_F(ToolsTab, RenamingAsksFirstAndCountsWhatItRenamed) {
    // Never the program's own folder: the home folder until one is chosen.
    EXPECT_EQ(panel->FolderPath(), QDir::homePath());
    // one.bin and two.bin can be renamed. three.bin cannot, because three.cdg exists, which gives
    // the "2 files … 1 file" of the question.
    Make("one.bin", {1});
    Make("two.bin", {2});
    Make("three.bin", {3});
    Make("three.cdg", {3});
    // folderAnswers feeds the folder dialog, whose title and start folder are checked next.
    shell.folderAnswers = {Q(dir.Path().string())};
    Click(ToolsPanel::FolderCommand);
    EXPECT_EQ(shell.dialogs[0].title, "Select a Folder");
    EXPECT_EQ(shell.dialogs[0].startName, QDir::homePath());

    {
        // Ok agrees to the question, so two boxes follow: the Question, then the summary with the
        // reason three.bin was skipped.
        MessageBoxes boxes(QMessageBox::Ok);
        Click(ToolsPanel::ToCdgCommand);
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Question);
        EXPECT_EQ(boxes.shown[0].title, "Work with MTU software");
        EXPECT_EQ(boxes.shown[0].text,
                  "Do you wish to rename these files?\n\n"
                  "All .bin files in this folder will be renamed to .cdg\n\n"
                  "2 files will be renamed; 1 file will be left alone.");
        EXPECT_EQ(boxes.shown[1].icon, QMessageBox::Information);
        EXPECT_EQ(boxes.shown[1].text,
                  "Renamed 2 files\n\nLeft alone:\nthree.bin: three.cdg already exists");
    }
    EXPECT_EQ(testing_support::FolderNames(dir.Path()),
              (std::vector<std::string>{"one.cdg", "three.bin", "three.cdg", "two.cdg"}));
    {
        MessageBoxes boxes(QMessageBox::Cancel);
        Click(ToolsPanel::ToBinCommand);  // all under the threshold: nothing to ask
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
        // Each .cdg here holds one byte, shown as 0.0 MB, which is not over the threshold of 4. No
        // question is asked, and only the Warning appears, listing every file's reason.
        EXPECT_EQ(boxes.shown[0].text,
                  "No files need to be to renamed\n\nLeft alone:\n"
                  "one.cdg: 0.0 MB, not over 4 Mb\nthree.cdg: 0.0 MB, not over 4 Mb\n"
                  "two.cdg: 0.0 MB, not over 4 Mb");
    }
    // With no .bin left there is nothing to rename or list, so the Warning has only its first
    // line.
    std::filesystem::remove(dir.File("three.bin"));
    MessageBoxes boxes;
    Click(ToolsPanel::ToCdgCommand);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.shown[0].text, "No files need to be to renamed");
}

TEST(ToolsTabSettings, AChosenRenameFolderSurvivesARestart) {
    common::CreateSettingsFolder();
    // Removing the shared profile first stops a folder saved by an earlier run from making the
    // test pass.
    QFile::remove(common::SharedProfilePath());
    testing_support::TempDir dir;
    const QString folder = Q(dir.Path().string());
    const author::AppFolders folders{QStringLiteral("/opt/gs/"), common::SettingsFolder(),
                                     QStringLiteral("/opt/gs/FX/"),
                                     QStringLiteral("/opt/gs/help/")};
    {
        author::frmMain window(folders);
        window.show();
        // The cast is unchecked, so panel 4 of the main window must be the Tools tab.
        auto* tools = static_cast<ToolsPanel*>(window.Panel(4));
        // Re-arms itself every 5 ms until a visible QFileDialog exists, then points it at the
        // folder and accepts. It is armed before ChooseFolder so it fires while the dialog is
        // open.
        std::function<void()> answer = [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QFileDialog*>(widget);
                    dialog != nullptr && dialog->isVisible()) {
                    EXPECT_EQ(dialog->windowTitle(), "Select a Folder");
                    dialog->setDirectory(folder);
                    // accept is invoked through the meta-object so the dialog closes as if the
                    // user had confirmed it.
                    QMetaObject::invokeMethod(dialog, "accept");
                    return;
                }
            }
            QTimer::singleShot(5, answer);  // not shown yet
        };
        QTimer::singleShot(0, answer);
        tools->ChooseFolder();
        EXPECT_EQ(tools->FolderPath(), folder);
        // Kept at once: a program that ends without closing its window still has it.
    }
    // A new main window built after the first is destroyed stands for a restart. It must read the
    // folder back and show it as the Folder control's tooltip.
    author::frmMain again(folders);
    auto* tools = static_cast<ToolsPanel*>(again.Panel(4));
    EXPECT_EQ(tools->FolderPath(), folder);
    EXPECT_EQ(tools->Folder()->toolTip(), folder);
}

}  // namespace
