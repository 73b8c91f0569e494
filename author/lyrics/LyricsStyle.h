#pragma once
// How a lyrics track looks and is paced: the font, the page, the colours, the title
// screen's time and the pauses that show a countdown.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "author/lyrics/Song.h"
#include "cdg/Colour.h"

namespace lyrics {

enum class Alignment { Centre, Left };

// The colour table entries the track uses.
enum Ink : std::uint8_t {
    BackgroundInk = 0,
    UnsungInk = 1,
    SungInk = 2,  // the first singer's; the countdown bar and the title too
    OutlineInk = 3,
    SecondSungInk = 4,  // the second singer's
    BothSungInk = 5,    // lines both sing
};

inline constexpr const char* DefaultFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr int DefaultSize = 20;
inline constexpr int MaxLinesPerPage = 15;

struct LyricsStyle {
    // A font file, or the name of an installed font ("DejaVu Serif:bold"); empty for the
    // default, DejaVu Sans Bold.
    std::string font;
    int size = DefaultSize;  // pixels to the em
    int outline = 1;         // pixels around each letter
    int lines = 4;           // screen lines a page holds
    Alignment alignment = Alignment::Centre;

    cdg::ColourValue background = cdg::Rgb(0x00, 0x00, 0x44);
    cdg::ColourValue unsung = cdg::Rgb(0xFF, 0xFF, 0xFF);
    cdg::ColourValue sung = cdg::Rgb(0x33, 0x99, 0xFF);
    cdg::ColourValue outlineColour = cdg::Rgb(0x00, 0x00, 0x00);
    cdg::ColourValue sung2 = cdg::Rgb(0xFF, 0x66, 0xCC);
    cdg::ColourValue sung3 = cdg::Rgb(0x66, 0xDD, 0x66);

    // Packs (300 a second) the title screen shows from the start; nullopt for as long as
    // the first page allows.
    std::optional<std::int64_t> leadIn;
    // Packs a page line should be on the screen before its first syllable.
    std::int64_t lead = 300;
    // A pause in the singing at least this long (packs) shows a countdown bar and starts a
    // new page.
    std::int64_t breakLength = 1500;
};

// "#RRGGBB" (or "RRGGBB"); nullopt for anything else.
std::optional<cdg::ColourValue> ParseColour(std::string_view text);

// The CD+G colour (4 bits a component) nearest to a colour, as an 8-bit colour value
// whose components are multiples of 17.
cdg::ColourValue NearestCdgColour(cdg::ColourValue colour);

// The 16 colours of the track's colour table, each the nearest CD+G colour.
std::array<cdg::ColourValue, 16> TrackColours(const LyricsStyle& style);

// The ink a line of the singer turns to once sung.
std::uint8_t SungInkOf(Singer singer);

}  // namespace lyrics
