/*
 * Keeps song requests from phones in arrival order under one mutex and moves each one through its
 * states. A request starts as waiting or approved, becomes queued once the show has an entry for
 * it, and ends as sung, removed or declined. The show side calls TakeApproved to collect approved
 * requests not yet handed out, then SetQueued or Decline to report what became of each, and Follow
 * after show changes to update state and place. Most changing methods call the changed callback
 * after releasing the lock, so the callback may call back into the book.
 */
#include "host/requests/RequestBook.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "host/show/Rotation.h"
#include "host/show/SingerNames.h"

namespace requests {

namespace {

std::string NewId() {
    std::random_device random;
    // One draw is shifted up 32 bits and xored with another. %016llx pads the value to exactly 16
    // hex digits, which with the NUL fill the 17-byte buffer.
    const std::uint64_t value =
        (static_cast<std::uint64_t>(random()) << 32) ^ static_cast<std::uint64_t>(random());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Open requests count toward a singer's limit and are never dropped to make room.
bool IsOpen(RequestState state) {
    return state == RequestState::Waiting || state == RequestState::Approved ||
           state == RequestState::Queued;
}

// Where the entry waits: its singer and how many of the singer's songs come before it.
struct EntryPlace {
    std::int64_t singerId = 0;
    std::size_t songsBefore = 0;
};

// Singers' queues are searched first, then the home queue, which is reported with singer id 0.
std::optional<EntryPlace> FindEntry(const show::ShowState& state, std::int64_t entryId) {
    for (const show::Singer& singer : state.singers) {
        for (std::size_t i = 0; i < singer.queue.size(); ++i) {
            if (singer.queue[i].id == entryId) {
                return EntryPlace{singer.id, i};
            }
        }
    }
    for (std::size_t i = 0; i < state.homeQueue.size(); ++i) {
        if (state.homeQueue[i].id == entryId) {
            return EntryPlace{0, i};
        }
    }
    return std::nullopt;
}

// Songs sung before this one: the active singers ahead of its singer in the rotation from
// the next singer on, and a round of all of them for each song of its singer's before it.
int PlaceOf(const show::ShowState& state, const std::vector<std::int64_t>& order,
            const EntryPlace& entry) {
    // A home-queue entry's place is simply its index in that queue.
    if (entry.singerId == 0) {
        return static_cast<int>(entry.songsBefore);
    }
    std::vector<std::int64_t> active;
    for (const std::int64_t id : order) {
        const show::Singer* singer = state.FindSinger(id);
        // The entry's own singer is kept even when inactive, so the walk below can find it when it
        // appears in the order.
        if (singer != nullptr && (singer->Active() || id == entry.singerId)) {
            active.push_back(id);
        }
    }
    const auto next = std::find(active.begin(), active.end(), show::NextSingerId(state));
    // If the next singer is not among them, counting starts at the head of the order.
    const std::size_t start =
        next == active.end() ? 0 : static_cast<std::size_t>(next - active.begin());
    std::size_t ahead = 0;
    for (std::size_t step = 0; step < active.size(); ++step) {
        if (active[(start + step) % active.size()] == entry.singerId) {
            ahead = step;
            break;
        }
    }
    // Example: A, B and C are active, B is next, and the entry is second in C's queue. Then ahead
    // is 1 and songsBefore is 1, so the place is 1 + 1*3 = 4: B, C's first song, A, B.
    return static_cast<int>(ahead + entry.songsBefore * active.size());
}

}  // namespace

std::string_view StateName(RequestState state) {
    switch (state) {
        case RequestState::Waiting:
            return "waiting";
        case RequestState::Approved:
            return "approved";
        case RequestState::Queued:
            return "queued";
        case RequestState::Sung:
            return "sung";
        case RequestState::Removed:
            return "removed";
        case RequestState::Declined:
            return "declined";
    }
    // Reached only for a value outside the listed cases.
    return "waiting";
}

RequestBook::RequestBook() = default;

void RequestBook::SetChanged(std::function<void()> changed) {
    const std::lock_guard lock(mutex_);
    changed_ = std::move(changed);
}

void RequestBook::Changed() {
    std::function<void()> changed;
    {
        const std::lock_guard lock(mutex_);
        // The callback is copied under the lock and called outside it, so it may re-enter the book
        // while SetChanged replaces it.
        changed = changed_;
    }
    if (changed) {
        changed();
    }
}

RequestBook::Added RequestBook::Add(std::string_view singer, SongChoice song,
                                    std::optional<int> key, std::int64_t nowMs) {
    Added added;
    std::string name;
    try {
        // CheckedSingerName throws ShowError for a refused name, and its message goes back to the
        // phone.
        name = show::CheckedSingerName(singer);
    } catch (const show::ShowError& error) {
        added.error = error.what();
        return added;
    }
    if (key && (*key < show::MinKey || *key > show::MaxKey)) {
        added.error = "The key must be between -10 and +10.";
        return added;
    }
    {
        const std::lock_guard lock(mutex_);
        const std::string who = show::SingerKey(name);
        // Names are compared through SingerKey rather than as typed, so differently written names
        // with the same key share one limit. Example: with a limit of 3 and 3 open requests, the
        // reply reads "You have 3 songs...".
        const auto open =
            std::count_if(requests_.begin(), requests_.end(), [&](const SongRequest& r) {
                return IsOpen(r.state) && show::SingerKey(r.singer) == who;
            });
        if (open >= perSingerLimit_) {
            added.error = "You have " + std::to_string(open) +
                          " songs asked for already: wait until one is sung.";
            added.limit = true;
            return added;
        }
        // At MaxKeptRequests, the oldest finished request is dropped. When every kept request is
        // open, the new one is refused.
        if (!MakeRoomLocked()) {
            added.error = "Too many requests wait: ask the host.";
            added.limit = true;
            return added;
        }
        SongRequest request;
        request.id = NewId();
        request.singer = std::move(name);
        request.song = std::move(song);
        request.key = key;
        request.madeMs = nowMs;
        request.state = autoApprove_ ? RequestState::Approved : RequestState::Waiting;
        // Appending keeps arrival order, and All reverses it to show the newest first.
        requests_.push_back(request);
        added.request = std::move(request);
    }
    Changed();
    return added;
}

bool RequestBook::MakeRoomLocked() {
    if (requests_.size() < MaxKeptRequests) {
        return true;
    }
    const auto finished = std::find_if(requests_.begin(), requests_.end(),
                                       [](const SongRequest& r) { return !IsOpen(r.state); });
    if (finished == requests_.end()) {
        return false;
    }
    requests_.erase(finished);
    return true;
}

SongRequest* RequestBook::FindLocked(std::string_view id) {
    const auto found = std::find_if(requests_.begin(), requests_.end(),
                                    [&](const SongRequest& r) { return r.id == id; });
    return found == requests_.end() ? nullptr : &*found;
}

std::optional<SongRequest> RequestBook::Find(std::string_view id) const {
    const std::lock_guard lock(mutex_);
    // FindLocked only reads here, and the const_cast lets one lookup serve both the const and
    // non-const callers.
    const SongRequest* request = const_cast<RequestBook*>(this)->FindLocked(id);
    return request == nullptr ? std::nullopt : std::optional<SongRequest>(*request);
}

std::vector<SongRequest> RequestBook::All() const {
    const std::lock_guard lock(mutex_);
    return {requests_.rbegin(), requests_.rend()};
}

std::size_t RequestBook::WaitingCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(),
                      [](const SongRequest& r) { return r.state == RequestState::Waiting; }));
}

// Only a waiting request can be decided. An approved, queued or finished request gives false and
// fires no callback.
bool RequestBook::Decide(std::string_view id, bool approve) {
    {
        const std::lock_guard lock(mutex_);
        SongRequest* request = FindLocked(id);
        if (request == nullptr || request->state != RequestState::Waiting) {
            return false;
        }
        request->state = approve ? RequestState::Approved : RequestState::Declined;
    }
    Changed();
    return true;
}

void RequestBook::SetAutoApprove(bool on) {
    {
        const std::lock_guard lock(mutex_);
        autoApprove_ = on;
        // Turning auto-approve on also approves every request already waiting. Turning it off
        // leaves approved requests approved.
        if (on) {
            for (SongRequest& request : requests_) {
                if (request.state == RequestState::Waiting) {
                    request.state = RequestState::Approved;
                }
            }
        }
    }
    Changed();
}

bool RequestBook::AutoApprove() const {
    const std::lock_guard lock(mutex_);
    return autoApprove_;
}

void RequestBook::SetPerSingerLimit(int limit) {
    const std::lock_guard lock(mutex_);
    // Example: 0 becomes 1, and 500 becomes 100.
    perSingerLimit_ = std::clamp(limit, 1, 100);
}

int RequestBook::PerSingerLimit() const {
    const std::lock_guard lock(mutex_);
    return perSingerLimit_;
}

// handed_ remembers the ids given out, so a second call before SetQueued or Decline does not hand
// the same request out again. Those two calls remove the id.
std::vector<SongRequest> RequestBook::TakeApproved() {
    const std::lock_guard lock(mutex_);
    std::vector<SongRequest> approved;
    for (const SongRequest& request : requests_) {
        if (request.state == RequestState::Approved &&
            std::find(handed_.begin(), handed_.end(), request.id) == handed_.end()) {
            handed_.push_back(request.id);
            approved.push_back(request);
        }
    }
    return approved;
}

void RequestBook::SetQueued(std::string_view id, std::int64_t entryId) {
    {
        const std::lock_guard lock(mutex_);
        // The id is dropped from handed_ even when the request itself is no longer kept.
        std::erase(handed_, std::string(id));
        if (SongRequest* request = FindLocked(id)) {
            request->state = RequestState::Queued;
            request->entryId = entryId;
        }
    }
    Changed();
}

void RequestBook::Decline(std::string_view id) {
    {
        const std::lock_guard lock(mutex_);
        std::erase(handed_, std::string(id));
        // Only open requests become declined, and their place is cleared. A sung or removed
        // request keeps its state.
        if (SongRequest* request = FindLocked(id); request != nullptr && IsOpen(request->state)) {
            request->state = RequestState::Declined;
            request->place.reset();
        }
    }
    Changed();
}

// Only queued requests are followed. order is the rotation of singer ids that PlaceOf walks.
void RequestBook::Follow(const show::ShowState& state, const std::vector<std::int64_t>& order) {
    bool changed = false;
    {
        const std::lock_guard lock(mutex_);
        for (SongRequest& request : requests_) {
            if (request.state != RequestState::Queued) {
                continue;
            }
            std::optional<int> place;
            RequestState now = RequestState::Queued;
            // A request whose entry is now playing becomes sung, and its place is cleared.
            if (state.playing && state.playing->entry.id == request.entryId) {
                now = RequestState::Sung;
            } else if (const std::optional<EntryPlace> entry = FindEntry(state, request.entryId)) {
                place = PlaceOf(state, order, *entry);
            } else {
                // Out of the queue without being started now: sung earlier (the history has
                // it) or taken out. Entries leave a queue only these two ways, and a song
                // started is seen playing at the change that started it.
                now = RequestState::Removed;
            }
            // changed is set only on a real difference, so a show change that moves no request
            // fires no callback.
            if (now != request.state || place != request.place) {
                request.state = now;
                request.place = place;
                changed = true;
            }
        }
    }
    if (changed) {
        Changed();
    }
}

}  // namespace requests
