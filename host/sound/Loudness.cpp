#include "host/sound/Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "platform/audio/MeasureOnlyPlayer.h"
#include "platform/audio/SoundDecoder.h"
#include "player/engine/TrackLoader.h"
#include "player/engine/TrackPaths.h"

namespace hostsound {
namespace {

// The loader asks the audio component how long each sound lasts, to balance the graphics
// against it; a measure of loudness decodes every sound to its end anyway, so a sound that
// opens is given a nominal length instead of being decoded twice. Only the lengths are
// wrong, and only the silence the loader would add after short audio (which the gates leave
// out) depends on them.
class ProbingPlayer final : public audio::MeasureOnlyPlayer {
public:
    static constexpr int NominalMs = 10 * 60 * 1000;

    int FileDuration(const std::string& path) override {
        return audio::SoundDecoder::OpenFile(path, LoudnessRate) ? NominalMs : 0;
    }
    int MemoryDuration(const audio::SoundBytes& bytes) override {
        return bytes && audio::SoundDecoder::OpenMemory(bytes, LoudnessRate) ? NominalMs : 0;
    }
};

struct MeterDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDeleter>;

constexpr std::size_t BlockFrames = 8192;

// Feeds one decoded sound to the meter; the frames fed.
std::int64_t Feed(audio::SoundDecoder& decoder, ebur128_state* meter) {
    std::vector<float> left(BlockFrames), right(BlockFrames), both(2 * BlockFrames);
    std::int64_t frames = 0;
    for (;;) {
        const std::size_t got = decoder.Read(left.data(), right.data(), BlockFrames);
        if (got == 0) {
            return frames;
        }
        for (std::size_t i = 0; i < got; ++i) {
            both[2 * i] = left[i];
            both[2 * i + 1] = right[i];
        }
        ebur128_add_frames_float(meter, both.data(), got);
        frames += static_cast<std::int64_t>(got);
    }
}

LoudnessResult MeasureLoudnessAt(const std::string& path, int rate) {
    audio::QuietFfmpegLogs();
    ProbingPlayer player;
    engine::TrackMedia media;
    engine::TrackLoader loader(player, media);
    LoudnessResult result;
    result.problem = loader.AddMedia(path);
    if (!result.problem.empty()) {
        return result;
    }
    if (media.segments.empty()) {
        result.problem = path + ": no sound to measure";
        return result;
    }
    Meter meter(
        ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!meter) {
        result.problem = "the loudness meter could not start";
        return result;
    }
    std::int64_t frames = 0;
    for (const engine::MediaSegment& segment : media.segments) {
        std::unique_ptr<audio::SoundDecoder> decoder =
            segment.kind == engine::FileSegment
                ? audio::SoundDecoder::OpenFile(segment.path, rate)
                : audio::SoundDecoder::OpenMemory(segment.data, rate);
        if (!decoder) {
            result.problem = segment.kind == engine::FileSegment
                                 ? engine::InvalidFormatMessage(segment.path)
                                 : "Invalid file format: a sound inside " + path;
            return result;
        }
        frames += Feed(*decoder, meter.get());
    }
    Loudness loudness;
    loudness.seconds = static_cast<double>(frames) / rate;
    double lufs = -HUGE_VAL;
    if (ebur128_loudness_global(meter.get(), &lufs) == EBUR128_SUCCESS && std::isfinite(lufs)) {
        loudness.lufs = lufs;
    }
    double peak = 0;
    for (unsigned channel = 0; channel < 2; ++channel) {
        double channelPeak = 0;
        if (ebur128_true_peak(meter.get(), channel, &channelPeak) == EBUR128_SUCCESS) {
            peak = std::max(peak, channelPeak);
        }
    }
    loudness.truePeakDbtp = peak > 1e-10 ? 20 * std::log10(peak) : -200;
    result.loudness = loudness;
    return result;
}

}  // namespace

LoudnessResult MeasureLoudness(const std::string& path) {
    try {
        return MeasureLoudnessAt(path, LoudnessRate);
    } catch (const std::exception& error) {
        // Out of memory, or a file that failed between its checks and its reading.
        LoudnessResult result;
        result.problem = path + ": " + error.what();
        return result;
    }
}

double LevellingGainDb(const Loudness& measured, double targetLufs, double ceilingDbtp) {
    if (!measured.lufs) {
        return 0;
    }
    // Towards the target, and no further than keeps the true peak under the ceiling: a track
    // whose peaks already pass it is turned down until they do not.
    const double gain = std::min(targetLufs - *measured.lufs, ceilingDbtp - measured.truePeakDbtp);
    return std::clamp(gain, audio::MinGainDb, audio::MaxGainDb);
}

}  // namespace hostsound
