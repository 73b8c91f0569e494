/*
 * Case-folding helpers that change each byte with toupper or tolower, the case-blind name
 * comparison built on them, and the decoding of field 24, where a leading number either picks a
 * built-in effect by code or marks an "n - name" prefix to strip.
 */
#include "author/slides/EffectNames.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace slides {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    // Each char goes through unsigned char first, so bytes above 127 never reach toupper as
    // negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool SameName(std::string_view a, std::string_view b) {
    return UpperCase(a) == UpperCase(b);
}

std::string EffectFromFileText(std::string_view text) {
    // The number the text begins with, and how many digits it takes to write it.
    std::int64_t number = 0;
    int digits = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        // Growth stops once the number reaches a billion, so a long run of digits cannot overflow;
        // the value then stays at 1000 or more and takes the stripping path.
        if (number < 1000000000) {
            number = number * 10 + (c - '0');
        }
        if (number > 0) {
            ++digits;
        }
    }
    switch (number) {
        case 101:
            return std::string(ClearScreenEffect);
        case 102:
            return std::string(FadeEffect);
        case 103:
            return std::string(ScrollVerticalEffect);
        case 104:
            return std::string(ScrollHorizontalEffect);
        case 105:
            return std::string(SmoothScrollVerticalEffect);
        case 106:
            return std::string(SmoothScrollHorizontalEffect);
        default:
            break;
    }
    if (number >= 1000) {
        // "1002 - Name": the digits, a space, a minus and a space go.
        const auto drop = static_cast<std::size_t>(digits) + 3;
        // For "1002 - Name" the number is 1002 and digits is 4, so drop is 7 and "Name" is kept; a
        // bare "1002" has nothing past the drop and gives an empty name.
        return drop < text.size() ? std::string(text.substr(drop)) : std::string();
    }
    // Text without a leading number, and numbers below 1000 other than 101-106 such as "7 - X",
    // are kept whole.
    return std::string(text);
}

}  // namespace slides
