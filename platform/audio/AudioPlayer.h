#pragma once
// The audio component as the player uses it: one sound at a time from a file or a memory
// image, with position, state, volume, balance, key and speed, an output device choice,
// an end-of-sound notification and the spectrum of what is being heard.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// Status codes the player reads; any other value means "no sound".
inline constexpr int StatusNone = 0;
inline constexpr int StatusPlaying = 1;
inline constexpr int StatusPaused = 2;
inline constexpr int StatusStopped = 3;

inline constexpr double MinVolume = 0, MaxVolume = 100;
inline constexpr double MinBalance = -50, MaxBalance = 50;
inline constexpr int MinKey = -10, MaxKey = 10;
inline constexpr double MinSpeed = -90, MaxSpeed = 90;

// A whole audio file held in memory (from an archive, or a WAV image built in memory).
using SoundBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Output devices; 0 means there is none.
    virtual int DeviceCount() = 0;
    virtual std::string DeviceName(int index) = 0;
    // Prepares the output; false when it cannot start.
    virtual bool Initialise() = 0;
    // The device for later sounds.
    virtual void SelectDevice(int index) = 0;

    // Length of a file in ms without loading it; 0 or less when it is unusable.
    virtual int FileDuration(const std::string& path) = 0;
    // Load a sound, replacing the current one; true on success. The sound starts stopped
    // at 0.
    virtual bool LoadFile(const std::string& path) = 0;
    virtual bool LoadMemory(SoundBytes bytes) = 0;
    virtual int LoadedDuration() = 0;
    virtual void Close() = 0;

    virtual void Seek(int milliseconds) = 0;
    // Plays from the seek position, or resumes after a pause.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // The millisecond of the sound being heard now.
    virtual int Position() = 0;
    virtual int Status() = 0;

    // The four sound settings stay set across sounds; values are clamped to their range.
    virtual double Volume() = 0;  // 0-100, 0 silent
    virtual void SetVolume(double volume) = 0;
    virtual double Balance() = 0;  // -50 (left only) to 50 (right only)
    virtual void SetBalance(double balance) = 0;
    virtual int Key() = 0;  // semitones, -10 to 10
    virtual void SetKey(int semitones) = 0;
    virtual double Speed() = 0;  // percent, -90 to 90, 0 normal
    virtual void SetSpeed(double percent) = 0;

    // The handler runs on the owner's thread, from PollEvents, after a sound has been heard
    // to its end. `wake` (optional) is called from any thread when an event is waiting, so
    // that a host can schedule PollEvents at once instead of at its next tick.
    virtual void SetEventHandler(std::function<void()> handler,
                                 std::function<void()> wake = {}) = 0;
    virtual void PollEvents() = 0;

    // Magnitudes (0-1, on a decibel scale) of `bands` frequency bands of what is heard now,
    // lowest first; all 0 when nothing plays.
    virtual std::vector<float> Spectrum(int bands) = 0;
};

}  // namespace audio
