/*
 * Keeps a ring of the most recently decoded frames, with left and right in separate arrays indexed
 * by source frame masked to the capacity. Read serves frames below end_ from the ring and pulls
 * later ones from the decoder, storing each through Keep. Seek moves the decoder and empties the
 * ring.
 */
#include "platform/audio/SourceWindow.h"

#include <algorithm>

namespace audio {

SourceWindow::SourceWindow(SoundDecoder& decoder, std::size_t capacity)
    : decoder_(decoder), capacity_(capacity), left_(capacity), right_(capacity) {}

void SourceWindow::Seek(std::int64_t frame) {
    decoder_.Seek(frame);
    // A negative seek target still leaves end_ at 0. With kept_ at 0, every earlier frame reads as
    // silence in ReadKept.
    end_ = std::max<std::int64_t>(frame, 0);
    kept_ = 0;
}

void SourceWindow::Keep(const float* left, const float* right, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t slot = Slot(end_ + static_cast<std::int64_t>(i));
        left_[slot] = left[i];
        right_[slot] = right[i];
    }
    end_ += static_cast<std::int64_t>(frames);
    // kept_ stops at the capacity. With capacity 8 and end_ 10, frames 2 to 9 are at hand, and
    // frame 10 will take frame 2's slot.
    kept_ = std::min<std::int64_t>(kept_ + static_cast<std::int64_t>(frames),
                                   static_cast<std::int64_t>(capacity_));
}

void SourceWindow::ReadKept(std::int64_t first, float* left, float* right,
                            std::size_t frames) const {
    for (std::size_t i = 0; i < frames; ++i) {
        const std::int64_t frame = first + static_cast<std::int64_t>(i);
        // Frames older than the ring, or before the last seek, fall outside this range and come
        // out as zeros.
        const bool kept = frame >= end_ - kept_ && frame < end_;
        left[i] = kept ? left_[Slot(frame)] : 0.0f;
        right[i] = kept ? right_[Slot(frame)] : 0.0f;
    }
}

std::size_t SourceWindow::Read(std::int64_t first, float* left, float* right, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames) {
        const std::int64_t frame = first + static_cast<std::int64_t>(done);
        if (frame < end_) {
            // Only as many frames as lie before end_ are served here; the rest of the request goes
            // on to the decoder in the next pass.
            const auto count = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(frames - done), end_ - frame));
            ReadKept(frame, left + done, right + done, count);
            done += count;
            continue;
        }
        // New frames: at most half the window at a time, so that all of them are kept.
        const std::size_t wanted = std::min(frames - done, capacity_ / 2);
        const std::size_t got = decoder_.Read(left + done, right + done, wanted);
        Keep(left + done, right + done, got);
        done += got;
        if (got < wanted) {
            break;  // the end of the sound
        }
    }
    return done;
}

}  // namespace audio
