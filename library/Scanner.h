#pragma once
// One scan of some of the library's folders, on several threads: workers list folders and
// read what changed, one writer thread stores it in batches, each batch one transaction,
// so that searches see the library grow and a kill loses at most the batch in hand.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "library/Store.h"
#include "library/TagReader.h"

namespace library {

struct ScanRoot {
    std::int64_t id = 0;
    std::string path;
    std::string pattern;
};

// A whole root, or one folder of it (the folders inside it are walked only when new).
struct ScanTarget {
    ScanRoot root;
    std::string folder;  // empty: the whole root
};

struct ScanProgress {
    std::int64_t files = 0;
    std::int64_t folders = 0;
    std::int64_t tracksAdded = 0;
    std::int64_t tracksChanged = 0;
    std::int64_t tracksRemoved = 0;
    double seconds = 0;
};

// Told what a scan does. Each call comes on a thread of the scan's own; none may block.
class ScanObserver {
public:
    virtual ~ScanObserver() = default;
    // About ten times a second while the scan runs.
    virtual void Progress(const ScanProgress&) {}
    // After each batch that changed tracks was committed: searches now see it.
    virtual void Committed(const StoreChanges&) {}
    // A folder was listed (to be watched for changes).
    virtual void Listed(const std::string&) {}
};

struct ScanSettings {
    int threads = 0;  // workers; 0: one per processor, at least two
    // A batch is committed after this many folders (or shares of a large folder's files)
    // or this long, whichever comes first.
    std::size_t batchJobs = 256;
    std::chrono::milliseconds batchTime{1000};
    TagReader* tags = nullptr;  // none: names only
};

struct ScanSummary {
    std::int64_t files = 0;   // every file seen in the folders scanned
    std::int64_t tracks = 0;  // the tracks of the roots scanned, as the library now holds them
    std::int64_t notParsed = 0;
    std::int64_t refused = 0;
    double seconds = 0;
    std::vector<std::string> missingRoots;
    bool cancelled = false;
};

// Runs the scan to its end (or until `cancel`), on a connection of its own to `database`.
// Throws DatabaseError when the library cannot be written.
ScanSummary Scan(const std::string& database, const std::vector<ScanTarget>& targets,
                 const ScanSettings& settings, ScanObserver& observer,
                 const std::atomic<bool>& cancel);

}  // namespace library
