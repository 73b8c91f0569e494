#pragma once
// Songs made up for the tests of the lyrics track: lines of short words sung at a steady
// rate, and where each syllable's first glyph pixel lies on the screen.

#include <string>
#include <vector>

#include "author/lyrics/FontFace.h"
#include "author/lyrics/Layout.h"
#include "author/lyrics/LyricsStyle.h"
#include "author/lyrics/Song.h"

namespace testing_support {

struct SongShape {
    int lines = 8;
    int syllablesPerLine = 6;
    double syllablesPerSecond = 4;
    std::int64_t firstStart = 1500;  // packs
    std::int64_t lineGap = 90;       // packs between one line's end and the next one's start
    bool duet = false;               // lines take turns: singer one, two, both
};

// Syllables of two to five letters; every second one ends a word.
lyrics::Song MakeSong(const SongShape& shape);

struct FirstPixel {
    lyrics::SyllableRef ref;
    int x = 0;  // visible screen position
    int y = 0;
    std::uint8_t sung = 0;  // the ink it turns to
};

// The top pixel of the first glyph column of each syllable, as the track lays them out.
std::vector<FirstPixel> FirstPixels(const lyrics::Song& song, const lyrics::LyricsStyle& style);

}  // namespace testing_support
