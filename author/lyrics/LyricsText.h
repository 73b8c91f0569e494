#pragma once
// Small text helpers the lyrics readers and writers share: lines, trimming, UTF-8
// characters and the times of timed lyrics.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lyrics {

// The lines of a text, split at LF, CR LF or a lone CR; no line holds a line end.
std::vector<std::string_view> SplitLines(std::string_view text);

// Without spaces and tabs at either end.
std::string_view Trim(std::string_view text);
bool IsBlank(std::string_view text);

// ASCII letters compared without case.
bool SameLetters(std::string_view a, std::string_view b);
bool StartsWithLetters(std::string_view text, std::string_view prefix);

// UTF-8: the start of the character that holds byte `at` (or the text's length).
std::size_t CharacterStart(std::string_view text, std::size_t at);
// Characters (not bytes) of a UTF-8 text; a stray byte counts as one.
std::size_t CharacterCount(std::string_view text);
// The code points of a UTF-8 text; a malformed sequence gives U+FFFD for its first byte.
std::vector<char32_t> CodePoints(std::string_view text);

// A whole number made only of ASCII digits, at most `maxDigits` of them.
std::optional<std::int64_t> Digits(std::string_view text, std::size_t maxDigits = 9);

// Packs from seconds and hundredths (or thousandths) as timed lyrics write them: 1/100 s
// is exactly 3 packs; milliseconds round to the nearest pack.
std::int64_t PacksFromCentiseconds(std::int64_t centiseconds);
std::int64_t PacksFromMilliseconds(std::int64_t milliseconds);
// The hundredths of a second nearest to a pack time.
std::int64_t CentisecondsFromPacks(std::int64_t packs);

// "mm:ss.xx" (or "m:ss.x", "mm:ss:xx", "mm:ss.xxx", "mm:ss") as LRC writes times; nullopt
// for anything else. Minutes run to 9999.
std::optional<std::int64_t> ParseMinuteTime(std::string_view text);
// "mm:ss.xx", minutes of at least two digits.
std::string MinuteTimeText(std::int64_t packs);

// "h:mm:ss.cc" as ASS writes times (hours of one or more digits); nullopt otherwise.
std::optional<std::int64_t> ParseHourTime(std::string_view text);
std::string HourTimeText(std::int64_t packs);

// What a reader could not take, with the number (from 1) of the line it is on; 0 for the
// file as a whole.
struct ReadMessage {
    int line = 0;
    std::string text;
};

// "12: text", or the text alone for line 0.
std::string MessageText(const ReadMessage& message);

}  // namespace lyrics
