#pragma once
// Splits one 6 x 12 tile of a 16-colour picture into at most four tile packs, either
// rebuilding it ("P": a normal tile pack, then XOR packs) or XOR-ing its difference
// onto what the screen already shows ("E": XOR packs only), whichever needs fewer.

#include <array>
#include <bitset>
#include <cstdint>

#include "cdg/IndexedPicture.h"
#include "cdg/PackSink.h"

namespace cdg {

enum class TileMethod {
    Plain,       // "P": values are colour indices; the first pack replaces the tile
    Difference,  // "E": values are picture XOR reference; every pack is XOR
};

// The values (0-15) that occur in one tile.
using ValueSet = std::bitset<16>;

inline constexpr int MaxTilePacks = 4;

struct PackPlan {
    int count = 0;
    std::array<std::uint8_t, MaxTilePacks> colour0{};
    std::array<std::uint8_t, MaxTilePacks> colour1{};
    // selector[p][v] is 1 when a pixel of value v takes colour1 in pack p (counted from 0).
    std::array<std::array<std::uint8_t, 16>, MaxTilePacks> selector{};
};

// Plans the packs that give every value of `values` its colour; returns the pack count.
int Determine_Packs(TileMethod method, const ValueSet& values, PackPlan& plan);

class TileEncoder {
public:
    // The picture being drawn and what the screen is assumed to show; both must outlive
    // the encoder's use of them.
    TileEncoder(const IndexedPicture& current, const IndexedPicture& reference)
        : current_(&current), reference_(&reference) {}

    void SetCurrent(const IndexedPicture& picture) { current_ = &picture; }
    void SetReference(const IndexedPicture& picture) { reference_ = &picture; }

    // Encodes picture tile (column c 1-48, row r 1-16) for screen tile (screenColumn
    // 0-49, screenRow 0-17; -1 means c or r) against the reference read at offset
    // (dx, dy), and writes its packs to `out`. Returns the number of packs written.
    int CreateTile(PackSink& out, int column, int row, int screenColumn, int screenRow, int dx,
                   int dy);

    const PackPlan& Plan() const { return plan_; }

private:
    const IndexedPicture* current_;
    const IndexedPicture* reference_;
    PackPlan plan_;
};

}  // namespace cdg
