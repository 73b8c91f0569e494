/*
 * Splits text into folded words for searching and grouping. FoldWords takes a byte-wise path for
 * pure ASCII and a Qt path for anything else. Both feed a WordCollector that builds each word
 * letter by letter and closes it at each separator. NameKey joins the words, moving a leading
 * article to the end.
 */
#include "library/Folding.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <array>

namespace library {
namespace {

bool IsAscii(std::string_view text) {
    // The cast keeps the bytes of UTF-8 sequences, which a signed char holds as negative, from
    // passing as ASCII.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Marks that join the letters around them instead of parting words.
bool IsJoiner(char32_t c) {
    // Besides the ASCII apostrophe, dot and backquote, the list holds the curly quotes, the
    // modifier apostrophe and the acute accent, all of which are used as apostrophes.
    return c == '\'' || c == '.' || c == '`' || c == 0x2019 || c == 0x2018 || c == 0x02BC ||
           c == 0x00B4;
}

struct Spelling {
    char32_t letter;
    const char* ascii;
};

// Letters that Unicode does not decompose into a base letter and a mark.
constexpr std::array<Spelling, 13> Spellings = {{{0x00F8, "o"},
                                                 {0x00DF, "ss"},
                                                 {0x00E6, "ae"},
                                                 {0x0153, "oe"},
                                                 {0x0111, "d"},
                                                 {0x00F0, "d"},
                                                 {0x0142, "l"},
                                                 {0x0131, "i"},
                                                 {0x00FE, "th"},
                                                 {0x0127, "h"},
                                                 {0x0167, "t"},
                                                 {0x0180, "b"},
                                                 {0x01B6, "z"}}};

class WordCollector {
public:
    void Letter(std::string_view utf8) { word_ += utf8; }
    void Letter(char c) { word_ += c; }
    void Break() {
        if (!word_.empty()) {
            words_.push_back(std::move(word_));
            word_.clear();
        }
    }
    // Closes the current word first, so "rock&roll" gives "rock", "and", "roll".
    void Word(const char* text) {
        Break();
        words_.emplace_back(text);
    }
    // Closes the last word; words_ is left moved from, so Take is meant to be called once.
    std::vector<std::string> Take() {
        Break();
        return std::move(words_);
    }

private:
    std::string word_;
    std::vector<std::string> words_;
};

std::vector<std::string> FoldAscii(std::string_view text) {
    WordCollector words;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            words.Letter(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            words.Letter(c);
        } else if (c == '&') {
            words.Word("and");
        } else if (!IsJoiner(static_cast<unsigned char>(c))) {
            words.Break();
        }
    }
    return words.Take();
}

std::vector<std::string> FoldUnicode(std::string_view text) {
    // Joiners go before decomposition: compatibility decomposition turns an acute accent
    // used as an apostrophe into a space and a mark.
    QString source = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString kept;
    kept.reserve(source.size());
    for (const char32_t c : source.toUcs4()) {
        if (!IsJoiner(c)) {
            kept += QString::fromUcs4(&c, 1);
        }
    }
    // NFKD splits accented letters into a base letter and marks, and case folding then lowers
    // them: "É" becomes "e" followed by a mark, which the loop below drops.
    const QString folded = kept.normalized(QString::NormalizationForm_KD).toCaseFolded();
    WordCollector words;
    for (const char32_t c : folded.toUcs4()) {
        // Checked first, so the table's letters are spelled out before the letter test would keep
        // them as they are.
        const auto spelled = std::find_if(Spellings.begin(), Spellings.end(),
                                          [c](const Spelling& s) { return s.letter == c; });
        if (spelled != Spellings.end()) {
            words.Letter(spelled->ascii);
        } else if (QChar::isMark(c)) {
            continue;
        } else if (QChar::isLetterOrNumber(c)) {
            // Letters and digits outside the table stay as themselves, in UTF-8.
            words.Letter(QString::fromUcs4(&c, 1).toStdString());
        } else if (c == '&') {
            words.Word("and");
        } else {
            words.Break();
        }
    }
    return words.Take();
}

bool IsArticle(std::string_view word) {
    return word == "the" || word == "a" || word == "an";
}

}  // namespace

std::vector<std::string> FoldWords(std::string_view text) {
    return IsAscii(text) ? FoldAscii(text) : FoldUnicode(text);
}

std::string JoinWithArticleLast(std::vector<std::string> words) {
    // Only with at least two words: "The" alone stays "the", while "The Who" becomes "who the".
    if (words.size() >= 2 && IsArticle(words.front())) {
        std::rotate(words.begin(), words.begin() + 1, words.end());
    }
    std::string key;
    for (const std::string& word : words) {
        if (!key.empty()) {
            key += ' ';
        }
        key += word;
    }
    return key;
}

std::string NameKey(std::string_view text) {
    return JoinWithArticleLast(FoldWords(text));
}

}  // namespace library
