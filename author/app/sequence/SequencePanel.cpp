/*
 * Builds the Sequence tab's grid, buttons and frames, then wires each control to a command on the
 * sequence model. Every change a user makes goes through Edit, so it lands in the document's undo
 * history. It is followed by ShowSequence or ShowBase, which redraw from the model rather than
 * from the widgets. File choices come from the shell's dialogs, and any messages the model returns
 * are shown only after the grid is redrawn. The grid's current row is written back into the model
 * as the selected line, which Edit, Delete, Up and Down read.
 */
#include "author/app/sequence/SequencePanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "author/app/AuthorShell.h"
#include "author/app/FileDialogs.h"
#include "author/app/RecentFiles.h"
#include "author/app/TabControls.h"
#include "author/app/TabMessages.h"
#include "author/app/models/SequenceTableModel.h"
#include "author/app/sequence/SequenceDialogs.h"
#include "author/app/sequence/SequenceGridDelegate.h"
#include "author/app/sequence/frmSeqEdit.h"
#include "author/tracks/FileChecks.h"
#include "author/tracks/SequenceFile.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/controls/Anchors.h"
#include "widgets/controls/Twips.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlRadio.h"
#include "widgets/documents/StateEdit.h"

namespace author {
namespace {

constexpr int GridRowHeight = 20;

struct CommandInfo {
    const char* caption;
    const char* tip;
};
// Indexed by the Command enum, so its entries must stay in the enum's order.
constexpr CommandInfo Commands[SequencePanel::CommandCount] = {
    {"Add", "Add a file to the sequence"},
    {"Edit", "Edit the Gap, Start and End times for a file"},
    {"Delete", "Delete a file from the sequence"},
    {"Up", "Move the file up in the sequence"},
    {"Down", "Move the file down in the sequence"},
    {"Select File", "Select a Base file"},
    {"Clear File", "No Base File (create a new file without audio)"},
    {"Build Sequence", "Combine all files to produce a CD+G or BIN file"},
    {"New", "Create a new sequence (remove all files)"},
    {"Save", "Save this sequence"},
    {"Load", "Load a previously saved sequence"},
    {"Refresh", "Refresh all file sizes - needed if you change one of the files in the list"},
};

// Each path is converted with toStdString, which gives UTF-8, in the order given.
std::vector<std::string> StdPaths(const QStringList& paths) {
    std::vector<std::string> result;
    for (const QString& path : paths) {
        result.push_back(path.toStdString());
    }
    return result;
}

}  // namespace

// The order matters. LayOutGrid makes the panel's Anchors, which the two frame layouts find with
// findChild. Connect needs every button to exist, and ShowColumns reads the Full Info box.
SequencePanel::SequencePanel(AuthorShell& shell, QWidget* parent) : TabPanel(shell, parent) {
    document_.Started();
    LayOutGrid();
    LayOutBaseFile();
    LayOutSequence();
    Connect();
    ShowColumns();
    ShowSequence();
}

void SequencePanel::LayOutGrid() {
    model_ = new SequenceTableModel(sequence_, this);
    VGrid_ = new QTableView(this);
    VGrid_->setModel(model_);
    VGrid_->setGeometry(8, 8, 628, 232);
    VGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    VGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell is edited in place: the Audio box is toggled by the delegate, and everything else
    // goes through dialogs.
    VGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VGrid_->setTextElideMode(Qt::ElideMiddle);
    VGrid_->setWordWrap(false);
    VGrid_->verticalHeader()->hide();
    VGrid_->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    VGrid_->horizontalHeader()->setHighlightSections(false);
    VGrid_->horizontalHeader()->setStretchLastSection(true);
    VGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VGrid_->setItemDelegate(new SequenceGridDelegate(VGrid_));
    // The file name takes what the other columns leave, so the grid never scrolls
    // sideways; a long path is shortened in the middle and shown whole as a tool tip.
    for (int column = 0; column < tracks::FilenameColumn; ++column) {
        // Every column before Filename gets its width from the column table, which gives it in
        // twips.
        VGrid_->setColumnWidth(
            column, widgets::TwipsToPixels(
                        tracks::SequenceColumns[static_cast<std::size_t>(column)].widthTwips));
    }
    VGrid_->setColumnWidth(tracks::FilenameColumn, 100);

    const int buttonTop = 246;
    int left = 8;
    // Each button is 64 wide with 4 between: Add at 8, Edit 76, Delete 144, Up 212 and Down 280,
    // which leaves left at 348 for the Full Info box.
    for (int command = AddCommand; command <= DownCommand; ++command) {
        gcmd_[command] =
            MakeButton(this, QString::fromLatin1(Commands[command].caption),
                       QString::fromLatin1(Commands[command].tip), QRect(left, buttonTop, 64, 26));
        left += 68;
    }
    chkShowTimes_ = new widgets::ctlCheck(this);
    chkShowTimes_->SetCaption(QStringLiteral("Full Info"));
    chkShowTimes_->setToolTip(
        QStringLiteral("Show/Hide Gap, Start, Length and End times for each file"));
    // Full Info starts ticked, so the first ShowColumns shows the full-info columns too.
    chkShowTimes_->SetValue(true);
    chkShowTimes_->setGeometry(left + 14, buttonTop + 5, 80, 17);
    // Its right edge, 556 + 80, meets the grid's right edge at 8 + 628.
    gcmd_[RefreshCommand] = MakeButton(this, QString::fromLatin1(Commands[RefreshCommand].caption),
                                       QString::fromLatin1(Commands[RefreshCommand].tip),
                                       QRect(556, buttonTop, 80, 26));

    // Made larger, the grid takes the room; everything else keeps to its edge.
    auto* anchors = new widgets::Anchors(this, DesignSize);
    anchors->Add(VGrid_, widgets::GrowBoth);
    for (int command = AddCommand; command <= DownCommand; ++command) {
        anchors->Add(gcmd_[command], widgets::KeepBottom);
    }
    anchors->Add(chkShowTimes_, widgets::KeepBottom);
    anchors->Add(gcmd_[RefreshCommand], widgets::KeepBottomRight);
}

void SequencePanel::LayOutBaseFile() {
    widgets::ctlFrame* frame =
        MakeFrame(this, QStringLiteral("Base File"), QRect(8, 280, 410, 138));
    labBaseFilename_ = MakePathLabel(frame, QRect(10, 22, 300, 22));
    labBaseFileLen_ = MakeLabel(frame, QString(), QRect(12, 46, 296, 18));
    // Select sits at y 20 and Clear at y 50, both at the frame's right.
    for (int command : {SelectBaseCommand, ClearBaseCommand}) {
        const int top = command == SelectBaseCommand ? 20 : 50;
        gcmd_[command] =
            MakeButton(frame, QString::fromLatin1(Commands[command].caption),
                       QString::fromLatin1(Commands[command].tip), QRect(318, top, 82, 26));
    }
    // The radio index is cast to tracks::BaseParts in Connect and ShowBase, so these three must
    // stay in that enum's order.
    optBaseParts_ = MakeRadioGroup(
        frame,
        {{"Use CD+G Graphics", "The base file's CD+G graphics are used. Audio is silent"},
         {"Use WAV Audio", "The base file's audio used. Its CD+G graphics are not used"},
         {"Use Graphics and Audio", "The base file's audio and CD+G graphics are used"}},
        QPoint(12, 72));
    chkUseColours_ = new widgets::ctlCheck(frame);
    chkUseColours_->SetCaption(QStringLiteral("Use Palettes from Tracks Window"));
    chkUseColours_->setToolTip(
        QStringLiteral("Tracks Window Palettes overwrite the colours in the base file"));
    chkUseColours_->setGeometry(180, 90, 220, 17);

    // The panel's Anchors, made in LayOutGrid, moves the frame. A second Anchors inside the frame,
    // sized to it now, moves the frame's children.
    findChild<widgets::Anchors*>()->Add(frame, widgets::KeepBottomGrowWide);
    auto* anchors = new widgets::Anchors(frame, frame->size());
    anchors->Add(labBaseFilename_, widgets::GrowWide);
    anchors->Add(labBaseFileLen_, widgets::GrowWide);
    anchors->Add(gcmd_[SelectBaseCommand], widgets::KeepRight);
    anchors->Add(gcmd_[ClearBaseCommand], widgets::KeepRight);
}

void SequencePanel::LayOutSequence() {
    widgets::ctlFrame* frame =
        MakeFrame(this, QStringLiteral("Sequence"), QRect(426, 280, 210, 138));
    QLabel* caption =
        MakeLabel(frame, QStringLiteral("Lead-in Gap Length"), QRect(12, 18, 186, 18));
    ctlLeadin_ = shell_.CreateTimeEdit(frame);
    ctlLeadin_->move(12, 38);
    const QString leadInTip = QStringLiteral(
        "The period of time before the track begins, needed for older CD+G machines");
    caption->setToolTip(leadInTip);
    ctlLeadin_->setToolTip(leadInTip);
    // Shown before any sequence is loaded; NewSequence and LoadSequenceFile set it again from the
    // model.
    timeedit::SetVal(ctlLeadin_, static_cast<int>(tracks::DefaultLeadIn));

    gcmd_[BuildCommand] =
        MakeButton(frame, QString::fromLatin1(Commands[BuildCommand].caption),
                   QString::fromLatin1(Commands[BuildCommand].tip), QRect(10, 68, 190, 30));
    int left = 10;
    // New at 10, Save at 75, Load at 140.
    for (int command : {NewCommand, SaveCommand, LoadCommand}) {
        gcmd_[command] =
            MakeButton(frame, QString::fromLatin1(Commands[command].caption),
                       QString::fromLatin1(Commands[command].tip), QRect(left, 104, 60, 26));
        left += 65;
    }
    findChild<widgets::Anchors*>()->Add(frame, widgets::KeepBottomRight);
}

void SequencePanel::Connect() {
    // The panel is each connection's context, so the connections end with it.
    const auto on = [this](Command command, auto action) {
        connect(gcmd_[command], &widgets::ctlBtn::Click, this, action);
    };
    on(AddCommand, [this] { AddFiles(); });
    // Edits the model's selected line; SeqEditLine ignores a line that is out of range.
    on(EditCommand, [this] { SeqEditLine(sequence_.SelectedRow()); });
    on(DeleteCommand, [this] { DeleteLine(); });
    on(UpCommand, [this] {
        // Up passes 0 and Down passes 1 to seqMoveLine. ShowSequence then redraws the grid and
        // selects the model's selected row again.
        Edit(QStringLiteral("Up"), [this] { sequence_.seqMoveLine(0, sequence_.SelectedRow()); });
        ShowSequence();
    });
    on(DownCommand, [this] {
        Edit(QStringLiteral("Down"), [this] { sequence_.seqMoveLine(1, sequence_.SelectedRow()); });
        ShowSequence();
    });
    on(SelectBaseCommand, [this] { SelectBaseFile(); });
    on(ClearBaseCommand, [this] {
        Edit(QStringLiteral("Clear File"), [this] { sequence_.SeqClearBase(); });
        ShowBase();
    });
    on(BuildCommand, [this] { BuildSequence(); });
    on(NewCommand, [this] { NewSequence(); });
    on(SaveCommand, [this] { SaveSequence(); });
    on(LoadCommand, [this] { LoadSequence(); });
    // The Load button's recent list holds only the last sequence file from the settings.
    OfferRecentFiles(
        gcmd_[LoadCommand], [this] { return QStringList{shell_.Settings().projFile}; },
        [this](const QString& path) { OpenFile(path); });
    on(RefreshCommand, [this] { RefreshFiles(); });

    // Only the newly selected index is used, cast to tracks::BaseParts.
    connect(optBaseParts_, &widgets::ctlRadio::RadioClicked, this, [this](int, int current) {
        Edit(QStringLiteral("Base Parts"),
             [this, current] { sequence_.SetParts(static_cast<tracks::BaseParts>(current)); });
        ShowBase();
    });
    // Reads the box's Value when Click arrives and stores it through Edit, so it can be undone.
    connect(chkUseColours_, &widgets::ctlCheck::Click, this, [this] {
        Edit(QStringLiteral("Use Palettes from Tracks Window"),
             [this] { sequence_.SetUsePalettes(chkUseColours_->Value()); });
    });
    // Ticks in the grid reach the model through this callback, so each becomes a history entry
    // like any other edit.
    model_->SetAudioEdit([this](int line, bool audio) {
        Edit(QStringLiteral("Audio"), [this, line, audio] { sequence_.SetLineAudio(line, audio); });
    });
    connect(chkShowTimes_, &widgets::ctlCheck::Click, this, [this] { ShowColumns(); });
    connect(ctlLeadin_, timeedit::ChangeSignal(), this, SLOT(LeadInChanged(int, int)));

    // Keeps the model's selected line in step with the grid's current row; LineOf maps the grid
    // row to a line number.
    connect(VGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    sequence_.SeqSelectRow(SequenceTableModel::LineOf(current.row()));
                }
            });
    connect(VGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const int line = SequenceTableModel::LineOf(index.row());
        // Filename opens the file chooser. Audio does nothing, because the delegate has already
        // toggled it. Any other column opens the line editor.
        if (index.column() == tracks::FilenameColumn) {
            ChooseLineFile(line);
        } else if (index.column() != tracks::AudioColumn) {
            SeqEditLine(line);
        }
    });
    // Queued: the dialog opens once the grid has finished with the click.
    connect(
        static_cast<SequenceGridDelegate*>(VGrid_->itemDelegate()),
        &SequenceGridDelegate::FileButtonClicked, this,
        [this](int row) { ChooseLineFile(SequenceTableModel::LineOf(row)); }, Qt::QueuedConnection);
}

void SequencePanel::LeadInChanged(int packs, int) {
    // Set straight on the model, outside Edit. The lead-in makes no history entry, and Restore and
    // SameSequence both leave it out.
    sequence_.SetLeadIn(packs);
}

void SequencePanel::SaveState() {
    // Only the base file's path is kept in the settings here.
    shell_.Settings().baseFile = QString::fromStdString(sequence_.Base().path);
}

void SequencePanel::ShowSequence() {
    model_->Refresh();
    // Lines count from 1, so only a selected line of 1 or more is selected in the grid; otherwise
    // the grid keeps its own selection.
    if (sequence_.SelectedRow() > 0) {
        VGrid_->selectRow(SequenceTableModel::RowOf(sequence_.SelectedRow()));
    }
    ShowBase();
}

void SequencePanel::ShowBase() {
    SetPathText(labBaseFilename_, QString::fromStdString(sequence_.BaseNameCaption()));
    labBaseFileLen_->setText(QString::fromStdString(sequence_.BaseLengthCaption()));
    // Each of the three parts is enabled only when the model allows it, before the model's part is
    // selected.
    for (int part = 0; part < 3; ++part) {
        optBaseParts_->SetRadioEnabled(part,
                                       sequence_.PartEnabled(static_cast<tracks::BaseParts>(part)));
    }
    optBaseParts_->SetSelected(static_cast<int>(sequence_.Parts()));
    chkUseColours_->setEnabled(sequence_.UsePalettesEnabled());
    chkUseColours_->SetValue(sequence_.UsePalettes());
}

void SequencePanel::ShowColumns() {
    for (int column = 0; column < tracks::SequenceColumnCount; ++column) {
        const tracks::ColumnShown shown =
            tracks::SequenceColumns[static_cast<std::size_t>(column)].shown;
        // Always columns show in every case and WithFullInfo ones only while Full Info is ticked;
        // any other kind stays hidden.
        const bool visible = shown == tracks::ColumnShown::Always ||
                             (shown == tracks::ColumnShown::WithFullInfo && chkShowTimes_->Value());
        VGrid_->setColumnHidden(column, !visible);
    }
}

void SequencePanel::ShowMessages(const std::vector<std::string>& messages) {
    author::ShowMessages(shell_.Window(), messages);
}

QString SequencePanel::ExistingOrEmpty(const std::string& path) {
    // An empty path never reaches the disk check.
    return !path.empty() && cdg::IsExistingFile(path) ? QString::fromStdString(path) : QString();
}

QString SequencePanel::ExistingOrEmpty(const QString& path) {
    return ExistingOrEmpty(path.toStdString());
}

void SequencePanel::AddFiles() {
    // OPENMULTI asks for several files. The answer goes through SelectedPaths and StdPaths to the
    // model, with tracks::AddLinesRow as the row.
    const QString chosen = shell_.ShowFileDialog(QStringLiteral("OPENMULTI"), LineFileFilter,
                                                 LineFileTitle, QString());
    if (chosen.isEmpty()) {
        return;
    }
    std::vector<std::string> messages;
    Edit(QStringLiteral("Add"), [&] {
        messages = sequence_.SeqSelectFile(tracks::AddLinesRow, StdPaths(SelectedPaths(chosen)));
    });
    ShowSequence();
    ShowMessages(messages);
}

void SequencePanel::ChooseLineFile(int line) {
    if (line < 1 || line > sequence_.LineCount()) {
        return;
    }
    const QString chosen =
        shell_.ShowFileDialog(QStringLiteral("OPEN"), LineFileFilter, LineFileTitle,
                              ExistingOrEmpty(sequence_.Line(line).path));
    if (chosen.isEmpty()) {
        return;
    }
    std::vector<std::string> messages;
    Edit(QStringLiteral("Select File"),
         [&] { messages = sequence_.SeqSelectFile(line, {chosen.toStdString()}); });
    ShowSequence();
    ShowMessages(messages);
}

void SequencePanel::SeqEditLine(int line) {
    if (line < 1 || line > sequence_.LineCount()) {
        return;
    }
    bool stored = false;
    // The dialog runs inside Edit, so whatever it stores becomes one history entry, and none when
    // it changes nothing.
    Edit(QStringLiteral("Edit"), [&] {
        frmSeqEdit editor(shell_, sequence_, line);
        stored = editor.exec() == QDialog::Accepted;
    });
    // The grid is redrawn only when the dialog was accepted.
    if (stored) {
        ShowSequence();
    }
}

void SequencePanel::SelectBaseFile() {
    const QString chosen =
        shell_.ShowFileDialog(QStringLiteral("OPEN"), BaseFileFilter, BaseFileTitle,
                              ExistingOrEmpty(sequence_.Base().path));
    if (chosen.isEmpty()) {
        return;
    }
    std::vector<std::string> messages;
    Edit(QStringLiteral("Select Base File"),
         [&] { messages = sequence_.SeqSelectFile(tracks::BaseFileRow, {chosen.toStdString()}); });
    ShowSequence();
    ShowMessages(messages);
}

void SequencePanel::RefreshFiles() {
    // The lengths follow the files on the disk and are no edit; a base file that has gone
    // is, and can be taken back.
    std::vector<std::string> messages;
    widgets::RecordStateEdit(
        document_.UndoStack(), QStringLiteral("Refresh"), sequence_,
        [&] {
            // The busy pointer shows only while the files are checked.
            const BusyPointer busy;
            messages = sequence_.VerifySequenceData();
        },
        [](const tracks::SequenceModel& a, const tracks::SequenceModel& b) {
            // Two states that differ only in lengths compare equal, so they make no history entry.
            return a.Base().path == b.Base().path;
        },
        [this](const tracks::SequenceModel& state) { Restore(state); });
    ShowSequence();
    ShowMessages(messages);
}

bool SequencePanel::SaveSequence() {
    AuthorSettings& settings = shell_.Settings();
    const QString chosen =
        shell_.ShowFileDialog(QStringLiteral("SAVE"), SequenceFileFilter,
                              QStringLiteral("Save Sequence File"), settings.projFile);
    if (chosen.isEmpty()) {
        return false;
    }
    // Set before writing, so a failed write still leaves the chosen name in the settings.
    settings.projFile = chosen;
    return SaveSequenceTo(chosen);
}

bool SequencePanel::SaveSequenceTo(const QString& chosen) {
    try {
        tracks::SaveSequenceFile(sequence_, chosen.toStdString());
    } catch (const cdg::FileError& error) {
        // On a write error document_.Saved is skipped and the caller gets false.
        ShowMessage(shell_.Window(), QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return false;
    }
    // Ties the document to this path, which SaveDocument writes into next time.
    document_.Saved(chosen);
    return true;
}

void SequencePanel::LoadSequence() {
    // Unsaved work is settled before the dialog, and a refusal ends the command.
    if (!SettleDocument()) {
        return;
    }
    AuthorSettings& settings = shell_.Settings();
    const QString chosen = shell_.ShowFileDialog(QStringLiteral("OPEN"), SequenceFileFilter,
                                                 QStringLiteral("Select a Sequence file"),
                                                 ExistingOrEmpty(settings.projFile));
    if (!chosen.isEmpty()) {
        LoadSequenceFile(chosen);
    }
}

bool SequencePanel::OpenFile(const QString& path) {
    // Any other extension returns false. A .seq returns true even when settling is refused.
    if (cdg::GetExtension(path.toStdString()) != "seq") {
        return false;
    }
    if (SettleDocument()) {
        LoadSequenceFile(path);
    }
    return true;
}

// There are three outcomes. If CheckChosenFile refuses the file, both flags stay false and the
// document is left as it was. If the read throws after the check, the model may be partly
// replaced, so the document starts afresh. If the read finishes, the document is opened at that
// path. projFile is set as soon as the check passes.
void SequencePanel::LoadSequenceFile(const QString& chosen) {
    AuthorSettings& settings = shell_.Settings();
    std::vector<std::string> messages;
    bool replaced = false;
    bool loaded = false;
    {
        // The block ends the busy pointer before the messages are shown.
        const BusyPointer busy;
        try {
            tracks::CheckChosenFile(tracks::FileRole::SequenceFile, chosen.toStdString());
            settings.projFile = chosen;
            replaced = true;
            messages = tracks::LoadSequenceFile(sequence_, chosen.toStdString());
            loaded = true;
        } catch (const cdg::Refused& refused) {
            messages = refused.Messages();
        } catch (const cdg::FileError&) {
            messages = {tracks::NotValidFile(chosen.toStdString())};
        }
    }
    // A file read only in part is not that file's sequence: saving it must ask for a name.
    if (loaded) {
        document_.Opened(chosen);
    } else if (replaced) {
        document_.Started();
    }
    // The lead-in control follows the model, which may have changed even on a failed read.
    timeedit::SetVal(ctlLeadin_, static_cast<int>(sequence_.LeadIn()));
    ShowSequence();
    ShowMessages(messages);
}

}  // namespace author
