/*
 * Copies sources into a track output (.cdg, .bin or .wav) starting at a given pack. SequenceAdd
 * works out the source's kind and length in packs, can extend the output to cover it, then calls
 * the copier for that kind: .cdg packs, .bin sectors split into audio and graphics, WAV audio, or
 * the palette list turned into colour table packs. Writes that touch sector data go through
 * WriteBinRun and BinSectors, which read the whole sectors involved, patch them in memory and
 * write them back once. After each add, a .wav output gets its header rewritten for its new size.
 */
#include "author/tracks/TrackWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "cdg/FileKind.h"
#include "cdg/PackWriters.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"

namespace tracks {
namespace {

using cdg::BinAudioOffset;
using cdg::BinPackOffset;
using cdg::PackAudioBytes;
using cdg::PackBytes;
using cdg::SectorAudioBytes;
using cdg::SectorBytes;

// Sources are read, and outputs written, this many sectors (or their bytes of packs and
// audio) at a time.
constexpr std::int64_t ChunkSectors = 64;

// Byte length an output of this kind needs to hold `packs` packs; any other kind gives 0, which
// ExtendOutput then passes on.
std::uint64_t TargetLength(const std::string& kind, std::int64_t packs) {
    if (kind == "cdg") {
        return cdg::CdgPackOffset(packs);
    }
    if (kind == "bin") {
        return cdg::BinBytesFor(packs);
    }
    if (kind == "wav") {
        return cdg::WavAudioOffset(packs);
    }
    return 0;
}

// The packs an output of this kind holds now.
std::int64_t OutputPacks(const TrackOutput& output) {
    const auto size = static_cast<std::int64_t>(output.file.Size());
    if (output.kind == "cdg") {
        // Only whole packs count: a .cdg of 100 bytes holds 4 packs, and a .bin counts 4 packs per
        // whole sector. A .wav output gives 0.
        return size / PackBytes;
    }
    if (output.kind == "bin") {
        return size / SectorBytes * 4;
    }
    return 0;
}

// Reads `out.size()` bytes at offset; what lies past the end of the source reads as 0.
void ReadZeroFilled(const cdg::ByteSource& source, std::uint64_t offset,
                    std::span<std::uint8_t> out) {
    const std::size_t got = source.ReadAt(offset, out);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
}

// The whole sectors of a .bin output that hold packs first .. first + count - 1: read
// once, changed in memory and written back with one write, instead of one small write
// per pack and audio slice.
class BinSectors {
public:
    // firstSector_ rounds the first pack down to its sector, and the size rounds the end up.
    // Example: packs 6 to 9 give (6+4+3)/4 - 6/4 = 3 - 1 = 2 sectors, starting at sector 1.
    BinSectors(cdg::BinaryFile& file, std::int64_t firstPack, std::int64_t packCount)
        : file_(file),
          firstSector_(firstPack / 4),
          bytes_(static_cast<std::size_t>(((firstPack + packCount + 3) / 4 - firstPack / 4) *
                                          SectorBytes)) {
        // Reading first keeps what this run does not overwrite, such as the other kind of data or
        // packs outside the run; sectors past the end of the file start as zeros.
        ReadZeroFilled(file_, Offset(), bytes_);
    }
    std::span<std::uint8_t> Audio(std::int64_t pack) {
        return std::span(bytes_).subspan(Local(BinAudioOffset(pack)), PackAudioBytes);
    }
    std::span<std::uint8_t> Graphics(std::int64_t pack) {
        return std::span(bytes_).subspan(Local(BinPackOffset(pack)), PackBytes);
    }
    void Store() { file_.WriteAt(Offset(), bytes_); }

private:
    std::uint64_t Offset() const { return static_cast<std::uint64_t>(firstSector_ * SectorBytes); }
    // Turns a file offset into an index into bytes_; the pack must lie within the loaded sectors.
    std::size_t Local(std::uint64_t offset) const {
        return static_cast<std::size_t>(offset - Offset());
    }

    cdg::BinaryFile& file_;
    std::int64_t firstSector_;
    std::vector<std::uint8_t> bytes_;
};

// Puts 588-byte audio slices and/or 24-byte packs of consecutive packs from `first` at
// their .bin places (either span may be empty).
void WriteBinRun(cdg::BinaryFile& out, std::int64_t first, std::span<const std::uint8_t> audio,
                 std::span<const std::uint8_t> packs) {
    // The run is as long as the longer span, counted in packs, so one empty span lets the other
    // decide. CopyBin passes both spans for the same sectors.
    const auto count = static_cast<std::int64_t>(
        std::max(audio.size() / PackAudioBytes, packs.size() / PackBytes));
    BinSectors sectors(out, first, count);
    for (std::int64_t k = 0; k < count; ++k) {
        const auto slice = static_cast<std::size_t>(k);
        if (!audio.empty()) {
            std::ranges::copy(audio.subspan(slice * PackAudioBytes, PackAudioBytes),
                              sectors.Audio(first + k).begin());
        }
        if (!packs.empty()) {
            std::ranges::copy(packs.subspan(slice * PackBytes, PackBytes),
                              sectors.Graphics(first + k).begin());
        }
    }
    sectors.Store();
}

// Writes each row's halves at their packs. Without padding, a row whose packs lie past
// the end of the output is left out (a track written into never grows); the numbers of
// those rows are returned.
std::vector<int> CopyPalettes(TrackOutput& output, std::int64_t start, const cdg::PaletteList& rows,
                              bool padded, TrackProgress* progress) {
    if (progress != nullptr) {
        progress->SetRange(0, static_cast<std::int64_t>(rows.size()) - 1);
    }
    const std::int64_t end =
        padded ? std::numeric_limits<std::int64_t>::max() : OutputPacks(output);
    std::vector<int> skipped;
    cdg::PaletteSources sources;
    sources.rows = &rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const cdg::PaletteRow& row = rows[r];
        if (!row.holds[0] && !row.holds[1]) {
            continue;
        }
        // A high half without a low half sits at the row's own pack.
        const std::int64_t first = row.startPack + start;
        // A row holding both halves takes two packs, low at first and high at first+1; one half
        // takes a single pack. Example: startPack 100 and start 50 give packs 150 and 151, so the
        // row is skipped unless the output holds at least 152 packs.
        const std::int64_t last = first + (row.holds[0] && row.holds[1] ? 1 : 0);
        if (last >= end) {
            // Rows are numbered from 1, the same numbering passed to Get_Pal_Pack.
            skipped.push_back(static_cast<int>(r + 1));
            continue;
        }
        for (int half = 0; half < 2; ++half) {
            if (!row.holds[static_cast<std::size_t>(half)]) {
                continue;
            }
            const std::int64_t q = first + (half == 1 && row.holds[0] ? 1 : 0);
            if (q < 0) {
                continue;
            }
            const cdg::Pack pack = cdg::Get_Pal_Pack(half, static_cast<int>(r + 1), sources);
            // A .cdg output takes the pack at its pack offset. Every other kind gets the pack at
            // its .bin graphics place, leaving that sector's audio alone.
            output.file.WriteAt(output.kind == "cdg" ? cdg::CdgPackOffset(q) : BinPackOffset(q),
                                pack);
        }
        if (progress != nullptr) {
            progress->SetValue(static_cast<std::int64_t>(r));
        }
    }
    return skipped;
}

void CopyCdg(TrackOutput& output, const cdg::BinaryFile& source, std::int64_t start,
             std::int64_t packs, TrackProgress* progress) {
    // A .cdg output takes each chunk of up to 256 packs byte for byte at start + p. Any other
    // output gets the packs into the graphics parts of its sectors, keeping the audio there.
    const std::int64_t chunkPacks = ChunkSectors * 4;
    std::vector<std::uint8_t> chunk;
    for (std::int64_t p = 0; p < packs; p += chunkPacks) {
        const std::int64_t count = std::min(chunkPacks, packs - p);
        chunk.resize(static_cast<std::size_t>(count * PackBytes));
        ReadZeroFilled(source, cdg::CdgPackOffset(p), chunk);
        if (output.kind == "cdg") {
            output.file.WriteAt(cdg::CdgPackOffset(start + p), chunk);
        } else {
            WriteBinRun(output.file, start + p, {}, chunk);
        }
        if (progress != nullptr) {
            progress->SetValue(start + p + count - 1);
        }
    }
}

void CopyBin(TrackOutput& output, const cdg::BinaryFile& source, const SequenceSource& what,
             std::int64_t packs, TrackProgress* progress) {
    const std::int64_t start = what.startPack;
    // The source is read in whole sectors, (packs+3)/4 of them, and each sector is split into
    // SectorAudioBytes of audio followed by its graphics.
    const std::int64_t sectors = (packs + 3) / 4;
    // A .cdg output can't hold audio, so only graphics are copied into it.
    const bool audioWanted = what.audio && (output.kind == "wav" || output.kind == "bin");
    std::vector<std::uint8_t> chunk;
    std::vector<std::uint8_t> audio;
    std::vector<std::uint8_t> graphics;
    for (std::int64_t s = 0; s < sectors; s += ChunkSectors) {
        const std::int64_t count = std::min(ChunkSectors, sectors - s);
        chunk.resize(static_cast<std::size_t>(count * SectorBytes));
        ReadZeroFilled(source, static_cast<std::uint64_t>(s * SectorBytes), chunk);
        audio.clear();
        graphics.clear();
        for (std::int64_t i = 0; i < count; ++i) {
            const auto sector = chunk.begin() + static_cast<std::ptrdiff_t>(i * SectorBytes);
            if (audioWanted) {
                audio.insert(audio.end(), sector, sector + SectorAudioBytes);
            }
            if (what.graphics) {
                graphics.insert(graphics.end(), sector + SectorAudioBytes, sector + SectorBytes);
            }
        }
        // Source sector s holds packs 4s to 4s+3, so the chunk's first output pack is start + 4s.
        const std::int64_t pack = start + 4 * s;
        if (output.kind == "wav") {
            if (audioWanted) {
                output.file.WriteAt(cdg::WavAudioOffset(pack), audio);
            }
            if (what.graphics) {
                WriteBinRun(output.file, pack, {}, graphics);
            }
        } else if (output.kind == "cdg") {
            if (what.graphics) {
                output.file.WriteAt(cdg::CdgPackOffset(pack), graphics);
            }
        } else if (audioWanted || what.graphics) {
            WriteBinRun(output.file, pack, audio, graphics);
        }
        if (progress != nullptr) {
            progress->SetValue(start + 4 * (s + count - 1));
        }
    }
}

void CopyWav(TrackOutput& output, cdg::WavSource& source, std::int64_t start, std::int64_t packs,
             TrackProgress* progress) {
    // WAV audio is copied only into a .bin output; for any other output this returns before
    // reading, though SequenceAdd's padding still applies.
    if (output.kind != "bin") {
        return;
    }
    const std::int64_t chunkPacks = ChunkSectors * 4;
    std::vector<std::uint8_t> chunk;
    for (std::int64_t p = 0; p < packs; p += chunkPacks) {
        const std::int64_t count = std::min(chunkPacks, packs - p);
        chunk.resize(static_cast<std::size_t>(count * PackAudioBytes));
        // ReadNext reads the source in order, so chunks must be taken front to back,
        // PackAudioBytes per pack.
        source.ReadNext(chunk);
        WriteBinRun(output.file, start + p, chunk, {});
        if (progress != nullptr) {
            progress->SetValue(start + p + count - 1);
        }
    }
}

// The packs of a .cdg or .bin source of this size.
std::int64_t GraphicsPacks(const std::string& kind, std::uint64_t bytes) {
    // Sizes that are not whole packs round to the nearest pack, ties to even. Example: a .cdg of
    // 36 bytes (1.5 packs) gives 2, and one of 60 bytes (2.5 packs) also gives 2.
    return kind == "cdg" ? RoundHalfEven(static_cast<double>(bytes) / PackBytes)
                         : RoundHalfEven(4.0 * static_cast<double>(bytes) / SectorBytes);
}

std::int64_t AudioPacks(const cdg::WavSource& wav) {
    // Rounds up, so a partial last slice still gets a pack: 589 bytes of audio give 2 packs.
    return static_cast<std::int64_t>((wav.AudioBytes() + PackAudioBytes - 1) / PackAudioBytes);
}

}  // namespace

std::int64_t RoundHalfEven(double value) {
    // std::nearbyint rounds in the current rounding mode, which by default is to nearest with ties
    // to even.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::int64_t SourcePacks(const std::string& path) {
    // A missing file or another kind counts as 0 packs; a .wav that fails WavFileCheck throws
    // instead.
    if (!cdg::IsExistingFile(path)) {
        return 0;
    }
    const std::string kind = cdg::GetExtension(path);
    if (kind == "cdg" || kind == "bin") {
        return GraphicsPacks(kind, cdg::BinaryFile::OpenRead(path).Size());
    }
    if (kind == "wav") {
        return AudioPacks(cdg::WavFileCheck(path));
    }
    return 0;
}

void ExtendOutput(TrackOutput& output, std::int64_t packs) {
    output.file.Extend(TargetLength(output.kind, packs));
}

std::vector<int> SequenceAdd(TrackOutput& output, const SequenceSource& source,
                             const cdg::PaletteList* palettes, TrackProgress* progress) {
    // The palette list is named by PaletteListSource in place of a path, so it is recognised by
    // comparing the path.
    const bool paletteSource = source.path == PaletteListSource;
    if (progress != nullptr) {
        progress->ShowSource(paletteSource ? PaletteListLabel : std::string_view(source.path));
    }
    // A missing source file adds nothing and skips no rows; it is not an error.
    if (!paletteSource && !cdg::IsExistingFile(source.path)) {
        return {};
    }

    const std::string kind = paletteSource ? std::string() : cdg::GetExtension(source.path);
    // A negative start is moved to 0, so no copier writes before the output's first pack.
    const std::int64_t start = std::max<std::int64_t>(source.startPack, 0);
    std::optional<cdg::BinaryFile> file;
    std::optional<cdg::WavSource> wav;
    std::int64_t packs = 0;
    if (paletteSource) {
        // Rows come in pack order from a read track, but a loaded list may not be; the
        // padding has to reach the furthest row, or a .bin would end inside a sector.
        if (palettes != nullptr) {
            for (const cdg::PaletteRow& row : *palettes) {
                // The +2 covers both halves of a row. Example: rows at packs 10 and 500 give 502
                // packs.
                packs = std::max(packs, row.startPack + 2);
            }
        }
    } else if (kind == "cdg" || kind == "bin") {
        file = cdg::BinaryFile::OpenRead(source.path);
        packs = GraphicsPacks(kind, file->Size());
    } else if (kind == "wav") {
        wav = cdg::WavFileCheck(source.path);
        packs = AudioPacks(*wav);
    }
    if (progress != nullptr) {
        progress->Refresh();
        progress->SetRange(start, start + packs - 1);
        progress->SetValue(start);
    }

    if (source.padOutput) {
        // Padding grows the output before copying; CopyPalettes also takes padOutput as leave to
        // write past the output's current end.
        ExtendOutput(output, start + packs);
    }

    std::vector<int> skipped;
    if (paletteSource) {
        if (palettes != nullptr) {
            skipped = CopyPalettes(output, start, *palettes, source.padOutput, progress);
        }
    } else if (kind == "cdg") {
        CopyCdg(output, *file, start, packs, progress);
    } else if (kind == "bin") {
        CopyBin(output, *file, source, packs, progress);
    } else if (kind == "wav") {
        CopyWav(output, *wav, start, packs, progress);
    }

    if (file) {
        file->Close();
    }
    if (wav) {
        wav->Close();
    }
    if (output.kind == "wav") {
        // The header is rebuilt from the file's size after every add, so it covers whatever the
        // padding and copies left.
        output.file.WriteAt(0, cdg::MakeWavHeader(output.file.Size()));
    }
    return skipped;
}

}  // namespace tracks
