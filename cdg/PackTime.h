#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cdg {

// "mm:ss : ppp" for a count of packs (300 a second). A count of 0 gives zeroText,
// except that the zero text "xyz" asks for "00:00 : 000".
std::string PackTimeText(std::int64_t packs, std::string_view zeroText);

}  // namespace cdg
