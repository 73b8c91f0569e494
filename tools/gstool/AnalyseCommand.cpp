// gstool analyse: the colour palettes, gaps and clear screens of a track.

#include <cstdio>
#include <iostream>

#include "author/tracks/FileChecks.h"
#include "author/tracks/TrackAnalyser.h"
#include "author/tracks/TrackDataFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/TerminalProgress.h"

namespace gstool {

// The help text for the analyse verb; the marker for an unloaded palette half comes from
// tracks::NotLoadedCellText, printed by CellText.
const char* const AnalyseUsage =
    "usage: gstool analyse TRACK [--trk OUT.trk]\n"
    "  Lists every colour palette loaded in TRACK (.cdg or .bin), every gap of a second\n"
    "  or more of empty packs and every clear screen, with their times (minutes:seconds\n"
    "  : packs). Colours are the track's 4-bit red, green and blue in hexadecimal; X marks\n"
    "  a half of the palette that a row did not load. TRACK may also be a .trk file.\n"
    "  --trk saves the lists as track data, for `gstool palette` and `gstool seq build`.\n";

namespace {

// One palette cell as three hex digits, red, green then blue, each shifted right by 4 so only its
// top four bits show: a channel value of 0xA5 prints as A. A colour in a half the row did not load
// prints the not-loaded text instead.
std::string CellText(const cdg::PaletteRow& row, int colour) {
    if (!row.HoldsHalfOf(colour)) {
        return std::string(tracks::NotLoadedCellText);
    }
    const cdg::ColourValue value = row.colours[static_cast<std::size_t>(colour)];
    char text[8];
    std::snprintf(text, sizeof text, "%X%X%X", cdg::RedOf(value) >> 4, cdg::GreenOf(value) >> 4,
                  cdg::BlueOf(value) >> 4);
    return text;
}

// Prints three sections in turn: palettes, gaps, then clear screens. Each starts with its count,
// has a header only when it has rows, and shows every time both as list time text and as a raw
// pack number.
void PrintLists(const tracks::TrackData& data) {
    char line[64];
    std::cout << "Palettes: " << data.palettes.size() << "\n";
    if (!data.palettes.empty()) {
        std::cout << "  Start Time  ";
        // Column numbers 0 to 15, each right-aligned in four characters, so they sit over the
        // cells printed below.
        for (int k = 0; k < 16; ++k) {
            std::snprintf(line, sizeof line, " %3d", k);
            std::cout << line;
        }
        std::cout << "  Pack\n";
    }
    for (const cdg::PaletteRow& row : data.palettes) {
        std::cout << "  " << tracks::ListTimeText(row.startPack);
        for (int k = 0; k < 16; ++k) {
            std::snprintf(line, sizeof line, " %3s", CellText(row, k).c_str());
            std::cout << line;
        }
        std::cout << "  " << row.startPack << "\n";
    }

    std::cout << "Gaps: " << data.gaps.size() << "\n";
    if (!data.gaps.empty()) {
        std::cout << "  Gap Start    Gap Size     StartInPacks SizeInPacks\n";
    }
    for (const tracks::GapRow& gap : data.gaps) {
        // Left-aligned 12-wide columns keep the values under the header. The casts to long long
        // match %lld whatever integer type the row fields have.
        std::snprintf(line, sizeof line, "  %-12s %-12s %-12lld %lld\n",
                      tracks::ListTimeText(gap.startPack).c_str(),
                      tracks::ListTimeText(gap.sizePacks).c_str(),
                      static_cast<long long>(gap.startPack), static_cast<long long>(gap.sizePacks));
        std::cout << line;
    }

    std::cout << "Clear Screen: " << data.clears.size() << "\n";
    if (!data.clears.empty()) {
        std::cout << "  Clear Start  Colour (0-15) Pack\n";
    }
    for (const tracks::ClearRow& clear : data.clears) {
        std::snprintf(line, sizeof line, "  %-12s %-13d %lld\n",
                      tracks::ListTimeText(clear.pack).c_str(), clear.colour,
                      static_cast<long long>(clear.pack));
        std::cout << line;
    }
}

}  // namespace

// Needs exactly one positional track; none or two throw UsageError. A .trk file is checked and
// loaded as it stands, and any other track is analysed with terminal progress. The lists are
// always printed before any saving.
int RunAnalyse(const VerbArguments& args) {
    const Arguments parsed(args, {"--trk"}, {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("analyse takes one track");
    }
    const std::string& track = parsed.Positional().front();
    tracks::TrackData data;
    if (cdg::GetExtension(track) == "trk") {
        tracks::CheckChosenFile(tracks::FileRole::TrackData, track);
        tracks::LoadTrackData(track, data);
    } else {
        TerminalProgress progress;
        data = tracks::ReadTrack(track, &progress);
    }
    PrintLists(data);

    if (const auto trk = parsed.Value("--trk")) {
        // When CanSave is false nothing is written, and the Refused exception names the path that
        // was skipped.
        if (!data.CanSave()) {
            throw cdg::Refused("No palettes or gaps to save: " + *trk + " was not written");
        }
        tracks::SaveTrackData(data, *trk);
    }
    return ExitOk;
}

}  // namespace gstool
