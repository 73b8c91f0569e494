#pragma once
// The songs singers ask for from their phones, from the moment they send one until it is
// sung or declined. The server's threads add requests and read their state; the host's
// window decides (or lets them in automatically), queues the approved ones and tells the
// book how the show stands after each change, so that a singer's phone can show the
// request's state and their place in the rotation without touching the show itself.
//
//   RequestBook book;                                   // shared by the server and the window
//   book.SetChanged([&] { post a refresh to the window; });
//   book.Add("Ana", choice, 2, now);                    // a server thread: a phone asked
//   book.Decide(id, true);                              // the host approved it
//   for (const SongRequest& r : book.TakeApproved()) {  // the window queues it
//       book.SetQueued(r.id, show.QueueSongFor(r.singer, songOf(r), r.key));
//   }
//   book.Follow(show.State(), show.Order());            // after every change of the show
//
// Thread-safe: every call locks the book; the changed handler is called after the lock is
// released, on the thread that made the change.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/show/ShowModel.h"

namespace requests {

// Waiting for the host; approved and on its way into the singer's queue; in the queue;
// sung; taken out of the queue by the host; declined.
enum class RequestState { Waiting, Approved, Queued, Sung, Removed, Declined };
std::string_view StateName(RequestState state);

// A version of a song in the library, as a phone may see it: never a path.
struct SongChoice {
    std::int64_t trackId = 0;
    std::string artist;
    std::string title;
    std::string version;  // the disc or the vendor, as the library names it
    bool operator==(const SongChoice&) const = default;
};

struct SongRequest {
    std::string id;      // 16 hex digits, not guessable from another request's
    std::string singer;  // checked as the show checks names
    SongChoice song;
    std::optional<int> key;  // none: the singer's remembered key
    RequestState state = RequestState::Waiting;
    std::int64_t madeMs = 0;
    std::int64_t entryId = 0;  // the queue's entry, once queued
    // Singers before this one in the rotation while the song is queued (0: next), or none.
    std::optional<int> place;
};

// Requests kept at once; past it the oldest that are finished (sung, removed, declined) go.
inline constexpr std::size_t MaxKeptRequests = 2000;
inline constexpr int DefaultPerSingerLimit = 3;

class RequestBook {
public:
    RequestBook();
    RequestBook(const RequestBook&) = delete;
    RequestBook& operator=(const RequestBook&) = delete;

    // Called after every change, on the thread that made it (never under the book's lock).
    void SetChanged(std::function<void()> changed);

    struct Added {
        std::optional<SongRequest> request;
        std::string error;   // why not: a name the show would refuse, a key out of range, a limit
        bool limit = false;  // refused by a limit (the singer's, or the book's), not the input
    };
    // A phone's request. Refused when the name is not one the show takes, the key is out of
    // range, the singer already has PerSingerLimit() requests waiting, approved or queued, or
    // the book is full of requests still open. With automatic approval it is approved at once.
    Added Add(std::string_view singer, SongChoice song, std::optional<int> key, std::int64_t nowMs);
    std::optional<SongRequest> Find(std::string_view id) const;
    // Newest first.
    std::vector<SongRequest> All() const;
    std::size_t WaitingCount() const;

    // The host's answer to a waiting request; false when no request of that id waits.
    bool Decide(std::string_view id, bool approve);
    // Approves what waits now and what comes from now on.
    void SetAutoApprove(bool on);
    bool AutoApprove() const;
    // Open requests a singer may have at once (1..100).
    void SetPerSingerLimit(int limit);
    int PerSingerLimit() const;

    // The approved requests not yet given to the show: the window queues each and calls
    // SetQueued, or Decline when the show refused it.
    std::vector<SongRequest> TakeApproved();
    void SetQueued(std::string_view id, std::int64_t entryId);
    void Decline(std::string_view id);

    // The show after a change: each queued request's place in the rotation, and whether its
    // song was sung (its entry is the one playing, or left the queue into the history) or
    // taken out by the host.
    void Follow(const show::ShowState& state, const std::vector<std::int64_t>& order);

private:
    SongRequest* FindLocked(std::string_view id);
    // Makes room for one more request; false when every kept request is still open.
    bool MakeRoomLocked();
    void Changed();

    mutable std::mutex mutex_;
    std::vector<SongRequest> requests_;  // oldest first
    std::vector<std::string> handed_;    // approved, handed to the window, not yet queued
    bool autoApprove_ = false;
    int perSingerLimit_ = DefaultPerSingerLimit;
    std::function<void()> changed_;
};

}  // namespace requests
