#pragma once
// Watches folders with inotify, on a thread of its own, and reports the folders whose
// entries changed once things have been quiet for a moment (a copy in progress is seen
// when its file is closed, not at every write). Raw inotify rather than a Qt watcher: it
// needs no event loop on the library's side, so gstool, tests and the host's window thread
// all get it the same way.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace library {

class FolderWatcher {
public:
    using Changed = std::function<void(std::vector<std::string> folders)>;

    // `changed` is called on the watcher's thread. Throws std::runtime_error when inotify
    // cannot be had.
    FolderWatcher(Changed changed, std::chrono::milliseconds quiet);
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;
    ~FolderWatcher();

    // Starts watching a folder (again, harmlessly). False when the system's limit of
    // watches is reached or the folder cannot be watched; Problem() then says why.
    bool Add(const std::string& folder);
    std::string Problem() const;

private:
    void Run(std::stop_token stop);
    void Read();

    Changed changed_;
    const std::chrono::milliseconds quiet_;
    int inotify_ = -1;
    int wake_ = -1;  // an eventfd that ends the thread's wait
    mutable std::mutex mutex_;
    std::map<int, std::string> folders_;  // by watch descriptor
    std::set<std::string> dirty_;
    std::chrono::steady_clock::time_point firstEvent_;
    std::chrono::steady_clock::time_point lastEvent_;
    std::string problem_;
    std::jthread thread_;
};

}  // namespace library
