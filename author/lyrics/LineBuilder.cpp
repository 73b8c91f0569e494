/*
 * Turns the pieces a lyrics reader collects into finished lines of syllables. FinishLines orders
 * the lines by start and hands each the start of the next timed line. FinishLine then fills each
 * missing piece end, and AppendPiece splits a piece into one syllable a word, sharing its time by
 * characters. The singer helpers read and write the short marks that can begin a line, and
 * TimeInRange bounds every time a reader accepts.
 */
#include "author/lyrics/LineBuilder.h"

#include <algorithm>

#include "cdg/TrackGeometry.h"

namespace lyrics {

namespace {

constexpr std::int64_t HoldPerCharacter = 90;  // 0.3 s
constexpr std::int64_t ShortestHold = 300;     // 1 s

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits at runs of spaces and tabs. Leading, trailing and repeated blanks give no empty words,
// and blank text gives none.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
        const std::size_t begin = at;
        while (at < text.size() && !IsSpace(text[at])) {
            ++at;
        }
        if (at > begin) {
            words.push_back(text.substr(begin, at - begin));
        }
    }
    return words;
}

// Appends the piece's words as syllables, sharing [start, end] by characters.
void AppendPiece(Line& line, const Piece& piece, std::int64_t start, std::int64_t end) {
    const std::string_view text = piece.text;
    // A leading blank means this piece starts a new word, so it closes the syllable before it,
    // even when the piece holds no word at all.
    if (!text.empty() && IsSpace(text.front()) && !line.syllables.empty()) {
        line.syllables.back().wordEnd = true;
    }
    const std::vector<std::string_view> words = Words(text);
    std::int64_t total = 0;
    for (const std::string_view word : words) {
        total += static_cast<std::int64_t>(CharacterCount(word));
    }
    std::int64_t done = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        Syllable syllable;
        syllable.text = std::string(words[i]);
        if (start != NoTime) {
            // Each syllable runs from the share of characters before it to the share that includes
            // it, so the last one ends exactly at `end`. For "hello world" over 0..100, total is
            // 10, so "hello" gets 0..50 and "world" gets 50..100. The max with 1 only guards the
            // division.
            syllable.start = start + (end - start) * done / std::max<std::int64_t>(total, 1);
            done += static_cast<std::int64_t>(CharacterCount(words[i]));
            syllable.end = start + (end - start) * done / std::max<std::int64_t>(total, 1);
        }
        // Only the last word can run on: pieces "lo" then "ve" stay one word, because "lo" does
        // not end in a blank.
        syllable.wordEnd = i + 1 < words.size() || IsSpace(text.back());
        line.syllables.push_back(std::move(syllable));
    }
}

}  // namespace

// For example, "hello" gives max(300, 5 × 90) = 450 packs, while three characters or fewer get the
// 300 floor.
std::int64_t LongestHold(std::string_view text) {
    return std::max(ShortestHold,
                    HoldPerCharacter * static_cast<std::int64_t>(CharacterCount(Trim(text))));
}

Line FinishLine(const PieceLine& source, std::int64_t nextStart) {
    Line line;
    line.singer = source.singer;
    line.newPage = source.newPage;
    const std::vector<Piece>& pieces = source.pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        std::int64_t start = piece.start;
        std::int64_t end = piece.end;
        if (start != NoTime && end == NoTime) {
            if (i + 1 < pieces.size() && pieces[i + 1].start != NoTime) {
                end = pieces[i + 1].start;
            } else {
                // Example: start 1000, "hello", no line end, next line at 1200. The hold gives
                // 1450 and the next start cuts it to 1200. A line end at or after the start
                // replaces the hold outright. A next start can only shorten it, and either one is
                // ignored when it lies before the start.
                end = start + LongestHold(piece.text);
                if (source.end != NoTime && source.end >= start) {
                    end = source.end;
                } else if (nextStart != NoTime && nextStart >= start) {
                    end = std::min(end, nextStart);
                }
            }
        }
        if (start != NoTime) {
            // An end before its start becomes a syllable of no length, and no end passes
            // MaxTrackPacks unless the start already does.
            end = std::clamp(end, start, std::max(start, cdg::MaxTrackPacks));
        }
        AppendPiece(line, piece, start, end);
    }
    if (!line.syllables.empty()) {
        line.syllables.back().wordEnd = false;
    }
    return line;
}

std::vector<Line> FinishLines(std::vector<PieceLine> lines) {
    // An untimed line sorts as if it started with the line before it.
    std::vector<std::int64_t> keys(lines.size(), NoTime);
    // Carries the latest timed start forward; lines before any timed line keep NoTime.
    std::int64_t last = NoTime;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Start() != NoTime) {
            last = lines[i].Start();
        }
        keys[i] = last;
    }
    std::vector<std::size_t> order(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // stable_sort keeps file order among equal keys, which puts an untimed line straight after the
    // line it followed.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // The start of the first timed line after each one.
    std::vector<std::int64_t> nextStarts(order.size(), NoTime);
    // Walks backward: each entry takes the next position's start when timed, else that position's
    // own entry. Starts 100, untimed, 300 give 300, 300, NoTime.
    for (std::size_t k = order.size(); k-- > 1;) {
        const std::int64_t start = lines[order[k]].Start();
        nextStarts[k - 1] = start != NoTime ? start : nextStarts[k];
    }
    std::vector<Line> finished;
    for (std::size_t k = 0; k < order.size(); ++k) {
        Line line = FinishLine(lines[order[k]], nextStarts[k]);
        // An empty line is dropped and its page break passes to the next line in sorted order.
        // That line is still unfinished, since lines are finished in this same order.
        if (!line.syllables.empty()) {
            finished.push_back(std::move(line));
        } else if (line.newPage && k + 1 < order.size()) {
            lines[order[k + 1]].newPage = true;
        }
    }
    return finished;
}

std::optional<Singer> SingerFromName(std::string_view name) {
    name = Trim(name);
    struct Known {
        std::string_view name;
        Singer singer;
    };
    static constexpr Known Names[] = {
        {"P1", Singer::One},       {"P2", Singer::Two},      {"P3", Singer::Both},
        {"P1+P2", Singer::Both},   {"P1&P2", Singer::Both},  {"M", Singer::One},
        {"F", Singer::Two},        {"D", Singer::Both},      {"Singer1", Singer::One},
        {"Singer 1", Singer::One}, {"Singer2", Singer::Two}, {"Singer 2", Singer::Two},
        {"Both", Singer::Both},    {"Duet", Singer::Both},
    };
    for (const Known& known : Names) {
        if (SameLetters(name, known.name)) {
            return known.singer;
        }
    }
    return std::nullopt;
}

std::optional<Singer> TakeSingerMark(std::string_view& text) {
    const std::string_view trimmed = Trim(text);
    const std::size_t colon = trimmed.find(':');
    // Marks are short and come first; "Da: ..." or a time is not one.
    if (colon == std::string_view::npos || colon == 0 || colon > 5) {
        return std::nullopt;
    }
    const auto singer = SingerFromName(trimmed.substr(0, colon));
    const std::string_view name = trimmed.substr(0, colon);
    // "Both" and "Duet" name a singer but are not taken as marks. On any refusal `text` stays as
    // it was.
    if (!singer || SameLetters(name, "Both") || SameLetters(name, "Duet")) {
        return std::nullopt;
    }
    text = Trim(trimmed.substr(colon + 1));
    return singer;
}

// A line without a mark reads back as singer one, and "P1+P2" reads back as both.
std::string SingerMark(Singer singer) {
    switch (singer) {
        case Singer::Two:
            return "P2: ";
        case Singer::Both:
            return "P1+P2: ";
        case Singer::One:
            break;
    }
    return "";
}

bool TimeInRange(std::int64_t packs) {
    return packs >= 0 && packs <= cdg::MaxTrackPacks;
}

}  // namespace lyrics
