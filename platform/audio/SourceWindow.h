#pragma once
// The decoder read by position: frames come from the decoder in order, and the last
// `capacity` of them stay at hand, so that the pipeline can read a stretch of the source
// again: to give the stretcher the audio before the point where it takes over, and to go
// on without it from the frame it had reached.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/SoundDecoder.h"

namespace audio {

class SourceWindow {
public:
    SourceWindow(SoundDecoder& decoder, std::size_t capacity);  // a power of two

    // Continues from an exact source frame; what was kept is dropped.
    void Seek(std::int64_t frame);
    // Up to `frames` frames from source frame `first` on: kept frames, then new ones from
    // the decoder. Fewer only at the end of the sound. `first` must not lie beyond the
    // frames read so far, nor before those kept.
    std::size_t Read(std::int64_t first, float* left, float* right, std::size_t frames);
    // Kept frames from `first` on, and silence where none were kept (before the start of
    // the sound or of the last seek); never reads the decoder.
    void ReadKept(std::int64_t first, float* left, float* right, std::size_t frames) const;
    // The source frame after the last one read from the decoder.
    std::int64_t End() const { return end_; }

private:
    void Keep(const float* left, const float* right, std::size_t frames);
    std::size_t Slot(std::int64_t frame) const {
        return static_cast<std::size_t>(frame) & (capacity_ - 1);
    }

    SoundDecoder& decoder_;
    std::size_t capacity_;
    std::vector<float> left_, right_;
    std::int64_t end_ = 0;
    std::int64_t kept_ = 0;  // frames end_ - kept_ .. end_ - 1 are at hand
};

}  // namespace audio
