// The outline of a sound for the Lyrics tab's timeline: a column a pack, quiet where the
// sound is quiet and full where it is loud, and nothing for what is not a sound.

#include <gtest/gtest.h>

#include "author/lyrics/Waveform.h"
#include "tests/support/TestFiles.h"

namespace {

// One second of silence, then one of a square wave at nine tenths of full scale.
testing_support::Bytes QuietThenLoud() {
    testing_support::Bytes audio;
    for (int frame = 0; frame < 2 * 44100; ++frame) {
        const std::int16_t sample =
            frame < 44100 ? 0 : static_cast<std::int16_t>((frame / 50) % 2 == 0 ? 29490 : -29490);
        for (int channel = 0; channel < 2; ++channel) {
            audio.push_back(static_cast<std::uint8_t>(sample & 0xFF));
            audio.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
        }
    }
    return testing_support::WavFileBytes(audio);
}

TEST(Waveform, AColumnAPackQuietWhereTheSoundIsQuiet) {
    testing_support::TempDir dir;
    const std::string sound = dir.File("sound.wav");
    testing_support::WriteBytes(sound, QuietThenLoud());
    const auto wave = lyrics::OutlineSound(sound);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->packs, 600);
    EXPECT_EQ(wave->packsPerColumn, 1);
    ASSERT_EQ(wave->Columns(), 600u);
    // Away from the edge, where resampling smears the step.
    for (std::size_t column : {0u, 150u, 290u}) {
        EXPECT_EQ(wave->low[column], 0) << column;
        EXPECT_EQ(wave->high[column], 0) << column;
    }
    for (std::size_t column : {310u, 450u, 599u}) {
        EXPECT_GT(wave->high[column], 100) << column;
        EXPECT_LT(wave->low[column], -100) << column;
    }

    EXPECT_FALSE(lyrics::OutlineSound(sound, [] { return true; }));
    const std::string text = dir.File("text.mp3");
    testing_support::WriteBytes(text, testing_support::Bytes(5000, 'x'));
    EXPECT_FALSE(lyrics::OutlineSound(text));
}

}  // namespace
