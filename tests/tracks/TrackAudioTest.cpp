// Any sound the player plays gives a track its audio: a WAV of CD audio as it is, anything
// else converted to one through the playback pipeline.

#include <gtest/gtest.h>

#include <filesystem>

#include "author/tracks/TrackAudio.h"
#include "cdg/BinaryFile.h"
#include "cdg/WavFile.h"
#include "tests/support/TestFiles.h"

namespace {

using tracks::AudioUse;

// The bar as a progress window would show it.
struct Bar final : tracks::TrackProgress {
    // Records the label, the upper end of the range and the last value set, ignoring where the
    // range starts.
    void ShowSource(std::string_view text) override { label = text; }
    void SetRange(std::int64_t, std::int64_t to) override { last = to; }
    void SetValue(std::int64_t value) override { reached = value; }
    std::string label;
    std::int64_t last = 0;
    // -1 shows that SetValue was never called.
    std::int64_t reached = -1;
};

TEST(TrackAudio, EverySoundThePlayerPlaysBecomesCdAudio) {
    testing_support::TempDir dir;
    // Generates a 3-second 440 Hz tone at 48000 Hz with ffmpeg's lavfi source. The format
    // arguments then set the sample rate, channels or sample format before the output name.
    const auto sine = [&](const std::string& name, std::vector<std::string> format) {
        std::vector<std::string> args = {"-f", "lavfi", "-i",
                                         "sine=frequency=440:sample_rate=48000:duration=3"};
        args.insert(args.end(), format.begin(), format.end());
        args.push_back(dir.File(name));
        EXPECT_TRUE(testing_support::Ffmpeg(args)) << name;
        return dir.File(name);
    };
    // Only the 44100 Hz stereo WAV with ffmpeg's default 16-bit samples is used as it is. A
    // different container, sample rate or channel count, or float samples, each need conversion.
    const struct {
        std::string path;
        AudioUse use;
    } cases[] = {
        {sine("cd.wav", {"-ar", "44100", "-ac", "2"}), AudioUse::AsItIs},
        {sine("song.mp3", {"-ar", "44100", "-ac", "2"}), AudioUse::Convert},
        {sine("song.flac", {"-ac", "2"}), AudioUse::Convert},
        {sine("fast.wav", {"-ac", "2"}), AudioUse::Convert},  // 48000 Hz
        {sine("mono.wav", {"-ar", "44100", "-ac", "1"}), AudioUse::Convert},
        {sine("float.wav", {"-ar", "44100", "-ac", "2", "-c:a", "pcm_f32le"}), AudioUse::Convert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(tracks::CheckTrackAudio(c.path), c.use);
        std::filesystem::path converted;
        {
            Bar bar;
            // The TrackAudio lives only in this block, so its destructor runs before the check
            // that the converted file is gone. For an as-is source, continue leaves before any
            // conversion checks.
            const tracks::TrackAudio audio(c.path, &bar);
            EXPECT_EQ(audio.Converted(), c.use == AudioUse::Convert);
            if (!audio.Converted()) {
                EXPECT_EQ(audio.WavPath(), c.path);
                continue;
            }
            converted = audio.WavPath();
            EXPECT_NE(converted, c.path);
            EXPECT_EQ(bar.label, "Converting " + c.path + " to CD audio");
            // The range ends at 3, the tone's length in seconds, and the value reached must be at
            // least 2.
            EXPECT_EQ(bar.last, 3);
            EXPECT_GE(bar.reached, 2);
            // What the WAV reader takes: three seconds of 440 Hz in both channels.
            EXPECT_NEAR(cdg::WavFileCheck(converted).Seconds(), 3.0, 0.05);
            const auto samples = testing_support::ReadWavSamples(converted);
            // Channels 0 and 1 are each measured between 0.5 and 2.5, away from the tone's edges,
            // within 2 Hz.
            EXPECT_NEAR(testing_support::ToneFrequency(samples, 0, 0.5, 2.5), 440, 2);
            EXPECT_NEAR(testing_support::ToneFrequency(samples, 1, 0.5, 2.5), 440, 2);
        }
        EXPECT_FALSE(std::filesystem::exists(converted)) << "the converted file is removed";
    }

    // What the player cannot play is refused with the WAV reader's message.
    testing_support::WriteBytes(dir.File("notes.wav"), testing_support::Bytes(5000, 'x'));
    const struct {
        std::string path;
        std::string_view message;
    } refused[] = {
        {dir.File("notes.wav"), cdg::WavFormatMessage},
        {dir.File("missing.mp3"), cdg::WavMissingMessage},
    };
    for (const auto& c : refused) {
        try {
            tracks::CheckTrackAudio(c.path);
            ADD_FAILURE() << c.path << " was taken";
        } catch (const cdg::FileError& error) {
            EXPECT_EQ(error.what(), c.message) << c.path;
        }
    }
}

}  // namespace
