#pragma once
// Text drawn into a picture of inks: glyphs one ink, an outline of another around them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "author/lyrics/FontFace.h"

namespace lyrics {

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> inks;  // width * height, row by row

    Canvas(int w, int h) : width(w), height(h), inks(static_cast<std::size_t>(w * h), 0) {}
    std::uint8_t At(int x, int y) const { return inks[static_cast<std::size_t>(y * width + x)]; }
    std::uint8_t& At(int x, int y) { return inks[static_cast<std::size_t>(y * width + x)]; }
};

// How far the glyphs of some text reach above and below the baseline.
struct InkExtent {
    int above = 0;
    int below = 0;
};

class TextPen {
public:
    TextPen(FontFace& face, int size) : face_(face), size_(size) {}

    // The width of the text as drawn in one go (advances and kerning).
    int Measure(std::u32string_view text);
    // Where the text's glyphs reach, at least the extent given.
    InkExtent Extent(std::u32string_view text, InkExtent extent = {});
    int SpaceWidth();

    // Draws the text from pen position x on the baseline; returns the pen position after
    // it. Kerning against the character drawn just before (`previous`, 0 for none) applies.
    int Draw(Canvas& canvas, std::u32string_view text, int x, int baseline, std::uint8_t ink,
             char32_t previous = 0);

    // The characters the font has no glyph for, in the order met.
    const std::u32string& Missing() const { return missing_; }

private:
    FontFace& face_;
    int size_;
    std::u32string missing_;
};

// Paints `outlineInk` on every background (0) pixel within `radius` of a glyph (any other
// ink but the outline's).
void AddOutline(Canvas& canvas, std::uint8_t outlineInk, int radius);

std::u32string ToU32(std::string_view utf8);

}  // namespace lyrics
