/*
 * The coarse and smooth scroll effects over the 48 x 16 tile grid, built from scroll packs
 * interleaved with tile draws from the encoder. The coarse scroll sends one Preset scroll pack for
 * each row or column and then draws the strip that entered. The smooth scroll sends Copy scroll
 * packs that change only the pixel offset between tile draws, then one that moves a whole row or
 * column. The direction strings U, D, L and R choose the move, and an empty string moves nothing.
 */
#include "author/slides/EffectSteps.h"
#include "cdg/PackWriters.h"

namespace slides::effects {
namespace {

constexpr bool Preset = false;
constexpr bool Copy = true;

}  // namespace

void CoarseScroll(cdg::PackSink& out, cdg::TileEncoder& encoder, bool vertical, bool reverse) {
    if (vertical) {
        // Each row enters at the bottom (top), its tiles from both ends towards the middle.
        const int screenRow = reverse ? 1 : 16;
        for (int n = 1; n <= 16; ++n) {
            const int row = reverse ? 17 - n : n;
            cdg::Create_Pack_Scroll(out, reverse ? "D" : "U", Preset, 0, 0);
            // k = 1 pairs columns 1 and 48, and k = 24 pairs 24 and 25, so every column is drawn
            // once.
            for (int k = 1; k <= 24; ++k) {
                encoder.CreateTile(out, k, row, -1, screenRow, 0, 0);
                encoder.CreateTile(out, 49 - k, row, -1, screenRow, 0, 0);
            }
        }
        return;
    }
    // Forward, columns 1 to 48 enter at screen column 48 after left scrolls. Reverse takes columns
    // 48 down to 1 into screen column 1 after right scrolls.
    const int screenColumn = reverse ? 1 : 48;
    for (int n = 1; n <= 48; ++n) {
        const int column = reverse ? 49 - n : n;
        cdg::Create_Pack_Scroll(out, reverse ? "R" : "L", Preset, 0, 0);
        for (int row = 1; row <= 16; ++row) {
            encoder.CreateTile(out, column, row, screenColumn, -1, 0, 0);
        }
    }
}

// Forward, each new row is drawn into the hidden row that the next "up" scroll brings
// in at the bottom, while the offset slides the view down a pixel every four tiles; the
// hidden row then holds the old picture's row two above. Reverse mirrors it from the
// top. The horizontal scroll does the same with columns and offsets of 0 to 5.
void SmoothScroll(cdg::PackSink& out, cdg::TileEncoder& encoder, bool vertical, bool reverse) {
    if (vertical && !reverse) {
        // Row 1 is drawn with no scroll packs. For rows 2 to 16 each fourth column raises the
        // vertical offset by one, so column 48 gives 12, and an up scroll closes the row. Row 17
        // draws no tiles and only steps the offset from 0 to 11 before its up scroll.
        for (int row = 1; row <= 17; ++row) {
            if (row == 17) {
                for (int v = 0; v <= 11; ++v) {
                    cdg::Create_Pack_Scroll(out, "", Copy, 0, v);
                }
            } else {
                for (int column = 1; column <= 48; ++column) {
                    encoder.CreateTile(out, column, row, -1, row == 1 ? 17 : 0, 0, -24);
                    if (column % 4 == 0 && row > 1) {
                        cdg::Create_Pack_Scroll(out, "", Copy, 0, column / 4);
                    }
                }
            }
            if (row > 1) {
                cdg::Create_Pack_Scroll(out, "U", Copy, 0, 0);
            }
        }
    } else if (vertical) {
        // Rows run from 16 down to 1, then a tileless pass for row 0. Every pass after the first
        // opens with a down scroll at offset 12. Each fourth column lowers the offset from 11 to
        // 0, and row 0 steps it from 12 to 0.
        for (int row = 16; row >= 0; --row) {
            if (row < 16) {
                cdg::Create_Pack_Scroll(out, "D", Copy, 0, 12);
            }
            if (row > 0) {
                for (int column = 1; column <= 48; ++column) {
                    encoder.CreateTile(out, column, row, -1, 0, 0, 24);
                    if (column % 4 == 0 && row < 16) {
                        cdg::Create_Pack_Scroll(out, "", Copy, 0, 12 - column / 4);
                    }
                }
            } else {
                for (int column = 0; column <= 48; column += 4) {
                    cdg::Create_Pack_Scroll(out, "", Copy, 0, 12 - column / 4);
                }
            }
        }
    } else if (!reverse) {
        // Column 49 draws nothing and steps the horizontal offset from 0 to 5. For columns 2 to
        // 48, rows 1, 4, 7, 10, 13 and 16 give offsets 0 to 5, then a left scroll closes the
        // column.
        for (int column = 1; column <= 49; ++column) {
            if (column == 49) {
                for (int h = 0; h <= 5; ++h) {
                    cdg::Create_Pack_Scroll(out, "", Copy, h, 0);
                }
            } else {
                for (int row = 1; row <= 16; ++row) {
                    encoder.CreateTile(out, column, row, column == 1 ? 49 : 0, -1, -12, 0);
                    if (row % 3 == 1 && column > 1) {
                        cdg::Create_Pack_Scroll(out, "", Copy, row / 3, 0);
                    }
                }
            }
            if (column > 1) {
                cdg::Create_Pack_Scroll(out, "L", Copy, 0, 0);
            }
        }
    } else {
        // Columns run from 48 down to 1, then a tileless pass for column 0. Every pass after the
        // first opens with a right scroll at offset 6. Rows 1, 4, ..., 16 give offsets 5 down to
        // 0, and the last pass steps 5 to 0.
        for (int column = 48; column >= 0; --column) {
            if (column < 48) {
                cdg::Create_Pack_Scroll(out, "R", Copy, 6, 0);
            }
            if (column > 0) {
                for (int row = 1; row <= 16; ++row) {
                    encoder.CreateTile(out, column, row, 0, -1, 12, 0);
                    if (row % 3 == 1 && column < 48) {
                        cdg::Create_Pack_Scroll(out, "", Copy, 5 - row / 3, 0);
                    }
                }
            } else {
                for (int k = 0; k <= 5; ++k) {
                    cdg::Create_Pack_Scroll(out, "", Copy, 5 - k, 0);
                }
            }
        }
    }
}

}  // namespace slides::effects
