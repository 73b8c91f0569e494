// Seek latency of the player's transport: random jumps over a five-minute track, each
// rebuilding the screen (restore a checkpoint, decode up to 3000 packs) and repainting
// it, as the position slider does. The peer is the rebuild without checkpoints: decoding
// from the first pack to the target.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "bench/MixedStream.h"
#include "cdg/PackDecoder.h"
#include "cdg/Renderer.h"
#include "platform/audio/AudioEngine.h"
#include "player/engine/TrackImages.h"
#include "player/engine/Transport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Repaints as the window does them: a request marks the picture for the next paint (the
// window system folds many requests into one), and the paint draws the visible window at
// zoom 2.
class PaintingHost final : public engine::TransportHost {
public:
    void Watch(const cdg::DisplayState& display) { display_ = &display; }
    void ShowPosition(int, bool, std::optional<int>) override {}
    void ShowSoundValues(const engine::SoundValues&) override {}
    void ShowSettingText(engine::SoundSetting, const std::string&) override {}
    void ShowStatusText(const std::string&) override {}
    void TrackClosed() override {}
    void PaintDisplay() override { dirty_ = true; }
    void PaintIfAsked() {
        if (dirty_) {
            pixels_ += cdg::RenderVisible(*display_, 2).rgb.size();
            dirty_ = false;
        }
    }
    int NearestZoom() override { return 2; }

private:
    const cdg::DisplayState* display_ = nullptr;
    bool dirty_ = false;
    std::size_t pixels_ = 0;
};

struct Figures {
    double meanMs;
    double p99Ms;
    double worstMs;
};

Figures Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size()),
            ms[ms.size() * 99 / 100], ms.back()};
}

}  // namespace

int main() {
    const std::vector<cdg::Pack> stream = bench::MakeMixedStream();
    engine::TrackMedia media;
    std::vector<std::uint8_t> bytes(stream.size() * cdg::PackBytes);
    std::memcpy(bytes.data(), stream.data(), bytes.size());
    media.packs.Append(std::make_shared<engine::MemoryPacks>(std::move(bytes)));
    engine::MediaSegment silence;
    silence.kind = engine::DataSegment;
    silence.lengthMs = bench::MixedStreamSeconds * 1000;
    silence.data =
        std::make_shared<const engine::SilenceImage>(176400ull * bench::MixedStreamSeconds);
    media.segments.push_back(silence);
    media.totalMs = silence.lengthMs;

    audio::AudioEngine player;  // no device: position and state only
    PaintingHost painter;
    engine::Transport measured(player, painter, nullptr);
    painter.Watch(measured.Display());
    measured.OpenMedia(std::move(media), "mixed");
    // One pass through the track leaves its checkpoints, as a first play does.
    measured.SeekBySlider(bench::MixedStreamSeconds * 1000 - 1);

    std::mt19937 random(2024);
    std::vector<int> targets(1000);
    for (int& target : targets) {
        target =
            static_cast<int>(random() % static_cast<unsigned>(bench::MixedStreamSeconds * 1000));
    }
    std::vector<double> ours;
    std::vector<double> rebuilds;  // the jump alone, without the repaint
    for (const int target : targets) {
        const auto start = Clock::now();
        measured.SeekBySlider(target);
        const auto rebuilt = Clock::now();
        painter.PaintIfAsked();
        ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        rebuilds.push_back(std::chrono::duration<double, std::milli>(rebuilt - start).count());
    }

    std::vector<double> naive;
    cdg::DisplayState state;
    cdg::PackDecoder decoder(state);
    for (const int target : targets) {
        const auto start = Clock::now();
        const std::int64_t last = 3 * static_cast<std::int64_t>(target) / 10;
        for (std::int64_t p = 1; p <= last; ++p) {
            decoder.ShowCode(static_cast<std::int32_t>(p), stream[static_cast<std::size_t>(p - 1)]);
        }
        (void)cdg::RenderVisible(state, 2);
        naive.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    const Figures a = Summarise(ours);
    const Figures b = Summarise(naive);
    const Figures r = Summarise(rebuilds);
    std::printf(
        "1000 random jumps over a 5-minute track, screen rebuilt and repainted at zoom 2:\n");
    std::printf("  transport (checkpoints)   mean %.3f ms   99th %.3f ms   worst %.3f ms\n",
                a.meanMs, a.p99Ms, a.worstMs);
    std::printf("    of which the jump alone mean %.3f ms   99th %.3f ms   worst %.3f ms\n",
                r.meanMs, r.p99Ms, r.worstMs);
    std::printf("  decode from pack 1        mean %.3f ms   99th %.3f ms   worst %.3f ms\n",
                b.meanMs, b.p99Ms, b.worstMs);
    std::printf("  ratio (ours / from pack 1) mean %.3f   worst %.3f\n", a.meanMs / b.meanMs,
                a.worstMs / b.worstMs);
    return 0;
}
