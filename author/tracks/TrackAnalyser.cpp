/*
 * Reads a .cdg or .bin track in chunks and feeds every pack, in track order, to a TrackAnalyser
 * that sorts packs into runs of empty packs, clear-screen packs and colour table loads.
 * ShowCDGCode keeps a running pack counter plus the last empty and last palette pack numbers, so
 * consecutive packs extend the current gap or palette row. Finish drops short gaps and hands the
 * lists back. ShowCDGPal decodes one colour table pack, and PaletteFromSlide builds a one-row list
 * from slide colours.
 */
#include "author/tracks/TrackAnalyser.h"

#include <algorithm>
#include <vector>

#include "author/tracks/FileChecks.h"
#include "cdg/BinaryFile.h"
#include "cdg/PackTime.h"
#include "cdg/TrackGeometry.h"

namespace tracks {
namespace {

// Sectors (or their number of .cdg packs) read at a time.
constexpr std::int64_t ChunkSectors = 64;

// The instruction is the low six bits of the second byte; a pack whose instruction bits are 0 is
// treated as empty.
int InstructionOf(cdg::PackView pack) {
    return pack[1] & 0x3F;
}

int Data(cdg::PackView pack, int k) {
    return pack[static_cast<std::size_t>(cdg::DataOffset + k)];
}

}  // namespace

std::string ListTimeText(std::int64_t packs) {
    return cdg::PackTimeText(packs, "xyz");
}

void ShowCDGPal(cdg::PaletteRow& row, int instruction, cdg::PackView pack) {
    // Instruction LoadColourTableHigh fills colours 8-15; anything else passed here fills 0-7.
    const int half = instruction == cdg::LoadColourTableHigh ? 1 : 0;
    for (int k = 0; k < 8; ++k) {
        const int a = Data(pack, 2 * k);
        const int b = Data(pack, 2 * k + 1);
        // Each colour takes two data bytes: red is bits 5-2 of a, green is bits 1-0 of a followed
        // by bits 5-4 of b, and blue is bits 3-0 of b. Example: a=0x3F, b=0x3F gives 15,15,15 and
        // Rgb(255,255,255); a=b=0 gives Rgb(15,15,15), so no decoded component is 0.
        const int red = (a & 0x3C) / 4;
        const int green = (a & 0x03) * 4 + (b & 0x30) / 16;
        const int blue = b & 0x0F;
        row.colours[static_cast<std::size_t>(8 * half + k)] =
            cdg::Rgb(16 * red + 15, 16 * green + 15, 16 * blue + 15);
    }
    row.holds[static_cast<std::size_t>(half)] = true;
}

void TrackAnalyser::ShowCDGCode(cdg::PackView pack) {
    const int instruction = InstructionOf(pack);
    if (instruction == 0) {
        // An empty pack right after the last one lengthens the newest gap. lastEmptyPack_ starts
        // at -999, so pack 0 opens a new gap. Example: empty packs 10, 11 and 12 give one row {10,
        // 3}.
        if (pack_ == lastEmptyPack_ + 1 && !data_.gaps.empty()) {
            ++data_.gaps.back().sizePacks;
        } else {
            data_.gaps.push_back({pack_, 1});
        }
        lastEmptyPack_ = pack_;
    } else if (instruction == cdg::MemoryPreset) {
        // Only the first pack of a clear lists it; its repeats are not listed.
        if ((Data(pack, 1) & 0x0F) == 0) {
            data_.clears.push_back({pack_, Data(pack, 0) & 0x0F});
        }
    } else if (instruction == cdg::LoadColourTableLow || instruction == cdg::LoadColourTableHigh) {
        // A high half straight after a load joins its row; anything else starts a new one.
        if (instruction == cdg::LoadColourTableLow || pack_ != lastPalettePack_ + 1 ||
            data_.palettes.empty()) {
            cdg::PaletteRow row;
            row.startPack = pack_;
            row.holds = {false, false};
            data_.palettes.push_back(row);
        }
        // The half goes into the newest row: either the one just pushed, or the low row a
        // following high half joins.
        ShowCDGPal(data_.palettes.back(), instruction, pack);
        lastPalettePack_ = pack_;
    }
    ++pack_;
}

TrackData TrackAnalyser::Finish() && {
    // Short gaps can only be dropped here, once every run has ended. With MinimumGapPacks at 300,
    // a run of 299 empty packs is dropped and a run of 300 is kept.
    std::erase_if(data_.gaps, [](const GapRow& gap) { return gap.sizePacks < MinimumGapPacks; });
    return std::move(data_);
}

TrackData ReadTrack(const std::string& path, TrackProgress* progress) {
    const CheckedFile checked = CheckChosenFile(FileRole::Track, path);
    const bool bin = checked.kind == "bin";
    cdg::BinaryFile file = cdg::BinaryFile::OpenRead(path);
    if (progress != nullptr) {
        progress->ShowSource(path);
        progress->SetRange(0, checked.packs - 1);
        progress->SetValue(0);
    }

    TrackAnalyser analyser;
    // Each chunk starts at a multiple of ChunkSectors * PacksPerSector packs, so in a .bin it
    // begins at the start of a sector.
    const std::int64_t chunkPacks = ChunkSectors * cdg::PacksPerSector;
    std::vector<std::uint8_t> chunk;
    for (std::int64_t first = 0; first < checked.packs; first += chunkPacks) {
        const std::int64_t count = std::min(chunkPacks, checked.packs - first);
        // For a .bin, BinBytesFor gives the byte place of whole sectors and BinPackOffset gives
        // pack k's graphics inside the chunk. In a .cdg the packs lie back to back, so
        // CdgPackOffset serves both.
        const std::uint64_t offset = bin ? cdg::BinBytesFor(first) : cdg::CdgPackOffset(first);
        chunk.assign(
            static_cast<std::size_t>(bin ? cdg::BinBytesFor(count) : cdg::CdgPackOffset(count)), 0);
        file.ReadAt(offset, chunk);  // a file that shrank meanwhile reads as empty packs
        for (std::int64_t k = 0; k < count; ++k) {
            const std::uint64_t at = bin ? cdg::BinPackOffset(k) : cdg::CdgPackOffset(k);
            analyser.ShowCDGCode(cdg::PackView(chunk.data() + at, cdg::PackBytes));
        }
        if (progress != nullptr) {
            progress->SetValue(first + count - 1);
        }
    }
    file.Close();
    // Finish is rvalue-qualified, so the analyser is moved from here and not used again.
    return std::move(analyser).Finish();
}

cdg::PaletteList PaletteFromSlide(const std::array<cdg::ColourValue, 16>& colours) {
    cdg::PaletteRow row;
    for (std::size_t k = 0; k < colours.size(); ++k) {
        // Setting the low four bits gives each component the same 16*n+15 form that ShowCDGPal
        // gives colours read from a track.
        row.colours[k] = colours[k] | cdg::Rgb(15, 15, 15);
    }
    return {row};
}

}  // namespace tracks
