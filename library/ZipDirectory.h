#pragma once
// The list of a zip archive's members from its central directory alone: the end record
// and the directory are read (zip64 records included), no member is opened. Every count,
// size and offset is checked against the file before it is used.

#include <cstdint>
#include <string>
#include <vector>

#include "cdg/BinaryFile.h"

namespace library {

struct ZipEntry {
    std::string name;  // UTF-8, folders separated by "/"
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;  // uncompressed
    std::uint64_t localOffset = 0;

    bool Encrypted() const { return (flags & 0x0001) != 0; }
    bool IsFolder() const { return !name.empty() && name.back() == '/'; }
};

struct ZipDirectory {
    std::vector<ZipEntry> entries;
    // Empty for a readable directory, otherwise why it is not one ("truncated zip").
    std::string problem;
};

// The directory larger than this is refused: it would be a zip of millions of members.
inline constexpr std::uint64_t MaxDirectoryBytes = 64ULL << 20;

// Reads the directory with as few reads as it takes: one of the file's last bytes, which
// usually hold the whole directory of a karaoke zip, and only when needed the end of the
// file up to the longest comment and the directory itself. Read failures throw
// cdg::FileError.
ZipDirectory ReadZipDirectory(const cdg::ByteSource& file);

// "Deflate64 (method 9)": a method's name as users know it, for the reasons shown to them.
std::string MethodName(std::uint16_t method);

}  // namespace library
