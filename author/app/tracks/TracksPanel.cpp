/*
 * Builds the Tracks tab: eight buttons, three grids and a colour box, each set at fixed pixel
 * places inside etched frames that grow with the panel. Each button runs a handler that picks a
 * file, checks it for its role and does the work inside Attempt, which turns any failure into
 * warning boxes. The three lists live in data_. Changes the user can take back go through Edit,
 * which records the state in history_ and, on undo or redo, replaces all three lists and keeps the
 * palette row selected. Settings hold the last path for each kind of file, and EnableButtons runs
 * after the lists change so the buttons follow them.
 */
#include "author/app/tracks/TracksPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTime>
#include <algorithm>

#include "author/app/RecentFiles.h"
#include "author/app/models/ClearTableModel.h"
#include "author/app/models/GapTableModel.h"
#include "author/app/models/PaletteTableModel.h"
#include "author/app/progress/LongWork.h"
#include "author/app/tracks/PaletteGrid.h"
#include "author/app/tracks/TrackGrids.h"
#include "author/tracks/PaletteFiles.h"
#include "author/tracks/TrackDataFile.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "widgets/controls/Anchors.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/dialogs/Questions.h"
#include "widgets/documents/StateEdit.h"

namespace author {
namespace {

// The title of every warning box and of the question asked before writing into a track.
constexpr const char* MessageTitle = "Glowsmith Classic";
// Each filter is a label and its patterns joined by '|', with ';' between the patterns of one
// entry; the string goes as it is to ShowFileDialog.
const QString TrackFilter =
    QStringLiteral("All Formats|*.cdg;*.bin|CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin");
const QString TrackTitle = QStringLiteral("Select a CD+G or BIN file");
const QString TrackDataFilter = QStringLiteral("TRK (*.trk)|*.trk");
const QString CdgFilter = QStringLiteral("CD+G (*.cdg)|*.cdg");

// Where the controls stand, in pixels of the panel (about 645 x 424).
constexpr int ButtonWidth = 75;
// Every button has this size; the layout below works out button rows and gaps from it.
constexpr int ButtonHeight = 23;
// Rectangles are x, y, width, height. The palettes frame ends at 6 + 452 = 458, leaving 8 pixels
// before the track frames at 466, which end at 466 + 173 = 639.
constexpr QRect PalettesFrame{6, 2, 452, 262};
constexpr QRect TrackFrame{466, 2, 173, 128};
constexpr QRect TrackDataFrame{466, 136, 173, 128};
constexpr QRect GapsFrame{6, 270, 276, 150};
constexpr QRect ClearFrame{290, 270, 349, 150};

// LayOut reads ButtonTable[i] for every i below pcmd_.size(), so the table must hold at least
// eight entries.
struct ButtonInfo {
    const char* caption;
    const char* tip;
};
// pcmd(0) to pcmd(7).
constexpr ButtonInfo ButtonTable[] = {
    {"Read", "Read track information from a CD+G file"},
    {"Load", "Load a palette file (replace the selected palette)"},
    {"Save", "Save the selected palette file"},
    {"Load", "Load previously saved Track Data"},
    {"Save", "Save Track Data (for backup or editing later)"},
    {"Write", "Write colour palettes directly into a CD+G file"},
    {"Save", "Save a Clear Screen command"},
    {"<< Image", "Apply this palette to the selected Slide Show images"},
};

// The frame is a child of `parent`, and the grids and buttons put into it are placed in the
// frame's own coordinates.
widgets::ctlFrame* GroupFrame(QWidget* parent, const QString& caption, const QRect& place) {
    auto* frame = new widgets::ctlFrame(parent);
    frame->SetFrameBorder(widgets::ctlFrame::Etched);
    frame->SetCaption(caption);
    frame->setGeometry(place);
    return frame;
}

// The cdg and tracks functions take std::string paths, so the name is converted to the file
// system's 8-bit encoding through QFile::encodeName.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A remembered path is offered to an open dialog only when it still names a file.
QString ExistingOrEmpty(const QString& path) {
    return !path.isEmpty() && cdg::IsExistingFile(LocalPath(path)) ? path : QString();
}

// Edit uses this to tell whether an edit changed anything. std::equal with four iterators is false
// when the lengths differ, so a list that grew or shrank counts as a change; only the fields named
// here are compared.
bool SameData(const tracks::TrackData& a, const tracks::TrackData& b) {
    const auto sameRow = [](const cdg::PaletteRow& x, const cdg::PaletteRow& y) {
        return x.startPack == y.startPack && x.colours == y.colours && x.holds == y.holds;
    };
    const auto sameGap = [](const tracks::GapRow& x, const tracks::GapRow& y) {
        return x.startPack == y.startPack && x.sizePacks == y.sizePacks;
    };
    const auto sameClear = [](const tracks::ClearRow& x, const tracks::ClearRow& y) {
        return x.pack == y.pack && x.colour == y.colour;
    };
    return std::equal(a.palettes.begin(), a.palettes.end(), b.palettes.begin(), b.palettes.end(),
                      sameRow) &&
           std::equal(a.gaps.begin(), a.gaps.end(), b.gaps.begin(), b.gaps.end(), sameGap) &&
           std::equal(a.clears.begin(), a.clears.end(), b.clears.begin(), b.clears.end(),
                      sameClear);
}

// A palette or clear-screen file is first offered beside the last track, when that is a .cdg.
QString SaveStartName(const QString& remembered, const QString& lastTrack) {
    // With no remembered file and a last track whose extension is "cdg", the track's own path is
    // offered. A remembered path always wins, and a .bin track gives the empty remembered value.
    if (remembered.isEmpty() && cdg::GetExtension(LocalPath(lastTrack)) == "cdg") {
        return lastTrack;
    }
    return remembered;
}

}  // namespace

// The models are made in the initialisers because LayOut hands them to the grids. data_ is
// declared before them in the class, so its lists already exist when the models are built.
TracksPanel::TracksPanel(AuthorShell& shell, QWidget* parent)
    : TabPanel(shell, parent),
      palettesModel_(new PaletteTableModel(data_.palettes, this)),
      gapsModel_(new GapTableModel(data_.gaps, this)),
      clearsModel_(new ClearTableModel(data_.clears, this)) {
    LayOut();
    // SwapColours emits Beep when a swap cannot be done; this connection turns it into the system
    // beep.
    connect(this, &TracksPanel::Beep, this, [] { QApplication::beep(); });

    // Must follow LayOut, which fills pcmd_; before that every entry is nullptr.
    const auto on = [this](int index, auto action) {
        connect(pcmd_[static_cast<std::size_t>(index)], &widgets::ctlBtn::Click, this, action);
    };
    on(0, [this] { ReadTrack(); });
    on(1, [this] {
        // EnsureCurrentRow gives a negative row when there is nothing to select, and then no file
        // dialog opens.
        if (const int row = PalGrid_->EnsureCurrentRow(); row >= 0) {
            LoadPalette(row);
        }
    });
    on(2, [this] { SavePalette(); });
    on(3, [this] { LoadTrackData(); });
    on(4, [this] { SaveTrackData(); });
    on(5, [this] { WritePalettes(); });
    on(6, [this] { SaveClearScreen(); });
    on(7, [this] { ApplyToImage(); });
    // Read and Load offer the last track and the last track data again.
    OfferRecentFiles(
        pcmd_[0], [this] { return QStringList{shell_.Settings().tmBaseFile}; },
        [this](const QString& path) { OpenFile(path); });
    OfferRecentFiles(
        pcmd_[3], [this] { return QStringList{shell_.Settings().trackFile}; },
        [this](const QString& path) { OpenFile(path); });
    // The view's index is split into row and column for CellDoubleClicked.
    connect(PalGrid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { CellDoubleClicked(index.row(), index.column()); });
    // A colour dragged within the palette grid arrives as (row, from, to).
    connect(PalGrid_, &PaletteGrid::ColourDragged, this, &TracksPanel::SwapColours);
    // The lists start empty, so the palette buttons start disabled.
    EnableButtons();
}

void TracksPanel::LayOut() {
    // The buttons are made as children of the panel; `place` moves each into its frame. Their
    // names run from "pcmd0" to "pcmd7".
    for (std::size_t i = 0; i < pcmd_.size(); ++i) {
        pcmd_[i] = new widgets::ctlBtn(this);
        pcmd_[i]->setObjectName(QStringLiteral("pcmd%1").arg(i));
        pcmd_[i]->SetCaption(QString::fromLatin1(ButtonTable[i].caption));
        pcmd_[i]->setToolTip(QString::fromLatin1(ButtonTable[i].tip));
    }
    // Sets the button's parent to the frame and gives it the fixed 75 x 23 size at (x, y) inside
    // that frame.
    const auto place = [this](int index, QWidget* frame, int x, int y) {
        widgets::ctlBtn* button = pcmd_[static_cast<std::size_t>(index)];
        button->setParent(frame);
        button->setGeometry(x, y, ButtonWidth, ButtonHeight);
    };

    // Made larger, the palette list takes most of the room, the gaps and clear screens the
    // rest; the track's buttons keep to the right.
    auto* anchors = new widgets::Anchors(this, DesignSize);
    // The two shares are where the bands meet: the palettes frame ends at ListsShare and the lower
    // frames begin there, and the gaps frame ends at GapsShare where the clear frame begins, so
    // neighbouring frames share their edges.
    constexpr double ListsShare = 0.6;
    constexpr double GapsShare = 0.45;

    widgets::ctlFrame* palettes = GroupFrame(this, QStringLiteral("Palettes"), PalettesFrame);
    PalGrid_ = new PaletteGrid(*palettesModel_, palettes);
    // The grid is 452 - 20 = 432 wide and reaches y = 20 + 202 = 222, above the button row at 229.
    PalGrid_->setGeometry(10, 20, PalettesFrame.width() - 20, 202);
    // 262 - 23 - 10 = 229, so the buttons' bottoms stand 10 pixels above the frame's bottom.
    const int paletteButtons = PalettesFrame.height() - ButtonHeight - 10;
    place(1, palettes, 10, paletteButtons);
    // Save stands at 10 + 75 + 8 = 93, eight pixels right of Load.
    place(2, palettes, 10 + ButtonWidth + 8, paletteButtons);
    // "<< Image" keeps to the right: 452 - 10 - 75 = 367.
    place(7, palettes, PalettesFrame.width() - 10 - ButtonWidth, paletteButtons);
    anchors->Add(palettes, {0, 0, 1, ListsShare});
    // A second Anchors, sized to the frame's design size, moves the frame's children as the frame
    // itself is resized.
    auto* insidePalettes = new widgets::Anchors(palettes, PalettesFrame.size());
    insidePalettes->Add(PalGrid_, widgets::GrowBoth);
    insidePalettes->Add(pcmd_[1], widgets::KeepBottom);
    insidePalettes->Add(pcmd_[2], widgets::KeepBottom);
    insidePalettes->Add(pcmd_[7], widgets::KeepBottomRight);

    // Two buttons one above the other in the middle of a frame.
    const auto pair = [&](int first, int second, const QRect& frame, const QString& caption) {
        widgets::ctlFrame* holder = GroupFrame(this, caption, frame);
        // For the 173 x 128 track data frame: x = (173 - 75) / 2 = 49 and top = (128 - 46 - 12) /
        // 2 + 6 = 41, so the second button stands at 41 + 23 + 12 = 76.
        const int x = (frame.width() - ButtonWidth) / 2;
        const int top = (frame.height() - 2 * ButtonHeight - 12) / 2 + 6;
        place(first, holder, x, top);
        place(second, holder, x, top + ButtonHeight + 12);
        anchors->Add(holder, widgets::KeepRight);
    };
    // The track's buttons stand higher than the pair below, leaving two lines under them
    // that say when palettes were last written into which track.
    widgets::ctlFrame* track = GroupFrame(this, QStringLiteral("CD+G Track"), TrackFrame);
    const int trackX = (TrackFrame.width() - ButtonWidth) / 2;
    place(0, track, trackX, 24);
    place(5, track, trackX, 24 + ButtonHeight + 10);
    // 24 + 46 + 10 + 4 = 84, four pixels below Write; the label is 173 - 12 = 161 wide and 128 -
    // 84 - 4 = 40 high, room for its two lines.
    const int statusTop = 24 + 2 * ButtonHeight + 10 + 4;
    WriteStatus_ = new QLabel(track);
    WriteStatus_->setObjectName(QStringLiteral("WriteStatus"));
    WriteStatus_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    WriteStatus_->setGeometry(6, statusTop, TrackFrame.width() - 12,
                              TrackFrame.height() - statusTop - 4);
    pair(3, 4, TrackDataFrame, QStringLiteral("Track Data"));

    widgets::ctlFrame* gaps = GroupFrame(this, QStringLiteral("Gaps"), GapsFrame);
    GapGrid_ = new QTableView(gaps);
    GapGrid_->setObjectName(QStringLiteral("GapGrid"));
    GapGrid_->setModel(gapsModel_);
    // SetUpTrackGrid needs the model already set. Two columns are shown and two hidden; 1800 twips
    // is 1.25 inches.
    SetUpTrackGrid(*GapGrid_, {{1800, true}, {1800, true}, {1800, false}, {1800, false}});
    GapGrid_->setGeometry(10, 20, GapsFrame.width() - 20, GapsFrame.height() - 30);
    // The gaps frame takes the lower band from the left edge to GapsShare.
    anchors->Add(gaps, {0, ListsShare, GapsShare, 1});
    (new widgets::Anchors(gaps, GapsFrame.size()))->Add(GapGrid_, widgets::GrowBoth);

    widgets::ctlFrame* clear = GroupFrame(this, QStringLiteral("Clear Screen"), ClearFrame);
    CLSGrid_ = new QTableView(clear);
    CLSGrid_->setObjectName(QStringLiteral("CLSGrid"));
    CLSGrid_->setModel(clearsModel_);
    // The same setup with three columns, the last one hidden.
    SetUpTrackGrid(*CLSGrid_, {{1800, true}, {1800, true}, {1800, false}});
    // The clear grid is as wide as the gaps grid (256), which must already have its geometry.
    CLSGrid_->setGeometry(10, 20, GapGrid_->width(), ClearFrame.height() - 30);
    // QRect::right() is left + width - 1 = 10 + 256 - 1 = 265, so the side column starts at 274
    // and is 349 - 274 - 10 = 65 wide.
    const int side = CLSGrid_->geometry().right() + 9;
    const int sideWidth = ClearFrame.width() - side - 10;
    auto* colourLabel = new QLabel(QStringLiteral("Colour:"), clear);
    colourLabel->setGeometry(side, 20, sideWidth, 18);
    CLSColor_ = new QComboBox(clear);
    CLSColor_->setObjectName(QStringLiteral("CLSColor"));
    // The items are 0 to 15 in order, so the current index equals the colour number;
    // SaveClearScreen relies on this.
    for (int colour = 0; colour <= 15; ++colour) {
        CLSColor_->addItem(QString::number(colour));
    }
    CLSColor_->setCurrentIndex(0);
    CLSColor_->setToolTip(QStringLiteral("Select the colour used to clear the screen"));
    CLSColor_->setGeometry(side, 40, sideWidth, ButtonHeight);
    colourLabel->setBuddy(CLSColor_);
    // The button stands at 150 - 23 - 10 = 117; setFixedWidth narrows it from 75 to the 65-pixel
    // side column.
    place(6, clear, side, ClearFrame.height() - ButtonHeight - 10);
    pcmd_[6]->setFixedWidth(sideWidth);
    anchors->Add(clear, {GapsShare, ListsShare, 1, 1});
    auto* insideClear = new widgets::Anchors(clear, ClearFrame.size());
    insideClear->Add(CLSGrid_, widgets::GrowBoth);
    insideClear->Add(colourLabel, widgets::KeepRight);
    insideClear->Add(CLSColor_, widgets::KeepRight);
    insideClear->Add(pcmd_[6], widgets::KeepBottomRight);
}

widgets::ctlBtn* TracksPanel::Button(int index) const {
    // An index outside 0 to 7 gives nullptr.
    return index >= 0 && index < static_cast<int>(pcmd_.size())
               ? pcmd_[static_cast<std::size_t>(index)]
               : nullptr;
}

void TracksPanel::EnableButtons() {
    // Palette Load, palette Save, Write and "<< Image" need at least one palette row; track data
    // Save follows data_.CanSave(). Read, track data Load and the clear-screen Save are never
    // disabled here.
    const bool palettes = !data_.palettes.empty();
    for (const int index : {1, 2, 5, 7}) {
        pcmd_[static_cast<std::size_t>(index)]->setEnabled(palettes);
    }
    pcmd_[4]->setEnabled(data_.CanSave());
}

void TracksPanel::ReplaceData(tracks::TrackData data) {
    // Takes the lists by value so callers can move a whole TrackData in; each list is moved into
    // its model.
    palettesModel_->Replace(std::move(data.palettes));
    gapsModel_->Replace(std::move(data.gaps));
    clearsModel_->Replace(std::move(data.clears));
    EnableButtons();
}

void TracksPanel::Edit(const QString& text, const std::function<void()>& edit) {
    // The restore function is given a recorded state. It replaces all three lists, then reselects
    // the palette row that was current if that row still exists: with row 3 current and a restored
    // list of two rows, no row is selected.
    widgets::RecordStateEdit(history_, text, data_, edit, SameData,
                             [this](const tracks::TrackData& state) {
                                 const int row = PalGrid_->currentIndex().row();
                                 ReplaceData(state);
                                 if (row >= 0 && row < palettesModel_->rowCount()) {
                                     PalGrid_->selectRow(row);
                                 }
                             });
}

void TracksPanel::ShowSlidePalette(const Colours16& colours) {
    // Only the palette list is replaced, and through its model rather than ReplaceData, so
    // EnableButtons must be called here; the gap and clear lists stay as they were.
    Edit(QStringLiteral("Edit Palette >>"),
         [&] { palettesModel_->Replace(tracks::PaletteFromSlide(colours)); });
    PalGrid_->EnsureCurrentRow();
    EnableButtons();
}

void TracksPanel::RunKeyCommand(KeyCommand command) {
    // Other commands are ignored by this tab.
    if (command == KeyCommand::Open) {
        ReadTrack();
    } else if (command == KeyCommand::Save) {
        SaveTrackData();
    }
}

cdg::PaletteList TracksPanel::Palettes() const {
    // The caller gets a copy and cannot change the lists through it.
    return data_.palettes;
}

// Track and track data ---------------------------------------------------------------------

void TracksPanel::ReadTrack() {
    // An empty path means the user cancelled or ChooseFile refused the file and has already said
    // why.
    AuthorSettings& settings = shell_.Settings();
    const QString path =
        ChooseFile(TrackTitle, TrackFilter, settings.tmBaseFile, tracks::FileRole::Track);
    if (!path.isEmpty()) {
        ReadTrackFile(path);
    }
}

void TracksPanel::ReadTrackFile(const QString& path) {
    // The path is remembered before reading, so a failed read still becomes the next start path
    // and recent file.
    shell_.Settings().tmBaseFile = path;
    tracks::TrackData read;
    // A track that cannot be read to its end leaves the lists as they were.
    if (Attempt([&] {
            RunLongWork(shell_.Window(), [&](WorkProgress& progress) {
                read = tracks::ReadTrack(LocalPath(path), &progress);
            });
        })) {
        // One history step replaces all three lists, so undo brings back the lists from before the
        // read.
        Edit(QStringLiteral("Read"), [&] { ReplaceData(std::move(read)); });
    }
}

void TracksPanel::LoadTrackData() {
    AuthorSettings& settings = shell_.Settings();
    const QString path = ChooseFile(QStringLiteral("Select a Track Data file"), TrackDataFilter,
                                    settings.trackFile, tracks::FileRole::TrackData);
    if (!path.isEmpty()) {
        LoadTrackDataFile(path);
    }
}

void TracksPanel::LoadTrackDataFile(const QString& path) {
    shell_.Settings().trackFile = path;
    tracks::TrackData loaded;
    // Edit below runs whether Attempt succeeds or fails.
    Attempt([&] {
        RunLongWork(
            shell_.Window(), [&](WorkProgress&) { tracks::LoadTrackData(LocalPath(path), loaded); },
            false);
    });
    // A file that fails half-way keeps what was read up to there.
    Edit(QStringLiteral("Load Track Data"), [&] { ReplaceData(std::move(loaded)); });
}

void TracksPanel::SaveTrackData() {
    // Ctrl+S reaches here even while the Save button is disabled, so the check is repeated.
    if (!data_.CanSave()) {
        return;
    }
    AuthorSettings& settings = shell_.Settings();
    const QString path =
        ChooseSaveFile(QStringLiteral("Save Track Data"), TrackDataFilter, settings.trackFile);
    if (path.isEmpty()) {
        return;
    }
    // Remembered before saving, so the path is kept even if the save fails.
    settings.trackFile = path;
    Attempt([&] {
        RunLongWork(
            shell_.Window(), [&](WorkProgress&) { tracks::SaveTrackData(data_, LocalPath(path)); },
            false);
    });
}

// The palette editor -----------------------------------------------------------------------

void TracksPanel::LoadPalette(int row) {
    // `row` is the zero-based grid row; it is passed on as row + 1, so grid row 0 is given as 1.
    AuthorSettings& settings = shell_.Settings();
    const QString path = ChooseFile(QStringLiteral("Select a Palette file"), CdgFilter,
                                    settings.palFile, tracks::FileRole::PaletteFile);
    if (path.isEmpty()) {
        return;
    }
    settings.palFile = path;
    // Attempt runs inside the edit: a refused file is warned about, and if it left data_ unchanged
    // SameData records no step.
    Edit(QStringLiteral("Load"), [&] {
        Attempt([&] { tracks::LoadPaletteFile(data_.palettes, row + 1, LocalPath(path)); });
    });
    // LoadPaletteFile writes into data_.palettes, not through the model, so RowChanged is called
    // afterwards for the grid to show the new row.
    palettesModel_->RowChanged(row);
}

void TracksPanel::SavePalette() {
    // The selected palette is the one saved; with no row nothing is asked.
    const int row = PalGrid_->EnsureCurrentRow();
    if (row < 0) {
        return;
    }
    AuthorSettings& settings = shell_.Settings();
    const QString path = ChooseSaveFile(QStringLiteral("Save Palette File"), CdgFilter,
                                        SaveStartName(settings.palFile, settings.tmBaseFile));
    if (path.isEmpty()) {
        return;
    }
    settings.palFile = path;
    Attempt([&] { tracks::SavePaletteFile(data_.palettes, row + 1, LocalPath(path)); });
}

void TracksPanel::SaveClearScreen() {
    AuthorSettings& settings = shell_.Settings();
    const QString path = ChooseSaveFile(QStringLiteral("Save Clear Screen File"), CdgFilter,
                                        SaveStartName(settings.clsFile, settings.tmBaseFile));
    if (path.isEmpty()) {
        return;
    }
    settings.clsFile = path;
    // The colour is read before the file is written, from the 0 to 15 combo box.
    const int colour = CLSColor_->currentIndex();
    Attempt([&] { tracks::SaveClearScreenFile(colour, LocalPath(path)); });
}

void TracksPanel::WritePalettes() {
    // Guards the keyboard or any other path that reaches here while Write is disabled.
    if (data_.palettes.empty()) {
        return;
    }
    AuthorSettings& settings = shell_.Settings();
    const QString path =
        ChooseFile(TrackTitle, TrackFilter, settings.tmBaseFile, tracks::FileRole::Track);
    if (path.isEmpty()) {
        return;
    }
    // Remembered before the question, so the track is offered next time even if the user declines.
    settings.tmBaseFile = path;
    // The user's track changes in place: ask once, naming it. The user has just chosen
    // to write, so Return writes.
    if (!widgets::AskToGoOn(
            shell_.Window(),
            QStringLiteral("Write the colour palettes directly into this file?\n%1\n\n"
                           "Each palette replaces the packs at its start time.")
                .arg(path),
            QStringLiteral("Write"), QString::fromLatin1(MessageTitle), QMessageBox::Warning)) {
        return;
    }
    // The row numbers that WritePalettes did not write; the list is filled only when the write
    // completes.
    std::vector<int> skipped;
    const bool written = Attempt([&] {
        RunLongWork(shell_.Window(), [&](WorkProgress& progress) {
            skipped = tracks::WritePalettes(data_.palettes, LocalPath(path), &progress);
        });
    });
    // The status line is updated only when the write succeeded; the warning about skipped rows
    // follows it.
    if (written) {
        ShowWritten(path);
    }
    if (written && !skipped.empty()) {
        Warn(QString::fromStdString(tracks::SkippedRowsMessage(skipped)));
    }
}

void TracksPanel::ShowWritten(const QString& path) {
    // A 24-hour clock, e.g. "Written at 14:02:11" on the first line.
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString name = QFileInfo(path).fileName();
    WriteStatus_->setText(
        QStringLiteral("Written at ") + time + QLatin1Char('\n') +
        WriteStatus_->fontMetrics().elidedText(name, Qt::ElideMiddle, WriteStatus_->width()));
    WriteStatus_->setToolTip(QStringLiteral("Colour palettes written into ") + path +
                             QStringLiteral(" at ") + time);
}

void TracksPanel::ApplyToImage() {
    const int row = PalGrid_->EnsureCurrentRow();
    if (row < 0) {
        return;
    }
    // Colours whose HoldsHalfOf is false for their index are sent as 0; the others keep the row's
    // value.
    const cdg::PaletteRow& palette = data_.palettes[static_cast<std::size_t>(row)];
    Colours16 colours{};
    for (std::size_t k = 0; k < colours.size(); ++k) {
        colours[k] = palette.HoldsHalfOf(static_cast<int>(k)) ? palette.colours[k] : 0;
    }
    shell_.ApplyPaletteToSlides(colours);
}

void TracksPanel::CellDoubleClicked(int row, int column) {
    // A double click on the start time column loads a palette file into that row, as the Load
    // button would.
    if (column == PaletteTableModel::StartTimeColumn) {
        LoadPalette(row);
        return;
    }
    // Cells the row does not hold ignore double clicks.
    if (!palettesModel_->HoldsColour(row, column)) {
        return;
    }
    const cdg::ColourValue colour =
        data_.palettes[static_cast<std::size_t>(row)].colours[static_cast<std::size_t>(column)];
    // A negative result means the colour dialog was cancelled, and nothing is recorded.
    const std::int64_t chosen = shell_.ChooseColour(colour, true);
    if (chosen >= 0) {
        Edit(QStringLiteral("Colour"), [&] {
            palettesModel_->SetColour(row, column, static_cast<cdg::ColourValue>(chosen));
        });
    }
}

void TracksPanel::SwapColours(int row, int from, int to) {
    bool swapped = false;
    // `swapped` is set inside the edit; a refused swap changes nothing, so no history step is
    // kept, and the panel beeps.
    Edit(QStringLiteral("Swap Colours"),
         [&] { swapped = palettesModel_->SwapColours(row, from, to); });
    if (!swapped) {
        emit Beep();
    }
}

// Dialogs and messages ---------------------------------------------------------------------

bool TracksPanel::OpenFile(const QString& path) {
    // Any other extension gives false; a .trk, .cdg or .bin gives true even when the file is then
    // refused.
    const std::string kind = cdg::GetExtension(LocalPath(path));
    if (kind != "trk" && kind != "cdg" && kind != "bin") {
        return false;
    }
    const tracks::FileRole role =
        kind == "trk" ? tracks::FileRole::TrackData : tracks::FileRole::Track;
    if (Attempt([&] { tracks::CheckChosenFile(role, LocalPath(path)); })) {
        if (kind == "trk") {
            LoadTrackDataFile(path);
        } else {
            ReadTrackFile(path);
        }
    }
    return true;
}

QString TracksPanel::ChooseFile(const QString& title, const QString& filter,
                                const QString& startPath, tracks::FileRole role) {
    const QString path =
        shell_.ShowFileDialog(QStringLiteral("OPEN"), filter, title, ExistingOrEmpty(startPath));
    if (path.isEmpty()) {
        return {};
    }
    // A file that fails the check for its role is reported by Attempt, and "" is returned as for a
    // cancel.
    const bool valid = Attempt([&] { tracks::CheckChosenFile(role, LocalPath(path)); });
    return valid ? path : QString();
}

QString TracksPanel::ChooseSaveFile(const QString& title, const QString& filter,
                                    const QString& startName) {
    // Save dialogs are not checked and get the start name as it is, even when that file no longer
    // exists.
    return shell_.ShowFileDialog(QStringLiteral("SAVE"), filter, title, startName);
}

bool TracksPanel::Attempt(const std::function<void()>& action) {
    // The more specific handlers come first; if Refused or FileError derive from std::exception, a
    // std::exception handler placed first would catch them instead.
    try {
        action();
        return true;
    } catch (const cdg::Refused& refused) {
        // A refusal may carry several messages; each is shown in its own box, one after the other.
        for (const std::string& message : refused.Messages()) {
            Warn(QString::fromStdString(message));
        }
    } catch (const cdg::FileError& error) {
        const QString path = QString::fromStdString(error.Path().string());
        // The failing path, when there is one, goes on its own line under the message.
        Warn(QString::fromStdString(error.what()) +
             (path.isEmpty() ? QString() : QLatin1Char('\n') + path));
    } catch (const std::exception& error) {
        // Whatever else stopped the work, the user's files are as they were: say why.
        Warn(QString::fromStdString(error.what()));
    }
    return false;
}

void TracksPanel::Warn(const QString& text) {
    // A modal box: the caller waits until the user clicks OK.
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(MessageTitle), text, QMessageBox::Ok,
                    shell_.Window());
    box.exec();
}

}  // namespace author
