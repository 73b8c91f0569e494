/*
 * Serves packs by index from a row of pieces, each a source or a run of empty packs, keeping one
 * block of up to 2048 packs read from the piece that holds the index last missed; Append and
 * AppendEmpty lay pieces end to end, and Clear drops pieces and block together.
 */
#include "player/engine/PackList.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// 48 KB: about seven seconds of packs per read of a .cdg.
constexpr std::int64_t BlockPacks = 2048;

}  // namespace

cdg::Pack PackList::At(std::int64_t index) const {
    if (index < 0 || index >= count_) {
        return cdg::EmptyPack;
    }
    // A hit in the block needs no search and no read.
    if (index >= blockStart_ && index < blockStart_ + static_cast<std::int64_t>(block_.size())) {
        return block_[static_cast<std::size_t>(index - blockStart_)];
    }
    // A track has one or two pieces; the first whose end lies beyond the index holds it.
    const auto piece = std::find_if(pieces_.begin(), pieces_.end(),
                                    [&](const Piece& p) { return index < p.start + p.count; });
    // The block is left as it was, so a later index inside it still hits.
    if (!piece->source) {
        return cdg::EmptyPack;
    }
    Fill(*piece, index);
    return block_[static_cast<std::size_t>(index - blockStart_)];
}

void PackList::Fill(const Piece& piece, std::int64_t index) const {
    // A block never crosses its piece's end: a piece at 0 with 3000 packs, missed at 2500, reads
    // only the 500 packs up to 3000.
    const std::int64_t end = std::min(index + BlockPacks, piece.start + piece.count);
    block_.resize(static_cast<std::size_t>(end - index));
    piece.source->Read(index - piece.start, block_);
    blockStart_ = index;
}

void PackList::Append(std::shared_ptr<const PackSource> source) {
    const std::int64_t count = source ? source->Count() : 0;
    if (count > 0) {
        // Null and zero-length sources add no piece, so every piece holds at least one pack.
        pieces_.push_back({std::move(source), count_, count});
        count_ += count;
    }
}

void PackList::AppendEmpty(std::int64_t count) {
    if (count > 0) {
        pieces_.push_back({nullptr, count_, count});
        count_ += count;
    }
}

void PackList::Clear() {
    pieces_.clear();
    count_ = 0;
    block_.clear();
    blockStart_ = 0;
}

std::int64_t MemoryPacks::Count() const {
    return static_cast<std::int64_t>(bytes_.size() / cdg::PackBytes);
}

void MemoryPacks::Read(std::int64_t first, std::span<cdg::Pack> out) const {
    // The reader asks only for packs within Count, so the copy stays inside bytes_.
    std::memcpy(out.data(), bytes_.data() + first * cdg::PackBytes, out.size() * cdg::PackBytes);
}

}  // namespace engine
