/*
 * Renders a song as an Advanced SubStation Alpha karaoke script. The script has a header with the
 * title, artist and credits when present, one style per singer value, and one Dialogue event per
 * line that has any timed syllable. Each event's text puts a {\k} tag, in centiseconds, before
 * each timed syllable.
 */
#include "author/lyrics/LineBuilder.h"
#include "author/lyrics/Writers.h"

#include <algorithm>

namespace lyrics {

namespace {

constexpr const char* StyleNames[] = {"P1", "P2", "P1+P2"};

// Singer values 1, 2 and 3 map to StyleNames indices 0, 1 and 2; the cast relies on that
// numbering.
const char* StyleOf(Singer singer) {
    return StyleNames[static_cast<int>(singer) - 1];
}

std::string Karaoke(std::int64_t centiseconds) {
    return "{\\k" + std::to_string(centiseconds) + "}";
}

}  // namespace

std::string WriteAss(const Song& song) {
    std::string out = "[Script Info]\n";
    if (!song.titleScreen.title.empty()) {
        out += "Title: " + song.titleScreen.title + "\n";
    }
    if (!song.titleScreen.artist.empty()) {
        out += "Artist: " + song.titleScreen.artist + "\n";
    }
    if (!song.titleScreen.credits.empty()) {
        out += "Original Script: " + song.titleScreen.credits + "\n";
    }
    out += "ScriptType: v4.00+\nPlayResX: 288\nPlayResY: 192\nWrapStyle: 0\n\n";
    // Karaoke wipes from the secondary (unsung) to the primary (sung) colour.
    out +=
        "[V4+ Styles]\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
        "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n";
    // Primary colours in StyleNames order, so style i pairs StyleNames[i] with Sung[i]; all three
    // share the remaining fields.
    constexpr const char* Sung[] = {"&H00FF8000", "&H000080FF", "&H0000C000"};
    for (int i = 0; i < 3; ++i) {
        out += std::string("Style: ") + StyleNames[i] + ",DejaVu Sans,20," + Sung[i] +
               ",&H00FFFFFF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,1,0,2,6,6,12,1\n";
    }
    out +=
        "\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
        "Text\n";
    for (const Line& line : song.lines) {
        // Both stay NoTime until a timed syllable is seen; start keeps the first timed syllable's
        // start, not the smallest one.
        std::int64_t start = NoTime;
        std::int64_t end = NoTime;
        for (const Syllable& syllable : line.syllables) {
            if (syllable.Timed()) {
                start = start == NoTime ? syllable.start : start;
                end = std::max(end, syllable.end);
            }
        }
        // A line with no timed syllable has no time span and is left out of the events.
        if (start == NoTime) {
            continue;
        }
        // Lengths from the rounded times themselves, so that nothing drifts along the line.
        // A karaoke time runs until the next one begins, so a syllable that overlaps the
        // next one ends where that one starts.
        std::string text;
        std::int64_t written = CentisecondsFromPacks(start);
        for (std::size_t i = 0; i < line.syllables.size(); ++i) {
            const Syllable& syllable = line.syllables[i];
            if (syllable.Timed()) {
                std::int64_t to = CentisecondsFromPacks(syllable.end);
                for (std::size_t j = i + 1; j < line.syllables.size(); ++j) {
                    if (line.syllables[j].Timed()) {
                        to = std::min(to, CentisecondsFromPacks(line.syllables[j].start));
                        break;
                    }
                }
                // Example: written 100, this syllable 100 to 150, the next timed one starting at
                // 160. Here to is 150, giving {\k50} and written 150; the next syllable then has
                // from 160 > 150 and gets an empty {\k10} pause first. Had it started at 140, this
                // one would get {\k40}.
                const std::int64_t from = std::max(written, CentisecondsFromPacks(syllable.start));
                if (from > written) {
                    text += Karaoke(from - written);
                }
                // max keeps the length at zero when the syllable ends before what is already
                // written.
                text += Karaoke(std::max(from, to) - from);
                written = std::max(from, to);
            }
            // An untimed syllable gets no tag, so its text shares the preceding tag's time.
            text += syllable.text;
            if (syllable.wordEnd && i + 1 < line.syllables.size()) {
                text += ' ';
            }
        }
        out += "Dialogue: 0," + HourTimeText(start) + "," + HourTimeText(end) + "," +
               StyleOf(line.singer) + ",,0,0,0,," + text + "\n";
    }
    return out;
}

}  // namespace lyrics
