#pragma once
// Plays the night's songs through the player's own transport: the same loader, clock and
// decoder as the player, so a track looks and sounds exactly as it does there. It ticks the
// transport, and tells the window when the picture changed, where the song is, and when the
// song has ended: at the end of its sound, or at a chosen earlier end (trailing silence).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "platform/audio/AudioPlayer.h"
#include "player/engine/Transport.h"
#include "player/engine/TransportHost.h"

namespace host {

class SongPlayer final : public QObject, private engine::TransportHost {
    Q_OBJECT

public:
    SongPlayer(audio::AudioPlayer& audio, QObject* parent);
    ~SongPlayer() override;

    // Opens the track and plays it from `startMs` at the key and speed given. Returns why it
    // could not be opened, or "" when it plays.
    std::string Play(const std::string& path, int key, int speed, int startMs = 0);
    void PlayPause();
    void Stop();
    bool Playing();
    bool HasSong() const { return open_; }
    // -1 without a song.
    int PositionMs();
    int LengthMs() const { return lengthMs_; }
    void SetKey(int key);
    void SetSpeed(int speed);
    // The song ends here instead of at the end of its sound (nullopt: at its end).
    void SetEndMs(std::optional<int> endMs) { endMs_ = endMs; }
    std::optional<int> EndMs() const { return endMs_; }
    // The loudness levelling of the song: a gain in dB over the volume.
    void SetGainDb(double decibels) { audio_.SetGainDb(decibels); }

    const cdg::DisplayState& Display() const { return transport_.Display(); }
    engine::Transport& Transport() { return transport_; }

signals:
    void PictureChanged();
    // About ten times a second while a song is open.
    void PositionChanged(int milliseconds, int lengthMs, bool playing);
    // The song played to its end (not when stopped).
    void Ended();
    void StatusText(const QString& text);

private:
    void OnTick();
    void ShowPosition(int milliseconds, bool playing, std::optional<int> rangeEnd) override;
    void ShowSoundValues(const engine::SoundValues&) override {}
    void ShowSettingText(engine::SoundSetting, const std::string&) override {}
    void ShowStatusText(const std::string& text) override;
    void TrackClosed() override {}
    void PaintDisplay() override { emit PictureChanged(); }
    int NearestZoom() override { return 2; }
    void WaitForTrack(engine::TrackOpening& opening) override;

    audio::AudioPlayer& audio_;
    engine::Transport transport_;
    QTimer timer_;
    QElapsedTimer lastReport_;
    int lengthMs_ = 0;
    std::optional<int> endMs_;
    bool running_ = false;  // a song plays or is paused, and has not ended
    bool open_ = false;     // a track is open (playing, paused or ended)
};

}  // namespace host
