#pragma once
// Plays the demo song with a few small synthesised instruments and writes it as CD audio
// (44100 Hz, 16-bit, stereo).

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace demo {

// Interleaved left/right samples, exactly 147 frames for every pack of the track.
std::vector<std::int16_t> SynthesiseSong();

// A PCM WAV file: the 44-byte header, then the samples.
void WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples);

}  // namespace demo
