#pragma once
// The sound of a loaded track as the player plays it: segment after segment through the
// player's key and speed pipeline, from one track time to another, each block tagged with
// the track time heard at its first frame. The picture follows those times, so it stays
// in step with the sound at any speed.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/SoundPipeline.h"
#include "player/engine/TrackMedia.h"

namespace gstool {

struct TrackBlock {
    std::vector<float> samples;  // interleaved left, right at audio::RenderRate
    // The track millisecond heard at the first frame, and how far each frame moves it on.
    double firstMs = 0;
    double msPerFrame = 0;

    std::size_t Frames() const { return samples.size() / 2; }
};

class TrackSound {
public:
    // From fromMs up to toMs of the track (0 <= fromMs < toMs <= media.totalMs). The media
    // must outlive the sound.
    TrackSound(const engine::TrackMedia& media, int key, double speed, double fromMs, double toMs);
    ~TrackSound();

    // The next block; false once toMs or the end of the last segment is reached. Throws
    // cdg::Refused when a segment's audio cannot be decoded.
    bool Next(TrackBlock& block);

private:
    void Open(std::size_t segment, double fromMs);

    const engine::TrackMedia& media_;
    int key_;
    double speed_;
    double toMs_;
    std::size_t segment_ = 0;
    std::unique_ptr<audio::SoundPipeline> pipeline_;
    audio::SoundBlock sound_;
    bool ended_ = false;
};

}  // namespace gstool
