#pragma once
// The Tracks tab: the track analyser's three lists (palettes, gaps, clear screens) read from
// a track or from track data, and the palette editor over the palette list: colours changed
// and swapped, palette files, palettes written back into a track, a clear-screen file, and
// the hand-overs to and from the Slides tab.

#include <QString>
#include <QUndoStack>
#include <array>
#include <functional>

#include "author/app/AuthorShell.h"
#include "author/app/TabPanel.h"
#include "author/tracks/FileChecks.h"
#include "author/tracks/TrackAnalyser.h"

class QComboBox;
class QLabel;
class QTableView;

namespace widgets {
class ctlBtn;
}

namespace author {

class ClearTableModel;
class GapTableModel;
class PaletteGrid;
class PaletteTableModel;

class TracksPanel : public TabPanel {
    Q_OBJECT

public:
    TracksPanel(AuthorShell& shell, QWidget* parent);

    // "Edit Palette >>" from the Slides tab: the palette list becomes this one palette.
    void ShowSlidePalette(const Colours16& colours);
    // A .trk is loaded, a .cdg or .bin read, as Load and Read would.
    bool OpenFile(const QString& path) override;
    // The palette rows, for "Use Palettes from Tracks Window".
    cdg::PaletteList Palettes() const;
    // Ctrl+O reads a track, Ctrl+S saves track data.
    void RunKeyCommand(KeyCommand command) override;
    // Every change of the lists (a colour, a swap, a palette file, a track read, "Edit
    // Palette >>") can be taken back; the lists are no document of their own: "Write"
    // writes them into a track.
    QUndoStack* UndoHistory() override { return &history_; }

    // The lists as they stand, the buttons (pcmd 0 to 7) and the grids, for tests.
    const tracks::TrackData& Data() const { return data_; }
    widgets::ctlBtn* Button(int index) const;
    PaletteGrid* PalGrid() const { return PalGrid_; }
    QTableView* GapGrid() const { return GapGrid_; }
    QTableView* CLSGrid() const { return CLSGrid_; }
    QComboBox* CLSColor() const { return CLSColor_; }
    // When palettes were last written into which track ("Written at 14:02:11", the name).
    QLabel* WriteStatus() const { return WriteStatus_; }

signals:
    // Something the user tried cannot be done (a swap with a colour the row does not hold).
    void Beep();

private:
    void LayOut();
    void EnableButtons();
    void ReplaceData(tracks::TrackData data);
    // Runs `edit` on the lists and keeps it in the history as `text` when it changed them.
    void Edit(const QString& text, const std::function<void()>& edit);

    // Track and track data.
    void ReadTrack();
    void ReadTrackFile(const QString& path);
    void LoadTrackData();
    void LoadTrackDataFile(const QString& path);
    void SaveTrackData();
    // The palette editor.
    void LoadPalette(int row);
    void SavePalette();
    void SaveClearScreen();
    void WritePalettes();
    void ShowWritten(const QString& path);
    void ApplyToImage();
    void CellDoubleClicked(int row, int column);
    void SwapColours(int row, int from, int to);

    // Chooses a file to open and checks it for its role: the path, or "" when the user
    // cancelled or the file was refused (the user was told why).
    QString ChooseFile(const QString& title, const QString& filter, const QString& startPath,
                       tracks::FileRole role);
    QString ChooseSaveFile(const QString& title, const QString& filter, const QString& startName);
    // Runs `action`; a refusal or a file error is shown, and false returned.
    bool Attempt(const std::function<void()>& action);
    void Warn(const QString& text);

    tracks::TrackData data_;
    QUndoStack history_;
    PaletteTableModel* palettesModel_;
    GapTableModel* gapsModel_;
    ClearTableModel* clearsModel_;
    PaletteGrid* PalGrid_;
    QTableView* GapGrid_;
    QTableView* CLSGrid_;
    QComboBox* CLSColor_;
    QLabel* WriteStatus_ = nullptr;
    std::array<widgets::ctlBtn*, 8> pcmd_{};
};

}  // namespace author
