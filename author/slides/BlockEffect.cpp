/*
 * Sends one tile per entry of a block order, backwards when reversed, skipping any entry outside
 * the 48 x 16 visible tiles.
 */
#include "author/slides/EffectSteps.h"

namespace slides::effects {

void Blocks(cdg::PackSink& out, cdg::TileEncoder& encoder, const BlockOrder& order, bool reverse) {
    for (int n = 0; n < BlockCount; ++n) {
        const Block block = order[static_cast<std::size_t>(reverse ? BlockCount - 1 - n : n)];
        if (block.column >= 1 && block.column <= 48 && block.row >= 1 && block.row <= 16) {
            encoder.CreateTile(out, block.column, block.row, -1, -1, 0, 0);
        }
    }
}

}  // namespace slides::effects
