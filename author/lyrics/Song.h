#pragma once
// The lyrics of one song as the karaoke track shows them: the title screen's fields, the
// lines with their singer, and each line's syllables with the packs (300 a second) at which
// their wipe starts and ends. Times are pack numbers as the player counts them: the pack
// numbered n is shown n / 300 seconds into the track.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lyrics {

// A syllable or line that has not been timed yet (plain text, or a line being tapped).
inline constexpr std::int64_t NoTime = -1;

enum class Singer {
    One = 1,
    Two = 2,
    Both = 3,
};

struct Syllable {
    // What is drawn, without the space that ends a word.
    std::string text;
    std::int64_t start = NoTime;
    std::int64_t end = NoTime;
    // A word ends after this syllable: a space follows it on the screen.
    bool wordEnd = false;

    bool Timed() const { return start != NoTime && end != NoTime; }
};

struct Line {
    std::vector<Syllable> syllables;
    Singer singer = Singer::One;
    // The line begins a verse: it opens a new page.
    bool newPage = false;
};

struct TitleScreen {
    std::string title;
    std::string artist;
    std::string credits;

    bool Empty() const { return title.empty() && artist.empty() && credits.empty(); }
};

struct Song {
    TitleScreen titleScreen;
    std::vector<Line> lines;
};

// Where a syllable is: line and syllable, both counted from 0.
struct SyllableRef {
    std::size_t line = 0;
    std::size_t syllable = 0;

    bool operator==(const SyllableRef&) const = default;
};

// The line as it reads: its syllables with a space after each word's end.
std::string LineText(const Line& line);

std::size_t SyllableCount(const Song& song);

// True when every syllable has a start and an end.
bool FullyTimed(const Song& song);

// The first syllable without a time, in reading order; false when there is none.
bool FirstUntimed(const Song& song, SyllableRef& where);

// Edits, as the Lyrics tab makes them. Each returns false and changes nothing when the
// place does not exist or the edit does not apply.

// A new start; an end before it moves with it. NoTime clears the syllable's times.
bool SetStart(Song& song, SyllableRef where, std::int64_t packs);
// A new end; a start after it moves with it.
bool SetEnd(Song& song, SyllableRef where, std::int64_t packs);
// Splits the syllable before byte `at` of its text (inside a character counts as its
// start). Both parts keep the times, the first ending where the second starts: at the
// share of the duration its characters take.
bool SplitSyllable(Song& song, SyllableRef where, std::size_t at);
// Joins the syllable with the next one of its line: the text without a space between
// them, the first's start and the second's end.
bool JoinSyllables(Song& song, SyllableRef where);
bool SetSinger(Song& song, std::size_t line, Singer singer);

}  // namespace lyrics
