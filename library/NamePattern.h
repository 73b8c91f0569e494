#pragma once
// How a root's file names give disc, track, artist and title: a pattern such as
// "{disc} - {artist} - {title}", separators as typed, "{ignore}" for a part to skip.
// Several patterns may be given with "|" between them; the first that fits a name wins.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace library {

class PatternError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TrackName {
    std::string disc;
    int track = 0;  // 0 when the name gives none
    std::string artist;
    std::string title;
};

class NamePattern {
public:
    // The pattern of a root added without one: the three common vendor forms.
    static constexpr const char* Default =
        "{disc}-{track} - {artist} - {title}|{disc} - {artist} - {title}|{artist} - {title}";
    static constexpr std::size_t MaxTextBytes = 1000;

    // Throws PatternError saying what is wrong (an unknown field, two fields with no
    // separator between them, no {title}, ...).
    static NamePattern Parse(std::string_view text);

    // The parts of a file name without its extension; nullopt when no pattern fits. A part
    // is trimmed, underscores read as spaces; a disc is one word holding a digit, a track
    // number one to three digits.
    std::optional<TrackName> Apply(std::string_view stem) const;

    const std::string& Text() const { return text_; }

    enum class Field { Disc, Track, Artist, Title, Ignore };
    struct Token {
        bool isField = false;
        Field field = Field::Ignore;
        std::string literal;
    };

private:
    std::string text_;
    std::vector<std::vector<Token>> alternatives_;
};

// A name as the user sees it: underscores as spaces, runs of spaces as one, trimmed.
std::string CleanName(std::string_view text);

}  // namespace library

namespace library {

// The vendor of a disc id: its leading letters in capitals ("SC" for "sc8123-05"); empty
// when the id begins with a digit or there is none.
std::string VendorOf(std::string_view disc);

}  // namespace library
