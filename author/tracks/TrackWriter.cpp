#include "author/tracks/TrackWriter.h"

#include <algorithm>
#include <cmath>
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

// Zero padding goes out in blocks of at most this many bytes.
constexpr std::size_t PadBlockBytes = 32000;
// Sources are read this many sectors (or their bytes of packs and audio) at a time.
constexpr std::int64_t ChunkSectors = 64;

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

void PadTo(cdg::BinaryFile& file, std::uint64_t target) {
    static const std::vector<std::uint8_t> zeros(PadBlockBytes, 0);
    for (std::uint64_t size = file.Size(); size < target;) {
        const auto block =
            static_cast<std::size_t>(std::min<std::uint64_t>(PadBlockBytes, target - size));
        file.WriteAt(size, std::span(zeros).first(block));
        size += block;
    }
}

// Reads `out.size()` bytes at offset; what lies past the end of the source reads as 0.
void ReadZeroFilled(const cdg::ByteSource& source, std::uint64_t offset,
                    std::span<std::uint8_t> out) {
    const std::size_t got = source.ReadAt(offset, out);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
}

// Writes 588-byte audio slices for packs first, first + 1, ... at their .bin places,
// one write per run that is contiguous in the file (at most one sector).
void WriteBinAudio(cdg::BinaryFile& out, std::int64_t first, std::span<const std::uint8_t> audio) {
    const auto slices = static_cast<std::int64_t>(audio.size() / PackAudioBytes);
    for (std::int64_t k = 0; k < slices;) {
        const std::int64_t pack = first + k;
        const std::int64_t run = std::min<std::int64_t>(4 - pack % 4, slices - k);
        out.WriteAt(BinAudioOffset(pack),
                    audio.subspan(static_cast<std::size_t>(k * PackAudioBytes),
                                  static_cast<std::size_t>(run * PackAudioBytes)));
        k += run;
    }
}

// Writes packs first, first + 1, ... at their .bin places, one write per contiguous run.
void WriteBinPacks(cdg::BinaryFile& out, std::int64_t first, std::span<const std::uint8_t> packs) {
    const auto count = static_cast<std::int64_t>(packs.size() / PackBytes);
    for (std::int64_t k = 0; k < count;) {
        const std::int64_t pack = first + k;
        const std::int64_t run = std::min<std::int64_t>(4 - pack % 4, count - k);
        out.WriteAt(BinPackOffset(pack), packs.subspan(static_cast<std::size_t>(k * PackBytes),
                                                       static_cast<std::size_t>(run * PackBytes)));
        k += run;
    }
}

void CopyPalettes(TrackOutput& output, std::int64_t start, const cdg::PaletteList& rows,
                  TrackProgress* progress) {
    if (progress != nullptr) {
        progress->SetRange(0, static_cast<std::int64_t>(rows.size()) - 1);
    }
    cdg::PaletteSources sources;
    sources.rows = &rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const cdg::PaletteRow& row = rows[r];
        for (int half = 0; half < 2; ++half) {
            if (!row.holds[static_cast<std::size_t>(half)]) {
                continue;
            }
            // A high half without a low half sits at the row's own pack.
            const std::int64_t q =
                row.startPack + half + start - (half == 1 && !row.holds[0] ? 1 : 0);
            if (q < 0) {
                continue;
            }
            const cdg::Pack pack = cdg::Get_Pal_Pack(half, static_cast<int>(r + 1), sources);
            output.file.WriteAt(output.kind == "cdg" ? cdg::CdgPackOffset(q) : BinPackOffset(q),
                                pack);
        }
        if (progress != nullptr) {
            progress->SetValue(static_cast<std::int64_t>(r));
        }
    }
}

void CopyCdg(TrackOutput& output, const cdg::BinaryFile& source, std::int64_t start,
             std::int64_t packs, TrackProgress* progress) {
    const std::int64_t chunkPacks = ChunkSectors * SectorBytes / PackBytes;
    std::vector<std::uint8_t> chunk;
    for (std::int64_t p = 0; p < packs; p += chunkPacks) {
        const std::int64_t count = std::min(chunkPacks, packs - p);
        chunk.resize(static_cast<std::size_t>(count * PackBytes));
        ReadZeroFilled(source, cdg::CdgPackOffset(p), chunk);
        if (output.kind == "cdg") {
            output.file.WriteAt(cdg::CdgPackOffset(start + p), chunk);
        } else {
            WriteBinPacks(output.file, start + p, chunk);
        }
        if (progress != nullptr) {
            progress->SetValue(start + p + count - 1);
        }
    }
}

void CopyBin(TrackOutput& output, const cdg::BinaryFile& source, const SequenceSource& what,
             std::int64_t packs, TrackProgress* progress) {
    const std::int64_t start = what.startPack;
    const std::int64_t sectors = (packs + 3) / 4;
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
            audio.insert(audio.end(), sector, sector + SectorAudioBytes);
            graphics.insert(graphics.end(), sector + SectorAudioBytes, sector + SectorBytes);
        }
        const std::int64_t pack = start + 4 * s;
        if (what.audio && output.kind == "wav") {
            output.file.WriteAt(cdg::WavAudioOffset(pack), audio);
        } else if (what.audio && output.kind == "bin") {
            WriteBinAudio(output.file, pack, audio);
        }
        if (what.graphics && output.kind == "cdg") {
            output.file.WriteAt(cdg::CdgPackOffset(pack), graphics);
        } else if (what.graphics) {
            WriteBinPacks(output.file, pack, graphics);
        }
        if (progress != nullptr) {
            progress->SetValue(start + 4 * (s + count - 1));
        }
    }
}

void CopyWav(TrackOutput& output, cdg::WavSource& source, std::int64_t start, std::int64_t packs,
             TrackProgress* progress) {
    if (output.kind != "bin") {
        return;
    }
    const std::int64_t chunkPacks = ChunkSectors * 4;
    std::vector<std::uint8_t> chunk;
    for (std::int64_t p = 0; p < packs; p += chunkPacks) {
        const std::int64_t count = std::min(chunkPacks, packs - p);
        chunk.resize(static_cast<std::size_t>(count * PackAudioBytes));
        source.ReadNext(chunk);
        WriteBinAudio(output.file, start + p, chunk);
        if (progress != nullptr) {
            progress->SetValue(start + p + count - 1);
        }
    }
}

}  // namespace

std::int64_t RoundHalfEven(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

void SequenceAdd(TrackOutput& output, const SequenceSource& source,
                 const cdg::PaletteList* palettes, TrackProgress* progress) {
    const bool paletteSource = source.path == PaletteListSource;
    if (progress != nullptr) {
        progress->ShowSource(paletteSource ? PaletteListLabel : std::string_view(source.path));
    }
    if (!paletteSource && !cdg::IsExistingFile(source.path)) {
        return;
    }

    const std::string kind = paletteSource ? std::string() : cdg::GetExtension(source.path);
    const std::int64_t start = std::max<std::int64_t>(source.startPack, 0);
    std::optional<cdg::BinaryFile> file;
    std::optional<cdg::WavSource> wav;
    std::int64_t packs = 0;
    if (paletteSource) {
        // Rows come in pack order from a read track, but a loaded list may not be; the
        // padding has to reach the furthest row, or a .bin would end inside a sector.
        if (palettes != nullptr) {
            for (const cdg::PaletteRow& row : *palettes) {
                packs = std::max(packs, row.startPack + 2);
            }
        }
    } else if (kind == "cdg") {
        file = cdg::BinaryFile::OpenRead(source.path);
        packs = RoundHalfEven(static_cast<double>(file->Size()) / PackBytes);
    } else if (kind == "bin") {
        file = cdg::BinaryFile::OpenRead(source.path);
        packs = RoundHalfEven(4.0 * static_cast<double>(file->Size()) / SectorBytes);
    } else if (kind == "wav") {
        wav = cdg::WavFileCheck(source.path);
        packs =
            static_cast<std::int64_t>((wav->AudioBytes() + PackAudioBytes - 1) / PackAudioBytes);
    }
    if (progress != nullptr) {
        progress->Refresh();
        progress->SetRange(start, start + packs - 1);
        progress->SetValue(start);
    }

    if (source.padOutput) {
        PadTo(output.file, TargetLength(output.kind, start + packs));
    }

    if (paletteSource) {
        if (palettes != nullptr) {
            CopyPalettes(output, start, *palettes, progress);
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
        output.file.WriteAt(0, cdg::MakeWavHeader(output.file.Size()));
    }
}

}  // namespace tracks
