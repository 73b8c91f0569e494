#pragma once
// A loaded track: the pack list (graphics) and the media list (audio as one or more
// segments played one after another), balanced so that both cover the same time.

#include <cstdint>
#include <string>
#include <vector>

#include "cdg/Pack.h"
#include "platform/audio/AudioPlayer.h"

namespace engine {

inline constexpr const char* FileSegment = "FILE";  // played from a file on disk
inline constexpr const char* DataSegment = "DATA";  // played from bytes in memory

struct MediaSegment {
    std::string kind;
    std::string path;        // "FILE"
    audio::SoundBytes data;  // "DATA": a whole audio file image
    int lengthMs = 0;
    int startMs = 0;  // the sum of the lengths before it
};

struct TrackMedia {
    std::vector<cdg::Pack> packs;        // pack n (from 1) is packs[n - 1]
    std::vector<MediaSegment> segments;  // segment k (from 1) is segments[k - 1]
    int totalMs = 0;

    std::int64_t PackCount() const { return static_cast<std::int64_t>(packs.size()); }
    void Clear() {
        packs.clear();
        segments.clear();
        totalMs = 0;
    }
};

}  // namespace engine
