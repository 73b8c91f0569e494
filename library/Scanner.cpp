/*
 * Scans roots with a pool of worker threads that list folders and classify changed files, and one
 * writer thread that applies their results to the Store in batched transactions. Run first reads
 * the roots and what the library already knows of them, then starts the writer and lets the
 * workers walk the folders. When the store is marked unfinished, it next reads tags and pack
 * checksums in parallel, and last has the writer gather the summary. After LoadRoots, every
 * database access goes through the writes_ queue; OnWriter sends a query there and waits for its
 * answer. A writer failure closes the queue and sets failed_, which halts the workers, and Run
 * rethrows it once the writer has joined.
 */
#include "library/Scanner.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "library/Classifier.h"
#include "library/Fingerprint.h"
#include "library/WorkQueue.h"
#include "platform/zip/ZipArchive.h"

namespace library {
namespace {

using Clock = std::chrono::steady_clock;
using WriteJob = std::function<StoreChanges(Store&)>;

// Files a worker reads in one go; a folder with more changed zips is shared out.
constexpr std::size_t ChunkFiles = 256;
// The longest any one file may hold a worker while its packs are summed.
constexpr std::chrono::milliseconds FileBudget{1000};
// The largest audio member read for its tags (a karaoke song's is a few megabytes).
constexpr std::uint64_t MaxTaggedMember = 64ULL << 20;

// One per target found on disk; `known` maps each folder path at or under the target to what the
// library held, filled once by LoadKnown and afterwards only looked up by workers.
struct RootState {
    ScanRoot root;
    NamePattern pattern;
    std::unordered_map<std::string, KnownFolder> known;
};

// Either a folder to list or, with `classify`, a share of one folder's files; `root` indexes
// roots_, and a non-recursive task descends only into subfolders the library did not know.
struct Task {
    std::size_t root = 0;
    std::string path;
    std::vector<FolderIdentity> ancestors;
    bool recursive = true;
    // Set for a share of a folder's files to classify instead of a folder to list.
    bool classify = false;
    bool newFolder = false;
    std::vector<ListedFile> files;
};

// The writer's connection: a cache for the indexes a scan's inserts go through, and the
// write-ahead log copied back into the file less often, so that a page written many times
// in a scan goes to the file once.
Connection WriterConnection(const std::string& database) {
    // Negative cache_size is in KiB, so 64 MiB of cache; the mapping covers 256 MiB, and
    // checkpoints wait for 16384 pages of log.
    Connection db(database, false);
    db.Execute("PRAGMA synchronous = NORMAL");
    db.Execute("PRAGMA cache_size = -65536");
    db.Execute("PRAGMA mmap_size = 268435456");
    db.Execute("PRAGMA wal_autocheckpoint = 16384");
    return db;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Runs `work` over `items` on `threads` threads.
template <typename Item>
void ParallelFor(const std::vector<Item>& items, int threads, const std::atomic<bool>& stop,
                 const std::function<void(const Item&)>& work) {
    // Each thread claims the next index with an atomic increment, so each item runs once; `stop`
    // is checked before each item, and the jthreads join as `pool` goes out of scope, so the call
    // returns only when every thread is done.
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&] {
            for (std::size_t at = next++; at < items.size() && !stop; at = next++) {
                work(items[at]);
            }
        });
    }
}

class ScanRun {
public:
    // hardware_concurrency may report 0, which the max turns into two workers.
    ScanRun(const std::string& database, const ScanSettings& settings, ScanObserver& observer,
            const std::atomic<bool>& cancel)
        : db_(WriterConnection(database)),
          store_(db_),
          settings_(settings),
          observer_(observer),
          cancel_(cancel),
          threads_(settings.threads > 0
                       ? settings.threads
                       : std::max(2, static_cast<int>(std::thread::hardware_concurrency()))),
          writes_(256) {}

    ScanSummary Run(const std::vector<ScanTarget>& targets);

private:
    bool Stopped() const { return cancel_ || failed_; }
    void LoadRoots(const std::vector<ScanTarget>& targets);
    void LoadKnown(RootState& state, const std::string& folder);
    bool InsideRoots(const std::string& path) const;
    void Walk();
    void Work();
    void ListTask(Task& task);
    void ClassifyTask(Task& task);
    void AddTasks(std::vector<Task> tasks);
    void Write(WriteJob job);
    void WriterLoop();
    template <typename Result>
    Result OnWriter(std::function<Result(Store&)> query);
    void Fingerprints();
    void Tags();
    ScanSummary Finish(const std::vector<ScanTarget>& targets);
    ScanProgress Progress() const;

    Connection db_;
    Store store_;
    const ScanSettings& settings_;
    ScanObserver& observer_;
    const std::atomic<bool>& cancel_;
    const int threads_;
    const Clock::time_point started_ = Clock::now();

    std::vector<RootState> roots_;
    std::vector<std::string> allRoots_;  // every root of the library, for links into them
    std::vector<Task> initial_;
    std::vector<std::string> missing_;

    std::mutex tasksMutex_;
    std::condition_variable tasksChanged_;
    std::vector<Task> tasks_;
    // Tasks queued plus tasks being worked; a task's children are added before it is counted off,
    // so zero means the walk is over.
    std::size_t pending_ = 0;

    WorkQueue<WriteJob> writes_;
    std::atomic<bool> failed_{false};
    bool touched_ = false;      // the writer changed tracks (its own thread only)
    bool indexFilled_ = false;  // the writer filled the word index a scan had left (its own)
    // Set on the writer thread, read by Run only after that thread has joined.
    std::exception_ptr failure_;

    std::atomic<std::int64_t> files_{0};
    std::atomic<std::int64_t> folders_{0};
    std::atomic<std::int64_t> added_{0};
    std::atomic<std::int64_t> changed_{0};
    std::atomic<std::int64_t> removed_{0};
};

// Every root's path is read so that links into any root can be recognised, not only those of the
// targets. A missing whole root is recorded for the summary; a missing single folder is dropped.
// The initial task is recursive only for a whole root.
void ScanRun::LoadRoots(const std::vector<ScanTarget>& targets) {
    Statement all = db_.Prepare("SELECT path FROM roots");
    while (all.Step()) {
        allRoots_.push_back(all.Text(0));
    }
    for (const ScanTarget& target : targets) {
        const std::string folder = target.folder.empty() ? target.root.path : target.folder;
        if (!IsFolder(folder)) {
            if (target.folder.empty()) {
                missing_.push_back(target.root.path);
            }
            continue;  // a folder that went is dropped by its parent's rescan
        }
        RootState state{target.root, NamePattern::Parse(target.root.pattern), {}};
        LoadKnown(state, folder);
        roots_.push_back(std::move(state));
        initial_.push_back(
            {roots_.size() - 1, folder, {}, target.folder.empty(), false, false, {}});
    }
}

// Selects the folder and every folder below it: '0' follows '/' in ASCII, so the range holds
// exactly the paths starting with folder + "/". For "/m" it takes "/m/a" but not "/ma". The LEFT
// JOIN keeps folders without files as a row with a NULL name.
void ScanRun::LoadKnown(RootState& state, const std::string& folder) {
    Statement query = db_.Prepare(
        "SELECT d.path, d.problem, f.name, f.size, f.mtime, f.reason FROM folders d "
        "LEFT JOIN files f ON f.folder_id = d.id "
        "WHERE d.path = ?1 OR (d.path > ?1 || '/' AND d.path < ?1 || '0')");
    query.Bind(1, folder);
    // The rows come folder by folder: one lookup for each folder, not for each file.
    KnownFolder* known = nullptr;
    std::string current;
    while (query.Step()) {
        // The pointer only saves a map lookup per row; pointers into an unordered_map stay valid
        // as it grows, and rows of an earlier folder would find the same entry again.
        if (known == nullptr || query.TextView(0) != current) {
            current = query.TextView(0);
            known = &state.known[current];
        }
        if (!query.IsNull(1)) {
            known->problem = query.Text(1);
        }
        if (!query.IsNull(2)) {
            known->files.push_back({query.Text(2), static_cast<std::uint64_t>(query.Integer(3)),
                                    query.Integer(4), query.Text(5)});
        }
    }
    // Files are sorted by name; each folder other than the target is linked into its parent's
    // subfolders when the parent is known.
    for (auto& [path, known] : state.known) {
        std::sort(known.files.begin(), known.files.end(),
                  [](const KnownFile& a, const KnownFile& b) { return a.name < b.name; });
        const auto slash = path.find_last_of('/');
        if (slash != std::string::npos && path != folder) {
            const auto parent = state.known.find(path.substr(0, slash));
            if (parent != state.known.end()) {
                parent->second.subfolders.push_back(path);
            }
        }
    }
}

// A root "/m" matches "/m" and "/m/x" but not "/music"; the first test makes the index at
// root.size() always in range.
bool ScanRun::InsideRoots(const std::string& path) const {
    return std::any_of(allRoots_.begin(), allRoots_.end(), [&path](const std::string& root) {
        return path == root || (path.starts_with(root) && path[root.size()] == '/');
    });
}

// pending_ rises under the same lock as the push, so a waiting worker never sees an empty queue
// with work still owed.
void ScanRun::AddTasks(std::vector<Task> tasks) {
    if (tasks.empty()) {
        return;
    }
    std::lock_guard lock(tasksMutex_);
    pending_ += tasks.size();
    for (Task& task : tasks) {
        tasks_.push_back(std::move(task));
    }
    tasksChanged_.notify_all();
}

// A push is refused once the queue is closed; that counts as a failure unless the scan was
// cancelled.
void ScanRun::Write(WriteJob job) {
    if (!writes_.Push(std::move(job))) {
        failed_ = failed_ || !cancel_;
    }
}

// Lists one folder, queues its subfolders and any extra shares of changed files, then classifies
// the first share here and sends the folder's update to the writer.
void ScanRun::ListTask(Task& task) {
    RootState& state = roots_[task.root];
    const FolderListing listing = ListFolder(
        task.path, task.ancestors, [this](const std::string& path) { return InsideRoots(path); });
    files_ += static_cast<std::int64_t>(listing.files.size() + listing.otherFiles +
                                        listing.refused.size());
    ++folders_;
    if (listing.listed) {
        observer_.Listed(task.path);
    }
    const auto known = state.known.find(task.path);
    const KnownFolder* before = known != state.known.end() ? &known->second : nullptr;
    FolderPlan plan = PlanFolder(state.root.id, task.path, listing, before, state.pattern);

    std::vector<Task> more;
    std::vector<FolderIdentity> ancestors = task.ancestors;
    ancestors.push_back(listing.identity);
    for (const std::string& name : listing.subfolders) {
        std::string path = task.path + "/" + name;
        const bool isNew = state.known.count(path) == 0;
        // Without recursion only folders unknown to the library are walked, each then as a
        // recursive task.
        if (task.recursive || isNew) {
            more.push_back({task.root, std::move(path), ancestors, true, false, false, {}});
        }
    }
    // The first share of the changed files is read here, the rest by other workers.
    std::vector<ListedFile> mine;
    // With 600 changed files the shares are 0–255 (kept here), 256–511 and 512–599, the last two
    // as classify tasks flagged new when the folder was not known.
    for (std::size_t at = 0; at < plan.toClassify.size(); at += ChunkFiles) {
        const auto end = std::min(plan.toClassify.size(), at + ChunkFiles);
        std::vector<ListedFile> share(plan.toClassify.begin() + static_cast<std::ptrdiff_t>(at),
                                      plan.toClassify.begin() + static_cast<std::ptrdiff_t>(end));
        if (at == 0) {
            mine = std::move(share);
        } else {
            more.push_back(
                {task.root, task.path, {}, false, true, before == nullptr, std::move(share)});
        }
    }
    // Queued before this worker classifies its own share, so others start on the rest at once.
    AddTasks(std::move(more));
    if (plan.changed) {
        FolderUpdate update = std::move(plan.update);
        for (const ListedFile& file : mine) {
            update.files.push_back(ClassifyFile(task.path, file, state.pattern));
        }
        Write([update = std::move(update)](Store& store) mutable { return store.Apply(update); });
    }
}

// Each share becomes its own FolderUpdate carrying only files; on stop, the share is dropped and
// nothing of it is written.
void ScanRun::ClassifyTask(Task& task) {
    const RootState& state = roots_[task.root];
    FolderUpdate update;
    update.rootId = state.root.id;
    update.path = task.path;
    update.newFolder = task.newFolder;
    for (const ListedFile& file : task.files) {
        if (Stopped()) {
            return;
        }
        update.files.push_back(ClassifyFile(task.path, file, state.pattern));
    }
    Write([update = std::move(update)](Store& store) mutable { return store.Apply(update); });
}

// Tasks are taken from the back, so the newest folders are listed first. A stopped scan still pops
// every task and counts it off, so pending_ reaches zero and the walk ends.
void ScanRun::Work() {
    while (true) {
        Task task;
        {
            std::unique_lock lock(tasksMutex_);
            tasksChanged_.wait(lock, [this] { return !tasks_.empty() || pending_ == 0; });
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.back());
            tasks_.pop_back();
        }
        if (!Stopped()) {
            if (task.classify) {
                ClassifyTask(task);
            } else {
                ListTask(task);
            }
        }
        std::lock_guard lock(tasksMutex_);
        if (--pending_ == 0) {
            tasksChanged_.notify_all();
        }
    }
}

// The calling thread reports progress every 100 ms until pending_ is zero; `lock` is destroyed
// before `workers`, so the mutex is free while the jthreads join.
void ScanRun::Walk() {
    AddTasks(std::move(initial_));
    std::vector<std::jthread> workers;
    for (int i = 0; i < threads_; ++i) {
        workers.emplace_back([this] { Work(); });
    }
    std::unique_lock lock(tasksMutex_);
    while (!tasksChanged_.wait_for(lock, std::chrono::milliseconds(100),
                                   [this] { return pending_ == 0; })) {
        lock.unlock();
        observer_.Progress(Progress());
        lock.lock();
    }
}

// A transaction opens with the first job and commits after batchJobs jobs, after batchTime since
// it opened, or once the queue has stayed empty for batchTime. The first job that changes anything
// marks the store unfinished in that same transaction. The loop ends when the queue is closed and
// empty; an exception closes the queue so further writes are refused.
void ScanRun::WriterLoop() {
    std::optional<Transaction> transaction;
    StoreChanges batch;
    std::size_t jobs = 0;
    Clock::time_point opened;
    // Progress counters rise only at commit, so they count what searches can already see; the
    // observer hears only of batches that changed something.
    const auto commit = [&] {
        transaction->Commit();
        transaction.reset();
        added_ += batch.tracksAdded;
        changed_ += batch.tracksChanged;
        removed_ += batch.tracksRemoved;
        if (batch.Any()) {
            observer_.Committed(batch);
        }
        batch = {};
        jobs = 0;
    };
    try {
        while (true) {
            std::optional<WriteJob> job = writes_.PopFor(settings_.batchTime);
            if (job) {
                if (!transaction) {
                    transaction.emplace(db_);
                    opened = Clock::now();
                }
                const StoreChanges changes = (*job)(store_);
                if (changes.Any() && !touched_) {
                    store_.MarkUnfinished(true);
                    touched_ = true;
                }
                batch += changes;
                ++jobs;
            }
            if (transaction && (!job || jobs >= settings_.batchJobs ||
                                Clock::now() - opened >= settings_.batchTime)) {
                commit();
            }
            if (!job && writes_.Closed()) {
                return;
            }
        }
    } catch (...) {
        failure_ = std::current_exception();
        failed_ = true;
        writes_.Close();
    }
}

// Runs `query` on the writer thread and waits for its result; the promise is shared because
// std::function must be copyable. Polling every 100 ms lets a failed writer, which will never
// answer, return a default Result.
template <typename Result>
Result ScanRun::OnWriter(std::function<Result(Store&)> query) {
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> answer = promise->get_future();
    Write([promise, query = std::move(query)](Store& store) {
        promise->set_value(query(store));
        return StoreChanges{};
    });
    while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (failed_) {
            return Result{};
        }
    }
    return answer.get();
}

// The job list comes from the writer; checksums are computed in parallel, each file given at most
// FileBudget, and each result, possibly empty, goes back as its own write.
void ScanRun::Fingerprints() {
    const std::vector<FingerprintJob> jobs =
        OnWriter<std::vector<FingerprintJob>>([](Store& store) { return store.FingerprintJobs(); });
    ParallelFor<FingerprintJob>(jobs, threads_, cancel_, [this](const FingerprintJob& job) {
        const std::optional<std::uint32_t> crc = PackChecksum(job.path, job.kind, FileBudget);
        Write([id = job.trackId, crc](Store& store) {
            store.SetFingerprint(id, crc);
            return StoreChanges{};
        });
    });
}

// Nothing is read without a tag reader. A zip's member is found by name and read up to 64 MiB;
// when anything fails, empty tags are stored for the track.
void ScanRun::Tags() {
    TagReader* reader = settings_.tags;
    if (reader == nullptr) {
        return;
    }
    const std::vector<TagJob> jobs =
        OnWriter<std::vector<TagJob>>([](Store& store) { return store.TagJobs(); });
    ParallelFor<TagJob>(jobs, threads_, cancel_, [this, reader](const TagJob& job) {
        std::optional<AudioTags> tags;
        if (job.member.empty()) {
            tags = reader->ReadFile(job.path);
        } else if (auto zip = archive::ZipArchive::Open(job.path)) {
            for (const archive::ZipMember& member : zip->Members()) {
                if (member.name == job.member) {
                    if (const auto bytes = zip->Read(member, MaxTaggedMember)) {
                        tags = reader->ReadMemory(*bytes);
                    }
                    break;
                }
            }
        }
        const AudioTags found = tags.value_or(AudioTags{});
        Write([id = job.trackId, found](Store& store) {
            return store.SetTags(id, found.artist, found.title);
        });
    });
}

// Runs on the writer. The vocabulary is rebuilt when the index was completed here or earlier in
// the run, or tracks changed. Only whole-root targets of a scan that was not cancelled update
// their root: missing ones get a NULL scan time, others the current seconds since the epoch. `ids`
// lists every target's root, for example "3,7", for the counts below.
ScanSummary ScanRun::Finish(const std::vector<ScanTarget>& targets) {
    return OnWriter<ScanSummary>([this, &targets](Store& store) {
        ScanSummary summary;
        Connection& db = store.Database();
        // Even a scan that found nothing new owes the index one cut short left unfilled.
        if (store.FinishIndex() || indexFilled_ || touched_) {
            store.RebuildVocabulary();
        }
        // The unfinished mark is cleared only by a scan that ran to its end with a tag reader.
        if (!Stopped() && settings_.tags != nullptr) {
            store.MarkUnfinished(false);
        }
        std::string ids;
        Statement mark = db.Prepare("UPDATE roots SET missing = ?, scanned = ? WHERE id = ?");
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        for (const ScanTarget& target : targets) {
            ids += (ids.empty() ? "" : ",") + std::to_string(target.root.id);
            if (!target.folder.empty() || cancel_) {
                continue;
            }
            const bool missing =
                std::find(missing_.begin(), missing_.end(), target.root.path) != missing_.end();
            mark.Bind(1, static_cast<std::int64_t>(missing ? 1 : 0));
            if (missing) {
                mark.BindNull(2);
            } else {
                mark.Bind(2, static_cast<std::int64_t>(now));
            }
            mark.Bind(3, target.root.id).Run();
        }
        // Counted without joins when the scan took in every root.
        const bool everyRoot =
            db.QueryInteger("SELECT count(*) FROM roots WHERE id NOT IN (" + ids + ")")
                .value_or(0) == 0;
        const std::string tracks =
            everyRoot ? std::string("SELECT count(*), coalesce(sum(parsed = 0), 0) FROM tracks")
                      : "SELECT count(*), coalesce(sum(t.parsed = 0), 0) FROM tracks t "
                        "JOIN files f ON f.id = t.file_id JOIN folders d ON d.id = f.folder_id "
                        "WHERE d.root_id IN (" +
                            ids + ")";
        Statement counted = db.Prepare(tracks);
        if (counted.Step()) {
            summary.tracks = counted.Integer(0);
            summary.notParsed = counted.Integer(1);
        }
        // Refused files and folders that could not be listed are summed into one count.
        summary.refused =
            db.QueryInteger(
                  "SELECT count(*) FROM files f JOIN folders d ON d.id = f.folder_id "
                  "WHERE f.class = 3 AND d.root_id IN (" +
                  ids + ")")
                .value_or(0) +
            db.QueryInteger(
                  "SELECT count(*) FROM folders WHERE problem IS NOT NULL AND root_id IN (" + ids +
                  ")")
                .value_or(0);
        return summary;
    });
}

ScanProgress ScanRun::Progress() const {
    return {files_, folders_, added_, changed_, removed_, Seconds(started_)};
}

// LoadRoots runs before the writer starts, so db_ is never used by two threads at once.
// DeferIndexIfEmpty is the first job queued, ahead of any folder update. The writer lives in the
// block so that it has joined before failure_ is read.
ScanSummary ScanRun::Run(const std::vector<ScanTarget>& targets) {
    LoadRoots(targets);
    ScanSummary summary;
    {
        std::jthread writer([this] { WriterLoop(); });
        OnWriter<bool>([](Store& store) {
            store.DeferIndexIfEmpty();
            return true;
        });
        Walk();
        // Tags first: the names they give decide which loose files are summed.
        const bool unfinished =
            !Stopped() && OnWriter<bool>([](Store& store) { return store.Unfinished(); });
        // A word index left for the end of a first scan is filled while the workers read
        // tags; the tracks the tags rename are indexed again as they come.
        Write([this](Store& store) {
            indexFilled_ = store.FinishIndex();
            return StoreChanges{};
        });
        if (unfinished && !Stopped()) {
            Tags();
        }
        if (unfinished && !Stopped()) {
            Fingerprints();
        }
        if (!failed_) {
            summary = Finish(targets);
        }
        // Closing lets the writer drain the queue and return, and the jthread joins at the end of
        // the block.
        writes_.Close();
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
    summary.files = files_;
    summary.seconds = Seconds(started_);
    summary.missingRoots = missing_;
    summary.cancelled = cancel_;
    observer_.Progress(Progress());
    return summary;
}

}  // namespace

// Each call builds its own run with its own writer connection.
ScanSummary Scan(const std::string& database, const std::vector<ScanTarget>& targets,
                 const ScanSettings& settings, ScanObserver& observer,
                 const std::atomic<bool>& cancel) {
    ScanRun run(database, settings, observer, cancel);
    return run.Run(targets);
}

}  // namespace library
