#pragma once
// The real audio component. Three threads meet here:
//   - the owner's thread calls the AudioPlayer operations;
//   - a feeder thread runs the decode and stretch pipeline ahead into a frame ring, and
//     sleeps until it is needed again;
//   - SDL's audio thread copies from the ring to the device, applying volume and balance,
//     and records which source frame it handed out when. It never waits, locks or
//     allocates.
// The position is the source frame being heard, found from what the device callback
// handed out and when, so it counts the stretcher's delay and the device buffer.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/FrameRing.h"
#include "platform/audio/MeasuredLengths.h"
#include "platform/audio/OutputDevice.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SpectrumAnalyser.h"

namespace audio {

class SoundPipeline;

class AudioEngine final : public AudioPlayer {
public:
    AudioEngine();
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    int DeviceCount() override;
    std::string DeviceName(int index) override;
    bool Initialise() override;
    void SelectDevice(int index) override;
    std::string DeviceInUse() override;

    int FileDuration(const std::string& path) override;
    int MemoryDuration(const SoundBytes& bytes) override;
    Start ProbeStart(const SoundBytes& bytes) override;
    bool LoadFile(const std::string& path) override;
    bool LoadMemory(SoundBytes bytes) override;
    int LoadedDuration() override { return durationMs_; }
    void Close() override;

    void Seek(int milliseconds) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int Position() override;
    int Status() override;

    double Volume() override { return volume_.load(); }
    void SetVolume(double volume) override;
    double Balance() override { return balance_.load(); }
    void SetBalance(double balance) override;
    int Key() override { return key_.load(); }
    void SetKey(int semitones) override;
    double Speed() override { return speed_.load(); }
    void SetSpeed(double percent) override;
    double GainDb() override { return gainDb_.load(); }
    void SetGainDb(double decibels) override;

    void SetEventHandler(std::function<void()> handler, std::function<void()> wake) override;
    void PollEvents() override;
    std::vector<float> Spectrum(int bands) override;

private:
    // What the device callback last handed out, read by Position through a sequence lock.
    struct Heard {
        std::atomic<std::uint32_t> sequence{0};
        std::atomic<std::uint32_t> generation{0};
        std::atomic<double> first{0};
        std::atomic<double> next{0};
        std::atomic<std::int64_t> frames{0};
        std::atomic<std::int64_t> timeNs{0};
    };

    static void RenderCallback(void* self, float* out, int frames);
    void Render(float* out, int frames);
    void Publish(std::uint32_t generation, double first, double next, int frames);
    void FeedLoop();
    bool Install(std::unique_ptr<SoundDecoder> decoder, SoundBytes bytes);
    void EnsureDevice();
    bool OpenDevice();
    void UpdateGains();

    OutputDevice device_;
    std::string selectedDevice_;
    bool initialised_ = false;

    // Shared with the feeder thread under mutex_.
    std::mutex mutex_;
    std::unique_ptr<SoundPipeline> pipeline_;
    std::int64_t pendingSeek_ = -1;
    std::uint32_t generation_ = 0;
    bool endQueued_ = false;
    std::function<void()> wake_;
    std::thread feeder_;
    std::atomic<bool> quit_{false};
    // Wakes the feeder: the device took frames, the owner loaded, moved or closed a sound.
    std::counting_semaphore<> feederWake_{0};

    // Settings, read by the feeder and the callback.
    std::atomic<double> volume_{100};
    std::atomic<double> balance_{0};
    std::atomic<int> key_{0};
    std::atomic<double> speed_{0};
    std::atomic<double> gainDb_{0};
    std::atomic<float> gainLeft_{1};
    std::atomic<float> gainRight_{1};

    // Shared with the device callback.
    std::atomic<int> rate_{44100};
    std::atomic<int> state_{StatusNone};
    std::atomic<std::uint32_t> currentGeneration_{0};
    std::atomic<std::uint64_t> endIndex_{0};
    std::atomic<std::uint32_t> endGeneration_{0};
    std::atomic<bool> ended_{false};
    std::atomic<bool> eventPending_{false};
    std::atomic<bool> wakeSent_{false};
    FrameRing ring_;
    SpectrumAnalyser spectrum_;
    Heard heard_;
    // The callback's own state.
    float fade_ = 0;
    // The channel gains applied at the end of the last callback: a change of volume or gain
    // is ramped over the next callback's frames instead of stepping (a fade driven by a
    // timer would otherwise click at every tick).
    float appliedLeft_ = 1;
    float appliedRight_ = 1;
    std::uint32_t callbackGeneration_ = 0;
    bool endHandedOut_ = false;

    MeasuredLengths lengths_;  // locks itself: a track may be measured on a thread of its own

    // The owner's thread only.
    bool loaded_ = false;
    std::optional<std::chrono::steady_clock::time_point> restingSince_;
    SoundBytes bytes_;
    int durationMs_ = 0;
    int anchorMs_ = 0;
    int lastPositionMs_ = 0;
    std::function<void()> handler_;
};

}  // namespace audio
