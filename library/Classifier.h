#pragma once
// What each file of a folder is: a track (a zip with a .cdg and its audio, a .cdg with its
// audio beside it, a .bin image), the audio of a pair, or refused with the reason. Zips are
// read only as far as their central directory; nothing is decoded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/FolderListing.h"
#include "library/NamePattern.h"
#include "library/ScanRecords.h"

namespace library {

// A file as the library holds it from the last scan.
struct KnownFile {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::string reason;  // kept to tell a refused entry that has not changed
};

struct KnownFolder {
    std::vector<KnownFile> files;         // sorted by name
    std::vector<std::string> subfolders;  // full paths of the folders directly inside
    std::optional<std::string> problem;   // why it could not be listed last time
};

// A folder's changes against what the library knows of it. The zips and .bin images that
// are new or changed are left to ClassifyFile, so that the files of one large folder can be
// read by several threads.
struct FolderPlan {
    FolderUpdate update;  // files and folders gone, loose pairs, entries refused on sight
    std::vector<ListedFile> toClassify;
    bool changed = false;
};
FolderPlan PlanFolder(std::int64_t rootId, const std::string& path, const FolderListing& listing,
                      const KnownFolder* known, const NamePattern& pattern);

// A zip or .bin image of the folder.
FileRecord ClassifyFile(const std::string& folder, const ListedFile& file,
                        const NamePattern& pattern);

// A track's name read by the root's pattern from `stem`, or when it does not fit there
// from `fallbackStem` (the .cdg member of a zip holding one track); when neither fits, the
// track is titled by `stem` and marked as not parsed.
void NameTrack(const NamePattern& pattern, const std::string& stem, const std::string& fallbackStem,
               TrackRecord& track);

// A member's file name without folders and extension.
std::string MemberStem(std::string_view member);

// A zip's classification from its central directory.
FileRecord ClassifyZip(const std::string& path, const ListedFile& file, const NamePattern& pattern);

}  // namespace library
