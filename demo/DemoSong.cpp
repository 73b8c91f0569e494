#include "demo/DemoSong.h"

#include <array>

namespace demo {
namespace {

constexpr int G4 = 67;
constexpr int A4 = 69;
constexpr int B4 = 71;
constexpr int C5 = 72;
constexpr int D5 = 74;

// Each line is long-short-long across two bars, so every held word falls on a downbeat.
constexpr std::array<Syllable, 3> Line0{{
    {"SING ", {15, 2, G4}},
    {"A", {17, 1, A4}},
    {"LONG", {18, 3, C5}},
}};
constexpr std::array<Syllable, 3> Line1{{
    {"WITH ", {21, 2, C5}},
    {"THE ", {23, 1, A4}},
    {"LIGHTS", {24, 3, B4}},
}};
constexpr std::array<Syllable, 3> Line2{{
    {"LET ", {27, 2, A4}},
    {"IT ", {29, 1, B4}},
    {"GLOW", {30, 3, C5}},
}};
constexpr std::array<std::span<const Syllable>, LyricLineCount> Lines{Line0, Line1, Line2};

// The same answering phrase leads into the singing and out of it.
constexpr std::array<Note, 11> Instrumental{{
    {6, 2, C5},
    {8, 1, A4},
    {9, 2, D5},
    {11, 1, C5},
    {12, 2, B4},
    {14, 1, D5},
    {33, 2, A4},
    {35, 1, C5},
    {36, 2, B4},
    {38, 1, D5},
    {39, 3, C5},
}};

constexpr std::array<int, 3> ChordC{60, 64, 67};
constexpr std::array<int, 3> ChordAm{57, 60, 64};
constexpr std::array<int, 3> ChordDm{62, 65, 69};
constexpr std::array<int, 3> ChordF{53, 57, 60};
constexpr std::array<int, 3> ChordG{55, 59, 62};

constexpr std::array<const std::array<int, 3>*, 14> Bars{
    &ChordC, &ChordAm, &ChordF, &ChordDm, &ChordG,  // intro
    &ChordC, &ChordAm, &ChordF, &ChordG,            // "SING ALONG", "WITH THE LIGHTS"
    &ChordF, &ChordC,                               // "LET IT GLOW"
    &ChordF, &ChordG,  &ChordC,                     // close
};

}  // namespace

std::span<const Syllable> LyricLine(int line) {
    return Lines[static_cast<std::size_t>(line)];
}

std::string LyricLineText(int line) {
    std::string text;
    for (const Syllable& syllable : LyricLine(line)) {
        text += syllable.text;
    }
    return text;
}

std::span<const Note> InstrumentalLead() {
    return Instrumental;
}

int BarCount() {
    return static_cast<int>(Bars.size());
}

std::span<const int, 3> ChordOfBar(int bar) {
    return *Bars[static_cast<std::size_t>(bar)];
}

}  // namespace demo
