// gstool show: a show made from real image files, built, then decoded slide by slide.

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <filesystem>

#include "author/slides/ShowCompiler.h"
#include "author/slides/ShowFile.h"
#include "cdg/PackDecoder.h"
#include "cdg/Renderer.h"
#include "cdg/TrackGeometry.h"
#include "tests/gstool/GstoolRun.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::Gstool;
using testing_support::ProcessResult;

// Runs ImageMagick's convert from PATH; a missing program returns false, so SetUp's assertions
// fail rather than the test being skipped.
bool Convert(const std::vector<std::string>& args) {
    const QString convert = QStandardPaths::findExecutable("convert");
    return !convert.isEmpty() && testing_support::Run(convert.toStdString(), args).exitCode == 0;
}

// Copies one pack from a byte offset; offset + PackBytes must not pass the end of bytes.
cdg::Pack PackAt(const Bytes& bytes, std::uint64_t offset) {
    cdg::Pack pack{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), cdg::PackBytes, pack.begin());
    return pack;
}

class ShowVerb : public ::testing::Test {
protected:
    // Four images of different sizes and formats; fixed seeds make the plasma images repeat, and
    // the PICT: prefix sets the format explicitly for the .pic name.
    void SetUp() override {
        images = {dir.File("one.png"), dir.File("two.jpg"), dir.File("three.gif"),
                  dir.File("four.pic")};
        ASSERT_TRUE(Convert({"-seed", "1", "-size", "320x240", "plasma:", images[0]}));
        ASSERT_TRUE(Convert({"-seed", "2", "-size", "400x200", "plasma:", images[1]}));
        ASSERT_TRUE(Convert({"-size", "200x300", "gradient:yellow-navy", images[2]}));
        ASSERT_TRUE(Convert({"-seed", "3", "-size", "300x200", "plasma:", "PICT:" + images[3]}));
    }

    // Makes and builds a show of the images with one effect; returns the show's slides
    // as gstool loads them and the packs of the built track.
    void MakeAndBuild(const std::vector<std::string>& newOptions,
                      const std::vector<std::string>& buildOptions, const std::string& output) {
        // Results land in the list member rather than being returned; the build's stdout must
        // start with the output path and a colon.
        std::vector<std::string> args = {"show", "new"};
        args.insert(args.end(), images.begin(), images.end());
        args.insert(args.end(), {"-o", show});
        args.insert(args.end(), newOptions.begin(), newOptions.end());
        const ProcessResult made = Gstool(args);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        args = {"show", "build", show, "-o", output};
        args.insert(args.end(), buildOptions.begin(), buildOptions.end());
        const ProcessResult built = Gstool(args);
        ASSERT_EQ(built.exitCode, 0) << built.err;
        EXPECT_TRUE(built.out.starts_with(output + ": ")) << built.out;
        slides::LoadShow(list, show);
        // Four images give five slides, and the tests check slides 1 to 4.
        ASSERT_EQ(list.Count(), 5);
    }

    // dir is declared before show, so it already exists when show's initialiser calls dir.File;
    // reordering these members would break that.
    testing_support::TempDir dir;
    std::vector<std::string> images;
    std::string show = dir.File("show.shw");
    // The ffmpeg test resets list before each build so the count check applies to one show.
    slides::SlideList list;
};

// Decoded from the .bin at the end of each slide's viewing time, every slide is on the
// screen exactly as prepared, in its own palette, and the audio is all there.
TEST_F(ShowVerb, BuiltShowPlaysEverySlideAsPrepared) {
    // 9000 packs of audio at 588 bytes each, plus 7 bytes that fill only part of a pack.
    const Bytes audio = testing_support::AudioPattern(588 * 9000 + 7);
    testing_support::WriteBytes(dir.File("song.wav"), testing_support::WavFileBytes(audio));
    const std::string output = dir.File("show.bin");
    MakeAndBuild({"--effect", "smooth scroll (horizontal)", "--view", "45"},
                 {"--wav", dir.File("song.wav"), "--leadin", "13"}, output);

    cdg::PackCollector expected;
    // The same slides written in memory with lead-in 13 give the packs the .bin must hold and, for
    // each slide, the pack index where it ends.
    const std::vector<std::int64_t> ends = slides::WriteSlides(list, 13, expected);
    const Bytes bytes = testing_support::ReadBytes(output);
    ASSERT_EQ(bytes.size(), cdg::BinBytesFor(9000 + 3));
    // The audio is not shifted by the lead-in: the file's first 2352-byte sector carries the WAV's
    // first bytes.
    EXPECT_TRUE(std::equal(audio.begin(), audio.begin() + 2352,
                           bytes.begin()));  // the first sector's audio
    cdg::DisplayState state;
    cdg::PackDecoder decoder(state);
    // next carries over between slides, so each slide is decoded on top of the screen the earlier
    // ones left.
    std::int64_t next = 0;
    for (int n = 1; n < list.Count(); ++n) {
        const slides::Slide& slide = list[n];
        EXPECT_TRUE(slide.pictures.imageRead) << slide.ImagePath();
        EXPECT_EQ(slide.Effect(), "Smooth Scroll (Horizontal)");
        for (; next < ends[static_cast<std::size_t>(n)]; ++next) {
            const cdg::Pack pack = PackAt(bytes, cdg::BinPackOffset(next));
            ASSERT_TRUE(pack == expected.packs[static_cast<std::size_t>(next)]) << next;
            // The decoder is given the pack number counted from 1, next + 1.
            decoder.ShowCode(static_cast<std::int32_t>(next + 1), pack);
        }
        int wrong = 0;
        for (int y = 0; y < cdg::VisibleHeight; ++y) {
            for (int x = 0; x < cdg::VisibleWidth; ++x) {
                // Counts visible pixels whose palette index differs from the slide's reduced
                // picture.
                wrong += cdg::VisibleIndex(state, x, y) != slide.pictures.reduced.At(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << slide.ImagePath();
        // Each of the 16 colours must show at 4-bit depth: a component 0xAB gives 0xAB / 16 × 17 =
        // 10 × 17 = 170.
        for (int i = 0; i < 16; ++i) {
            const cdg::ColourValue colour = slide.pictures.table[static_cast<std::size_t>(i)];
            EXPECT_EQ(state.ColourOf(i),
                      cdg::Rgb(cdg::RedOf(colour) / 16 * 17, cdg::GreenOf(colour) / 16 * 17,
                               cdg::BlueOf(colour) / 16 * 17));
        }
    }
}

// ffmpeg's decoder agrees on shows without scrolls: its frame after the last pack of
// each slide shows the slide's picture in its colours.
TEST_F(ShowVerb, FfmpegShowsTheSameSlides) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    // Two shows: fades with a shared palette, and Top to Bottom with the default palette option.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--effect", "Fade", "--palette", "shared"},
          std::vector<std::string>{"--effect", "Top to Bottom"}}) {
        const std::string output = dir.File("show.cdg");
        list = slides::SlideList();
        MakeAndBuild(options, {}, output);
        // Splits the .cdg into 24-byte packs, dropping any trailing partial pack.
        const std::vector<cdg::Pack> packs = [&] {
            const Bytes bytes = testing_support::ReadBytes(output);
            std::vector<cdg::Pack> all;
            for (std::size_t k = 0; k + 24 <= bytes.size(); k += 24) {
                all.push_back(PackAt(bytes, k));
            }
            return all;
        }();
        cdg::PackCollector expected;
        // No lead-in was given to this build, so the slides are written from pack 0.
        const std::vector<std::int64_t> ends = slides::WriteSlides(list, 0, expected);
        // ffmpeg gives a frame for every graphics pack; only the last frame of each slide
        // is asked for.
        std::string select;
        for (int n = 1; n < list.Count(); ++n) {
            // Graphics packs are those whose command's low six bits are 9; if 42 of them come
            // before a slide's end, its frame is n = 41.
            const auto frames =
                std::count_if(packs.begin(), packs.begin() + ends[static_cast<std::size_t>(n)],
                              [](const cdg::Pack& p) { return (p[0] & 0x3F) == 9; });
            // Frames are joined with +, and the comma inside eq() is escaped for ffmpeg's filter
            // syntax, giving for example eq(n\,41)+eq(n\,97).
            select += (select.empty() ? "" : "+") + std::string("eq(n\\,") +
                      std::to_string(frames - 1) + ")";
        }
        // passthrough keeps exactly the selected frames, and raw RGB24 lets the bytes be compared
        // directly.
        const auto result = testing_support::Run(
            ffmpeg.toStdString(),
            {"-v", "error", "-i", output, "-vf", "select=" + select, "-fps_mode", "passthrough",
             "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // ffmpeg's frames are the full 300 × 216 screen, three bytes per pixel.
        constexpr std::size_t FrameBytes = 300 * 216 * 3;
        // One frame per image slide, slides 1 to Count() − 1.
        ASSERT_EQ(result.out.size(), static_cast<std::size_t>(list.Count() - 1) * FrameBytes);
        for (int n = 1; n < list.Count(); ++n) {
            const auto* frame = reinterpret_cast<const std::uint8_t*>(result.out.data()) +
                                static_cast<std::size_t>(n - 1) * FrameBytes;
            const slides::Slide& slide = list[n];
            int wrong = 0;
            for (int y = 0; y < cdg::VisibleHeight; ++y) {
                for (int x = 0; x < cdg::VisibleWidth; ++x) {
                    const cdg::ColourValue colour =
                        slide.pictures.table[slide.pictures.reduced.At(x, y)];
                    // The visible area sits 6 pixels in from the left and 12 down from the top of
                    // the full frame.
                    const std::uint8_t* rgb = frame + ((y + 12) * 300 + (x + 6)) * 3;
                    wrong += cdg::Rgb(rgb[0], rgb[1], rgb[2]) !=
                             cdg::Rgb(cdg::RedOf(colour) / 16 * 17, cdg::GreenOf(colour) / 16 * 17,
                                      cdg::BlueOf(colour) / 16 * 17);
                }
            }
            EXPECT_EQ(wrong, 0) << options[1] << ", slide " << n;
        }
    }
}

TEST_F(ShowVerb, RefusesAndExplains) {
    // The start of a PNG signature with nothing readable after it.
    testing_support::WriteBytes(dir.File("noise.png"), Bytes{0x89, 'P', 'N', 'G', 0, 0});
    testing_support::WriteBytes(dir.File("odd.shw"), Bytes{'[', 'x', ']'});
    // A 1536-byte effect file in the test folder, which show effects lists as Swirl.
    testing_support::WriteBytes(dir.File("Swirl.GSF"), Bytes(1536, 1));
    // Three sectors of silent audio, enough to reach the refusal of a .cdg show with audio.
    testing_support::WriteBytes(dir.File("song.wav"),
                                testing_support::WavFileBytes(Bytes(2352 * 3, 0)));
    // A valid one-image show for the build cases.
    ASSERT_EQ(Gstool({"show", "new", images[0], "-o", show}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::string out = dir.File("out.bin");
    // Usage errors exit 2 and unusable files exit 1; a .cdg output with --wav is a usage error, as
    // a show with audio must be a .bin.
    const Case cases[] = {
        {{"show", "new", images[0]}, 2, "needs -o SHOW.shw"},
        {{"show", "new", dir.File("none.png"), "-o", show},
         1,
         "Not a Valid File:\n" + dir.File("none.png")},
        {{"show", "new", images[0], "-o", dir.File("x.txt")},
         1,
         "Not a Valid File:\n" + dir.File("x.txt")},
        {{"show", "new", images[0], "-o", show, "--effect", "Swirly"}, 2, "unknown effect"},
        {{"show", "new", images[0], "-o", show, "--effect", "clear screen"}, 2, "no image"},
        {{"show", "new", images[0], "-o", show, "--view", "-5"}, 2, "--view"},
        {{"show", "build", dir.File("odd.shw"), "-o", out},
         1,
         "Not a Valid File:\n" + dir.File("odd.shw") + "\n"},
        {{"show", "build", show, "-o", dir.File("x.wav")},
         1,
         "Not a Valid File:\n" + dir.File("x.wav")},
        {{"show", "build", show, "-o", dir.File("x.cdg"), "--wav", dir.File("song.wav")},
         2,
         "a show with audio is a .bin"},
        {{"show", "build", show, "-o", out, "--wav", dir.File("none.wav")},
         1,
         dir.File("none.wav") + ": WAV file does not exist"},
        {{"show", "build", show, "-o", out, "--size", "huge"}, 2, "--size takes"},
        {{"show"}, 2, "show needs new, build or effects"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Gstool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1] << " " << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // No refused new or build leaves an output behind.
    for (const char* name : {"out.bin", "x.wav", "x.cdg", "x.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    }

    // An image that cannot be read is an empty slide, with a word on stderr.
    const ProcessResult noisy = Gstool({"show", "new", dir.File("noise.png"), "-o", show});
    EXPECT_EQ(noisy.exitCode, 0);
    EXPECT_NE(noisy.err.find("cannot read " + dir.File("noise.png")), std::string::npos);

    const ProcessResult effects = Gstool({"show", "effects", "--effects", dir.Path().string()});
    EXPECT_EQ(effects.exitCode, 0);
    // With --effects pointing at the test folder, the built-in names come first and Swirl, from
    // Swirl.GSF, comes last.
    EXPECT_TRUE(effects.out.starts_with("Clear Screen\nFade\n")) << effects.out;
    EXPECT_TRUE(effects.out.ends_with("Top to Bottom\nSwirl\n")) << effects.out;
}

}  // namespace
