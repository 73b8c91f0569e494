/*
 * Keeps a show's state in its SQLite file. Load reads the scalars, singers, queues and playing row
 * into a ShowState inside one read transaction. Commit takes the state before and after one change
 * and, inside one transaction, writes only the rows that differ, plus the change's history row and
 * remembered keys. Each Write step pairs rows by id: a row found only before is deleted, and a new
 * or changed row is written with INSERT OR REPLACE. Values read back are clamped to the model's
 * ranges.
 */
#include "host/show/ShowStore.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "host/show/ShowSchema.h"

namespace show {
namespace {

using library::Connection;
using library::DatabaseError;
using library::Statement;

// PrepareShowSchema sets synchronous to FULL. ShowSync::Process lowers it to NORMAL, which in WAL
// mode keeps commits through a killed process but may lose the last ones on a power cut.
Connection Open(const std::string& path, ShowSync sync) {
    try {
        Connection connection(path, true);
        PrepareShowSchema(connection);
        if (sync == ShowSync::Process) {
            connection.Execute("PRAGMA synchronous = NORMAL");
        }
        return connection;
    } catch (const DatabaseError& error) {
        // The path is added only when the message does not already start with it. For example,
        // "disk I/O error" becomes "/s/show.db: disk I/O error".
        const std::string what = error.what();
        // The connection names the file itself when it cannot open it.
        throw DatabaseError(what.rfind(path, 0) == 0 ? what : path + ": " + what);
    }
}

// The scalars of a night as the `state` table names them.
std::vector<std::pair<const char*, std::int64_t>> Scalars(const ShowState& state) {
    // WriteState compares two of these lists index by index, so the order is fixed. Load reads
    // each scalar back by its name, so a name changed here must also change there.
    return {{"policy", static_cast<std::int64_t>(state.policy)},
            {"mode", static_cast<std::int64_t>(state.mode)},
            {"night", state.night},
            {"night_started_ms", state.nightStartedMs},
            {"current_singer", state.currentSinger},
            {"cursor", state.cursor},
            {"last_id", state.lastId},
            {"last_seq", state.lastSeq}};
}

// Clamps in 64 bits before the cast, so a damaged value takes the nearest bound instead of
// wrapping. For example, 37 read as a key gives MaxKey, which is 10.
int Clamped(std::int64_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

// A queued song where it stands: its owner (0: the home queue) and its place there.
struct Placed {
    std::int64_t owner = 0;
    std::int64_t place = 0;
    const QueuedSong* entry = nullptr;
    // The entry is compared by value: before and after are separate states, so their pointers
    // never match. An entry counts as unchanged only if its queue, place and every field are
    // equal.
    bool operator==(const Placed& other) const {
        return owner == other.owner && place == other.place && *entry == *other.entry;
    }
};

// WriteQueues pairs the maps of two states by id. A song moved to another queue or place is
// therefore rewritten in its row, not deleted and inserted.
std::map<std::int64_t, Placed> Entries(const ShowState& state) {
    std::map<std::int64_t, Placed> entries;
    const auto add = [&entries](std::int64_t owner, const std::vector<QueuedSong>& queue) {
        for (std::size_t i = 0; i < queue.size(); ++i) {
            entries[queue[i].id] = Placed{owner, static_cast<std::int64_t>(i), &queue[i]};
        }
    };
    add(0, state.homeQueue);
    for (const Singer& singer : state.singers) {
        add(singer.id, singer.queue);
    }
    return entries;
}

// Compares only the singers table's columns, leaving out the queue, which WriteQueues writes. A
// singer whose only change is a queued song keeps their row untouched.
bool SameRow(const Singer& a, const Singer& b) {
    return a.name == b.name && a.held == b.held && a.place == b.place && a.sung == b.sung &&
           a.credit == b.credit && a.waitSeq == b.waitSeq && a.joinedMs == b.joinedMs &&
           a.waitingSinceMs == b.waitingSinceMs;
}

// Binds a song's columns from `at` on: track, song, path, member, artist, title.
int BindSong(Statement& statement, int at, const SongRef& song) {
    statement.Bind(at++, song.trackId);
    statement.Bind(at++, song.songId);
    statement.Bind(at++, std::string_view(song.path));
    statement.Bind(at++, std::string_view(song.member));
    statement.Bind(at++, std::string_view(song.artist));
    statement.Bind(at++, std::string_view(song.title));
    // From 4 it fills parameters 4 to 9 and returns 10, where the callers bind key, speed and the
    // rest.
    return at;
}

// Reads the six columns in BindSong's order. The queue query passes 2, so the song is in columns 2
// to 7 and the key is column 8.
SongRef ReadSong(const Statement& row, int at) {
    SongRef song;
    song.trackId = row.Integer(at++);
    song.songId = row.Integer(at++);
    song.path = row.Text(at++);
    song.member = row.Text(at++);
    song.artist = row.Text(at++);
    song.title = row.Text(at++);
    return song;
}

}  // namespace

// "/music/library.db" gives "/music/show.db", and a bare "library.db" gives "show.db".
std::string ShowPathBeside(const std::string& libraryPath) {
    return (std::filesystem::path(libraryPath).parent_path() / "show.db").string();
}

ShowStore::ShowStore(const std::string& path, ShowSync sync) : path_(path), db_(Open(path, sync)) {}

ShowState ShowStore::Load() {
    // All the queries below run in this one read transaction, so everything loaded comes from the
    // same committed change.
    library::ReadTransaction read(db_);
    ShowState state;
    std::map<std::string, std::int64_t> values;
    Statement scalars = db_.Prepare("SELECT name, value FROM state");
    while (scalars.Step()) {
        values[scalars.Text(0)] = scalars.Integer(1);
    }
    const auto value = [&values](const char* name, std::int64_t fallback) {
        const auto found = values.find(name);
        return found == values.end() ? fallback : found->second;
    };
    // Only a stored value equal to InOrder's chooses it; a missing or unknown value gives Fair.
    // Mode falls back to Host in the same way.
    state.policy = value("policy", 0) == static_cast<std::int64_t>(Policy::InOrder)
                       ? Policy::InOrder
                       : Policy::Fair;
    state.mode =
        value("mode", 0) == static_cast<std::int64_t>(Mode::Home) ? Mode::Home : Mode::Host;
    // A missing night keeps ShowState's default of 1; the other scalars default to 0.
    state.night = value("night", state.night);
    state.nightStartedMs = value("night_started_ms", 0);
    state.currentSinger = value("current_singer", 0);
    state.cursor = value("cursor", 0);
    state.lastId = value("last_id", 0);
    state.lastSeq = value("last_seq", 0);

    // Sorting by place, and by id when places tie, puts state.singers in list order.
    Statement singers = db_.Prepare(
        "SELECT id, name, held, place, sung, credit, wait_seq, joined_ms, waiting_ms FROM singers "
        "ORDER BY place, id");
    while (singers.Step()) {
        Singer singer;
        singer.id = singers.Integer(0);
        singer.name = singers.Text(1);
        singer.held = singers.Integer(2) != 0;
        singer.place = singers.Integer(3);
        singer.sung = singers.Integer(4);
        singer.credit = singers.Integer(5);
        singer.waitSeq = singers.Integer(6);
        singer.joinedMs = singers.Integer(7);
        singer.waitingSinceMs = singers.Integer(8);
        state.singers.push_back(std::move(singer));
    }

    // Sorting by owner and place makes each queue's entries arrive in order. Owner 0 goes to the
    // home queue; any other owner goes to the singer with that id.
    Statement queue = db_.Prepare(
        "SELECT owner, id, track_id, song_id, path, member, artist, title, key, speed, added_ms "
        "FROM queue ORDER BY owner, place, id");
    while (queue.Step()) {
        const std::int64_t owner = queue.Integer(0);
        std::vector<QueuedSong>* list = &state.homeQueue;
        if (owner != 0) {
            Singer* singer = state.FindSinger(owner);
            if (singer == nullptr) {
                continue;  // a song of nobody's cannot be sung; it is dropped at the next change
            }
            list = &singer->queue;
        }
        QueuedSong entry;
        entry.id = queue.Integer(1);
        entry.song = ReadSong(queue, 2);
        entry.key = Clamped(queue.Integer(8), MinKey, MaxKey);
        entry.speed = Clamped(queue.Integer(9), MinSpeed, MaxSpeed);
        entry.addedMs = queue.Integer(10);
        list->push_back(std::move(entry));
    }

    Statement playing = db_.Prepare(
        "SELECT singer_id, singer, entry_id, track_id, song_id, path, member, artist, title, key, "
        "speed, added_ms, history_id, started_ms, position_ms FROM playing WHERE row = 1");
    // The CHECK on row allows one row at most, so one Step is enough. If there is no row, playing
    // stays empty.
    if (playing.Step()) {
        NowPlaying now;
        now.singerId = playing.Integer(0);
        now.singer = playing.Text(1);
        now.entry.id = playing.Integer(2);
        now.entry.song = ReadSong(playing, 3);
        now.entry.key = Clamped(playing.Integer(9), MinKey, MaxKey);
        now.entry.speed = Clamped(playing.Integer(10), MinSpeed, MaxSpeed);
        now.entry.addedMs = playing.Integer(11);
        now.historyId = playing.Integer(12);
        now.startedMs = playing.Integer(13);
        now.positionMs = std::max<std::int64_t>(0, playing.Integer(14));
        state.playing = std::move(now);
    }
    // New ids go past every id in the file, even one whose count was damaged: a new row
    // must never take the place of an old one.
    std::int64_t highest = db_.QueryInteger("SELECT max(id) FROM history").value_or(0);
    for (const Singer& singer : state.singers) {
        highest = std::max(highest, singer.id);
        for (const QueuedSong& entry : singer.queue) {
            highest = std::max(highest, entry.id);
        }
    }
    for (const QueuedSong& entry : state.homeQueue) {
        highest = std::max(highest, entry.id);
    }
    if (state.playing) {
        highest = std::max({highest, state.playing->entry.id, state.playing->historyId});
    }
    // lastId only grows. For example, a stored 50 beside a queued entry of id 72 gives 72.
    state.lastId = std::max(state.lastId, highest);
    return state;
}

void ShowStore::Commit(const ShowState& before, const ShowState& after,
                       const ShowChangeExtras& extras) {
    // Commit is reached only after every write below has succeeded.
    library::Transaction transaction(db_);
    WriteState(before, after);
    WriteSingers(before, after);
    WriteQueues(before, after);
    if (before.playing != after.playing) {
        WritePlaying(after);
    }
    if (extras.history) {
        WriteHistory(*extras.history);
    }
    if (!extras.keys.empty()) {
        // The keys table's primary key is (singer, song), so a new key for a pair already kept
        // replaces the old key and its time.
        Statement remember = db_.Prepare(
            "INSERT OR REPLACE INTO keys(singer, song, key, changed_ms) VALUES (?, ?, ?, ?)");
        for (const RememberedKey& key : extras.keys) {
            remember.Bind(1, std::string_view(key.singer))
                .Bind(2, std::string_view(key.song))
                .Bind(3, static_cast<std::int64_t>(key.key))
                .Bind(4, key.changedMs)
                .Run();
        }
    }
    transaction.Commit();
}

void ShowStore::WriteState(const ShowState& before, const ShowState& after) {
    const auto old = Scalars(before);
    const auto now = Scalars(after);
    Statement write = db_.Prepare("INSERT OR REPLACE INTO state(name, value) VALUES (?, ?)");
    // Index i names the same scalar in both lists, and only a changed value is written.
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (old[i].second != now[i].second) {
            write.BindStatic(1, now[i].first).Bind(2, now[i].second).Run();
        }
    }
}

void ShowStore::WriteSingers(const ShowState& before, const ShowState& after) {
    std::map<std::int64_t, const Singer*> old;
    for (const Singer& singer : before.singers) {
        old[singer.id] = &singer;
    }
    Statement write = db_.Prepare(
        "INSERT OR REPLACE INTO singers(id, name, held, place, sung, credit, wait_seq, joined_ms, "
        "waiting_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Each singer paired by id is erased from old, so what remains after the loop is exactly the
    // singers this change removed.
    for (const Singer& singer : after.singers) {
        const auto found = old.find(singer.id);
        if (found != old.end()) {
            const bool same = SameRow(*found->second, singer);
            old.erase(found);
            if (same) {
                continue;
            }
        }
        write.Bind(1, singer.id)
            .Bind(2, std::string_view(singer.name))
            .Bind(3, std::int64_t{singer.held ? 1 : 0})
            .Bind(4, singer.place)
            .Bind(5, singer.sung)
            .Bind(6, singer.credit)
            .Bind(7, singer.waitSeq)
            .Bind(8, singer.joinedMs)
            .Bind(9, singer.waitingSinceMs)
            .Run();
    }
    Statement remove = db_.Prepare("DELETE FROM singers WHERE id = ?");
    for (const auto& [id, singer] : old) {
        remove.Bind(1, id).Run();
    }
}

void ShowStore::WriteQueues(const ShowState& before, const ShowState& after) {
    std::map<std::int64_t, Placed> old = Entries(before);
    Statement write = db_.Prepare(
        "INSERT OR REPLACE INTO queue(id, owner, place, track_id, song_id, path, member, artist, "
        "title, key, speed, added_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Entries are paired as singers are. Removing the first of three songs moves the other two
    // from places 1 and 2 to 0 and 1, so both are rewritten and the first is deleted below.
    for (const auto& [id, placed] : Entries(after)) {
        const auto found = old.find(id);
        if (found != old.end()) {
            const bool same = found->second == placed;
            old.erase(found);
            if (same) {
                continue;
            }
        }
        const QueuedSong& entry = *placed.entry;
        write.Bind(1, id).Bind(2, placed.owner).Bind(3, placed.place);
        const int at = BindSong(write, 4, entry.song);
        write.Bind(at, std::int64_t{entry.key})
            .Bind(at + 1, std::int64_t{entry.speed})
            .Bind(at + 2, entry.addedMs)
            .Run();
    }
    Statement remove = db_.Prepare("DELETE FROM queue WHERE id = ?");
    for (const auto& [id, placed] : old) {
        remove.Bind(1, id).Run();
    }
}

void ShowStore::WritePlaying(const ShowState& after) {
    // With no song playing, the table is emptied.
    if (!after.playing) {
        db_.Execute("DELETE FROM playing");
        return;
    }
    const NowPlaying& now = *after.playing;
    Statement write = db_.Prepare(
        "INSERT OR REPLACE INTO playing(row, singer_id, singer, entry_id, track_id, song_id, path, "
        "member, artist, title, key, speed, added_ms, history_id, started_ms, position_ms) "
        "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The row column is the literal 1, so parameter 1 is singer_id. The song takes parameters 4 to
    // 9, and key through position take 10 to 15.
    write.Bind(1, now.singerId).Bind(2, std::string_view(now.singer)).Bind(3, now.entry.id);
    const int at = BindSong(write, 4, now.entry.song);
    write.Bind(at, std::int64_t{now.entry.key})
        .Bind(at + 1, std::int64_t{now.entry.speed})
        .Bind(at + 2, now.entry.addedMs)
        .Bind(at + 3, now.historyId)
        .Bind(at + 4, now.startedMs)
        .Bind(at + 5, now.positionMs)
        .Run();
}

void ShowStore::WriteHistory(const HistoryEntry& entry) {
    Statement write = db_.Prepare(
        "INSERT OR REPLACE INTO history(id, night, singer, track_id, song_id, path, member, "
        "artist, title, key, speed, started_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    write.Bind(1, entry.id).Bind(2, entry.night).Bind(3, std::string_view(entry.singer));
    const int at = BindSong(write, 4, entry.song);
    write.Bind(at, std::int64_t{entry.key})
        .Bind(at + 1, std::int64_t{entry.speed})
        .Bind(at + 2, entry.startedMs)
        .Run();
}

// Returns nothing if this singer has no kept key for the song; a kept key is clamped to
// MinKey..MaxKey.
std::optional<int> ShowStore::FindKey(const std::string& singerKey, const std::string& songKey) {
    Statement find = db_.Prepare("SELECT key FROM keys WHERE singer = ? AND song = ?");
    find.Bind(1, std::string_view(singerKey)).Bind(2, std::string_view(songKey));
    if (!find.Step()) {
        return std::nullopt;
    }
    return Clamped(find.Integer(0), MinKey, MaxKey);
}

std::vector<HistoryEntry> ShowStore::History(std::optional<std::int64_t> night) {
    // When ?1 is NULL, the WHERE clause holds for every row and all nights come back; otherwise
    // only that night's rows do. Rows are ordered by start time, then by id when starts tie.
    Statement read = db_.Prepare(
        "SELECT id, night, singer, track_id, song_id, path, member, artist, title, key, speed, "
        "started_ms FROM history WHERE ?1 IS NULL OR night = ?1 ORDER BY started_ms, id");
    read.Bind(1, night);
    std::vector<HistoryEntry> entries;
    while (read.Step()) {
        HistoryEntry entry;
        entry.id = read.Integer(0);
        entry.night = read.Integer(1);
        entry.singer = read.Text(2);
        entry.song = ReadSong(read, 3);
        entry.key = Clamped(read.Integer(9), MinKey, MaxKey);
        entry.speed = Clamped(read.Integer(10), MinSpeed, MaxSpeed);
        entry.startedMs = read.Integer(11);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace show
