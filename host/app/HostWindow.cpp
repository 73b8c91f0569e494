/*
 * Builds and runs the host's main window: library search, singer rotation, the chosen singer's
 * queue, the request panel and the now-playing controls. Every edit to the show goes through
 * Change, which reports a thrown error on the status bar and then calls Refresh. Refresh rebuilds
 * all models and the now-playing line from show_.State(). While it runs, refreshing_ is set, so
 * the selection and spin box signals it causes are ignored. Three timers run for the window's
 * life: one saves the playing position, one updates singer waits, and one ticks the sound.
 */
#include "host/app/HostWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "host/show/HistoryCsv.h"
#include "platform/audio/AudioPlayer.h"

namespace host {

namespace {

// Wait times in the rotation are recomputed every 30 seconds, so they advance between edits too.
constexpr int WaitsRefreshMs = 30000;

}  // namespace

// The loudness callback only posts OnLoudness with a queued connection, so gains_ is updated on
// the window's thread.
HostWindow::HostWindow(library::Library& library, show::Show& show, audio::AudioPlayer& audio,
                       audio::AudioPlayer& breakAudio, QSettings& settings)
    : library_(library),
      show_(show),
      settings_(settings),
      player_(new SongPlayer(audio, this)),
      breakMusic_(breakAudio),
      loudness_(std::make_unique<hostsound::LoudnessQueue>(library.Path(), [this] {
          QMetaObject::invokeMethod(this, &HostWindow::OnLoudness, Qt::QueuedConnection);
      })) {
    setWindowTitle(QStringLiteral("Glowsmith Host"));
    setAcceptDrops(true);
    // The singer screen is made from the player's display, so player_ must already be built.
    singerScreen_ = std::make_unique<SingerScreen>(player_->Display());
    singerScreen_->SetHostWindow(this);

    auto* lists = new QSplitter(Qt::Horizontal, this);
    lists->addWidget(BuildSearch());
    lists->addWidget(BuildRotation());
    lists->addWidget(BuildQueue());
    // The stretch factors 5:3:4 share extra width among search, rotation and queue. setSizes gives
    // the starting widths.
    lists->setStretchFactor(0, 5);
    lists->setStretchFactor(1, 3);
    lists->setStretchFactor(2, 4);
    lists->setChildrenCollapsible(false);
    lists->setSizes({500, 360, 420});

    // Requests from phones below the lists, while the host takes them.
    requestsPanel_ = new RequestsPanel(requestBook_, this);
    // Stays hidden until StartRequests shows it or the menu toggles it.
    requestsPanel_->hide();
    auto* sections = new QSplitter(Qt::Vertical, this);
    sections->addWidget(lists);
    sections->addWidget(requestsPanel_);
    sections->setStretchFactor(0, 3);
    sections->setStretchFactor(1, 1);
    sections->setChildrenCollapsible(false);
    // The book's change callback only queues OnRequestsChanged, so approved requests are handled
    // on the window's thread whichever thread reports the change.
    requestBook_.SetChanged([this] {
        QMetaObject::invokeMethod(this, &HostWindow::OnRequestsChanged, Qt::QueuedConnection);
    });

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(sections, 1);
    layout->addWidget(BuildNowPlaying());
    setCentralWidget(central);
    BuildMenus();
    // Called once here so the status bar exists from the start.
    statusBar();

    connect(player_, &SongPlayer::PictureChanged, this,
            [this] { singerScreen_->RepaintPicture(); });
    connect(player_, &SongPlayer::PositionChanged, this, &HostWindow::OnPosition);
    connect(player_, &SongPlayer::Ended, this, &HostWindow::OnSongEnded);
    connect(player_, &SongPlayer::StatusText, this, &HostWindow::Say);

    savePosition_.setInterval(show::Show::SavePositionEveryMs);
    connect(&savePosition_, &QTimer::timeout, this, [this] {
        // Kept quietly: the lists do not change, and a host dragging in them is not disturbed.
        if (show_.State().playing && player_->Playing()) {
            // A failed save is only shown on the status bar; the timer keeps running.
            try {
                show_.SavePosition(player_->PositionMs());
            } catch (const std::exception& error) {
                Say(QString::fromStdString(error.what()));
            }
        }
    });
    savePosition_.start();
    waits_.setInterval(WaitsRefreshMs);
    connect(&waits_, &QTimer::timeout, this,
            [this] { rotationModel_->UpdateWaits(QDateTime::currentMSecsSinceEpoch()); });
    waits_.start();
    // A 40 ms tick times the break music and refreshes its label.
    soundTimer_.setInterval(40);
    connect(&soundTimer_, &QTimer::timeout, this, &HostWindow::OnSoundTimer);
    soundTimer_.start();

    // A window that fits the screen it opens on, at any pixel ratio.
    const QRect free = screen()->availableGeometry();
    // The window is at most 1280 by 760, and 90% of the free area when that is smaller. For
    // example, a free area of 1000 by 700 gives 900 by 630.
    resize(std::min(1280, free.width() * 9 / 10), std::min(760, free.height() * 9 / 10));
    const QString screenName = settings_.value(QStringLiteral("singerScreen")).toString();
    singerScreen_->SetScreenName(screenName);
    singerScreen_->SetBackground(settings_.value(QStringLiteral("background")).toString());
    // Levelling is set before the break folder, so the break player already has its levelling when
    // SetBreakFolder starts it.
    SetLevelling(settings_.value(QStringLiteral("levelling"), true).toBool());
    SetBreakFolder(settings_.value(QStringLiteral("breakFolder")).toString());
    // Refresh fills the lists, then Search runs with an empty query.
    Refresh();
    Search({});
}

HostWindow::~HostWindow() {
    phones_.reset();  // its threads add to the book until they stop
    // Clearing the callback keeps the book from posting to a window that is being destroyed.
    requestBook_.SetChanged({});
    // The song player goes with the window's children, after the singer screen.
    disconnect(player_, nullptr, this, nullptr);
}

// ---- building -------------------------------------------------------------------------

QWidget* HostWindow::BuildSearch() {
    // Enter in the search box queues the current result, or the first one. Double click or Enter
    // in the table queues that row, and the button queues the current row.
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Heading(QStringLiteral("Library"), panel));
    search_ = new QLineEdit(panel);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(QStringLiteral("Search artist, title or disc (Ctrl+F)"));
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_);
    resultsModel_ = new SearchResultsModel(this);
    results_ = MakeTable(resultsModel_, panel);
    results_->horizontalHeader()->setSectionResizeMode(SearchResultsModel::ArtistColumn,
                                                       QHeaderView::Stretch);
    results_->horizontalHeader()->setSectionResizeMode(SearchResultsModel::TitleColumn,
                                                       QHeaderView::Stretch);
    // Sized once, not measured over every result at every keystroke.
    results_->horizontalHeader()->resizeSection(
        SearchResultsModel::VersionColumn,
        results_->fontMetrics().horizontalAdvance(QStringLiteral("SC8123-05 (2 of 3)  ")));
    results_->setToolTip(QStringLiteral("Enter or double click: queue for the chosen singer"));
    layout->addWidget(results_, 1);
    auto* queueButton = new QPushButton(QStringLiteral("&Queue for Singer"), panel);
    layout->addWidget(queueButton);

    connect(search_, &QLineEdit::textChanged, this, &HostWindow::Search);
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (resultsModel_->rowCount() > 0) {
            // A negative current row falls back to the first result.
            QueueResult(std::max(CurrentRow(results_), 0));
        }
    });
    connect(results_, &QTableView::activated, this,
            [this](const QModelIndex& index) { QueueResult(index.row()); });
    connect(queueButton, &QPushButton::clicked, this,
            [this] { QueueResult(CurrentRow(results_)); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    // Down from the search box goes to the results.
    auto* down =
        new QShortcut(QKeySequence(Qt::Key_Down), search_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(down, &QShortcut::activated, this, [this] {
        results_->setFocus();
        if (resultsModel_->rowCount() > 0) {
            results_->selectRow(0);
        }
    });
    return panel;
}

QWidget* HostWindow::BuildRotation() {
    // Refresh hides this panel in Home mode.
    rotationPanel_ = new QWidget(this);
    auto* layout = new QVBoxLayout(rotationPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Heading(QStringLiteral("Singers in rotation"), rotationPanel_));
    rotationModel_ = new RotationModel(this);
    singers_ = MakeTable(rotationModel_, rotationPanel_);
    singers_->horizontalHeader()->setSectionResizeMode(RotationModel::NameColumn,
                                                       QHeaderView::Stretch);
    for (const int column : {RotationModel::MarkColumn, RotationModel::QueuedColumn,
                             RotationModel::SungColumn, RotationModel::WaitColumn}) {
        singers_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    layout->addWidget(singers_, 1);
    auto* buttons = new QHBoxLayout;
    // A slot can be a member pointer or a lambda; either is connected to this window.
    const auto button = [&](const QString& text, const QString& tip, auto slot) {
        auto* b = new QPushButton(text, rotationPanel_);
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("&Add..."), QStringLiteral("Add a singer (Ctrl+N)"),
           &HostWindow::AddSinger);
    button(QStringLiteral("&Hold"), QStringLiteral("Hold or release the singer (Ctrl+H)"),
           &HostWindow::ToggleHeld);
    button(QStringLiteral("Remove"), QStringLiteral("Remove the singer (Delete)"),
           &HostWindow::RemoveSinger);
    layout->addLayout(buttons);

    connect(singers_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                // Selection changes made during Refresh are ignored through refreshing_, so only
                // the host's own moves choose a singer.
                if (!refreshing_ && index.isValid()) {
                    ChooseSinger(rotationModel_->SingerId(index.row()));
                }
            });
    // Ctrl+N and Ctrl+H work anywhere in the window. Delete and Ctrl+Up/Down here are widget
    // shortcuts and act only while the singer table has focus; the queue table has its own.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this, this, &HostWindow::AddSinger);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this, this, &HostWindow::ToggleHeld);
    auto* remove =
        new QShortcut(QKeySequence::Delete, singers_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &HostWindow::RemoveSinger);
    auto* up = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), singers_, nullptr, nullptr,
                             Qt::WidgetShortcut);
    connect(up, &QShortcut::activated, this, [this] { MoveSinger(-1); });
    auto* down = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), singers_, nullptr, nullptr,
                               Qt::WidgetShortcut);
    connect(down, &QShortcut::activated, this, [this] { MoveSinger(1); });
    return rotationPanel_;
}

QWidget* HostWindow::BuildQueue() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    queueTitle_ = Heading(QStringLiteral("Queue"), panel);
    layout->addWidget(queueTitle_);
    queueModel_ = new QueueModel(this);
    queue_ = MakeTable(queueModel_, panel);
    queue_->horizontalHeader()->setSectionResizeMode(QueueModel::ArtistColumn,
                                                     QHeaderView::Stretch);
    queue_->horizontalHeader()->setSectionResizeMode(QueueModel::TitleColumn, QHeaderView::Stretch);
    queue_->setDragEnabled(true);
    queue_->setAcceptDrops(true);
    queue_->setDropIndicatorShown(true);
    queue_->setDragDropMode(QAbstractItemView::InternalMove);
    queue_->setDefaultDropAction(Qt::MoveAction);
    queue_->setToolTip(
        QStringLiteral("Drag or Ctrl+Up/Down to reorder; Ctrl+Minus/Ctrl+Plus: key"));
    layout->addWidget(queue_, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, const QString& tip, auto slot) {
        auto* b = new QPushButton(text, panel);
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Key \u2212"), QStringLiteral("Lower the key (Ctrl+Minus)"),
           [this] { ChangeKey(-1); });
    button(QStringLiteral("Key +"), QStringLiteral("Raise the key (Ctrl+Plus)"),
           [this] { ChangeKey(1); });
    button(QStringLiteral("Up"), QStringLiteral("Sing it sooner (Ctrl+Up)"),
           [this] { MoveSong(-1); });
    button(QStringLiteral("Down"), QStringLiteral("Sing it later (Ctrl+Down)"),
           [this] { MoveSong(1); });
    button(QStringLiteral("Remove"), QStringLiteral("Take the song off the queue (Delete)"),
           &HostWindow::RemoveSong);
    layout->addLayout(buttons);

    // A drop only reports the entry id and the target row. The window finds the entry's current
    // row, asks the show to move it, and Change's Refresh rebuilds the model.
    connect(queueModel_, &QueueModel::MoveRequested, this, [this](std::int64_t id, int row) {
        int from = -1;
        for (int r = 0; r < queueModel_->rowCount(); ++r) {
            if (queueModel_->Entry(r)->id == id) {
                from = r;
            }
        }
        if (from < 0) {
            return;
        }
        // The target row counts the dragged row as still in place, so a move downward subtracts
        // one. Dragging row 1 to drop row 4 gives index 3, while dragging row 3 to row 0 stays 0.
        const int to = row > from ? row - 1 : row;
        // A negative row becomes 0 before the cast to size_t.
        Change([&] { show_.MoveSong(id, static_cast<std::size_t>(std::max(to, 0))); });
        queue_->selectRow(std::max(to, 0));
    });
    const auto widgetKey = [&](QKeySequence keys, auto slot) {
        auto* shortcut = new QShortcut(keys, queue_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    widgetKey(QKeySequence::Delete, [this] { RemoveSong(); });
    widgetKey(QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { MoveSong(-1); });
    widgetKey(QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { MoveSong(1); });
    widgetKey(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ChangeKey(-1); });
    widgetKey(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ChangeKey(1); });
    // Ctrl+Equal also raises the key, covering the unshifted Plus key.
    widgetKey(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ChangeKey(1); });
    return panel;
}

QWidget* HostWindow::BuildNowPlaying() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* top = new QHBoxLayout;
    nowPlaying_ = new QLabel(panel);
    QFont big = nowPlaying_->font();
    // The title and the position share a bold font at 1.25 times the label's default size.
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    nowPlaying_->setFont(big);
    // Plain text, so artist and title show exactly as written and are never read as markup.
    nowPlaying_->setTextFormat(Qt::PlainText);
    top->addWidget(nowPlaying_, 1);
    position_ = new QLabel(panel);
    position_->setFont(big);
    top->addWidget(position_);
    layout->addLayout(top);

    auto* controls = new QHBoxLayout;
    nextButton_ = new QPushButton(QStringLiteral("Next Singer (F5)"), panel);
    nextButton_->setToolTip(QStringLiteral("Start the next singer's song"));
    pauseButton_ = new QPushButton(QStringLiteral("Pause (F6)"), panel);
    auto* endButton = new QPushButton(QStringLiteral("End Song (F7)"), panel);
    controls->addWidget(nextButton_);
    controls->addWidget(pauseButton_);
    controls->addWidget(endButton);
    controls->addSpacing(12);
    controls->addWidget(new QLabel(QStringLiteral("Key:"), panel));
    key_ = new QSpinBox(panel);
    // The key range comes from the audio player's limits. Speed uses the same source's limits and
    // is shown in percent.
    key_->setRange(audio::MinKey, audio::MaxKey);
    key_->setToolTip(QStringLiteral("The key of the song playing, in semitones"));
    controls->addWidget(key_);
    controls->addWidget(new QLabel(QStringLiteral("Speed:"), panel));
    speed_ = new QSpinBox(panel);
    speed_->setRange(static_cast<int>(audio::MinSpeed), static_cast<int>(audio::MaxSpeed));
    speed_->setSuffix(QStringLiteral("%"));
    speed_->setToolTip(QStringLiteral("The speed of the song playing"));
    controls->addWidget(speed_);
    controls->addSpacing(12);
    upNextLabel_ = new QLabel(panel);
    upNextLabel_->setTextFormat(Qt::PlainText);
    controls->addWidget(upNextLabel_, 1);
    breakLabel_ = new QLabel(panel);
    breakLabel_->setTextFormat(Qt::PlainText);
    controls->addWidget(breakLabel_);
    layout->addLayout(controls);

    connect(nextButton_, &QPushButton::clicked, this, &HostWindow::NextSinger);
    connect(pauseButton_, &QPushButton::clicked, this, &HostWindow::PauseOrResume);
    connect(endButton, &QPushButton::clicked, this, &HostWindow::EndSong);
    // F5 to F7 work window-wide, like the buttons they match.
    new QShortcut(QKeySequence(Qt::Key_F5), this, this, &HostWindow::NextSinger);
    new QShortcut(QKeySequence(Qt::Key_F6), this, this, &HostWindow::PauseOrResume);
    new QShortcut(QKeySequence(Qt::Key_F7), this, this, &HostWindow::EndSong);
    // Only the host's edits reach the show. Values set during Refresh come with refreshing_ on,
    // and an unchanged value is skipped. The player follows only when the show accepted the
    // change.
    connect(key_, &QSpinBox::valueChanged, this, [this](int key) {
        if (!refreshing_ && show_.State().playing && show_.State().playing->entry.key != key) {
            if (Change([&] { show_.SetPlayingKey(key); })) {
                player_->SetKey(key);
            }
        }
    });
    connect(speed_, &QSpinBox::valueChanged, this, [this](int speed) {
        if (!refreshing_ && show_.State().playing && show_.State().playing->entry.speed != speed) {
            if (Change([&] { show_.SetPlayingSpeed(speed); })) {
                player_->SetSpeed(speed);
            }
        }
    });
    return panel;
}

// Runs an edit to the show, reports any std::exception on the status bar, and returns whether the
// edit finished. Refresh runs either way, so the view matches whatever state the show was left in.
bool HostWindow::Change(const std::function<void()>& change) {
    bool done = true;
    try {
        change();
    } catch (const std::exception& error) {
        Say(QString::fromStdString(error.what()));
        done = false;
    }
    Refresh();
    return done;
}

// ---- what is shown --------------------------------------------------------------------

void HostWindow::Refresh() {
    // Set while models and widgets are rebuilt, so the handlers above ignore the signals that
    // rebuilding fires.
    refreshing_ = true;
    const show::ShowState& state = show_.State();
    const bool home = state.mode == show::Mode::Home;
    for (QAction* action : modeGroup_->actions()) {
        action->setChecked(action->data().toInt() == static_cast<int>(state.mode));
    }
    for (QAction* action : policyGroup_->actions()) {
        action->setChecked(action->data().toInt() == static_cast<int>(state.policy));
        // Policy actions are disabled in Home mode, where the rotation panel is hidden.
        action->setEnabled(!home);
    }
    rotationPanel_->setVisible(!home);
    rotationModel_->SetRotation(state, show_.Order(), show_.NextSinger(),
                                QDateTime::currentMSecsSinceEpoch());
    // If the chosen singer is no longer in the rotation, the singer in the first row is chosen
    // instead.
    if (!home && state.FindSinger(chosenSinger_) == nullptr) {
        chosenSinger_ = rotationModel_->SingerId(0);
    }
    const int row = rotationModel_->RowOf(chosenSinger_);
    if (row >= 0) {
        singers_->selectRow(row);
    }
    const show::Singer* singer = state.FindSinger(chosenSinger_);
    // The queue's selected row is read before the model is replaced, and restored afterwards if
    // that row still exists.
    const int queueRow = CurrentRow(queue_);
    if (home) {
        queueTitle_->setText(QStringLiteral("Queue"));
        queueModel_->SetQueue(state.homeQueue);
    } else if (singer != nullptr) {
        queueTitle_->setText(
            QStringLiteral("Queue of %1").arg(QString::fromStdString(singer->name)));
        queueModel_->SetQueue(singer->queue);
    } else {
        queueTitle_->setText(QStringLiteral("Queue (add a singer with Ctrl+N)"));
        queueModel_->SetQueue({});
    }
    if (queueRow >= 0 && queueRow < queueModel_->rowCount()) {
        queue_->selectRow(queueRow);
    }
    RefreshNowPlaying();
    ShowUpNext();
    // The request book follows the new state, as OnRequestsChanged does after queuing.
    requestBook_.Follow(state, show_.Order());
    refreshing_ = false;
}

void HostWindow::RefreshNowPlaying() {
    const std::optional<show::NowPlaying>& playing = show_.State().playing;
    if (playing) {
        // An empty singer name drops the name prefix.
        const QString who = playing->singer.empty()
                                ? QString()
                                : QString::fromStdString(playing->singer) + QStringLiteral(": ");
        nowPlaying_->setText(who + QString::fromStdString(playing->entry.song.artist) +
                             QStringLiteral(" \u2013 ") +
                             QString::fromStdString(playing->entry.song.title));
        // These run with refreshing_ set, so the spin box handlers do not write back to the show.
        key_->setValue(playing->entry.key);
        speed_->setValue(playing->entry.speed);
    } else {
        nowPlaying_->setText(QStringLiteral("Nothing playing"));
        // With nothing playing, the key and speed boxes keep their last values but are disabled.
        position_->clear();
    }
    key_->setEnabled(playing.has_value());
    speed_->setEnabled(playing.has_value());
    // Resume is shown only when a song is loaded but not playing.
    pauseButton_->setText(player_->HasSong() && !player_->Playing() ? QStringLiteral("Resume (F6)")
                                                                    : QStringLiteral("Pause (F6)"));
}

void HostWindow::Say(const QString& text) {
    // Each message stays for six seconds, unless another replaces it.
    statusBar()->showMessage(text, 6000);
}

// ---- the window -----------------------------------------------------------------------

void HostWindow::closeEvent(QCloseEvent* event) {
    // The position is saved through Change, so a failure shows on the status bar. The singer
    // screen closes with the window.
    if (show_.State().playing && player_->HasSong()) {
        Change([&] { show_.SavePosition(player_->PositionMs()); });
    }
    singerScreen_->close();
    event->accept();
}

void HostWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted; dropEvent keeps only the local files.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void HostWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    // Only local files reach QueueFiles, and the list may be empty.
    QueueFiles(paths);
    event->acceptProposedAction();
}

}  // namespace host
