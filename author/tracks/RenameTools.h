#pragma once
// Renames the track files of one folder between .cdg and .bin: .bin files become .cdg
// for karaoke software that only opens .cdg names, and .cdg files large enough to hold
// audio become .bin again.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tracks {

enum class RenameDirection {
    ToBin,  // "Work with Glowsmith": .cdg files over the threshold
    ToCdg,  // "Work with MTU software": every .bin file
};

inline constexpr std::string_view RenameQuestion = "Do you wish to rename these files?";
inline constexpr std::string_view NothingToRenameMessage = "No files need to be to renamed";
inline constexpr double DefaultThreshold = 4;

// The threshold box's text after it loses the focus: the number the text starts with
// ("7abc" reads as 7), or 4 with a beep when that is below 1.
struct ThresholdCheck {
    double megabytes = DefaultThreshold;
    std::string text;
    bool beep = false;
};
ThresholdCheck CheckThreshold(std::string_view text);

// The caption of the button that starts a direction; the title of its message boxes.
std::string_view RenameTitle(RenameDirection direction);
// What will happen, for the question: "All .cdg files > 4 Mb in this folder ...".
std::string RenameMessageText(RenameDirection direction, double thresholdMegabytes);

// "1 file", "2 files".
std::string FilesText(std::size_t count);

// A matching file that was not renamed, and why ("2.1 MB, not over 4 Mb", "a.cdg already
// exists", or the system's reason).
struct LeftAlone {
    std::string name;
    std::string reason;
};

struct RenameOutcome {
    bool cancelled = false;
    int renamed = 0;
    // "Renamed 1 file", "Renamed 2 files" or NothingToRenameMessage; empty when cancelled.
    std::string message;
    std::vector<LeftAlone> leftAlone;  // in name order
};

// "name: reason", a line each.
std::string LeftAloneLines(const std::vector<LeftAlone>& leftAlone);

// Renames the matching files of `folder`, after `confirm` (given the whole question, which
// says how many files will be renamed) agreed; it is asked only when a file will be. A file
// whose new name is taken is left alone, never overwritten. A folder that can't be listed
// throws cdg::FileError.
RenameOutcome RenameTracks(RenameDirection direction, const std::string& folder,
                           double thresholdMegabytes,
                           const std::function<bool(const std::string& question)>& confirm);

}  // namespace tracks
