#pragma once
// Lengths measured lately. A lossy sound is decoded whole to measure it; the player
// measures a track's sound when it opens the track and again when it loads the sound to
// play, so the second time comes from here.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SoundDecoder.h"

namespace audio {

class MeasuredLengths {
public:
    // The length in ms of the sound `decoder` reads from `image`, measured now or before;
    // MaxSoundMs + 1 for a sound longer than that. Safe to call from several threads.
    int Measure(SoundDecoder& decoder, const SoundBytes& image);

private:
    struct Measured {
        std::weak_ptr<const SoundImage> image;  // a memory image, by identity
        std::string file;                       // or a file, by path, size and change time
        std::uint64_t size = 0;
        std::int64_t modifiedNs = 0;
        int rate = 0;
        int ms = 0;
    };
    std::mutex mutex_;  // guards measured_, not the measuring
    std::deque<Measured> measured_;
};

int FramesToMs(double frames, int rate);

}  // namespace audio
