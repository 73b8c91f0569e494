/*
 * Finds where a song should stop, from its CD+G packs and its decoded audio. LastGraphicsMs scans
 * the packs for the last one that draws. SongEndMs then decodes every segment from that time on at
 * 44100 Hz, in blocks of 4096 frames. It keeps quietSince, the track frame just after the last
 * loud sample, and returns it as soon as the quiet after it reaches SilenceMs. Positions are
 * counted in frames of the whole track, so a quiet stretch may run across segment boundaries.
 */
#include "host/sound/SongEnd.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cdg/Pack.h"
#include "platform/audio/SoundDecoder.h"

namespace hostsound {
namespace {

constexpr int Rate = 44100;
constexpr std::size_t BlockFrames = 4096;

// A pack draws when its low six command bits mark it as graphics and its instruction is one of the
// listed screen-changing ones; any other pack is skipped.
bool Draws(const cdg::Pack& pack) {
    if ((pack[0] & 0x3F) != cdg::GraphicsCommand) {
        return false;
    }
    switch (pack[1] & 0x3F) {
        case cdg::MemoryPreset:
        case cdg::BorderPreset:
        case cdg::TileBlock:
        case cdg::ScrollPreset:
        case cdg::ScrollCopy:
        case cdg::LoadColourTableLow:
        case cdg::LoadColourTableHigh:
        case cdg::TileBlockXor:
            return true;
        default:
            return false;
    }
}

// Rounds to the nearest frame: 3000 ms gives 132300 frames.
std::int64_t MsToFrames(double ms) {
    return std::llround(ms * Rate / 1000.0);
}

}  // namespace

int LastGraphicsMs(const engine::PackList& packs, std::int64_t ownPacks) {
    std::int64_t last = -1;
    // Only the track's own packs are searched, and never past the end of the list.
    const std::int64_t count = std::min(ownPacks, packs.Count());
    for (std::int64_t index = 0; index < count; ++index) {
        if (Draws(packs.At(index))) {
            last = index;
        }
    }
    // Pack n (from 0) is shown for the 1/300 s that ends at (n + 1) / 300 s.
    return static_cast<int>((last + 1) * 1000 / cdg::PacksPerSecond);
}

int SongEndMs(const engine::TrackMedia& media, int lastGraphicsMs) {
    // The dBFS threshold turned into linear amplitude: -50 dBFS is about 0.00316.
    const float quiet = static_cast<float>(std::pow(10.0, SilenceDbfs / 20));
    const std::int64_t silenceFrames = MsToFrames(SilenceMs);
    // Clamped so that a graphics time past the end of the audio cannot start the search beyond it.
    const int from = std::clamp(lastGraphicsMs, 0, media.totalMs);
    std::int64_t quietSince = MsToFrames(from);  // in track frames; the stretch being timed
    std::vector<float> left(BlockFrames), right(BlockFrames);

    for (const engine::MediaSegment& segment : media.segments) {
        const int segmentEnd = segment.startMs + segment.lengthMs;
        // Segments that end before the search start are neither opened nor decoded.
        if (segmentEnd <= from) {
            continue;
        }
        const std::int64_t first = MsToFrames(segment.startMs);
        const std::int64_t length = MsToFrames(segment.lengthMs);
        // Frames into this segment where decoding starts. With from at 10000 ms and a segment
        // starting at 8000 ms, this is 441000 - 352800 = 88200. A segment that starts later begins
        // at 0.
        std::int64_t at = std::max<std::int64_t>(0, MsToFrames(from) - first);
        std::unique_ptr<audio::SoundDecoder> decoder =
            segment.kind == engine::FileSegment
                ? audio::SoundDecoder::OpenFile(segment.path, Rate)
                : audio::SoundDecoder::OpenMemory(segment.data, Rate);
        if (!decoder) {
            // Moving quietSince to the segment's end means silence can only be counted from after
            // it.
            quietSince = MsToFrames(segmentEnd);  // undecodable: heard as sound
            continue;
        }
        if (at > 0) {
            decoder->Seek(at);
        }
        while (at < length) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::int64_t>(BlockFrames, length - at));
            const std::size_t got = decoder->Read(left.data(), right.data(), wanted);
            for (std::size_t i = 0; i < got; ++i) {
                if (std::abs(left[i]) >= quiet || std::abs(right[i]) >= quiet) {
                    // Sample i ends at track frame first + at + i + 1, so a loud sample moves the
                    // quiet stretch's start just past itself.
                    quietSince = first + at + static_cast<std::int64_t>(i) + 1;
                } else if (first + at + static_cast<std::int64_t>(i) + 1 - quietSince >=
                           silenceFrames) {
                    // With quietSince at 441000 and 132300 silent frames needed, this returns once
                    // the frame count reaches 573300, giving 441000 * 1000 / 44100 = 10000 ms.
                    return static_cast<int>(quietSince * 1000 / Rate);
                }
            }
            at += static_cast<std::int64_t>(got);
            // A short read means the decoder has no more sound, so the block loop stops.
            if (got < wanted) {
                break;
            }
        }
        // A sound that ends short of its measured length plays silence up to it.
        if (at < length && first + length - quietSince >= silenceFrames) {
            return static_cast<int>(quietSince * 1000 / Rate);
        }
    }
    // No quiet stretch was long enough, so the song plays to the end of its track.
    return media.totalMs;
}

}  // namespace hostsound
