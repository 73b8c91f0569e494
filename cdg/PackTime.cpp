/*
 * Formats signed pack counts as minutes, seconds and packs, at 300 packs a second.
 */
#include "cdg/PackTime.h"

#include <cstdio>

namespace cdg {

namespace {

std::string Digits(std::uint64_t value, int width) {
    char text[32];
    // The * width pads with zeros to at least width digits and never cuts, so 125 minutes gives
    // "125".
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

PackTimeFields SplitPackTime(std::int64_t packs) {
    // The magnitude in unsigned arithmetic, so that the lowest count has one too.
    const std::uint64_t magnitude =
        packs < 0 ? 0 - static_cast<std::uint64_t>(packs) : static_cast<std::uint64_t>(packs);
    PackTimeFields fields;
    // 18000 packs make a minute: 18301 packs give 01, 01 and 001.
    fields.minutes = Digits(magnitude / 18000, 2);
    fields.seconds = Digits((magnitude / 300) % 60, 2);
    fields.packs = Digits(magnitude % 300, 3);
    fields.negative = packs < 0;
    return fields;
}

std::string PackTimeText(std::int64_t packs, std::string_view zeroText, PackTimeStyle style) {
    if (packs == 0 && zeroText != "xyz") {
        return std::string(zeroText);
    }
    const PackTimeFields fields = SplitPackTime(packs);
    const char* between = style == PackTimeStyle::Spaced ? " : " : ":";
    // -300 gives "-00:01 : 000" in the Spaced style and "-00:01:000" in Compact.
    return (fields.negative ? "-" : "") + fields.minutes + ":" + fields.seconds + between +
           fields.packs;
}

}  // namespace cdg
