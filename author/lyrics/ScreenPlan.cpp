#include "author/lyrics/ScreenPlan.h"

#include <algorithm>

#include "cdg/PackWriters.h"
#include "cdg/TileEncoder.h"

namespace lyrics {

namespace {

// How long a sung line stays before the next page's line takes its place, at most.
constexpr std::int64_t Hold = 150;
// Packs after the last syllable before the screen is cleared.
constexpr std::int64_t Outro = 600;
// The countdown starts this long after the singing stops, once the next page is drawn.
constexpr std::int64_t CountdownDelay = 300;
// The countdown bar moves at most every this many packs.
constexpr std::int64_t CountdownStep = 6;

constexpr int TileRowsOnScreen = cdg::VisibleHeight / cdg::TileHeight;

using Picture = std::shared_ptr<const cdg::IndexedPicture>;

TileRows RowsOf(const Band& band) {
    TileRows rows;
    for (int r = band.top / cdg::TileHeight; r < (band.top + band.height) / cdg::TileHeight; ++r) {
        rows.set(static_cast<std::size_t>(r));
    }
    return rows;
}

// Packs the encoder needs to turn one picture into another.
std::int64_t DrawCost(const cdg::IndexedPicture& to, const cdg::IndexedPicture& from) {
    cdg::PackCollector packs;
    cdg::TileEncoder encoder(to, from);
    for (int row = 1; row <= TileRowsOnScreen; ++row) {
        for (int column = 1; column <= cdg::VisibleWidth / cdg::TileWidth; ++column) {
            encoder.CreateTile(packs, column, row, -1, -1, 0, 0);
        }
    }
    return static_cast<std::int64_t>(packs.packs.size());
}

class Planner {
public:
    Planner(const Song& song, const Layout& layout, const LyricsStyle& style,
            const std::vector<int>& levels, std::int64_t length)
        : song_(song), layout_(layout), style_(style), levels_(levels), length_(length) {
        regions_.push_back(RowsOf(layout.bar));
        TileRows used = regions_.front();
        for (const Band& slot : layout.lineSlots) {
            regions_.push_back(RowsOf(slot));
            used |= regions_.back();
        }
        if (!used.all()) {
            regions_.push_back(~used);
        }
        touching_.resize(regions_.size());
        lastDraw_.assign(regions_.size(), NoJob);
        plan_.lines.resize(layout.lines.size());
        for (const ScreenLine& row : layout.lines) {
            pageRows_.resize(static_cast<std::size_t>(row.page) + 1);
            pageRows_[static_cast<std::size_t>(row.page)].push_back(
                static_cast<std::size_t>(&row - layout.lines.data()));
        }
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            std::int64_t first = NoTime;
            std::int64_t last = 0;
            for (const SyllablePlace& place : layout.lines[i].syllables) {
                const Syllable& syllable = At(place.ref);
                first = first == NoTime ? syllable.start : std::min(first, syllable.start);
                last = std::max(last, syllable.end);
            }
            firstStart_.push_back(std::max<std::int64_t>(first, 1));
            lastEnd_.push_back(last);
            plan_.lines[i].firstStart = firstStart_.back();
        }
    }

    ScreenPlan Plan() {
        Setup();
        if (pageRows_.empty()) {
            return std::move(plan_);
        }
        std::vector<Picture> pages;
        for (std::size_t p = 0; p < pageRows_.size(); ++p) {
            pages.push_back(PagePicture(p));
        }
        const std::int64_t firstStart = PageStart(0);
        const cdg::IndexedPicture blank;
        std::int64_t pageRelease = 1;
        std::int64_t pageCost = DrawCost(*pages[0], blank);
        if (layout_.title) {
            // The title goes, then the page comes line by line on a clear screen.
            const Picture title = ToPicture(*layout_.title);
            const std::int64_t clearCost = DrawCost(blank, *title);
            std::int64_t end = firstStart - style_.lead - clearCost - pageCost;
            if (style_.leadIn) {
                end = std::min(end, *style_.leadIn);
            }
            // Worth showing only when it stands for half a second once drawn.
            if (end - DrawCost(*title, blank) >= 150) {
                plan_.titleShown = true;
                plan_.titleEnd = end;
                pageRelease = end;
                pageCost += clearCost;
                for (std::size_t r = 0; r < regions_.size(); ++r) {
                    Draw(r, title, 1, end - 1);
                }
                for (std::size_t r = 0; r < regions_.size(); ++r) {
                    Draw(r, nullptr, end, firstStart - 1);
                }
            }
        }
        for (std::size_t r = 0; r < regions_.size(); ++r) {
            const int row = RowInSlot(0, r);
            if (row >= 0) {
                const auto line = static_cast<std::size_t>(row);
                plan_.lines[line].draw = Draw(r, pages[0], pageRelease, firstStart_[line] - 1);
            }
        }
        if (firstStart - pageRelease >= style_.breakLength) {
            Countdown(pageRelease + pageCost + CountdownDelay, firstStart);
        }
        Breaks();
        Wipes(0);
        for (std::size_t p = 1; p < pageRows_.size(); ++p) {
            NextPage(p, pages[p]);
            Wipes(p);
        }
        Clear();
        return std::move(plan_);
    }

private:
    const Syllable& At(SyllableRef ref) const {
        return song_.lines[ref.line].syllables[ref.syllable];
    }

    std::int64_t PageStart(std::size_t page) const {
        std::int64_t start = firstStart_[pageRows_[page].front()];
        for (const std::size_t row : pageRows_[page]) {
            start = std::min(start, firstStart_[row]);
        }
        return start;
    }

    // The screen line of the page in the region's slot; -1 for none.
    int RowInSlot(std::size_t page, std::size_t region) const {
        for (const std::size_t row : pageRows_[page]) {
            if (static_cast<std::size_t>(layout_.lines[row].slot) + 1 == region) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }

    static Picture ToPicture(const Canvas& canvas) {
        auto picture = std::make_shared<cdg::IndexedPicture>();
        std::copy(canvas.inks.begin(), canvas.inks.end(), picture->pixels.begin());
        return picture;
    }

    Picture PagePicture(std::size_t page) const {
        auto picture = std::make_shared<cdg::IndexedPicture>();
        for (const std::size_t row : pageRows_[page]) {
            const ScreenLine& line = layout_.lines[row];
            const int top = layout_.lineSlots[static_cast<std::size_t>(line.slot)].top;
            for (int y = 0; y < line.picture.height; ++y) {
                for (int x = 0; x < line.picture.width; ++x) {
                    picture->At(x, top + y) = line.picture.At(x, y);
                }
            }
        }
        return picture;
    }

    std::size_t Add(ScreenJob job) {
        plan_.jobs.push_back(std::move(job));
        return plan_.jobs.size() - 1;
    }

    void Setup() {
        ScreenJob job;
        cdg::PackCollector packs;
        cdg::PaletteSources sources;
        sources.picture = TrackColours(style_);
        cdg::Create_Pack_Colours(packs, cdg::PictureSource, sources);
        cdg::Create_Pack_CLS(packs, BackgroundInk);
        job.packs = std::move(packs.packs);
        const std::size_t setup = Add(std::move(job));
        for (std::size_t r = 0; r < regions_.size(); ++r) {
            touching_[r] = {setup};
        }
    }

    // Brings a region to the picture once everything that touched it is done.
    std::size_t Draw(std::size_t region, Picture picture, std::int64_t release, std::int64_t due,
                     int bar = 0) {
        ScreenJob job;
        job.kind = JobKind::Draw;
        job.release = std::max<std::int64_t>(release, 1);
        job.due = std::max(due, job.release);
        job.rank = 2;
        job.after = touching_[region];
        job.rows = regions_[region];
        job.picture = std::move(picture);
        job.bar = bar;
        const std::size_t id = Add(std::move(job));
        touching_[region] = {id};
        lastDraw_[region] = id;
        return id;
    }

    // Page p's lines take the slots of page p - 1's lines once those are sung (and none
    // shows before the first line of page p - 1 is sung); a slot page p leaves empty is
    // cleared then.
    void NextPage(std::size_t p, const Picture& picture) {
        const std::int64_t firstSung = lastEnd_[pageRows_[p - 1].front()];
        for (std::size_t r = 1; r <= layout_.lineSlots.size(); ++r) {
            const int row = RowInSlot(p, r);
            const int old = RowInSlot(p - 1, r);
            if (row < 0 && old < 0) {
                continue;
            }
            const std::int64_t free =
                std::max(firstSung, old >= 0 ? lastEnd_[static_cast<std::size_t>(old)] : 0);
            const std::int64_t due =
                row >= 0 ? firstStart_[static_cast<std::size_t>(row)] - 1 : free + Hold + 300;
            // The sung line stays a moment, unless the new one needs that time to be drawn
            // and seen before it is sung.
            const std::int64_t spare = due - free - style_.lead -
                                       (row >= 0 ? DrawEstimate(static_cast<std::size_t>(row)) : 0);
            const std::int64_t release = free + std::clamp<std::int64_t>(spare, 0, Hold);
            const std::size_t job = Draw(r, picture, release, due);
            if (row >= 0) {
                plan_.lines[static_cast<std::size_t>(row)].draw = job;
            }
        }
    }

    // About the packs a screen line takes to draw: two for each tile it shows anything in.
    std::int64_t DrawEstimate(std::size_t row) const {
        const Canvas& picture = layout_.lines[row].picture;
        std::int64_t tiles = 0;
        for (int top = 0; top < picture.height; top += cdg::TileHeight) {
            for (int left = 0; left < picture.width; left += cdg::TileWidth) {
                bool any = false;
                for (int y = top; y < top + cdg::TileHeight && !any; ++y) {
                    for (int x = left; x < left + cdg::TileWidth && !any; ++x) {
                        any = picture.At(x, y) != BackgroundInk;
                    }
                }
                tiles += any ? 1 : 0;
            }
        }
        return 2 * tiles;
    }

    void Wipes(std::size_t page) {
        for (const std::size_t row : pageRows_[page]) {
            const ScreenLine& line = layout_.lines[row];
            for (const SyllablePlace& place : line.syllables) {
                Wipe(line, place);
            }
        }
    }

    // The syllable's glyph pixels turn from unsung to sung column by column: a step XORs
    // the columns [from, to) of each tile row they have glyph pixels in.
    std::vector<cdg::Pack> StepPacks(const ScreenLine& line, int from, int to,
                                     std::uint8_t change) const {
        std::vector<cdg::Pack> packs;
        const int topRow =
            layout_.lineSlots[static_cast<std::size_t>(line.slot)].top / cdg::TileHeight;
        const int column = from / cdg::TileWidth;
        for (int r = 0; r < line.picture.height / cdg::TileHeight; ++r) {
            cdg::Pack pack{};
            bool any = false;
            for (int j = 0; j < cdg::TileHeight; ++j) {
                std::uint8_t bits = 0;
                for (int x = from; x < to; ++x) {
                    if (line.picture.At(x, r * cdg::TileHeight + j) == UnsungInk) {
                        bits |= static_cast<std::uint8_t>(1 << (5 - x % cdg::TileWidth));
                    }
                }
                pack[static_cast<std::size_t>(cdg::DataOffset + 4 + j)] = bits;
                any = any || bits != 0;
            }
            if (any) {
                pack[0] = cdg::GraphicsCommand;
                pack[1] = cdg::TileBlockXor;
                pack[cdg::DataOffset + 1] = change;
                pack[cdg::DataOffset + 2] = static_cast<std::uint8_t>(topRow + r + 1);
                pack[cdg::DataOffset + 3] = static_cast<std::uint8_t>(column + 1);
                packs.push_back(pack);
            }
        }
        return packs;
    }

    // The wipe's steps go out when the wipe reaches their first column, but never so close
    // that one's packs would still be going out when the next is due, and all by the
    // syllable's end where they fit: so a wipe keeps to its own time and leaves the next
    // syllable's start free. Only the first step is fixed, on the start pack.
    static void SpaceSteps(std::vector<std::int64_t>& times, const std::vector<std::size_t>& packs,
                           std::int64_t end) {
        for (std::size_t k = 1; k < times.size(); ++k) {
            times[k] = std::max(times[k], times[k - 1] + static_cast<std::int64_t>(packs[k - 1]));
        }
        std::int64_t limit = end;
        for (std::size_t k = times.size(); k-- > 1;) {
            const std::int64_t latest = limit - static_cast<std::int64_t>(packs[k]);
            const std::int64_t earliest = times[k - 1] + static_cast<std::int64_t>(packs[k - 1]);
            times[k] = std::max(earliest, std::min(times[k], latest));
            limit = times[k];
        }
    }

    void Wipe(const ScreenLine& line, const SyllablePlace& place) {
        PlannedSyllable planned;
        planned.ref = place.ref;
        const Syllable& syllable = At(place.ref);
        planned.start = std::max<std::int64_t>(syllable.start, 1);
        const std::size_t index = plan_.syllables.size();
        const int level = index < levels_.size() ? levels_[index] : 0;
        const int width = StepWidths[std::clamp(level, 0, StepLevels - 1)];
        const std::size_t region = static_cast<std::size_t>(line.slot) + 1;
        const std::uint8_t change = UnsungInk ^ SungInkOf(song_.lines[place.ref.line].singer);
        const std::int64_t duration = std::max<std::int64_t>(0, syllable.end - syllable.start);
        std::vector<std::vector<cdg::Pack>> steps;
        std::vector<std::size_t> counts;
        for (int from = place.inkLeft; place.inkLeft >= 0 && from <= place.inkRight;) {
            const int to = std::min((from / width + 1) * width, place.inkRight + 1);
            std::vector<cdg::Pack> packs = StepPacks(line, from, to, change);
            if (!packs.empty()) {
                planned.stepTimes.push_back(planned.start +
                                            duration * (from - place.inkLeft) /
                                                (place.inkRight + 1 - place.inkLeft));
                counts.push_back(packs.size());
                steps.push_back(std::move(packs));
            }
            from = to;
        }
        SpaceSteps(planned.stepTimes, counts, planned.start + duration);
        std::size_t previous = lastDraw_[region];
        for (std::size_t k = 0; k < steps.size(); ++k) {
            ScreenJob job;
            job.packs = std::move(steps[k]);
            job.release = planned.stepTimes[k];
            job.due = job.release;
            job.rank = 1;
            job.after = {previous};
            previous = Add(std::move(job));
            planned.steps.push_back(previous);
        }
        if (!planned.steps.empty()) {
            touching_[region].push_back(planned.steps.back());
        }
        plan_.syllables.push_back(std::move(planned));
    }

    // A bar across the top that shrinks to nothing when the singing starts again.
    void Countdown(std::int64_t begin, std::int64_t end) {
        if (end - begin < 300) {
            return;
        }
        const std::int64_t span = end - begin;
        const std::int64_t pixels =
            std::max<std::int64_t>(1, (CountdownStep * BarWidth + span - 1) / span);
        std::size_t previous = NoJob;
        for (std::int64_t gone = 0;; gone = std::min<std::int64_t>(BarWidth, gone + pixels)) {
            const std::int64_t when = begin + span * gone / BarWidth;
            const std::size_t job = Draw(0, nullptr, when, when, static_cast<int>(BarWidth - gone));
            plan_.jobs[job].rank = 3;
            if (previous != NoJob) {
                plan_.jobs[previous].supersededBy = job;
            }
            previous = job;
            if (gone == BarWidth) {
                break;
            }
        }
    }

    void Breaks() {
        const std::vector<bool> breaks = BreaksBefore(song_, style_.breakLength);
        std::int64_t sungUntil = 0;
        for (std::size_t l = 0; l < song_.lines.size(); ++l) {
            const std::vector<Syllable>& syllables = song_.lines[l].syllables;
            if (syllables.empty()) {
                continue;
            }
            if (breaks[l]) {
                Countdown(sungUntil + CountdownDelay, syllables.front().start);
            }
            for (const Syllable& syllable : syllables) {
                sungUntil = std::max(sungUntil, syllable.end);
            }
        }
    }

    void Clear() {
        std::int64_t last = 0;
        for (const std::int64_t end : lastEnd_) {
            last = std::max(last, end);
        }
        const std::int64_t release = last + Outro;
        if (release + Outro > length_) {
            return;
        }
        for (std::size_t r = 0; r < regions_.size(); ++r) {
            Draw(r, nullptr, release, release + Outro);
        }
    }

    const Song& song_;
    const Layout& layout_;
    const LyricsStyle& style_;
    const std::vector<int>& levels_;
    std::int64_t length_;
    // Region 0 is the bar's tile row, regions 1 to n the slots, the last the rows around.
    std::vector<TileRows> regions_;
    // Of each region: the jobs since (and with) its last draw, which a new draw follows.
    std::vector<std::vector<std::size_t>> touching_;
    std::vector<std::size_t> lastDraw_;
    std::vector<std::vector<std::size_t>> pageRows_;
    std::vector<std::int64_t> firstStart_;
    std::vector<std::int64_t> lastEnd_;
    ScreenPlan plan_;
};

}  // namespace

ScreenPlan PlanScreen(const Song& song, const Layout& layout, const LyricsStyle& style,
                      const std::vector<int>& levels, std::int64_t length) {
    return Planner(song, layout, style, levels, length).Plan();
}

std::vector<const SyllablePlace*> Places(const Layout& layout) {
    std::vector<const SyllablePlace*> places;
    for (const ScreenLine& line : layout.lines) {
        for (const SyllablePlace& place : line.syllables) {
            places.push_back(&place);
        }
    }
    return places;
}

}  // namespace lyrics
