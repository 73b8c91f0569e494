// The sound of the Lyrics tab: chosen, played from any place at a chosen speed, outlined for
// the timeline; the track's screen in step with it; and timing by taps while it plays.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "author/app/AuthorShell.h"
#include "author/app/FileDialogs.h"
#include "author/app/TabControls.h"
#include "author/app/lyrics/LatestJob.h"
#include "author/app/lyrics/LyricsPanel.h"
#include "author/app/lyrics/LyricsTimeline.h"
#include "author/app/lyrics/TrackScreen.h"
#include "author/lyrics/LyricsTrack.h"
#include "author/lyrics/TrackPreview.h"
#include "author/lyrics/Writers.h"
#include "cdg/Refused.h"
#include "platform/audio/AudioPlayer.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlSpin.h"
#include "widgets/documents/StateEdit.h"

namespace author {
namespace {

// Packs are this file's unit of time; every conversion to or from the player's milliseconds goes
// through this rate, so RunUp comes to 600 packs.
constexpr std::int64_t PacksPerSecond = 300;
// Playing resumes this far before a place the user goes back to, to hear the way into it.
constexpr std::int64_t RunUp = 2 * PacksPerSecond;

// Multiplies before dividing so no precision is lost first, then truncates: 450 packs gives 450000
// / 300 = 1500 ms, and 1 pack gives 3 ms.
int MsOf(std::int64_t packs) {
    return static_cast<int>(packs * 1000 / PacksPerSecond);
}

// Widens to 64 bits before multiplying, so a long duration cannot overflow int, then truncates:
// 1500 ms gives 450 packs, 5 ms gives 1, 3 ms gives 0.
std::int64_t PacksOf(int ms) {
    return std::int64_t{ms} * PacksPerSecond / 1000;
}

// Returns null for a line past the song's end or a syllable past its line's end, so callers can
// probe a ref from navigation without checking sizes themselves.
const lyrics::Syllable* SyllableAt(const lyrics::Song& song, lyrics::SyllableRef ref) {
    if (ref.line >= song.lines.size() || ref.syllable >= song.lines[ref.line].syllables.size()) {
        return nullptr;
    }
    return &song.lines[ref.line].syllables[ref.syllable];
}

}  // namespace

// The player is initialised at most once, on first need, and the answer is cached in playerReady_;
// after a failure it is not tried again, but each later call shows the message again.
bool LyricsPanel::PlayerReady() {
    if (!playerTried_) {
        playerTried_ = true;
        playerReady_ = player_->Initialise();
    }
    if (!playerReady_) {
        ShowStatus(QStringLiteral("No audio device/speakers detected/connected."));
    }
    return playerReady_;
}

// A cancelled dialog gives an empty path and changes nothing. The choice goes through Edit so it
// can be undone; the preview is rebuilt afterwards because the track's length comes from
// soundPacks_, which ShowSound's load has just set.
void LyricsPanel::ChooseSound() {
    const QString chosen = shell_.ShowFileDialog(QStringLiteral("OPEN"), AudioFilesFilter(),
                                                 QStringLiteral("Select the Song's Audio"),
                                                 QString::fromStdString(project_.sound));
    if (chosen.isEmpty()) {
        return;
    }
    Edit(QStringLiteral("Sound"), [&] { project_.sound = chosen.toStdString(); });
    ShowSound();
    RefreshPreview();
}

void LyricsPanel::ShowSound() {
    SetPathText(soundName_, QString::fromStdString(project_.sound));
    LoadSound();
}

// Returns at once when the project's sound is already the one in the player, so repeated
// ShowProject calls neither reload it nor outline it again. Otherwise playback stops and the old
// outline and its pending job are dropped before anything new is read.
void LyricsPanel::LoadSound() {
    const QString sound = QString::fromStdString(project_.sound);
    if (sound == loadedSound_) {
        return;
    }
    StopPlaying();
    loadedSound_ = sound;
    wave_.reset();
    soundPacks_ = 0;
    timeline_->SetWaveform(nullptr);
    waveJob_->Cancel();
    // No sound chosen: the player is closed and the timeline's length becomes zero.
    if (sound.isEmpty()) {
        player_->Close();
        timeline_->SetLength(0);
        return;
    }
    // The duration is read first, and the short-circuit means the device is only initialised for a
    // sound with a positive duration. A failed device or load closes the player, yet the length
    // below still comes from the duration, so the timeline keeps the sound's span.
    const int ms = player_->FileDuration(project_.sound);
    if (ms <= 0 || !PlayerReady() || !player_->LoadFile(project_.sound)) {
        if (ms <= 0) {
            ShowStatus(QStringLiteral("The sound cannot be played: ") + sound);
        }
        player_->Close();
    }
    // For example 180000 ms becomes 54000 packs; an unreadable sound leaves the length at 0.
    soundPacks_ = ms > 0 ? PacksOf(ms) : 0;
    timeline_->SetLength(soundPacks_);
    if (ms <= 0) {
        return;
    }
    // The path is copied into the job so the worker never reads project_. The outline sits in a
    // shared_ptr because the returned closure is a std::function, which must be copyable; when
    // OutlineSound gives nothing, the timeline is handed null.
    const std::string path = project_.sound;
    waveJob_->Start([this, path](const LatestJob::Cancelled& cancelled) -> std::function<void()> {
        auto wave = std::make_shared<std::optional<lyrics::Waveform>>(
            lyrics::OutlineSound(path, cancelled));
        return [this, wave] {
            wave_ = std::move(*wave);
            timeline_->SetWaveform(wave_ ? &*wave_ : nullptr);
        };
    });
}

std::int64_t LyricsPanel::SoundPacks() const {
    return soundPacks_;
}

std::int64_t LyricsPanel::HeardPacks() {
    return PacksOf(player_->Position());
}

// Playing pauses and keeps the player's position as the playhead; paused resumes from where the
// player stopped, without seeking or applying the speed again; any other state goes through
// PlayFrom, which also reports why nothing can play.
void LyricsPanel::PlayOrPause() {
    const int status = player_->Status();
    if (status == audio::StatusPlaying) {
        player_->Pause();
        tick_->stop();
        playhead_ = HeardPacks();
        gcmd_[PlayCommand]->SetCaption(QStringLiteral("Play"));
        return;
    }
    if (status == audio::StatusPaused) {
        player_->Play();
        tick_->start();
        gcmd_[PlayCommand]->SetCaption(QStringLiteral("Pause"));
        return;
    }
    PlayFrom(playhead_);
}

// The playhead and screen move even when nothing can play, so a click on the timeline still shows
// that moment of the track. playerReady_ is read directly rather than through PlayerReady, so no
// initialisation is attempted here.
void LyricsPanel::PlayFrom(std::int64_t packs) {
    playhead_ = std::max<std::int64_t>(packs, 0);
    timeline_->SetPlayhead(playhead_, false);
    ShowScreen();
    if (soundPacks_ <= 0 || loadedSound_.isEmpty() || !playerReady_) {
        if (project_.sound.empty()) {
            ShowStatus(QStringLiteral("Choose the song's audio with Sound... to play it."));
        }
        return;
    }
    // The speed spin's value is passed on every PlayFrom, so a change made while playing takes
    // effect at the next seek.
    player_->SetSpeed(static_cast<double>(speed_->Value()));
    // A playhead of 900 packs seeks to 3000 ms.
    player_->Seek(MsOf(playhead_));
    player_->Play();
    tick_->start();
    gcmd_[PlayCommand]->SetCaption(QStringLiteral("Pause"));
}

// The heard position becomes the playhead before the player stops, so the next Play resumes there.
void LyricsPanel::StopPlaying() {
    tick_->stop();
    if (player_->Status() == audio::StatusPlaying || player_->Status() == audio::StatusPaused) {
        playhead_ = HeardPacks();
        player_->Stop();
    }
    gcmd_[PlayCommand]->SetCaption(QStringLiteral("Play"));
}

// Events are polled first so that Status reflects the sound having run out. The tick only runs
// while playing (a pause stops it), so any other status here means the end was reached.
void LyricsPanel::Tick() {
    player_->PollEvents();
    const int status = player_->Status();
    if (status != audio::StatusPlaying) {
        // Heard to its end: a timing session ends there too.
        tick_->stop();
        if (tapping_) {
            StopTiming();
        }
        gcmd_[PlayCommand]->SetCaption(QStringLiteral("Play"));
        return;
    }
    playhead_ = HeardPacks();
    // With follow set, the timeline scrolls to keep the playhead in view.
    timeline_->SetPlayhead(playhead_, true);
    ShowScreen();
}

// Untimed syllables are removed and lines left empty are dropped, but a dropped line's newPage is
// carried onto the next kept line. For example, an untimed line marked newPage followed by a timed
// line yields the timed line alone, marked newPage.
lyrics::Song LyricsPanel::TimedPart(const lyrics::Song& song) {
    lyrics::Song timed;
    timed.titleScreen = song.titleScreen;
    bool newPage = false;
    for (const lyrics::Line& line : song.lines) {
        lyrics::Line kept = line;
        std::erase_if(kept.syllables, [](const lyrics::Syllable& s) { return !s.Timed(); });
        newPage = newPage || line.newPage;
        if (kept.syllables.empty()) {
            continue;
        }
        kept.newPage = newPage;
        newPage = false;
        timed.lines.push_back(std::move(kept));
    }
    return timed;
}

// With nothing timed, any build still pending is cancelled and the screen cleared. Otherwise song,
// style and length are copied into the job, so the worker reads no panel state; the length is
// soundPacks_ as it is now.
void LyricsPanel::RefreshPreview() {
    const lyrics::Song song = TimedPart(project_.song);
    if (song.lines.empty()) {
        previewJob_->Cancel();
        preview_.reset();
        ShowScreen();
        return;
    }
    const lyrics::LyricsStyle style = project_.style;
    const std::int64_t length = soundPacks_;
    previewJob_->Start(
        [this, song, style, length](const LatestJob::Cancelled&) -> std::function<void()> {
            try {
                auto preview = std::make_shared<lyrics::TrackPreview>(
                    lyrics::BuildLyricsTrack(song, style, length).packs);
                return [this, preview] {
                    preview_ = preview;
                    ShowScreen();
                };
            } catch (const cdg::Refused& refused) {
                const std::string why =
                    refused.Messages().empty() ? std::string() : refused.Messages().front();
                return [this, why] {
                    preview_.reset();
                    ShowScreen();
                    ShowStatus(QStringLiteral("No preview: ") + QString::fromStdString(why));
                };
            }
        });
}

void LyricsPanel::ShowScreen() {
    if (preview_) {
        screen_->Show(preview_->ScreenAt(playhead_));
    } else {
        screen_->Clear();
    }
}

void LyricsPanel::FinishWork() {
    waveJob_->Finish();
    previewJob_->Finish();
}

// Typed text not yet taken is taken first, so timing works on what the box shows.
void LyricsPanel::StartTiming() {
    TakeText();
    // From the first syllable not yet timed; with every one timed, from the first.
    std::optional<lyrics::SyllableRef> from;
    lyrics::SyllableRef untimed;
    lyrics::SyllableRef first{0, 0};
    if (lyrics::FirstUntimed(project_.song, untimed)) {
        from = untimed;
    } else if (SyllableAt(project_.song, first) != nullptr ||
               lyrics::NextSyllable(project_.song, first)) {
        from = first;
    }
    if (!from) {
        gcmd_[TimeCommand]->SetValue(false);
        ShowStatus(QStringLiteral("Type or load the lyrics first."));
        return;
    }
    if (soundPacks_ <= 0 || !playerReady_) {
        gcmd_[TimeCommand]->SetValue(false);
        ShowStatus(QStringLiteral("Choose the song's audio with Sound... to time the lyrics."));
        return;
    }
    // Playing starts a little before the end of what is timed already.
    std::int64_t start = 0;
    lyrics::SyllableRef before = *from;
    if (lyrics::PreviousSyllable(project_.song, before)) {
        const lyrics::Syllable* syllable = SyllableAt(project_.song, before);
        if (syllable != nullptr && syllable->Timed()) {
            start = std::max<std::int64_t>(syllable->end - RunUp, 0);
        }
    }
    // The snapshot lets the whole session become a single history entry. The application-wide
    // event filter lets timing keys be seen wherever focus is; the box becomes read-only so its
    // text keeps matching the syllable places MarkNext highlights.
    beforeTiming_ = project_;
    tapping_.emplace(*from);
    qApp->installEventFilter(this);
    gcmd_[TimeCommand]->SetValue(true);
    text_->setReadOnly(true);
    MarkNext();
    PlayFrom(start);
}

void LyricsPanel::StopTiming() {
    EndTiming(true);
}

// The heard position is read before StopPlaying stops the player. Taps are finished only with
// keep, and a history entry is pushed only when the project differs from the snapshot taken at the
// start; the timeline is given the song again since the taps changed it.
void LyricsPanel::EndTiming(bool keep) {
    if (!tapping_) {
        return;
    }
    const std::int64_t heard = HeardPacks();
    if (keep) {
        tapping_->Finish(project_.song, heard);
    }
    tapping_.reset();
    qApp->removeEventFilter(this);
    gcmd_[TimeCommand]->SetValue(false);
    text_->setReadOnly(false);
    text_->setExtraSelections({});
    timeline_->SetMarked(std::nullopt);
    timeline_->SetGrowing(std::nullopt);
    StopPlaying();
    if (keep && !(beforeTiming_ == project_)) {
        document_.UndoStack().push(new widgets::StateEdit<lyrics::LyricsProject>(
            QStringLiteral("Timing"), beforeTiming_, project_,
            [this](const lyrics::LyricsProject& state) { Restore(state); }));
    }
    ShowStatus(QString());
    timeline_->SetSong(&project_.song);
    RefreshPreview();
}

// One position is read for whichever key it is. Backspace replays from RunUp before the withdrawn
// tap: a tap at 1500 packs replays from 900. Escape returns before the refresh below because
// EndTiming already refreshes; other keys return false so they go on to their normal handling.
bool LyricsPanel::TimingKey(int key) {
    const std::int64_t heard = HeardPacks();
    switch (key) {
        case Qt::Key_Space:
            tapping_->Tap(project_.song, heard);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            tapping_->EndLine(project_.song, heard);
            break;
        case Qt::Key_Backspace:
            if (const std::optional<std::int64_t> tap = tapping_->StepBack(project_.song)) {
                PlayFrom(std::max<std::int64_t>(*tap - RunUp, 0));
            }
            break;
        case Qt::Key_Escape:
            StopTiming();
            return true;
        default:
            return false;
    }
    timeline_->SetSong(&project_.song);
    MarkNext();
    // The screen follows the taps: each one is built on the worker, the newest shown.
    RefreshPreview();
    return true;
}

// The timeline marks the next syllable and the one whose end is still open. In the text box,
// places from PlainTextPlaces give byte offsets into WritePlainText's output, which are turned
// into editor positions by decoding the prefix.
void LyricsPanel::MarkNext() {
    const std::optional<lyrics::SyllableRef> next = tapping_->Next();
    timeline_->SetMarked(next);
    timeline_->SetGrowing(tapping_->Open());
    QList<QTextEdit::ExtraSelection> marks;
    if (next) {
        for (const lyrics::TextPlace& place : lyrics::PlainTextPlaces(project_.song)) {
            if (place.ref == *next) {
                // Places count UTF-8 bytes; the editor counts UTF-16 units.
                const std::string text = lyrics::WritePlainText(project_.song);
                // In "é/a" the place of "a" is byte 3, but the decoded prefix "é/" has 2 UTF-16
                // units, so the mark starts at 2.
                const int from = static_cast<int>(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(place.offset)).size());
                const int length =
                    static_cast<int>(QString::fromUtf8(text.data() + place.offset,
                                                       static_cast<qsizetype>(place.length))
                                         .size());
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(text_->document());
                mark.cursor.setPosition(from);
                mark.cursor.setPosition(from + length, QTextCursor::KeepAnchor);
                mark.format.setBackground(QColor(0xFF, 0xE0, 0x60));
                marks.push_back(mark);
                // Moving the cursor onto the mark scrolls the box so the syllable to tap is always
                // visible.
                text_->setTextCursor(mark.cursor);
                text_->ensureCursorVisible();
                break;
            }
        }
    }
    text_->setExtraSelections(marks);
    const lyrics::Syllable* syllable = next ? SyllableAt(project_.song, *next) : nullptr;
    ShowStatus(syllable != nullptr
                   ? QStringLiteral("Timing: Space when \"%1\" starts, Enter at a line's end, "
                                    "Backspace takes a tap back, Esc stops")
                         .arg(QString::fromStdString(syllable->text))
                   : QStringLiteral("Every syllable is tapped: Enter ends the last, Esc stops"));
}

}  // namespace author
