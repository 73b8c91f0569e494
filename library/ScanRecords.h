#pragma once
// What the scanner's workers find in one folder and hand to the one thread that writes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/Schema.h"

namespace library {

struct TrackRecord {
    std::string member;  // the .cdg member of a zip; empty for other kinds
    std::string audio;   // the audio member or companion file; empty for a .bin
    TrackKind kind = TrackKind::Zip;
    std::string name;  // the file name, without extension, that the pattern read
    bool parsed = false;
    std::string disc;
    int trackNumber = 0;
    std::string artist;  // from the name
    std::string title;   // from the name (the whole name when it did not parse)
    std::int64_t lengthMs = 0;
    std::uint64_t cdgBytes = 0;        // bytes of packs
    std::optional<std::uint32_t> crc;  // of the packs: known for zip members at once
    // The artist, title and disc above as search folds them, when `folded` (worked out by
    // the scanner's workers, so that the one thread that writes need not).
    bool folded = false;
    std::string artistKey;
    std::string titleKey;
    std::string discWords;
};

struct FileRecord {
    std::string name;  // in its folder
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    FileClass fileClass = FileClass::Refused;
    std::string reason;  // why it was refused, or what was wrong with part of it
    std::vector<TrackRecord> tracks;
};

// One folder's changes: the files that are new or changed (loose pairs are re-paired as
// a whole when any of them changed), those gone, and the subfolders gone.
struct FolderUpdate {
    std::int64_t rootId = 0;
    std::string path;
    bool newFolder = false;              // not in the library before: its files need no looking up
    std::optional<std::string> problem;  // set when the folder could not be listed
    std::vector<FileRecord> files;
    std::vector<std::string> removedFiles;
    std::vector<std::string> removedFolders;  // full paths; their subtrees go with them
};

}  // namespace library
