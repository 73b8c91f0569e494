#pragma once
// Lyrics files: which reader a file takes, reading it whole with its encoding recognised,
// and writing LRC or ASS in place of a file only once the text is complete.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "author/lyrics/Readers.h"
#include "author/lyrics/Song.h"

namespace lyrics {

enum class LyricsFormat { Lrc, Ass, UltraStar, PlainText };

// The largest lyrics file read: far more than any song needs.
inline constexpr std::uintmax_t MaxLyricsFileBytes = 4 * 1024 * 1024;

// By the name's extension: .lrc, .ass or .ssa; a .txt is UltraStar when a line starts with
// "#BPM" and plain text otherwise. nullopt for any other extension.
std::optional<LyricsFormat> FormatOf(const std::filesystem::path& path, std::string_view text);

ReadResult ReadLyrics(LyricsFormat format, std::string_view text);

// Reads a lyrics file (UTF-8 with or without a mark, UTF-16 with a mark, else one byte a
// character). Throws cdg::FileError when it is not a readable regular file, cdg::Refused
// when it is too large or of an extension no reader takes.
// The text of a lyrics or project file of at most MaxLyricsFileBytes, in its encoding;
// refused, naming the file as `what` ("a lyrics file"), when larger or unreadable.
std::string ReadLyricsText(const std::filesystem::path& path, std::string_view what);

ReadResult ReadLyricsFile(const std::filesystem::path& path);

// Writes the song as LRC or ASS by the path's extension (UTF-8). Throws cdg::Refused for
// another extension, cdg::FileError when the file cannot be written (the old one stays).
void WriteLyricsFile(const Song& song, const std::filesystem::path& path);

}  // namespace lyrics
