#pragma once
// Sequence files (.seq): the base file and its settings and every line's gap, Audio box
// and path. Lead-in and computed times are not kept.

#include <string>
#include <vector>

#include "author/tracks/SequenceModel.h"

namespace tracks {

void SaveSequenceFile(const SequenceModel& sequence, const std::string& path);

// Starts a new sequence and loads the file into it, then checks every file and returns
// the messages of that check, and one naming the file when its lines end past
// cdg::MaxTrackPacks. A file that can't be read throws cdg::Refused with
// NotValidFile(path), and one whose gaps alone pass cdg::MaxTrackPacks is refused at the
// line that does; the sequence keeps what was read up to there, unchecked.
std::vector<std::string> LoadSequenceFile(SequenceModel& sequence, const std::string& path);

}  // namespace tracks
