#pragma once
// The Tracks tab's analysis of a CD+G track: every colour palette loaded, every gap (a
// run of at least a second of empty packs) and every clear screen, with their times.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "author/tracks/TrackProgress.h"
#include "cdg/Pack.h"
#include "cdg/PaletteList.h"

namespace tracks {

// Shorter runs of empty packs are not listed.
inline constexpr std::int64_t MinimumGapPacks = 300;

struct GapRow {
    std::int64_t startPack = 0;
    std::int64_t sizePacks = 0;
};

struct ClearRow {
    std::int64_t pack = 0;
    int colour = 0;  // 0-15
};

// The three lists of the Tracks tab.
struct TrackData {
    cdg::PaletteList palettes;
    std::vector<GapRow> gaps;
    std::vector<ClearRow> clears;

    // Track data is saved only when there are palettes or gaps to save.
    bool CanSave() const { return !palettes.empty() || !gaps.empty(); }
};

// Time texts of the lists: a zero shows as 00:00 : 000.
std::string ListTimeText(std::int64_t packs);

// The grids' captions (the hidden columns hold the pack numbers).
inline constexpr std::array<std::string_view, 4> GapColumns{"Gap Start", "Gap Size", "StartInPacks",
                                                            "SizeInPacks"};
inline constexpr std::array<std::string_view, 3> ClearColumns{"Clear Start", "Colour (0-15)",
                                                              "Clear Start"};
// A palette cell whose half the row did not load shows this text.
inline constexpr std::string_view NotLoadedCellText = "X";

// Decodes the eight colours of a load-colour-table pack into the row's half (colours 0-7
// for instruction 30, 8-15 for 31) and marks that half as loaded.
void ShowCDGPal(cdg::PaletteRow& row, int instruction, cdg::PackView pack);

// Classifies packs one after another, in track order.
class TrackAnalyser {
public:
    void ShowCDGCode(cdg::PackView pack);
    // The lists, with gaps under a second dropped.
    TrackData Finish() &&;

private:
    TrackData data_;
    std::int64_t pack_ = 0;
    std::int64_t lastPalettePack_ = -999;
    std::int64_t lastEmptyPack_ = -999;
};

// Reads a .cdg or .bin track (which must pass the track checks: cdg::Refused with "Not
// a Valid File:" and the path otherwise) and lists what it holds.
TrackData ReadTrack(const std::string& path, TrackProgress* progress = nullptr);

// The palette row a slide's colours give: one row at pack 0 with the low four bits of
// every component set.
cdg::PaletteList PaletteFromSlide(const std::array<cdg::ColourValue, 16>& colours);

}  // namespace tracks
