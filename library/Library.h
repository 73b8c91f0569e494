#pragma once
// The song library as a program uses it: opened once, queried from the program's own
// thread (searches, reports), while scans run on threads of their own and say what they
// changed. One SQLite file holds everything; `library.db` in the settings folder unless
// another is given.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "library/NamePattern.h"
#include "library/Reports.h"
#include "library/Scanner.h"
#include "library/Search.h"
#include "library/TagReader.h"

namespace library {

// An input the user must correct, or a library file that cannot be used; the message says
// which and why.
class LibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RootInfo {
    std::int64_t id = 0;
    std::string path;
    std::string pattern;
    bool missing = false;                 // not there at the last scan
    std::optional<std::int64_t> scanned;  // seconds since 1970 of the last whole scan
    std::int64_t tracks = 0;
};

struct PatternPreview {
    std::string file;               // as the search shows it
    std::optional<TrackName> name;  // nullopt: the pattern does not fit
};

struct SongVersions {
    std::int64_t songId = 0;
    std::string artist;
    std::string title;
    std::vector<SearchHit> versions;  // in the library's vendor order
};

// Told about scans. Calls come on the library's scanning threads: a window program hands
// them on to its own thread before it touches a widget.
class LibraryObserver {
public:
    virtual ~LibraryObserver() = default;
    virtual void ScanProgress(const library::ScanProgress&) {}
    // Tracks were added, changed or removed, and searches now see it.
    virtual void LibraryChanged(const StoreChanges&) {}
    virtual void ScanFinished(const ScanSummary&) {}
    virtual void ScanFailed(const std::string& /*message*/) {}
};

struct LibraryOptions {
    std::string path;           // empty: DefaultLibraryPath()
    TagReader* tags = nullptr;  // tags for names the pattern left open; none: names only
    LibraryObserver* observer = nullptr;
    ScanSettings scan;  // threads and batches (its `tags` is taken from above)
};

// `library.db` in the settings folder.
std::string DefaultLibraryPath();

class Library {
public:
    // Opens the library file, creating it (and the settings folder) when needed. Throws
    // LibraryError when it cannot be opened or is a newer library.
    explicit Library(LibraryOptions options);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    // Stops a scan in progress (what it committed stays) and stops watching.
    ~Library();

    const std::string& Path() const { return options_.path; }

    std::vector<RootInfo> Roots();
    // Adds a folder; the pattern (empty: NamePattern::Default) names its files. Throws
    // LibraryError for a path that is not a folder, lies in another root or holds one, or a
    // pattern that does not parse.
    RootInfo AddRoot(const std::string& folder, const std::string& pattern = {});
    // Forgets a root and its tracks (the files stay). Throws LibraryError when it is none.
    void RemoveRoot(const std::string& folder);
    // Names the root's tracks again with a new pattern.
    StoreChanges SetPattern(const std::string& folder, const std::string& pattern);
    // How the pattern names `count` files of the root, spread over it.
    std::vector<PatternPreview> PreviewPattern(const std::string& folder,
                                               const std::string& pattern, std::size_t count);

    // Scans the given roots (all when none) on the library's threads; a scan asked for while
    // one runs follows it.
    void StartScan(const std::vector<std::string>& roots = {});
    // Waits until no scan runs or waits; the summary of the last one. Throws LibraryError
    // when it failed.
    ScanSummary WaitForScan();
    bool Scanning() const;
    void CancelScan();
    // From now on, folders that change are rescanned within about a second.
    void Watch();
    std::string WatchProblem() const;
    // Grows with every committed change to tracks: a cheap way to see that results are old.
    std::uint64_t ChangeCount() const { return changes_; }

    std::vector<SearchHit> Search(std::string_view text, const SearchOptions& options = {});
    std::vector<SongVersions> Versions(std::string_view text, int limit);
    // A track by its id; nullopt when the library no longer has it.
    std::optional<SearchHit> Track(std::int64_t trackId);
    std::vector<DuplicateGroup> Duplicates();
    std::vector<BadFile> BadFiles();
    LibraryStats Stats();
    void SetVendorOrder(const std::vector<std::string>& vendors);

private:
    class ScanEvents;
    RootInfo FindRoot(const std::string& folder);
    void Request(std::vector<ScanTarget> targets);
    void ServiceLoop(std::stop_token stop);
    void FoldersChanged(const std::vector<std::string>& folders);
    void LoadRoots();

    LibraryOptions options_;
    Connection db_;
    std::unique_ptr<Searcher> searcher_;
    std::unique_ptr<ScanEvents> events_;
    std::atomic<std::uint64_t> changes_{0};
    std::atomic<bool> cancel_{false};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ScanRoot> roots_;  // as the scanning threads see them
    std::vector<ScanTarget> pending_;
    bool running_ = false;
    bool stopping_ = false;
    std::optional<ScanSummary> last_;
    std::string failure_;
    std::jthread service_;
    std::unique_ptr<class FolderWatcher> watcher_;
};

}  // namespace library
