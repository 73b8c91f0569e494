/*
 * Stores a slide's 40 fields: the image path and effect name as strings, every other field as a
 * 32-bit number. Number turns out-of-range, text and picture fields into 0, and SetNumber ignores
 * them, so fields 20-22 are never held. The palette, border and layout accessors build on Number
 * with masks and defaults.
 */
#include "author/slides/Slide.h"

#include <algorithm>
#include <limits>

namespace slides {
namespace {

bool IsText(int field) {
    return field == ImagePathField || field == EffectField;
}

bool IsPicture(int field) {
    return field == ListCellField || field == ComposedField || field == ReducedField;
}

bool InRange(int field) {
    return field >= 0 && field < FieldCount;
}

}  // namespace

std::int32_t NumericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Limit is one past INT32_MAX, so a long run of digits stops growing there instead of
    // overflowing. A magnitude of 2147483648 with "-" gives exactly INT32_MIN, while with "+" it
    // clamps to INT32_MAX. Example: "  -99999999999x" gives INT32_MIN.
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), Limit);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Slide::Number(int field) const {
    // Any int may be passed: fields outside 0-39 and the text and picture fields read as 0 without
    // touching numbers_.
    if (!InRange(field) || IsText(field) || IsPicture(field)) {
        return 0;
    }
    return numbers_[static_cast<std::size_t>(field)];
}

void Slide::SetNumber(int field, std::int32_t value) {
    if (!InRange(field) || IsText(field) || IsPicture(field)) {
        return;
    }
    numbers_[static_cast<std::size_t>(field)] = value;
}

std::string Slide::Text(int field) const {
    if (field == ImagePathField) {
        return imagePath_;
    }
    if (field == EffectField) {
        return effect_;
    }
    return std::to_string(Number(field));
}

void Slide::SetText(int field, std::string_view text) {
    if (field == ImagePathField) {
        imagePath_ = std::string(text);
    } else if (field == EffectField) {
        effect_ = std::string(text);
    } else {
        // Fields 20-22 reach SetNumber and are dropped there, so a file line for them has no
        // effect.
        SetNumber(field, NumericValue(text));
    }
}

cdg::ColourValue Slide::PaletteColour(int index) const {
    // "index & 0x0F" wraps any index into 0-15, so 17 reads colour 1. The 0xFFFFFF mask keeps only
    // the low 24 bits, dropping the sign bits of a negative stored value.
    return static_cast<cdg::ColourValue>(Number(PaletteField + (index & 0x0F))) & 0xFFFFFF;
}

Palette Slide::PaletteColours() const {
    Palette palette{};
    for (int i = 0; i < 16; ++i) {
        palette[static_cast<std::size_t>(i)] = PaletteColour(i);
    }
    return palette;
}

void Slide::SetPalette(const Palette& palette) {
    for (int i = 0; i < 16; ++i) {
        SetNumber(PaletteField + i,
                  static_cast<std::int32_t>(palette[static_cast<std::size_t>(i)]));
    }
}

ResizeMode Slide::Resize() const {
    switch (Number(ResizeField)) {
        case 1:
            return ResizeMode::Stretch;
        case 2:
            return ResizeMode::Crop;
        default:
            return ResizeMode::Fit;
    }
}

int Slide::AlignPosition() const {
    const int position = Number(AlignField);
    return position >= 1 && position <= 9 ? position : 5;
}

int Slide::CropPosition() const {
    const int position = Number(CropField);
    return position >= 1 && position <= 9 ? position : 1;
}

}  // namespace slides
