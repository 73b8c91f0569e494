#pragma once
// Where the lyrics go on the 288 x 192 screen: the title screen, and the song's lines
// broken into screen lines (words kept whole) that fill pages of a few lines each. Each
// screen line has a slot of whole tile rows of its own, so that drawing or wiping one never
// touches another; the tile row at the top holds the countdown bar of a break.

#include <optional>
#include <string>
#include <vector>

#include "author/lyrics/LyricsStyle.h"
#include "author/lyrics/Song.h"
#include "author/lyrics/TextRaster.h"

namespace lyrics {

// Visible pixel rows [top, top + height), whole tile rows.
struct Band {
    int top = 0;
    int height = 0;
};

struct SyllablePlace {
    SyllableRef ref;
    // The columns that are the syllable's own, [from, to): the wipe turns its glyph pixels
    // there. A word's trailing space belongs to its last syllable.
    int from = 0;
    int to = 0;
    // Its first and last column with glyph pixels; -1 when it has none.
    int inkLeft = -1;
    int inkRight = -1;
};

struct ScreenLine {
    std::size_t line = 0;  // the song line it shows (all or part of)
    int page = 0;
    int slot = 0;
    Canvas picture{0, 0};  // the slot's pixels, 288 wide, unsung
    std::vector<SyllablePlace> syllables;
};

// The countdown bar's place in its band.
inline constexpr int BarLeft = 24;
inline constexpr int BarWidth = 240;
inline constexpr int BarTop = 4;
inline constexpr int BarHeight = 4;

struct Layout {
    Band bar;                       // the top tile row
    std::vector<Band> lineSlots;    // one a line of a page
    std::vector<ScreenLine> lines;  // in reading order, pages one after another
    int pages = 0;
    // The title screen (288 x 192); none when the song has no title, artist or credits.
    std::optional<Canvas> title;
    std::vector<std::string> warnings;
};

// Lays the song out. Throws cdg::Refused when the lines of a page or the font's size do
// not fit the screen.
Layout LayOut(const Song& song, const LyricsStyle& style, FontFace& face);

// For each line, whether a pause in the singing of at least breakLength packs comes
// before it (from the end of every syllable of the lines before it to its first start).
std::vector<bool> BreaksBefore(const Song& song, std::int64_t breakLength);

}  // namespace lyrics
