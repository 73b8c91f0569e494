#pragma once
// Measures tracks in the background, one at a time on one worker thread, and keeps each
// measure in the library (LoudnessStore). The host adds a track as it is queued in the show;
// a track measured before (and unchanged since) comes back at once from the store. Results
// are collected by the owner's thread with TakeResults(), at a timer or when `wake` says one
// is waiting.
//
//   hostsound::LoudnessQueue loudness(libraryPath, [this] { QMetaObject::invokeMethod(this,
//       &HostWindow::LoudnessReady, Qt::QueuedConnection); });
//   loudness.Add(track);                       // as the track is queued
//   for (auto& done : loudness.TakeResults())  // on the window's thread
//       gain[done.path] = done.result.loudness ? LevellingGainDb(*done.result.loudness) : 0;

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/sound/Loudness.h"

namespace hostsound {

class LoudnessQueue {
public:
    struct Done {
        std::string path;
        LoudnessResult result;   // no loudness: `problem` says why (kept too, not tried again)
        bool fromStore = false;  // found measured already
    };

    // `libraryPath` as for LoudnessStore (empty: the settings folder's library). `wake` runs
    // on the worker thread after each result; it must only schedule work for the owner's
    // thread. A library that cannot be opened still lets tracks be measured: their results
    // come back, not kept, and Problem() says why.
    explicit LoudnessQueue(std::string libraryPath = {}, std::function<void()> wake = {});
    // Waits for the track being measured (a few seconds at most for a long song) and drops
    // the rest of the queue.
    ~LoudnessQueue();
    LoudnessQueue(const LoudnessQueue&) = delete;
    LoudnessQueue& operator=(const LoudnessQueue&) = delete;

    // Queues a track (a path as the host plays it). One already queued or being measured is
    // not queued twice; `first` puts it before the others (the song about to play).
    void Add(const std::string& path, bool first = false);
    // The results finished since the last call, in the order they finished.
    std::vector<Done> TakeResults();
    // Tracks queued or being measured.
    std::size_t Pending() const;
    // Why measures are not kept, or empty.
    std::string Problem() const;

private:
    void Run(std::stop_token stop, std::string libraryPath);
    void NoteProblem(const std::exception& error);

    std::function<void()> wake_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<std::string> queue_;
    std::string current_;
    std::vector<Done> results_;
    std::string problem_;
    std::jthread worker_;
};

}  // namespace hostsound
