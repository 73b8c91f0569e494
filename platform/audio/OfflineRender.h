#pragma once
// Renders a sound through the playback pipeline (decode, key and speed, volume and
// balance) into a 44100 Hz 16-bit stereo WAV file, as fast as the machine allows.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace audio {

struct RenderSettings {
    int key = 0;          // semitones
    double speed = 0;     // percent
    double volume = 100;  // 0-100
    double balance = 0;   // -50 to 50
    double gainDb = 0;    // levelling, MinGainDb to MaxGainDb
};

inline constexpr int RenderRate = 44100;

// Where a rendered WAV goes: its bytes in order, then its header once more with the
// lengths. Errors are the output's own to throw.
class WavOutput {
public:
    virtual ~WavOutput() = default;
    virtual void Append(std::span<const std::uint8_t> bytes) = 0;
    virtual void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
};

// Told how far into the input the rendering is, in seconds, after every block.
using RenderProgress = std::function<void(double seconds)>;

// Returns the frames written; -1 when the input is not audio this engine can decode
// (nothing is written then).
std::int64_t RenderToWav(const std::string& input, WavOutput& output,
                         const RenderSettings& settings, const RenderProgress& progress = {});

// The 44-byte header of a PCM WAV holding dataBytes of 16-bit stereo at `rate`.
std::string PcmWavHeader(std::uint64_t dataBytes, int rate);

}  // namespace audio
