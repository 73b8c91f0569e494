// Key, speed, volume and balance through the offline pipeline (what gstool audio render
// writes), measured on the result.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/OfflineRender.h"
#include "tests/support/TestFiles.h"

namespace {

// The rendered WAV in memory, written out whole once it is complete.
class WavInMemory final : public audio::WavOutput {
public:
    void Append(std::span<const std::uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // Overwrites bytes already appended, such as a header filled in once the data length is known;
    // the copy does not grow the buffer, so offset plus size must lie within what has been
    // appended.
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    void Save(const std::string& path) const { testing_support::WriteBytes(path, bytes_); }

private:
    testing_support::Bytes bytes_;
};

class Render : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing_support::MakeSine(dir.File("a440.wav"), 440, 10)); }
    // Renders a440.wav into memory, writes it to out.wav, and reads it back as interleaved
    // samples; EXPECT_GT lets a failed render go on and be caught by the measurements.
    std::vector<std::int16_t> Rendered(const audio::RenderSettings& settings) {
        const std::string out = dir.File("out.wav");
        WavInMemory wav;
        EXPECT_GT(audio::RenderToWav(dir.File("a440.wav"), wav, settings), 0);
        wav.Save(out);
        return testing_support::ReadWavSamples(out);
    }
    // Samples are interleaved stereo at 44100 Hz, so 882000 samples are 441000 frames, which is 10
    // s.
    static double Seconds(const std::vector<std::int16_t>& samples) {
        return samples.size() / 2 / 44100.0;
    }
    // Takes every second sample from the channel's offset and divides by the frame count, scaled
    // to full scale 32768, so a full-scale sine gives about 0.707.
    static double Rms(const std::vector<std::int16_t>& samples, int channel) {
        double sum = 0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        return std::sqrt(sum / (samples.size() / 2.0)) / 32768.0;
    }
    testing_support::TempDir dir;
};

TEST_F(Render, KeyRaisesThePitchAndKeepsTheLength) {
    // Two semitones up from 440 Hz is 440·2^(2/12) ≈ 493.88 Hz.
    const auto samples = Rendered({2, 0, 100, 0});
    EXPECT_NEAR(testing_support::ToneFrequency(samples, 0, 1, 9), 493.88, 493.88 * 0.01);
    EXPECT_NEAR(Seconds(samples), 10.0, 0.1);
}

TEST_F(Render, SpeedShortensAndKeepsThePitch) {
    // Speed 20 plays 1.2 times as fast, so 10 s becomes about 8.33 s.
    const auto samples = Rendered({0, 20, 100, 0});
    EXPECT_NEAR(Seconds(samples), 10.0 / 1.2, 10.0 / 1.2 * 0.01);
    EXPECT_NEAR(testing_support::ToneFrequency(samples, 0, 1, 7), 440, 4.4);
}

TEST_F(Render, NormalSettingsChangeNothing) {
    const auto original = testing_support::ReadWavSamples(dir.File("a440.wav"));
    const auto samples = Rendered({});
    ASSERT_EQ(samples.size(), original.size());
    // The stretcher passes audio through untouched; only its first and last window (about
    // 25 ms) fade in and out.
    const std::size_t edge = 2 * 2048;
    int worst = 0;
    for (std::size_t i = edge; i + edge < samples.size(); ++i) {
        worst = std::max(worst, std::abs(samples[i] - original[i]));
    }
    EXPECT_LE(worst, 1);
}

TEST_F(Render, VolumeAndBalanceSetTheChannels) {
    // The left channel at the default settings is the reference level for both channels.
    const double full = Rms(Rendered({}), 0);
    struct Case {
        double volume, balance;
        double left, right;  // relative levels
    };
    // Balance ±50 silences the other side, and −25 leaves the right at half. The 0.25 expected at
    // volume 50 is (50/100) squared.
    const Case cases[] = {
        {100, -50, 1, 0}, {100, 50, 0, 1}, {100, -25, 1, 0.5}, {0, 0, 0, 0}, {50, 0, 0.25, 0.25}};
    for (const Case& c : cases) {
        const auto samples = Rendered({0, 0, c.volume, c.balance});
        EXPECT_NEAR(Rms(samples, 0) / full, c.left, 0.01) << c.volume << " " << c.balance;
        EXPECT_NEAR(Rms(samples, 1) / full, c.right, 0.01) << c.volume << " " << c.balance;
    }
}

}  // namespace
