/*
 * Drives the break music, the loudness levelling and the song-end trimming for the host window.
 * The break folder and the levelling flag live in settings. Files played as break music or as
 * songs go to the loudness queue, and its results reach gains_ through OnLoudness on the window's
 * thread. A sound timer ticks the break player and copies its status into a label. FindSongEnd
 * measures the loaded track's end on a worker thread and posts the result back, which is dropped
 * if a newer song has started.
 */
#include "host/app/HostWindow.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>

#include "host/sound/Loudness.h"
#include "host/sound/SongEnd.h"

// The sound of the night around the songs: break music between them, each track's loudness
// levelled, and a song's trailing silence cut.

namespace host {

namespace {

// Milliseconds since the epoch, the clock passed to each break music Start, Stop and Tick call.
std::int64_t NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

void HostWindow::SetBreakFolder(const QString& folder) {
    settings_.setValue(QStringLiteral("breakFolder"), folder);
    // An empty folder clears the file list instead of scanning. A folder problem is shown, but any
    // files that were found are still sent for measuring.
    if (folder.isEmpty()) {
        breakMusic_.SetFiles({});
    } else {
        breakMusic_.SetFolder(folder.toStdString());
        if (!breakMusic_.Problem().empty()) {
            Say(QString::fromStdString(breakMusic_.Problem()));
        }
        for (const std::string& file : breakMusic_.Files()) {
            loudness_->Add(file);
        }
    }
    // Break music starts only between songs. StartBreakMusic also checks the output, the menu item
    // and that there are files.
    if (!show_.State().playing) {
        StartBreakMusic();
    }
}

void HostWindow::SetBreakOutput(bool available) {
    breakOutput_ = available;
    // Losing the second output stops break music. Getting it back does not start it again here.
    if (!available) {
        StopBreakMusic();
        breakLabel_->setText(QStringLiteral("Break music: no second output on this sound device"));
    }
}

void HostWindow::ChooseBreakFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Break Music Folder"),
        settings_.value(QStringLiteral("breakFolder")).toString());
    if (!folder.isEmpty()) {
        SetBreakFolder(folder);
    }
}

void HostWindow::SetLevelling(bool on) {
    settings_.setValue(QStringLiteral("levelling"), on);
    // setChecked is called only when the action's state differs from on.
    if (levelAction_ != nullptr && levelAction_->isChecked() != on) {
        levelAction_->setChecked(on);
    }
    if (on) {
        breakMusic_.SetLevelling([this](const std::string& file) { return GainOf(file); });
    } else {
        breakMusic_.SetLevelling({});
    }
    if (show_.State().playing) {
        // The playing song's gain is applied at once. An unmeasured song gets 0 dB now and its
        // real gain later from OnLoudness.
        player_->SetGainDb(on ? GainOf(show_.State().playing->entry.song.path).value_or(0) : 0);
    }
}

bool HostWindow::Levelling() const {
    return settings_.value(QStringLiteral("levelling"), true).toBool();
}

// Returns the cached gain in dB. Otherwise it asks the loudness queue for the file, passing true,
// and returns nullopt. Each call made before a result arrives asks again.
std::optional<double> HostWindow::GainOf(const std::string& path) {
    const auto known = gains_.find(path);
    if (known != gains_.end()) {
        return known->second;
    }
    loudness_->Add(path, true);
    return std::nullopt;
}

void HostWindow::OnLoudness() {
    for (const hostsound::LoudnessQueue::Done& done : loudness_->TakeResults()) {
        // A track whose loudness could not be measured is cached at 0 dB, so GainOf stops asking
        // for it.
        gains_[done.path] =
            done.result.loudness ? hostsound::LevellingGainDb(*done.result.loudness) : 0.0;
        // The song playing was not measured yet when it started: its gain comes now (the
        // audio component ramps it in).
        if (Levelling() && show_.State().playing &&
            show_.State().playing->entry.song.path == done.path) {
            player_->SetGainDb(gains_[done.path]);
        }
    }
}

void HostWindow::StartBreakMusic() {
    // All four conditions must hold; with no files there is nothing to start.
    if (breakOutput_ && breakAction_ != nullptr && breakAction_->isChecked() &&
        !breakMusic_.Files().empty()) {
        breakMusic_.Start(NowMs());
    }
}

void HostWindow::StopBreakMusic() {
    // Stop is called only when the player is not already Off.
    if (breakMusic_.CurrentState() != hostsound::BreakMusic::State::Off) {
        breakMusic_.Stop(NowMs());
    }
}

void HostWindow::OnSoundTimer() {
    // Without a second output the break player is not ticked, and the label keeps the message set
    // by SetBreakOutput.
    if (!breakOutput_) {
        return;
    }
    breakMusic_.Tick(NowMs());
    const QString text = QString::fromStdString(breakMusic_.StatusText());
    // Written only on a change, since this runs on every sound tick.
    if (breakLabel_->text() != text) {
        breakLabel_->setText(text);
    }
}

void HostWindow::FindSongEnd() {
    // Each call takes a new number, and only the newest number's result is applied. A slow search
    // for an earlier song therefore cannot set the end of a later one.
    const std::uint64_t number = ++songNumber_;
    engine::TrackMedia media = player_->Transport().Media();
    // Assigning a new jthread to songEnd_ first stops and joins the previous one, so this call
    // waits for any earlier search to finish.
    songEnd_ = std::jthread([this, number, media = std::move(media)] {
        const int last = hostsound::LastGraphicsMs(media.packs, media.packs.Count());
        const int end = hostsound::SongEndMs(media, last);
        const std::optional<int> endMs =
            end < media.totalMs ? std::optional<int>(end) : std::nullopt;
        // The result is posted to the window's thread, where songNumber_ is compared and the
        // player is changed.
        QMetaObject::invokeMethod(
            this,
            [this, number, endMs] {
                if (number == songNumber_) {
                    player_->SetEndMs(endMs);
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace host
