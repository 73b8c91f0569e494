/*
 * Runs one thread that waits on an inotify descriptor and an eventfd, collects the folders named
 * by events into a dirty set, and hands them to the callback once they settle. Add registers
 * watches from any thread and maps each watch descriptor to its folder. Read drains the events
 * under the same mutex that Run uses to time the batch. The destructor ends the thread by writing
 * the eventfd, which wakes the poll, and closes both descriptors only after the join.
 */
#include "library/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace library {
namespace {

// IN_ONLYDIR makes a watch on anything but a folder fail; the events cover entries appearing,
// going, being renamed, finishing a write or changing attributes.
constexpr std::uint32_t Events =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR;

}  // namespace

FolderWatcher::FolderWatcher(Changed changed, std::chrono::milliseconds quiet)
    : changed_(std::move(changed)), quiet_(quiet) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotify_ < 0 || wake_ < 0) {
        // errno is taken before close can change it.
        const std::string why = std::strerror(errno);
        if (inotify_ >= 0) {
            ::close(inotify_);
        }
        if (wake_ >= 0) {
            ::close(wake_);
        }
        throw std::runtime_error("cannot watch folders: " + why);
    }
    // The thread starts last, once both descriptors are known to be open.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

FolderWatcher::~FolderWatcher() {
    thread_.request_stop();
    // The eventfd write wakes a poll that would otherwise wait with no timeout.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    thread_.join();
    ::close(inotify_);
    ::close(wake_);
}

bool FolderWatcher::Add(const std::string& folder) {
    const int watch = ::inotify_add_watch(inotify_, folder.c_str(), Events);
    std::lock_guard lock(mutex_);
    if (watch < 0) {
        // Only the first ENOSPC is recorded, so Problem keeps naming the limit.
        if (errno == ENOSPC && problem_.empty()) {
            problem_ =
                "the system's limit of watched folders (fs.inotify.max_user_watches) is "
                "reached: changes in more folders are seen at the next scan";
        }
        return false;
    }
    // Watching the same folder again gives back the same descriptor, so its entry is only
    // overwritten.
    folders_[watch] = folder;
    return true;
}

std::string FolderWatcher::Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

void FolderWatcher::Read() {
    alignas(inotify_event) char buffer[16384];
    while (true) {
        const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
        // The descriptor is non-blocking, so the loop ends when the queue is drained.
        if (got <= 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each record is a header followed by len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end()) {
                continue;
            }
            // IN_IGNORED comes when a watch ends, and the descriptor may be reused by a later
            // watch, so its mapping goes.
            if ((event->mask & IN_IGNORED) != 0) {
                folders_.erase(folder);  // the folder went; its parent reports that
                continue;
            }
            // firstEvent_ marks the start of a batch and is set only when the set was empty.
            if (dirty_.empty()) {
                firstEvent_ = std::chrono::steady_clock::now();
            }
            dirty_.insert(folder->second);
            lastEvent_ = std::chrono::steady_clock::now();
        }
    }
}

void FolderWatcher::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        int timeout = -1;
        {
            std::lock_guard lock(mutex_);
            if (!dirty_.empty()) {
                // With a quiet of 250 ms, a first event at 0 and a last one at 900 ms, due is
                // min(1150, 1000) = 1000 ms.
                const auto due = std::min(lastEvent_ + quiet_, firstEvent_ + 4 * quiet_);
                // A timeout of -1 waits without end when nothing is dirty; the extra millisecond
                // keeps the poll from returning just before due after the cast rounds down.
                timeout = static_cast<int>(
                    std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  due - std::chrono::steady_clock::now())
                                                      .count() +
                                                  1));
            }
        }
        pollfd fds[] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
        ::poll(fds, 2, timeout);
        if ((fds[0].revents & POLLIN) != 0) {
            Read();
        }
        std::vector<std::string> quietNow;
        {
            std::lock_guard lock(mutex_);
            const auto now = std::chrono::steady_clock::now();
            // Quiet for a moment, or busy for longer than four moments (a folder that is
            // written to all the time is still rescanned).
            if (!dirty_.empty() &&
                (now - lastEvent_ >= quiet_ || now - firstEvent_ >= 4 * quiet_)) {
                quietNow.assign(dirty_.begin(), dirty_.end());
                dirty_.clear();
            }
        }
        // The callback runs without the lock, so it may call Add; it is skipped once a stop is
        // asked for.
        if (!quietNow.empty() && !stop.stop_requested()) {
            changed_(std::move(quietNow));
        }
    }
}

}  // namespace library
