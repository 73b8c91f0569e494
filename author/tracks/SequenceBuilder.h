#pragma once
// Builds a sequence into one .cdg or .bin track: the base, then the Tracks window's
// palettes, then every line, each at its pack position after the lead-in. What is
// written later wins where sources overlap.

#include <string>
#include <string_view>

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

// Creates the output afresh and builds into it. `trackPalettes` are the rows of the
// Tracks window, used when "Use Palettes from Tracks Window" is enabled and checked.
// Refusals come before anything is written; a file error on the way throws
// cdg::FileError and leaves the output as far as it was written.
void SequenceBuilder(const SequenceModel& sequence, const cdg::PaletteList& trackPalettes,
                     const std::string& outputPath, TrackProgress* progress = nullptr);

}  // namespace tracks
