/*
 * Line splitting, trimming, ASCII case-blind matching, UTF-8 decoding and the LRC and ASS time
 * formats, with times counted in packs at 300 a second. Sequence is the one UTF-8 decoder:
 * CharacterStart, CharacterCount and CodePoints step through text with it, and each treats any
 * byte it refuses as one character. SecondsPart and Digits parse the pieces both time readers
 * share, and the writers round packs back to hundredths through CentisecondsFromPacks.
 */
#include "author/lyrics/LyricsText.h"

#include <cstdio>

namespace lyrics {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at` and its code point; 0 when the
// bytes there are not one.
std::size_t Sequence(std::string_view text, std::size_t at, char32_t& point) {
    // The lead byte gives the length, its payload bits and the smallest code point that length may
    // hold; a continuation byte, or a byte from 0xF8 up, is refused here.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused rather than read past the end.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(c)) {
            return 0;
        }
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms (C0 80 gives 0, below 0x80), points past U+10FFFF and UTF-16 surrogates are
    // refused; C3 A9 gives (3 << 6) | 0x29 = U+00E9.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    point = value;
    return length;
}

// "ss.xx" after the minutes (or "ss:xx", "ss.x", "ss.xxx", "ss"): packs, or nullopt.
std::optional<std::int64_t> SecondsPart(std::string_view text) {
    // With no "." or ":", mark is npos and the whole text is taken as seconds.
    const std::size_t mark = text.find_first_of(".:");
    const auto seconds = Digits(text.substr(0, mark), 2);
    // The seconds must be exactly two digits, so "5" is refused while "05" is taken.
    if (!seconds || *seconds > 59 || text.substr(0, mark).size() != 2) {
        return std::nullopt;
    }
    std::int64_t packs = *seconds * 300;
    if (mark == std::string_view::npos) {
        return packs;
    }
    const std::string_view fraction = text.substr(mark + 1);
    const auto value = Digits(fraction, 3);
    if (!value) {
        return std::nullopt;
    }
    // One digit is tenths at 30 packs each: "05.5" gives 1500 + 150 = 1650 packs. A mark with no
    // digits after it, as in "05.", fails in Digits above.
    if (fraction.size() == 1) {
        return packs + *value * 30;
    }
    if (fraction.size() == 2) {
        return packs + PacksFromCentiseconds(*value);
    }
    return packs + PacksFromMilliseconds(*value);
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            // An empty line between two line ends is kept as an empty view, but a final line end
            // adds no empty line: "a\r\n\nb" gives "a", "" and "b", and empty text gives no lines.
            lines.push_back(text.substr(begin, i - begin));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            begin = i + 1;
        }
    }
    if (begin < text.size()) {
        lines.push_back(text.substr(begin));
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, byte by byte, so UTF-8 letters must match exactly.
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool StartsWithLetters(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameLetters(text.substr(0, prefix.size()), prefix);
}

std::size_t CharacterStart(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    std::size_t start = at;
    // A character is at most four bytes; stray continuation bytes count alone.
    while (start > 0 && at - start < 3 && IsContinuation(static_cast<unsigned char>(text[start]))) {
        --start;
    }
    char32_t point = 0;
    const std::size_t length = Sequence(text, start, point);
    // The start is used only if a valid sequence from it reaches `at`; otherwise the byte stands
    // alone. In "é" (C3 A9), at 1 gives 0.
    return length != 0 && start + length > at ? start : at;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        char32_t point = 0;
        const std::size_t length = Sequence(text, at, point);
        // A refused byte moves on by one, so malformed text still ends the loop and each bad byte
        // counts once.
        at += length == 0 ? 1 : length;
    }
    return count;
}

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const std::size_t length = Sequence(text, at, point);
        points.push_back(length == 0 ? U'\uFFFD' : point);
        at += length == 0 ? 1 : length;
    }
    return points;
}

std::optional<std::int64_t> Digits(std::string_view text, std::size_t maxDigits) {
    // Empty text, too many digits, or any sign or space gives nullopt; the default of 9 digits
    // keeps the value far from overflowing.
    if (text.empty() || text.size() > maxDigits) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::int64_t PacksFromCentiseconds(std::int64_t centiseconds) {
    return centiseconds * 3;
}

std::int64_t PacksFromMilliseconds(std::int64_t milliseconds) {
    // Rounds half up, one pack being 10/3 ms: 1000 ms gives 3005 / 10 = 300 packs, and 5 ms gives
    // 2.
    return (milliseconds * 3 + 5) / 10;
}

std::int64_t CentisecondsFromPacks(std::int64_t packs) {
    // Rounds to the nearest hundredth: 4 packs (1.33) give 1, and 5 packs (1.67) give 2.
    return (packs + 1) / 3;
}

std::optional<std::int64_t> ParseMinuteTime(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // Everything after the first colon goes to SecondsPart, so "mm:ss:xx" takes its second colon
    // as the fraction mark.
    const auto minutes = Digits(text.substr(0, colon), 4);
    const auto rest = SecondsPart(text.substr(colon + 1));
    if (!minutes || !rest) {
        return std::nullopt;
    }
    // A minute is 18000 packs: "01:02.50" gives 18000 + 600 + 150 = 18750.
    return *minutes * 18000 + *rest;
}

std::string MinuteTimeText(std::int64_t packs) {
    // Negative times are written as zero, and minutes past 99 simply take more digits; 18750 packs
    // give (18751) / 3 = 6250 hundredths, "01:02.50".
    const std::int64_t centiseconds = CentisecondsFromPacks(packs < 0 ? 0 : packs);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld",
                  static_cast<long long>(centiseconds / 6000),
                  static_cast<long long>(centiseconds / 100 % 60),
                  static_cast<long long>(centiseconds % 100));
    return text;
}

std::optional<std::int64_t> ParseHourTime(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // Hours take one or two digits, and the minutes must be exactly two digits before the second
    // colon.
    const auto hours = Digits(text.substr(0, colon), 2);
    const std::string_view rest = text.substr(colon + 1);
    const std::size_t second = rest.find(':');
    if (!hours || second != 2) {
        return std::nullopt;
    }
    const auto minutes = Digits(rest.substr(0, 2), 2);
    const std::string_view seconds = rest.substr(3);
    // Seconds with a fraction after "." only; the minutes' own colon is taken.
    if (!minutes || *minutes > 59 || seconds.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    const auto packs = SecondsPart(seconds);
    if (!packs) {
        return std::nullopt;
    }
    // "1:02:03.45" gives 62 × 18000 + 900 + 135 = 1117035 packs.
    return (*hours * 60 + *minutes) * 18000 + *packs;
}

std::string HourTimeText(std::int64_t packs) {
    const std::int64_t centiseconds = CentisecondsFromPacks(packs < 0 ? 0 : packs);
    char text[32];
    // The hours are not padded, so 0 packs give "0:00:00.00".
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld",
                  static_cast<long long>(centiseconds / 360000),
                  static_cast<long long>(centiseconds / 6000 % 60),
                  static_cast<long long>(centiseconds / 100 % 60),
                  static_cast<long long>(centiseconds % 100));
    return text;
}

std::string MessageText(const ReadMessage& message) {
    return message.line > 0 ? std::to_string(message.line) + ": " + message.text : message.text;
}

}  // namespace lyrics
