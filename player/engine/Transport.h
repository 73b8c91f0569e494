#pragma once
// The playback transport. The audio decides the time: each tick asks the audio component
// where it is, turns that into the due pack (3 t div 10) and feeds every pack up to it to
// the decoder. Jumps rebuild the screen from checkpoints of the display state kept every
// 3000 packs. A track of several audio segments plays as one timeline.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cdg/DisplayState.h"
#include "cdg/PackDecoder.h"
#include "platform/audio/AudioPlayer.h"
#include "player/engine/SettingsStore.h"
#include "player/engine/TrackMedia.h"
#include "player/engine/TransportHost.h"

namespace engine {

inline constexpr const char* StatePlaying = "PLAYING";
inline constexpr const char* StatePaused = "PAUSED";
inline constexpr const char* StateStopped = "STOPPED";

// What the mouse wheel changes (set by the last control the user touched).
enum class WheelType { Balance = 1, Key = 2, Position = 3, Volume = 4, Speed = 5 };

class Transport final : private cdg::DecoderHost {
public:
    // The settings store may be null (nothing is read or kept then).
    Transport(audio::AudioPlayer& player, TransportHost& host, SettingsStore* settings);
    ~Transport() override;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Loads the file on a thread of its own (the host waits in WaitForTrack, the status
    // saying "Opening" and the name) and, when it loaded, closes the current track and plays
    // the new one from the start. A file that cannot be opened changes nothing that plays:
    // its message is returned and shown as a status text. "" when it opened (or the path is
    // empty). While one track loads, another is refused.
    std::string OpenTrack(const std::string& path);
    // Closes the current track and plays already loaded media from the start.
    void OpenMedia(TrackMedia media, const std::string& path);
    void CloseTrack();
    // The main timer's work, every 10 ms (and once at once after a jump).
    void Tick();

    int GetPlayerPos();
    std::string GetPlayerState();
    void PlayOps(std::int64_t target);

    void Jump(int milliseconds, bool forcePlay);
    void Play(int milliseconds) { Jump(milliseconds, true); }
    void PlayPause();
    void JumpBy(int milliseconds);
    void StopPlaying();
    void SeekBySlider(int milliseconds);

    void SetVolume(double volume, bool show);
    void SetBalance(double balance, bool show);
    void SetPitch(int semitones, bool show);
    void SetSpeed(double percent, bool show);
    void ToggleVolume();
    void ToggleSpeed();
    void TogglePitch();
    void ToggleBalance();
    void ToggleDeviceSave(bool remember) { rememberDevice_ = remember; }

    void LoadSettings();
    void SaveSettings();

    // The screen the decoder draws into; a repaint shows it.
    const cdg::DisplayState& Display() const { return display_; }
    cdg::DisplayState& Display() { return display_; }
    const TrackMedia& Media() const { return media_; }
    const std::string& CurrentFile() const { return currentFile_; }
    std::int64_t LastPack() const { return lastPack_; }
    bool Loading() const { return loading_; }
    bool SpeedHold() const { return speedHold_; }
    int Zoom() const { return zoom_; }
    WheelType Wheel() const { return wheel_; }
    void SetWheel(WheelType wheel) { wheel_ = wheel; }
    bool RememberDevice() const { return rememberDevice_; }
    const std::string& DeviceName() const { return deviceName_; }
    void SetDeviceName(std::string name) { deviceName_ = std::move(name); }
    std::size_t CheckpointCount() const;
    // The decoder's count of packs decoded since the track opened (for measurements).
    std::int64_t PacksDecoded() const { return packsDecoded_; }

private:
    void PaintDisplay() override;
    void SaveCheckpoint(std::int32_t packNumber) override;
    void FreeCheckpoints();
    void Start();
    void ShowCode(std::int64_t packNumber);
    void OnSoundEvent();
    void ReportSoundValues();
    bool LoadSegment(std::size_t number);
    void ReportOpening();

    audio::AudioPlayer& player_;
    TransportHost& host_;
    SettingsStore* settings_;
    cdg::DisplayState display_;
    cdg::PackDecoder decoder_;
    TrackMedia media_;
    // checkpoints_[k] is the state after pack 3000 k; entry 0 is never used.
    std::vector<std::unique_ptr<cdg::Checkpoint>> checkpoints_;
    std::int64_t lastPack_ = 0;
    std::size_t currentSegment_ = 0;  // numbered from 1; 0 when none is loaded
    std::string currentFile_;
    bool loading_ = false;
    std::string openingText_;  // the name of the file loading
    std::chrono::steady_clock::time_point openingShown_;
    bool speedHold_ = false;
    bool stopping_ = false;
    std::int64_t packsDecoded_ = 0;

    double customVolume_ = 100;
    double customSpeed_ = 20;
    int customKey_ = -2;
    double customBalance_ = -50;
    bool rememberDevice_ = false;
    std::string deviceName_;
    int zoom_ = 2;
    WheelType wheel_ = WheelType::Volume;
};

}  // namespace engine
