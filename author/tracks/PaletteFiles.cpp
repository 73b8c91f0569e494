#include "author/tracks/PaletteFiles.h"

#include <stdexcept>

#include "author/tracks/FileChecks.h"
#include "author/tracks/TrackAnalyser.h"
#include "author/tracks/TrackWriter.h"
#include "cdg/BinaryFile.h"
#include "cdg/PackOutput.h"
#include "cdg/PackWriters.h"

namespace tracks {
namespace {

void CheckRow(const cdg::PaletteList& rows, int row) {
    if (row < 1 || static_cast<std::size_t>(row) > rows.size()) {
        throw std::out_of_range("no palette row " + std::to_string(row));
    }
}

}  // namespace

void SavePaletteFile(const cdg::PaletteList& rows, int row, const std::string& path) {
    CheckRow(rows, row);
    cdg::PaletteSources sources;
    sources.rows = &rows;
    cdg::BinaryFile file = cdg::BinaryFile::Create(path);
    cdg::PackOutput out(file, cdg::OutputMode::Cdg);
    cdg::Create_Pack_Colours(out, row, sources);
    file.Close();
}

void LoadPaletteFile(cdg::PaletteList& rows, int row, const std::string& path) {
    CheckRow(rows, row);
    CheckChosenFile(FileRole::PaletteFile, path);
    const cdg::BinaryFile file = cdg::BinaryFile::OpenRead(path);
    cdg::PaletteRow& target = rows[static_cast<std::size_t>(row - 1)];
    for (std::uint64_t p = 0; p < 2; ++p) {
        cdg::Pack pack{};
        file.ReadAt(p * cdg::PackBytes, pack);
        const int instruction = pack[1] & 0x3F;
        if ((instruction == cdg::LoadColourTableLow && target.holds[0]) ||
            (instruction == cdg::LoadColourTableHigh && target.holds[1])) {
            ShowCDGPal(target, instruction, pack);
        }
    }
}

void SaveClearScreenFile(int colour, const std::string& path) {
    if (colour < 0 || colour > 15) {
        throw std::out_of_range("no colour " + std::to_string(colour));
    }
    cdg::BinaryFile file = cdg::BinaryFile::Create(path);
    cdg::PackOutput out(file, cdg::OutputMode::Cdg);
    cdg::Create_Pack_CLS(out, colour);
    file.Close();
}

void WritePalettes(const cdg::PaletteList& rows, const std::string& trackPath,
                   TrackProgress* progress) {
    const CheckedFile checked = CheckChosenFile(FileRole::Track, trackPath);
    if (rows.empty()) {
        return;
    }
    cdg::BinaryFile file = cdg::BinaryFile::OpenWrite(trackPath);
    TrackOutput output{file, checked.kind};
    SequenceAdd(output, {std::string(PaletteListSource), false, false, 0, true}, &rows, progress);
    file.Close();
}

}  // namespace tracks
