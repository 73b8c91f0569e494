#pragma once
// What a karaoke night is made of: singers in a rotation, each with a queue of songs at their
// own key and speed, the song playing now, and the history of what was sung. Plain values:
// the show (Show.h) changes them, the store (ShowStore.h) keeps them.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace show {

// A request the show refuses (an unknown singer, a key out of range, a name taken); the
// message says which and why, and nothing has changed.
class ShowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int MinKey = -10, MaxKey = 10;       // semitones
inline constexpr int MinSpeed = -90, MaxSpeed = 90;   // percent, as the player takes it
inline constexpr std::size_t MaxNameCharacters = 64;  // a singer's name
inline constexpr std::size_t MaxTextBytes = 4096;     // a path, a member, an artist, a title
inline constexpr std::size_t MaxSingers = 1000;       // in one night's rotation
inline constexpr std::size_t MaxQueuedSongs = 1000;   // in one queue

// "in order": each singer once a round in the list's order, new singers at the end of the
// list. "fair": the singer with the fewest turns tonight who has waited longest.
enum class Policy { InOrder = 1, Fair = 2 };
// A night with singers, or at home: one queue and no singers.
enum class Mode { Host = 1, Home = 2 };

// A track to sing, as the library named it when it was queued.
struct SongRef {
    std::int64_t trackId = 0;  // the library's track; 0 for a file outside the library
    std::int64_t songId = 0;   // the library's song (one artist and title); 0 when unknown
    std::string path;          // the zip, .cdg or .bin
    std::string member;        // the .cdg member of a zip, or empty
    std::string artist;
    std::string title;

    // "path.zip:member.cdg" for a zip member, the path otherwise.
    std::string Location() const { return member.empty() ? path : path + ":" + member; }
    // What a remembered key is filed under: the song whatever its version, else the file.
    std::string MemoryKey() const;
    bool operator==(const SongRef&) const = default;
};

struct QueuedSong {
    std::int64_t id = 0;
    SongRef song;
    int key = 0;    // MinKey..MaxKey
    int speed = 0;  // MinSpeed..MaxSpeed
    std::int64_t addedMs = 0;
    bool operator==(const QueuedSong&) const = default;
};

struct Singer {
    std::int64_t id = 0;
    std::string name;
    bool held = false;         // skipped until released
    std::int64_t place = 0;    // where in the list ("in order")
    std::int64_t sung = 0;     // songs started tonight
    std::int64_t credit = 0;   // turns counted without a song: missed rounds, a host's move
    std::int64_t waitSeq = 0;  // when the wait began, as the show counts events ("fair")
    std::int64_t joinedMs = 0;
    std::int64_t waitingSinceMs = 0;  // joined, or their last song started: the wait shown
    std::vector<QueuedSong> queue;

    // Songs tonight as the fair rotation counts them.
    std::int64_t Turns() const { return sung + credit; }
    // Takes part in the rotation now: not held and something to sing.
    bool Active() const { return !held && !queue.empty(); }
    bool operator==(const Singer&) const = default;
};

struct NowPlaying {
    std::int64_t singerId = 0;  // 0: the home queue's song, or the singer has left
    std::string singer;         // the name, as the history has it
    QueuedSong entry;
    std::int64_t historyId = 0;
    std::int64_t startedMs = 0;
    std::int64_t positionMs = 0;  // as last saved
    bool operator==(const NowPlaying&) const = default;
};

struct ShowState {
    Policy policy = Policy::Fair;
    Mode mode = Mode::Host;
    std::int64_t night = 1;
    std::int64_t nightStartedMs = 0;
    std::vector<Singer> singers;  // by place
    std::vector<QueuedSong> homeQueue;
    std::int64_t currentSinger = 0;  // the singer of the last song started; 0: none
    std::int64_t cursor = 0;         // the place after which "in order" goes on
    std::int64_t lastId = 0;         // ids of singers, songs and history so far
    std::int64_t lastSeq = 0;        // the show's count of waits begun
    std::optional<NowPlaying> playing;

    const Singer* FindSinger(std::int64_t id) const;
    Singer* FindSinger(std::int64_t id);
    bool operator==(const ShowState&) const = default;
};

struct HistoryEntry {
    std::int64_t id = 0;
    std::int64_t night = 0;
    std::string singer;  // empty: the home queue
    SongRef song;
    int key = 0;
    int speed = 0;
    std::int64_t startedMs = 0;
    bool operator==(const HistoryEntry&) const = default;
};

// A singer's key for a song, kept across nights.
struct RememberedKey {
    std::string singer;  // SingerKey of the name
    std::string song;    // SongRef::MemoryKey
    int key = 0;
    std::int64_t changedMs = 0;
};

}  // namespace show
