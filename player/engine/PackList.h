#pragma once
// The graphics of a track, pack n (from 1) at At(n - 1). Packs are not copied into memory
// here: a .cdg or .bin is read from its file as its packs are needed, an archive member from
// the bytes taken out of the archive, and the empty packs that stretch the graphics to the
// length of the audio are counted, not stored. A track of any length costs a few kilobytes.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cdg/Pack.h"

namespace engine {

// Packs by position, from a file or from memory.
class PackSource {
public:
    virtual ~PackSource() = default;
    virtual std::int64_t Count() const = 0;
    // Packs first .. first + out.size() - 1 (all within Count). Packs that cannot be read
    // (a file cut short since it was opened, a failed read) come back empty.
    virtual void Read(std::int64_t first, std::span<cdg::Pack> out) const = 0;
};

class PackList {
public:
    std::int64_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Pack `index` (from 0); the empty pack beyond the end.
    cdg::Pack At(std::int64_t index) const;

    void Append(std::shared_ptr<const PackSource> source);
    void AppendEmpty(std::int64_t count);
    void Clear();

private:
    struct Piece {
        std::shared_ptr<const PackSource> source;  // null: empty packs
        std::int64_t start;                        // index of its first pack in the list
        std::int64_t count;
    };
    void Fill(const Piece& piece, std::int64_t index) const;

    std::vector<Piece> pieces_;
    std::int64_t count_ = 0;
    // The packs read last, so that playing reads the file in blocks, not pack by pack.
    mutable std::vector<cdg::Pack> block_;
    mutable std::int64_t blockStart_ = 0;
};

// The bytes of a .cdg (or of an archive's .cdg member) held in memory, as whole packs.
class MemoryPacks final : public PackSource {
public:
    explicit MemoryPacks(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::int64_t Count() const override;
    void Read(std::int64_t first, std::span<cdg::Pack> out) const override;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
