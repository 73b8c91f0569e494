#pragma once
// The screen of a built track at any pack, exactly as the player draws it, for a preview
// that follows the sound or jumps about in it. Moving forward decodes only the packs in
// between; moving back starts from the nearest kept screen (one every 3000 packs).

#include <cstdint>
#include <vector>

#include "cdg/DisplayState.h"
#include "cdg/Pack.h"
#include "cdg/PackDecoder.h"
#include "cdg/Renderer.h"

namespace lyrics {

class TrackPreview {
public:
    explicit TrackPreview(std::vector<cdg::Pack> packs);
    TrackPreview(const TrackPreview&) = delete;
    TrackPreview& operator=(const TrackPreview&) = delete;

    std::int64_t PackCount() const { return static_cast<std::int64_t>(packs_.size()); }
    // The screen after pack n (0: the cleared screen before the first; past the end: the
    // last).
    const cdg::DisplayState& ScreenAt(std::int64_t pack);
    // The visible 288 x 192 window of that screen.
    cdg::RgbImage PictureAt(std::int64_t pack, int zoom = 1);

private:
    std::vector<cdg::Pack> packs_;
    cdg::DisplayState state_;
    cdg::PackDecoder decoder_;
    std::int64_t decoded_ = 0;           // the last pack applied to state_
    std::vector<cdg::Checkpoint> kept_;  // kept_[k] is the screen after pack 3000 (k + 1)
};

}  // namespace lyrics
