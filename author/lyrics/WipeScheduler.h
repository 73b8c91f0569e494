#pragma once
// Fits the drawing of a lyrics track into the pack stream: 300 packs a second, one pack at a
// time. Every piece of drawing is a job: fixed packs (the colour table and clear screen,
// one step of a syllable's wipe) or a part of the screen to bring to a picture (a page line,
// the title, the countdown bar), encoded tile by tile against what the screen shows when
// the job starts. A job may start at its release pack once the jobs it follows are done;
// among the jobs that may run, the one due first sends the next pack. A wipe step is due
// at the pack it is released at, so it goes out on time whenever the stream has room, and
// draws fill the packs in between.

#include <bitset>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "cdg/IndexedPicture.h"
#include "cdg/Pack.h"

namespace lyrics {

inline constexpr std::size_t NoJob = std::numeric_limits<std::size_t>::max();

// Visible tile rows 0-15 a draw covers.
using TileRows = std::bitset<16>;

enum class JobKind {
    Packs,  // fixed packs, in order
    Draw,   // tile rows brought to a picture
};

struct ScreenJob {
    JobKind kind = JobKind::Packs;
    std::int64_t release = 1;
    std::int64_t due = 1;
    // Among jobs due at the same pack: lower first.
    int rank = 0;
    std::vector<std::size_t> after;

    std::vector<cdg::Pack> packs;  // Packs

    // Draw: what the rows show afterwards; none is the background.
    TileRows rows;
    std::shared_ptr<const cdg::IndexedPicture> picture;
    // A countdown bar this many pixels long is drawn over the picture (0: none).
    int bar = 0;
    // A draw that is left out when this job may already run when it would start (the
    // countdown's steps, of which only the latest matters).
    std::size_t supersededBy = NoJob;
};

struct ScheduleResult {
    std::vector<cdg::Pack> packs;     // pack n of the track is packs[n - 1]
    std::vector<std::int64_t> first;  // of each job: the pack of its first pack (0: none)
    std::vector<std::int64_t> done;   // of each job: the pack of its last pack (0: none)
    std::int64_t used = 0;            // packs that draw something
};

// Runs the jobs; the track is at least `length` packs long. Jobs must follow only jobs
// listed before them.
ScheduleResult Schedule(const std::vector<ScreenJob>& jobs, std::int64_t length);

// The pixels of the countdown bar of a length, in the bar's tile row.
bool BarPixel(int x, int y, int length);

}  // namespace lyrics
