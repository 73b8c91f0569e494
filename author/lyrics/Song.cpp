/*
 * Queries and edits on a Song's lines and syllables, addressed by SyllableRef. Each edit first
 * resolves its place through Find, which returns null for a line or syllable out of range, so a
 * bad place changes nothing and returns false. SetStart and SetEnd move the other bound so that
 * start never ends up after end when both are set. SplitSyllable and JoinSyllables change how many
 * syllables a line holds, so a SyllableRef past the edited syllable of that line then points at a
 * different syllable.
 */
#include "author/lyrics/Song.h"

#include <algorithm>

#include "author/lyrics/LyricsText.h"

namespace lyrics {

namespace {

// Checks the line index against the song and the syllable index against that line. The pointer
// goes into the line's vector and is invalidated by any insert or erase on that line.
Syllable* Find(Song& song, SyllableRef where) {
    if (where.line >= song.lines.size()) {
        return nullptr;
    }
    std::vector<Syllable>& syllables = song.lines[where.line].syllables;
    return where.syllable < syllables.size() ? &syllables[where.syllable] : nullptr;
}

}  // namespace

std::string LineText(const Line& line) {
    std::string text;
    for (std::size_t i = 0; i < line.syllables.size(); ++i) {
        text += line.syllables[i].text;
        // A space goes only between words, never after the last syllable: "hel", "lo" (word end),
        // "world" (word end) read "hello world".
        if (line.syllables[i].wordEnd && i + 1 < line.syllables.size()) {
            text += ' ';
        }
    }
    return text;
}

std::size_t SyllableCount(const Song& song) {
    std::size_t count = 0;
    for (const Line& line : song.lines) {
        count += line.syllables.size();
    }
    return count;
}

// A syllable with only one of start and end set counts as untimed. `where` is left untouched when
// false is returned.
bool FirstUntimed(const Song& song, SyllableRef& where) {
    for (std::size_t l = 0; l < song.lines.size(); ++l) {
        const std::vector<Syllable>& syllables = song.lines[l].syllables;
        for (std::size_t s = 0; s < syllables.size(); ++s) {
            if (!syllables[s].Timed()) {
                where = {l, s};
                return true;
            }
        }
    }
    return false;
}

bool FullyTimed(const Song& song) {
    // The place found is thrown away; only whether one exists matters.
    SyllableRef where;
    return !FirstUntimed(song, where);
}

bool SetStart(Song& song, SyllableRef where, std::int64_t packs) {
    Syllable* syllable = Find(song, where);
    // NoTime (-1) is the only negative start accepted, and it clears both times.
    if (syllable == nullptr || packs < NoTime) {
        return false;
    }
    syllable->start = packs;
    if (packs == NoTime) {
        syllable->end = NoTime;
    } else if (syllable->end != NoTime && syllable->end < packs) {
        syllable->end = packs;
    }
    return true;
}

bool SetEnd(Song& song, SyllableRef where, std::int64_t packs) {
    Syllable* syllable = Find(song, where);
    // A negative end is refused, so SetEnd cannot clear a time.
    if (syllable == nullptr || packs < 0) {
        return false;
    }
    syllable->end = packs;
    // With no start yet, the start becomes the end, giving a zero-length syllable.
    if (syllable->start == NoTime || syllable->start > packs) {
        syllable->start = packs;
    }
    return true;
}

bool SplitSyllable(Song& song, SyllableRef where, std::size_t at) {
    Syllable* syllable = Find(song, where);
    if (syllable == nullptr) {
        return false;
    }
    // The byte offset moves back to the first byte of its character. A split at 0 or at the end
    // would leave one part empty.
    at = CharacterStart(syllable->text, at);
    if (at == 0 || at >= syllable->text.size()) {
        return false;
    }
    // The second part copies the times and the word end of the whole; the first part loses its
    // word end because the word goes on.
    Syllable second = *syllable;
    second.text = syllable->text.substr(at);
    syllable->text.resize(at);
    syllable->wordEnd = false;
    if (syllable->Timed()) {
        const auto firstChars = static_cast<std::int64_t>(CharacterCount(syllable->text));
        const auto allChars = firstChars + static_cast<std::int64_t>(CharacterCount(second.text));
        // Shares go by characters, not bytes: start 300, end 600, "hel" + "lo" gives 3 of 5
        // characters, so middle = 300 + 300 * 3 / 5 = 480. allChars is never 0, since both parts
        // are non-empty.
        const std::int64_t middle =
            syllable->start + (syllable->end - syllable->start) * firstChars / allChars;
        syllable->end = middle;
        second.start = middle;
    }
    std::vector<Syllable>& syllables = song.lines[where.line].syllables;
    syllables.insert(syllables.begin() + static_cast<std::ptrdiff_t>(where.syllable) + 1,
                     std::move(second));
    return true;
}

bool JoinSyllables(Song& song, SyllableRef where) {
    Syllable* syllable = Find(song, where);
    // The last syllable of a line has nothing to join, and joining never crosses lines.
    if (syllable == nullptr || where.syllable + 1 >= song.lines[where.line].syllables.size()) {
        return false;
    }
    std::vector<Syllable>& syllables = song.lines[where.line].syllables;
    const Syllable& next = syllables[where.syllable + 1];
    syllable->text += next.text;
    syllable->wordEnd = next.wordEnd;
    // With no end on the next syllable, the first keeps its own end. With no start on the first,
    // the end stays NoTime; otherwise std::max keeps the end at or after the start.
    if (next.end != NoTime) {
        syllable->end = syllable->start == NoTime ? NoTime : std::max(syllable->start, next.end);
    }
    // The erase comes after `next` has been read, because it destroys the element `next` refers
    // to.
    syllables.erase(syllables.begin() + static_cast<std::ptrdiff_t>(where.syllable) + 1);
    return true;
}

// Only the line index is checked; the singer is stored as given.
bool SetSinger(Song& song, std::size_t line, Singer singer) {
    if (line >= song.lines.size()) {
        return false;
    }
    song.lines[line].singer = singer;
    return true;
}

}  // namespace lyrics
