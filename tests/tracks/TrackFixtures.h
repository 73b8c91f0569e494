#pragma once
// Recognisable tracks for tests: every pack and every audio slice says which source it
// came from and which of its packs it is, so a test can tell what landed where.

#include <cstdint>
#include <string>

#include "cdg/Pack.h"
#include "cdg/TrackGeometry.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace track_fixtures {

using testing_support::Bytes;

// Pack p of source `id`: an instruction nothing lists (Border Preset) carrying id and p.
inline cdg::Pack SourcePack(int id, std::int64_t p) {
    return testing_support::GraphicsPack(
        2, {id, static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), 0x5A});
}

// The 588 audio bytes of pack p of source `id`.
inline Bytes SourceAudio(int id, std::int64_t p) {
    Bytes slice(cdg::PackAudioBytes);
    for (std::size_t i = 0; i < slice.size(); ++i) {
        slice[i] = static_cast<std::uint8_t>(id * 31 + p * 7 + static_cast<std::int64_t>(i) + 1);
    }
    return slice;
}

inline Bytes CdgOf(int id, std::int64_t packs) {
    Bytes bytes;
    for (std::int64_t p = 0; p < packs; ++p) {
        const cdg::Pack pack = SourcePack(id, p);
        bytes.insert(bytes.end(), pack.begin(), pack.end());
    }
    return bytes;
}

// A .bin of `packs` packs (a multiple of 4), with audio.
inline Bytes BinOf(int id, std::int64_t packs) {
    Bytes bytes(cdg::BinBytesFor(packs));
    for (std::int64_t p = 0; p < packs; ++p) {
        const cdg::Pack pack = SourcePack(id, p);
        std::copy(pack.begin(), pack.end(), bytes.begin() + cdg::BinPackOffset(p));
        const Bytes audio = SourceAudio(id, p);
        std::copy(audio.begin(), audio.end(), bytes.begin() + cdg::BinAudioOffset(p));
    }
    return bytes;
}

// A WAV of `packs` packs of audio.
inline Bytes WavOf(int id, std::int64_t packs) {
    Bytes audio;
    for (std::int64_t p = 0; p < packs; ++p) {
        const Bytes slice = SourceAudio(id, p);
        audio.insert(audio.end(), slice.begin(), slice.end());
    }
    return testing_support::WavFileBytes(audio);
}

inline Bytes PackAt(const Bytes& track, bool bin, std::int64_t p) {
    const auto at =
        static_cast<std::ptrdiff_t>(bin ? cdg::BinPackOffset(p) : cdg::CdgPackOffset(p));
    return Bytes(track.begin() + at, track.begin() + at + cdg::PackBytes);
}

inline Bytes AudioAt(const Bytes& track, std::int64_t p) {
    const auto at = static_cast<std::ptrdiff_t>(cdg::BinAudioOffset(p));
    return Bytes(track.begin() + at, track.begin() + at + cdg::PackAudioBytes);
}

inline Bytes Packed(const cdg::Pack& pack) {
    return Bytes(pack.begin(), pack.end());
}

}  // namespace track_fixtures
