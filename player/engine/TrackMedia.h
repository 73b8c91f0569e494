#pragma once
// A loaded track: the pack list (graphics) and the media list (audio as one or more
// segments played one after another), balanced so that both cover the same time.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioPlayer.h"
#include "player/engine/PackList.h"

namespace engine {

inline constexpr const char* FileSegment = "FILE";  // played from a file on disk
inline constexpr const char* DataSegment = "DATA";  // played from a sound image

struct MediaSegment {
    std::string kind;
    std::string path;        // "FILE"
    audio::SoundBytes data;  // "DATA": a whole audio file image
    int lengthMs = 0;
    int startMs = 0;  // the sum of the lengths before it
};

struct TrackMedia {
    PackList packs;                      // pack n (from 1) is packs.At(n - 1)
    std::vector<MediaSegment> segments;  // segment k (from 1) is segments[k - 1]
    int totalMs = 0;

    std::int64_t PackCount() const { return packs.Count(); }
    void Clear() {
        packs.Clear();
        segments.clear();
        totalMs = 0;
    }
};

}  // namespace engine
