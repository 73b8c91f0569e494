#pragma once
// Renames the track files of one folder between .cdg and .bin: .bin files become .cdg
// for karaoke software that only opens .cdg names, and .cdg files large enough to hold
// audio become .bin again.

#include <functional>
#include <string>
#include <string_view>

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

struct RenameOutcome {
    bool cancelled = false;
    int renamed = 0;
    std::string message;  // "Renamed n files" or NothingToRenameMessage; empty when cancelled
};

// Renames the matching files of `folder`, after `confirm` (given the whole question)
// agreed; it is asked only when a file matches. A file whose new name is taken is
// skipped, never overwritten. A folder that can't be listed throws cdg::FileError.
RenameOutcome RenameTracks(RenameDirection direction, const std::string& folder,
                           double thresholdMegabytes,
                           const std::function<bool(const std::string& question)>& confirm);

}  // namespace tracks
