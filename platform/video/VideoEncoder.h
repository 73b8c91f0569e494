#pragma once
// The picture side of a movie: H.264 or VP9 from 4:2:0 pictures at a fixed frame rate.

#include <cstdint>

#include "platform/video/Encoder.h"
#include "platform/video/MovieFormat.h"

namespace video {

class VideoEncoder final : public Encoder {
public:
    // globalHeader: the container wants the codec's set-up in its header, not in the stream.
    VideoEncoder(Container container, int width, int height, int fps, bool globalHeader);

    // The next frame's picture, holding the last one's until it is changed.
    YuvPlanes EditPicture();
    // Encodes the picture as the next frame; an unchanged picture costs the encoder little.
    void WriteFrame(const PacketOut& out);
    void Finish(const PacketOut& out) { Encode(nullptr, out); }

    std::int64_t Frames() const { return frames_; }

private:
    Frame frame_{av_frame_alloc()};
    std::int64_t frames_ = 0;
};

}  // namespace video
