#pragma once
// The slide show file (.shw): "[Slideshow]", the number of slides, the number of fields
// per slide (40), then every field of every slide on a line of its own, CR LF at the
// end of each line. Pictures are not stored; loading rebuilds them from the images.

#include <filesystem>
#include <string_view>

#include "author/slides/SlideList.h"

namespace slides {

inline constexpr std::string_view NotValidFileMessage = "Not a Valid File";

// Writes every slide of the list. File errors throw cdg::FileError.
void SaveShow(const SlideList& list, const std::filesystem::path& path);

// Replaces the list's slides with those of the file and makes the last one current.
// A file that does not start with the header throws cdg::Refused(NotValidFileMessage)
// and leaves the list as it was; a file that ends early or holds impossible counts (more
// slides than MaxSlides, more fields than it has lines) throws the same, leaving the
// slides read so far. A file that cannot be opened throws
// cdg::FileError.
void LoadShow(SlideList& list, const std::filesystem::path& path);

}  // namespace slides
