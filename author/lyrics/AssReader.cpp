// ASS and SSA subtitles with karaoke times.

#include <algorithm>

#include "author/lyrics/Readers.h"

namespace lyrics {

namespace {

// The views point into the text passed to Read and are only valid while that text lives; events
// are kept no longer than one Read call.
struct Event {
    int number = 0;  // line in the file
    bool comment = false;
    std::string_view start;
    std::string_view end;
    std::string_view style;
    std::string_view name;
    std::string_view effect;
    std::string_view text;
};

// The columns of an event line, as the section's Format line orders them.
struct Columns {
    // These names apply when an Events section has no Format line; a Format line replaces them.
    std::vector<std::string> names{"Layer",   "Start",   "End",     "Style",  "Name",
                                   "MarginL", "MarginR", "MarginV", "Effect", "Text"};

    // The first name that matches under SameLetters wins; -1 means the column is absent.
    int Index(std::string_view name) const {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (SameLetters(names[i], name)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

std::vector<std::string_view> SplitFields(std::string_view text, std::size_t count) {
    // Cuts at most count - 1 commas and trims those fields; the rest becomes the last field whole.
    // With count 3, "a, b,c,d" gives "a", "b", "c,d"; a line with fewer commas gives fewer fields.
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos) {
            break;
        }
        fields.push_back(Trim(text.substr(0, comma)));
        text.remove_prefix(comma + 1);
    }
    fields.push_back(text);  // the text keeps its commas and spaces
    return fields;
}

// A karaoke tag at `at` (just after a backslash): its length in hundredths, and how far
// the tag reaches; false for any other tag.
bool KaraokeTag(std::string_view block, std::size_t at, std::int64_t& centiseconds,
                std::size_t& next) {
    std::size_t digits = at;
    // "kf" and "ko" are tested before a lone 'k' or 'K', so in "kf50" the digits start after the
    // 'f'.
    if (block.substr(at, 2) == "kf" || block.substr(at, 2) == "ko") {
        digits = at + 2;
    } else if (at < block.size() && (block[at] == 'k' || block[at] == 'K')) {
        digits = at + 1;
    } else {
        return false;
    }
    std::size_t end = digits;
    while (end < block.size() && block[end] >= '0' && block[end] <= '9') {
        ++end;
    }
    const auto value = Digits(block.substr(digits, end - digits), 7);
    if (!value) {
        return false;
    }
    // A fraction of a hundredth is dropped.
    if (end < block.size() && block[end] == '.') {
        ++end;
        while (end < block.size() && block[end] >= '0' && block[end] <= '9') {
            ++end;
        }
    }
    centiseconds = *value;
    next = end;
    return true;
}

class AssReader {
public:
    ReadResult Read(std::string_view text) {
        const std::vector<std::string_view> lines = SplitLines(text);
        std::string section;
        Columns columns;
        std::vector<Event> events;
        // Each line is numbered from 1 for messages; number 0 is used for messages about the file
        // as a whole.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int number = static_cast<int>(i + 1);
            std::string_view line = Trim(lines[i]);
            // A UTF-8 byte order mark at the start of the first line is dropped, so a section
            // header there is still recognised.
            if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") {
                line.remove_prefix(3);
            }
            if (line.empty() || line.front() == ';') {
                continue;
            }
            // Lines are read as keys only in the Script Info and Events sections; keys in other
            // sections are passed over.
            if (line.front() == '[' && line.back() == ']') {
                section = std::string(line.substr(1, line.size() - 2));
                continue;
            }
            const std::size_t colon = line.find(':');
            // A line without a colon is reported in any section, including sections that are
            // otherwise not read.
            if (colon == std::string_view::npos) {
                Message(number, "not a \"Key: value\" line");
                continue;
            }
            const std::string_view key = Trim(line.substr(0, colon));
            const std::string_view value = Trim(line.substr(colon + 1));
            if (SameLetters(section, "Script Info")) {
                if (SameLetters(key, "Title")) {
                    result_.song.titleScreen.title = std::string(value);
                } else if (SameLetters(key, "Artist")) {
                    result_.song.titleScreen.artist = std::string(value);
                } else if (SameLetters(key, "Original Script")) {
                    result_.song.titleScreen.credits = std::string(value);
                }
            } else if (SameLetters(section, "Events")) {
                if (SameLetters(key, "Format")) {
                    // Up to 64 column names, each trimmed.
                    columns.names.clear();
                    for (const std::string_view name : SplitFields(value, 64)) {
                        columns.names.emplace_back(Trim(name));
                    }
                } else if (SameLetters(key, "Dialogue") || SameLetters(key, "Comment")) {
                    if (auto event = ReadEvent(number, columns, value)) {
                        // Comment lines are kept as events too, because TakeEvents may take them
                        // when karaoke effects are marked.
                        event->comment = SameLetters(key, "Comment");
                        events.push_back(*event);
                    }
                }
            }
        }
        // Marking depends on every event, so events are taken only after the whole file has been
        // read.
        TakeEvents(events);
        // Events are taken once all are read: their messages join the others in line order.
        std::stable_sort(
            result_.messages.begin(), result_.messages.end(),
            [](const ReadMessage& a, const ReadMessage& b) { return a.line < b.line; });
        result_.song.lines = FinishLines(std::move(lines_));
        if (result_.song.lines.empty()) {
            Message(0, "no Dialogue lines with text found");
        }
        // The result is moved out, so a reader serves one Read; ReadAss makes a new one for each
        // call.
        return std::move(result_);
    }

private:
    void Message(int line, std::string text) {
        result_.messages.push_back({line, std::move(text)});
    }

    std::optional<Event> ReadEvent(int number, const Columns& columns, std::string_view value) {
        // The line is split into exactly as many fields as the Format line names, so a final Text
        // keeps its commas.
        const std::vector<std::string_view> fields = SplitFields(value, columns.names.size());
        // A column the Format line lacks reads as an empty view.
        const auto field = [&](std::string_view name) -> std::string_view {
            const int index = columns.Index(name);
            return index >= 0 && static_cast<std::size_t>(index) < fields.size()
                       ? fields[static_cast<std::size_t>(index)]
                       : std::string_view();
        };
        // The event is rejected when its field count differs from the Format line, or when the
        // Format line names no Text or no Start.
        if (fields.size() != columns.names.size() || columns.Index("Text") < 0 ||
            columns.Index("Start") < 0) {
            Message(number, "the line has fewer fields than the Format line names");
            return std::nullopt;
        }
        Event event;
        event.number = number;
        event.start = field("Start");
        event.end = field("End");
        event.style = field("Style");
        event.name = field("Name");
        event.effect = field("Effect");
        event.text = field("Text");
        return event;
    }

    // Files whose karaoke was turned into effects keep the timed lines as "karaoke" lines
    // (often as comments); the "fx" lines made from them are not lyrics.
    void TakeEvents(const std::vector<Event>& events) {
        // When any event has the Effect "karaoke", only those events are taken, comments included;
        // otherwise comments and "fx" or "template" events are dropped.
        const bool marked = std::any_of(events.begin(), events.end(), [](const Event& e) {
            return SameLetters(Trim(e.effect), "karaoke");
        });
        for (const Event& event : events) {
            const std::string_view effect = Trim(event.effect);
            if (marked ? !SameLetters(effect, "karaoke")
                       : event.comment || SameLetters(effect, "fx") ||
                             SameLetters(effect, "template")) {
                continue;
            }
            TakeEvent(event);
        }
    }

    void TakeEvent(const Event& event) {
        const auto start = ParseHourTime(Trim(event.start));
        // The end is optional: a bad end only changes how ShareTime shares the line's time.
        const auto end = ParseHourTime(Trim(event.end));
        if (!start || !TimeInRange(*start)) {
            Message(event.number, "Start \"" + std::string(event.start) + "\" is not a time");
            return;
        }
        PieceLine first;
        first.sourceLine = event.number;
        // The singer comes from Name, then from Style, and otherwise is Singer::One.
        first.singer =
            SingerFromName(event.name).value_or(SingerFromName(event.style).value_or(Singer::One));
        std::vector<PieceLine> lines{first};
        std::int64_t time = *start;
        bool karaoke = false;
        Piece piece;
        piece.start = time;
        // Adds the piece to the current screen line only when it has text; its times stay until
        // the next karaoke tag sets them.
        const auto endPiece = [&] {
            if (!piece.text.empty()) {
                lines.back().pieces.push_back(piece);
            }
            piece.text.clear();
        };
        const std::string_view text = event.text;
        for (std::size_t at = 0; at < text.size();) {
            if (text[at] == '{') {
                const std::size_t close = text.find('}', at);
                // An unclosed '{' takes the rest of the text as its block.
                const std::string_view block =
                    text.substr(at + 1, close == std::string_view::npos ? close : close - at - 1);
                for (std::size_t b = block.find('\\'); b != std::string_view::npos;
                     b = block.find('\\', b + 1)) {
                    std::int64_t centiseconds = 0;
                    std::size_t next = 0;
                    // Each karaoke tag closes the piece before it and opens a new one lasting the
                    // tag's length. From start S, "{\k50}Hel{\k30}lo" gives "Hel" from S to S +
                    // P(50) and "lo" from there for P(30) more, where P is PacksFromCentiseconds.
                    if (KaraokeTag(block, b + 1, centiseconds, next)) {
                        endPiece();
                        karaoke = true;
                        piece.start = time;
                        time += PacksFromCentiseconds(centiseconds);
                        piece.end = time;
                    }
                }
                at = close == std::string_view::npos ? text.size() : close + 1;
            } else if (text[at] == '\\' && at + 1 < text.size() &&
                       (text[at + 1] == 'N' || text[at + 1] == 'n' || text[at + 1] == 'h')) {
                if (text[at + 1] == 'N') {
                    endPiece();
                    // A new screen line keeps the first line's source line and singer, with no
                    // pieces.
                    PieceLine next = first;
                    lines.push_back(next);
                } else {
                    // \n and \h add space characters to the piece instead of breaking the line.
                    piece.text += text[at + 1] == 'h' ? "\xC2\xA0" : " ";
                }
                at += 2;
            } else {
                piece.text += text[at];
                ++at;
            }
        }
        endPiece();
        if (!karaoke) {
            // Only lines without karaoke tags share their time; the end is used only if it parsed
            // and lies after the start.
            ShareTime(lines, *start, end && *end > *start ? *end : NoTime);
        }
        // Checked after the karaoke lengths are added, since these can carry the time past the
        // event's end.
        if (!TimeInRange(time)) {
            Message(event.number, "the karaoke times run past 24 hours");
            return;
        }
        // Screen lines whose pieces are all blank are dropped.
        for (PieceLine& line : lines) {
            if (std::any_of(line.pieces.begin(), line.pieces.end(),
                            [](const Piece& p) { return !IsBlank(p.text); })) {
                lines_.push_back(std::move(line));
            }
        }
    }

    // A line timed only as a whole: its pieces (one a screen line) share its time by
    // characters; without an end each is held as long as LongestHold allows.
    static void ShareTime(std::vector<PieceLine>& lines, std::int64_t start, std::int64_t end) {
        // Counts trimmed characters over all pieces of every screen line, so each piece's share
        // follows its length.
        std::int64_t total = 0;
        for (const PieceLine& line : lines) {
            for (const Piece& p : line.pieces) {
                total += static_cast<std::int64_t>(CharacterCount(Trim(p.text)));
            }
        }
        std::int64_t done = 0;
        for (PieceLine& line : lines) {
            for (Piece& p : line.pieces) {
                if (end == NoTime) {
                    p.start = start;
                    p.end = NoTime;
                    continue;
                }
                // From 100 to 200 with pieces "ab" and "cde", the total is 5, so "ab" runs 100 to
                // 140 and "cde" 140 to 200; max(total, 1) keeps an all-blank line from dividing by
                // zero.
                p.start = start + (end - start) * done / std::max<std::int64_t>(total, 1);
                done += static_cast<std::int64_t>(CharacterCount(Trim(p.text)));
                p.end = start + (end - start) * done / std::max<std::int64_t>(total, 1);
            }
        }
    }

    ReadResult result_;
    // Screen lines gathered from all taken events, handed to FinishLines at the end of Read.
    std::vector<PieceLine> lines_;
};

}  // namespace

ReadResult ReadAss(std::string_view text) {
    return AssReader().Read(text);
}

}  // namespace lyrics
