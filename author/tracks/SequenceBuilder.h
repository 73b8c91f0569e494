#pragma once
// Builds a sequence into one .cdg or .bin track: the base, then the Tracks window's
// palettes, then every line, each at its pack position after the lead-in. What is
// written later wins where sources overlap.

#include <string>
#include <string_view>
#include <vector>

#include "author/tracks/SequenceModel.h"
#include "author/tracks/TrackProgress.h"
#include "cdg/PaletteList.h"

namespace tracks {

inline constexpr std::string_view NoSequenceFilesMessage =
    "Please select files to add to your Sequence";

// Throws cdg::Refused with NoSequenceFilesMessage for a sequence without lines or base.
void CheckSequenceHasFiles(const SequenceModel& sequence);

// Throws cdg::Refused ("Not a Valid File:" and the path) unless the output is a .cdg or
// a .bin, or when it is one of the sequence's own files, which creating the output
// would empty before it is read.
void CheckBuildOutput(const SequenceModel& sequence, const std::string& outputPath);

// Throws cdg::Refused when the sequence, lead-in included, would end more than
// cdg::MaxTrackPacks from its start.
void CheckSequenceLength(const SequenceModel& sequence);

// Builds the output afresh; it replaces an existing file only once it is complete.
// `trackPalettes` are the rows of the Tracks window, used when "Use Palettes from Tracks
// Window" is enabled and checked; each lands at its pack plus the lead-in anywhere in the
// track the base and the lines make, under the lines. A row past the end of that track is
// left out. Returns the numbers (from 1) of the rows left out.
// Refusals come before anything is written; a file error on the way throws
// cdg::FileError and leaves an existing output as it was.
std::vector<int> SequenceBuilder(const SequenceModel& sequence,
                                 const cdg::PaletteList& trackPalettes,
                                 const std::string& outputPath, TrackProgress* progress = nullptr);

}  // namespace tracks
