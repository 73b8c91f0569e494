#pragma once
// An audio component that only measures: for code that runs the track loader without playing
// anything (measuring loudness, fuzzing the loader). It has no device; every playing call does
// nothing, and a subclass says how long a file or an image lasts.

#include "platform/audio/AudioPlayer.h"

namespace audio {

class MeasureOnlyPlayer : public AudioPlayer {
public:
    int DeviceCount() override { return 0; }
    std::string DeviceName(int) override { return {}; }
    bool Initialise() override { return false; }
    void SelectDevice(int) override {}
    std::string DeviceInUse() override { return {}; }
    bool LoadFile(const std::string&) override { return false; }
    bool LoadMemory(SoundBytes) override { return false; }
    int LoadedDuration() override { return 0; }
    void Close() override {}
    void Seek(int) override {}
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    int Position() override { return 0; }
    int Status() override { return StatusNone; }
    double Volume() override { return MaxVolume; }
    void SetVolume(double) override {}
    double Balance() override { return 0; }
    void SetBalance(double) override {}
    int Key() override { return 0; }
    void SetKey(int) override {}
    double Speed() override { return 0; }
    void SetSpeed(double) override {}
    void SetEventHandler(std::function<void()>, std::function<void()>) override {}
    void PollEvents() override {}
    std::vector<float> Spectrum(int) override { return {}; }
};

}  // namespace audio
