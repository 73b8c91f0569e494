#pragma once
// The small text files of the Sequence and Tracks tabs (.seq, .trk): lines ending in
// carriage return and line feed, numbers in decimal, fields split at "/".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cdg/BinaryFile.h"

namespace tracks {

// Reads a text file line by line. A line longer than MaxLineBytes, or a read past the
// last line, counts as a read error: callers refuse the file rather than guess.
class TextLineReader {
public:
    static constexpr std::size_t MaxLineBytes = 65536;

    explicit TextLineReader(const std::string& path);

    // The next line without its line break ("\r\n" or "\n"); nullopt at the end of the
    // file or for a line that is too long.
    std::optional<std::string> Next();

private:
    bool Fill();

    cdg::BinaryFile file_;
    std::uint64_t offset_ = 0;
    std::string buffer_;
    std::size_t position_ = 0;
    bool first_ = true;
};

// Collects lines and writes them, each ended by "\r\n", as a new file that replaces
// the old one once it is whole.
class TextLineWriter {
public:
    void Line(std::string_view text);
    void Save(const std::string& path) const;

private:
    std::string text_;
};

// A whole number from 0 to max written with decimal digits only; nullopt for anything
// else ("", "-1", "12a", " 7", a number above max).
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t max);

// The largest count or pack number these files hold: pack values are 32-bit.
inline constexpr std::int64_t MaxFileNumber = 2147483647;

// Splits at every "/".
std::vector<std::string_view> SplitFields(std::string_view line);

// Compares ASCII letters without regard to case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tracks
