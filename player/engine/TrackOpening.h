#pragma once
// A track loaded on a thread of its own, so that the window that opens it stays alive
// meanwhile: the loader reads the files and measures the sound there, into media of its own.
// Nothing that plays is touched until the transport takes the result.

#include <atomic>
#include <string>
#include <thread>

#include "platform/audio/AudioPlayer.h"
#include "player/engine/TrackMedia.h"

namespace engine {

class TrackOpening {
public:
    // Starts loading `path` at once. Only the component's measuring calls are made on the
    // loading thread.
    TrackOpening(audio::AudioPlayer& player, std::string path);
    // Waits for the load to end.
    ~TrackOpening();
    TrackOpening(const TrackOpening&) = delete;
    TrackOpening& operator=(const TrackOpening&) = delete;

    const std::string& Path() const { return path_; }
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    void Wait();

    // Once finished: the loader's message ("" when the track loaded), its notice and the
    // loaded media.
    const std::string& Message() const { return message_; }
    const std::string& Notice() const { return notice_; }
    TrackMedia& Media() { return media_; }

private:
    void Load(audio::AudioPlayer& player);

    std::string path_;
    TrackMedia media_;
    std::string message_;
    std::string notice_;
    std::atomic<bool> finished_{false};
    std::thread thread_;  // last: it starts once everything it uses is made
};

}  // namespace engine
