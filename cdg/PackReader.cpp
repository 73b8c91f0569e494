/*
 * Reads a track file in chunks and hands out its packs one at a time. The pack count is fixed from
 * the file size when the reader opens, and it caps how many packs are delivered. Fill refills the
 * chunk from the running file offset, and Next locates each pack within it.
 */
#include "cdg/PackReader.h"

#include <algorithm>

#include "cdg/TrackGeometry.h"

namespace cdg {
namespace {

// 256 sectors (or the same bytes of .cdg packs) per read.
constexpr std::size_t ChunkBytes = 256 * SectorBytes;

}  // namespace

PackReader::PackReader(BinaryFile file, PackFileKind kind)
    : file_(std::move(file)), kind_(kind), chunk_(ChunkBytes) {
    const std::uint64_t size = file_.Size();
    // A .cdg of 1000 bytes counts 41 packs, with its last 16 bytes ignored; a .bin counts four
    // packs per whole sector.
    packCount_ = kind_ == PackFileKind::Cdg
                     ? static_cast<std::int64_t>(size / PackBytes)
                     : static_cast<std::int64_t>(size / SectorBytes) * PacksPerSector;
}

void PackReader::Fill() {
    chunkUsed_ = file_.ReadAt(fileOffset_, chunk_);
    fileOffset_ += chunkUsed_;
    chunkNext_ = 0;
    // A short read counts only the whole packs, or whole sectors, that arrived.
    chunkPacks_ = kind_ == PackFileKind::Cdg ? chunkUsed_ / PackBytes
                                             : chunkUsed_ / SectorBytes * PacksPerSector;
}

bool PackReader::Next(Pack& pack) {
    if (delivered_ >= packCount_) {
        return false;
    }
    if (chunkNext_ >= chunkPacks_) {
        Fill();
        if (chunkPacks_ == 0) {
            packCount_ = delivered_;  // the file shrank while it was read
            return false;
        }
    }
    std::size_t offset = 0;
    if (kind_ == PackFileKind::Cdg) {
        offset = chunkNext_ * PackBytes;
    } else {
        // In a .bin, slot s of sector q in the chunk lies past that sector's audio bytes, at q *
        // SectorBytes + SectorAudioBytes + 24 * s.
        offset = chunkNext_ / PacksPerSector * SectorBytes + SectorAudioBytes +
                 chunkNext_ % PacksPerSector * PackBytes;
    }
    std::copy_n(chunk_.begin() + static_cast<std::ptrdiff_t>(offset), PackBytes, pack.begin());
    ++chunkNext_;
    ++delivered_;
    return true;
}

}  // namespace cdg
