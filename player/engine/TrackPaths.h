#pragma once
// Which files are tracks, and where a track's companion file lies.

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The audio extensions, in the order the companion search tries them.
inline constexpr std::array<std::string_view, 14> AudioExtensions = {
    "mp3", "wav", "ogg", "wma", "flac", "mp4", "mod", "xm", "it", "aif", "aac", "au", "ape", "mpc"};

// "cdg", "bin" or "zip" (by extension, in any case).
bool IsKaraokeFile(std::string_view path);
// How a track file is read: its extension, except that a .cdg holding a .bin image (one
// renamed for software that opens only .cdg names) is a "bin". A file that cannot be read
// keeps its extension; reading it says why.
std::string TrackKind(const std::string& path);
bool IsAudioFile(std::string_view path);
// "FILE" for an existing file, "DIR" for an existing folder, otherwise "".
std::string FileKind(const std::string& path);

// "Invalid file format: " + path: a file that is neither a karaoke file nor an audio file,
// or holds nothing to play.
inline std::string InvalidFormatMessage(const std::string& path) {
    return "Invalid file format: " + path;
}

// A path as typed or handed over: double quotes removed, then surrounding spaces.
std::string NormaliseTrackPath(std::string_view path);

// The first regular file `base` + "." + extension, trying the extensions in order (a FIFO
// or a device of that name is passed over: nothing may wait on it).
// Names are matched without regard to case, as users of karaoke libraries copied from
// other systems expect ("Song.CDG" beside "song.mp3"); an exact match wins. Empty when
// there is none.
std::string FindCompanion(const std::string& base, std::span<const std::string_view> extensions);

// The names of one folder's entries, looked up as they are or without regard to case.
class FolderNames {
public:
    void Add(std::string name);
    // `name` itself when it is there, then the names that differ from it only in case, in
    // the order they were added.
    std::vector<std::string_view> Matches(std::string_view name) const;

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::vector<std::size_t>> byLowerCase_;
};

// The companion of `stemName` (a file name without its extension) among a folder's names,
// by FindCompanion's rule; `usable` says whether a name may be taken (a regular file).
// Empty when there is none.
std::string ChooseCompanion(std::string_view stemName, const FolderNames& names,
                            std::span<const std::string_view> extensions,
                            const std::function<bool(std::string_view)>& usable);

}  // namespace engine
