#pragma once
// What the library tells about itself: the files it could not take, duplicates, the
// versions of songs, and counts.

#include <cstdint>
#include <string>
#include <vector>

#include "library/Search.h"
#include "library/Sqlite.h"

namespace library {

struct BadFile {
    std::string path;     // a file, a zip member ("x.zip:y.cdg") or a folder
    std::string reason;   // "truncated zip", "did not fit the pattern", ...
    bool refused = true;  // false: taken as a track, but its name did not parse
};

// Refused files and folders first, then the tracks whose names did not fit, each by path.
std::vector<BadFile> BadFiles(Connection& db);

struct DuplicateGroup {
    std::uint64_t bytes = 0;  // of packs
    std::uint32_t crc = 0;
    std::vector<SearchHit> tracks;
};

// Tracks whose packs are the same bytes, in groups.
std::vector<DuplicateGroup> Duplicates(Connection& db, Searcher& searcher);

struct LibraryStats {
    std::int64_t roots = 0;
    std::int64_t missingRoots = 0;
    std::int64_t folders = 0;
    std::int64_t files = 0;  // the files the library keeps (tracks, companions, refused)
    std::int64_t tracks = 0;
    std::int64_t zipTracks = 0;
    std::int64_t pairTracks = 0;
    std::int64_t binTracks = 0;
    std::int64_t songs = 0;
    std::int64_t songsWithVersions = 0;
    std::int64_t notParsed = 0;
    std::int64_t namedByTags = 0;
    std::int64_t refused = 0;
    // Tracks with the same packs as an earlier one, among those summed: every copy once
    // Duplicates() has been asked for.
    std::int64_t duplicateTracks = 0;
    std::vector<std::string> vendorOrder;
};

LibraryStats Stats(Connection& db);

}  // namespace library
