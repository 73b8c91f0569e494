/*
 * Encodes one tile as up to four packs. Determine_Packs turns the set of values in a tile into a
 * PackPlan: a colour pair per pack and, for each value, which colour of each pack it selects, so
 * that the selected colours XOR together to that value. CreateTile computes the tile's plain and
 * difference values, plans both into the single plan_, keeps the method that needs fewer packs,
 * and writes one pack per plan entry.
 */
#include "cdg/TileEncoder.h"

#include <algorithm>

namespace cdg {

int Determine_Packs(TileMethod method, const ValueSet& values, PackPlan& plan) {
    plan = PackPlan{};
    std::array<std::uint8_t, 16> present{};
    int n = 0;
    for (int v = 0; v < 16; ++v) {
        if (values.test(static_cast<std::size_t>(v))) {
            present[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(v);
        }
    }
    if (n == 0) {
        return 0;
    }
    // A difference set holding only 0 means every pixel already matches, so no pack is needed. A
    // plain set holding only 0 still gets one pack to paint the tile.
    if (method == TileMethod::Difference && n == 1 && present[0] == 0) {
        return 0;  // the tile already equals its reference
    }

    const std::uint8_t a = present[0];
    const std::uint8_t b = n > 1 ? present[1] : 0;
    plan.colour0[0] = a;
    plan.colour1[0] = b;
    // In this order, so that a = b = 0 selects colour1.
    plan.selector[0][a] = 0;
    plan.selector[0][b] = 1;
    ValueSet covered;
    covered.set(a);
    covered.set(b);
    // The values still to reach, as their XOR distance from a; 0 once reached.
    std::array<std::uint8_t, 16> remaining{};
    int remainingCount = 0;
    for (int i = 2; i < n; ++i) {
        remaining[static_cast<std::size_t>(remainingCount++)] =
            static_cast<std::uint8_t>(present[static_cast<std::size_t>(i)] ^ a);
    }
    plan.count = 1;

    // Each round adds a pack with colours 0 and the first unreached distance e, then tries all 2^q
    // choices of one colour per pack and records every XOR they reach. Example: values {1,2,4,7}
    // give a=1, b=2 and distances 5 and 6. The second pack (0,5) reaches 1, 2, 1^5=4 and 2^5=7, so
    // two packs suffice. Rounds stop at MaxTilePacks.
    while ((values & ~covered).any() && plan.count < MaxTilePacks) {
        const auto end = std::remove(remaining.begin(), remaining.begin() + remainingCount, 0);
        remainingCount = static_cast<int>(end - remaining.begin());
        const int q = plan.count + 1;
        plan.colour0[static_cast<std::size_t>(q - 1)] = 0;
        plan.colour1[static_cast<std::size_t>(q - 1)] = remaining[0];
        // When several masks reach the same value, the last of them sets its selector bit in every
        // pack.
        for (int m = 0; m < (1 << q); ++m) {
            int reached = 0;
            for (int p = 0; p < q; ++p) {
                const bool bit = (m >> p) & 1;
                reached ^= bit ? plan.colour1[static_cast<std::size_t>(p)]
                               : plan.colour0[static_cast<std::size_t>(p)];
            }
            covered.set(static_cast<std::size_t>(reached));
            for (int p = 0; p < q; ++p) {
                plan.selector[static_cast<std::size_t>(p)][static_cast<std::size_t>(reached)] =
                    static_cast<std::uint8_t>((m >> p) & 1);
            }
        }
        plan.count = q;
        // A distance is dropped once a^e, the value it stands for, has been reached by any
        // combination.
        for (int i = 0; i < remainingCount; ++i) {
            std::uint8_t& e = remaining[static_cast<std::size_t>(i)];
            if (e != 0 && covered.test(static_cast<std::size_t>(e ^ a))) {
                e = 0;
            }
        }
    }
    return plan.count;
}

int TileEncoder::CreateTile(PackSink& out, int column, int row, int screenColumn, int screenRow,
                            int dx, int dy) {
    if (screenColumn == -1) {
        screenColumn = column;
    }
    if (screenRow == -1) {
        screenRow = row;
    }
    // Tile columns and rows count from 1: column 1 starts at x = 0 and column 2 at x = 6.
    const int left = TileWidth * (column - 1);
    const int top = TileHeight * (row - 1);

    // Values of the tile's pixels by both methods, line by line.
    std::array<std::array<std::uint8_t, TileWidth>, TileHeight> plain{};
    std::array<std::array<std::uint8_t, TileWidth>, TileHeight> difference{};
    ValueSet plainSet;
    ValueSet differenceSet;
    for (int j = 0; j < TileHeight; ++j) {
        for (int i = 0; i < TileWidth; ++i) {
            const std::uint8_t v = current_->AtOrZero(left + i, top + j) & 0x0F;
            // The reference is read shifted by (dx, dy). Both values are cut to four bits so they
            // can index the 16-entry selectors.
            const std::uint8_t w = reference_->AtOrZero(left + i + dx, top + j + dy) & 0x0F;
            plain[j][i] = v;
            difference[j][i] = v ^ w;
            plainSet.set(v);
            differenceSet.set(v ^ w);
        }
    }

    const int packsE = Determine_Packs(TileMethod::Difference, differenceSet, plan_);
    const int packsP = Determine_Packs(TileMethod::Plain, plainSet, plan_);
    TileMethod method = TileMethod::Plain;
    // A tie keeps the plain method. An unchanged tile has a difference plan of 0 packs, so it
    // always wins and writes nothing.
    if (packsE < packsP) {
        method = TileMethod::Difference;
        Determine_Packs(method, differenceSet, plan_);  // the "P" run replaced the plan
    }
    const auto& values = method == TileMethod::Plain ? plain : difference;

    for (int p = 0; p < plan_.count; ++p) {
        const auto& select = plan_.selector[static_cast<std::size_t>(p)];
        Pack pack{};
        pack[0] = GraphicsCommand;
        // Only a plain tile's first pack replaces the tile's pixels. Every later pack, and every
        // difference pack, XORs onto them.
        pack[1] = method == TileMethod::Plain && p == 0 ? Instruction::TileBlock
                                                        : Instruction::TileBlockXor;
        pack[4] = plan_.colour0[static_cast<std::size_t>(p)];
        pack[5] = plan_.colour1[static_cast<std::size_t>(p)];
        pack[6] = static_cast<std::uint8_t>(screenRow);
        pack[7] = static_cast<std::uint8_t>(screenColumn);
        // Each of the twelve lines becomes a 6-bit mask, leftmost pixel in bit 5, with a bit set
        // where the pixel's value selects colour1.
        for (int j = 0; j < TileHeight; ++j) {
            int line = 0;
            for (int i = 0; i < TileWidth; ++i) {
                if (select[values[j][i]] != 0) {
                    line |= 1 << (5 - i);
                }
            }
            pack[static_cast<std::size_t>(8 + j)] = static_cast<std::uint8_t>(line);
        }
        out.WritePack(pack);
    }
    return plan_.count;
}

}  // namespace cdg
