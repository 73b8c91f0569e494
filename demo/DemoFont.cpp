/*
 * Draws text into an indexed picture from a fixed table of 5 x 7 glyphs. Each letter sits at a
 * fixed pitch, so width and centring come from arithmetic alone. DrawText sends every covered
 * glyph cell through ForEachCell and paints it as a square: first an enlarged square in the
 * outline colour for all letters, then the letter colour. Plot drops any pixel outside the visible
 * area.
 */
#include "demo/DemoFont.h"

#include <algorithm>
#include <array>

namespace demo {
namespace {

// In each row, '#' marks a covered cell and any other character is blank.
struct Glyph {
    char letter;
    std::array<std::string_view, GlyphHeight> rows;
};

// clang-format off
constexpr std::array<Glyph, 29> Glyphs{{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
}};
// clang-format on

const Glyph* FindGlyph(char letter) {
    // This is a linear search, so lowercase letters, spaces and anything else missing from the
    // table find nothing.
    const auto* found = std::find_if(Glyphs.begin(), Glyphs.end(),
                                     [letter](const Glyph& g) { return g.letter == letter; });
    return found == Glyphs.end() ? nullptr : found;
}

void Plot(cdg::IndexedPicture& picture, int x, int y, std::uint8_t colour) {
    if (x >= 0 && y >= 0 && x < cdg::VisibleWidth && y < cdg::VisibleHeight) {
        picture.At(x, y) = colour;
    }
}

void FillBlock(cdg::IndexedPicture& picture, int left, int top, int size, std::uint8_t colour) {
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) {
            Plot(picture, x, y, colour);
        }
    }
}

// Calls draw(left, top) for every covered cell of the text, in picture pixels.
template <typename Draw>
void ForEachCell(std::string_view text, int left, int top, const TextStyle& style, Draw draw) {
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        // A letter without a glyph, such as a space, draws nothing but still takes its slot,
        // because its position depends only on the index.
        const int letterLeft = left + LetterLeft(i, style);
        for (int row = 0; row < GlyphHeight; ++row) {
            for (int column = 0; column < GlyphWidth; ++column) {
                if (GlyphCovers(text[static_cast<std::size_t>(i)], column, row)) {
                    // Each glyph cell becomes the top-left corner of a scale-by-scale square; at
                    // scale 3, column 2 starts 6 pixels right of the letter's left edge.
                    draw(letterLeft + column * style.scale, top + row * style.scale);
                }
            }
        }
    }
}

}  // namespace

bool GlyphCovers(char letter, int column, int row) {
    const Glyph* glyph = FindGlyph(letter);
    // Out-of-range cells count as blank rather than as an error.
    if (glyph == nullptr || column < 0 || row < 0 || column >= GlyphWidth || row >= GlyphHeight) {
        return false;
    }
    return glyph->rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#';
}

int TextWidth(std::string_view text, const TextStyle& style) {
    if (text.empty()) {
        return 0;
    }
    // The width is the last letter's left edge plus one glyph, so trailing spacing is not counted:
    // "AB" at scale 3 and spacing 1 gives 18 + 15 = 33.
    return LetterLeft(static_cast<int>(text.size()) - 1, style) + GlyphWidth * style.scale;
}

int LetterLeft(int index, const TextStyle& style) {
    // At scale 3 and spacing 1 the pitch is 6 cells times 3, so letter 2 starts at 36.
    return index * (GlyphWidth + style.spacing) * style.scale;
}

int CentredLeft(std::string_view text, const TextStyle& style) {
    // Integer division drops an odd pixel. Text wider than the picture gets a negative left edge,
    // and Plot clips both sides.
    return (cdg::VisibleWidth - TextWidth(text, style)) / 2;
}

void DrawText(cdg::IndexedPicture& picture, std::string_view text, int left, int top,
              const TextStyle& style) {
    // The whole outline goes down first so that no letter's outline covers its neighbour.
    const int grow = style.outlineWidth;
    if (grow > 0) {
        ForEachCell(text, left, top, style, [&](int x, int y) {
            // With scale 3 and outlineWidth 2, each cell gets a 7 by 7 block starting 2 pixels up
            // and left of it.
            FillBlock(picture, x - grow, y - grow, style.scale + 2 * grow, style.outline);
        });
    }
    // The letter pass runs second, so its colour wins wherever an outline block overlaps a stroke,
    // including the strokes of neighbouring letters.
    ForEachCell(text, left, top, style,
                [&](int x, int y) { FillBlock(picture, x, y, style.scale, style.colour); });
}

}  // namespace demo
