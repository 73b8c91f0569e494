#include "author/lyrics/LineBuilder.h"
#include "author/lyrics/Writers.h"

namespace lyrics {

namespace {

std::string Tag(std::int64_t packs) {
    return "<" + MinuteTimeText(packs) + ">";
}

// The line's time: its first syllable's start, or nothing when no syllable is timed.
std::int64_t LineStart(const Line& line) {
    for (const Syllable& syllable : line.syllables) {
        if (syllable.start != NoTime) {
            return syllable.start;
        }
    }
    return NoTime;
}

}  // namespace

std::string WriteLrc(const Song& song) {
    std::string out;
    const TitleScreen& title = song.titleScreen;
    if (!title.title.empty()) {
        out += "[ti:" + title.title + "]\n";
    }
    if (!title.artist.empty()) {
        out += "[ar:" + title.artist + "]\n";
    }
    if (!title.credits.empty()) {
        out += "[by:" + title.credits + "]\n";
    }
    bool first = true;
    for (const Line& line : song.lines) {
        const std::int64_t start = LineStart(line);
        if (start == NoTime) {
            continue;
        }
        if (line.newPage && !first) {
            out += "\n";
        }
        first = false;
        out += "[" + MinuteTimeText(start) + "]" + SingerMark(line.singer);
        std::int64_t openEnd = NoTime;  // the end of the last timed syllable, not yet written
        for (std::size_t i = 0; i < line.syllables.size(); ++i) {
            const Syllable& syllable = line.syllables[i];
            if (syllable.start != NoTime) {
                // An end that overlaps the next syllable has no place: that start ends it.
                if (openEnd != NoTime && openEnd < syllable.start) {
                    out += Tag(openEnd);
                }
                out += Tag(syllable.start);
                openEnd = syllable.end;
            }
            out += syllable.text;
            if (syllable.wordEnd && i + 1 < line.syllables.size()) {
                out += ' ';
            }
        }
        if (openEnd != NoTime) {
            out += Tag(openEnd);
        }
        out += "\n";
    }
    return out;
}

}  // namespace lyrics
