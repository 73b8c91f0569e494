/*
 * Computes the rotation under both policies from a ShowState and moves singers within it. In-order
 * reads singers by place against the cursor; fair sorts them by turns, then waitSeq, then place
 * and id. Places and waits are kept RotationGap apart, so a moved singer can take the midpoint
 * between its neighbours. When neighbours are too close, the places or waits are renumbered and
 * the move is tried once more. NextWait hands out increasing wait numbers from lastSeq.
 */
#include "host/show/Rotation.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

namespace show {
namespace {

std::vector<const Singer*> ByPlace(const ShowState& state) {
    std::vector<const Singer*> list;
    for (const Singer& singer : state.singers) {
        list.push_back(&singer);
    }
    // Sorted by place, then by id, so singers sharing a place still come in a fixed order.
    std::sort(list.begin(), list.end(), [](const Singer* a, const Singer* b) {
        return std::tie(a->place, a->id) < std::tie(b->place, b->id);
    });
    return list;
}

// Place and id only break ties, so no two singers compare equal.
bool FairBefore(const Singer* a, const Singer* b) {
    return std::make_tuple(a->Turns(), a->waitSeq, a->place, a->id) <
           std::make_tuple(b->Turns(), b->waitSeq, b->place, b->id);
}

std::vector<const Singer*> ByFairness(const ShowState& state) {
    std::vector<const Singer*> list;
    for (const Singer& singer : state.singers) {
        list.push_back(&singer);
    }
    std::sort(list.begin(), list.end(), FairBefore);
    return list;
}

// A value strictly between `low` and `high`, either of which may be open; nullopt when two
// neighbours leave no room.
std::optional<std::int64_t> Between(std::optional<std::int64_t> low,
                                    std::optional<std::int64_t> high) {
    // For example, low 1024 and high 2048 give 1536, while low 1024 and high 1025 have no integer
    // strictly between them and give nullopt. With one side open, the result is a full gap beyond
    // the other side.
    if (low && high) {
        if (*high - *low < 2) {
            return std::nullopt;
        }
        return *low + (*high - *low) / 2;
    }
    if (low) {
        return *low + RotationGap;
    }
    if (high) {
        return *high - RotationGap;
    }
    return RotationGap;
}

// Spaces the places out again, keeping each singer on the same side of the cursor.
void RenumberPlaces(ShowState& state) {
    // Counts the singers at or before the cursor, and whether the last of them sits exactly on it,
    // before any place changes.
    const std::vector<const Singer*> list = ByPlace(state);
    std::size_t before = 0;
    bool onSinger = false;
    for (const Singer* singer : list) {
        if (singer->place <= state.cursor) {
            ++before;
            onSinger = singer->place == state.cursor;
        }
    }
    // New places are gathered by id and then written through FindSinger, because the sorted list
    // holds only const pointers.
    std::vector<std::pair<std::int64_t, std::int64_t>> places;  // id, new place
    for (std::size_t i = 0; i < list.size(); ++i) {
        places.emplace_back(list[i]->id, static_cast<std::int64_t>(i + 1) * RotationGap);
    }
    for (const auto& [id, place] : places) {
        state.FindSinger(id)->place = place;
    }
    // For example, with three singers and the cursor between the second and third, before is 2 and
    // the cursor becomes 2560, still between the new places 2048 and 3072. Had the cursor sat on
    // the second singer, it would become 2048.
    state.cursor =
        static_cast<std::int64_t>(before) * RotationGap + (onSinger ? 0 : RotationGap / 2);
}

// Spaces the waits out again in the same order; no comparison changes.
void RenumberWaits(ShowState& state) {
    std::vector<Singer*> list;
    for (Singer& singer : state.singers) {
        list.push_back(&singer);
    }
    std::sort(list.begin(), list.end(), [](const Singer* a, const Singer* b) {
        // Ties in waitSeq are ordered by id, so they receive distinct new waits in a fixed order.
        return std::tie(a->waitSeq, a->id) < std::tie(b->waitSeq, b->id);
    });
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->waitSeq = static_cast<std::int64_t>(i + 1) * RotationGap;
    }
    // lastSeq ends at the highest new wait, so NextWait keeps going past every singer.
    state.lastSeq = static_cast<std::int64_t>(list.size()) * RotationGap;
}

void MoveInList(ShowState& state, std::int64_t singerId, std::size_t index) {
    // If the neighbours leave no room, RenumberPlaces spaces everyone out and the loop tries once
    // more on the new places.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<const Singer*> others = ByPlace(state);
        std::erase_if(others, [singerId](const Singer* s) { return s->id == singerId; });
        // An index past the end puts the singer last.
        index = std::min(index, others.size());
        std::optional<std::int64_t> low, high;
        if (index > 0) {
            low = others[index - 1]->place;
        }
        if (index < others.size()) {
            high = others[index]->place;
        }
        // Into the gap where the rotation stands: after the cursor, so that they sing next.
        if ((!low || *low <= state.cursor) && (!high || state.cursor < *high)) {
            low = state.cursor;
        }
        if (const auto place = Between(low, high)) {
            state.FindSinger(singerId)->place = *place;
            return;
        }
        RenumberPlaces(state);
    }
}

void MoveFairly(ShowState& state, std::int64_t singerId, std::size_t index) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<const Singer*> others = ByFairness(state);
        std::erase_if(others, [singerId](const Singer* s) { return s->id == singerId; });
        // With no other singer there is nothing to place them against.
        if (others.empty()) {
            return;
        }
        index = std::min(index, others.size());
        Singer& moved = *state.FindSinger(singerId);
        if (index == others.size()) {
            // The moved singer takes at least the turns of the last singer and a wait after
            // everyone's; credit is set as those turns minus the songs they have sung.
            const std::int64_t turns = std::max(moved.Turns(), others.back()->Turns());
            moved.credit = turns - moved.sung;
            moved.waitSeq = NextWait(state);
            return;
        }
        const Singer& target = *others[index];
        // The low bound is the previous singer's wait only when that singer has the target's
        // turns. Otherwise it is two gaps below the target: for a target wait of 4096 that is
        // 2048, which gives 3072, just ahead of the target.
        const bool sameTurns = index > 0 && others[index - 1]->Turns() == target.Turns();
        // Nobody of the target's turns waits before it unless the one before has them too.
        const std::int64_t low =
            sameTurns ? others[index - 1]->waitSeq : target.waitSeq - 2 * RotationGap;
        if (const auto wait = Between(low, target.waitSeq)) {
            moved.credit = target.Turns() - moved.sung;
            moved.waitSeq = *wait;
            return;
        }
        // RenumberWaits keeps the order, so the second attempt sees the same neighbours with room
        // between them.
        RenumberWaits(state);
    }
}

}  // namespace

std::int64_t NextSingerId(const ShowState& state) {
    if (state.policy == Policy::Fair) {
        for (const Singer* singer : ByFairness(state)) {
            if (singer->Active()) {
                return singer->id;
            }
        }
        return 0;
    }
    const std::vector<const Singer*> list = ByPlace(state);
    const Singer* first = nullptr;
    for (const Singer* singer : list) {
        if (!singer->Active()) {
            continue;
        }
        // This is the first active singer after the cursor. When there is none, the search wraps
        // round to the first active singer in the list.
        if (singer->place > state.cursor) {
            return singer->id;
        }
        if (first == nullptr) {
            first = singer;
        }
    }
    return first != nullptr ? first->id : 0;
}

std::vector<std::int64_t> RotationOrder(const ShowState& state) {
    const std::vector<const Singer*> list =
        state.policy == Policy::Fair ? ByFairness(state) : ByPlace(state);
    std::vector<std::int64_t> ids;
    ids.reserve(list.size());
    for (const Singer* singer : list) {
        ids.push_back(singer->id);
    }
    return ids;
}

std::int64_t NextWait(ShowState& state) {
    state.lastSeq += RotationGap;
    return state.lastSeq;
}

std::int64_t PlaceAtEnd(const ShowState& state) {
    std::int64_t last = 0;
    for (const Singer& singer : state.singers) {
        last = std::max(last, singer.place);
    }
    // Taking the cursor into account keeps a new place after it. For example, an empty night with
    // cursor 0 gives RotationGap.
    return std::max(last, state.cursor) + RotationGap;
}

void CatchUp(ShowState& state, std::int64_t singerId) {
    std::int64_t level = std::numeric_limits<std::int64_t>::max();
    for (const Singer& other : state.singers) {
        if (other.id != singerId && other.Active()) {
            // level is the fewest turns among the other active singers; it stays at the maximum
            // when there are none.
            level = std::min(level, other.Turns());
        }
    }
    Singer& singer = *state.FindSinger(singerId);
    if (level == std::numeric_limits<std::int64_t>::max() || singer.Turns() >= level) {
        return;  // alone, or not behind: they keep their place in the wait
    }
    // For example, with the others at 3 and 4 turns and this singer at 1, credit rises by 2 and
    // they get a wait after everyone already waiting.
    singer.credit += level - singer.Turns();
    singer.waitSeq = NextWait(state);
}

void MoveInRotation(ShowState& state, std::int64_t singerId, std::size_t index) {
    if (state.policy == Policy::Fair) {
        MoveFairly(state, singerId, index);
    } else {
        MoveInList(state, singerId, index);
    }
}

}  // namespace show
