/*
 * TrackPreview decodes a track's packs forward into state_ and returns the screen after a given
 * number of packs. decoded_ counts the packs applied so far. Each CheckpointInterval-th pack
 * reached saves a checkpoint, so seeking back restores the nearest earlier checkpoint and decodes
 * on from there rather than from the start.
 */
#include "author/lyrics/TrackPreview.h"

#include <algorithm>

namespace lyrics {

TrackPreview::TrackPreview(std::vector<cdg::Pack> packs)
    : packs_(std::move(packs)), decoder_(state_) {
    // Puts the decoder in catch-up mode and resets it to its initial screen with an empty pack at
    // 0.
    decoder_.SetCatchUp(true);
    decoder_.ShowCode(0, cdg::EmptyPack);
}

const cdg::DisplayState& TrackPreview::ScreenAt(std::int64_t pack) {
    // Clamped to 0 through PackCount; `pack` n means the first n packs have been applied.
    pack = std::clamp<std::int64_t>(pack, 0, PackCount());
    if (pack < decoded_) {
        const std::int64_t k = pack / cdg::CheckpointInterval;
        if (k == 0) {
            decoder_.ShowCode(0, cdg::EmptyPack);
            decoded_ = 0;
        } else {
            kept_[static_cast<std::size_t>(k - 1)].Restore(state_);
            decoded_ = k * cdg::CheckpointInterval;
        }
    }
    while (decoded_ < pack) {
        ++decoded_;
        decoder_.ShowCode(static_cast<std::int32_t>(decoded_),
                          packs_[static_cast<std::size_t>(decoded_ - 1)]);
        // A checkpoint is taken only the first time its pack is reached; later passes find kept_
        // already long enough.
        if (decoded_ % cdg::CheckpointInterval == 0 &&
            static_cast<std::int64_t>(kept_.size()) < decoded_ / cdg::CheckpointInterval) {
            kept_.push_back(cdg::Checkpoint::Take(state_));
        }
    }
    return state_;
}

cdg::RgbImage TrackPreview::PictureAt(std::int64_t pack, int zoom) {
    return cdg::RenderVisible(ScreenAt(pack), zoom);
}

}  // namespace lyrics
