#pragma once
// A track file's kind is the lower-cased text after the last "." of its name.

#include <string>
#include <string_view>

namespace cdg {

// "cdg" for "/music/Song.CDG"; empty when the file name has no ".". Dots in folder
// names never count: "/my.music/song" has no extension.
std::string GetExtension(std::string_view path);

// The path without its last "." and what follows it (the whole path when the file name
// has no ".").
std::string StripExtension(std::string_view path);

}  // namespace cdg
