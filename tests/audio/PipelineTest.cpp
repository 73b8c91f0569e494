// The pipeline turning key and speed on and off in the middle of a sound: the sound goes
// from the decoder at normal settings, through the stretcher otherwise, and the joins leave
// no gap, no click and no break in the source positions that drive the picture.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SoundPipeline.h"
#include "tests/support/TestFiles.h"

namespace {

struct Played {
    std::vector<float> left;
    std::vector<audio::SoundBlock> blocks;  // samples dropped, positions kept
    std::vector<bool> stretching;           // per block
    std::vector<std::size_t> joins;         // frames played when a setting changed
};

// Plays `seconds` of output at the pipeline's present settings.
void PlayFor(audio::SoundPipeline& pipeline, double seconds, Played& played) {
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    std::size_t done = 0;
    audio::SoundBlock block;
    while (done < frames && pipeline.Produce(std::min<std::size_t>(1024, frames - done), block)) {
        for (std::size_t i = 0; i < block.frames; ++i) {
            played.left.push_back(block.samples[2 * i]);
        }
        done += block.frames;
        played.stretching.push_back(pipeline.Stretching());
        block.samples.clear();
        played.blocks.push_back(block);
    }
}

TEST(Pipeline, KeyAndSpeedTurnOnAndOffWithoutAGapOrAClick) {
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::MakeSine(dir.File("a440.wav"), 440, 12));
    const auto source = testing_support::ReadWavSamples(dir.File("a440.wav"));
    audio::SoundPipeline pipeline(audio::SoundDecoder::OpenFile(dir.File("a440.wav"), 44100), 0, 0);
    Played played;
    const auto change = [&](int key, double speed) {
        played.joins.push_back(played.left.size());
        pipeline.SetKey(key);
        pipeline.SetSpeed(speed);
    };
    PlayFor(pipeline, 1.5, played);
    EXPECT_FALSE(played.stretching.back());  // normal settings: straight from the decoder
    change(2, 0);
    PlayFor(pipeline, 1.5, played);
    EXPECT_TRUE(played.stretching.back());
    change(0, 0);
    PlayFor(pipeline, 1.5, played);
    EXPECT_FALSE(played.stretching.back());  // back on the source
    change(0, 25);
    PlayFor(pipeline, 1.5, played);
    change(0, 0);
    PlayFor(pipeline, 1.5, played);
    ASSERT_FALSE(played.stretching.back());

    // No click: the tone (amplitude 0.088, at most 494 Hz) moves at most 0.0062 a frame; a
    // jump at a join would move far more.
    double steepest = 0;
    for (std::size_t i = 1; i < played.left.size(); ++i) {
        steepest =
            std::max(steepest, std::fabs(static_cast<double>(played.left[i]) - played.left[i - 1]));
    }
    EXPECT_LT(steepest, 0.01);
    // No gap: the tone holds its level (0.0625) through every 10 ms around each join.
    for (const std::size_t join : played.joins) {
        for (std::size_t start = join - 441; start < join + 4410; start += 441) {
            double sum = 0;
            for (std::size_t i = start; i < start + 441; ++i) {
                sum += static_cast<double>(played.left[i]) * played.left[i];
            }
            EXPECT_GT(std::sqrt(sum / 441), 0.04) << "join at " << join << ", frame " << start;
        }
    }
    // The positions run on: each block starts where the one before ended. Where the source
    // takes over from the stretcher at another speed, it may join a little way off, where it
    // matches what was heard (at most 10 ms: three packs of picture).
    int moved = 0;
    for (std::size_t k = 1; k < played.blocks.size(); ++k) {
        const audio::SoundBlock& before = played.blocks[k - 1];
        const double gap = played.blocks[k].firstSource -
                           (before.firstSource + before.step * static_cast<double>(before.frames));
        if (std::fabs(gap) > 1.0) {
            ++moved;
            EXPECT_LE(std::fabs(gap), 441) << "block " << k;
        }
    }
    EXPECT_LE(moved, 1);
    // Back on the source, what is heard is the source frame the position names.
    const audio::SoundBlock& last = played.blocks.back();
    const std::size_t lastStart = played.left.size() - last.frames;
    for (std::size_t i = 0; i < last.frames; ++i) {
        const auto frame = static_cast<std::size_t>(last.firstSource) + i;
        ASSERT_NEAR(played.left[lastStart + i], source[2 * frame] / 32768.0, 1e-4) << i;
    }
    // 1.5 s at +25 % moved the source on by 1.875 s; the rest at normal speed.
    EXPECT_NEAR(last.firstSource + static_cast<double>(last.frames), (6 + 1.875) * 44100, 441);
}

}  // namespace
