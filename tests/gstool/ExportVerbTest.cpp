// gstool export: a track as a movie. The frames are checked against gstool render of the
// same track time after the ffmpeg command line decodes them, the sound against the key
// and speed asked for, and failures against the files they must leave alone.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <filesystem>
#include <map>

#include "tests/gstool/GstoolRun.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::Gstool;
using testing_support::ProcessResult;
using testing_support::ReadBytes;

const std::string Demo = std::string(GS_DEMO_DIR) + "/demo.bin";  // 22 s

QImage Load(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
}

// Peak signal to noise ratio of two pictures of the same size, over all three colours.
double Psnr(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) {
        return 0;
    }
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 3; ++i) {
            const double d = p[i] - q[i];
            squares += d * d;
        }
    }
    const double mean = squares / (3.0 * a.width() * a.height());
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

// How close the movie's frame at `movieSeconds` is to gstool render of the track at
// `trackSeconds`, enlarged twice (576 x 384).
double FrameMatch(const testing_support::TempDir& dir, const std::string& movie,
                  double movieSeconds, const std::string& track, double trackSeconds) {
    const std::string frame = dir.File("frame.png");
    const std::string rendered = dir.File("rendered.png");
    EXPECT_TRUE(testing_support::Ffmpeg(
        {"-ss", std::to_string(movieSeconds), "-i", movie, "-frames:v", "1", frame}));
    EXPECT_EQ(Gstool({"render", track, "--time", std::to_string(trackSeconds), "--zoom", "2", "-o",
                      rendered})
                  .exitCode,
              0);
    return Psnr(Load(frame), Load(rendered));
}

// An ffprobe answer, one value a line.
std::string Probe(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"-v", "error", "-of", "csv=p=0"};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::Run("ffprobe", all).out;
}

class ExportVerb : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

TEST_F(ExportVerb, EachContainerHoldsTheTrackScreenForItsWholeLength) {
    struct Case {
        const char* name;
        const char* codecs;
    };
    const Case cases[] = {
        {"demo.mp4", "h264\naac\n"},
        {"demo.mkv", "h264\naac\n"},
        {"demo.webm", "vp9\nopus\n"},
    };
    for (const Case& c : cases) {
        const std::string movie = dir.File(c.name);
        const ProcessResult result = Gstool({"export", Demo, "-o", movie, "--size", "576x384"});
        ASSERT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        EXPECT_NE(result.out.find("576 x 384, 30 fps, 660 frames (0:22.000)"), std::string::npos)
            << result.out;
        EXPECT_EQ(Probe({"-show_entries", "stream=codec_name", movie}), c.codecs) << c.name;
        EXPECT_EQ(Probe({"-select_streams", "v:0", "-count_packets", "-show_entries",
                         "stream=nb_read_packets", movie}),
                  "660\n")
            << c.name;
        const double seconds = std::stod(Probe({"-show_entries", "format=duration", movie}));
        EXPECT_NEAR(seconds, 22.0, 1.0 / 30) << c.name;
        EXPECT_GE(FrameMatch(dir, movie, 5, Demo, 5), 40) << c.name;
    }
}

TEST_F(ExportVerb, ThePictureFollowsTheSoundAtAnySpeedAndFromAnyStart) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        double movieSeconds;
        double trackSeconds;
    };
    const Case cases[] = {
        // 1.25 times as fast: 4 s into the movie, 5 s of the track have been heard.
        {"speed +25", {"--speed", "25", "--to", "7"}, 4, 5},
        {"from 2 s", {"--from", "2", "--to", "7"}, 3, 5},
        {"slower, from 1 s", {"--speed", "-20", "--from", "1", "--to", "9"}, 5, 5},
    };
    for (const Case& c : cases) {
        const std::string movie = dir.File("part.mp4");
        std::vector<std::string> args = {"export", Demo, "-o", movie, "--size", "576x384"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult result = Gstool(args);
        ASSERT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        EXPECT_GE(FrameMatch(dir, movie, c.movieSeconds, Demo, c.trackSeconds), 40) << c.name;
    }
}

TEST_F(ExportVerb, KeyAndSpeedReachTheSound) {
    // 4 s of a 440 Hz tone with a .cdg of 5 s beside it: the player plays the last second
    // against silence, a second segment after the tone's.
    ASSERT_TRUE(testing_support::MakeSine(dir.File("tone.wav"), 440, 4));
    testing_support::WriteBytes(dir.File("tone.cdg"), Bytes(5 * 300 * 24, 0));
    // MP4 marks the encoder's lead-in to be skipped, so the sound decodes to its length
    // within one AAC frame.
    const std::string movie = dir.File("movie.mp4");
    const ProcessResult result = Gstool({"export", dir.File("tone.cdg"), "-o", movie, "--key", "2",
                                         "--speed", "25", "--size", "288x192"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // 5 s played 1.25 times as fast.
    EXPECT_NE(result.out.find("120 frames (0:04.000)"), std::string::npos) << result.out;

    ASSERT_TRUE(testing_support::Ffmpeg({"-i", movie, "-vn", "-ac", "2", "-ar", "44100", "-c:a",
                                         "pcm_s16le", dir.File("out.wav")}));
    const std::vector<std::int16_t> samples = testing_support::ReadWavSamples(dir.File("out.wav"));
    EXPECT_NEAR(static_cast<double>(samples.size()) / 2 / 44100, 4.0, 1.0 / 30);
    // Two semitones up while the tone lasts (3.2 s of the movie), then silence.
    EXPECT_NEAR(testing_support::ToneFrequency(samples, 0, 0.5, 2.5), 493.88, 493.88 * 0.01);
    EXPECT_EQ(testing_support::ToneFrequency(samples, 0, 3.4, 4.0), 0);
}

TEST_F(ExportVerb, RefusalsLeaveNoFileAndTheOldMovieAsItWas) {
    const std::string d = dir.Path().string() + "/";
    testing_support::WriteBytes(d + "old.mp4", Bytes{'o', 'l', 'd'});
    std::filesystem::create_directory(d + "folder.mp4");
    // A track whose sound is an MP4 file: exporting over it would lose the song.
    ASSERT_TRUE(testing_support::MakeSine(d + "song.mp4", 440, 2));
    testing_support::WriteBytes(d + "song.cdg", Bytes(2 * 300 * 24, 0));

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::uint64_t fileLimit;  // 0: none; else a full disk at that size
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"another kind of file", {Demo, "-o", d + "old.avi"}, 0, 2, ".mp4, .mkv or .webm"},
        {"no output", {Demo}, 0, 2, "needs -o"},
        {"an odd size", {Demo, "-o", d + "old.mp4", "--size", "577x384"}, 0, 2, "even numbers"},
        {"a size without x", {Demo, "-o", d + "old.mp4", "--size", "big"}, 0, 2, "WIDTHxHEIGHT"},
        {"a tiny size", {Demo, "-o", d + "old.mp4", "--size", "8x8"}, 0, 2, "even numbers"},
        {"no frames a second", {Demo, "-o", d + "old.mp4", "--fps", "0"}, 0, 2, "--fps takes"},
        {"a key too high", {Demo, "-o", d + "old.mp4", "--key", "11"}, 0, 2, "--key takes"},
        {"a speed too low", {Demo, "-o", d + "old.mp4", "--speed", "-95"}, 0, 2, "--speed takes"},
        {"an end before the start",
         {Demo, "-o", d + "old.mp4", "--from", "5", "--to", "3"},
         0,
         2,
         "--to must come after --from"},
        {"a start past the end",
         {Demo, "-o", d + "old.mp4", "--from", "30"},
         0,
         1,
         "--from is past the end of the track (0:22.000)"},
        {"an end past the end",
         {Demo, "-o", d + "old.mp4", "--to", "23"},
         0,
         1,
         "--to is past the end"},
        {"no such track", {d + "none.cdg", "-o", d + "old.mp4"}, 0, 1, "File not found"},
        {"a folder that does not exist",
         {Demo, "-o", "/nonexistent/movie.mp4"},
         0,
         1,
         "No such file or directory"},
        {"a folder as output", {Demo, "-o", d + "folder.mp4"}, 0, 1, "Is a directory"},
        {"the track's own sound",
         {d + "song.cdg", "-o", d + "song.mp4"},
         0,
         1,
         "choose another name"},
        {"a full disk", {Demo, "-o", d + "old.mp4"}, 100000, 1, "File too large"},
    };
    for (const Case& c : cases) {
        const auto names = testing_support::FolderNames(dir.Path());
        std::map<std::string, Bytes> before;
        for (const std::string& name : names) {
            if (std::filesystem::is_regular_file(d + name)) {
                before[name] = ReadBytes(d + name);
            }
        }
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult result =
            c.fileLimit == 0 ? Gstool(args)
                             : testing_support::RunWithFileLimit(GSTOOL_PATH, args, c.fileLimit);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << "\n" << result.err;
        EXPECT_EQ(testing_support::FolderNames(dir.Path()), names) << c.name;
        for (const auto& [name, bytes] : before) {
            EXPECT_EQ(ReadBytes(d + name), bytes) << c.name << ": " << name;
        }
    }
}

}  // namespace
