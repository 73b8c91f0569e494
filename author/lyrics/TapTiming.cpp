/*
 * Timing state for a tap session: next_ is the syllable the next tap starts, and open_ is the one
 * started and not yet ended. Each Tap or EndLine pushes a Step holding next_ and open_ as they
 * were, along with every syllable's value before the change, so StepBack puts them back exactly.
 * Find returns null for places the song no longer has, so a song edited between calls is skipped
 * rather than indexed past its end. Finish closes the open syllable and drops all history.
 */
#include "author/lyrics/TapTiming.h"

#include <algorithm>

#include "author/lyrics/LineBuilder.h"

namespace lyrics {

namespace {

Syllable* Find(Song& song, SyllableRef where) {
    if (where.line >= song.lines.size() ||
        where.syllable >= song.lines[where.line].syllables.size()) {
        return nullptr;
    }
    return &song.lines[where.line].syllables[where.syllable];
}

}  // namespace

TapTiming::TapTiming(SyllableRef from) : next_(from) {}

void TapTiming::EndOpen(Song& song, std::int64_t packs, Step& step) {
    // If open_ names a syllable the song no longer has, nothing is recorded, but open_ is still
    // cleared.
    Syllable* open = open_ ? Find(song, *open_) : nullptr;
    if (open != nullptr) {
        step.changes.push_back({*open_, *open});
        // A tap never ends a syllable before it started (the sound may have been moved back).
        open->end = std::max(packs, open->start);
    }
    open_.reset();
}

bool TapTiming::Tap(Song& song, std::int64_t packs) {
    Syllable* next = next_ ? Find(song, *next_) : nullptr;
    if (next == nullptr && !open_) {
        return false;
    }
    // The Step stores next_ and open_ from before this tap, which StepBack restores.
    Step step{true, packs, next_, open_, {}};
    EndOpen(song, packs, step);
    if (next != nullptr) {
        step.changes.push_back({*next_, *next});
        // The started syllable has zero length until the next Tap, EndLine or Finish ends it.
        next->start = packs;
        next->end = packs;
        open_ = next_;
        SyllableRef after = *next_;
        // NextSyllable advances `after`. Once no syllable is left, next_ is empty and further taps
        // only end the open syllable.
        next_ = NextSyllable(song, after) ? std::optional(after) : std::nullopt;
    }
    steps_.push_back(std::move(step));
    return true;
}

bool TapTiming::EndLine(Song& song, std::int64_t packs) {
    if (!open_) {
        return false;
    }
    Step step{false, packs, next_, open_, {}};
    EndOpen(song, packs, step);
    steps_.push_back(std::move(step));
    return true;
}

std::optional<std::int64_t> TapTiming::StepBack(Song& song) {
    // EndLine steps are undone and passed over until a tap step is undone, so one StepBack takes
    // back a tap together with any line end after it.
    while (!steps_.empty()) {
        Step step = std::move(steps_.back());
        steps_.pop_back();
        // Later changes first: a syllable changed twice gets its first state back.
        for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
            if (Syllable* syllable = Find(song, change->ref)) {
                *syllable = change->before;
            }
        }
        next_ = step.next;
        open_ = step.open;
        if (step.tap) {
            return step.packs;
        }
    }
    return std::nullopt;
}

void TapTiming::Finish(Song& song, std::int64_t packs) {
    Syllable* open = open_ ? Find(song, *open_) : nullptr;
    // Only a syllable still at zero length (as Tap left it) is held. With start 1000, packs 5000
    // and LongestHold 150, the end is 1150; packs before the start give end = start.
    if (open != nullptr && open->end == open->start) {
        open->end = std::clamp(packs, open->start, open->start + LongestHold(open->text));
    }
    open_.reset();
    // With the history gone, StepBack returns nullopt after Finish.
    steps_.clear();
}

}  // namespace lyrics
