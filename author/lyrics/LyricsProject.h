#pragma once
// A lyrics project as the Lyrics tab keeps it between sessions: the song with every time
// exactly as set (untimed syllables too), how its track looks, and the sound it is timed
// to. One UTF-8 text file of ours (.gsl):
//
//   # Glowsmith lyrics
//   [song]
//   sound=song.mp3            (beside the project, or a full path)
//   title=...                 artist=..., credits=...
//   [style]
//   font=  size=20  outline=1  lines=4  align=centre|left
//   background=#000044  unsung=  sung=  sung2=  sung3=  outline colour=   (#RRGGBB)
//   lead-in=  lead=300  break=1500   (packs; an empty lead-in: as long as the first page
//                                     allows)
//   [lyrics]
//   line 1 page               (the singer 1, 2 or 3 for both; "page" when it opens one)
//   2400 2520 part Hel        (start and end in packs, or "-" for none; "word" when a
//   2520 2640 word lo          word ends with the syllable; then the syllable's text)
//
// Lines starting with "#" or ";" are notes. A reader of ours never fails: what it cannot
// take it names by line and leaves out (a value keeps its default).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "author/lyrics/LyricsStyle.h"
#include "author/lyrics/LyricsText.h"
#include "author/lyrics/Song.h"

namespace lyrics {

struct LyricsProject {
    Song song;
    LyricsStyle style;
    std::string sound;  // the sound file; empty when none is chosen

    bool operator==(const LyricsProject&) const = default;
};

struct ProjectRead {
    LyricsProject project;
    std::vector<ReadMessage> messages;
};

inline constexpr const char* ProjectExtension = "gsl";

// The text of the project; its sound as given.
std::string WriteProject(const LyricsProject& project);
ProjectRead ReadProject(std::string_view text);

// The project file at `path`, its sound named relative to the file's folder when it is in
// that folder. Throws cdg::FileError when it cannot be written (the old file stays).
void WriteProjectFile(const LyricsProject& project, const std::filesystem::path& path);
// Reads a project file (UTF-8, or UTF-16 with a mark); a relative sound is taken from the
// file's folder. Throws cdg::FileError when it is not a readable regular file, cdg::Refused
// when it is too large or is not a project of ours.
ProjectRead ReadProjectFile(const std::filesystem::path& path);

}  // namespace lyrics
