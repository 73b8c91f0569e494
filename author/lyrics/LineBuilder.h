#pragma once
// What the readers of timed lyrics share: a line as a file gives it (pieces of text with
// the times the file states), turned into syllables once the times it leaves out are
// known. A piece may hold several words; each word becomes a syllable of its own, with its
// share of the piece's time by characters, so that no syllable holds a space.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "author/lyrics/LyricsText.h"
#include "author/lyrics/Song.h"

namespace lyrics {

struct ReadResult {
    Song song;
    std::vector<ReadMessage> messages;
};

struct Piece {
    std::string text;
    std::int64_t start = NoTime;
    std::int64_t end = NoTime;
};

struct PieceLine {
    std::vector<Piece> pieces;
    Singer singer = Singer::One;
    bool newPage = false;
    // Where the line's singing ends when the file says so (an empty timed line after it).
    std::int64_t end = NoTime;
    int sourceLine = 0;

    std::int64_t Start() const { return pieces.empty() ? NoTime : pieces.front().start; }
};

// The longest a word is held when a file gives only where it starts: 0.3 s a character,
// at least a second. Without it a line timed only by its start would be wiped slowly
// through a whole instrumental break up to the next line.
std::int64_t LongestHold(std::string_view text);

// Fills in the ends the file leaves out (the next piece's start, else the line's end, else
// the next line's start, each no later than LongestHold allows) and splits the pieces into
// syllables. `nextStart` is the start of the line that follows in time (NoTime for none).
Line FinishLine(const PieceLine& line, std::int64_t nextStart);

// The lines in order of their start (lines without a time keep their place after the line
// before them), each finished against the start of the one after it.
std::vector<Line> FinishLines(std::vector<PieceLine> lines);

// Singer marks at the start of a line's text ("P1:", "P2:", "P3:" or "P1+P2:" for both,
// also the duet marks "M:", "F:", "D:"): the singer, and the text after the mark.
std::optional<Singer> TakeSingerMark(std::string_view& text);
// A name standing for a singer ("P1", "P2", "P3", "P1+P2", "M", "F", "D", "Singer 1", ...).
std::optional<Singer> SingerFromName(std::string_view name);
// The mark a writer puts before a line of the singer ("" for singer one).
std::string SingerMark(Singer singer);

// The ceiling on any time read: 24 hours of packs.
bool TimeInRange(std::int64_t packs);

}  // namespace lyrics
