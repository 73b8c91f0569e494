/*
 * Builds test audio from stretches played one after another, each either a sine at a given peak or
 * silence. The sine's phase runs on across stretches, so a tone split over two stretches has no
 * jump at the join. Each sample is written identically to both channels, and the raw image is
 * wrapped by WavFileBytes and written with WriteBytes.
 */
#pragma once
// Sounds made by the tests: stretches of a tone or of silence, written as 44100 Hz 16-bit
// stereo WAV files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace testing_support {

// One stretch of sound: its length, its peak level and its tone's pitch.
struct Stretch {
    double seconds = 0;
    double dbfs = -200;  // the tone's peak; -200: silence
    double hertz = 1000;
};

inline void WriteToneWav(const std::string& path, const std::vector<Stretch>& stretches) {
    Bytes audio;
    std::int64_t frame = 0;
    for (const Stretch& stretch : stretches) {
        // dBFS to linear: -20 gives 0.1. Anything at or under -200 is exactly zero.
        const double amplitude = stretch.dbfs <= -200 ? 0 : std::pow(10.0, stretch.dbfs / 20);
        // Frames are rounded: 2.5 s gives 110250.
        const auto frames = static_cast<std::int64_t>(std::llround(stretch.seconds * 44100));
        for (std::int64_t i = 0; i < frames; ++i, ++frame) {
            // Phase comes from the running frame count, not from the stretch's own index.
            const double value = amplitude * std::sin(2 * std::numbers::pi * stretch.hertz *
                                                      static_cast<double>(frame) / 44100);
            const auto sample =
                static_cast<std::int16_t>(std::clamp(std::lround(value * 32767), -32768L, 32767L));
            for (int channel = 0; channel < 2; ++channel) {
                // Little-endian, low byte first, with the same sample for left and right.
                audio.push_back(static_cast<std::uint8_t>(sample & 0xFF));
                audio.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
            }
        }
    }
    WriteBytes(path, WavFileBytes(audio));
}

}  // namespace testing_support
