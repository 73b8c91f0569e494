#pragma once
// SequenceAdd: copies one source (.cdg, .bin, .wav or the palette list) into an open
// output track (.cdg, .bin or .wav) at a pack position, with positioned writes. Later
// writes win where sources overlap, so callers order their sources.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "author/tracks/TrackProgress.h"
#include "cdg/BinaryFile.h"
#include "cdg/PaletteList.h"

namespace tracks {

// The source path that stands for the palette list instead of a file.
inline constexpr std::string_view PaletteListSource = "pal";
inline constexpr std::string_view PaletteListLabel = "Tracks Window Palettes";

struct TrackOutput {
    cdg::BinaryFile& file;
    // "cdg", "bin" or "wav" (the output path's extension); anything else writes nothing.
    std::string kind;
};

struct SequenceSource {
    std::string path;  // or PaletteListSource
    bool graphics = false;
    bool audio = false;
    std::int64_t startPack = 0;
    // Pad the output with zeros up to the end of this source first.
    bool padOutput = false;
};

// Copies the source into the output. A path that is not an existing file writes
// nothing. File errors throw cdg::FileError; a WAV source that fails its checks throws
// the WAV reader's message. `palettes` is the list behind PaletteListSource.
// The palette source without padOutput writes into the output as long as it is: a row
// whose packs lie past its end is left out, and the numbers (from 1) of those rows are
// returned. Every other source returns nothing.
std::vector<int> SequenceAdd(TrackOutput& output, const SequenceSource& source,
                             const cdg::PaletteList* palettes = nullptr,
                             TrackProgress* progress = nullptr);

// The packs a source file covers when it is added: a .cdg's or .bin's length, a WAV's
// audio; 0 for a path that is not an existing file or a kind that adds nothing.
std::int64_t SourcePacks(const std::string& path);

// Pads the output with zeros until it holds at least `packs` packs (whole sectors for a
// .bin); a longer output stays as it is.
void ExtendOutput(TrackOutput& output, std::int64_t packs);

// Round half to even, as lengths in packs are rounded.
std::int64_t RoundHalfEven(double value);

}  // namespace tracks
