/*
 * Decodes a sound at 12000 frames a second, mixes both channels and keeps the lowest and highest
 * sample of each column of packsPerColumn packs, reading in blocks of 4096 frames. When the column
 * count reaches the limit, Halve merges neighbours and doubles the width, so later columns are cut
 * at the new width. Cancellation is asked once per block, and a partly filled last column is kept.
 */
#include "author/lyrics/Waveform.h"

#include <algorithm>
#include <cmath>

#include "cdg/TrackGeometry.h"
#include "platform/audio/SoundDecoder.h"

namespace lyrics {

namespace {

// A rate that divides into whole frames a pack; the outline needs no more.
constexpr int OutlineRate = 12000;
// At 300 packs a second this is 40 frames a pack.
constexpr std::int64_t FramesPerPack = OutlineRate / cdg::PacksPerSecond;
constexpr std::size_t BlockFrames = 4096;

// Clamps first so that out-of-range decoder output still fits: -1 gives -127 and 1 gives 127.
std::int8_t Level(float sample) {
    return static_cast<std::int8_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 127.0f));
}

// Neighbouring columns merged: half as many, each covering twice as much.
void Halve(Waveform& wave) {
    // An odd count pairs the last column with itself: 5 columns give 3, the third covering only
    // the old fifth.
    const std::size_t half = (wave.Columns() + 1) / 2;
    for (std::size_t i = 0; i < half; ++i) {
        const std::size_t a = 2 * i;
        const std::size_t b = std::min(a + 1, wave.Columns() - 1);
        wave.low[i] = std::min(wave.low[a], wave.low[b]);
        wave.high[i] = std::max(wave.high[a], wave.high[b]);
    }
    wave.low.resize(half);
    wave.high.resize(half);
    wave.packsPerColumn *= 2;
}

}  // namespace

std::optional<Waveform> OutlineSound(const std::filesystem::path& sound,
                                     const std::function<bool()>& cancelled) {
    audio::QuietFfmpegLogs();
    const auto decoder = audio::SoundDecoder::OpenFile(sound.string(), OutlineRate);
    if (!decoder) {
        return std::nullopt;
    }
    Waveform wave;
    std::vector<float> left(BlockFrames);
    std::vector<float> right(BlockFrames);
    std::int64_t frame = 0;  // frames read so far
    // Each column starts from 0, so a column of only positive samples still has a low of 0.
    float low = 0;
    float high = 0;
    const std::int64_t mostFrames = cdg::MaxTrackPacks * FramesPerPack;
    while (frame < mostFrames) {
        if (cancelled && cancelled()) {
            return std::nullopt;
        }
        const std::size_t read = decoder->Read(left.data(), right.data(), BlockFrames);
        for (std::size_t i = 0; i < read; ++i) {
            const float sample = (left[i] + right[i]) / 2;
            low = std::min(low, sample);
            high = std::max(high, sample);
            ++frame;
            // Halving happens when the count reaches 2^21, an even number, so the frame count then
            // is also a whole multiple of the doubled width and columns stay aligned.
            if (frame % (FramesPerPack * wave.packsPerColumn) == 0) {
                wave.low.push_back(Level(low));
                wave.high.push_back(Level(high));
                low = high = 0;
                if (wave.Columns() >= MaxWaveformColumns) {
                    Halve(wave);
                }
            }
        }
        // A short read means the sound has ended.
        if (read < BlockFrames) {
            break;
        }
    }
    if (frame % (FramesPerPack * wave.packsPerColumn) != 0) {
        wave.low.push_back(Level(low));
        wave.high.push_back(Level(high));
    }
    // Rounded up: 41 frames make 2 packs.
    wave.packs = std::min((frame + FramesPerPack - 1) / FramesPerPack, cdg::MaxTrackPacks);
    return wave;
}

}  // namespace lyrics
