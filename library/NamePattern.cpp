/*
 * Parses name patterns into alternatives made of literal and field tokens, and matches file stems
 * against them. Parse splits the text at each "|", and ParseAlternative turns each part into
 * tokens. It rejects unknown or repeated fields, two fields side by side, and a part without
 * {title}. Apply trims the stem and tries the alternatives in order, each with a fresh Matcher.
 * Its backtracking search hands each field's text to Take, which checks it and stores it in a
 * TrackName; the first alternative that uses up the whole stem gives the result. CleanName tidies
 * artist and title values.
 */
#include "library/NamePattern.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace library {
namespace {

using Field = NamePattern::Field;
using Token = NamePattern::Token;

// MaxFields counts {ignore} too, since every field token raises the count.
constexpr std::size_t MaxAlternatives = 8;
constexpr std::size_t MaxFields = 8;
constexpr std::size_t MaxDiscBytes = 24;

struct FieldName {
    std::string_view name;
    Field field;
};
// The order matters: ParseAlternative indexes `seen` by position here, and seen[3] stands for
// {title}.
constexpr std::array<FieldName, 5> FieldNames = {{{"disc", Field::Disc},
                                                  {"track", Field::Track},
                                                  {"artist", Field::Artist},
                                                  {"title", Field::Title},
                                                  {"ignore", Field::Ignore}}};

std::vector<Token> ParseAlternative(std::string_view text) {
    std::vector<Token> tokens;
    std::array<bool, FieldNames.size()> seen{};
    std::size_t fields = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '}') {
            throw PatternError("a \"}\" without its \"{\"");
        }
        // A literal runs to the next brace or to the end. Since two fields may not be adjacent,
        // every field but the last is followed by a literal token, and Matcher relies on that to
        // take tokens_[index + 1] as the separator.
        if (text[at] != '{') {
            const std::size_t end = text.find_first_of("{}", at);
            const std::string_view literal = text.substr(at, end - at);
            tokens.push_back({false, Field::Ignore, std::string(literal)});
            at = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        const std::size_t close = text.find('}', at);
        if (close == std::string_view::npos) {
            throw PatternError("a \"{\" without its \"}\"");
        }
        const std::string_view name = text.substr(at + 1, close - at - 1);
        const auto known = std::find_if(FieldNames.begin(), FieldNames.end(),
                                        [name](const FieldName& f) { return f.name == name; });
        if (known == FieldNames.end()) {
            throw PatternError("no field {" + std::string(name) +
                               "}; the fields are {disc} {track} {artist} {title} {ignore}");
        }
        const auto index = static_cast<std::size_t>(known - FieldNames.begin());
        // {ignore} may appear any number of times; every other field only once.
        if (known->field != Field::Ignore && seen[index]) {
            throw PatternError("{" + std::string(name) + "} is given twice");
        }
        seen[index] = true;
        // Two fields side by side would leave Matcher no separator to split at.
        if (!tokens.empty() && tokens.back().isField) {
            throw PatternError("two fields need a separator between them");
        }
        if (++fields > MaxFields) {
            throw PatternError("a pattern has at most 8 fields");
        }
        tokens.push_back({true, known->field, {}});
        at = close + 1;
    }
    if (!seen[3]) {
        throw PatternError("a pattern needs {title}");
    }
    return tokens;
}

// Compares byte by byte with std::tolower in the current locale, after the lengths are found
// equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Where `literal` occurs in `text` from `from` on, letters compared without case.
std::size_t FindLiteral(std::string_view text, std::string_view literal, std::size_t from) {
    // A linear scan; it gives npos when nothing matches, including when `from` lies past the end.
    for (std::size_t at = from; at + literal.size() <= text.size(); ++at) {
        if (EqualsIgnoringCase(text.substr(at, literal.size()), literal)) {
            return at;
        }
    }
    return std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t_");
    if (first == std::string_view::npos) {
        return {};
    }
    // Strips only spaces, tabs and underscores at both ends; text made of nothing else becomes
    // empty, which Take rejects.
    return text.substr(first, text.find_last_not_of(" \t_") - first + 1);
}

// Stores a field's value; false when it is not a value of that field.
bool Take(Field field, std::string_view raw, TrackName& name) {
    const std::string_view value = Trim(raw);
    // This holds for every field, {ignore} included, so each field must cover at least one byte
    // that is not a separator.
    if (value.empty()) {
        return false;
    }
    switch (field) {
        case Field::Disc: {
            // For example "SC8123" is a disc, "Disc 1" is not (it has a space) and "SC" is not (it
            // has no digit).
            const bool oneWord = value.size() <= MaxDiscBytes &&
                                 value.find_first_of(" \t") == std::string_view::npos;
            if (!oneWord || value.find_first_of("0123456789") == std::string_view::npos) {
                return false;
            }
            name.disc = std::string(value);
            return true;
        }
        case Field::Track: {
            // At most three digits, so std::stoi never overflows or sees a sign; "05" gives 5 and
            // "1234" is refused.
            if (value.size() > 3 || !std::all_of(value.begin(), value.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c)) != 0;
                })) {
                return false;
            }
            name.track = std::stoi(std::string(value));
            return true;
        }
        // An artist or title accepts any value that is not empty after trimming.
        case Field::Artist:
            name.artist = CleanName(value);
            return true;
        case Field::Title:
            name.title = CleanName(value);
            return true;
        case Field::Ignore:
            return true;
    }
    return false;
}

// Matches tokens[index...] against text[at...]: every field up to the earliest
// occurrence of the separator after it that lets the rest fit, the last field to the end.
class Matcher {
public:
    // failed_ holds one flag per pair of token index and text position, with positions 0 to size
    // inclusive.
    Matcher(const std::vector<Token>& tokens, std::string_view text)
        : tokens_(tokens), text_(text), failed_(tokens.size() * (text.size() + 1), false) {}

    // The match succeeds only when the tokens and the text run out together.
    bool Match(std::size_t index, std::size_t at, TrackName& name) {
        if (index == tokens_.size()) {
            return at == text_.size();
        }
        const std::size_t state = index * (text_.size() + 1) + at;
        // Take depends only on the substring and not on what `name` holds, so a state that failed
        // once fails again; caching it means each state is searched fully at most once.
        if (failed_[state]) {
            return false;
        }
        const Token& token = tokens_[index];
        bool matched = false;
        if (!token.isField) {
            // substr stops at the end of the text, so a literal that runs past it compares unequal
            // by length.
            matched = EqualsIgnoringCase(text_.substr(at, token.literal.size()), token.literal) &&
                      Match(index + 1, at + token.literal.size(), name);
        } else if (index + 1 == tokens_.size()) {
            // The last field takes the rest of the text, which makes the whole pattern end where
            // the stem ends.
            matched = Take(token.field, text_.substr(at), name);
        } else {
            // Worked example: "{disc}-{track} - {artist} - {title}" on "SC8123-05 - Abba -
            // Waterloo". The disc ends at the first "-", at 6 ("SC8123"), the track at " - " found
            // at 9 ("05" gives 5), the artist at 16 ("Abba"), and the title takes "Waterloo".
            const std::string& separator = tokens_[index + 1].literal;
            // The search starts at at + 1 so the field gets at least one byte. It tries the
            // separator's occurrences from left to right and stops at the first one where the rest
            // matches.
            for (std::size_t end = FindLiteral(text_, separator, at + 1);
                 !matched && end != std::string_view::npos;
                 end = FindLiteral(text_, separator, end + 1)) {
                // Works on a copy, so a failed try leaves `name` as it was for the next
                // occurrence.
                TrackName attempt = name;
                if (Take(token.field, text_.substr(at, end - at), attempt) &&
                    Match(index + 1, end, attempt)) {
                    name = std::move(attempt);
                    matched = true;
                }
            }
        }
        if (!matched) {
            failed_[state] = true;
        }
        return matched;
    }

private:
    const std::vector<Token>& tokens_;
    std::string_view text_;
    std::vector<bool> failed_;
};

}  // namespace

NamePattern NamePattern::Parse(std::string_view text) {
    // The length limit is checked before any parsing.
    if (text.size() > MaxTextBytes) {
        throw PatternError("a pattern is at most 1000 bytes");
    }
    NamePattern pattern;
    pattern.text_ = std::string(text);
    std::size_t at = 0;
    while (true) {
        // An empty alternative comes from empty text, a leading or trailing "|", or "||", and each
        // of these throws.
        const std::size_t bar = text.find('|', at);
        const std::string_view alternative =
            text.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at);
        if (alternative.empty()) {
            throw PatternError("an empty pattern");
        }
        // The check runs before each push, so a ninth alternative throws.
        if (pattern.alternatives_.size() == MaxAlternatives) {
            throw PatternError("at most 8 patterns with \"|\" between them");
        }
        pattern.alternatives_.push_back(ParseAlternative(alternative));
        if (bar == std::string_view::npos) {
            break;
        }
        at = bar + 1;
    }
    return pattern;
}

std::optional<TrackName> NamePattern::Apply(std::string_view stem) const {
    // The stem is trimmed once; each alternative gets a fresh TrackName and Matcher, so a partial
    // match never reaches the next one.
    const std::string_view text = Trim(stem);
    for (const std::vector<Token>& tokens : alternatives_) {
        TrackName name;
        if (Matcher(tokens, text).Match(0, 0, name)) {
            return name;
        }
    }
    return std::nullopt;
}

// For example "_a__b_" gives "a b". Leading separators are dropped because `clean` is still empty,
// and trailing ones because a space is written only before a following character.
std::string CleanName(std::string_view text) {
    std::string clean;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '_' || c == '\t') {
            space = true;
            continue;
        }
        if (space && !clean.empty()) {
            clean += ' ';
        }
        space = false;
        clean += c;
    }
    return clean;
}

}  // namespace library

namespace library {

// Stops at the first byte that is not a letter, so letters after a digit never count.
std::string VendorOf(std::string_view disc) {
    std::string vendor;
    for (const char c : disc) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        vendor += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return vendor;
}

}  // namespace library
