#pragma once
// The checksum that tells two tracks' packs identical: CRC-32 of the pack bytes, as a zip
// stores it for its members, so a loose .cdg, a .bin's packs and a zip member compare.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "library/Schema.h"

namespace library {

// The CRC-32 of the whole packs of a .cdg, or of the packs a .bin carries in its sectors;
// nullopt when the file cannot be read or reading it takes longer than `budget`.
std::optional<std::uint32_t> PackChecksum(const std::string& path, TrackKind kind,
                                          std::chrono::milliseconds budget);

}  // namespace library
