// LRC and enhanced LRC.

#include <algorithm>

#include "author/lyrics/Readers.h"
#include "cdg/TrackGeometry.h"

namespace lyrics {

namespace {

struct Tag {
    std::string_view name;   // before the colon, for a [name:value] tag
    std::string_view value;  // after it
};

// The "[...]" at the start of `rest`; false when the text does not start with one.
bool TakeBracket(std::string_view& rest, std::string_view& inside) {
    // Only a bracket at the very start counts; with no "]" nothing is consumed.
    if (rest.empty() || rest.front() != '[') {
        return false;
    }
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) {
        return false;
    }
    inside = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
    return true;
}

// Only letters and '#', so a bracket with digits, spaces or punctuation in its name is never a
// tag.
bool IsTagName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#';
    });
}

// Reads an LRC text in one pass. Each line adds PieceLines to lines_, tags fill the title screen
// and offset_, and messages gather in result_. Read moves result_ out, so an instance serves one
// text.
class LrcReader {
public:
    ReadResult Read(std::string_view text) {
        const std::vector<std::string_view> lines = SplitLines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ReadLine(static_cast<int>(i + 1), lines[i]);
        }
        // The offset is applied only after every line is read, so an [offset:] tag anywhere moves
        // all lines; the last valid one wins.
        for (PieceLine& line : lines_) {
            Shift(line);
        }
        result_.song.lines = FinishLines(std::move(lines_));
        if (result_.song.lines.empty()) {
            result_.messages.push_back({0, "no timed lyrics found"});
        }
        return std::move(result_);
    }

private:
    void Message(int line, std::string text) {
        result_.messages.push_back({line, std::move(text)});
    }

    void ReadLine(int number, std::string_view line) {
        std::string_view rest = Trim(line);
        // A blank line asks for a new page. The flag stays set until a timed line with text takes
        // it, so several blank lines give one break.
        if (rest.empty()) {
            pageBreak_ = true;
            return;
        }
        std::vector<std::int64_t> times;
        std::string_view inside;
        while (TakeBracket(rest, inside)) {
            // Leading brackets are tried as times first, and a line may carry several. A time past
            // 24 hours drops the whole line.
            if (const auto time = ParseMinuteTime(Trim(inside))) {
                if (!TimeInRange(*time)) {
                    Message(number, "time [" + std::string(inside) + "] is past 24 hours");
                    return;
                }
                times.push_back(*time);
                continue;
            }
            const std::size_t colon = inside.find(':');
            const std::string_view name = inside.substr(0, colon);
            // A tag counts only before any time, and it ends the line. A bracket that is neither a
            // time nor such a tag drops the whole line.
            if (colon != std::string_view::npos && IsTagName(name) && times.empty()) {
                ReadTag(number, {name, Trim(inside.substr(colon + 1))});
                rest = Trim(rest);
                if (!rest.empty()) {
                    Message(number, "text after the tag [" + std::string(name) + ":] is not taken");
                }
                return;
            }
            Message(number, "[" + std::string(inside) + "] is not a time");
            return;
        }
        if (times.empty()) {
            Message(number, "a line without a time is not taken: \"" + std::string(rest) + "\"");
            return;
        }
        ReadTimedText(number, times, rest);
    }

    // Other tag names are ignored without a message.
    void ReadTag(int number, Tag tag) {
        if (SameLetters(tag.name, "ti")) {
            result_.song.titleScreen.title = std::string(tag.value);
        } else if (SameLetters(tag.name, "ar")) {
            result_.song.titleScreen.artist = std::string(tag.value);
        } else if (SameLetters(tag.name, "by")) {
            result_.song.titleScreen.credits = std::string(tag.value);
        } else if (SameLetters(tag.name, "offset")) {
            std::string_view value = tag.value;
            const bool negative = !value.empty() && value.front() == '-';
            if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
                value.remove_prefix(1);
            }
            const auto ms = Digits(value, 7);
            if (!ms) {
                Message(number, "[offset:" + std::string(tag.value) + "] is not milliseconds");
                return;
            }
            // A positive offset shows the lyrics sooner.
            offset_ = negative ? PacksFromMilliseconds(*ms) : -PacksFromMilliseconds(*ms);
        }
    }

    // The text after the line's times: plain, or with "<mm:ss.xx>" word times. A time ends
    // the text before it; where two times meet, the first ends the syllable before it and
    // the second starts the next.
    void ReadTimedText(int number, const std::vector<std::int64_t>& times, std::string_view rest) {
        PieceLine line;
        line.sourceLine = number;
        // The pending page break goes with this line; it is cleared below only if the line has
        // text.
        line.newPage = pageBreak_;
        if (const auto singer = TakeSingerMark(rest)) {
            line.singer = *singer;
        }
        Piece piece;
        piece.start = times.front();
        std::size_t at = 0;
        while (at < rest.size()) {
            const std::size_t open = rest.find('<', at);
            const std::size_t close = open == std::string_view::npos ? open : rest.find('>', open);
            const std::string_view inside = close == std::string_view::npos
                                                ? std::string_view()
                                                : rest.substr(open + 1, close - open - 1);
            const auto time =
                close == std::string_view::npos ? std::nullopt : ParseMinuteTime(Trim(inside));
            if (!time) {
                // A "<" that opens no time is text.
                const std::size_t upTo = open == std::string_view::npos ? rest.size() : open + 1;
                piece.text += rest.substr(at, upTo - at);
                at = upTo;
                continue;
            }
            piece.text += rest.substr(at, open - at);
            at = close + 1;
            std::int64_t when = *time;
            if (!TimeInRange(when)) {
                Message(number, "time <" + std::string(inside) + "> is past 24 hours");
                return;
            }
            // Word times never step back behind the current piece's start.
            if (when < piece.start) {
                Message(number, "time <" + std::string(inside) +
                                    "> is before the one before it; taken as that one");
                when = piece.start;
            }
            // Example: "[00:01.00]Hel<00:01.50>lo <00:02.00><00:02.10>world<00:03.00>" gives "Hel"
            // from 00:01.00, "lo " from 00:01.50 to 00:02.00, and "world" from 00:02.10 to
            // 00:03.00. Ends still unset, like that of "Hel", are filled by FinishLine.
            EndPiece(line, piece);
            piece.start = when;
        }
        EndPiece(line, piece);
        // A line of only times and blanks holds no lyric; it marks where the line before it ends.
        const bool empty = std::all_of(line.pieces.begin(), line.pieces.end(),
                                       [](const Piece& p) { return IsBlank(p.text); });
        if (empty) {
            EndPrevious(times.front());
            return;
        }
        pageBreak_ = false;
        // Each further line time repeats the line shifted by its distance from the first. A word
        // at <00:11.00> under [00:10.00][00:40.00] also sounds at 00:41.00.
        for (const std::int64_t time : times) {
            PieceLine copy = line;
            for (Piece& p : copy.pieces) {
                p.start += time - times.front();
                if (p.end != NoTime) {
                    p.end += time - times.front();
                }
            }
            lines_.push_back(std::move(copy));
        }
    }

    // The piece read so far becomes a piece of the line; an empty one marks where the
    // piece before it ends.
    static void EndPiece(PieceLine& line, Piece& piece) {
        if (!piece.text.empty()) {
            line.pieces.push_back(piece);
        } else if (!line.pieces.empty() && line.pieces.back().end == NoTime) {
            line.pieces.back().end = piece.start;
        }
        piece.text.clear();
    }

    // An empty timed line: where the singing of the line before it ends, and a break.
    void EndPrevious(std::int64_t time) {
        // Only the latest line read is ended, and only when it has no end yet and starts no later
        // than this time.
        if (!lines_.empty() && lines_.back().end == NoTime && lines_.back().Start() <= time) {
            lines_.back().end = time;
        }
    }

    // Moved by the offset, and held within the first 24 hours.
    std::int64_t Shifted(std::int64_t time) const {
        // A large negative offset piles early times up at 0.
        return time == NoTime ? NoTime
                              : std::clamp<std::int64_t>(time + offset_, 0, cdg::MaxTrackPacks);
    }

    void Shift(PieceLine& line) const {
        for (Piece& piece : line.pieces) {
            piece.start = Shifted(piece.start);
            piece.end = Shifted(piece.end);
        }
        line.end = Shifted(line.end);
    }

    ReadResult result_;
    std::vector<PieceLine> lines_;
    // Added to every time; negative for a positive file offset.
    std::int64_t offset_ = 0;
    // Set by a blank line, taken by the next timed line with text.
    bool pageBreak_ = false;
};

}  // namespace

ReadResult ReadLrc(std::string_view text) {
    return LrcReader().Read(text);
}

}  // namespace lyrics
