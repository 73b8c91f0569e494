#pragma once
// Reads the pack stream of a track file in order: the whole packs of a .cdg (a trailing
// part of a pack is ignored) or the four packs of every whole sector of a .bin.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "cdg/BinaryFile.h"
#include "cdg/Pack.h"

namespace cdg {

enum class PackFileKind { Cdg, Bin };

class PackReader {
public:
    PackReader(BinaryFile file, PackFileKind kind);
    static PackReader Open(const std::filesystem::path& path, PackFileKind kind) {
        return PackReader(BinaryFile::OpenRead(path), kind);
    }

    std::int64_t PackCount() const { return packCount_; }
    // The next pack; false after the last one.
    bool Next(Pack& pack);

private:
    void Fill();

    BinaryFile file_;
    PackFileKind kind_;
    std::int64_t packCount_ = 0;
    std::int64_t delivered_ = 0;
    std::uint64_t fileOffset_ = 0;
    std::vector<std::uint8_t> chunk_;
    std::size_t chunkUsed_ = 0;
    std::size_t chunkPacks_ = 0;
    std::size_t chunkNext_ = 0;
};

}  // namespace cdg
