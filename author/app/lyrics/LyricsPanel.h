#pragma once
// The Lyrics tab: lyrics loaded or typed (a line a line, "/" between syllables), timed by
// tapping while the sound plays, their wipes moved on a timeline over the sound's outline,
// the track's screen shown as it will be in step with the sound, saved as a project of ours
// or as enhanced LRC, and built into a karaoke track. The lyrics model and the track are the
// engine's; the tab only edits them and shows them.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "author/app/TabPanel.h"
#include "author/app/lyrics/frmLyricsOptions.h"
#include "author/lyrics/LyricsProject.h"
#include "author/lyrics/TapTiming.h"
#include "author/lyrics/Waveform.h"
#include "platform/audio/AudioPlayer.h"
#include "widgets/documents/Document.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace lyrics {
class TrackPreview;
}
namespace widgets {
class ctlBtn;
class ctlSpin;
}  // namespace widgets

namespace author {

class LatestJob;
class LyricsTimeline;
class TrackScreen;
struct EdgeRef;

class LyricsPanel : public TabPanel {
    Q_OBJECT

public:
    enum Command {
        SoundCommand,
        PlayCommand,
        TimeCommand,
        OptionsCommand,
        BuildCommand,
        NewCommand,
        SaveCommand,
        LoadCommand,
        CommandCount
    };
    // The slowest the sound plays: half its speed.
    static constexpr int SlowestSpeed = -50;

    // `player` plays the sound; none: the program's audio engine.
    LyricsPanel(AuthorShell& shell, QWidget* parent,
                std::unique_ptr<audio::AudioPlayer> player = nullptr);
    ~LyricsPanel() override;

    // A .gsl, .lrc, .ass or .ssa is loaded as "Load" would (a .txt only through Load: it
    // may be anything).
    bool OpenFile(const QString& path) override;
    void RunKeyCommand(KeyCommand command) override;
    // Text typed a moment ago is taken first, so that the window's question about unsaved
    // work knows of it.
    widgets::Document* EditedDocument() override;
    bool SettleDocument() override;

    // What the tab shows, for tests.
    const lyrics::LyricsProject& Project() const { return project_; }
    QPlainTextEdit* TextBox() const { return text_; }
    LyricsTimeline* Timeline() const { return timeline_; }
    TrackScreen* Screen() const { return screen_; }
    widgets::ctlBtn* Button(Command command) const { return gcmd_[command]; }
    widgets::ctlSpin* Speed() const { return speed_; }
    QLabel* Status() const { return status_; }
    bool Timing() const { return tapping_.has_value(); }
    // Waits for the preview and the sound's outline asked for so far (tests, pictures).
    void FinishWork();

    // The commands of the buttons.
    void ChooseSound();
    void PlayOrPause();
    void StartTiming();
    void StopTiming();
    void EditOptions();
    // The options window; its answer is one edit. False when the user cancels.
    bool AskOptions(frmLyricsOptions::Purpose purpose);
    void BuildTrack();
    void NewLyrics();
    // Save asks for the file; SaveDocument saves into the lyrics' own file when it has one.
    bool SaveLyrics();
    bool SaveDocument();
    void LoadLyrics();
    void LoadLyricsFile(const QString& path);
    // Plays from `packs` (a click on the timeline).
    void PlayFrom(std::int64_t packs);
    // The typed text taken into the song now, rather than after the pause in typing.
    void TakeText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void LayOut();
    void Connect();
    // Runs `edit` on the project and keeps it in the history as `text` when it changed it.
    void Edit(const QString& text, const std::function<void()>& edit);
    void Restore(const lyrics::LyricsProject& state);
    // Everything from the project: the text (unless it already reads so), the timeline, the
    // sound, the preview.
    void ShowProject();
    void ShowText();
    void ShowSound();
    void ShowStatus(const QString& text);
    void ShowMessages(const std::vector<std::string>& messages);
    bool SaveTo(const QString& path);
    void EdgeMoved(const EdgeRef& edge, std::int64_t packs);

    // The sound: loaded into the player, its outline made on a worker.
    void LoadSound();
    bool PlayerReady();
    std::int64_t HeardPacks();
    std::int64_t SoundPacks() const;
    void Tick();
    void StopPlaying();
    // The preview of the song as it is now, built on a worker; the screen at the playhead.
    void RefreshPreview();
    void ShowScreen();
    // Timing keys: Space, Enter, Backspace and Escape.
    bool TimingKey(int key);
    void MarkNext();
    // Ends a timing session; with `keep` its taps become one edit in the history, else they
    // are dropped with it (the history itself is taking the song back).
    void EndTiming(bool keep);
    // The song as the preview can build it: only what is timed.
    static lyrics::Song TimedPart(const lyrics::Song& song);

    lyrics::LyricsProject project_;
    widgets::Document document_{QStringLiteral("Untitled Lyrics")};
    std::unique_ptr<audio::AudioPlayer> player_;
    bool playerReady_ = false;
    bool playerTried_ = false;
    QString loadedSound_;  // the sound in the player
    std::int64_t soundPacks_ = 0;
    std::int64_t playhead_ = 0;  // packs
    std::optional<lyrics::Waveform> wave_;
    std::shared_ptr<lyrics::TrackPreview> preview_;
    std::optional<lyrics::TapTiming> tapping_;
    lyrics::LyricsProject beforeTiming_;
    bool showingText_ = false;  // the text is being set from the song, not typed
    QString takenText_;         // the text last taken into the song

    QPlainTextEdit* text_ = nullptr;
    TrackScreen* screen_ = nullptr;
    LyricsTimeline* timeline_ = nullptr;
    QLabel* soundName_ = nullptr;
    QLabel* status_ = nullptr;
    widgets::ctlSpin* speed_ = nullptr;
    std::array<widgets::ctlBtn*, CommandCount> gcmd_{};
    QTimer* typing_ = nullptr;
    QTimer* tick_ = nullptr;
    LatestJob* previewJob_ = nullptr;
    LatestJob* waveJob_ = nullptr;
};

}  // namespace author
