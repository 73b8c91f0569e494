#pragma once
// A karaoke night as the host runs it: singers join, queue songs at their own key and speed,
// are held, moved or removed; one call starts the next singer's song. Every change is
// committed to the show's file before the call returns, and a refused change (ShowError)
// leaves the show and the file as they were. At home there are no singers: one queue.
//
// Not thread-safe: one thread (the host's window) calls it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/show/ShowModel.h"
#include "host/show/ShowStore.h"

namespace show {

class Show {
public:
    // Milliseconds since 1970.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t SystemClock();

    // Loads the show as it was last committed: after a crash, the same night goes on.
    explicit Show(ShowStore& store, Clock clock = SystemClock);
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    const ShowState& State() const { return state_; }

    // Singers. Names are checked (SingerNames.h) and taken once a night.
    std::int64_t AddSinger(std::string_view name);
    void RenameSinger(std::int64_t singerId, std::string_view name);
    void RemoveSinger(std::int64_t singerId);
    void SetHeld(std::int64_t singerId, bool held);
    // To `index` of Order() (clamped to its end).
    void MoveSinger(std::int64_t singerId, std::size_t index);
    // The singer of this name tonight, or nullptr.
    const Singer* FindSinger(std::string_view name) const;

    // Songs. Singer 0 is the home queue. Without a key, the singer's remembered key for the
    // song is proposed (0 when none); a key given is remembered.
    std::int64_t QueueSong(std::int64_t singerId, const SongRef& song,
                           std::optional<int> key = std::nullopt, int speed = 0);
    // The same for a singer named, who joins the rotation first when new tonight: both in one
    // change, as a request from outside arrives.
    std::int64_t QueueSongFor(std::string_view singerName, const SongRef& song,
                              std::optional<int> key = std::nullopt, int speed = 0);
    void SetSongKey(std::int64_t entryId, int key);
    void SetSongSpeed(std::int64_t entryId, int speed);
    void RemoveSong(std::int64_t entryId);
    // Within its queue, to `index` (clamped to the queue's end).
    void MoveSong(std::int64_t entryId, std::size_t index);
    // The key this singer sang or chose for the song last, on any night.
    std::optional<int> RememberedKey(std::string_view singerName, const SongRef& song);

    // The rotation.
    void SetPolicy(Policy policy);
    void SetMode(Mode mode);
    std::vector<std::int64_t> Order() const;
    // Who sings next (0: nobody has a song); at home always 0.
    std::int64_t NextSinger() const;
    // The song StartNext would start, left where it is: the host opens its track first, so
    // that a track that does not open can be taken out without costing the singer a turn.
    std::optional<QueuedSong> NextSong() const;
    // Starts the next singer's first song (at home, the queue's first): it leaves the queue,
    // plays, and goes into the history. Nothing when nobody has a song.
    std::optional<NowPlaying> StartNext();
    // The song playing: its key or speed changed while it plays, its position saved.
    void SetPlayingKey(int key);
    void SetPlayingSpeed(int speed);
    // Called every SavePositionEveryMs while a song plays, so that a restart resumes the song
    // within a few seconds of where it was.
    void SavePosition(std::int64_t positionMs);
    static constexpr int SavePositionEveryMs = 2000;
    // The song playing ended.
    void FinishSong();
    // Another night: singers and their queues go; the history, remembered keys, the home
    // queue and the policy stay.
    void NewNight();

    std::vector<HistoryEntry> History(std::optional<std::int64_t> night = std::nullopt);

private:
    // Applies `change` to a copy of the state, commits what differs, and only then takes the
    // copy: a refusal or a failed write leaves everything as it was.
    template <typename Change>
    void Apply(Change&& change);

    // The singer, or a ShowError naming the id.
    Singer& SingerIn(ShowState& state, std::int64_t singerId) const;
    // The queue holding the entry and where, or a ShowError.
    std::pair<std::vector<QueuedSong>*, std::size_t> EntryIn(ShowState& state,
                                                             std::int64_t entryId) const;
    void CheckNameFree(std::string_view key, std::int64_t except) const;
    // A singer at the end of the list; the id.
    std::int64_t NewSinger(ShowState& state, const std::string& checkedName) const;
    // A song at the end of a queue (0: the home queue); the entry's id.
    std::int64_t Enqueue(ShowState& state, ShowChangeExtras& extras, std::int64_t singerId,
                         const SongRef& song, std::optional<int> key, int speed);

    ShowStore& store_;
    Clock clock_;
    ShowState state_;
};

}  // namespace show
