/*
 * Computes a zlib CRC-32 over a track's graphics bytes. For a .cdg that is its whole packs; for a
 * .bin, the four packs that follow the audio in each whole sector. The file is read in large
 * blocks, and the result is nullopt when the time budget runs out, a read comes up short or the
 * file cannot be opened.
 */
#include "library/Fingerprint.h"

#include <zlib.h>

#include <memory>

#include "cdg/BinaryFile.h"
#include "cdg/Pack.h"
#include "cdg/TrackGeometry.h"

namespace library {

std::optional<std::uint32_t> PackChecksum(const std::string& path, TrackKind kind,
                                          std::chrono::milliseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    try {
        const cdg::BinaryFile file = cdg::BinaryFile::OpenRead(path);
        const std::uint64_t size = file.Size();
        // Whole packs of a .cdg, whole sectors of a .bin, read a block at a time.
        const std::size_t unit = kind == TrackKind::Bin ? cdg::SectorBytes : cdg::PackBytes;
        // Rounded down to whole units: a .cdg of 10 packs plus a few bytes is summed over the 10
        // packs only.
        const std::uint64_t end = size / unit * unit;
        // Left unset before reading: zeroing it would cost as much as the reading.
        const std::size_t blockBytes = unit * (kind == TrackKind::Bin ? 256 : 16384);
        const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(blockBytes);
        uLong crc = crc32(0, nullptr, 0);
        for (std::uint64_t at = 0; at < end;) {
            // The deadline is checked before each block, so one block may still be read after it
            // passes.
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(blockBytes, end - at));
            // A short read, such as from a file that shrank, gives no checksum.
            if (file.ReadAt(at, std::span(block.get(), want)) != want) {
                return std::nullopt;
            }
            if (kind == TrackKind::Bin) {
                for (std::size_t sector = 0; sector < want; sector += unit) {
                    // For each sector, the audio bytes are skipped and the graphics after them are
                    // added.
                    crc = crc32(crc, block.get() + sector + cdg::SectorAudioBytes,
                                4 * cdg::PackBytes);
                }
            } else {
                crc = crc32(crc, block.get(), static_cast<uInt>(want));
            }
            at += want;
        }
        return static_cast<std::uint32_t>(crc);
    } catch (const cdg::FileError&) {
        return std::nullopt;
    }
}

}  // namespace library
