// Renders a sound through the playback pipeline with key and speed turned on and off while
// it plays, writes what would be heard as a WAV, and shows that the joins leave no mark:
// near each join, the largest step from one sample to the next (a click is a large one) and
// the quietest 10 ms (a gap is a quiet one), beside the same figures of the same stretch of
// the sound played unchanged.
//
//   bench_key_switch IN OUT.wav
//
// 0-2 s normal, 2-4 s key +2, 4-6 s normal, 6-8 s speed +20 %, then normal to the end.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/audio/OfflineRender.h"
#include "platform/audio/SoundPipeline.h"

namespace {

struct Change {
    double seconds;  // of output
    int key;
    double speed;
};
constexpr Change Changes[] = {{2, 2, 0}, {4, 0, 0}, {6, 0, 20}, {8, 0, 0}};
constexpr int Rate = audio::RenderRate;

double Rms(const std::vector<float>& left, std::size_t start, std::size_t count) {
    double sum = 0;
    for (std::size_t i = start; i < start + count && i < left.size(); ++i) {
        sum += static_cast<double>(left[i]) * left[i];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_key_switch IN OUT.wav\n");
        return 2;
    }
    auto decoder = audio::SoundDecoder::OpenFile(argv[1], Rate);
    if (!decoder) {
        std::fprintf(stderr, "%s: not a sound\n", argv[1]);
        return 1;
    }
    audio::SoundPipeline pipeline(std::move(decoder), 0, 0);
    std::vector<float> left, right;
    std::vector<std::size_t> joins;
    std::vector<double> joinSources;  // the source frame heard at each join
    audio::SoundBlock block;
    std::size_t next = 0;
    for (;;) {
        if (next < std::size(Changes) && left.size() >= Changes[next].seconds * Rate) {
            pipeline.SetKey(Changes[next].key);
            pipeline.SetSpeed(Changes[next].speed);
            joins.push_back(left.size());
            joinSources.push_back(block.firstSource +
                                  block.step * static_cast<double>(block.frames));
            ++next;
        }
        if (!pipeline.Produce(512, block)) {
            break;
        }
        for (std::size_t i = 0; i < block.frames; ++i) {
            left.push_back(block.samples[2 * i]);
            right.push_back(block.samples[2 * i + 1]);
        }
    }

    std::string data;
    for (std::size_t i = 0; i < left.size(); ++i) {
        for (const float sample : {left[i], right[i]}) {
            const auto pcm = static_cast<std::int16_t>(
                std::clamp(std::lround(sample * 32767.0f), -32768L, 32767L));
            data.push_back(static_cast<char>(pcm & 0xFF));
            data.push_back(static_cast<char>((pcm >> 8) & 0xFF));
        }
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << audio::PcmWavHeader(data.size(), Rate) << data;

    // The sound unchanged, for the quietest stretches the music itself has.
    audio::SoundPipeline plain(audio::SoundDecoder::OpenFile(argv[1], Rate), 0, 0);
    std::vector<float> unchanged;
    while (plain.Produce(4096, block)) {
        for (std::size_t i = 0; i < block.frames; ++i) {
            unchanged.push_back(block.samples[2 * i]);
        }
    }

    std::printf(
        "%s: %.2f s, the joins from 20 ms before to 50 ms after, the music unchanged at\n"
        "the same place beside them (left channel, full scale 1):\n",
        argv[2], static_cast<double>(left.size()) / Rate);
    // Near a join: from 20 ms before it to 50 ms after.
    const auto quietest = [](const std::vector<float>& sound, std::size_t join) {
        const std::size_t window = Rate / 100;
        const std::size_t from = join > Rate / 50 ? join - Rate / 50 : 0;
        double least = 1e9;
        for (std::size_t i = from; i + window <= std::min(sound.size(), join + Rate / 20);
             i += window / 4) {
            least = std::min(least, Rms(sound, i, window));
        }
        return least;
    };
    const auto steepest = [](const std::vector<float>& sound, std::size_t join) {
        const std::size_t from = join > Rate / 50 ? join - Rate / 50 : 1;
        double step = 0;
        for (std::size_t i = std::max<std::size_t>(from, 1);
             i < std::min(sound.size(), join + Rate / 20); ++i) {
            step = std::max(step, std::fabs(static_cast<double>(sound[i]) - sound[i - 1]));
        }
        return step;
    };
    std::printf("  %-36s %22s %22s\n", "", "largest step: ours/music",
                "quietest 10 ms: ours/music");
    for (std::size_t k = 0; k < joins.size(); ++k) {
        const auto there = static_cast<std::size_t>(joinSources[k]);
        char what[64];
        std::snprintf(what, sizeof what, "join at %5.2f s (then key %+d, speed %+.0f%%)",
                      static_cast<double>(joins[k]) / Rate, Changes[k].key, Changes[k].speed);
        std::printf("  %-36s %10.4f / %.4f %13.4f / %.4f\n", what, steepest(left, joins[k]),
                    steepest(unchanged, there), quietest(left, joins[k]),
                    quietest(unchanged, there));
    }
    return 0;
}
