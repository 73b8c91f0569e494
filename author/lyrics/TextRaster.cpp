/*
 * TextPen measures and draws UTF-32 text with a FontFace at a fixed size onto a Canvas of ink
 * indices, and AddOutline then paints a second ink around what was drawn. Measure and Draw apply
 * kerning in the same way, between each pair of neighbouring characters, so Measure's width
 * matches the pen advance of Draw with previous 0. Characters the face reports as missing build up
 * in missing_ across every Draw call.
 */
#include "author/lyrics/TextRaster.h"

#include <algorithm>

#include "author/lyrics/LyricsText.h"

namespace lyrics {

int TextPen::Measure(std::u32string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0) {
            // Kerning goes between each character and the one before it, so the first character
            // gets none.
            width += face_.Kerning(text[i - 1], text[i], size_);
        }
        width += face_.Glyph(text[i], size_).advance;
    }
    return width;
}

InkExtent TextPen::Extent(std::u32string_view text, InkExtent extent) {
    for (const char32_t c : text) {
        const GlyphImage& glyph = face_.Glyph(c, size_);
        // Glyphs with no rows, such as a space, leave the extent as it is. `below` is the part of
        // the glyph under its top offset.
        if (glyph.rows > 0) {
            extent.above = std::max(extent.above, glyph.top);
            extent.below = std::max(extent.below, glyph.rows - glyph.top);
        }
    }
    return extent;
}

int TextPen::SpaceWidth() {
    return face_.Glyph(U' ', size_).advance;
}

int TextPen::Draw(Canvas& canvas, std::u32string_view text, int x, int baseline, std::uint8_t ink,
                  char32_t previous) {
    for (const char32_t c : text) {
        if (previous != 0) {
            x += face_.Kerning(previous, c, size_);
        }
        const GlyphImage& glyph = face_.Glyph(c, size_);
        // Each missing character is recorded once, in the order it was first drawn.
        if (glyph.missing && missing_.find(c) == std::u32string::npos) {
            missing_ += c;
        }
        for (int gy = 0; gy < glyph.rows; ++gy) {
            const int y = baseline - glyph.top + gy;
            // Pixels outside the canvas are clipped row by row and column by column, but the pen
            // still advances by the full glyph.
            if (y < 0 || y >= canvas.height) {
                continue;
            }
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int px = x + glyph.left + gx;
                if (px >= 0 && px < canvas.width && glyph.At(gx, gy)) {
                    canvas.At(px, y) = ink;
                }
            }
        }
        x += glyph.advance;
        previous = c;
    }
    return x;
}

void AddOutline(Canvas& canvas, std::uint8_t outlineInk, int radius) {
    if (radius <= 0) {
        return;
    }
    // Reading from a copy keeps newly painted outline pixels from acting as sources, which would
    // grow the outline past the radius.
    const Canvas source = canvas;
    // A round brush: the square's corners beyond the radius are left out.
    const int reach = radius * radius + radius;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint8_t ink = source.At(x, y);
            if (ink == 0 || ink == outlineInk) {
                continue;
            }
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int px = x + dx;
                    const int py = y + dy;
                    if (dx * dx + dy * dy <= reach && px >= 0 && py >= 0 && px < canvas.width &&
                        py < canvas.height && canvas.At(px, py) == 0) {
                        canvas.At(px, py) = outlineInk;
                    }
                }
            }
        }
    }
}

// Decodes the UTF-8 with CodePoints and copies the code points into a u32string.
std::u32string ToU32(std::string_view utf8) {
    const std::vector<char32_t> points = CodePoints(utf8);
    return std::u32string(points.begin(), points.end());
}

}  // namespace lyrics
