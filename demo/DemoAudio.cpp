/*
 * Synthesises the demo song's stereo track in doubles and writes it as a 16-bit WAV file.
 * SynthesiseSong sizes a buffer to the track's packs, then adds each bar's accompaniment and every
 * lead note; each note is a few sine partials shaped by an envelope and panned. It then adds a
 * ping-pong echo, fades the close and scales the whole mix so its peak sits at 0.8 of full scale.
 * Note times go from beats through packs, so the sound follows the pack timing. WriteWav takes the
 * samples interleaved, left then right.
 */
#include "demo/DemoAudio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "cdg/BinaryFile.h"
#include "cdg/Pack.h"
#include "cdg/WavFile.h"
#include "demo/DemoSong.h"

namespace demo {
namespace {

constexpr int SampleRate = 44100;
// Integer division: a remainder of 44100 / PacksPerSecond would be dropped.
constexpr int FramesPerPack = SampleRate / cdg::PacksPerSecond;
constexpr double TwoPi = 2.0 * std::numbers::pi;

struct Mix {
    std::vector<double> left;
    std::vector<double> right;
};

struct Partial {
    double ratio = 0;  // of the note's frequency
    double level = 0;
};

struct Voice {
    std::array<Partial, 3> partials{};
    double attack = 0.01;  // seconds to full level
    double decay = 0;      // time constant of the fall after the attack; 0 holds the level
    double release = 0.1;  // seconds to silence after the note ends
    double vibrato = 0;    // depth as a fraction of the frequency
    double gain = 0;
    double pan = 0;  // -1 left to 1 right
};

constexpr Voice Lead{.partials = {{{1, 1.0}, {2, 0.25}, {3, 0.08}}},
                     .attack = 0.04,
                     .decay = 4.0,
                     .release = 0.2,
                     .vibrato = 0.004,
                     .gain = 0.30};
constexpr Voice Bass{.partials = {{{1, 1.0}, {2, 0.45}, {3, 0.12}}},
                     .attack = 0.01,
                     .decay = 0.9,
                     .release = 0.12,
                     .gain = 0.30};
constexpr Voice Pluck{.partials = {{{1, 1.0}, {2, 0.3}, {4, 0.05}}},
                      .attack = 0.005,
                      .decay = 0.25,
                      .release = 0.06,
                      .gain = 0.085,
                      .pan = 0.35};
// The pluck again, left to ring under the last note.
constexpr Voice FinalChord{.partials = Pluck.partials,
                           .attack = 0.01,
                           .decay = 1.2,
                           .release = 0.2,
                           .gain = Pluck.gain,
                           .pan = Pluck.pan};
// Inharmonic partials give the music box its bell-like ring.
constexpr Voice Bell{.partials = {{{1, 1.0}, {2.76, 0.2}, {5.4, 0.06}}},
                     .attack = 0.003,
                     .decay = 0.3,
                     .release = 0.05,
                     .gain = 0.05,
                     .pan = -0.4};

double KeyFrequency(int key) {
    // Equal temperament from key numbers: key 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220
    // Hz.
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

double SecondsOfBeat(double beat) {
    return PackOfBeat(beat) / cdg::PacksPerSecond;
}

// Rises and falls as a half cosine, so no note starts or stops with a click.
double SmoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    // 0 for x at or below 0, 0.5 at x = 0.5, and 1 at or above 1.
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double Envelope(const Voice& voice, double t, double length) {
    // The decay runs from the note's start, not from the end of the attack. The Lead (attack 0.04,
    // decay 4) is at about exp(-0.01) ≈ 0.99 when fully up. Past `length` the release multiplies
    // in a falling half cosine that reaches 0 at length + release.
    double level = SmoothStep(t / voice.attack);
    if (voice.decay > 0) {
        level *= std::exp(-t / voice.decay);
    }
    if (t > length) {
        level *= 1.0 - SmoothStep((t - length) / voice.release);
    }
    return level;
}

void AddNote(Mix& mix, const Voice& voice, double start, double length, int key) {
    const double frequency = KeyFrequency(key);
    const auto first = static_cast<std::int64_t>(std::llround(start * SampleRate));
    // Rendering stops at length + release, where the envelope has reached zero; the loop condition
    // also skips frames past the end of the mix.
    const auto frames =
        static_cast<std::int64_t>(std::llround((length + voice.release) * SampleRate));
    // Pan -1 gives angle 0, all left. Pan 0 gives π/4, with cos = sin ≈ 0.707 on each side. The
    // sum of the squared side gains is the same at every pan.
    const double angle = (voice.pan + 1.0) * std::numbers::pi / 4.0;  // constant power
    const double toLeft = std::cos(angle) * voice.gain;
    const double toRight = std::sin(angle) * voice.gain;
    const auto size = static_cast<std::int64_t>(mix.left.size());
    double phase = 0;
    for (std::int64_t n = 0; n < frames && first + n < size; ++n) {
        const double t = static_cast<double>(n) / SampleRate;
        // The vibrato only comes in once the note has settled.
        const double wobble = voice.vibrato * std::sin(TwoPi * 5.5 * t) * SmoothStep(t / 0.4);
        // The phase is accumulated rather than computed from t, so the vibrato bends the pitch
        // without jumps, and every partial, a multiple of the same phase, bends with it.
        phase += TwoPi * frequency * (1.0 + wobble) / SampleRate;
        double sample = 0;
        for (const Partial& partial : voice.partials) {
            sample += partial.level * std::sin(partial.ratio * phase);
        }
        sample *= Envelope(voice, t, length);
        const auto i = static_cast<std::size_t>(first + n);
        mix.left[i] += sample * toLeft;
        mix.right[i] += sample * toRight;
    }
}

void AddBeatNote(Mix& mix, const Voice& voice, const Note& note) {
    const double start = SecondsOfBeat(note.beat);
    // The length is the end beat's time minus the start's, so both ends of the note fall on pack
    // times.
    AddNote(mix, voice, start, SecondsOfBeat(note.beat + note.beats) - start, note.key);
}

void AddLead(Mix& mix) {
    for (int line = 0; line < LyricLineCount; ++line) {
        for (const Syllable& syllable : LyricLine(line)) {
            AddBeatNote(mix, Lead, syllable.note);
        }
    }
    for (const Note& note : InstrumentalLead()) {
        AddBeatNote(mix, Lead, note);
    }
}

// Waltz accompaniment: the root low on the first beat, the chord on the other two, and
// a music-box arpeggio above in quavers.
void AddBar(Mix& mix, int bar) {
    const auto chord = ChordOfBar(bar);
    const double beat = static_cast<double>(bar * BeatsPerBar);
    const bool last = bar == BarCount() - 1;
    // The root is an octave below the chord and held 2.5 beats. In the last bar it is held all 3
    // beats, and the FinalChord rings in place of the offbeat plucks.
    AddBeatNote(mix, Bass, {beat, last ? 3.0 : 2.5, chord[0] - 12});
    if (last) {
        for (const int key : chord) {
            AddBeatNote(mix, FinalChord, {beat, 3.0, key});
        }
    } else {
        for (int offbeat = 1; offbeat < BeatsPerBar; ++offbeat) {
            for (const int key : chord) {
                AddBeatNote(mix, Pluck, {beat + offbeat, 0.5, key});
            }
        }
    }
    static constexpr std::array<int, 6> Pattern{0, 1, 2, 3, 2, 1};
    // Six quaver steps fill the three beats of a bar; the last bar keeps only the first bell.
    const std::size_t steps = last ? 1 : Pattern.size();
    for (std::size_t k = 0; k < steps; ++k) {
        const int step = Pattern[k];
        // Steps 0 to 2 are chord tones an octave up, and step 3 is the root two octaves up; the
        // pattern 0,1,2,3,2,1 rises and falls back.
        const int key = step < 3 ? chord[static_cast<std::size_t>(step)] + 12 : chord[0] + 24;
        AddBeatNote(mix, Bell, {beat + 0.5 * static_cast<double>(k), 0.4, key});
    }
}

// A quiet ping-pong echo a dotted quaver behind, for a little space around the notes.
void AddEcho(Mix& mix) {
    const auto delay = static_cast<std::size_t>(std::llround(0.75 * PacksPerBeat * FramesPerPack));
    constexpr double Feedback = 0.3;
    constexpr double Wet = 0.22;
    std::vector<double> echoLeft(mix.left.size(), 0.0);
    std::vector<double> echoRight(mix.right.size(), 0.0);
    for (std::size_t i = delay; i < mix.left.size(); ++i) {
        // Each side's echo takes the other side's dry signal plus the other echo's earlier output
        // times Feedback, so repeats alternate sides and lose 0.7 of their level at each bounce.
        // All echoes come from the dry mix before any is added.
        echoLeft[i] = mix.right[i - delay] + Feedback * echoRight[i - delay];
        echoRight[i] = mix.left[i - delay] + Feedback * echoLeft[i - delay];
    }
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        mix.left[i] += Wet * echoLeft[i];
        mix.right[i] += Wet * echoRight[i];
    }
}

// The close fades to silence as the song ends; the echo's tail is cut with it.
void FadeOut(Mix& mix) {
    const auto frameOf = [](double beat) {
        return static_cast<std::size_t>(std::llround(SecondsOfBeat(beat) * SampleRate));
    };
    const std::size_t first = frameOf(FadeOutBeat);
    // Clamped to the buffer; every frame from `last` on is set to silence.
    const std::size_t last = std::min(frameOf(SongEndBeat), mix.left.size());
    const auto span = static_cast<double>(last - first);
    for (std::size_t i = first; i < mix.left.size(); ++i) {
        const double gain =
            i < last ? 1.0 - SmoothStep(static_cast<double>(i - first) / span) : 0.0;
        mix.left[i] *= gain;
        mix.right[i] *= gain;
    }
}

std::int16_t ToSample(double value, double scale) {
    // Clamping to ±32767 keeps rounding within int16 and never yields -32768.
    return static_cast<std::int16_t>(std::lround(std::clamp(value * scale, -32767.0, 32767.0)));
}

}  // namespace

std::vector<std::int16_t> SynthesiseSong() {
    const auto frames = static_cast<std::size_t>(TrackPacks * FramesPerPack);
    Mix mix{std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0)};
    for (int bar = 0; bar < BarCount(); ++bar) {
        AddBar(mix, bar);
    }
    AddLead(mix);
    AddEcho(mix);
    FadeOut(mix);

    // The small floor keeps a silent mix from dividing by zero.
    double peak = 1e-9;
    for (std::size_t i = 0; i < frames; ++i) {
        peak = std::max({peak, std::abs(mix.left[i]), std::abs(mix.right[i])});
    }
    // For example, a peak of 2.0 gives a scale of 0.8 × 32767 / 2 = 13106.8.
    const double scale = 0.8 * 32767.0 / peak;
    std::vector<std::int16_t> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Interleaved: left samples at even indices, right samples at odd ones.
        samples[2 * i] = ToSample(mix.left[i], scale);
        samples[2 * i + 1] = ToSample(mix.right[i], scale);
    }
    return samples;
}

void WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * samples.size());
    for (const std::int16_t sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        // Low byte first, the little-endian order of WAV samples.
        bytes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    cdg::BinaryFile file = cdg::BinaryFile::Create(path);
    file.Append(cdg::MakeWavHeader(cdg::WavHeaderBytes + bytes.size()));
    file.Append(bytes);
    file.Close();
}

}  // namespace demo
