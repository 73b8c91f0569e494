#pragma once
// What the Tracks tab's tests share: a stand-in for the main window that answers the tab's
// dialogs from a script and records what the tab handed over, an answerer for message
// boxes, a small track whose lists are known, and the tab on the stand-in.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "author/app/AuthorShell.h"
#include "author/app/tracks/TracksPanel.h"
#include "tests/support/TestFiles.h"
#include "widgets/controls/ctlBtn.h"

namespace tracks_tab_test {

class FakeShell : public author::AuthorShell {
public:
    struct FileAsked {
        QString mode, filter, title, startName;
    };

    FakeShell();

    QWidget* Window() override { return &window_; }
    const author::AppFolders& Folders() const override { return folders_; }
    author::AuthorSettings& Settings() override { return settings_; }
    QString ShowFileDialog(const QString& mode, const QString& filter, const QString& title,
                           const QString& startName, int filterIndex) override;
    std::int64_t ChooseColour(cdg::ColourValue colour, bool cdgMode) override;
    QString BrowseForFolder(const QString&, const QString&) override { return {}; }
    void LaunchPlayer(const QString&) override {}
    void SwitchTab(const QString&) override {}
    QWidget* CreateTimeEdit(QWidget*) override { return nullptr; }
    void EditPaletteInTracks(const author::Colours16&) override {}
    void ApplyPaletteToSlides(const author::Colours16& colours) override { applied = colours; }
    cdg::PaletteList TrackPalettes() const override { return {}; }

    // The file dialogs' answers in turn ("" cancels), and what each was asked.
    std::deque<QString> fileAnswers;
    std::vector<FileAsked> filesAsked;
    // The colour dialog's answer (-1 cancels) and the colours it started at (CD+G mode only).
    std::int64_t colourAnswer = -1;
    std::vector<cdg::ColourValue> coloursAsked;
    bool colourAskedOutsideCdgMode = false;
    std::optional<author::Colours16> applied;

private:
    QWidget window_;
    author::AppFolders folders_;
    author::AuthorSettings settings_;
};

// Answers every message box shown while it lives with `answer` (NoButton: the Return key,
// which presses the default button), and keeps their texts.
class MessageBoxes {
public:
    explicit MessageBoxes(QMessageBox::StandardButton answer = QMessageBox::Ok);

    std::vector<QString> texts;
    std::vector<QMessageBox::Icon> icons;
    std::vector<QString> titles;

private:
    void Look();

    QMessageBox::StandardButton answer_;
    QTimer timer_;
};

// A .cdg of 1000 packs: 400 empty packs (a gap), a clear screen in colour 3 at 400 (sixteen
// presets), palette rows at 416 (both halves, 416 and 417), 500 (the high half alone) and
// 900 and 901 (a low half each), an unlisted short gap, a gap of 320 empty packs from 501,
// and tile packs elsewhere.
inline constexpr std::int64_t SmallTrackPacks = 1000;
inline const std::vector<std::int64_t> SmallTrackPalettePacks{416, 417, 500, 900, 901};
testing_support::Bytes SmallTrackPacksBytes();

// The same packs as a .bin with recognisable audio.
testing_support::Bytes AsBin(const testing_support::Bytes& cdgBytes);

// Where pack `pack` lies in a .cdg or .bin.
std::size_t PackOffset(bool bin, std::int64_t pack);

// A cell pressed and released, or double clicked, as a user's mouse does it.
void DragCell(QTableView& grid, int row, int column, int toRow, int toColumn);
void DoubleClickCell(QTableView& grid, int row, int column);

// The Tracks tab on a stand-in main window, shown, with a folder for its files.
class TracksTab {
public:
    TracksTab() : panel(shell, shell.Window()) {
        panel.setGeometry(0, 0, 645, 424);
        shell.Window()->show();
    }

    // Presses button pcmd(index) as the user does.
    void Click(int index) { QTest::mouseClick(panel.Button(index), Qt::LeftButton); }
    // Reads `path` through "Read".
    void Read(const std::string& path) {
        shell.fileAnswers.push_back(QString::fromStdString(path));
        Click(0);
    }
    std::string File(const std::string& name) const { return folder.File(name); }

    testing_support::TempDir folder;
    FakeShell shell;
    author::TracksPanel panel;
};

}  // namespace tracks_tab_test
