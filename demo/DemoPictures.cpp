#include "demo/DemoPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "cdg/Pack.h"
#include "demo/DemoFont.h"

namespace demo {
namespace {

using cdg::IndexedPicture;
using cdg::VisibleHeight;
using cdg::VisibleWidth;

constexpr int HorizonY = 168;
constexpr int SunX = VisibleWidth / 2;
constexpr int SunRadius = 46;

constexpr TextStyle TitleStyle{4, Glow, Outline, 2, 1};
constexpr TextStyle SubtitleStyle{3, Text, Outline, 2, 2};
// After dusk the sky is dark enough for plain letters, which cost the fewest packs.
constexpr TextStyle LyricStyle{3, Text, Outline, 0, 1};
constexpr TextStyle ThanksStyle{4, Glow, Outline, 0, 1};
constexpr TextStyle SmallStyle{2, Sung, Outline, 0, 1};
// Each line fills exactly two tile rows.
constexpr std::array<int, LyricLineCount> LyricTops{25, 61, 97};
// A syllable's wipe ends a little before its note does, as a singer's eye runs ahead.
constexpr double WipeShare = 0.85;
// The sky darkens from sunset to night between these beats, as the lyrics come in.
constexpr double DuskFromBeat = 10.5;
constexpr double DuskToBeat = 13.5;

// Colours held as four bits a component, the precision of the colour table.
struct Rgb4 {
    double red = 0;
    double green = 0;
    double blue = 0;
};
using Colours = std::array<Rgb4, 16>;

constexpr Colours SunsetColours{{
    {1, 0, 3},     // night
    {2, 1, 5},     // indigo
    {4, 1, 7},     // violet
    {7, 2, 8},     // purple
    {10, 3, 8},    // magenta
    {13, 5, 7},    // rose
    {15, 7, 5},    // coral
    {15, 10, 4},   // amber horizon
    {15, 14, 7},   // sun
    {3, 1, 5},     // far hills
    {15, 15, 15},  // text
    {1, 0, 2},     // outline and near hills
    {4, 14, 15},   // sung text
    {15, 11, 3},   // glowing title
    {15, 15, 12},  // stars
    {12, 13, 15},
}};

// The same picture after dusk: the upper sky goes dark, the horizon keeps a faint glow
// and the sun sinks to an ember behind the hills.
constexpr Colours NightColours{{
    {0, 0, 2},
    {0, 0, 3},
    {1, 1, 4},
    {2, 1, 5},
    {3, 1, 6},
    {5, 2, 7},
    {7, 2, 7},
    {9, 3, 6},
    {11, 4, 4},
    {2, 1, 3},
    {15, 15, 15},
    {0, 0, 1},
    {4, 14, 15},
    {15, 11, 3},
    {15, 15, 12},
    {12, 13, 15},
}};

// 4 x 4 ordered dither thresholds, so gradients blend without noise.
constexpr std::array<std::array<int, 4>, 4> Bayer{{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

double Threshold(int x, int y) {
    return (Bayer[static_cast<std::size_t>(y % 4)][static_cast<std::size_t>(x % 4)] + 0.5) / 16.0;
}

std::uint8_t SkyAt(int x, int y) {
    const double band = static_cast<double>(y) * static_cast<int>(Horizon) / HorizonY;
    int ink = static_cast<int>(band);
    // Only the lower half of each band blends into the next, keeping the colours clear.
    const double blend = (band - ink - 0.5) * 2.0;
    if (blend > Threshold(x, y)) {
        ++ink;
    }
    return static_cast<std::uint8_t>(std::min<int>(ink, Horizon));
}

bool InSun(int x, int y) {
    const int dx = x - SunX;
    const int dy = y - HorizonY;
    if (dx * dx + dy * dy > SunRadius * SunRadius) {
        return false;
    }
    // Gaps that widen towards the horizon, as in a setting sun seen through haze.
    const int depth = y - (HorizonY - SunRadius / 2);
    return depth < 0 || depth % 7 >= depth / 7 + 1;
}

double FarHillY(int x) {
    return HorizonY - 6 + 6 * std::sin(x * 0.031 + 0.7) + 3 * std::sin(x * 0.083 + 2.1);
}
double NearHillY(int x) {
    return HorizonY + 10 + 5 * std::sin(x * 0.047 + 3.3) + 2 * std::sin(x * 0.13);
}

void DrawStars(IndexedPicture& picture) {
    // A fixed generator, so every build draws the same sky.
    std::uint32_t seed = 20240611;
    const auto next = [&seed](int range) {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 34; ++i) {
        const int x = 3 + next(VisibleWidth - 6);
        const int y = 3 + next(90);
        const auto ink = static_cast<std::uint8_t>(i % 2 == 0 ? StarA : StarB);
        picture.At(x, y) = ink;
        if (i % 5 == 0) {
            picture.At(x - 1, y) = ink;
            picture.At(x + 1, y) = ink;
            picture.At(x, y - 1) = ink;
            picture.At(x, y + 1) = ink;
        }
    }
}

IndexedPicture Landscape() {
    IndexedPicture picture;
    for (int y = 0; y < VisibleHeight; ++y) {
        for (int x = 0; x < VisibleWidth; ++x) {
            std::uint8_t ink = SkyAt(x, y);
            if (InSun(x, y)) {
                ink = Sun;
            }
            if (y >= FarHillY(x)) {
                ink = Hills;
            }
            if (y >= NearHillY(x)) {
                ink = Outline;
            }
            picture.At(x, y) = ink;
        }
    }
    DrawStars(picture);
    return picture;
}

void DrawCentred(IndexedPicture& picture, std::string_view text, int top, const TextStyle& style) {
    DrawText(picture, text, CentredLeft(text, style), top, style);
}

IndexedPicture TitleCard(const IndexedPicture& landscape) {
    IndexedPicture picture = landscape;
    DrawCentred(picture, "GLOWSMITH", 34, TitleStyle);
    DrawCentred(picture, "KARAOKE", 78, SubtitleStyle);
    return picture;
}

IndexedPicture LyricScreen(const IndexedPicture& landscape) {
    IndexedPicture picture = landscape;
    for (int line = 0; line < LyricLineCount; ++line) {
        DrawCentred(picture, LyricLineText(line), LyricTops[static_cast<std::size_t>(line)],
                    LyricStyle);
    }
    return picture;
}

IndexedPicture ClosingCard(const IndexedPicture& landscape) {
    IndexedPicture picture = landscape;
    DrawCentred(picture, "THANK YOU", 25, ThanksStyle);
    DrawCentred(picture, "FOR SINGING", 61, LyricStyle);
    DrawCentred(picture, "GLOWSMITH", 101, SmallStyle);
    return picture;
}

// How far, in pixels from the line's left edge, the wipe of a line has come at a pack.
int SungWidth(int line, double pack) {
    int width = 0;
    int first = 0;
    for (const Syllable& syllable : LyricLine(line)) {
        const double start = PackOfBeat(syllable.note.beat);
        if (pack < start) {
            break;
        }
        const double length = WipeShare * syllable.note.beats * PacksPerBeat;
        const double progress = std::min(1.0, (pack - start) / length);
        // A trailing space has nothing to colour.
        const auto letters = static_cast<int>(syllable.text.find_last_not_of(' ') + 1);
        const int left = LetterLeft(first, LyricStyle);
        const int right =
            LetterLeft(first + letters - 1, LyricStyle) + GlyphWidth * LyricStyle.scale;
        width = left + static_cast<int>(std::lround(progress * (right - left)));
        first += static_cast<int>(syllable.text.size());
    }
    return width;
}

void Highlight(IndexedPicture& picture, int line, int width) {
    const std::string text = LyricLineText(line);
    const int left = CentredLeft(text, LyricStyle);
    const int top = LyricTops[static_cast<std::size_t>(line)];
    for (int y = top; y < top + GlyphHeight * LyricStyle.scale; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (picture.At(x, y) == Text) {
                picture.At(x, y) = Sung;
            }
        }
    }
}

// Mixes two colours; at 1 the second wins.
Rgb4 Mix(const Rgb4& a, const Rgb4& b, double amount) {
    return {a.red + (b.red - a.red) * amount, a.green + (b.green - a.green) * amount,
            a.blue + (b.blue - a.blue) * amount};
}

double Pulse(double pack) {
    const double beat = (pack - static_cast<double>(MusicStartPack)) / PacksPerBeat;
    if (beat < 0) {
        return 0;
    }
    return std::exp(-(beat - std::floor(beat)) * 3.0);
}

double Twinkle(double pack, double period, double phase) {
    const double seconds = pack / cdg::PacksPerSecond;
    return 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * seconds / period + phase);
}

double Brightness(double pack) {
    const double in = (pack - static_cast<double>(TitlePack)) / 360.0;
    const double out =
        (PackOfBeat(SongEndBeat) - pack) / (PackOfBeat(SongEndBeat) - PackOfBeat(FadeOutBeat));
    return std::clamp(std::min(in, out), 0.0, 1.0);
}

cdg::ColourValue ToColour(const Rgb4& colour, double brightness) {
    const auto component = [brightness](double c) {
        return static_cast<int>(std::lround(std::clamp(c * brightness, 0.0, 15.0))) * 17;
    };
    return cdg::Rgb(component(colour.red), component(colour.green), component(colour.blue));
}

}  // namespace

Palette PaletteAt(std::int64_t pack) {
    const auto at = static_cast<double>(pack);
    const double dusk =
        (at - PackOfBeat(DuskFromBeat)) / (PackOfBeat(DuskToBeat) - PackOfBeat(DuskFromBeat));
    Colours colours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = Mix(SunsetColours[i], NightColours[i], std::clamp(dusk, 0.0, 1.0));
    }
    colours[Glow] = Mix(colours[Glow], {15, 15, 11}, Pulse(at));
    const Rgb4 dimStar{6, 5, 10};
    colours[StarA] = Mix(dimStar, colours[StarA], Twinkle(at, 1.3, 0.0));
    colours[StarB] = Mix(dimStar, colours[StarB], Twinkle(at, 1.7, 2.0));
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = ToColour(colours[i], Brightness(at));
    }
    return palette;
}

DemoPictures::DemoPictures() {
    const IndexedPicture landscape = Landscape();
    title_ = TitleCard(landscape);
    lyrics_ = LyricScreen(landscape);
    closing_ = ClosingCard(landscape);
}

const IndexedPicture& DemoPictures::PictureAt(std::int64_t pack) {
    if (pack < LyricsPack) {
        return title_;
    }
    if (pack >= ClosingPack) {
        return closing_;
    }
    sung_ = lyrics_;
    for (int line = 0; line < LyricLineCount; ++line) {
        Highlight(sung_, line, SungWidth(line, static_cast<double>(pack)));
    }
    return sung_;
}

}  // namespace demo
