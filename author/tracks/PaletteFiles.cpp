/*
 * Saves and loads palette rows as two-pack .cdg files, writes a one-colour clear-screen file, and
 * writes a list of palette rows into a track. Rows are numbered from 1. Each write goes through a
 * ReplacingFile that is committed only once its content is complete.
 */
#include "author/tracks/PaletteFiles.h"

#include <algorithm>
#include <stdexcept>

#include "author/tracks/FileChecks.h"
#include "author/tracks/TrackAnalyser.h"
#include "author/tracks/TrackWriter.h"
#include "cdg/BinaryFile.h"
#include "cdg/PackOutput.h"
#include "cdg/PackWriters.h"
#include "cdg/ReplacingFile.h"

namespace tracks {
namespace {

void CheckRow(const cdg::PaletteList& rows, int row) {
    // Rows count from 1, so valid values run from 1 to rows.size() inclusive.
    if (row < 1 || static_cast<std::size_t>(row) > rows.size()) {
        throw std::out_of_range("no palette row " + std::to_string(row));
    }
}

}  // namespace

void SavePaletteFile(const cdg::PaletteList& rows, int row, const std::string& path) {
    CheckRow(rows, row);
    cdg::PaletteSources sources;
    sources.rows = &rows;
    cdg::ReplacingFile file(path);
    cdg::PackOutput out(file.File(), cdg::OutputMode::Cdg);
    // The packs for the row go through PackOutput in Cdg mode; the file is committed only after
    // they are written.
    cdg::Create_Pack_Colours(out, row, sources);
    file.Commit();
}

void LoadPaletteFile(cdg::PaletteList& rows, int row, const std::string& path) {
    CheckRow(rows, row);
    // Throws cdg::Refused unless the file is a .cdg of exactly two packs, so both reads below stay
    // inside it.
    CheckChosenFile(FileRole::PaletteFile, path);
    const cdg::BinaryFile file = cdg::BinaryFile::OpenRead(path);
    cdg::PaletteRow& target = rows[static_cast<std::size_t>(row - 1)];
    for (std::uint64_t p = 0; p < 2; ++p) {
        cdg::Pack pack{};
        file.ReadAt(p * cdg::PackBytes, pack);
        // The instruction is the low six bits of the pack's second byte.
        const int instruction = pack[1] & 0x3F;
        // A pack is applied only for a half the row holds (holds[0] for the low table, holds[1]
        // for the high); any other pack leaves the row unchanged.
        if ((instruction == cdg::LoadColourTableLow && target.holds[0]) ||
            (instruction == cdg::LoadColourTableHigh && target.holds[1])) {
            ShowCDGPal(target, instruction, pack);
        }
    }
}

void SaveClearScreenFile(int colour, const std::string& path) {
    // Only colour indices 0 to 15 are accepted.
    if (colour < 0 || colour > 15) {
        throw std::out_of_range("no colour " + std::to_string(colour));
    }
    cdg::ReplacingFile file(path);
    cdg::PackOutput out(file.File(), cdg::OutputMode::Cdg);
    cdg::Create_Pack_CLS(out, colour);
    file.Commit();
}

std::vector<int> WritePalettes(const cdg::PaletteList& rows, const std::string& trackPath,
                               TrackProgress* progress) {
    // The track is checked before the empty test, so an invalid path is refused even when there
    // are no rows.
    const CheckedFile checked = CheckChosenFile(FileRole::Track, trackPath);
    if (rows.empty()) {
        // With no rows, the track is not touched and nothing is reported as skipped.
        return {};
    }
    // The rows go into a copy, which replaces the track once it is whole: a kill or a full
    // disk half-way never leaves a track with some palettes written.
    cdg::ReplacingFile file(trackPath, cdg::ReplacingFile::Start::CopyOfTarget);
    TrackOutput output{file.File(), checked.kind};
    // SequenceAdd returns the numbers of the rows it could not place, and these are passed on to
    // SkippedRowsMessage.
    std::vector<int> skipped = SequenceAdd(
        output, {std::string(PaletteListSource), false, false, 0, false}, &rows, progress);
    file.Commit();
    return skipped;
}

std::string SkippedRowsMessage(const std::vector<int>& rows) {
    // An empty list gives an empty message, which callers can take to mean nothing needs showing.
    if (rows.empty()) {
        return {};
    }
    constexpr std::size_t Listed = 10;  // a message, not a report
    std::string numbers;
    for (std::size_t i = 0; i < std::min(rows.size(), Listed); ++i) {
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(rows[i]);
    }
    if (rows.size() > Listed) {
        // Example: rows 1 to 12 list 1 through 10, then "and 2 more".
        numbers += " and " + std::to_string(rows.size() - Listed) + " more";
    }
    return rows.size() == 1
               ? "Palette row " + numbers + " starts past the end of the track and was not written."
               : "Palette rows " + numbers +
                     " start past the end of the track and were not written.";
}

}  // namespace tracks
