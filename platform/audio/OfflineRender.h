#pragma once
// Renders a sound through the playback pipeline (decode, key and speed, volume and
// balance) into a 44100 Hz 16-bit stereo WAV file, as fast as the machine allows.

#include <cstdint>
#include <string>

namespace audio {

struct RenderSettings {
    int key = 0;          // semitones
    double speed = 0;     // percent
    double volume = 100;  // 0-100
    double balance = 0;   // -50 to 50
};

inline constexpr int RenderRate = 44100;

// Returns the frames written; -1 when the input is not audio this engine can decode.
// Output file errors throw std::runtime_error with the system's text.
std::int64_t RenderToWav(const std::string& input, const std::string& output,
                         const RenderSettings& settings);

// The 44-byte header of a PCM WAV holding dataBytes of 16-bit stereo at `rate`.
std::string PcmWavHeader(std::uint64_t dataBytes, int rate);

}  // namespace audio
