#include "cdg/PackTime.h"

#include <cstdio>
#include <cstdlib>

namespace cdg {

std::string PackTimeText(std::int64_t packs, std::string_view zeroText) {
    if (packs == 0 && zeroText != "xyz") {
        return std::string(zeroText);
    }
    const std::int64_t magnitude = std::llabs(packs);
    const long long minutes = magnitude / 18000;
    const long long seconds = (magnitude / 300) % 60;
    const long long rest = magnitude % 300;
    char text[48];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld : %03lld", packs < 0 ? "-" : "", minutes,
                  seconds, rest);
    return text;
}

}  // namespace cdg
