#pragma once
// Who sings next, and in what order the singers come, under the two policies.
//
// "in order": the singers form a list (by place) read round and round; the cursor is the
// place of the last singer who started, and the next one is the first active singer after
// it. New singers join at the end of the list.
//
// "fair": the next singer is the active one with the fewest turns tonight, and of those the
// one who has waited longest (the smallest waitSeq). A singer who becomes active behind the
// others (a late arrival, a release from hold, a first song queued late) is counted as
// having had the turns of the least served active singer and starts waiting then: they sing
// at the end of the round under way, never ahead of those already waiting for it.

#include <cstdint>
#include <vector>

#include "host/show/ShowModel.h"

namespace show {

// Places and waits are spaced so that a singer can be moved between two others without
// renumbering everyone.
inline constexpr std::int64_t RotationGap = 1024;

// The id of the singer who sings next; 0 when no singer is active.
std::int64_t NextSingerId(const ShowState& state);

// Every singer of the rotation, in the policy's order: for "in order" the list (the next
// singer is found after the cursor); for "fair" the order they would sing in, held and
// waiting singers where their turns and waits put them.
std::vector<std::int64_t> RotationOrder(const ShowState& state);

// Begins a new wait: a sequence number later than every other.
std::int64_t NextWait(ShowState& state);

// The place at the end of the list.
std::int64_t PlaceAtEnd(const ShowState& state);

// For a singer who has just become active: counted up to the least served active singer.
void CatchUp(ShowState& state, std::int64_t singerId);

// Moves a singer to `index` of RotationOrder (clamped to its end): in the list for "in order"
// (moved into the gap where the rotation stands, the singer sings next); for "fair" by
// giving them the turns and wait of the singers around their new place.
void MoveInRotation(ShowState& state, std::int64_t singerId, std::size_t index);

}  // namespace show
