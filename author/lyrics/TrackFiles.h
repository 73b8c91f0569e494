#pragma once
// A lyrics track written with its sound, in one of the forms the player opens:
//   .zip  the .cdg and the sound file as given, named after the archive;
//   .cdg  the .cdg, and the sound file as given beside it under the same name, where the
//         player looks for it;
//   .bin  the packs in the sectors of a disc image beside the sound as CD audio.

#include <filesystem>

#include "author/lyrics/BuildProgress.h"
#include "author/lyrics/LyricsStyle.h"
#include "author/lyrics/LyricsTrack.h"
#include "author/lyrics/Song.h"

namespace lyrics {

// Checks the output's kind (zip, cdg or bin), the song (CheckBuildable) and the sound,
// then builds the track over the sound's length and writes it. Every file written
// replaces an existing one only once all of them are complete. Throws cdg::Refused for
// an input the user must correct (nothing is written then), cdg::FileError when writing
// fails (the files that were there stay as they were).
BuildReport BuildLyricsFiles(const Song& song, const LyricsStyle& style,
                             const std::filesystem::path& sound,
                             const std::filesystem::path& output,
                             BuildProgress* progress = nullptr);

}  // namespace lyrics
