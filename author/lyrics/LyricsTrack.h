#pragma once
// A song's lyrics as the packs of a karaoke track, with what the build has to report: the
// syllables whose wipe could not start (or keep up) on time, and by how much.

#include <cstdint>
#include <string>
#include <vector>

#include "author/lyrics/BuildProgress.h"
#include "author/lyrics/LyricsStyle.h"
#include "author/lyrics/Song.h"
#include "cdg/Pack.h"

namespace lyrics {

struct LateSyllable {
    SyllableRef ref;
    std::string text;
    std::int64_t start = 0;
    // Packs after its start that its wipe began (0: on time).
    std::int64_t startLate = 0;
    // The most any step of its wipe went out after its time.
    std::int64_t wipeLate = 0;
};

struct BuildReport {
    std::size_t syllables = 0;
    std::size_t pages = 0;
    std::int64_t packs = 0;      // the track's length
    std::int64_t packsUsed = 0;  // packs that draw something
    bool titleShown = false;
    // Every syllable whose wipe started late or fell behind, in the order sung.
    std::vector<LateSyllable> late;
    // The layout's notes (missing glyphs, broken words) and lines shown less than the lead
    // time before they are sung.
    std::vector<std::string> warnings;

    std::size_t LateStarts() const;
    std::int64_t WorstStart() const;
};

struct LyricsTrack {
    std::vector<cdg::Pack> packs;  // pack n is packs[n - 1]
    BuildReport report;
};

// Checks that the song can be built: some lyrics, every syllable timed, every time within
// 24 hours. Throws cdg::Refused naming the first syllable that is not.
void CheckBuildable(const Song& song);

// Lays the song out in the style and plans its drawing over `length` packs (the audio's;
// the track runs longer when the lyrics do). Where the stream cannot carry every wipe on
// time it widens the steps of the wipes around the late ones, and keeps the plan with the
// fewest late starts. Throws cdg::Refused for a song CheckBuildable refuses, a font that
// cannot be found or read, or one too large for the page.
LyricsTrack BuildLyricsTrack(const Song& song, const LyricsStyle& style, std::int64_t length,
                             BuildProgress* progress = nullptr);

// "400 syllables, 15 pages, 9876 of 72000 packs used, 0 late syllables" (with the worst
// lateness when some are late, and the syllables that start on time but whose wipe falls
// behind).
std::string ReportLine(const BuildReport& report);
// "line 12 "lo" at 01:02 : 150 starts 23 packs late", one for each late syllable.
std::vector<std::string> LateLines(const BuildReport& report);

}  // namespace lyrics
