#pragma once
// The demo song: a short waltz in C at 120 beats a minute. Time is counted in packs
// (300 a second), so the pictures and the sound share one clock.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace demo {

// 22 seconds: the song and a moment of quiet after it; a whole number of sectors.
inline constexpr std::int64_t TrackPacks = 6600;
inline constexpr std::int64_t PacksPerBeat = 150;
inline constexpr std::int64_t MusicStartPack = 150;  // beat 0
inline constexpr int BeatsPerBar = 3;
// Sound and pictures fade out together between these beats; the song ends at the second.
inline constexpr double FadeOutBeat = 40;
inline constexpr double SongEndBeat = 42;

constexpr double PackOfBeat(double beat) {
    return static_cast<double>(MusicStartPack) + beat * static_cast<double>(PacksPerBeat);
}

struct Note {
    double beat = 0;   // start, counted from MusicStartPack
    double beats = 0;  // length
    int key = 0;       // MIDI key number, 60 = middle C
};

// One sung syllable: its letters (a word's trailing space belongs to it) and its note.
struct Syllable {
    std::string_view text;
    Note note;
};

inline constexpr int LyricLineCount = 3;

// The syllables of lyric line 0 to LyricLineCount - 1, in singing order.
std::span<const Syllable> LyricLine(int line);
std::string LyricLineText(int line);

// The lead notes played without words, before and after the singing.
std::span<const Note> InstrumentalLead();

// Chord of each bar as three MIDI keys (root first), bar 0 to BarCount() - 1.
int BarCount();
std::span<const int, 3> ChordOfBar(int bar);

}  // namespace demo
