// Decoding every kind of audio file the player opens, from files and from memory.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundDecoder.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;

// Reads up to 4096 frames a call until Read gives 0, interleaving left and right, so the result
// holds twice the frame count.
std::vector<float> DecodeAll(audio::SoundDecoder& decoder) {
    std::vector<float> left(4096), right(4096), all;
    while (const std::size_t got = decoder.Read(left.data(), right.data(), left.size())) {
        for (std::size_t i = 0; i < got; ++i) {
            all.push_back(left[i]);
            all.push_back(right[i]);
        }
    }
    return all;
}

class AudioFiles : public ::testing::Test {
protected:
    // Makes one 7.3 s, 440 Hz sine in each of the five formats, once for the whole suite; the
    // static dir_ keeps them for every test until TearDownTestSuite.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<testing_support::TempDir>();
        for (const char* extension : {"mp3", "ogg", "flac", "wav", "mp4"}) {
            ASSERT_TRUE(testing_support::MakeSine(File(extension), 440, 7.3)) << extension;
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }
    // Gives the path of tone.<extension> inside dir_, which is only set between suite setup and
    // teardown.
    static std::string File(const std::string& extension) {
        return dir_->File(std::string("tone.") + extension);
    }

    static std::unique_ptr<testing_support::TempDir> dir_;
};
std::unique_ptr<testing_support::TempDir> AudioFiles::dir_;

// The length is what the decoder gives out, however the container states it: a gapless
// MP3's encoder delay and padding are no part of it, an MP4's AAC padding is.
TEST_F(AudioFiles, LengthsAreTheDecodedLengths) {
    audio::AudioEngine engine;
    for (const char* extension : {"mp3", "ogg", "flac", "wav", "mp4"}) {
        auto decoder = audio::SoundDecoder::OpenFile(File(extension), 44100);
        ASSERT_TRUE(decoder) << extension;
        // MeasureFrames must equal the frames DecodeAll yields, counted as half of the interleaved
        // size.
        const std::int64_t measured = decoder->MeasureFrames();
        EXPECT_EQ(measured, static_cast<std::int64_t>(DecodeAll(*decoder).size() / 2)) << extension;
        // FileDuration is compared in milliseconds: frames / 44.1, rounded, so 321930 frames give
        // 7300.
        EXPECT_EQ(engine.FileDuration(File(extension)),
                  std::llround(static_cast<double>(measured) / 44.1))
            << extension;
        if (std::string(extension) != "mp4") {
            // 7.3 × 44100 = 321930 frames exactly; MP4 is left out here because its AAC padding is
            // counted in its length.
            EXPECT_EQ(measured, 7.3 * 44100) << extension;
        }
    }
}

// A MemorySound of the file's bytes must decode to the same frame count and the same samples; MP4
// is not among the formats checked.
TEST_F(AudioFiles, MemoryImagesDecodeLikeTheirFiles) {
    for (const char* extension : {"mp3", "ogg", "flac", "wav"}) {
        auto fromFile = audio::SoundDecoder::OpenFile(File(extension), 44100);
        const Bytes bytes = testing_support::ReadBytes(File(extension));
        auto fromMemory = audio::SoundDecoder::OpenMemory(
            std::make_shared<const audio::MemorySound>(bytes), 44100);
        ASSERT_TRUE(fromFile && fromMemory) << extension;
        EXPECT_EQ(fromFile->MeasureFrames(), fromMemory->MeasureFrames()) << extension;
        const std::vector<float> a = DecodeAll(*fromFile);
        const std::vector<float> b = DecodeAll(*fromMemory);
        EXPECT_EQ(a, b) << extension;
        EXPECT_NEAR(static_cast<double>(a.size()) / 2 / 44100, 7.3, 0.03) << extension;
    }
}

TEST_F(AudioFiles, SeeksLandOnTheExactFrame) {
    for (const char* extension : {"flac", "wav", "ogg", "mp3"}) {
        auto whole = audio::SoundDecoder::OpenFile(File(extension), 44100);
        ASSERT_TRUE(whole);
        const std::vector<float> all = DecodeAll(*whole);
        // The last offset plus 8192 frames reaches 308192, inside the 321930 frames, so the full
        // read is expected.
        for (const std::int64_t frame : {0, 12345, 150000, 300000}) {
            auto decoder = audio::SoundDecoder::OpenFile(File(extension), 44100);
            decoder->Seek(frame);
            std::vector<float> left(8192), right(8192);
            ASSERT_EQ(decoder->Read(left.data(), right.data(), left.size()), left.size());
            // Lossy decoders settle within a frame or two after a jump; compare past that.
            const std::size_t settle =
                std::string(extension) == "mp3" || std::string(extension) == "ogg" ? 4096 : 0;
            double worst = 0;
            // Left samples from the seek are compared with the whole decode at index 2 × (frame +
            // i), skipping the first 4096 frames for MP3 and Ogg only.
            for (std::size_t i = settle; i < left.size(); ++i) {
                worst =
                    std::max(worst, static_cast<double>(std::fabs(
                                        left[i] - all[2 * (static_cast<std::size_t>(frame) + i)])));
            }
            EXPECT_LT(worst, 0.01) << extension << " at " << frame;
        }
    }
}

TEST(AudioInput, DamagedFilesAreMeasuredAsUnusableOrShorter) {
    testing_support::TempDir dir;
    Bytes noise(50000);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // A fixed pattern derived from each index, so the noise file is the same on every run.
        noise[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    testing_support::WriteBytes(dir.File("noise.mp3"), noise);
    testing_support::WriteBytes(dir.File("empty.ogg"), {});
    ASSERT_TRUE(testing_support::MakeSine(dir.File("tone.mp3"), 440, 6));
    Bytes half = testing_support::ReadBytes(dir.File("tone.mp3"));
    // The first half of a 6 s MP3's bytes is expected to decode to about 3 s, within 0.2 s.
    half.resize(half.size() / 2);
    testing_support::WriteBytes(dir.File("half.mp3"), half);

    audio::AudioEngine engine;
    // Noise, an empty file and a missing one all give a duration of 0 or less, and the noise is
    // refused from memory too.
    EXPECT_LE(engine.FileDuration(dir.File("noise.mp3")), 0);
    EXPECT_LE(engine.FileDuration(dir.File("empty.ogg")), 0);
    EXPECT_LE(engine.FileDuration(dir.File("missing.wav")), 0);
    EXPECT_FALSE(engine.LoadMemory(std::make_shared<const audio::MemorySound>(noise)));
    // A truncated file still plays what it holds.
    auto decoder = audio::SoundDecoder::OpenFile(dir.File("half.mp3"), 44100);
    ASSERT_TRUE(decoder);
    const double seconds = static_cast<double>(DecodeAll(*decoder).size()) / 2 / 44100;
    EXPECT_NEAR(seconds, 3.0, 0.2);
}

TEST(AudioInput, StreamsThatChangeChannelsMidwayDecodeWhole) {
    // MP3 frames may switch between mono and stereo; two raw streams back to back do.
    testing_support::TempDir dir;
    // These ffmpeg options drop the Xing header and ID3v2 tag, so joined streams have no header
    // between them.
    const std::vector<std::string> raw = {"-write_xing", "0", "-id3v2_version", "0", "-f", "mp3"};
    for (const auto& [name, channels] :
         {std::pair{"mono.mp3", "1"}, std::pair{"stereo.mp3", "2"}}) {
        std::vector<std::string> args = {"-f",  "lavfi",
                                         "-i",  "sine=frequency=440:sample_rate=44100:duration=1",
                                         "-ac", channels};
        args.insert(args.end(), raw.begin(), raw.end());
        args.push_back(dir.File(name));
        ASSERT_TRUE(testing_support::Ffmpeg(args));
    }
    Bytes both = testing_support::ReadBytes(dir.File("stereo.mp3"));
    const Bytes mono = testing_support::ReadBytes(dir.File("mono.mp3"));
    // Stereo then mono, one second each; decoding about 2 s shows the decoder goes on past the
    // switch in channel count.
    both.insert(both.end(), mono.begin(), mono.end());
    auto decoder =
        audio::SoundDecoder::OpenMemory(std::make_shared<const audio::MemorySound>(both), 44100);
    ASSERT_TRUE(decoder);
    EXPECT_NEAR(static_cast<double>(DecodeAll(*decoder).size()) / 2 / 44100, 2.0, 0.1);
}

}  // namespace
