#pragma once
// Track data files (.trk): the palette, gap and clear screen lists of the Tracks tab.

#include <string>

#include "author/tracks/TrackAnalyser.h"

namespace tracks {

// Writes the lists as they stand. Callers save only when TrackData::CanSave().
void SaveTrackData(const TrackData& data, const std::string& path);

// Empties `data` and loads the file into it. A file that can't be read throws
// cdg::Refused with NotValidFile(path); `data` keeps what was read up to there.
void LoadTrackData(const std::string& path, TrackData& data);

}  // namespace tracks
