#pragma once
// The demo's own bitmap font: capital letters and a little punctuation in 5 x 7 cells,
// drawn into a picture at a whole-number scale with an outline around each stroke.

#include <cstdint>
#include <string_view>

#include "cdg/IndexedPicture.h"

namespace demo {

inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;

struct TextStyle {
    int scale = 3;
    std::uint8_t colour = 0;
    std::uint8_t outline = 0;
    // Outline thickness in picture pixels; 0 draws no outline.
    int outlineWidth = 0;
    // Blank cell pixels between letters, before scaling.
    int spacing = 1;
};

// Whether the glyph of `letter` covers cell (column, row); unknown letters are blank.
bool GlyphCovers(char letter, int column, int row);

// Width in picture pixels of `text`, outline excluded.
int TextWidth(std::string_view text, const TextStyle& style);
// Left edge, relative to the text's start, of letter `index`.
int LetterLeft(int index, const TextStyle& style);
// Left edge that centres `text` on the picture.
int CentredLeft(std::string_view text, const TextStyle& style);

// Draws `text` with its top-left corner at (left, top); parts outside the picture are
// dropped.
void DrawText(cdg::IndexedPicture& picture, std::string_view text, int left, int top,
              const TextStyle& style);

}  // namespace demo
