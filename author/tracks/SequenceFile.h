#pragma once
// Sequence files (.seq): the base file and its settings and every line's gap, Audio box
// and path. Lead-in and computed times are not kept.

#include <string>
#include <vector>

#include "author/tracks/SequenceModel.h"

namespace tracks {

void SaveSequenceFile(const SequenceModel& sequence, const std::string& path);

// Starts a new sequence and loads the file into it, then checks every file and returns
// the messages of that check. A file that can't be read throws cdg::Refused("Not a Valid
// File"), and the sequence keeps what was read up to there, unchecked.
std::vector<std::string> LoadSequenceFile(SequenceModel& sequence, const std::string& path);

}  // namespace tracks
