#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cdg {

// A pack time's three numbers as text: minutes (at least two digits), seconds (two) and the
// packs within the second (three, 0 to 299; a count of packs, not milliseconds). A negative
// count gives the fields of its magnitude.
struct PackTimeFields {
    std::string minutes;
    std::string seconds;
    std::string packs;
    bool negative = false;
};

PackTimeFields SplitPackTime(std::int64_t packs);

enum class PackTimeStyle {
    // "mm:ss : ppp", as lists and reports show times.
    Spaced,
    // "mm:ss:ppp", as the time control hands a time over.
    Compact,
};

// The time text of a count of packs (300 a second), a negative one with a leading "-". A count
// of 0 gives zeroText, except that the zero text "xyz" asks for the zero time itself.
std::string PackTimeText(std::int64_t packs, std::string_view zeroText,
                         PackTimeStyle style = PackTimeStyle::Spaced);

}  // namespace cdg
