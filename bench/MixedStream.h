#pragma once
// A five-minute pack stream shaped like a real karaoke track, so that decoder figures
// reflect what songs contain: half empty packs, lyrics drawn with normal tiles and
// wiped with XOR tiles, clear screens, colour loads and the odd border or scroll.

#include <array>
#include <cstdint>
#include <vector>

#include "cdg/Pack.h"

namespace bench {

inline constexpr int MixedStreamSeconds = 5 * 60;
inline constexpr int MixedStreamPacks = MixedStreamSeconds * cdg::PacksPerSecond;

// The same packs on every call, compiler and platform.
std::vector<cdg::Pack> MakeMixedStream();

// Packs per kind: index 0 counts empty packs, index i (1-63) graphics packs with
// instruction i; other non-empty packs are not counted.
using PackMix = std::array<int, 64>;
PackMix CountPacks(const std::vector<cdg::Pack>& packs);

}  // namespace bench
