/*
 * Runs only the newest requested job on one worker thread started in the constructor. Start
 * replaces any pending job and raises the request number `asked_`; the worker takes the pending
 * job, runs it with a check that compares the job's number with `asked_`, and queues the job's
 * result to this object's thread. Cancel and every later Start make that check true. The mutex
 * guards `pending_`, `asked_`, `running_` and `quit_`, and `idle_` tells Finish when the worker
 * has nothing left to do.
 */
#include "author/app/lyrics/LatestJob.h"

#include <QCoreApplication>

namespace author {

LatestJob::LatestJob(QObject* parent) : QObject(parent), worker_([this] { Work(); }) {}

LatestJob::~LatestJob() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        // Raising the count makes a running job's Cancelled check true, so it can stop early
        // before join waits for it.
        ++asked_;
    }
    wake_.notify_all();
    worker_.join();
}

void LatestJob::Start(Job job) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = std::move(job);
        ++asked_;
    }
    wake_.notify_all();
}

void LatestJob::Cancel() {
    const std::lock_guard lock(mutex_);
    pending_ = nullptr;
    ++asked_;
}

void LatestJob::Finish() {
    {
        std::unique_lock lock(mutex_);
        // The result is queued before `running_` goes false, so the sendPostedEvents below
        // delivers it on this thread.
        idle_.wait(lock, [this] { return !pending_ && !running_; });
    }
    QCoreApplication::sendPostedEvents(this);
}

bool LatestJob::Stale(std::uint64_t number) {
    const std::lock_guard lock(mutex_);
    return asked_ != number;
}

void LatestJob::Work() {
    for (;;) {
        Job job;
        std::uint64_t number = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_; });
            // Quit is checked before the pending job, so a job still waiting when the destructor
            // runs never starts.
            if (quit_) {
                return;
            }
            job = std::move(pending_);
            pending_ = nullptr;
            number = asked_;
            running_ = true;
        }
        const Cancelled cancelled = [this, number] { return Stale(number); };
        std::function<void()> result;
        try {
            result = job(cancelled);
        } catch (...) {
            // A job says what went wrong through its result; one that throws has none.
        }
        {
            const std::lock_guard lock(mutex_);
            // Posted before the job counts as ended, so that Finish finds it queued.
            if (result && asked_ == number) {
                QMetaObject::invokeMethod(
                    this,
                    [this, number, result = std::move(result)] {
                        // Checked again here: a Start or Cancel that comes between posting and
                        // delivery, for example raising `asked_` from 3 to 4 after job 3 posted,
                        // drops job 3's result.
                        if (!Stale(number)) {
                            result();
                        }
                    },
                    Qt::QueuedConnection);
            }
            running_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace author
