#pragma once
// Image paths in a slide show file: relative to the show's folder when the image lies
// inside it, so that a show moved together with its images still finds them.

#include <filesystem>
#include <string>
#include <string_view>

namespace slides {

// The path without the base file's folder (and its final "/") when it begins with that
// folder, else the path as it is.
std::string MakeRelativePath(std::string_view path, const std::filesystem::path& baseFile);

// An empty text, an absolute path ("/...", "C:\..." or "\\...") stays as it is; any other
// text is taken relative to the base file's folder, its "\" read as "/".
std::string MakeAbsolutePath(std::string_view text, const std::filesystem::path& baseFile);

}  // namespace slides
