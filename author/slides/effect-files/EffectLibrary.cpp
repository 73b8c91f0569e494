#include "author/slides/effect-files/EffectLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

namespace slides {
namespace {

constexpr int Columns = 48;
constexpr int Rows = 16;
// A tile is 6 x 12 pixels: distances on the screen weigh rows twice as much as columns.
constexpr double TileWidth = 6.0;
constexpr double TileHeight = 12.0;

using Tiles = std::vector<Block>;

Block At(int column, int row) {
    return {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
}

BlockOrder ToOrder(const Tiles& tiles) {
    BlockOrder order{};
    std::copy_n(tiles.begin(), BlockCount, order.begin());
    return order;
}

Tiles AllTiles() {
    Tiles tiles;
    for (int row = 1; row <= Rows; ++row) {
        for (int column = 1; column <= Columns; ++column) {
            tiles.push_back(At(column, row));
        }
    }
    return tiles;
}

// Every tile, ordered by a key (smaller first); ties keep rows top to bottom, each row
// left to right.
BlockOrder SortedBy(const std::function<double(int column, int row)>& key) {
    Tiles tiles = AllTiles();
    std::stable_sort(tiles.begin(), tiles.end(),
                     [&](Block a, Block b) { return key(a.column, a.row) < key(b.column, b.row); });
    return ToOrder(tiles);
}

// Row by row from the top, each row from the left: the effect every new slide starts with.
BlockOrder TopToBottom() {
    return ToOrder(AllTiles());
}

BlockOrder LeftToRight() {
    return SortedBy([](int column, int row) { return column * 100 + row; });
}

BlockOrder RightToLeft() {
    return SortedBy([](int column, int row) { return (Columns - column) * 100 + row; });
}

BlockOrder BottomToTop() {
    return SortedBy([](int column, int row) { return (Rows - row) * 100 + column; });
}

// Rows alternately left to right and right to left, like a plough.
BlockOrder ZigZag() {
    return SortedBy([](int column, int row) {
        return row * 100 + (row % 2 == 1 ? column : Columns + 1 - column);
    });
}

// Every second row from the top, then the rows between them.
BlockOrder Interlace() {
    return SortedBy(
        [](int column, int row) { return (row % 2 == 0) * 10000 + row * 100 + column; });
}

// Diagonal lines from the top left corner, measured on the screen, so that the wipe runs
// at 45 degrees over the tall tiles.
BlockOrder Diagonal() {
    return SortedBy([](int column, int row) {
        return (column - 1) * TileWidth + (row - 1) * TileHeight + column * 0.001;
    });
}

// Rings of tiles growing from the middle of the screen as circles.
BlockOrder CentreOut() {
    return SortedBy([](int column, int row) {
        const double dx = (column - 24.5) * TileWidth;
        const double dy = (row - 8.5) * TileHeight;
        return std::hypot(dx, dy) + std::atan2(dy, dx) * 1e-6;
    });
}

// A path round the edge, clockwise from the top left corner, one ring further in each
// time round, ending in the middle.
Tiles SpiralPath() {
    Tiles tiles;
    int left = 1;
    int right = Columns;
    int top = 1;
    int bottom = Rows;
    while (left <= right && top <= bottom) {
        for (int c = left; c <= right; ++c) {
            tiles.push_back(At(c, top));
        }
        for (int r = top + 1; r <= bottom; ++r) {
            tiles.push_back(At(right, r));
        }
        if (top < bottom) {
            for (int c = right - 1; c >= left; --c) {
                tiles.push_back(At(c, bottom));
            }
        }
        if (left < right) {
            for (int r = bottom - 1; r > top; --r) {
                tiles.push_back(At(left, r));
            }
        }
        ++left;
        --right;
        ++top;
        --bottom;
    }
    return tiles;
}

BlockOrder SpiralIn() {
    return ToOrder(SpiralPath());
}

BlockOrder SpiralOut() {
    Tiles tiles = SpiralPath();
    std::reverse(tiles.begin(), tiles.end());
    return ToOrder(tiles);
}

// How far in from the edge a tile lies, as screen distance: the rectangles close evenly
// from all four sides.
double Inset(int column, int row) {
    const double fromSide = std::min(column - 1, Columns - column) * TileWidth;
    const double fromEdge = std::min(row - 1, Rows - row) * TileHeight;
    return std::min(fromSide, fromEdge);
}

BlockOrder BoxIn() {
    return SortedBy([](int column, int row) { return Inset(column, row); });
}

BlockOrder BoxOut() {
    return SortedBy([](int column, int row) { return -Inset(column, row); });
}

// Squares of 4 x 2 tiles (24 x 24 pixels): the black squares of a board fill first, tile
// by tile in step, then the white ones.
BlockOrder Checkerboard() {
    return SortedBy([](int column, int row) {
        const int square = ((column - 1) / 4 + (row - 1) / 2) % 2;
        const int within = ((row - 1) % 2) * 4 + (column - 1) % 4;
        return square * 1000 + within;
    });
}

// Four slats of four rows, turning together: the first row of every slat, then the
// second, and so on.
BlockOrder VenetianBlinds() {
    return SortedBy(
        [](int column, int row) { return ((row - 1) % 4) * 10000 + row * 100 + column; });
}

// Eight slats of six columns, opening from their left edges together.
BlockOrder VerticalBlinds() {
    return SortedBy(
        [](int column, int row) { return ((column - 1) % 6) * 10000 + column * 100 + row; });
}

// Two curtains drawn from the sides to the middle.
BlockOrder Curtain() {
    return SortedBy([](int column, int row) {
        const int fromSide = std::min(column - 1, Columns - column);
        return fromSide * 1000 + (column > Columns / 2) * 100 + row;
    });
}

// Every tile in a shuffled order that is the same on every build: our own Fisher-Yates
// over the standard's fully specified Mersenne Twister.
BlockOrder RandomDissolve() {
    Tiles tiles = AllTiles();
    std::mt19937 random(20240607u);
    for (std::size_t i = tiles.size() - 1; i > 0; --i) {
        const std::size_t j = random() % (i + 1);
        std::swap(tiles[i], tiles[j]);
    }
    return ToOrder(tiles);
}

}  // namespace

std::vector<LibraryEffect> LibraryEffects() {
    return {
        {"Top to Bottom", TopToBottom()},
        {"Left to Right", LeftToRight()},
        {"Right to Left", RightToLeft()},
        {"Bottom to Top", BottomToTop()},
        {"Zig Zag", ZigZag()},
        {"Interlace", Interlace()},
        {"Diagonal", Diagonal()},
        {"Centre Out", CentreOut()},
        {"Spiral In", SpiralIn()},
        {"Spiral Out", SpiralOut()},
        {"Box In", BoxIn()},
        {"Box Out", BoxOut()},
        {"Checkerboard", Checkerboard()},
        {"Venetian Blinds", VenetianBlinds()},
        {"Vertical Blinds", VerticalBlinds()},
        {"Curtain", Curtain()},
        {"Random Dissolve", RandomDissolve()},
    };
}

std::vector<std::uint8_t> EffectFileBytes(const BlockOrder& order) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(BlockOrderBytes);
    for (const Block block : order) {
        bytes.push_back(block.column);
        bytes.push_back(block.row);
    }
    return bytes;
}

}  // namespace slides
