/*
 * Ties the library's database, the background scanner, the searcher and the optional folder
 * watcher into one object. A service thread takes scan requests from pending_, runs Scan outside
 * the lock and publishes the result. mutex_ and changed_ guard pending_, running_, the last
 * summary and failure, the watcher and the cached roots. Requests come from StartScan and, on the
 * watcher's thread, from FoldersChanged. Root changes write the database directly and reload the
 * cached roots. The destructor refuses new requests, ends the watcher, cancels the scan and joins
 * the thread, in that order.
 */
#include "library/Library.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>

#include "cdg/FileKind.h"
#include "common/SettingsPaths.h"
#include "library/Classifier.h"
#include "library/Fingerprint.h"
#include "library/FolderListing.h"
#include "library/FolderWatcher.h"
#include "library/Schema.h"
#include "library/Store.h"

namespace library {
namespace {

// How long a folder stays quiet before the watcher has it rescanned.
constexpr std::chrono::milliseconds WatchQuiet{250};
// The longest one file may take to be summed for duplicates.
constexpr std::chrono::milliseconds FileBudget{1000};

std::string RealFolder(const std::string& folder) {
    char real[PATH_MAX];
    struct stat info {};
    // realpath resolves links and ".." so that roots are compared by their real paths; the stat
    // then makes sure the path is a folder.
    if (::realpath(folder.c_str(), real) == nullptr || ::stat(real, &info) != 0) {
        throw LibraryError(folder + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        throw LibraryError(folder + ": not a folder");
    }
    return real;
}

bool Contains(const std::string& outer, const std::string& inner) {
    // A folder contains itself and what lies below it: "/music" contains "/music/pop" but not
    // "/musicpop". Equal strings stop at the first test, so inner is longer whenever the index is
    // read.
    return inner == outer || (inner.starts_with(outer) && inner[outer.size()] == '/');
}

Connection OpenLibrary(const std::string& path) {
    try {
        // Errors from opening or preparing the database become a LibraryError carrying the path.
        Connection db(path, true);
        PrepareSchema(db);
        return db;
    } catch (const DatabaseError& error) {
        throw LibraryError(path + ": " + error.what());
    }
}

}  // namespace

// Hands the scanner's news to the program's observer and to the watcher.
class Library::ScanEvents final : public ScanObserver {
public:
    explicit ScanEvents(Library& library) : library_(library) {}
    void Progress(const library::ScanProgress& progress) override {
        if (library_.options_.observer != nullptr) {
            library_.options_.observer->ScanProgress(progress);
        }
    }
    void Committed(const StoreChanges& changes) override {
        // Counts every commit the scanner makes, so changes_ moves with each batch written.
        ++library_.changes_;
        if (library_.options_.observer != nullptr) {
            library_.options_.observer->LibraryChanged(changes);
        }
    }
    void Listed(const std::string& folder) override {
        // Each folder the scanner lists gets watched, so folders found after Watch are covered
        // too; nothing happens when Watch was never called.
        std::lock_guard lock(library_.mutex_);
        if (library_.watcher_) {
            library_.watcher_->Add(folder);
        }
    }

private:
    Library& library_;
};

std::string DefaultLibraryPath() {
    common::CreateSettingsFolder();
    return (common::SettingsFolder() + QStringLiteral("library.db")).toStdString();
}

Library::Library(LibraryOptions options)
    : options_(std::move(options)),
      db_(OpenLibrary(options_.path.empty() ? (options_.path = DefaultLibraryPath())
                                            : options_.path)),
      searcher_(std::make_unique<Searcher>(db_)),
      events_(std::make_unique<ScanEvents>(*this)) {
    // The scan options take the library's tag options once, here.
    options_.scan.tags = options_.tags;
    LoadRoots();
    // The thread starts last, once the roots are loaded.
    service_ = std::jthread([this](std::stop_token stop) { ServiceLoop(stop); });
}

Library::~Library() {
    std::unique_ptr<FolderWatcher> watcher;
    {
        std::lock_guard lock(mutex_);
        // stopping_ makes Request drop new work and makes the service loop return at its next
        // wake.
        stopping_ = true;
        pending_.clear();
        watcher = std::move(watcher_);
    }
    // FolderWatcher's destructor joins its thread, whose callback reaches Request and takes
    // mutex_; resetting it under the lock could wait forever.
    watcher.reset();  // outside the lock: its thread may be asking for a rescan
    // cancel_ stops a scan in progress, and the notify wakes the service loop if it is waiting.
    cancel_ = true;
    changed_.notify_all();
    service_.join();
}

void Library::LoadRoots() {
    std::vector<ScanRoot> roots;
    // The roots are read before the lock is taken, so the lock is held only for the move.
    Statement query = db_.Prepare("SELECT id, path, pattern FROM roots ORDER BY path");
    while (query.Step()) {
        roots.push_back({query.Integer(0), query.Text(1), query.Text(2)});
    }
    std::lock_guard lock(mutex_);
    roots_ = std::move(roots);
}

std::vector<RootInfo> Library::Roots() {
    std::vector<RootInfo> roots;
    Statement query = db_.Prepare(
        "SELECT r.id, r.path, r.pattern, r.missing, r.scanned, "
        "(SELECT count(*) FROM tracks t JOIN files f ON f.id = t.file_id "
        "JOIN folders d ON d.id = f.folder_id WHERE d.root_id = r.id) FROM roots r ORDER BY "
        "r.path");
    while (query.Step()) {
        RootInfo root;
        root.id = query.Integer(0);
        root.path = query.Text(1);
        root.pattern = query.Text(2);
        root.missing = query.Integer(3) != 0;
        // A root that was never scanned has a null time and keeps RootInfo's default.
        if (!query.IsNull(4)) {
            root.scanned = query.Integer(4);
        }
        root.tracks = query.Integer(5);
        roots.push_back(std::move(root));
    }
    return roots;
}

RootInfo Library::FindRoot(const std::string& folder) {
    char real[PATH_MAX];
    // A root whose folder is gone is still found by the path it was added with.
    const std::string path = ::realpath(folder.c_str(), real) != nullptr ? real : folder;
    for (RootInfo& root : Roots()) {
        if (root.path == path || root.path == folder) {
            return root;
        }
    }
    throw LibraryError(folder + ": not a root of the library");
}

RootInfo Library::AddRoot(const std::string& folder, const std::string& pattern) {
    const std::string path = RealFolder(folder);
    const std::string text = pattern.empty() ? NamePattern::Default : pattern;
    try {
        // The pattern is parsed only to check it; the text is stored as given.
        NamePattern::Parse(text);
    } catch (const PatternError& error) {
        throw LibraryError("pattern \"" + text + "\": " + error.what());
    }
    // Keeps roots apart: "/music/pop" is refused under the root "/music", and "/music" is refused
    // while "/music/pop" is a root.
    for (const RootInfo& root : Roots()) {
        if (root.path == path) {
            throw LibraryError(path + " is already a root of the library");
        }
        if (Contains(root.path, path)) {
            throw LibraryError(path + " lies in the root " + root.path);
        }
        if (Contains(path, root.path)) {
            throw LibraryError(path + " holds the root " + root.path + "; remove that first");
        }
    }
    db_.Prepare("INSERT INTO roots(path, pattern) VALUES(?, ?)").Bind(1, path).Bind(2, text).Run();
    LoadRoots();
    // The root is read back from the database, so the caller gets its new id and stored path.
    return FindRoot(path);
}

void Library::RemoveRoot(const std::string& folder) {
    const RootInfo root = FindRoot(folder);
    // A scan in progress might still write the root's folders back.
    CancelScan();
    {
        std::unique_lock lock(mutex_);
        // Requests can arrive after CancelScan, for example from the watcher; waiting until
        // nothing runs or waits keeps them from writing the root's folders back.
        changed_.wait(lock, [this] { return !running_ && pending_.empty(); });
    }
    cancel_ = false;
    Store store(db_);
    Transaction transaction(db_);
    // The removals and the vocabulary rebuild form one transaction.
    store.RemoveFolderTree(root.path);
    db_.Prepare("DELETE FROM folders WHERE root_id = ?").Bind(1, root.id).Run();
    db_.Prepare("DELETE FROM roots WHERE id = ?").Bind(1, root.id).Run();
    store.RebuildVocabulary();
    transaction.Commit();
    ++changes_;
    // Forget follows each change to tracks or settings made in this file.
    searcher_->Forget();
    LoadRoots();
}

StoreChanges Library::SetPattern(const std::string& folder, const std::string& pattern) {
    const RootInfo root = FindRoot(folder);
    NamePattern parsed;
    try {
        parsed = NamePattern::Parse(pattern.empty() ? NamePattern::Default : pattern);
    } catch (const PatternError& error) {
        throw LibraryError("pattern \"" + pattern + "\": " + error.what());
    }
    Store store(db_);
    Transaction transaction(db_);
    db_.Prepare("UPDATE roots SET pattern = ? WHERE id = ?")
        .Bind(1, parsed.Text())
        .Bind(2, root.id)
        .Run();
    // The tracks are renamed with the new pattern in the same transaction that stores it.
    const StoreChanges changes = store.RenameRoot(root.id, parsed);
    // Names that no longer fit want tags, and new names may make new copies to sum.
    store.MarkUnfinished(true);
    store.RebuildVocabulary();
    transaction.Commit();
    // changes_ moves only when some track changed.
    if (changes.Any()) {
        ++changes_;
    }
    searcher_->Forget();
    LoadRoots();
    return changes;
}

std::vector<PatternPreview> Library::PreviewPattern(const std::string& folder,
                                                    const std::string& pattern, std::size_t count) {
    NamePattern parsed;
    try {
        parsed = NamePattern::Parse(pattern);
    } catch (const PatternError& error) {
        throw LibraryError("pattern \"" + pattern + "\": " + error.what());
    }
    const RootInfo root = FindRoot(folder);
    // (location, stem, fallback stem) of the files to show.
    struct Sample {
        std::string location;
        std::string stem;
        std::string fallback;
    };
    std::vector<Sample> samples;
    Statement known = db_.Prepare(
        "SELECT d.path || '/' || f.name, f.name, t.member, t.kind, "
        "(SELECT count(*) FROM tracks x WHERE x.file_id = t.file_id) FROM tracks t "
        "JOIN files f ON f.id = t.file_id JOIN folders d ON d.id = f.folder_id "
        "WHERE d.root_id = ? ORDER BY 1, t.member");
    known.Bind(1, root.id);
    while (known.Step()) {
        const std::string member = known.Text(2);
        const std::string fileStem = cdg::StripExtension(known.TextView(1));
        // A zip member is shown as "file:member".
        Sample sample{known.Text(0) + (member.empty() ? "" : ":" + member), fileStem, {}};
        // In a zip with one track the zip's stem is kept and the member's stem is given as the
        // fallback; with several tracks, each track is named by its member's stem.
        if (static_cast<TrackKind>(known.Integer(3)) == TrackKind::Zip) {
            if (known.Integer(4) == 1) {
                sample.fallback = MemberStem(member);
            } else {
                sample.stem = MemberStem(member);
            }
        }
        samples.push_back(std::move(sample));
    }
    if (samples.empty()) {
        // Not scanned yet: the first track files found walking the folder.
        constexpr std::size_t Enough = 2000;
        // Breadth first from the root, stopping once 2000 samples are had, so a large unscanned
        // root is not walked to its end.
        std::deque<std::string> folders{root.path};
        while (!folders.empty() && samples.size() < Enough) {
            const std::string path = folders.front();
            folders.pop_front();
            const FolderListing listing =
                ListFolder(path, {}, [](const std::string&) { return false; });
            for (const ListedFile& file : listing.files) {
                const std::string kind = cdg::GetExtension(file.name);
                // Audio files are listed but not sampled.
                if (kind == "cdg" || kind == "zip" || kind == "bin") {
                    samples.push_back({path + "/" + file.name, cdg::StripExtension(file.name), {}});
                }
            }
            for (const std::string& name : listing.subfolders) {
                folders.push_back(path + "/" + name);
            }
        }
    }
    std::vector<PatternPreview> previews;
    // When count or the number of samples is zero the loop does not run, so the division below
    // never divides by zero.
    const std::size_t shown = std::min(count, samples.size());
    for (std::size_t i = 0; i < shown; ++i) {
        // Spreads the picks over the list: 10 samples shown as 4 give the indices 0, 2, 5 and 7.
        const Sample& sample = samples[i * samples.size() / shown];
        TrackRecord track;
        NameTrack(parsed, sample.stem, sample.fallback, track);
        PatternPreview preview{sample.location, std::nullopt};
        // A name that does not fit the pattern is previewed with no name.
        if (track.parsed) {
            preview.name = TrackName{track.disc, track.trackNumber, track.artist, track.title};
        }
        previews.push_back(std::move(preview));
    }
    return previews;
}

void Library::StartScan(const std::vector<std::string>& roots) {
    std::vector<ScanTarget> targets;
    // When no roots are named, every root is scanned, each one whole (an empty folder).
    if (roots.empty()) {
        std::lock_guard lock(mutex_);
        for (const ScanRoot& root : roots_) {
            targets.push_back({root, {}});
        }
    }
    for (const std::string& folder : roots) {
        // An unknown folder throws here, before anything is requested.
        const RootInfo root = FindRoot(folder);
        targets.push_back({{root.id, root.path, root.pattern}, {}});
    }
    Request(std::move(targets));
}

void Library::Request(std::vector<ScanTarget> targets) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return;
    }
    for (ScanTarget& target : targets) {
        // A whole root asked for already covers its folders.
        const bool covered =
            std::any_of(pending_.begin(), pending_.end(), [&](const ScanTarget& t) {
                return t.root.id == target.root.id &&
                       (t.folder.empty() || t.folder == target.folder);
            });
        if (!covered) {
            pending_.push_back(std::move(target));
        }
    }
    // Notified even when nothing was added.
    changed_.notify_all();
}

void Library::ServiceLoop(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (true) {
        // Woken by Request and by the destructor, and also by the notifications meant for other
        // waiters.
        changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) {
            return;
        }
        // All pending targets run as one scan, and requests made during it wait for the next
        // round.
        std::vector<ScanTarget> targets = std::move(pending_);
        pending_.clear();
        // running_ lets WaitForScan, CancelScan and RemoveRoot see a scan between taking pending_
        // and finishing.
        running_ = true;
        lock.unlock();
        std::optional<ScanSummary> summary;
        std::string failure;
        try {
            summary = Scan(options_.path, targets, options_.scan, *events_, cancel_);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // The observer is told outside the lock, so it may call back into the library.
        if (options_.observer != nullptr) {
            if (summary) {
                options_.observer->ScanFinished(*summary);
            } else {
                options_.observer->ScanFailed(failure);
            }
        }
        lock.lock();
        running_ = false;
        if (summary) {
            // A success clears an earlier failure; a failure keeps the last summary.
            last_ = std::move(summary);
            failure_.clear();
        } else {
            failure_ = failure;
        }
        changed_.notify_all();
        if (stop.stop_requested()) {
            return;
        }
    }
}

ScanSummary Library::WaitForScan() {
    std::unique_lock lock(mutex_);
    // Returns once nothing runs or waits; a library that was never scanned gives an empty summary.
    changed_.wait(lock, [this] { return !running_ && pending_.empty(); });
    if (!failure_.empty()) {
        throw LibraryError(options_.path + ": " + failure_);
    }
    return last_.value_or(ScanSummary{});
}

bool Library::Scanning() const {
    std::lock_guard lock(mutex_);
    return running_ || !pending_.empty();
}

void Library::CancelScan() {
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
    }
    // The scan sees cancel_ through the reference that ServiceLoop passes to Scan.
    cancel_ = true;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !running_; });
    // Cleared once the scan is over, so the next scan does not start out cancelled.
    cancel_ = false;
}

void Library::Watch() {
    std::vector<std::string> folders;
    // Folders recorded with a problem are not watched; the roots are added below in any case.
    Statement query = db_.Prepare("SELECT path FROM folders WHERE problem IS NULL");
    while (query.Step()) {
        folders.push_back(query.Text(0));
    }
    auto watcher = std::make_unique<FolderWatcher>(
        [this](std::vector<std::string> changed) { FoldersChanged(changed); }, WatchQuiet);
    for (const std::string& folder : folders) {
        watcher->Add(folder);
    }
    {
        std::lock_guard lock(mutex_);
        for (const ScanRoot& root : roots_) {
            watcher->Add(root.path);
        }
        // The new watcher is installed under the lock that ScanEvents::Listed and WatchProblem
        // take.
        std::swap(watcher_, watcher);
    }
    watcher.reset();  // an earlier one (Watch called twice) ends outside the lock
}

std::string Library::WatchProblem() const {
    std::lock_guard lock(mutex_);
    return watcher_ ? watcher_->Problem() : std::string();
}

// Runs on the watcher's thread; a folder outside every root yields no target.
void Library::FoldersChanged(const std::vector<std::string>& folders) {
    std::vector<ScanTarget> targets;
    {
        std::lock_guard lock(mutex_);
        for (const std::string& folder : folders) {
            for (const ScanRoot& root : roots_) {
                if (Contains(root.path, folder)) {
                    // The folder alone (a root's own folder too): only new folders in it
                    // are walked.
                    targets.push_back({root, folder});
                }
            }
        }
    }
    Request(std::move(targets));
}

std::vector<SearchHit> Library::Search(std::string_view text, const SearchOptions& options) {
    return searcher_->Search(text, options);
}

std::vector<SongVersions> Library::Versions(std::string_view text, int limit) {
    std::vector<SongVersions> songs;
    // Each song hit brings all of its tracks.
    for (const SearchHit& hit : searcher_->Search(text, {limit, true})) {
        songs.push_back(
            {hit.songId, hit.artist, hit.title, searcher_->TracksOfSongs({hit.songId})});
    }
    return songs;
}

std::optional<SearchHit> Library::Track(std::int64_t trackId) {
    std::vector<SearchHit> hits = searcher_->Tracks({trackId});
    return hits.empty() ? std::nullopt : std::optional<SearchHit>(std::move(hits.front()));
}

std::vector<DuplicateGroup> Library::Duplicates() {
    // A scan sums only the loose tracks likely to be copies (a size and a name in common).
    // Asked for duplicates, the user gets every copy: the rest of the tracks whose size another
    // shares are summed now, once; their sums stay until their files change.
    Store store(db_);
    const std::vector<FingerprintJob> jobs = store.FingerprintJobs(true);
    if (!jobs.empty()) {
        // There is one slot per job, and each slot is written only by the thread that took its
        // index, so no lock is needed.
        std::vector<std::optional<std::uint32_t>> sums(jobs.size());
        std::atomic<std::size_t> next{0};
        {
            // At least two threads, even when hardware_concurrency reports 0 or 1.
            const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
            std::vector<std::jthread> pool;
            for (unsigned i = 0; i < threads; ++i) {
                pool.emplace_back([&] {
                    // next hands out each index once, and a thread stops at its first index past
                    // the end.
                    for (std::size_t at = next++; at < jobs.size(); at = next++) {
                        sums[at] = PackChecksum(jobs[at].path, jobs[at].kind, FileBudget);
                    }
                });
            }
        }
        // The pool's jthreads join as its block ends, so every sum is in before the transaction
        // writes them; a nullopt from an unreadable or slow file is written too.
        Transaction transaction(db_);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            store.SetFingerprint(jobs[i].trackId, sums[i]);
        }
        transaction.Commit();
    }
    return library::Duplicates(db_, *searcher_);
}

std::vector<BadFile> Library::BadFiles() {
    return library::BadFiles(db_);
}

LibraryStats Library::Stats() {
    return library::Stats(db_);
}

void Library::SetVendorOrder(const std::vector<std::string>& vendors) {
    std::string text;
    for (const std::string& vendor : vendors) {
        text += (text.empty() ? "" : ",") + vendor;
    }
    // The list is joined, parsed back and joined again, so the stored text is in the form
    // ParseVendorOrder gives; ?1 serves both the insert and the update.
    const std::vector<std::string> parsed = ParseVendorOrder(text);
    text.clear();
    for (const std::string& vendor : parsed) {
        text += (text.empty() ? "" : ",") + vendor;
    }
    db_.Prepare(
           "INSERT INTO settings(key, value) VALUES('vendors', ?1) "
           "ON CONFLICT(key) DO UPDATE SET value = ?1")
        .Bind(1, text)
        .Run();
    searcher_->Forget();
}

}  // namespace library
