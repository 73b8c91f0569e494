#pragma once

#include <string>

#include "author/tracks/TrackProgress.h"
#include "cdg/PaletteList.h"

namespace gstool {

// The palette rows the Tracks tab would hold: those of a track data file (.trk), or of a
// .cdg or .bin track read now. Throws cdg::Refused for a file that can't be read and for
// one without any palette.
cdg::PaletteList ReadPaletteRows(const std::string& path,
                                 tracks::TrackProgress* progress = nullptr);

}  // namespace gstool
