#pragma once
// The Tools tab: .bin tracks made from and taken apart into .cdg and WAV files ("Create /
// Extract"), and a folder's tracks renamed between .cdg and .bin ("CD+G File
// Compatibility").

#include <QString>
#include <array>

#include "author/app/TabPanel.h"
#include "author/tracks/ConversionTools.h"
#include "author/tracks/RenameTools.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace widgets {
class ctlBtn;
class ctlCheck;
class ctlRadio;
}  // namespace widgets

namespace author {

class ToolsPanel : public TabPanel {
    Q_OBJECT

public:
    // The buttons QCmd(0) to QCmd(7).
    enum Command {
        CdgCommand,
        WavCommand,
        BinCommand,
        CreateCommand,
        ExtractCommand,
        ToBinCommand,
        ToCdgCommand,
        FolderCommand,
        CommandCount
    };

    ToolsPanel(AuthorShell& shell, QWidget* parent);

    // What the tab shows, for tests.
    QLineEdit* PathBox(tracks::TrackBox box) const { return QTxt_[static_cast<std::size_t>(box)]; }
    widgets::ctlBtn* Button(Command command) const { return QCmd_[command]; }
    widgets::ctlCheck* IdenticalNames() const { return QuickIdentical_; }
    widgets::ctlRadio* Combine() const { return FileCombine_; }
    widgets::ctlRadio* Split() const { return FileSplit_; }
    QLabel* Folder() const { return QPath_; }
    QString FolderPath() const { return folder_; }
    QComboBox* Threshold() const { return QThreshold_; }

    // The commands of the buttons.
    void ChoosePath(tracks::TrackBox box);
    void CreateBin();
    void ExtractBin();
    void ChooseFolder();
    void Rename(tracks::RenameDirection direction);
    // When the threshold box loses the focus: a number from 1, else 4 with a beep.
    void CheckThreshold();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOutCreateExtract();
    void LayOutCompatibility();
    void ShowPaths();
    void ShowRefusal(const std::vector<std::string>& messages);

    tracks::TrackBoxes boxes_;
    QString folder_;
    std::array<widgets::ctlBtn*, CommandCount> QCmd_{};
    std::array<QLineEdit*, 3> QTxt_{};
    widgets::ctlCheck* QuickIdentical_ = nullptr;
    widgets::ctlRadio* FileCombine_ = nullptr;
    widgets::ctlRadio* FileSplit_ = nullptr;
    QLabel* QPath_ = nullptr;
    QComboBox* QThreshold_ = nullptr;
};

}  // namespace author
