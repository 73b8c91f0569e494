/*
 * Builds the menu bar once and connects each entry to the window. Mode and rotation policy are
 * groups of checkable actions, where each action carries its enum value as int data and the group
 * keeps only one checked. Break music and levelling are checkable toggles, and the break-music
 * choice is kept in settings. The Singer Screen menu is rebuilt each time it opens, so its list
 * matches the screens connected at that moment. The remaining slots send show changes through
 * Change and store the message, the singer screen and the picture in settings.
 */
#include "host/app/HostWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include "host/show/HistoryCsv.h"

// The window's menus: the night (mode, rotation, history), the library's folders and the
// singer screen's place, message and picture.

namespace host {

void HostWindow::BuildMenus() {
    QMenu* night = menuBar()->addMenu(QStringLiteral("&Night"));
    night->addAction(QStringLiteral("&New Night..."), this, &HostWindow::NewNight);
    night->addAction(QStringLiteral("&Export History as CSV..."), this, &HostWindow::ExportHistory);
    night->addSeparator();
    modeGroup_ = new QActionGroup(this);
    for (const auto& [text, mode] :
         {std::pair{QStringLiteral("&Host a Night"), show::Mode::Host},
          std::pair{QStringLiteral("&Home (One Queue)"), show::Mode::Home}}) {
        QAction* action = night->addAction(text);
        action->setCheckable(true);
        action->setData(static_cast<int>(mode));
        modeGroup_->addAction(action);
        // Structured bindings are copied into the lambda through an init-capture, so each action
        // keeps its own mode after the loop moves on.
        connect(action, &QAction::triggered, this, [this, chosen = mode] { SetMode(chosen); });
    }
    night->addSeparator();
    policyGroup_ = new QActionGroup(this);
    for (const auto& [text, policy] :
         {std::pair{QStringLiteral("&Fair Rotation"), show::Policy::Fair},
          std::pair{QStringLiteral("Rotation in &Order"), show::Policy::InOrder}}) {
        QAction* action = night->addAction(text);
        action->setCheckable(true);
        action->setData(static_cast<int>(policy));
        policyGroup_->addAction(action);
        connect(action, &QAction::triggered, this, [this, chosen = policy] { SetPolicy(chosen); });
    }
    night->addSeparator();
    // Quit closes the window through QWidget::close.
    night->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* library = menuBar()->addMenu(QStringLiteral("&Library"));
    library->addAction(QStringLiteral("&Add Folder..."), this, &HostWindow::AddLibraryFolder);
    library->addAction(QStringLiteral("&Rescan"), this, [this] {
        // A rescan with no folder list, unlike Add Folder, which scans only the folder it added.
        library_.StartScan();
        Say(QStringLiteral("Scanning the library..."));
    });

    QMenu* music = menuBar()->addMenu(QStringLiteral("&Music"));
    music->addAction(QStringLiteral("Break Music &Folder..."), this,
                     &HostWindow::ChooseBreakFolder);
    breakAction_ = music->addAction(QStringLiteral("Play &Break Music Between Songs"));
    breakAction_->setCheckable(true);
    // Break music is on when the setting has never been stored.
    breakAction_->setChecked(settings_.value(QStringLiteral("breakMusic"), true).toBool());
    connect(breakAction_, &QAction::toggled, this, [this](bool on) {
        settings_.setValue(QStringLiteral("breakMusic"), on);
        // Turning it off stops the music at once. Turning it on starts music only when no song is
        // playing.
        if (!on) {
            StopBreakMusic();
        } else if (!show_.State().playing) {
            StartBreakMusic();
        }
    });
    levelAction_ = music->addAction(QStringLiteral("&Level Loudness (-18 LUFS)"));
    levelAction_->setCheckable(true);
    connect(levelAction_, &QAction::toggled, this, &HostWindow::SetLevelling);

    QMenu* screen = menuBar()->addMenu(QStringLiteral("&Singer Screen"));
    // Rebuilt on every opening so screens connected or removed since the last opening appear. The
    // first build runs right away, so the menu is never empty before it is first opened.
    connect(screen, &QMenu::aboutToShow, this, [this, screen] { BuildScreenMenu(screen); });
    BuildScreenMenu(screen);
    BuildRequestsMenu();
}

void HostWindow::BuildScreenMenu(QMenu* menu) {
    menu->clear();
    menu->addAction(QStringLiteral("&Show Singer Screen"), this, [this] {
        singerScreen_->show();
        // Place runs after show.
        singerScreen_->Place();
        singerScreen_->raise();
    });
    menu->addSeparator();
    auto* group = new QActionGroup(menu);
    const auto screenAction = [&](const QString& text, const QString& name) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // The checked entry is the one whose name equals the singer screen's current ScreenName.
        action->setChecked(singerScreen_->ScreenName() == name);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, name] {
            // The choice is stored first and then applied to the singer screen.
            settings_.setValue(QStringLiteral("singerScreen"), name);
            singerScreen_->SetScreenName(name);
        });
    };
    screenAction(QStringLiteral("Any Screen but the Host's"), QString());
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        // An entry reads, for example, "HDMI-1 (1920 × 1080)".
        screenAction(QStringLiteral("%1 (%2 \u00d7 %3)")
                         .arg(screen->name())
                         .arg(geometry.width())
                         .arg(geometry.height()),
                     screen->name());
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Message..."), this, &HostWindow::SetMessage);
    menu->addAction(QStringLiteral("&Background Picture..."), this, &HostWindow::SetBackground);
}

// ---- night, library and screen settings -----------------------------------------------

void HostWindow::SetMode(show::Mode mode) {
    Change([&] { show_.SetMode(mode); });
}

void HostWindow::SetPolicy(show::Policy policy) {
    Change([&] { show_.SetPolicy(policy); });
}

void HostWindow::NewNight() {
    if (QMessageBox::question(this, QStringLiteral("New Night"),
                              QStringLiteral("Start a new night? Tonight's singers and their "
                                             "queues go; the history and their keys stay.")) ==
        QMessageBox::Yes) {
        // Runs only when the host answers Yes.
        Change([&] { show_.NewNight(); });
    }
}

void HostWindow::ExportHistory() {
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export History"),
                                                QStringLiteral("history.csv"),
                                                QStringLiteral("CSV Files (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    // "history" becomes "history.csv". "night.CSV" is kept as it is, because the check ignores
    // case.
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".csv");
    }
    try {
        // History is read once, so the count in the message is the number of entries handed to the
        // writer. A failed write is shown in a warning and no count is reported.
        const std::vector<show::HistoryEntry> history = show_.History();
        show::ExportHistoryCsv(path.toStdString(), history);
        Say(QStringLiteral("Wrote %1 (%2 songs)").arg(path).arg(history.size()));
    } catch (const std::exception& error) {
        QMessageBox::warning(this, QStringLiteral("Export History"),
                             QString::fromStdString(error.what()));
    }
}

void HostWindow::AddLibraryFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Add a Folder to the Library"));
    if (folder.isEmpty()) {
        return;
    }
    try {
        // The folder becomes a root before its scan. If AddRoot throws, no scan starts.
        library_.AddRoot(folder.toStdString());
        library_.StartScan({folder.toStdString()});
        Say(QStringLiteral("Scanning %1...").arg(folder));
    } catch (const std::exception& error) {
        QMessageBox::warning(this, QStringLiteral("Add Folder"),
                             QString::fromStdString(error.what()));
    }
}

void HostWindow::SetMessage() {
    bool ok = false;
    // The dialog opens with the stored message. Cancelling leaves it unchanged, while accepting an
    // empty field stores an empty message.
    const QString message = QInputDialog::getText(
        this, QStringLiteral("Singer Screen Message"),
        QStringLiteral("Shown under \"Up next\" between songs:"), QLineEdit::Normal,
        settings_.value(QStringLiteral("message")).toString(), &ok);
    if (ok) {
        // Stored at most 200 characters long. ShowUpNext reads it back from settings and shows it
        // on the singer screen when no song is playing.
        settings_.setValue(QStringLiteral("message"), message.left(200));
        ShowUpNext();
    }
}

void HostWindow::SetBackground() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Background Picture"), QString(),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    if (path.isEmpty()) {
        return;
    }
    // The path is stored only after the screen loaded the picture, so an unreadable file does not
    // replace the stored one.
    if (!singerScreen_->SetBackground(path)) {
        QMessageBox::warning(this, QStringLiteral("Background Picture"),
                             QStringLiteral("Cannot read the picture:\n%1").arg(path));
        return;
    }
    settings_.setValue(QStringLiteral("background"), path);
}

}  // namespace host
