/*
 * Reads and writes the small line-based text files. TextLineReader pulls the file in 16384-byte
 * blocks into a buffer and hands out lines from a read position. TextLineWriter gathers every line
 * in memory and writes them all at once through a replacing file that is committed at the end.
 * ParseWhole, SplitFields and EqualsIgnoringCase are the field-level helpers used on each line.
 */
#include "author/tracks/TextLines.h"

#include <algorithm>
#include <cctype>

#include "cdg/ReplacingFile.h"

namespace tracks {
namespace {

constexpr std::size_t ReadBlockBytes = 16384;

}  // namespace

TextLineReader::TextLineReader(const std::string& path) : file_(cdg::BinaryFile::OpenRead(path)) {}

// Drops the bytes already handed out before appending the new block, so the buffer holds only the
// unfinished line plus this block. offset_ advances by what was actually read, and a read of zero
// bytes means the end of the file.
bool TextLineReader::Fill() {
    std::string block(ReadBlockBytes, '\0');
    const std::size_t got = file_.ReadAt(
        offset_, std::span(reinterpret_cast<std::uint8_t*>(block.data()), block.size()));
    if (got == 0) {
        return false;
    }
    offset_ += got;
    buffer_.erase(0, position_);
    position_ = 0;
    buffer_.append(block, 0, got);
    return true;
}

std::optional<std::string> TextLineReader::Next() {
    for (;;) {
        const auto end = buffer_.find('\n', position_);
        if (end != std::string::npos) {
            // The limit is checked when a break is found and again below while none is in sight,
            // so a file without line breaks stops after about MaxLineBytes instead of being
            // buffered whole.
            if (end - position_ > MaxLineBytes) {
                return std::nullopt;
            }
            std::string line = buffer_.substr(position_, end - position_);
            position_ = end + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (first_) {
                first_ = false;
                // A byte order mark left by a text editor is not part of the first line.
                if (line.rfind("\xEF\xBB\xBF", 0) == 0) {
                    line.erase(0, 3);
                }
            }
            return line;
        }
        if (buffer_.size() - position_ > MaxLineBytes) {
            return std::nullopt;
        }
        if (!Fill()) {
            // With the reads used up, an empty remainder is the end; otherwise a break is added so
            // the next turn of the loop returns the remainder as a line.
            if (position_ >= buffer_.size()) {
                return std::nullopt;
            }
            // The last line may lack its line break.
            buffer_.push_back('\n');
        }
    }
}

void TextLineWriter::Line(std::string_view text) {
    text_.append(text);
    text_.append("\r\n");
}

void TextLineWriter::Save(const std::string& path) const {
    // The text goes into the ReplacingFile's file, and only Commit puts it in place at path; if
    // Append throws, Commit is not reached.
    cdg::ReplacingFile file(path);
    file.File().Append(
        std::span(reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size()));
    file.Commit();
}

std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t max) {
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // At most 18 digits keep value below 10^18, so this cannot overflow an int64 before the
        // max check.
        value = value * 10 + (c - '0');
    }
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto slash = line.find('/');
        // With no "/" left, substr(0, npos) takes the rest. So "" gives one empty field, "a/"
        // gives "a" and "", and k slashes give k+1 fields.
        fields.push_back(line.substr(0, slash));
        if (slash == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(slash + 1);
    }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator std::equal is false for different lengths; casting to unsigned char keeps
    // tolower defined for bytes above 127.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace tracks
