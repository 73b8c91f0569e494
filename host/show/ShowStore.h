#pragma once
// The show's file: `show.db` beside the song library. The show hands it each change as the
// state before and after; the store writes what differs, with any history and remembered
// keys, in one transaction, so that after a kill the file holds the state of the last change
// that returned, whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/show/ShowModel.h"
#include "library/Sqlite.h"

namespace show {

// `show.db` in the folder of the library file at `libraryPath`.
std::string ShowPathBeside(const std::string& libraryPath);

// What a change writes besides the state.
struct ShowChangeExtras {
    std::optional<HistoryEntry> history;  // a new entry, or an entry again with its new key
    std::vector<RememberedKey> keys;
};

// How far a committed change is on its way to the disk when Commit returns.
enum class ShowSync {
    Disk,     // on the disk: neither a kill nor a power cut loses it (the product's way)
    Process,  // in the system's hands: a kill does not lose it, a power cut may (for tests)
};

class ShowStore {
public:
    // Opens the show file, creating it when needed. Throws library::DatabaseError (its
    // message names the file) when it cannot be opened, is not a show or is a newer one.
    explicit ShowStore(const std::string& path, ShowSync sync = ShowSync::Disk);
    ShowStore(const ShowStore&) = delete;
    ShowStore& operator=(const ShowStore&) = delete;

    const std::string& Path() const { return path_; }

    // The state as last committed (a new file: an empty night).
    ShowState Load();
    // Writes the rows of `after` that differ from `before`, and the extras, as one
    // transaction. `before` must be the state last committed or loaded.
    void Commit(const ShowState& before, const ShowState& after, const ShowChangeExtras& extras);

    std::optional<int> FindKey(const std::string& singerKey, const std::string& songKey);
    // The history of one night, or of every night, oldest first.
    std::vector<HistoryEntry> History(std::optional<std::int64_t> night);

private:
    void WriteState(const ShowState& before, const ShowState& after);
    void WriteSingers(const ShowState& before, const ShowState& after);
    void WriteQueues(const ShowState& before, const ShowState& after);
    void WritePlaying(const ShowState& after);
    void WriteHistory(const HistoryEntry& entry);

    std::string path_;
    library::Connection db_;
};

}  // namespace show
