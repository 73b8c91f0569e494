#include "tools/gstool/TrackSound.h"

#include <algorithm>
#include <cmath>

#include "cdg/Refused.h"
#include "platform/audio/OfflineRender.h"
#include "player/engine/TrackPaths.h"

namespace gstool {

namespace {
constexpr double FramesPerMs = audio::RenderRate / 1000.0;
constexpr std::size_t BlockFrames = 4096;
}  // namespace

TrackSound::TrackSound(const engine::TrackMedia& media, int key, double speed, double fromMs,
                       double toMs)
    : media_(media), key_(key), speed_(speed), toMs_(toMs) {
    // The segment that plays at fromMs: the last one starting at or before it.
    std::size_t first = 0;
    while (first + 1 < media_.segments.size() && media_.segments[first + 1].startMs <= fromMs) {
        ++first;
    }
    if (first < media_.segments.size()) {
        Open(first, fromMs - media_.segments[first].startMs);
    } else {
        ended_ = true;
    }
}

TrackSound::~TrackSound() = default;

void TrackSound::Open(std::size_t segment, double fromMs) {
    segment_ = segment;
    const engine::MediaSegment& media = media_.segments[segment];
    std::unique_ptr<audio::SoundDecoder> decoder =
        media.kind == engine::FileSegment
            ? audio::SoundDecoder::OpenFile(media.path, audio::RenderRate)
            : audio::SoundDecoder::OpenMemory(media.data, audio::RenderRate);
    if (!decoder) {
        throw cdg::Refused(media.kind == engine::FileSegment
                               ? engine::InvalidFormatMessage(media.path)
                               : std::string("Invalid file format: a sound inside the track"));
    }
    pipeline_ = std::make_unique<audio::SoundPipeline>(std::move(decoder), key_, speed_);
    if (fromMs > 0) {
        pipeline_->Seek(std::llround(fromMs * FramesPerMs));
    }
}

bool TrackSound::Next(TrackBlock& block) {
    while (!ended_) {
        if (!pipeline_->Produce(BlockFrames, sound_)) {
            // As in the player, the next segment starts at its own place in the track.
            if (segment_ + 1 >= media_.segments.size()) {
                break;
            }
            Open(segment_ + 1, 0);
            continue;
        }
        block.firstMs = media_.segments[segment_].startMs + sound_.firstSource / FramesPerMs;
        block.msPerFrame = sound_.step / FramesPerMs;
        if (block.firstMs >= toMs_) {
            break;
        }
        std::size_t frames = sound_.frames;
        const double endMs = block.firstMs + static_cast<double>(frames) * block.msPerFrame;
        if (endMs > toMs_) {
            // The frames heard before toMs; the allowance keeps a boundary that falls on a
            // frame in exact arithmetic from taking one frame more in floating point.
            const double before = (toMs_ - block.firstMs) / block.msPerFrame;
            frames = std::min(frames, static_cast<std::size_t>(std::ceil(before - 1e-6)));
            ended_ = true;
        }
        block.samples.assign(sound_.samples.begin(),
                             sound_.samples.begin() + static_cast<std::ptrdiff_t>(2 * frames));
        return true;
    }
    ended_ = true;
    pipeline_.reset();
    return false;
}

}  // namespace gstool
