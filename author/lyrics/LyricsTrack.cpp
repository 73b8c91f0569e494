/*
 * Builds the CD+G pack stream for a timed song, with a report of how well it keeps time. Once
 * CheckBuildable accepts the song, the lyrics are laid out with the style's font and each syllable
 * gets a first step level. Each round then plans the screen, schedules its jobs into the stream,
 * measures how far each wipe step was sent after its planned time, and widens the steps of wipes
 * near late ones. The best outcome across the rounds supplies the packs, and the report adds lead
 * warnings and the late syllables, which ReportLine and LateLines turn into text.
 */
#include "author/lyrics/LyricsTrack.h"

#include <algorithm>
#include <optional>

#include "author/lyrics/FontFace.h"
#include "author/lyrics/Layout.h"
#include "author/lyrics/ScreenPlan.h"
#include "author/lyrics/WipeScheduler.h"
#include "cdg/PackTime.h"
#include "cdg/Refused.h"
#include "cdg/TrackGeometry.h"

namespace lyrics {

namespace {

// Planning runs at most this often: each round widens the steps around late wipes, and a
// wipe has StepLevels widths.
constexpr int Rounds = 2 * StepLevels;
// A wipe may take at most half the stream on its own: the step width is chosen so that
// its packs come no closer than this many times their count.
constexpr std::int64_t StreamShare = 2;

// The line number is shown from 1 while ref.line counts from 0; the ref must name an existing
// syllable.
std::string Quoted(const Song& song, SyllableRef ref) {
    return "line " + std::to_string(ref.line + 1) + " \"" +
           song.lines[ref.line].syllables[ref.syllable].text + "\"";
}

// The narrowest steps that leave the stream room for others.
std::vector<int> FirstLevels(const Song& song, const Layout& layout) {
    // Filled in layout order, one entry per placed syllable; Widen reads levels[i] beside
    // plan.syllables[i], so the two are taken to be in the same order.
    std::vector<int> levels;
    for (const ScreenLine& line : layout.lines) {
        const int rows = line.picture.height / cdg::TileHeight;
        for (const SyllablePlace& place : line.syllables) {
            const Syllable& syllable = song.lines[place.ref.line].syllables[place.ref.syllable];
            // Width and duration are at least 1, so a zero-length syllable or an empty ink span
            // still gives a level.
            const std::int64_t width = std::max(1, place.inkRight + 1 - place.inkLeft);
            const std::int64_t duration = std::max<std::int64_t>(1, syllable.end - syllable.start);
            int level = 0;
            // Stops at the first level whose step width times the duration reaches twice the rows
            // times the ink width, or at the last level. For 30 packs over 2 rows and 40 pixels,
            // the step width must reach 160 / 30, so 6.
            while (level + 1 < StepLevels &&
                   duration * StepWidths[level] < StreamShare * rows * width) {
                ++level;
            }
            levels.push_back(level);
        }
    }
    return levels;
}

struct Outcome {
    ScreenPlan plan;
    ScheduleResult result;
    std::vector<LateSyllable> late;
    std::size_t lateStarts = 0;
    std::int64_t worst = 0;

    // Fewer late starts win first; a tie goes to the smaller worst start lateness.
    bool BetterThan(const Outcome& other) const {
        return lateStarts != other.lateStarts ? lateStarts < other.lateStarts : worst < other.worst;
    }
};

Outcome Measure(const Song& song, ScreenPlan plan, ScheduleResult result) {
    Outcome outcome{std::move(plan), std::move(result), {}, 0, 0};
    for (const PlannedSyllable& syllable : outcome.plan.syllables) {
        LateSyllable late;
        late.ref = syllable.ref;
        late.text = song.lines[syllable.ref.line].syllables[syllable.ref.syllable].text;
        late.start = syllable.start;
        for (std::size_t k = 0; k < syllable.steps.size(); ++k) {
            // Behind is how far after its planned time the scheduler first sent this step's job;
            // it is negative when the step went early.
            const std::int64_t behind =
                outcome.result.first[syllable.steps[k]] - syllable.stepTimes[k];
            late.wipeLate = std::max(late.wipeLate, behind);
            // Only the first step decides whether the syllable starts late; the later steps count
            // only towards wipeLate.
            if (k == 0) {
                late.startLate = std::max<std::int64_t>(0, behind);
            }
        }
        // Syllables that are neither late to start nor behind in their wipe are left out of the
        // list.
        if (late.startLate > 0 || late.wipeLate > 0) {
            outcome.lateStarts += late.startLate > 0 ? 1 : 0;
            // The worst figure counts only start lateness, so a wipe that falls behind on its own
            // never worsens it.
            outcome.worst = std::max(outcome.worst, late.startLate);
            outcome.late.push_back(std::move(late));
        }
    }
    return outcome;
}

// Widens by one the steps of every wipe that runs in the second before a late step.
bool Widen(const Outcome& outcome, std::vector<int>& levels) {
    std::vector<std::pair<std::int64_t, std::int64_t>> crowded;
    for (const PlannedSyllable& syllable : outcome.plan.syllables) {
        for (std::size_t k = 0; k < syllable.steps.size(); ++k) {
            const std::int64_t sent = outcome.result.first[syllable.steps[k]];
            if (sent > syllable.stepTimes[k]) {
                // Each late step crowds the span from one second (300 packs) before its planned
                // time to the time it was sent.
                crowded.emplace_back(syllable.stepTimes[k] - 300, sent);
            }
        }
    }
    bool widened = false;
    for (std::size_t i = 0; i < outcome.plan.syllables.size(); ++i) {
        const PlannedSyllable& syllable = outcome.plan.syllables[i];
        // Syllables with no steps, and those already at the widest level, cannot widen.
        if (syllable.stepTimes.empty() || levels[i] + 1 >= StepLevels) {
            continue;
        }
        const std::int64_t from = syllable.stepTimes.front();
        const std::int64_t to = syllable.stepTimes.back();
        const bool inside = std::any_of(crowded.begin(), crowded.end(), [&](const auto& span) {
            // The wipe's span, from its first to its last step time, has only to overlap a crowded
            // span.
            return from <= span.second && to >= span.first;
        });
        if (inside) {
            ++levels[i];
            widened = true;
        }
    }
    // False when nothing could widen, which ends the rounds because a further plan would be the
    // same.
    return widened;
}

void ReportLeads(const Song& song, const Layout& layout, const Outcome& outcome,
                 const LyricsStyle& style, BuildReport& report) {
    int shortLeads = 0;
    std::string first;
    for (std::size_t i = 0; i < outcome.plan.lines.size(); ++i) {
        const PlannedLine& line = outcome.plan.lines[i];
        // Lines with no draw job are skipped, and so are lines whose draw finishes at pack 0.
        if (line.draw == NoJob) {
            continue;
        }
        const std::int64_t shown = outcome.result.done[line.draw];
        if (shown != 0 && line.firstStart - shown < style.lead) {
            // Every short lead is counted, but only the first is named in the warning.
            if (shortLeads++ == 0) {
                first = Quoted(
                    song, {layout.lines[i].line, layout.lines[i].syllables.front().ref.syllable});
            }
        }
    }
    if (shortLeads > 0) {
        report.warnings.push_back(std::to_string(shortLeads) + " screen lines appear less than " +
                                  cdg::PackTimeText(style.lead, "xyz") +
                                  " before they are sung, the first " + first);
    }
}

}  // namespace

std::size_t BuildReport::LateStarts() const {
    // Counts only syllables that start late; those only behind in their wipe are left out.
    return static_cast<std::size_t>(std::count_if(
        late.begin(), late.end(), [](const LateSyllable& s) { return s.startLate > 0; }));
}

std::int64_t BuildReport::WorstStart() const {
    std::int64_t worst = 0;
    for (const LateSyllable& syllable : late) {
        worst = std::max(worst, syllable.startLate);
    }
    return worst;
}

void CheckBuildable(const Song& song) {
    // Checks run in order: no syllables, then the first untimed syllable, then the first time out
    // of range, and each throws cdg::Refused naming what it found.
    if (SyllableCount(song) == 0) {
        throw cdg::Refused("The lyrics hold no syllables");
    }
    SyllableRef where;
    if (FirstUntimed(song, where)) {
        throw cdg::Refused(Quoted(song, where) +
                           " has no time: time the lyrics (start and end of every syllable) "
                           "before building");
    }
    for (std::size_t l = 0; l < song.lines.size(); ++l) {
        for (std::size_t s = 0; s < song.lines[l].syllables.size(); ++s) {
            const Syllable& syllable = song.lines[l].syllables[s];
            // A syllable of zero length passes, since only an end before its start is refused.
            if (syllable.end > cdg::MaxTrackPacks || syllable.start < 0 ||
                syllable.end < syllable.start) {
                throw cdg::Refused(Quoted(song, {l, s}) +
                                   " ends before it starts or after 24 hours");
            }
        }
    }
}

LyricsTrack BuildLyricsTrack(const Song& song, const LyricsStyle& style, std::int64_t length,
                             BuildProgress* progress) {
    CheckBuildable(song);
    // Progress is optional; its range is the number of rounds, and it advances once per round.
    if (progress != nullptr) {
        progress->Stage("Laying out the lyrics");
        progress->SetRange(0, Rounds);
        progress->SetValue(0);
    }
    FontFace face(FontFace::Locate(style.font));
    const Layout layout = LayOut(song, style, face);
    std::vector<int> levels = FirstLevels(song, layout);
    if (progress != nullptr) {
        progress->Stage("Planning the wipes");
    }
    std::optional<Outcome> best;
    for (int round = 0; round < Rounds; ++round) {
        ScreenPlan plan = PlanScreen(song, layout, style, levels, length);
        ScheduleResult result = Schedule(plan.jobs, length);
        Outcome outcome = Measure(song, std::move(plan), std::move(result));
        if (progress != nullptr) {
            progress->SetValue(round + 1);
        }
        // Clean is taken before Widen, which does not change the outcome but does change the
        // levels used in the next round.
        const bool clean = outcome.late.empty();
        const bool widened = Widen(outcome, levels);
        // The first outcome is always kept; after that one replaces it only when it is better, or
        // clean while the kept one is not.
        if (!best || outcome.BetterThan(*best) || (clean && !best->late.empty())) {
            best = std::move(outcome);
        }
        // Stops once no syllable is late, or once no wipe could widen further.
        if (clean || !widened) {
            break;
        }
    }

    LyricsTrack track;
    track.report.syllables = SyllableCount(song);
    track.report.pages = static_cast<std::size_t>(layout.pages);
    track.report.titleShown = best->plan.titleShown;
    track.report.warnings = layout.warnings;
    // The layout had a title screen, but the chosen plan found no room for it before the first
    // line.
    if (layout.title && !best->plan.titleShown) {
        track.report.warnings.push_back(
            "the first line is sung too soon for the title screen; it is left out");
    }
    ReportLeads(song, layout, *best, style, track.report);
    // The best outcome's late list and packs are moved out, so best must not be read after this.
    track.report.late = std::move(best->late);
    track.report.packsUsed = best->result.used;
    track.packs = std::move(best->result.packs);
    track.report.packs = static_cast<std::int64_t>(track.packs.size());
    return track;
}

std::string ReportLine(const BuildReport& report) {
    std::string line = std::to_string(report.syllables) + " syllables, " +
                       std::to_string(report.pages) + " pages, " +
                       std::to_string(report.packsUsed) + " of " + std::to_string(report.packs) +
                       " packs used, " + std::to_string(report.LateStarts()) + " late syllables";
    // Example: "40 syllables, 3 pages, 900 of 9000 packs used, 2 late syllables" and, when any
    // start late, the latest start in packs and as a time.
    if (report.LateStarts() > 0) {
        line += " (the latest " + std::to_string(report.WorstStart()) + " packs, " +
                cdg::PackTimeText(report.WorstStart(), "xyz") + ")";
    }
    std::size_t behind = 0;
    std::int64_t most = 0;
    for (const LateSyllable& syllable : report.late) {
        // Late entries with a start lateness of 0 are in the list only because their wipe fell
        // behind.
        if (syllable.startLate == 0) {
            ++behind;
            most = std::max(most, syllable.wipeLate);
        }
    }
    if (behind > 0) {
        line += ", " + std::to_string(behind) + " more whose wipe falls behind (at most " +
                std::to_string(most) + " packs)";
    }
    return line;
}

std::vector<std::string> LateLines(const BuildReport& report) {
    std::vector<std::string> lines;
    for (const LateSyllable& syllable : report.late) {
        std::string text = "line " + std::to_string(syllable.ref.line + 1) + " \"" + syllable.text +
                           "\" at " + cdg::PackTimeText(syllable.start, "xyz");
        // One line per late entry, which says whether the syllable starts late or on time.
        if (syllable.startLate > 0) {
            text += " starts " + std::to_string(syllable.startLate) + " packs late";
        } else {
            text += " starts on time";
        }
        // The wipe is named only when it lags more than the start did.
        if (syllable.wipeLate > syllable.startLate) {
            text += ", its wipe falls " + std::to_string(syllable.wipeLate) + " packs behind";
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

}  // namespace lyrics
