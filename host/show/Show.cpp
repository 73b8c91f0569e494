/*
 * Runs the night's show: the singers, their queues, the home queue, the song playing and the
 * history. Every change goes through Apply, which copies the state, lets a lambda edit the copy,
 * sorts the singers by place and id, and commits to the store only when something changed or
 * history or key memories came with the change. The live state is replaced only after the store's
 * Commit returns, so a throw from the checks or the store leaves it as it was. The rotation
 * functions decide who sings next, and the store remembers a key for each singer and song.
 */
#include "host/show/Show.h"

#include <algorithm>
#include <chrono>
#include <tuple>
#include <utility>

#include "host/show/Rotation.h"
#include "host/show/SingerNames.h"

namespace show {
namespace {

void CheckKey(int key) {
    if (key < MinKey || key > MaxKey) {
        throw ShowError("A key must be from " + std::to_string(MinKey) + " to +" +
                        std::to_string(MaxKey) + " semitones, not " + std::to_string(key));
    }
}

void CheckSpeed(int speed) {
    if (speed < MinSpeed || speed > MaxSpeed) {
        throw ShowError("A speed must be from " + std::to_string(MinSpeed) + "% to +" +
                        std::to_string(MaxSpeed) + "%, not " + std::to_string(speed) + "%");
    }
}

void CheckSong(const SongRef& song) {
    // A song must have a path, and neither its path nor its member may hold a NUL. The path,
    // member, artist and title are each capped at MaxTextBytes.
    if (song.path.empty() || song.path.find('\0') != std::string::npos ||
        song.member.find('\0') != std::string::npos) {
        throw ShowError("A song needs the path of its track");
    }
    for (const std::string* text : {&song.path, &song.member, &song.artist, &song.title}) {
        if (text->size() > MaxTextBytes) {
            throw ShowError("A song's path and names may have at most " +
                            std::to_string(MaxTextBytes) + " bytes each");
        }
    }
}

// A history row built from what is playing, tagged with the night it belongs to.
HistoryEntry EntryOf(const NowPlaying& playing, std::int64_t night) {
    return HistoryEntry{playing.historyId, night,
                        playing.singer,    playing.entry.song,
                        playing.entry.key, playing.entry.speed,
                        playing.startedMs};
}

}  // namespace

std::int64_t Show::SystemClock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Show::Show(ShowStore& store, Clock clock)
    : store_(store), clock_(std::move(clock)), state_(store.Load()) {}

template <typename Change>
void Show::Apply(Change&& change) {
    // The change works on a copy, so if the lambda throws, state_ is left untouched.
    ShowState next = state_;
    ShowChangeExtras extras;
    change(next, extras);
    // The list in the order the store reads it back.
    std::sort(next.singers.begin(), next.singers.end(), [](const Singer& a, const Singer& b) {
        return std::tie(a.place, a.id) < std::tie(b.place, b.id);
    });
    // A change that leaves the state as it was and carries no history or keys writes nothing to
    // the store.
    if (next == state_ && !extras.history && extras.keys.empty()) {
        return;
    }
    // The store is given both the old and the new state; state_ moves on only after Commit
    // returns.
    store_.Commit(state_, next, extras);
    state_ = std::move(next);
}

Singer& Show::SingerIn(ShowState& state, std::int64_t singerId) const {
    Singer* singer = state.FindSinger(singerId);
    if (singer == nullptr) {
        throw ShowError("There is no singer " + std::to_string(singerId) + " tonight");
    }
    return *singer;
}

// The home queue is searched before the singers' queues. The pair returned points into the state
// passed in: the queue holding the entry and the entry's index in it.
std::pair<std::vector<QueuedSong>*, std::size_t> Show::EntryIn(ShowState& state,
                                                               std::int64_t entryId) const {
    const auto find = [entryId](std::vector<QueuedSong>& queue) {
        return std::find_if(queue.begin(), queue.end(),
                            [entryId](const QueuedSong& e) { return e.id == entryId; });
    };
    if (const auto found = find(state.homeQueue); found != state.homeQueue.end()) {
        return {&state.homeQueue, static_cast<std::size_t>(found - state.homeQueue.begin())};
    }
    for (Singer& singer : state.singers) {
        if (const auto found = find(singer.queue); found != singer.queue.end()) {
            return {&singer.queue, static_cast<std::size_t>(found - singer.queue.begin())};
        }
    }
    throw ShowError("There is no queued song " + std::to_string(entryId));
}

// except skips the singer being renamed, so a singer can be renamed to a name with their own key;
// AddSinger passes 0.
void Show::CheckNameFree(std::string_view key, std::int64_t except) const {
    for (const Singer& singer : state_.singers) {
        if (singer.id != except && SingerKey(singer.name) == key) {
            throw ShowError("There is already a singer called " + singer.name + " tonight");
        }
    }
}

// Names match by SingerKey, not by their exact text.
const Singer* Show::FindSinger(std::string_view name) const {
    const std::string key = SingerKey(name);
    for (const Singer& singer : state_.singers) {
        if (SingerKey(singer.name) == key) {
            return &singer;
        }
    }
    return nullptr;
}

std::int64_t Show::NewSinger(ShowState& next, const std::string& checkedName) const {
    if (next.singers.size() >= MaxSingers) {
        throw ShowError("A night takes at most " + std::to_string(MaxSingers) + " singers");
    }
    Singer singer;
    // Ids come from lastId, which singers, queued songs and history entries all draw on, so no two
    // of them share an id.
    singer.id = ++next.lastId;
    singer.name = checkedName;
    singer.place = PlaceAtEnd(next);
    singer.waitSeq = NextWait(next);
    singer.joinedMs = singer.waitingSinceMs = clock_();
    next.singers.push_back(std::move(singer));
    return next.lastId;
}

std::int64_t Show::AddSinger(std::string_view name) {
    // The name is checked against the current state before Apply, so a taken name throws before
    // any copy is made.
    const std::string checked = CheckedSingerName(name);
    CheckNameFree(SingerKey(checked), 0);
    std::int64_t id = 0;
    Apply([&](ShowState& next, ShowChangeExtras&) { id = NewSinger(next, checked); });
    return id;
}

void Show::RenameSinger(std::int64_t singerId, std::string_view name) {
    const std::string checked = CheckedSingerName(name);
    CheckNameFree(SingerKey(checked), singerId);
    Apply([&](ShowState& next, ShowChangeExtras&) { SingerIn(next, singerId).name = checked; });
}

void Show::RemoveSinger(std::int64_t singerId) {
    Apply([&](ShowState& next, ShowChangeExtras&) {
        // Throws for an unknown singer before anything is erased.
        SingerIn(next, singerId);
        std::erase_if(next.singers, [singerId](const Singer& s) { return s.id == singerId; });
        if (next.currentSinger == singerId) {
            next.currentSinger = 0;
        }
        if (next.playing && next.playing->singerId == singerId) {
            next.playing->singerId = 0;  // the song plays on under the name it started with
        }
    });
}

void Show::SetHeld(std::int64_t singerId, bool held) {
    Apply([&](ShowState& next, ShowChangeExtras&) {
        Singer& singer = SingerIn(next, singerId);
        // Only a release that leaves the singer active catches them up, so setting held to the
        // value it already has changes nothing.
        const bool released = singer.held && !held;
        singer.held = held;
        if (released && singer.Active()) {
            CatchUp(next, singerId);
        }
    });
}

void Show::MoveSinger(std::int64_t singerId, std::size_t index) {
    Apply([&](ShowState& next, ShowChangeExtras&) {
        // Throws for an unknown singer before the rotation is touched.
        SingerIn(next, singerId);
        MoveInRotation(next, singerId, index);
    });
}

std::optional<int> Show::RememberedKey(std::string_view singerName, const SongRef& song) {
    return store_.FindKey(SingerKey(singerName), song.MemoryKey());
}

std::int64_t Show::Enqueue(ShowState& next, ShowChangeExtras& extras, std::int64_t singerId,
                           const SongRef& song, std::optional<int> key, int speed) {
    CheckSong(song);
    if (key) {
        CheckKey(*key);
    }
    CheckSpeed(speed);
    // A singerId of 0 queues to the home queue, with an empty singer name.
    Singer* singer = singerId != 0 ? &SingerIn(next, singerId) : nullptr;
    const std::string singerName = singer != nullptr ? singer->name : std::string();
    std::vector<QueuedSong>& queue = singer != nullptr ? singer->queue : next.homeQueue;
    if (queue.size() >= MaxQueuedSongs) {
        throw ShowError("A queue takes at most " + std::to_string(MaxQueuedSongs) + " songs");
    }
    // Without a key, the store's remembered key for this singer and song is used, or 0 when there
    // is none. Only a key given explicitly is remembered through extras.
    const int chosen = key ? *key : RememberedKey(singerName, song).value_or(0);
    const bool wasActive = singer != nullptr && singer->Active();
    const std::int64_t now = clock_();
    queue.push_back(QueuedSong{++next.lastId, song, chosen, speed, now});
    const std::int64_t id = next.lastId;
    // A singer who becomes active through this song is counted up to the least served active
    // singer.
    if (singer != nullptr && !wasActive && singer->Active()) {
        CatchUp(next, singerId);
    }
    if (key) {
        extras.keys.push_back({SingerKey(singerName), song.MemoryKey(), *key, now});
    }
    return id;
}

std::int64_t Show::QueueSong(std::int64_t singerId, const SongRef& song, std::optional<int> key,
                             int speed) {
    std::int64_t id = 0;
    Apply([&](ShowState& next, ShowChangeExtras& extras) {
        id = Enqueue(next, extras, singerId, song, key, speed);
    });
    return id;
}

std::int64_t Show::QueueSongFor(std::string_view singerName, const SongRef& song,
                                std::optional<int> key, int speed) {
    const std::string checked = CheckedSingerName(singerName);
    // The name is looked up in the current state before Apply. An unknown name creates the singer
    // inside the same change, so an enqueue that fails leaves no singer behind.
    const Singer* known = FindSinger(checked);
    std::int64_t id = 0;
    Apply([&](ShowState& next, ShowChangeExtras& extras) {
        const std::int64_t singerId = known != nullptr ? known->id : NewSinger(next, checked);
        id = Enqueue(next, extras, singerId, song, key, speed);
    });
    return id;
}

void Show::SetSongKey(std::int64_t entryId, int key) {
    CheckKey(key);
    Apply([&](ShowState& next, ShowChangeExtras& extras) {
        auto [queue, at] = EntryIn(next, entryId);
        QueuedSong& entry = (*queue)[at];
        entry.key = key;
        std::string singerName;
        // An entry in the home queue matches no singer, so the name stays empty.
        for (const Singer& singer : next.singers) {
            if (&singer.queue == queue) {
                singerName = singer.name;
            }
        }
        extras.keys.push_back({SingerKey(singerName), entry.song.MemoryKey(), key, clock_()});
    });
}

void Show::SetSongSpeed(std::int64_t entryId, int speed) {
    CheckSpeed(speed);
    Apply([&](ShowState& next, ShowChangeExtras&) {
        auto [queue, at] = EntryIn(next, entryId);
        (*queue)[at].speed = speed;
    });
}

void Show::RemoveSong(std::int64_t entryId) {
    Apply([&](ShowState& next, ShowChangeExtras&) {
        auto [queue, at] = EntryIn(next, entryId);
        queue->erase(queue->begin() + static_cast<std::ptrdiff_t>(at));
    });
}

void Show::MoveSong(std::int64_t entryId, std::size_t index) {
    Apply([&](ShowState& next, ShowChangeExtras&) {
        auto [queue, at] = EntryIn(next, entryId);
        QueuedSong entry = std::move((*queue)[at]);
        queue->erase(queue->begin() + static_cast<std::ptrdiff_t>(at));
        // The index is taken after the song is removed and then clamped, so a large index moves
        // the song last.
        index = std::min(index, queue->size());
        queue->insert(queue->begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
    });
}

void Show::SetPolicy(Policy policy) {
    Apply([&](ShowState& next, ShowChangeExtras&) { next.policy = policy; });
}

void Show::SetMode(Mode mode) {
    Apply([&](ShowState& next, ShowChangeExtras&) { next.mode = mode; });
}

std::vector<std::int64_t> Show::Order() const {
    return RotationOrder(state_);
}

std::int64_t Show::NextSinger() const {
    // Home mode has no rotation, so there is no next singer.
    return state_.mode == Mode::Home ? 0 : NextSingerId(state_);
}

std::optional<QueuedSong> Show::NextSong() const {
    if (state_.mode == Mode::Home) {
        return state_.homeQueue.empty() ? std::nullopt
                                        : std::optional<QueuedSong>(state_.homeQueue.front());
    }
    const Singer* singer = state_.FindSinger(NextSingerId(state_));
    if (singer == nullptr || singer->queue.empty()) {
        return std::nullopt;
    }
    return singer->queue.front();
}

std::optional<NowPlaying> Show::StartNext() {
    const bool home = state_.mode == Mode::Home;
    // The next singer is chosen on state_ before Apply; the lambda then applies the choice to the
    // copy.
    const std::int64_t singerId = home ? 0 : NextSingerId(state_);
    if (home ? state_.homeQueue.empty() : singerId == 0) {
        return std::nullopt;
    }
    Apply([&](ShowState& next, ShowChangeExtras& extras) {
        const std::int64_t now = clock_();
        NowPlaying playing;
        playing.singerId = singerId;
        playing.startedMs = now;
        std::vector<QueuedSong>* queue = &next.homeQueue;
        if (!home) {
            Singer& singer = SingerIn(next, singerId);
            queue = &singer.queue;
            playing.singer = singer.name;
            // The singer's sung count grows and a new wait starts, so under fair they go behind
            // those still waiting. The cursor moves to their place for in-order.
            ++singer.sung;
            singer.waitSeq = NextWait(next);
            singer.waitingSinceMs = now;
            next.cursor = singer.place;
            next.currentSinger = singerId;
        }
        // The front song moves out of its queue into playing. Its history row is recorded and the
        // key it plays in is remembered.
        playing.entry = std::move(queue->front());
        queue->erase(queue->begin());
        playing.historyId = ++next.lastId;
        extras.history = EntryOf(playing, next.night);
        extras.keys.push_back(
            {SingerKey(playing.singer), playing.entry.song.MemoryKey(), playing.entry.key, now});
        next.playing = std::move(playing);
    });
    // After Apply, state_ holds the committed playing song.
    return state_.playing;
}

void Show::SetPlayingKey(int key) {
    CheckKey(key);
    // Checked on state_ before Apply, because the lambda dereferences playing.
    if (!state_.playing) {
        throw ShowError("No song is playing");
    }
    Apply([&](ShowState& next, ShowChangeExtras& extras) {
        NowPlaying& playing = *next.playing;
        playing.entry.key = key;
        // The history entry is sent again, with the same historyId, carrying the new key.
        extras.history = EntryOf(playing, next.night);
        extras.keys.push_back(
            {SingerKey(playing.singer), playing.entry.song.MemoryKey(), key, clock_()});
    });
}

void Show::SetPlayingSpeed(int speed) {
    CheckSpeed(speed);
    if (!state_.playing) {
        throw ShowError("No song is playing");
    }
    Apply([&](ShowState& next, ShowChangeExtras& extras) {
        next.playing->entry.speed = speed;
        // A speed change updates the history entry but remembers no key.
        extras.history = EntryOf(*next.playing, next.night);
    });
}

void Show::SavePosition(std::int64_t positionMs) {
    if (!state_.playing) {
        // With nothing playing, the position is ignored rather than treated as an error.
        return;
    }
    Apply([&](ShowState& next, ShowChangeExtras&) {
        // A negative position is stored as 0.
        next.playing->positionMs = std::max<std::int64_t>(0, positionMs);
    });
}

void Show::FinishSong() {
    Apply([](ShowState& next, ShowChangeExtras&) { next.playing.reset(); });
}

void Show::NewNight() {
    Apply([&](ShowState& next, ShowChangeExtras&) {
        // Singers, the cursor and the song playing are cleared; the home queue, policy, mode,
        // lastId and lastSeq carry over to the new night.
        ++next.night;
        next.nightStartedMs = clock_();
        next.singers.clear();
        next.currentSinger = 0;
        next.cursor = 0;
        next.playing.reset();
    });
}

std::vector<HistoryEntry> Show::History(std::optional<std::int64_t> night) {
    return store_.History(night);
}

}  // namespace show
