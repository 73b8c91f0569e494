/*
 * Simulates the pack stream one pack at a time to place every job's packs. Jobs wait until all the
 * jobs they follow are finished, then sit in pending_ until their release pack, then in ready_
 * ordered by due, rank and index. Each step sends one pack of the top ready job and puts the job
 * back, so a job due earlier can cut in between its packs. A draw is encoded only when first
 * taken, against screen_, which Mirror keeps equal to what a decoder fed the same packs shows.
 */
#include "author/lyrics/WipeScheduler.h"

#include <algorithm>
#include <queue>

#include "author/lyrics/Layout.h"
#include "author/lyrics/LyricsStyle.h"
#include "cdg/PackDecoder.h"
#include "cdg/TileEncoder.h"

namespace lyrics {

namespace {

// Ordering is inverted so the priority queue yields the earliest due, then the lowest rank, then
// the lowest job index.
struct Ready {
    std::int64_t due;
    int rank;
    std::size_t job;
    // The queue puts the largest first; the job due first must come out first.
    bool operator<(const Ready& other) const {
        if (due != other.due) {
            return due > other.due;
        }
        if (rank != other.rank) {
            return rank > other.rank;
        }
        return job > other.job;
    }
};

// Earliest release first, ties by job index.
struct Pending {
    std::int64_t release;
    std::size_t job;
    bool operator<(const Pending& other) const {
        return release != other.release ? release > other.release : job > other.job;
    }
};

class Simulation {
public:
    // followers_ lists who follows each job, and waiting_ counts each job's unfinished
    // predecessors.
    Simulation(const std::vector<ScreenJob>& jobs, std::int64_t length)
        : jobs_(jobs),
          waiting_(jobs.size(), 0),
          next_(jobs.size(), 0),
          followers_(jobs.size()),
          queued_(jobs.size()),
          encoder_(target_, screen_),
          decoder_(state_) {
        result_.first.assign(jobs.size(), 0);
        result_.done.assign(jobs.size(), 0);
        result_.packs.reserve(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)));
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            for (const std::size_t before : jobs[j].after) {
                followers_[before].push_back(j);
                ++waiting_[j];
            }
        }
        length_ = length;
    }

    ScheduleResult Run() {
        for (std::size_t j = 0; j < jobs_.size(); ++j) {
            if (waiting_[j] == 0) {
                pending_.push({jobs_[j].release, j});
            }
        }
        // Packs are counted from 1, since pack n is stored at packs[n - 1].
        std::int64_t now = 1;
        while (!pending_.empty() || !ready_.empty()) {
            while (!pending_.empty() && pending_.top().release <= now) {
                const std::size_t job = pending_.top().job;
                pending_.pop();
                ready_.push({jobs_[job].due, jobs_[job].rank, job});
            }
            if (ready_.empty()) {
                // Nothing may run yet: jump to the next release; the skipped packs become
                // EmptyPack when Emit next resizes.
                now = pending_.top().release;
                continue;
            }
            const std::size_t job = ready_.top().job;
            ready_.pop();
            // A job with nothing to send finishes at once and uses no pack, so now does not
            // advance.
            if (!Started(job, now)) {
                Finish(job, now);
                continue;
            }
            Emit(job, now);
            if (next_[job] < queued_[job].size()) {
                // Re-queued with its own priority, so the next step may pick another job.
                ready_.push({jobs_[job].due, jobs_[job].rank, job});
            } else {
                Finish(job, now);
            }
            ++now;
        }
        // Pads with empty packs up to the requested length when the jobs end sooner.
        if (static_cast<std::int64_t>(result_.packs.size()) < length_) {
            result_.packs.resize(static_cast<std::size_t>(length_), cdg::EmptyPack);
        }
        return std::move(result_);
    }

private:
    // Prepares the job's packs when it first comes out; false when it has none to send.
    bool Started(std::size_t job, std::int64_t now) {
        const ScreenJob& screenJob = jobs_[job];
        // A job already under way is never prepared again.
        if (result_.first[job] != 0 || next_[job] != 0) {
            return true;
        }
        if (screenJob.kind == JobKind::Packs) {
            queued_[job] = screenJob.packs;
        } else {
            const std::size_t later = screenJob.supersededBy;
            // Skipped when the superseding job waits on at most one job and its release has been
            // reached; Finish then records done as 0 and still frees its followers.
            if (later != NoJob && waiting_[later] <= 1 && jobs_[later].release <= now) {
                return false;
            }
            queued_[job] = DrawPacks(screenJob);
        }
        return !queued_[job].empty();
    }

    std::vector<cdg::Pack> DrawPacks(const ScreenJob& job) {
        // Only covered rows are written into target_; the rest keep what earlier draws put there.
        for (int row = 0; row < 16; ++row) {
            if (!job.rows.test(static_cast<std::size_t>(row))) {
                continue;
            }
            for (int y = row * cdg::TileHeight; y < (row + 1) * cdg::TileHeight; ++y) {
                for (int x = 0; x < cdg::VisibleWidth; ++x) {
                    std::uint8_t ink =
                        job.picture ? job.picture->At(x, y) : std::uint8_t{BackgroundInk};
                    // The bar is painted over the picture in sung ink.
                    if (job.bar > 0 && BarPixel(x, y, job.bar)) {
                        ink = SungInk;
                    }
                    target_.At(x, y) = ink;
                }
            }
        }
        cdg::PackCollector collector;
        for (int row = 0; row < 16; ++row) {
            if (job.rows.test(static_cast<std::size_t>(row))) {
                for (int column = 1; column <= 48; ++column) {
                    // The encoder takes tiles 1 to 48 and rows 1 to 16 of the visible area, hence
                    // row + 1.
                    encoder_.CreateTile(collector, column, row + 1, -1, -1, 0, 0);
                }
            }
        }
        return std::move(collector.packs);
    }

    void Emit(std::size_t job, std::int64_t now) {
        const cdg::Pack& pack = queued_[job][next_[job]++];
        if (result_.first[job] == 0) {
            result_.first[job] = now;
        }
        // Any gap since the last sent pack is filled with empty packs before this one takes the
        // last place.
        result_.packs.resize(static_cast<std::size_t>(now), cdg::EmptyPack);
        result_.packs.back() = pack;
        ++result_.used;
        decoder_.ShowCode(static_cast<std::int32_t>(now), pack);
        Mirror(pack);
    }

    // What the screen shows, as the encoder reads it.
    void Mirror(const cdg::Pack& pack) {
        // Only tile blocks, plain or XOR, and memory preset change screen_; every other
        // instruction returns.
        const int instruction = pack[1] & 0x3F;
        int rowFrom = 0;
        int rowTo = 16;
        int columnFrom = 0;
        int columnTo = 48;
        if (instruction == cdg::TileBlock || instruction == cdg::TileBlockXor) {
            const int row = (pack[cdg::DataOffset + 2] & 0x1F) - 1;
            const int column = (pack[cdg::DataOffset + 3] & 0x3F) - 1;
            // Tiles in the hidden border (row 0 or 17, column 0 or 49) fall outside and are
            // ignored.
            if (row < 0 || row >= 16 || column < 0 || column >= 48) {
                return;
            }
            rowFrom = row;
            rowTo = row + 1;
            columnFrom = column;
            columnTo = column + 1;
        } else if (instruction != cdg::MemoryPreset) {
            return;
        }
        for (int y = rowFrom * cdg::TileHeight; y < rowTo * cdg::TileHeight; ++y) {
            for (int x = columnFrom * cdg::TileWidth; x < columnTo * cdg::TileWidth; ++x) {
                // The decoder's screen includes the border, so visible coordinates are shifted by
                // the rest origin.
                screen_.At(x, y) = state_.At(x + cdg::RestOriginX, y + cdg::RestOriginY);
            }
        }
    }

    void Finish(std::size_t job, std::int64_t now) {
        // A job that never sent a pack has done 0.
        result_.done[job] = result_.first[job] == 0 ? 0 : now;
        for (const std::size_t follower : followers_[job]) {
            if (--waiting_[follower] == 0) {
                // Followers are released no earlier than now, even if their own release is past.
                pending_.push({std::max(jobs_[follower].release, now), follower});
            }
        }
        queued_[job].clear();
        queued_[job].shrink_to_fit();
    }

    const std::vector<ScreenJob>& jobs_;
    std::vector<int> waiting_;
    std::vector<std::size_t> next_;
    std::vector<std::vector<std::size_t>> followers_;
    std::vector<std::vector<cdg::Pack>> queued_;
    std::priority_queue<Ready> ready_;
    std::priority_queue<Pending> pending_;
    cdg::IndexedPicture screen_;
    cdg::IndexedPicture target_;
    cdg::TileEncoder encoder_;
    cdg::DisplayState state_;
    cdg::PackDecoder decoder_;
    ScheduleResult result_;
    std::int64_t length_ = 0;
};

}  // namespace

ScheduleResult Schedule(const std::vector<ScreenJob>& jobs, std::int64_t length) {
    return Simulation(jobs, length).Run();
}

// True inside the bar's rows and within the first `length` pixels from its left edge.
bool BarPixel(int x, int y, int length) {
    return y >= BarTop && y < BarTop + BarHeight && x >= BarLeft && x < BarLeft + length;
}

}  // namespace lyrics
