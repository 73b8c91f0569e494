/*
 * Measures tracks on one worker jthread: Add puts paths on a deque under `mutex_` and wakes
 * `changed_`; the worker takes each in turn, answers from a LoudnessStore opened on its own thread
 * or measures with MeasureLoudness and saves the result, then appends it to `results_` for
 * TakeResults. `current_` names the path in hand, so Add does not queue it again and Pending
 * counts it.
 */
#include "host/sound/LoudnessQueue.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "host/sound/LoudnessStore.h"

namespace hostsound {

LoudnessQueue::LoudnessQueue(std::string libraryPath, std::function<void()> wake)
    : wake_(std::move(wake)) {
    worker_ = std::jthread(
        [this, path = std::move(libraryPath)](std::stop_token stop) { Run(stop, path); });
}

LoudnessQueue::~LoudnessQueue() {
    // join waits for the measure in hand to finish.
    worker_.request_stop();
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void LoudnessQueue::Add(const std::string& path, bool first) {
    {
        std::lock_guard lock(mutex_);
        const auto queued = std::find(queue_.begin(), queue_.end(), path);
        // The path being measured is not queued again, even as `first`.
        if (path == current_ && !current_.empty()) {
            return;
        }
        // Already queued: `first` moves it to the front; otherwise it stays where it is.
        if (queued != queue_.end()) {
            if (!first) {
                return;
            }
            queue_.erase(queued);
        }
        if (first) {
            queue_.push_front(path);
        } else {
            queue_.push_back(path);
        }
    }
    changed_.notify_all();
}

std::vector<LoudnessQueue::Done> LoudnessQueue::TakeResults() {
    std::lock_guard lock(mutex_);
    // Leaves `results_` empty for the next batch.
    return std::exchange(results_, {});
}

std::size_t LoudnessQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (current_.empty() ? 0 : 1);
}

std::string LoudnessQueue::Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

void LoudnessQueue::NoteProblem(const std::exception& error) {
    std::lock_guard lock(mutex_);
    problem_ = std::string("Loudness is not kept: ") + error.what();
}

void LoudnessQueue::Run(std::stop_token stop, std::string libraryPath) {
    // The store's connection belongs to this thread.
    std::unique_ptr<LoudnessStore> store;
    // A store that fails to open is noted and left null: tracks are still measured and returned,
    // not kept.
    try {
        store = std::make_unique<LoudnessStore>(std::move(libraryPath));
    } catch (const std::exception& error) {
        NoteProblem(error);
    }
    for (;;) {
        std::string path;
        {
            std::unique_lock lock(mutex_);
            // The wait ends when a path is queued or a stop is requested; false ends the thread.
            if (!changed_.wait(lock, stop, [this] { return !queue_.empty(); })) {
                return;
            }
            // Set under the same lock as the pop, so Pending does not miss the path between queue
            // and result.
            path = current_ = queue_.front();
            queue_.pop_front();
        }
        Done done;
        done.path = path;
        std::optional<LoudnessResult> stored;
        std::optional<LoudnessStore::FileStamp> stamp;
        try {
            if (store) {
                stored = store->Find(path);
                if (!stored) {
                    // A stamp is taken, before measuring, only when the store exists and has no
                    // result, so a result found is not saved again.
                    stamp = store->Stamp(path);
                }
            }
        } catch (const std::exception& error) {
            NoteProblem(error);
        }
        if (stored) {
            done.result = std::move(*stored);
            done.fromStore = true;
        } else {
            // MeasureLoudness catches its own exceptions and returns them as `problem`, which is
            // saved like a measure.
            done.result = MeasureLoudness(path);
            try {
                if (stamp) {
                    store->Save(*stamp, done.result);
                }
            } catch (const std::exception& error) {
                NoteProblem(error);  // the measure still comes back, unkept
            }
        }
        {
            std::lock_guard lock(mutex_);
            results_.push_back(std::move(done));
            current_.clear();  // with its result: never pending and done at once
        }
        // Outside the lock, after the result can be taken.
        if (wake_) {
            wake_();
        }
    }
}

}  // namespace hostsound
