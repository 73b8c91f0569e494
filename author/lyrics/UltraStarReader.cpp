// UltraStar song files: notes in beats after a gap, one line between each "-".

#include <algorithm>
#include <cmath>
#include <map>

#include "author/lyrics/Readers.h"

namespace lyrics {

namespace {

struct Note {
    int number = 0;
    std::int64_t beat = 0;
    std::int64_t length = 0;
    std::string text;
};

struct NoteLine {
    std::vector<Note> notes;
    Singer singer = Singer::One;
    int number = 0;
};

// "300", "300.5" or "300,5"; nullopt for anything else.
std::optional<double> Decimal(std::string_view text) {
    // Worked case: "2.05" gives whole 2 and fraction "05" read as 5, divided by 10 to the
    // fraction's length 2, so 2.05; the fraction's digit count, not its value, sets the scale.
    text = Trim(text);
    const std::size_t mark = text.find_first_of(".,");
    const auto whole = Digits(text.substr(0, mark), 9);
    if (!whole) {
        return std::nullopt;
    }
    double value = static_cast<double>(*whole);
    if (mark != std::string_view::npos) {
        const std::string_view fraction = text.substr(mark + 1);
        const auto digits = Digits(fraction, 6);
        if (!digits) {
            return std::nullopt;
        }
        value +=
            static_cast<double>(*digits) / std::pow(10.0, static_cast<double>(fraction.size()));
    }
    return value;
}

// A whole number that may be negative, up to nine digits.
std::optional<std::int64_t> Signed(std::string_view text) {
    // Only a leading minus is taken; a plus sign is not.
    const bool negative = !text.empty() && text.front() == '-';
    const auto value = Digits(negative ? text.substr(1) : text, 9);
    if (!value) {
        return std::nullopt;
    }
    return negative ? -*value : *value;
}

// The next field up to a space; the rest starts after that one space.
std::string_view Field(std::string_view& rest) {
    // Leading spaces are skipped, but only the one space after the field is consumed: for " 10 4
    // 60  la" the three numbers come out and " la" is left, keeping the syllable's own leading
    // space.
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    const std::size_t space = rest.find(' ');
    const std::string_view field = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return field;
}

class UltraStarReader {
public:
    ReadResult Read(std::string_view text) {
        const std::vector<std::string_view> lines = SplitLines(text);
        // Lines after an "E" line are not read.
        for (std::size_t i = 0; i < lines.size() && !ended_; ++i) {
            std::string_view line = lines[i];
            // A UTF-8 byte order mark on the first line is dropped.
            if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") {
                line.remove_prefix(3);
            }
            ReadLine(static_cast<int>(i + 1), line);
        }
        // The file need not end with a break, so the last line is closed here.
        CloseLine();
        // Checked after reading because the header may come anywhere; without it the result keeps
        // the messages and title fields but no lines.
        if (!bpm_ || *bpm_ <= 0) {
            Message(0, "#BPM is missing or not a number above 0: the notes cannot be timed");
            return std::move(result_);
        }
        std::vector<PieceLine> timed;
        for (const NoteLine& line : noteLines_) {
            if (auto pieces = Time(line)) {
                timed.push_back(std::move(*pieces));
            }
        }
        MergeBoth(timed);
        // Duets are merged before FinishLines sees the lines.
        result_.song.lines = FinishLines(std::move(timed));
        if (result_.song.lines.empty()) {
            Message(0, "no notes with syllables found");
        }
        return std::move(result_);
    }

private:
    void Message(int line, std::string text) {
        result_.messages.push_back({line, std::move(text)});
    }

    void ReadLine(int number, std::string_view line) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty()) {
            return;
        }
        const char kind = trimmed.front();
        if (kind == '#') {
            ReadHeader(number, trimmed.substr(1));
        } else if (kind == ':' || kind == '*' || kind == 'F' || kind == 'R' || kind == 'G') {
            // All five note kinds are read alike; the rest is cut from the untrimmed line so that
            // spaces around the syllable survive.
            ReadNote(number, line.substr(line.find(kind) + 1));
        } else if (kind == '-') {
            ReadBreak(number, trimmed.substr(1));
        } else if (kind == 'P' && Digits(Trim(trimmed.substr(1)), 1)) {
            // The open line is closed so that no line mixes parts.
            CloseLine();
            const std::int64_t part = *Digits(Trim(trimmed.substr(1)), 1);
            if (part < 1 || part > 3) {
                Message(number, "no duet part " + std::to_string(part) + " (P1, P2 or P3)");
            }
            // An unknown part such as P0 is reported and still read as part one; the relative
            // offset starts over for each part.
            singer_ = part == 2 ? Singer::Two : part == 3 ? Singer::Both : Singer::One;
            offset_ = 0;
        } else if (kind == 'E' && trimmed.size() == 1) {
            // Only a lone "E" ends the song; any longer word starting with E is reported as
            // unknown.
            ended_ = true;
        } else {
            Message(number, "not a note, line break or header: \"" + std::string(trimmed) + "\"");
        }
    }

    void ReadHeader(int number, std::string_view header) {
        const std::size_t colon = header.find(':');
        if (colon == std::string_view::npos) {
            Message(number, "a header without \":\"");
            return;
        }
        // Keys match without regard to case; unknown keys are ignored, and a repeated key replaces
        // the earlier value.
        const std::string_view key = Trim(header.substr(0, colon));
        const std::string_view value = Trim(header.substr(colon + 1));
        if (SameLetters(key, "TITLE")) {
            result_.song.titleScreen.title = std::string(value);
        } else if (SameLetters(key, "ARTIST")) {
            result_.song.titleScreen.artist = std::string(value);
        } else if (SameLetters(key, "CREATOR")) {
            result_.song.titleScreen.credits = std::string(value);
        } else if (SameLetters(key, "BPM")) {
            // A bad BPM replaces any earlier good one, so Read later stops at the missing-BPM
            // message.
            bpm_ = Decimal(value);
            if (!bpm_ || *bpm_ <= 0) {
                Message(number, "#BPM \"" + std::string(value) + "\" is not a number above 0");
            }
        } else if (SameLetters(key, "GAP")) {
            // Decimal takes no sign, so the minus is handled here; a bad gap keeps the previous
            // value.
            const bool negative = !value.empty() && value.front() == '-';
            const auto gap = Decimal(negative ? value.substr(1) : value);
            if (!gap) {
                Message(number, "#GAP \"" + std::string(value) + "\" is not milliseconds");
            } else {
                gapMs_ = negative ? -*gap : *gap;
            }
        } else if (SameLetters(key, "RELATIVE")) {
            // Takes effect for the breaks that follow it.
            relative_ = SameLetters(value, "yes");
        }
    }

    void ReadNote(int number, std::string_view rest) {
        const auto beat = Signed(Field(rest));
        const auto length = Signed(Field(rest));
        const auto pitch = Signed(Field(rest));
        // The pitch is checked but not kept.
        if (!beat || !length || !pitch) {
            Message(number, "a note needs a start, a length and a pitch in whole beats");
            return;
        }
        if (*length < 0) {
            Message(number, "a note of negative length");
            return;
        }
        // The syllable is everything after the pitch's one following space, so it may be only
        // spaces.
        if (rest.empty()) {
            Message(number, "a note without a syllable");
            return;
        }
        // In relative mode the beat is counted from the offset that the breaks so far have built
        // up.
        current_.notes.push_back({number, *beat + offset_, *length, std::string(rest)});
        // Number 0 marks a line with no note yet, so singer and source line come from its first
        // note.
        if (current_.number == 0) {
            current_.number = number;
            current_.singer = singer_;
        }
    }

    void ReadBreak(int number, std::string_view rest) {
        const auto first = Signed(Field(rest));
        const std::string_view secondText = Field(rest);
        // "- 20" and "- 20 24" are both breaks; with one number it serves as both.
        const auto second = secondText.empty() ? first : Signed(secondText);
        if (!first || !second) {
            Message(number, "a line break needs a beat");
        } else if (relative_) {
            // Example: relative, "- 8 12" adds 12, so a following note at beat 0 is placed at beat
            // 12.
            offset_ += *second;
        }
        // The line is closed even when the break's numbers are bad.
        CloseLine();
    }

    void CloseLine() {
        // Lines without notes are dropped.
        if (!current_.notes.empty()) {
            noteLines_.push_back(std::move(current_));
        }
        current_ = NoteLine();
    }

    std::int64_t Packs(double beat) const {
        // Beats are quarter beats, so ms = gap + beat * 60000 / (4 * bpm); at 0.3 packs a ms, bpm
        // 300, gap 1000 and beat 40 give 3000 ms, pack 900.
        const double ms = gapMs_ + beat * 15000.0 / *bpm_;
        // The clamp keeps llround in range; any time before the start becomes -1.
        return static_cast<std::int64_t>(std::llround(std::clamp(ms * 0.3, -1.0, 1e12)));
    }

    std::optional<PieceLine> Time(const NoteLine& line) {
        PieceLine timed;
        timed.singer = line.singer;
        timed.sourceLine = line.number;
        // Tracks the latest start in the line, so starts never go backwards within it.
        std::int64_t last = 0;
        for (const Note& note : line.notes) {
            std::int64_t start = Packs(static_cast<double>(note.beat));
            const std::int64_t end = Packs(static_cast<double>(note.beat + note.length));
            if (!TimeInRange(start) || !TimeInRange(end)) {
                Message(note.number, "the note lies before the start or past 24 hours");
                continue;
            }
            if (start < last) {
                Message(note.number, "the note starts before the one before it");
                // An out-of-order note is moved up to the previous start, not dropped.
                start = last;
            }
            last = start;
            // A "~" that opens the line has nothing to extend and is kept as a syllable.
            if (Trim(note.text) == "~" && !timed.pieces.empty()) {
                // Held on: the syllable before it lasts longer.
                timed.pieces.back().end = std::max(timed.pieces.back().end, end);
                continue;
            }
            // The end is raised to the start when the start was moved past it.
            timed.pieces.push_back({note.text, start, std::max(start, end)});
        }
        if (timed.pieces.empty()) {
            return std::nullopt;
        }
        return timed;
    }

    // The same line sung by both parts of a duet at the same time is one line for both.
    static void MergeBoth(std::vector<PieceLine>& lines) {
        const auto same = [](const PieceLine& a, const PieceLine& b) {
            // Lines match only with the same syllables in the same order, each starting within one
            // pack of its partner.
            if (a.pieces.size() != b.pieces.size()) {
                return false;
            }
            for (std::size_t i = 0; i < a.pieces.size(); ++i) {
                if (a.pieces[i].text != b.pieces[i].text ||
                    std::abs(a.pieces[i].start - b.pieces[i].start) > 1) {
                    return false;
                }
            }
            return true;
        };
        std::multimap<std::int64_t, std::size_t> firstPart;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].singer == Singer::One) {
                // Only part-one lines are indexed, by start pack, for the part-two lines to look
                // up.
                firstPart.emplace(lines[i].Start(), i);
            }
        }
        std::vector<bool> merged(lines.size(), false);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].singer != Singer::Two) {
                continue;
            }
            const std::int64_t start = lines[i].Start();
            // Candidates start within one pack either side of the part-two line's start.
            for (auto it = firstPart.lower_bound(start - 1);
                 it != firstPart.end() && it->first <= start + 1; ++it) {
                PieceLine& partner = lines[it->second];
                // The singer is checked again because an earlier merge may have turned this line
                // into Both, so each part-one line takes at most one partner.
                if (partner.singer == Singer::One && same(lines[i], partner)) {
                    partner.singer = Singer::Both;
                    merged[i] = true;
                    break;
                }
            }
        }
        // Merged part-two lines are removed; every other line keeps its order.
        std::vector<PieceLine> kept;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!merged[i]) {
                kept.push_back(std::move(lines[i]));
            }
        }
        lines = std::move(kept);
    }

    ReadResult result_;
    std::vector<NoteLine> noteLines_;
    NoteLine current_;
    std::optional<double> bpm_;
    double gapMs_ = 0;
    bool relative_ = false;
    bool ended_ = false;
    Singer singer_ = Singer::One;
    // The beat offset added to notes in relative mode, grown by each break and reset for each duet
    // part.
    std::int64_t offset_ = 0;
};

}  // namespace

ReadResult ReadUltraStar(std::string_view text) {
    return UltraStarReader().Read(text);
}

}  // namespace lyrics
