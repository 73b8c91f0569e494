// Our decoder against ffmpeg's on the ground where both follow the same rules: memory
// presets in runs of 16, colour table loads and tile blocks (normal and XOR, channel 0,
// inside the grid). ffmpeg emits one frame per graphics pack: the memory after that pack.

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <random>
#include <vector>

#include "cdg/PackDecoder.h"
#include "cdg/Renderer.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using cdg::Pack;
using testing_support::GraphicsPack;
using testing_support::TilePack;

// Builds a random stream inside the shared rules: about 3 choices in 100 add a whole run of 16
// presets with repeats 0 to 15, 7 in 100 a low or high colour load of 16 random 6-bit bytes, the
// rest a normal or XOR tile in the grid with colours 0 to 15 (channel 0) and 12 random 6-bit
// lines.
std::vector<Pack> ComparableStream(unsigned seed, int length) {
    std::mt19937 random(seed);
    const auto below = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    std::vector<Pack> packs;
    while (static_cast<int>(packs.size()) < length) {
        const int choice = below(100);
        if (choice < 3) {
            const int colour = below(16);
            for (int repeat = 0; repeat < 16; ++repeat) {
                packs.push_back(GraphicsPack(1, {colour, repeat}));
            }
        } else if (choice < 10) {
            Pack pack = GraphicsPack(static_cast<std::uint8_t>(30 + below(2)));
            for (int k = 0; k < 16; ++k) {
                pack[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>(below(64));
            }
            packs.push_back(pack);
        } else {
            Pack pack = TilePack(below(2) == 1, below(16), below(16), below(18), below(50), 0);
            for (int k = 0; k < 12; ++k) {
                pack[static_cast<std::size_t>(8 + k)] = static_cast<std::uint8_t>(below(64));
            }
            packs.push_back(pack);
        }
    }
    // A run of 16 presets can overshoot length; cutting back keeps exactly length packs.
    packs.resize(static_cast<std::size_t>(length));
    return packs;
}

TEST(FfmpegAgreement, EveryFrameOfTheComparableSubsetMatches) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    testing_support::TempDir dir;
    // One whole memory, 300 by 216 pixels of rgb24, per frame.
    constexpr std::size_t FrameBytes = 300 * 216 * 3;
    for (const unsigned seed : {1u, 2u, 3u}) {
        const std::vector<Pack> packs = ComparableStream(seed, 400);
        const std::string path = dir.File("stream" + std::to_string(seed) + ".cdg");
        testing_support::WriteBytes(path, testing_support::Concat(packs));

        // passthrough keeps ffmpeg from dropping or duplicating frames, so frame k belongs to pack
        // k + 1.
        const auto result = testing_support::Run(
            ffmpeg.toStdString(), {"-v", "error", "-i", path, "-fps_mode", "passthrough", "-f",
                                   "rawvideo", "-pix_fmt", "rgb24", "-"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_EQ(result.out.size(), packs.size() * FrameBytes);

        cdg::DisplayState state;
        cdg::PackDecoder decoder(state);
        for (std::size_t k = 0; k < packs.size(); ++k) {
            // Numbered from 1 like a stream read from its start; the memory after each pack must
            // equal frame k byte for byte.
            decoder.ShowCode(static_cast<std::int32_t>(k + 1), packs[k]);
            const cdg::RgbImage ours = cdg::RenderMemory(state);
            const auto theirs = std::string_view(result.out).substr(k * FrameBytes, FrameBytes);
            ASSERT_TRUE(std::equal(ours.rgb.begin(), ours.rgb.end(),
                                   reinterpret_cast<const std::uint8_t*>(theirs.data())))
                << "seed " << seed << ", pack " << k + 1;
        }
    }
}

}  // namespace
