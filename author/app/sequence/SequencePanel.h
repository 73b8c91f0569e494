#pragma once
// The Sequence tab: .cdg and .bin files lined up one after another, each after its gap,
// over an optional base file and after a lead-in, saved as .seq files and built into one
// track. The sequence itself is the engine's; the grid and the controls show it.

#include <QString>
#include <array>
#include <functional>

#include "author/app/TabPanel.h"
#include "author/tracks/SequenceModel.h"
#include "widgets/documents/Document.h"

class QLabel;
class QTableView;

namespace widgets {
class ctlBtn;
class ctlCheck;
class ctlRadio;
}  // namespace widgets

namespace author {

class SequenceTableModel;

class SequencePanel : public TabPanel {
    Q_OBJECT

public:
    // The buttons gcmd(0) to gcmd(11).
    enum Command {
        AddCommand,
        EditCommand,
        DeleteCommand,
        UpCommand,
        DownCommand,
        SelectBaseCommand,
        ClearBaseCommand,
        BuildCommand,
        NewCommand,
        SaveCommand,
        LoadCommand,
        RefreshCommand,
        CommandCount
    };

    SequencePanel(AuthorShell& shell, QWidget* parent);

    void SaveState() override;
    // A .seq is loaded as "Load" would.
    bool OpenFile(const QString& path) override;
    void RunKeyCommand(KeyCommand command) override;
    // The sequence: its file, its history and its unsaved changes.
    widgets::Document* EditedDocument() override { return &document_; }
    bool SettleDocument() override;

    // What the tab shows, for tests.
    const tracks::SequenceModel& Sequence() const { return sequence_; }
    QTableView* Grid() const { return VGrid_; }
    widgets::ctlBtn* Button(Command command) const { return gcmd_[command]; }
    widgets::ctlRadio* BaseParts() const { return optBaseParts_; }
    widgets::ctlCheck* UseColours() const { return chkUseColours_; }
    widgets::ctlCheck* ShowTimes() const { return chkShowTimes_; }
    QWidget* LeadIn() const { return ctlLeadin_; }
    QLabel* BaseFilename() const { return labBaseFilename_; }
    QLabel* BaseFileLength() const { return labBaseFileLen_; }

    // The commands of the buttons and the grid.
    void AddFiles();
    void SeqEditLine(int line);
    void ChooseLineFile(int line);
    void SelectBaseFile();
    void BuildSequence();
    void NewSequence();
    void DeleteLine();
    // Save asks for the file; SaveDocument saves into the sequence's own file when it has
    // one. Each is true when the sequence was written.
    bool SaveSequence();
    bool SaveDocument();
    void LoadSequence();
    void LoadSequenceFile(const QString& path);
    void RefreshFiles();

private slots:
    void LeadInChanged(int packs, int seconds);

private:
    void LayOutGrid();
    void LayOutBaseFile();
    void LayOutSequence();
    void Connect();
    // Runs `edit` on the sequence and keeps it in the history as `text` when it changed
    // the sequence.
    void Edit(const QString& text, const std::function<void()>& edit);
    // The sequence taken back to `state` (the lead-in, which is not saved, stays).
    void Restore(const tracks::SequenceModel& state);
    bool SaveSequenceTo(const QString& path);
    // Everything from the sequence: the grid, the selected line, the base file's controls.
    void ShowSequence();
    // The base file's name, length, parts and palettes box.
    void ShowBase();
    void ShowColumns();
    void ShowMessages(const std::vector<std::string>& messages);
    // A path of a dialog's start name, offered only when it names an existing file.
    static QString ExistingOrEmpty(const std::string& path);
    static QString ExistingOrEmpty(const QString& path);

    tracks::SequenceModel sequence_;
    widgets::Document document_{QStringLiteral("Untitled Sequence")};
    SequenceTableModel* model_ = nullptr;
    QTableView* VGrid_ = nullptr;
    std::array<widgets::ctlBtn*, CommandCount> gcmd_{};
    QLabel* labBaseFilename_ = nullptr;
    QLabel* labBaseFileLen_ = nullptr;
    widgets::ctlRadio* optBaseParts_ = nullptr;
    widgets::ctlCheck* chkUseColours_ = nullptr;
    widgets::ctlCheck* chkShowTimes_ = nullptr;
    QWidget* ctlLeadin_ = nullptr;
};

}  // namespace author
