#include "host/app/SongPlayer.h"

#include <QApplication>
#include <QEventLoop>

#include "player/engine/TrackOpening.h"

namespace host {

namespace {

constexpr int TickMs = 10;
// Without a song playing the clock has nothing to follow: four ticks a second do.
constexpr int RestingMs = 250;
constexpr int ReportEveryMs = 100;

}  // namespace

SongPlayer::SongPlayer(audio::AudioPlayer& audio, QObject* parent)
    : QObject(parent), audio_(audio), transport_(audio, *this, nullptr) {
    timer_.setInterval(TickMs);
    connect(&timer_, &QTimer::timeout, this, &SongPlayer::OnTick);
    timer_.start();
    lastReport_.start();
}

SongPlayer::~SongPlayer() {
    timer_.stop();
    transport_.CloseTrack();
}

std::string SongPlayer::Play(const std::string& path, int key, int speed, int startMs) {
    running_ = false;
    open_ = false;
    endMs_.reset();
    const std::string message = transport_.OpenTrack(path);
    if (!message.empty()) {
        return message;
    }
    transport_.SetPitch(key, false);
    transport_.SetSpeed(speed, false);
    if (startMs > 0) {
        transport_.Play(startMs);
    }
    running_ = true;
    open_ = true;
    OnTick();
    return {};
}

void SongPlayer::PlayPause() {
    if (HasSong()) {
        transport_.PlayPause();
        OnTick();
    }
}

void SongPlayer::Stop() {
    running_ = false;
    open_ = false;
    transport_.CloseTrack();
    lengthMs_ = 0;
    emit PositionChanged(-1, 0, false);
    emit PictureChanged();
}

bool SongPlayer::Playing() {
    return transport_.GetPlayerState() == engine::StatePlaying;
}

int SongPlayer::PositionMs() {
    return HasSong() ? transport_.GetPlayerPos() : -1;
}

void SongPlayer::SetKey(int key) {
    transport_.SetPitch(key, false);
}

void SongPlayer::SetSpeed(int speed) {
    transport_.SetSpeed(speed, false);
}

void SongPlayer::OnTick() {
    transport_.Tick();
    const int interval = running_ && Playing() ? TickMs : RestingMs;
    if (timer_.interval() != interval) {
        timer_.setInterval(interval);
    }
    if (!running_) {
        return;
    }
    const int position = transport_.GetPlayerPos();
    const std::string state = transport_.GetPlayerState();
    const bool pastEnd = endMs_ && position >= *endMs_;
    if (state == engine::StateStopped || pastEnd) {
        running_ = false;
        if (pastEnd) {
            transport_.StopPlaying();
        }
        emit Ended();
        return;
    }
    if (lastReport_.elapsed() >= ReportEveryMs) {
        lastReport_.restart();
        emit PositionChanged(position, lengthMs_, state == engine::StatePlaying);
    }
}

void SongPlayer::ShowPosition(int, bool, std::optional<int> rangeEnd) {
    if (rangeEnd) {
        lengthMs_ = *rangeEnd;
    }
}

void SongPlayer::ShowStatusText(const std::string& text) {
    emit StatusText(QString::fromStdString(text));
}

void SongPlayer::WaitForTrack(engine::TrackOpening& opening) {
    // The window keeps painting while the track loads; what the host types waits.
    QEventLoop loop;
    QTimer look;
    connect(&look, &QTimer::timeout, &loop, [&] {
        if (opening.Finished()) {
            loop.quit();
        }
    });
    look.start(2);
    if (!opening.Finished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    }
}

}  // namespace host
