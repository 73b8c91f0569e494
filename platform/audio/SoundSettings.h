#pragma once
// Volume, balance, key and speed as numbers the pipeline applies.

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioPlayer.h"

namespace audio {

struct ChannelGains {
    float left = 1;
    float right = 1;
};

// Volume follows a square law so that the slider's middle sounds like half as loud;
// balance fades out the far channel; the gain in dB (levelling) multiplies both, and may
// lift a quiet sound above the level it was recorded at.
inline ChannelGains GainsFor(double volume, double balance, double gainDb = 0) {
    const double level = std::clamp(volume, MinVolume, MaxVolume) / MaxVolume;
    const double gain =
        level * level * std::pow(10.0, std::clamp(gainDb, MinGainDb, MaxGainDb) / 20);
    const double b = std::clamp(balance, MinBalance, MaxBalance);
    const double left = b > 0 ? (MaxBalance - b) / MaxBalance : 1.0;
    const double right = b < 0 ? (MaxBalance + b) / MaxBalance : 1.0;
    return {static_cast<float>(gain * left), static_cast<float>(gain * right)};
}

// Pitch ratio for a key shift in semitones.
inline double PitchScaleFor(int semitones) {
    return std::pow(2.0, std::clamp(semitones, MinKey, MaxKey) / 12.0);
}

// Source frames per output frame for a speed change in percent.
inline double TempoFor(double percent) {
    return 1.0 + std::clamp(percent, MinSpeed, MaxSpeed) / 100.0;
}

}  // namespace audio
