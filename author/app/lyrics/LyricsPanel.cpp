/*
 * Works the lyrics tab: a text box whose typing is taken into the project after a pause or when it
 * loses focus, a screen preview, a timeline whose drags and nudges become edits, play and
 * tap-timing controls, and buttons for the sound, options, build and files. Every change goes
 * through Edit, so it becomes one step on the document's undo stack. ShowProject pushes the
 * project back out to the text, the timeline, the singer colours, the sound and the preview.
 * `showingText_` and `takenText_` keep text the panel writes itself from being taken back as
 * typing.
 */
#include "author/app/lyrics/LyricsPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "author/app/AuthorShell.h"
#include "author/app/RecentFiles.h"
#include "author/app/TabControls.h"
#include "author/app/TabMessages.h"
#include "author/app/lyrics/LatestJob.h"
#include "author/app/lyrics/LyricsTimeline.h"
#include "author/app/lyrics/TrackScreen.h"
#include "author/lyrics/TextMerge.h"
#include "author/lyrics/TrackPreview.h"
#include "author/lyrics/Writers.h"
#include "platform/audio/AudioEngine.h"
#include "widgets/controls/Anchors.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlSpin.h"
#include "widgets/documents/StateEdit.h"

namespace author {
namespace {

// After this pause in typing the text is taken into the song.
constexpr int TypingPause = 700;

// A button's caption and tool tip. Commands is indexed by the Command values, so its order must
// match them.
struct CommandInfo {
    const char* caption;
    const char* tip;
};
constexpr CommandInfo Commands[LyricsPanel::CommandCount] = {
    {"Sound...", "Choose the song's audio"},
    {"Play", "Play or pause the sound from the place shown (Space on the timeline)"},
    {"Time",
     "Time the lyrics by ear: Space at each syllable's start, Enter at a line's end, "
     "Backspace to take a tap back, Esc to stop"},
    {"Options", "The title screen, the font, the colours and the times of the track"},
    {"Build", "Build the karaoke track (.zip, .cdg or .bin)"},
    {"New", "Start new lyrics"},
    {"Save", "Save the lyrics as a project (.gsl) or as enhanced LRC"},
    {"Load", "Load lyrics: a project, LRC, ASS, UltraStar or plain text"},
};

// These are the timing keys; a held key among them is swallowed without tapping again.
bool IsTimingKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Backspace || key == Qt::Key_Escape;
}

// Snaps to the nearest CD+G colour, so the timeline shows the singer colours as the track can show
// them.
QColor ColourOf(cdg::ColourValue value) {
    const cdg::ColourValue near = lyrics::NearestCdgColour(value);
    return {cdg::RedOf(near), cdg::GreenOf(near), cdg::BlueOf(near)};
}

}  // namespace

LyricsPanel::LyricsPanel(AuthorShell& shell, QWidget* parent,
                         std::unique_ptr<audio::AudioPlayer> player)
    : TabPanel(shell, parent), player_(std::move(player)) {
    // A null player gets the default audio engine, so a caller may pass its own player or none.
    if (!player_) {
        player_ = std::make_unique<audio::AudioEngine>();
    }
    // The panel starts with an untitled, unchanged document before the first ShowProject.
    document_.Started();
    LayOut();
    Connect();
    ShowProject();
}

LyricsPanel::~LyricsPanel() {
    // A timing session still on when the panel is destroyed leaves it among the application's
    // event filters, so it is removed here.
    if (tapping_) {
        qApp->removeEventFilter(this);
    }
}

void LyricsPanel::LayOut() {
    text_ = new QPlainTextEdit(this);
    text_->setGeometry(8, 8, 352, 196);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setPlaceholderText(QStringLiteral(
        "Type or paste the lyrics: a line a line, \"/\" between the syllables of a word "
        "(Hel/lo world), \"P2: \" before a line of the second singer, \"P1+P2: \" for both, "
        "an empty line before a new page. Or Load a file."));
    text_->setToolTip(QStringLiteral("The lyrics: a line a line, \"/\" between syllables"));
    // The window's Undo takes back typing with every other edit.
    text_->setUndoRedoEnabled(false);

    screen_ = new TrackScreen(this);
    screen_->setGeometry(368, 8, 270, 180);
    screen_->setToolTip(QStringLiteral("The track's screen as it will be at the place shown"));
    soundName_ = MakePathLabel(this, QRect(368, 194, 198, 22));
    gcmd_[SoundCommand] =
        MakeButton(this, QString::fromLatin1(Commands[SoundCommand].caption),
                   QString::fromLatin1(Commands[SoundCommand].tip), QRect(572, 192, 66, 26));

    timeline_ = new LyricsTimeline(this);
    timeline_->setGeometry(8, 222, 630, 136);
    timeline_->setToolTip(QStringLiteral(
        "Drag a block's edge to move it, or click it and use Left and Right (Shift: ten "
        "packs); click elsewhere to play from there; Ctrl and the wheel zoom"));

    status_ = MakeLabel(this, QString(), QRect(8, 362, 630, 22));
    status_->setTextFormat(Qt::PlainText);

    const int top = 390;
    int left = 8;
    for (int command : {PlayCommand, TimeCommand}) {
        gcmd_[command] =
            MakeButton(this, QString::fromLatin1(Commands[command].caption),
                       QString::fromLatin1(Commands[command].tip), QRect(left, top, 64, 28));
        left += 68;
    }
    // As a check box, the Time button stays down for as long as a timing session runs.
    gcmd_[TimeCommand]->SetIsCheckBox(true);
    QLabel* speedCaption = MakeLabel(this, QStringLiteral("Speed %"), QRect(150, top + 5, 56, 18));
    speed_ = new widgets::ctlSpin(this);
    // The range only slows the sound: from SlowestSpeed up to 0, where 0 is normal speed.
    speed_->SetMin(SlowestSpeed);
    speed_->SetMax(0);
    speed_->SetValue(0);
    speed_->setGeometry(206, top + 4, 48, 20);
    const QString speedTip =
        QStringLiteral("Slower sound for timing fast songs: 0 normal, -50 half speed");
    speed_->setToolTip(speedTip);
    speedCaption->setToolTip(speedTip);

    left = 330;
    for (int command : {OptionsCommand, BuildCommand, NewCommand, SaveCommand, LoadCommand}) {
        // Options and Build are 70 wide and the rest 50, each followed by a gap of 4: Options at
        // 330, Build at 404, New at 478, Save at 532 and Load at 586, ending at 636.
        const int width = command == OptionsCommand || command == BuildCommand ? 70 : 50;
        gcmd_[command] =
            MakeButton(this, QString::fromLatin1(Commands[command].caption),
                       QString::fromLatin1(Commands[command].tip), QRect(left, top, width, 28));
        left += width + 4;
    }

    auto* anchors = new widgets::Anchors(this, DesignSize);
    // The four shares place the left, top, right and bottom edges as the window grows. The text
    // and the screen split the added width in the top half, and the timeline takes the lower half
    // across the whole width.
    anchors->Add(text_, widgets::EdgeShares{0, 0, 0.5, 0.5});
    anchors->Add(screen_, widgets::EdgeShares{0.5, 0, 1, 0.5});
    anchors->Add(soundName_, widgets::EdgeShares{0.5, 0.5, 1, 0.5});
    anchors->Add(gcmd_[SoundCommand], widgets::EdgeShares{1, 0.5, 1, 0.5});
    anchors->Add(timeline_, widgets::EdgeShares{0, 0.5, 1, 1});
    anchors->Add(status_, widgets::KeepBottomGrowWide);
    for (QWidget* widget :
         {static_cast<QWidget*>(gcmd_[PlayCommand]), static_cast<QWidget*>(gcmd_[TimeCommand]),
          static_cast<QWidget*>(speedCaption), static_cast<QWidget*>(speed_)}) {
        anchors->Add(widget, widgets::KeepBottom);
    }
    for (int command : {OptionsCommand, BuildCommand, NewCommand, SaveCommand, LoadCommand}) {
        anchors->Add(gcmd_[command], widgets::KeepBottomRight);
    }

    // Single shot and restarted on each change, so the text is taken 700 ms after the last
    // keystroke rather than on every key.
    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    typing_->setInterval(TypingPause);
    tick_ = new QTimer(this);
    tick_->setInterval(40);
    previewJob_ = new LatestJob(this);
    waveJob_ = new LatestJob(this);
}

void LyricsPanel::Connect() {
    const auto on = [this](Command command, auto action) {
        connect(gcmd_[command], &widgets::ctlBtn::Click, this, action);
    };
    on(SoundCommand, [this] { ChooseSound(); });
    on(PlayCommand, [this] { PlayOrPause(); });
    on(TimeCommand, [this] {
        if (tapping_) {
            StopTiming();
        } else {
            StartTiming();
        }
    });
    on(OptionsCommand, [this] { EditOptions(); });
    on(BuildCommand, [this] { BuildTrack(); });
    on(NewCommand, [this] { NewLyrics(); });
    on(SaveCommand, [this] { SaveLyrics(); });
    on(LoadCommand, [this] { LoadLyrics(); });
    // The Load button's recent list offers only the current document's path and opens a choice
    // through OpenFile.
    OfferRecentFiles(
        gcmd_[LoadCommand], [this] { return QStringList{document_.Path()}; },
        [this](const QString& path) { OpenFile(path); });

    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        // Text written by ShowText sets `showingText_`, so it does not start the typing timer.
        if (!showingText_) {
            typing_->start();
        }
    });
    connect(typing_, &QTimer::timeout, this, [this] { TakeText(); });
    // The filter sees the text box's key presses and its loss of focus, which takes the text at
    // once.
    text_->installEventFilter(this);
    connect(tick_, &QTimer::timeout, this, [this] { Tick(); });

    connect(timeline_, &LyricsTimeline::PlayFrom, this,
            [this](std::int64_t packs) { PlayFrom(packs); });
    connect(timeline_, &LyricsTimeline::PlayOrPause, this, [this] { PlayOrPause(); });
    connect(timeline_, &LyricsTimeline::EdgeDragged, this,
            [this](EdgeRef edge, std::int64_t packs) { EdgeMoved(edge, packs); });
    connect(timeline_, &LyricsTimeline::EdgeNudged, this,
            [this](EdgeRef edge, std::int64_t packs) { EdgeMoved(edge, packs); });
    // The spin's percent goes straight to the player, for example -50 for half speed.
    connect(speed_, &widgets::ctlSpin::Spin, this,
            [this] { player_->SetSpeed(static_cast<double>(speed_->Value())); });
}

widgets::Document* LyricsPanel::EditedDocument() {
    // Pending typing is taken first, so the shell asks about and saves the document as it is
    // shown.
    TakeText();
    return &document_;
}

void LyricsPanel::TakeText() {
    typing_->stop();
    const QString typed = text_->toPlainText();
    // Nothing has been typed since the last take.
    if (typed == takenText_) {
        return;
    }
    takenText_ = typed;
    const std::string text = typed.toStdString();
    // Text that writes back the same song, as after an undo, records no edit.
    if (text == lyrics::WritePlainText(project_.song)) {
        return;
    }
    std::vector<lyrics::ReadMessage> messages;
    // The whole replacement is one "Typing" undo step; only the first read message reaches the
    // status line.
    Edit(QStringLiteral("Typing"), [&] {
        lyrics::ReadResult read = lyrics::ReplaceText(project_.song, text);
        project_.song = std::move(read.song);
        messages = std::move(read.messages);
    });
    // The song was replaced, so the timeline gets its pointer again.
    timeline_->SetSong(&project_.song);
    RefreshPreview();
    ShowStatus(messages.empty() ? QString()
                                : QString::fromStdString(lyrics::MessageText(messages.front())));
}

void LyricsPanel::EdgeMoved(const EdgeRef& edge, std::int64_t packs) {
    // The undo caption names the edge moved; a drag and a nudge record the same edit.
    Edit(edge.edge == lyrics::Edge::Start ? QStringLiteral("Move Start")
                                          : QStringLiteral("Move End"),
         [&] { lyrics::MoveEdge(project_.song, edge.ref, edge.edge, packs); });
    timeline_->SetSong(&project_.song);
    RefreshPreview();
}

void LyricsPanel::ShowProject() {
    ShowText();
    timeline_->SetSong(&project_.song);
    const lyrics::LyricsStyle& style = project_.style;
    timeline_->SetSingerColours(
        {ColourOf(style.sung), ColourOf(style.sung2), ColourOf(style.sung3)});
    ShowSound();
    RefreshPreview();
}

void LyricsPanel::ShowText() {
    typing_->stop();
    const QString text = QString::fromStdString(lyrics::WritePlainText(project_.song));
    if (text == text_->toPlainText()) {
        return;
    }
    // The cursor stays about where it was, so that undoing a typo leaves it in place.
    const int position = text_->textCursor().position();
    // The guard keeps setPlainText's textChanged from starting the typing timer.
    showingText_ = true;
    text_->setPlainText(text);
    showingText_ = false;
    // Matching `takenText_` to what was shown means the next TakeText finds no change.
    takenText_ = text;
    QTextCursor cursor = text_->textCursor();
    // The cursor is clamped to the new length; for example, position 40 in a text now 30 long
    // becomes 30.
    cursor.setPosition(std::min<int>(position, static_cast<int>(text.size())));
    text_->setTextCursor(cursor);
}

void LyricsPanel::ShowStatus(const QString& text) {
    status_->setText(text);
}

void LyricsPanel::ShowMessages(const std::vector<std::string>& messages) {
    author::ShowMessages(shell_.Window(), messages);
}

void LyricsPanel::hideEvent(QHideEvent* event) {
    // Another tab shown: the sound stops, and a timing session ends where it is.
    StopTiming();
    StopPlaying();
    TabPanel::hideEvent(event);
}

bool LyricsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        // A key counts only when it goes to this panel or one of its children while no modal
        // dialog is open.
        const bool inTab = widget != nullptr && (widget == this || isAncestorOf(widget)) &&
                           QApplication::activeModalWidget() == nullptr;
        // Only unmodified keys time, so Ctrl shortcuts still reach the window while tapping.
        if (tapping_ && inTab && key->modifiers() == Qt::NoModifier) {
            // A key held down taps once.
            const bool timingKey =
                key->isAutoRepeat() ? IsTimingKey(key->key()) : TimingKey(key->key());
            if (timingKey) {
                // A key taken here doesn't reach the text box or the buttons, so Space taps
                // instead of typing.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == text_) {
        // Leaving the text box takes the text at once rather than waiting for the pause.
        TakeText();
    }
    return TabPanel::eventFilter(watched, event);
}

}  // namespace author
