#pragma once
// The writing side of the library: the scanner's one writer thread turns folder updates
// into rows, keeps each track's entry in the word index, and fills in checksums and tags
// found later. A track's id stays as it is while its file and member stay.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/NamePattern.h"
#include "library/ScanRecords.h"
#include "library/Sqlite.h"

namespace library {

// What a batch of writes changed, for those who show the library.
struct StoreChanges {
    std::int64_t tracksAdded = 0;
    std::int64_t tracksChanged = 0;
    std::int64_t tracksRemoved = 0;
    bool Any() const { return tracksAdded + tracksChanged + tracksRemoved > 0; }
    StoreChanges& operator+=(const StoreChanges& other);
};

// A track whose packs need a checksum (its size is shared with another track).
struct FingerprintJob {
    std::int64_t trackId = 0;
    std::string path;
    TrackKind kind = TrackKind::Pair;
};

// A track whose name left artist or title to the tags of its audio.
struct TagJob {
    std::int64_t trackId = 0;
    std::string path;    // the zip or the companion audio file
    std::string member;  // the audio member of a zip, or empty
};

class Store {
public:
    explicit Store(Connection& connection);

    // Takes the update's records over.
    StoreChanges Apply(FolderUpdate& update);
    // Removes a folder and every folder below it, with their files and tracks.
    StoreChanges RemoveFolderTree(const std::string& path);

    // Tracks changed since the checksums and tags were last looked for: set in the batch of
    // the first change, cleared when a scan has looked for them all, so a rescan that found
    // nothing changed skips that work, and one cut short leaves it for the next.
    void MarkUnfinished(bool unfinished);
    bool Unfinished();

    // The loose tracks and .bin images not summed yet whose packs have the size of another
    // track's and, unless `anyName`, its title or artist too.
    std::vector<FingerprintJob> FingerprintJobs(bool anyName = false);
    void SetFingerprint(std::int64_t trackId, std::optional<std::uint32_t> crc);
    std::vector<TagJob> TagJobs();
    StoreChanges SetTags(std::int64_t trackId, const std::string& artist, const std::string& title);
    // Keeps the list of the index's words of four letters or more, for typos (the index's
    // own list is slow to read): after changes to tracks.
    void RebuildVocabulary();

    // A first scan of an empty library leaves the word index to be filled in one pass once
    // every folder is read: kept row by row it held the one writer back, and the readers with
    // it. Until then searches find none of the new tracks. A mark in the file says the index
    // is owed, so that a scan cut short leaves the job to the next (edits in between skip it).
    void DeferIndexIfEmpty();
    // Fills the word index from the tracks when it was left for later; true when it did.
    bool FinishIndex();
    // Reads the names of a root's tracks again with `pattern`.
    StoreChanges RenameRoot(std::int64_t rootId, const NamePattern& pattern);

    Connection& Database() { return db_; }

    struct StoredTrack;

private:
    std::int64_t FolderId(std::int64_t rootId, const std::string& path,
                          const std::optional<std::string>& problem);
    // `lookUp` false: the file is known to be new (its folder was not in the library).
    void ApplyFile(std::int64_t folderId, FileRecord& record, bool lookUp, StoreChanges& changes);
    void RemoveFile(std::int64_t fileId, StoreChanges& changes);
    void RemoveTrack(std::int64_t trackId);
    // Writes a track's shown names, song and words after its name or tags changed.
    void Derive(StoredTrack& track);
    void Index(std::int64_t trackId, const std::string& words);

    Connection& db_;
    Statement findFolder_, insertFolder_, setFolderProblem_;
    Statement findFile_, insertFile_, updateFile_, deleteFile_, fileIdByName_;
    Statement tracksOfFile_, insertTrack_, updateTrack_, deleteTrack_;
    Statement unindex_, index_;
    bool indexDeferred_ = false;
};

}  // namespace library
