#pragma once
// The drawing a lyrics track needs, as jobs for the scheduler: the colour table and a clear
// screen, the title screen, each page line drawn into its slot once the line before it
// there has been sung, every syllable's wipe in steps from its start to its end, the
// countdown bar through each break, and a clear screen after the last line.

#include <cstdint>
#include <vector>

#include "author/lyrics/Layout.h"
#include "author/lyrics/LyricsStyle.h"
#include "author/lyrics/Song.h"
#include "author/lyrics/WipeScheduler.h"

namespace lyrics {

// Widths (pixels) a wipe step may take; each divides a tile's width, so no step crosses
// from one tile column into the next. Wider steps cost fewer packs.
inline constexpr int StepWidths[] = {1, 2, 3, 6};
inline constexpr int StepLevels = 4;

struct PlannedSyllable {
    SyllableRef ref;
    std::int64_t start = 0;               // the pack its wipe should begin on
    std::vector<std::size_t> steps;       // its wipe's jobs, in order
    std::vector<std::int64_t> stepTimes;  // the pack each should go out on
};

struct PlannedLine {
    std::size_t draw = NoJob;  // the job that puts it on the screen
    std::int64_t firstStart = 0;
};

struct ScreenPlan {
    std::vector<ScreenJob> jobs;
    std::vector<PlannedSyllable> syllables;  // in the order of the layout's places
    std::vector<PlannedLine> lines;          // of the layout's screen lines
    bool titleShown = false;
    std::int64_t titleEnd = 0;
};

// Plans the track. `levels` holds a StepWidths index for each syllable place in layout
// order (all 0 when empty). `length` is the track's length in packs (the audio's).
ScreenPlan PlanScreen(const Song& song, const Layout& layout, const LyricsStyle& style,
                      const std::vector<int>& levels, std::int64_t length);

// The places of the layout in order, as PlanScreen numbers them.
std::vector<const SyllablePlace*> Places(const Layout& layout);

}  // namespace lyrics
