#pragma once
// Encodes a movie of pictures and stereo sound with FFmpeg and writes it to a byte sink:
// H.264 + AAC in MP4 or Matroska, VP9 + Opus in WebM. The caller gives sound and frames
// in step (a frame whenever the sound has reached its time), so the container interleaves
// them without holding much.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/video/ByteSink.h"
#include "platform/video/MovieFormat.h"

namespace video {

class MovieWriter {
public:
    // Starts the encoders and writes the container's header. Throws MovieError when this
    // FFmpeg lacks a codec or refuses the settings, and what the sink throws.
    MovieWriter(ByteSink& sink, const MovieSettings& settings);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // The next frame's picture, holding the last one's until it is changed.
    YuvPlanes EditPicture();
    // Adds the picture as the next frame, 1 / fps seconds after the last.
    void WriteFrame();
    // Adds interleaved left, right samples at the settings' sample rate.
    void WriteAudio(std::span<const float> interleaved);
    // Flushes the encoders and completes the container. Nothing is complete before this.
    void Finish();

    std::int64_t Frames() const;
    std::int64_t AudioFrames() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace video
