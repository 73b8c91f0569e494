// Plain text: the words of the lyrics with their syllables marked, for typing over.

#include "author/lyrics/LineBuilder.h"
#include "author/lyrics/Writers.h"

namespace lyrics {

namespace {

// Writes the song, telling `place` where each syllable goes.
template <typename Place>
std::string Write(const Song& song, Place&& place) {
    // Each line ends with a newline; a new page (not on the first line) adds a blank line before
    // it, and syllables are joined by a space at a word end, else by "/".
    std::string out;
    for (std::size_t l = 0; l < song.lines.size(); ++l) {
        const Line& line = song.lines[l];
        if (line.newPage && l > 0) {
            out += '\n';
        }
        out += SingerMark(line.singer);
        for (std::size_t s = 0; s < line.syllables.size(); ++s) {
            const Syllable& syllable = line.syllables[s];
            // The offset is taken before the text is appended, so it is where the syllable begins.
            place(SyllableRef{l, s}, out.size(), syllable.text.size());
            out += syllable.text;
            if (s + 1 < line.syllables.size()) {
                out += syllable.wordEnd ? ' ' : '/';
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::string WritePlainText(const Song& song) {
    return Write(song, [](SyllableRef, std::size_t, std::size_t) {});
}

std::string PlainTextLine(const Line& line) {
    Song one;
    one.lines.push_back(line);
    one.lines.back().newPage = false;
    std::string text = WritePlainText(one);
    // Drops the newline that Write puts after every line.
    text.pop_back();
    return text;
}

std::vector<TextPlace> PlainTextPlaces(const Song& song) {
    std::vector<TextPlace> places;
    // Keeps each syllable's offset and length within the text WritePlainText gives.
    Write(song, [&places](SyllableRef ref, std::size_t offset, std::size_t length) {
        places.push_back({ref, offset, length});
    });
    return places;
}

}  // namespace lyrics
