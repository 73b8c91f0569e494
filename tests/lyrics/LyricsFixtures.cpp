/*
 * Builds made-up songs and finds where each laid-out syllable's first glyph pixel lies. MakeSong
 * spaces the syllables evenly at the requested rate in packs, puts lineGap between lines and
 * cycles through sixteen fixed pieces. FirstPixels lays the song out with the style's font and
 * scans each syllable's left ink column from the top down.
 */
#include "tests/lyrics/LyricsFixtures.h"

#include <cmath>

namespace testing_support {

lyrics::Song MakeSong(const SongShape& shape) {
    static const char* const Pieces[] = {"la", "Sun", "shi",  "ning", "o",  "ver", "Ka", "ra",
                                         "ok", "ed",  "morn", "wave", "go", "be",  "ly", "tri"};
    lyrics::Song song;
    // 300 packs per second: at 4 syllables per second each syllable lasts 75 packs.
    const double length = 300.0 / shape.syllablesPerSecond;
    std::int64_t start = shape.firstStart;
    int piece = 0;
    for (int l = 0; l < shape.lines; ++l) {
        lyrics::Line line;
        line.singer = shape.duet ? static_cast<lyrics::Singer>(l % 3 + 1) : lyrics::Singer::One;
        for (int s = 0; s < shape.syllablesPerLine; ++s) {
            // Each bound is rounded from s times the length, so fractional lengths never drift,
            // and neighbouring syllables share an endpoint.
            const auto from = start + static_cast<std::int64_t>(std::llround(s * length));
            const auto to = start + static_cast<std::int64_t>(std::llround((s + 1) * length));
            line.syllables.push_back({Pieces[piece++ % 16], from, to, s % 2 == 1});
        }
        // The line's last syllable never ends a word, even when its index is odd.
        line.syllables.back().wordEnd = false;
        start = line.syllables.back().end + shape.lineGap;
        song.lines.push_back(std::move(line));
    }
    return song;
}

std::vector<FirstPixel> FirstPixels(const lyrics::Song& song, const lyrics::LyricsStyle& style) {
    lyrics::FontFace face(lyrics::FontFace::Locate(style.font));
    const lyrics::Layout layout = lyrics::LayOut(song, style, face);
    std::vector<FirstPixel> pixels;
    for (const lyrics::ScreenLine& line : layout.lines) {
        const int top = layout.lineSlots[static_cast<std::size_t>(line.slot)].top;
        for (const lyrics::SyllablePlace& place : line.syllables) {
            // Syllables with a negative inkLeft are skipped; the first row holding UnsungInk in
            // the column gives the pixel, offset by the slot's top.
            for (int y = 0; place.inkLeft >= 0 && y < line.picture.height; ++y) {
                if (line.picture.At(place.inkLeft, y) == lyrics::UnsungInk) {
                    pixels.push_back({place.ref, place.inkLeft, top + y,
                                      lyrics::SungInkOf(song.lines[place.ref.line].singer)});
                    break;
                }
            }
        }
    }
    return pixels;
}

}  // namespace testing_support
