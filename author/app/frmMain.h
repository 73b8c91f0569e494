#pragma once
// The authoring program's main window: the four work areas behind a strip of tabs, the
// Player, Help and Exit buttons, and the dialogs and hand-overs the work areas share.

#include <QWidget>
#include <array>

#include "author/app/AuthorShell.h"

class QUndoGroup;

namespace widgets {
class ctlBtn;
class ctlTabs;
}  // namespace widgets

namespace author {

class SequencePanel;
class SlidesPanel;
class TabPanel;
class ToolsPanel;
class TracksPanel;

inline constexpr const char* ProgramTitle = "Glowsmith Classic";

// "Glowsmith Classic 0.1.00": the version's revision has at least two digits.
QString MainWindowCaption(int major, int minor, int revision);

class frmMain : public QWidget, public AuthorShell {
    Q_OBJECT

public:
    // Reads the remembered paths; `timeEditError` is why the time control library could
    // not be loaded (empty when it was).
    explicit frmMain(AppFolders folders);
    ~frmMain() override;

    // AuthorShell
    QWidget* Window() override { return this; }
    const AppFolders& Folders() const override { return folders_; }
    AuthorSettings& Settings() override { return settings_; }
    QString ShowFileDialog(const QString& mode, const QString& filter, const QString& title,
                           const QString& startName, int filterIndex = 1) override;
    std::int64_t ChooseColour(cdg::ColourValue colour, bool cdgMode) override;
    QString BrowseForFolder(const QString& title, const QString& startFolder) override;
    void LaunchPlayer(const QString& file) override;
    void SwitchTab(const QString& name) override;
    QWidget* CreateTimeEdit(QWidget* parent) override;
    void EditPaletteInTracks(const Colours16& colours) override;
    void ApplyPaletteToSlides(const Colours16& colours) override;
    cdg::PaletteList TrackPalettes() const override;

    // The panel of tab 1 to 4; the strip and the buttons, for tests.
    TabPanel* Panel(int tab) const { return panels_[static_cast<std::size_t>(tab - 1)]; }
    widgets::ctlTabs* Tabs() const { return KTabs_; }
    widgets::ctlBtn* Button(int index) const;

    // Writes the remembered paths (as closing the window does).
    void SaveSettings();
    // Closes the window without asking about unsaved changes (a kill, the end of the
    // session: nobody is there to answer); the paths are kept.
    void CloseWithoutQuestions();
    // Asks about the unsaved changes of every tab's document, showing the tab asked about;
    // true when the window may close.
    bool SettleDocuments();
    // Opens a file of the command line in the tab that takes its kind (.shw, .seq, .trk)
    // and shows that tab; any other file is refused with "Not a Valid File:". A file
    // dropped on the window opens the same way.
    void OpenFile(const QString& path);
    // The part of the help for the tab in use (its dialogs are that tab's too).
    QString HelpSection() const;

protected:
    // F1 in any window of the program opens the help at the part for the tab in use.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ShowSelectedPanel();
    void CheckTimeEdit();
    // The tabs, their pages and the fixed buttons for the window's size.
    void LayOut();
    // The keys of the window: undo and redo, the tabs' file commands, Ctrl+1 to 4, Ctrl+Q.
    void MakeKeys();
    // The caption, with the shown tab's document and a mark while it has unsaved changes.
    void ShowTitle();

    AppFolders folders_;
    AuthorSettings settings_;
    widgets::ctlTabs* KTabs_ = nullptr;
    std::array<TabPanel*, 4> panels_{};
    SlidesPanel* slides_ = nullptr;
    SequencePanel* sequence_ = nullptr;
    TracksPanel* tracks_ = nullptr;
    ToolsPanel* tools_ = nullptr;
    widgets::ctlBtn* playerButton_ = nullptr;
    widgets::ctlBtn* helpButton_ = nullptr;
    widgets::ctlBtn* exitButton_ = nullptr;
    QUndoGroup* undoGroup_ = nullptr;
    QString timeEditError_;
    bool timeEditChecked_ = false;
    bool settingsSaved_ = false;
    bool askBeforeClosing_ = true;
};

}  // namespace author
