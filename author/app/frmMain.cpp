/*
 * Builds and runs the authoring program's main window: four tab panels stacked in one page of a
 * tab strip, three fixed buttons beside them, and the AuthorShell services the panels call back
 * into. Tabs count from 1, and TabTable, panels_ and Panel(tab) share that order. Switching tabs
 * goes through ShowSelectedPanel, which shows one panel, points the shared undo group at its
 * history and refreshes the title. Closing first settles each modified document, then saves panel
 * state and remembered paths once. Dropped or command-line files go to the first panel that
 * accepts them.
 */
#include "author/app/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUndoGroup>

#include "author/app/FileDialogs.h"
#include "author/app/PlayerLauncher.h"
#include "author/app/sequence/SequencePanel.h"
#include "author/app/slides/SlidesPanel.h"
#include "author/app/tools/ToolsPanel.h"
#include "author/app/tracks/TracksPanel.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/components/ComponentRegistry.h"
#include "widgets/controls/Twips.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlTabs.h"
#include "widgets/documents/Document.h"
#include "widgets/help/HelpPages.h"

namespace author {
namespace {

// The window is 11070 x 6630 twips.
constexpr int WindowWidth = 738;
// Also the minimum size, so the layout never shrinks below its design.
constexpr int WindowHeight = 442;
// The fixed buttons take the tab width, so they line up in the tabs' column.
constexpr int TabWidth = 75;
constexpr int TabHeight = 50;
constexpr int Margin = 6;
constexpr int ButtonHeight = 52;

// name is what SwitchTab matches without regard to case; helpSection is what F1 opens for the tab
// shown.
struct TabInfo {
    const char* caption;
    const char* tip;
    const char* name;
    const char* helpSection;
};
constexpr TabInfo TabTable[] = {
    {"Slides", "Create a custom slide show from a series of images", "SLIDES",
     widgets::help_section::Slides},
    {"Sequence", "Create a sequence of slide shows, or replace parts of a CD+G track", "SEQUENCE",
     widgets::help_section::Sequence},
    {"Tracks", "CD+G track analyser and colour palette editor", "TRACKS",
     widgets::help_section::Tracks},
    {"Tools", "CD+G file conversion and compatibility with MTU software", "TOOLS",
     widgets::help_section::Tools},
};

// Regular for idle tabs and bold for the selected one.
QFont TabFont(bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

widgets::ctlBtn* FixedButton(QWidget* parent, const QString& caption, const QString& tip,
                             const QString& picture) {
    auto* button = new widgets::ctlBtn(parent);
    button->SetCaption(caption);
    button->setToolTip(tip);
    // The picture sits above the caption at 24 by 24; the exit button has only a picture.
    button->SetPicture(QIcon(picture), QSize(24, 24));
    button->SetPicturePosition(widgets::ctlBtn::PictureAbove);
    return button;
}

}  // namespace

// The revision is padded to two digits, so 1, 2, 3 gives "NAME 1.2.03".
QString MainWindowCaption(int major, int minor, int revision) {
    return QStringLiteral("%1 %2.%3.%4")
        .arg(QString::fromLatin1(ProgramTitle))
        .arg(major)
        .arg(minor)
        .arg(revision, 2, 10, QLatin1Char('0'));
}

// The settings are read in the initializer list, so they are loaded before any panel is built
// below.
frmMain::frmMain(AppFolders folders)
    : folders_(std::move(folders)), settings_(AuthorSettings::Read()) {
    setWindowIcon(QIcon(QStringLiteral(":/author/gsauthor.svg")));
    // The design's size is the smallest; made larger, the tabs' lists and pictures grow.
    setMinimumSize(WindowWidth, WindowHeight);
    resize(WindowWidth, WindowHeight);
    setAcceptDrops(true);

    KTabs_ = new widgets::ctlTabs(this);
    KTabs_->SetTabs(4);
    KTabs_->SetStyle(5);
    KTabs_->SetTabsWidth(TabWidth);
    KTabs_->SetTabsHeight(TabHeight);
    KTabs_->SetTabFont(TabFont(false));
    KTabs_->SetTabFontActive(TabFont(true));
    for (int tab = 1; tab <= 4; ++tab) {
        KTabs_->SetCaption(tab, QString::fromLatin1(TabTable[tab - 1].caption));
        KTabs_->SetTabTip(tab, QString::fromLatin1(TabTable[tab - 1].tip));
    }

    // The panels take this window as their AuthorShell and the tab strip as parent, in TabTable
    // order.
    slides_ = new SlidesPanel(*this, KTabs_);
    sequence_ = new SequencePanel(*this, KTabs_);
    tracks_ = new TracksPanel(*this, KTabs_);
    tools_ = new ToolsPanel(*this, KTabs_);
    panels_ = {slides_, sequence_, tracks_, tools_};

    // The fixed buttons, under the tabs on the right.
    playerButton_ =
        FixedButton(this, QStringLiteral("Player"), QStringLiteral("Launch the Glowsmith Player"),
                    QStringLiteral(":/author/player.svg"));
    helpButton_ =
        FixedButton(this, QStringLiteral("Help"), QStringLiteral("Display Glowsmith Classic Help"),
                    QStringLiteral(":/author/help.svg"));
    exitButton_ = FixedButton(this, QString(), QStringLiteral("Exit to Windows"),
                              QStringLiteral(":/author/exit.svg"));
    // Called once the panels and buttons exist, since it places all of them.
    LayOut();
    connect(playerButton_, &widgets::ctlBtn::Click, this, [this] { LaunchPlayer(QString()); });
    connect(helpButton_, &widgets::ctlBtn::Click, this, [this] {
        widgets::ShowHelp(this, QString::fromLatin1(ProgramTitle), folders_.help, QString());
    });
    // close() goes through closeEvent, so the exit button asks the same save questions as any
    // other close.
    connect(exitButton_, &widgets::ctlBtn::Click, this, &QWidget::close);
    connect(KTabs_, &widgets::ctlTabs::TabClick, this, [this] { ShowSelectedPanel(); });

    undoGroup_ = new QUndoGroup(this);
    // Only histories that exist now join the group, and each document's changes refresh the title.
    for (TabPanel* panel : panels_) {
        if (QUndoStack* history = panel->UndoHistory()) {
            undoGroup_->addStack(history);
        }
        if (widgets::Document* document = panel->EditedDocument()) {
            connect(document, &widgets::Document::Changed, this, &frmMain::ShowTitle);
        }
    }
    MakeKeys();

    // Tab 1, Slides, is shown first, and ShowSelectedPanel also sets the title and the undo stack.
    KTabs_->SetSelectedTab(1);
    ShowSelectedPanel();
    // Installed on the application, so F1 is caught in every window and dialog, not only this one.
    qApp->installEventFilter(this);
}

void frmMain::LayOut() {
    KTabs_->setGeometry(Margin, Margin, width() - 2 * Margin, height() - 2 * Margin);
    // Every panel gets the same page rectangle, inset 3 pixels; only visibility decides which one
    // shows.
    const QRect page = KTabs_->Places().page.adjusted(3, 3, -3, -3);
    for (TabPanel* panel : panels_) {
        panel->setGeometry(page);
    }
    const int buttonsLeft = width() - Margin - TabWidth;
    // The first button's top is 6 + 4 * 50 + 16 = 222, then 282 and 342, each 52 tall with 8
    // between.
    int top = Margin + 4 * TabHeight + 16;
    for (widgets::ctlBtn* button : {playerButton_, helpButton_, exitButton_}) {
        button->setGeometry(buttonsLeft, top, TabWidth, ButtonHeight);
        top += ButtonHeight + 8;
    }
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void frmMain::MakeKeys() {
    // Each action is added to the window, so its shortcut works while the window has focus.
    const auto key = [this](const QList<QKeySequence>& keys, auto action) {
        auto* made = new QAction(this);
        made->setShortcuts(keys);
        addAction(made);
        connect(made, &QAction::triggered, this, action);
        return made;
    };
    // The group's actions follow the active stack and are disabled when none is active.
    QAction* undo = undoGroup_->createUndoAction(this);
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    addAction(undo);
    QAction* redo = undoGroup_->createRedoAction(this);
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(redo);

    const auto onShownTab = [this](TabPanel::KeyCommand command) {
        // The tab is looked up when the key is pressed, not when the action is made.
        return [this, command] { Panel(KTabs_->SelectedTab())->RunKeyCommand(command); };
    };
    key({QKeySequence(Qt::CTRL | Qt::Key_N)}, onShownTab(TabPanel::KeyCommand::New));
    key({QKeySequence(Qt::CTRL | Qt::Key_O)}, onShownTab(TabPanel::KeyCommand::Open));
    key({QKeySequence(Qt::CTRL | Qt::Key_S)}, onShownTab(TabPanel::KeyCommand::Save));
    key({QKeySequence(Qt::Key_Delete)}, onShownTab(TabPanel::KeyCommand::Delete));
    for (int tab = 1; tab <= 4; ++tab) {
        // Key_0 + tab gives Ctrl+1 to Ctrl+4 for tabs 1 to 4.
        key({QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + tab))}, [this, tab] {
            KTabs_->SetSelectedTab(tab);
            ShowSelectedPanel();
        });
    }
    key({QKeySequence(Qt::CTRL | Qt::Key_Q)}, &QWidget::close);
}

void frmMain::ShowTitle() {
    const QString caption = MainWindowCaption(GS_VERSION_MAJOR, GS_VERSION_MINOR, GS_VERSION_PATCH);
    const widgets::Document* document = Panel(KTabs_->SelectedTab())->EditedDocument();
    if (document == nullptr) {
        setWindowTitle(caption);
        setWindowModified(false);
        return;
    }
    // Qt replaces "[*]" with "*" while windowModified is set, so "song.shw[*] - CAPTION" shows as
    // "song.shw* - CAPTION" once edited.
    setWindowTitle(document->Name() + QStringLiteral("[*] - ") + caption);
    setWindowModified(document->IsModified());
}

frmMain::~frmMain() {
    // The tabs go after the window: their documents no longer reach its caption.
    for (TabPanel* panel : panels_) {
        if (const widgets::Document* document = panel->EditedDocument()) {
            disconnect(document, nullptr, this, nullptr);
        }
    }
}

QString frmMain::HelpSection() const {
    const int tab = KTabs_->SelectedTab();
    // An out-of-range selection falls back to the general Author section.
    return tab >= 1 && tab <= 4 ? QString::fromLatin1(TabTable[tab - 1].helpSection)
                                : QString::fromLatin1(widgets::help_section::Author);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare F1 is taken; with modifiers it passes on.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // Held down, F1 auto-repeats; only the first press opens help, but every repeat is
            // still consumed.
            if (!key->isAutoRepeat()) {
                // The active window owns the help, so it opens over a dialog when one is in front.
                widgets::ShowHelp(QApplication::activeWindow(), QString::fromLatin1(ProgramTitle),
                                  folders_.help, HelpSection());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

widgets::ctlBtn* frmMain::Button(int index) const {
    // Any other index gives null.
    switch (index) {
        case 7:
            return playerButton_;
        case 6:
            return helpButton_;
        case 3:
            return exitButton_;
        default:
            return nullptr;
    }
}

void frmMain::ShowSelectedPanel() {
    const int selected = KTabs_->SelectedTab();
    for (int tab = 1; tab <= 4; ++tab) {
        Panel(tab)->setVisible(tab == selected);
    }
    // Undo and redo work on the tab shown; a tab without a history takes nothing back.
    undoGroup_->setActiveStack(Panel(selected)->UndoHistory());
    ShowTitle();
}

void frmMain::SwitchTab(const QString& name) {
    for (int tab = 1; tab <= 4; ++tab) {
        // Names are unique, so at most one tab matches; an unknown name leaves the selection alone
        // but still refreshes below.
        if (name.compare(QString::fromLatin1(TabTable[tab - 1].name), Qt::CaseInsensitive) == 0) {
            KTabs_->SetSelectedTab(tab);
        }
    }
    ShowSelectedPanel();
}

QString frmMain::ShowFileDialog(const QString& mode, const QString& filter, const QString& title,
                                const QString& startName, int filterIndex) {
    return author::ShowFileDialog(this, mode, filter, title, startName, filterIndex);
}

std::int64_t frmMain::ChooseColour(cdg::ColourValue colour, bool cdgMode) {
    // The custom colours always come from the Slides tab, whichever tab asked.
    return author::ChooseColour(this, colour, cdgMode, slides_->CurrentPalette());
}

QString frmMain::BrowseForFolder(const QString& title, const QString& startFolder) {
    return author::BrowseForFolder(this, title, startFolder);
}

void frmMain::LaunchPlayer(const QString& file) {
    author::LaunchPlayer(this, folders_.program, file);
}

QWidget* frmMain::CreateTimeEdit(QWidget* parent) {
    const components::ComponentRegistry::Created made =
        components::ComponentRegistry::Instance().Create(QString::fromLatin1(timeedit::kClassName),
                                                         parent);
    if (made.widget != nullptr) {
        return made.widget;
    }
    // The last failure's text is kept for CheckTimeEdit to show after the window first appears.
    timeEditError_ = made.error;
    // A stand-in of the control's size, so the tab keeps its layout.
    auto* standIn = new QLabel(QStringLiteral("--:--:---"), parent);
    standIn->setAlignment(Qt::AlignCenter);
    standIn->setEnabled(false);
    // Fixed at 103 by 19 so the tab's layout keeps its room.
    standIn->setFixedSize(103, 19);
    return standIn;
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent also fires after the window is hidden and shown again; the flag limits the check
    // to the first time.
    if (!timeEditChecked_) {
        timeEditChecked_ = true;
        // Deferred to the event loop so the warning appears over a window that is already on
        // screen.
        QTimer::singleShot(0, this, &frmMain::CheckTimeEdit);
    }
}

void frmMain::CheckTimeEdit() {
    if (!timeEditError_.isEmpty()) {
        QMessageBox::warning(
            this, QString::fromLatin1(ProgramTitle),
            timeEditError_ + QStringLiteral("\n\nTimes cannot be entered until the time "
                                            "control library is installed."));
    }
}

void frmMain::EditPaletteInTracks(const Colours16& colours) {
    // The panel is updated before the switch, so the tab shows the new palette as it appears.
    tracks_->ShowSlidePalette(colours);
    SwitchTab(QStringLiteral("TRACKS"));
}

void frmMain::ApplyPaletteToSlides(const Colours16& colours) {
    slides_->ApplyPalette(colours);
    SwitchTab(QStringLiteral("SLIDES"));
}

cdg::PaletteList frmMain::TrackPalettes() const {
    return tracks_->Palettes();
}

void frmMain::OpenFile(const QString& path) {
    // Panels are asked in tab order and the first to accept wins, so a kind two tabs accept goes
    // to the lower-numbered one.
    for (int tab = 1; tab <= 4; ++tab) {
        if (Panel(tab)->OpenFile(path)) {
            KTabs_->SetSelectedTab(tab);
            ShowSelectedPanel();
            return;
        }
    }
    QMessageBox::warning(this, QString::fromLatin1(ProgramTitle),
                         QStringLiteral("Not a Valid File:\n") + path);
}

void frmMain::SaveSettings() {
    // Guarded so a second accepted close cannot write twice.
    if (settingsSaved_) {
        return;
    }
    settingsSaved_ = true;
    // Panels store their state first, so anything they put into the settings is included in the
    // single Write below.
    for (TabPanel* panel : panels_) {
        panel->SaveState();
    }
    settings_.Write();
}

namespace {

// The first local file a drag carries, or the empty text.
QString DroppedFile(const QMimeData* data) {
    // A null mime payload counts as no file.
    if (data == nullptr) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        // Non-local URLs are skipped; the first local file wins and the rest are ignored.
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

}  // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without a local file is left unaccepted, so the cursor shows that it cannot drop.
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void frmMain::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Opened once the drag has ended: a refusal's message box must not run inside it.
    QTimer::singleShot(0, this, [this, path] { OpenFile(path); });
}

bool frmMain::SettleDocuments() {
    for (int tab = 1; tab <= 4; ++tab) {
        const widgets::Document* document = Panel(tab)->EditedDocument();
        // Tabs with no document or nothing unsaved are skipped without being shown.
        if (document == nullptr || !document->IsModified()) {
            continue;
        }
        // The question comes with the work it is about in view.
        KTabs_->SetSelectedTab(tab);
        ShowSelectedPanel();
        // The first cancel stops the whole close with that tab still shown; documents already
        // saved stay saved.
        if (!Panel(tab)->SettleDocument()) {
            return false;
        }
    }
    return true;
}

void frmMain::CloseWithoutQuestions() {
    // Skips only the save questions; closeEvent still saves the settings.
    askBeforeClosing_ = false;
    close();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (askBeforeClosing_ && !SettleDocuments()) {
        // Ignoring the event keeps the window open after a cancel.
        event->ignore();
        return;
    }
    SaveSettings();
    event->accept();
}

}  // namespace author
