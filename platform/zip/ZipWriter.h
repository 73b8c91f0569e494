#pragma once
// Writing a zip archive, in memory, with libzip: the caller puts the bytes in place.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace archive {

struct ZipInput {
    std::string name;  // folders separated by "/"
    std::span<const std::uint8_t> bytes;
    // Deflated when true; stored as they are otherwise (sound that is compressed already).
    bool compress = true;
};

// The bytes of an archive holding the members in the order given. Throws
// std::runtime_error with libzip's reason when it cannot be made.
std::vector<std::uint8_t> MakeZipArchive(std::span<const ZipInput> members);

}  // namespace archive
