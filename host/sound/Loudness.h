#pragma once
// The loudness of a track or of a plain audio file: integrated loudness (EBU R 128, in
// LUFS) and true peak (dBTP), measured from the sound as the player plays it, and the gain
// that brings it towards a common level. Measuring runs on any thread; nothing here touches
// a device.

#include <optional>
#include <string>

namespace hostsound {

// Sound is decoded at this rate to be measured: that of CD audio and of most files, so
// most sound is measured as recorded. Half the rate was half the time, but the K-weighting
// counts the top octave fully, and bright sound (cymbals, noise) lost up to 2.7 LU there.
inline constexpr int LoudnessRate = 44100;

struct Loudness {
    // Integrated loudness; nullopt when the sound never rises above the absolute gate
    // (-70 LUFS): silence has no loudness and gets no gain.
    std::optional<double> lufs;
    double truePeakDbtp = -200;  // of the louder channel; -200 for digital silence
    double seconds = 0;          // of sound measured
};

struct LoudnessResult {
    std::optional<Loudness> loudness;  // nullopt: not measured, `problem` says why
    std::string problem;
};

// A track of any kind the player opens (a .zip, a .cdg with the audio beside it, audio with
// a .cdg beside it, a .bin) or a plain audio file, measured over every sound segment the
// player's loader finds for it, in order. A file that cannot be opened, or holds no sound,
// gets the loader's or the decoder's message.
LoudnessResult MeasureLoudness(const std::string& path);

// The gain in dB that moves a sound of `measured` loudness to `targetLufs`, held down so
// that its true peak lands at or below `ceilingDbtp` (so a track peaking above the ceiling
// is turned down even when it is no louder than the target); 0 for silence. Clamped to
// audio::MinGainDb..MaxGainDb, what the audio component applies (AudioPlayer::SetGainDb).
double LevellingGainDb(const Loudness& measured, double targetLufs = -18, double ceilingDbtp = -1);

}  // namespace hostsound
