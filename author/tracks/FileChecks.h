#pragma once
// The checks a chosen file has to pass before the Sequence and Tracks tabs use it. The
// windows run them after their dialogs; gstool runs them on its arguments.

#include <cstdint>
#include <string>
#include <string_view>

namespace tracks {

inline constexpr std::string_view NotValidFileMessage = "Not a Valid File:";

// What a chosen file is for.
enum class FileRole {
    SequenceLine,  // a .cdg or .bin line of a sequence
    BaseFile,      // the base of a sequence: .cdg, .bin or a CD audio WAV
    SequenceFile,  // .seq
    Track,         // a .cdg or .bin track to read or to write palettes into
    TrackData,     // .trk
    PaletteFile,   // a .cdg of exactly two packs
};

struct CheckedFile {
    std::string kind;
    std::int64_t packs = 0;  // the length in packs; 0 where the kind has none
};

// "Not a Valid File:", a line break and the path.
std::string NotValidFile(std::string_view path);

// Throws cdg::Refused with NotValidFile(path), or with the WAV reader's own message for a
// base WAV that fails its checks. A .cdg or .bin must be a whole number (at least one) of
// packs or sectors; a base WAV gives its whole packs of audio. A path without a kind
// passes with length 0 for the sequence's own roles; a track or palette file needs one.
CheckedFile CheckChosenFile(FileRole role, const std::string& path);

}  // namespace tracks
