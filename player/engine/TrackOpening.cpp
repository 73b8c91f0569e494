#include "player/engine/TrackOpening.h"

#include <exception>

#include "player/engine/TrackLoader.h"
#include "player/engine/TransportHost.h"

namespace engine {

TrackOpening::TrackOpening(audio::AudioPlayer& player, std::string path)
    : path_(std::move(path)), thread_([this, &player] { Load(player); }) {}

TrackOpening::~TrackOpening() {
    Wait();
}

void TrackOpening::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TrackOpening::Load(audio::AudioPlayer& player) {
    try {
        TrackLoader loader(player, media_);
        message_ = loader.AddMedia(path_);
        notice_ = loader.Notice();
    } catch (const std::exception& error) {
        // The loader answers every fault of a file itself; this is the system failing
        // (out of memory), which must not end the program from a thread of its own.
        media_.Clear();
        message_ = path_ + ": " + error.what();
    }
    finished_.store(true, std::memory_order_release);
}

void TransportHost::WaitForTrack(TrackOpening& opening) {
    opening.Wait();
}

}  // namespace engine
