/*
 * Turns style colours into CD+G colours: ParseColour reads the colour text, NearestCdgColour
 * rounds each component to 4 bits, and TrackColours fills the 16-entry table by the Ink indices
 * that SungInkOf also picks from.
 */
#include "author/lyrics/LyricsStyle.h"

namespace lyrics {

namespace {

// Either case is taken; -1 marks any other character so ParseColour can refuse the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Rounds an 8-bit component to the nearest of 16 levels, then scales back by 17: 200 gives (3000 +
// 127) / 255 = 12, so 204, while 68 stays 68.
int Nearest(int component) {
    return (component * 15 + 127) / 255 * 17;
}

}  // namespace

std::optional<cdg::ColourValue> ParseColour(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6) {
        return std::nullopt;
    }
    int value[3] = {};
    for (std::size_t i = 0; i < 6; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        // Each pair of digits builds one component: "#3399FF" gives 0x33, 0x99 and 0xFF.
        value[i / 2] = value[i / 2] * 16 + digit;
    }
    return cdg::Rgb(value[0], value[1], value[2]);
}

cdg::ColourValue NearestCdgColour(cdg::ColourValue colour) {
    return cdg::Rgb(Nearest(cdg::RedOf(colour)), Nearest(cdg::GreenOf(colour)),
                    Nearest(cdg::BlueOf(colour)));
}

std::array<cdg::ColourValue, 16> TrackColours(const LyricsStyle& style) {
    std::array<cdg::ColourValue, 16> colours{};
    // Entries no ink names keep the background colour.
    colours.fill(NearestCdgColour(style.background));
    colours[BackgroundInk] = NearestCdgColour(style.background);
    colours[UnsungInk] = NearestCdgColour(style.unsung);
    colours[SungInk] = NearestCdgColour(style.sung);
    colours[OutlineInk] = NearestCdgColour(style.outlineColour);
    colours[SecondSungInk] = NearestCdgColour(style.sung2);
    colours[BothSungInk] = NearestCdgColour(style.sung3);
    return colours;
}

std::uint8_t SungInkOf(Singer singer) {
    switch (singer) {
        case Singer::Two:
            return SecondSungInk;
        case Singer::Both:
            return BothSungInk;
        case Singer::One:
            break;
    }
    // Singer::One, and any value the switch does not name, uses the first singer's ink.
    return SungInk;
}

}  // namespace lyrics
