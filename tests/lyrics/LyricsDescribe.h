#pragma once
// Songs as short texts, so that tests compare what a reader made with one line of
// expectation: each syllable as TEXT@START-END ("_" after the text when a word ends there,
// "@-" when untimed), a line's singer as "2:" or "3:" before it, a new page as "/".

#include <string>
#include <vector>

#include "author/lyrics/Song.h"

namespace testing_support {

inline std::string Describe(const lyrics::Line& line) {
    std::string text = line.newPage ? "/" : "";
    if (line.singer != lyrics::Singer::One) {
        text += std::to_string(static_cast<int>(line.singer)) + ":";
    }
    for (std::size_t i = 0; i < line.syllables.size(); ++i) {
        const lyrics::Syllable& syllable = line.syllables[i];
        text += (i > 0 ? " " : "") + syllable.text + (syllable.wordEnd ? "_" : "") + "@";
        text += syllable.start == lyrics::NoTime
                    ? "-"
                    : std::to_string(syllable.start) + "-" + std::to_string(syllable.end);
    }
    return text;
}

inline std::vector<std::string> Describe(const lyrics::Song& song) {
    std::vector<std::string> lines;
    for (const lyrics::Line& line : song.lines) {
        lines.push_back(Describe(line));
    }
    return lines;
}

}  // namespace testing_support
