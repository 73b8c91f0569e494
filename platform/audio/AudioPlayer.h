#pragma once
// The audio component as the player uses it: one sound at a time from a file or a memory
// image, with position, state, volume, balance, key and speed, an output device choice,
// an end-of-sound notification and the spectrum of what is being heard.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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
// A gain in dB on top of the volume, for levelling one sound against another.
inline constexpr double MinGainDb = -40, MaxGainDb = 24;

// No track lasts longer than a day, so a sound is measured only that far: a longer one
// measures as MaxSoundMs + 1, known as soon as the measure passes a day.
inline constexpr int MaxSoundMs = 24 * 60 * 60 * 1000;
// A sound ends where its data has yielded nothing to play for this many bytes; what follows
// is not read. A file of zeros is thus given up after these bytes instead of read whole, and
// FFmpeg's parsers, which hold what they cannot split into frames, hold no more.
inline constexpr std::uint64_t MaxBytesWithoutSound = std::uint64_t{16} << 20;

// A whole audio file as bytes read by position: an archive member held in memory, or a WAV
// image made as it is read (silence, the audio sectors of a .bin). The component reads it on
// its own thread while the sound plays, so reading must not change shared state.
class SoundImage {
public:
    virtual ~SoundImage() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to out.size() bytes at offset; fewer at the end, or from where a read failed.
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
    // The file name the bytes came from, if any: it helps tell formats apart.
    virtual std::string Name() const { return {}; }
};
using SoundBytes = std::shared_ptr<const SoundImage>;

// An image of bytes held in memory.
class MemorySound final : public SoundImage {
public:
    explicit MemorySound(std::vector<std::uint8_t> bytes, std::string name = {})
        : bytes_(std::move(bytes)), name_(std::move(name)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;
    std::string Name() const override { return name_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::string name_;
};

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
    // The name of the device sounds play on from now: the chosen one while it is there,
    // else the system's default device.
    virtual std::string DeviceInUse() = 0;

    // Length of a file or a memory image in ms, as decoded, without loading it; 0 or less
    // when it is unusable, MaxSoundMs + 1 when it lasts longer than that. Only a regular file
    // is opened: a FIFO or device is refused at once. These three may run on a
    // thread of their own while the owner's thread plays: they share nothing with the sound.
    virtual int FileDuration(const std::string& path) = 0;
    virtual int MemoryDuration(const SoundBytes& bytes) = 0;
    // What the start of an image shows, from its first frame: quicker than measuring it.
    // An image cut short (the first bytes of a larger file) may not open at all when its
    // container keeps its index at the end.
    enum class Start { Sound, NoSound, NotOpened };
    virtual Start ProbeStart(const SoundBytes& bytes) {
        return MemoryDuration(bytes) > 0 ? Start::Sound : Start::NotOpened;
    }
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
    // A gain in dB (MinGainDb to MaxGainDb, 0 unchanged) applied with the volume: the
    // loudness levelling of a sound, which may need more than the recorded level. Stays
    // set across sounds like the others. A component that cannot apply it keeps 0.
    virtual double GainDb() { return 0; }
    virtual void SetGainDb(double /*decibels*/) {}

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
