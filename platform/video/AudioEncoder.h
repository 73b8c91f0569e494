#pragma once
// The sound side of a movie: AAC or Opus from interleaved stereo float samples, resampled
// to what the codec takes and cut into the codec's frame size.

#include <cstdint>
#include <span>

#include "platform/video/Encoder.h"
#include "platform/video/MovieFormat.h"

namespace video {

class AudioEncoder final : public Encoder {
public:
    AudioEncoder(Container container, int inputRate, bool globalHeader);

    void Write(std::span<const float> interleaved, const PacketOut& out);
    // Encodes what the resampler and the last part frame hold, then flushes the codec.
    void Finish(const PacketOut& out);

    // Stereo frames given to Write so far.
    std::int64_t InputFrames() const { return inputFrames_; }

private:
    void Buffer(const std::uint8_t** input, int frames);
    // Encodes whole codec frames while the buffer holds them; with `last`, the rest too.
    void EncodeBuffered(bool last, const PacketOut& out);

    Resampler resampler_;
    SampleFifo fifo_;
    Frame frame_{av_frame_alloc()};
    Frame converted_{av_frame_alloc()};
    int frameSize_ = 0;
    std::int64_t samples_ = 0;  // codec samples encoded: the next frame's time stamp
    std::int64_t inputFrames_ = 0;
};

}  // namespace video
