/*
 * Builds slide lists that run through every effect with random pictures and palettes, compiles
 * them with WriteSlides and BuildShow, and decodes the written packs. It then checks the screen,
 * colours and border at the end of each slide's viewing time. Further tests cover progress
 * reports, and the sizes of .cdg and .bin files with lead-in, size options and WAV audio. Others
 * check errors that must leave existing files untouched, shows over 24 hours refused before
 * anything is written, and the summary line.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

#include "author/slides/EffectNames.h"
#include "author/slides/Effects.h"
#include "author/slides/ShowCompiler.h"
#include "cdg/BinaryFile.h"
#include "cdg/PackDecoder.h"
#include "cdg/Refused.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"
#include "tests/slides/SlideFixtures.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace slide_fixtures;
using slides::Slide;
using slides::SlideList;
using testing_support::Bytes;
using testing_support::ReadBytes;

// The defaults give a forward step with an image and a fade of 150.
struct Step {
    std::string effect;
    bool reverse = false;
    bool image = true;
    std::int32_t fade = 150;
};

// Every effect, forward and reverse, with block orders from files (one of them named so
// that it clears the border rows) and fades long, odd, short and empty.
std::vector<Step> EveryEffect() {
    // Seven named effects in both directions make 14 steps, then two clear screens and five fades,
    // 21 in all; the upper- and lower-case names check that names match regardless of case.
    std::vector<Step> steps;
    for (const bool reverse : {false, true}) {
        for (const char* name :
             {"Scroll (Vertical)", "Scroll (Horizontal)", "Smooth Scroll (Vertical)",
              "Smooth Scroll (Horizontal)", "Top to Bottom", "Shuffle", "Shuffle (Vertical)"}) {
            steps.push_back({name, reverse});
        }
    }
    steps.push_back({"Clear Screen", false, false});
    steps.push_back({"Clear Screen", false, true});  // a loaded file may give it an image
    steps.push_back({"FADE", false, true, 150});
    steps.push_back({"Fade", true, true, 9});
    steps.push_back({"Fade", false, true, 3});
    steps.push_back({"Fade", false, false, 151});
    steps.push_back({"fade", false, false, 0});
    return steps;
}

void WriteShuffledOrder(const std::string& path, unsigned seed) {
    // Each of the 768 tiles appears once, in an order fixed by the seed, written as column then
    // row counted from 1.
    std::vector<int> tiles(768);
    std::iota(tiles.begin(), tiles.end(), 0);
    std::mt19937 random(seed);
    std::shuffle(tiles.begin(), tiles.end(), random);
    Bytes bytes;
    for (const int k : tiles) {
        bytes.push_back(static_cast<std::uint8_t>(k % 48 + 1));
        bytes.push_back(static_cast<std::uint8_t>(k / 48 + 1));
    }
    testing_support::WriteBytes(path, bytes);
}

class ShowCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        // These are found for the effects "Shuffle" and "Shuffle (Vertical)" whatever the case of
        // name or extension, and "(Vertical)" makes the second clear the border rows.
        WriteShuffledOrder(dir.File("shuffle.GSF"), 1);
        WriteShuffledOrder(dir.File("Shuffle (Vertical).gsf"), 2);
    }

    // A list whose slides run through the steps, each from the state the one before left.
    SlideList ShowOf(const std::vector<Step>& steps, unsigned seed) {
        // Slide 0 exists from the start and gets an even picture of index 3 as the first previous
        // state.
        SlideList list(dir.Path());
        std::mt19937 random(seed);
        cdg::IndexedPicture previous{};
        previous.pixels.fill(3);
        SetPictures(list[0], previous, RandomPalette(random));
        for (const Step& step : steps) {
            Slide& slide = list[list.AddSlide(true)];
            slide.SetEffect(step.effect);
            slide.SetFlag(slides::ReverseField, step.reverse);
            slide.SetImagePath(step.image ? "picture.png" : "");
            slide.SetNumber(slides::FadeDurationField, step.fade);
            // A random viewing time of 0 to 8, a border index of 0 to 15 and any 24-bit
            // background; the draws happen in this order, so the seed fixes the whole show.
            slide.SetNumber(slides::ViewingTimeField, static_cast<std::int32_t>(random() % 9));
            slide.SetNumber(slides::BorderField, static_cast<std::int32_t>(random() % 16));
            slide.SetNumber(slides::BackgroundField,
                            static_cast<std::int32_t>(random() & 0xFFFFFF));
            previous = RandomPicture(random, previous);
            SetPictures(slide, previous, RandomPalette(random));
        }
        return list;
    }

    testing_support::TempDir dir;
};

// The screen at the end of each slide's viewing time, decoded from the built file, is
// the slide's reduced picture in its palette; an effect that ends in a clear screen
// shows the clear screen's colour (and a fade without an image the background colour).
TEST_F(ShowCompiler, EverySlideIsOnScreenAtTheEndOfItsViewingTime) {
    std::vector<Step> steps = EveryEffect();
    // Running the steps forward and then backward puts most effects after two different
    // predecessors.
    std::vector<Step> backwards(steps.rbegin(), steps.rend());
    steps.insert(steps.end(), backwards.begin(), backwards.end());
    const SlideList list = ShowOf(steps, 7);

    cdg::PackCollector collected;
    // With the same lead-in of 5 given to BuildShow below, WriteSlides returns, for each slide
    // including slide 0, the pack count at the end of its viewing time.
    const std::vector<std::int64_t> ends = slides::WriteSlides(list, 5, collected);
    ASSERT_EQ(ends.size(), steps.size() + 1);
    const std::string path = dir.File("show.cdg");
    EXPECT_EQ(slides::BuildShow(list, {5}, path, {}), collected.packs.size());
    const std::vector<cdg::Pack> packs = PacksOf(ReadBytes(path));
    ASSERT_TRUE(packs == collected.packs);

    cdg::DisplayState state;
    cdg::PackDecoder decoder(state);
    std::size_t next = 0;
    for (int n = 1; n < list.Count(); ++n) {
        // Decoding resumes where the previous slide stopped and runs to this slide's end; ShowCode
        // takes a pack number counted from 1.
        for (; static_cast<std::int64_t>(next) < ends[static_cast<std::size_t>(n)]; ++next) {
            decoder.ShowCode(static_cast<std::int32_t>(next + 1), packs[next]);
        }
        const Slide& slide = list[n];
        const Step& step = steps[static_cast<std::size_t>(n - 1)];
        const std::string what = step.effect + (step.reverse ? " reverse" : "") +
                                 (step.image ? "" : " empty") + ", slide " + std::to_string(n);
        cdg::IndexedPicture expected = slide.pictures.reduced;
        // An effect that ends cleared leaves the whole screen in the colour of the picture's
        // bottom-left index.
        if (slides::EndsCleared(slide)) {
            expected.pixels.fill(static_cast<std::uint8_t>(slides::BottomLeftIndex(expected)));
        }
        EXPECT_EQ(FirstDifference(VisibleScreen(state), expected), -1) << what;
        // A fade without an image turns all 16 colours to the background, and the border is
        // checked only for effects other than Fade.
        const bool fadedOut = slides::SameName(step.effect, "Fade") && !step.image;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(DecodedColour(state, i),
                      ShownColour(fadedOut ? slide.Background() : slide.PaletteColour(i)))
                << what << ", colour " << i;
        }
        if (!slides::SameName(step.effect, "Fade")) {
            EXPECT_EQ(state.border, slide.BorderIndex()) << what;
        }
    }
}

TEST_F(ShowCompiler, ProgressNamesEachSlide) {
    // Records the range, each value and each label the compiler reports.
    struct Recorder final : slides::ShowProgress {
        void SetRange(int a, int b) override { range = {a, b}; }
        void SetValue(int v) override { values.push_back(v); }
        void ShowLabel(std::string_view label) override { labels.emplace_back(label); }
        std::pair<int, int> range;
        std::vector<int> values;
        std::vector<std::string> labels;
    } progress;
    SlideList list = ShowOf({{"Fade", false, false}, {"Top to Bottom"}}, 3);
    // This is set after the pictures are built, so the label shows this path, while slide 1 has no
    // image and is labelled Empty Screen.
    list[2].SetImagePath("/pics/beach.jpg");
    cdg::PackCollector out;
    slides::WriteSlides(list, 0, out, &progress);
    // Slide 0 gets no report: the range and labels count only the two slides after it.
    EXPECT_EQ(progress.range, std::make_pair(1, 2));
    EXPECT_EQ(progress.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(progress.labels,
              (std::vector<std::string>{"1/2 : Empty Screen", "2/2 : /pics/beach.jpg"}));
}

// Sizes of whole files: what the opening screen, lead-in, size options, sectors and an
// audio tail add.
TEST_F(ShowCompiler, FileLengths) {
    // A fresh list holds only the opening slide, which takes 16 packs.
    const SlideList onlyOpening(dir.Path());
    const auto build = [&](const std::string& name, slides::ShowSettings settings,
                           const std::string& wav = {}) {
        const std::string path = dir.File(name);
        const std::uint32_t packs = slides::BuildShow(onlyOpening, settings, path, wav);
        return std::make_pair(packs, ReadBytes(path));
    };
    using slides::SizeOption;

    const auto [cdgPacks, cdgBytes] = build("a.cdg", {});
    EXPECT_EQ(cdgPacks, 16u);
    // Each pack is 24 bytes: 16 × 24 = 384.
    EXPECT_EQ(cdgBytes.size(), 384u);
    EXPECT_EQ(cdgBytes[1], cdg::MemoryPreset);

    const auto [binPacks, binBytes] = build("a.bin", {});
    EXPECT_EQ(binPacks, 16u);
    // A .bin file holds 4 packs per sector, after 2352 audio bytes: 16 packs make 4 sectors of
    // 2448 bytes, 9792 in all.
    ASSERT_EQ(binBytes.size(), 9792u);
    for (std::size_t sector = 0; sector < 4; ++sector) {
        const auto audio = binBytes.begin() + static_cast<std::ptrdiff_t>(sector * 2448);
        EXPECT_TRUE(std::all_of(audio, audio + 2352, [](auto b) { return b == 0; }));
        EXPECT_EQ(audio[2352 + 1], cdg::MemoryPreset);
    }

    const auto [leadPacks, leadBytes] = build("lead.cdg", {300});
    EXPECT_EQ(leadPacks, 316u);
    // The 300 lead-in packs come first as 7200 zero bytes, and the opening slide's packs follow.
    EXPECT_TRUE(
        std::all_of(leadBytes.begin(), leadBytes.begin() + 7200, [](auto b) { return b == 0; }));
    EXPECT_EQ(leadBytes[7200], 9);

    struct SizeCase {
        std::string name;
        SizeOption option;
        std::int64_t time;
        std::uint32_t packs;
    };
    // A fixed length shorter than the show leaves the show whole. A .bin rounds 1001 up to 1004,
    // whole sectors of 4 packs, and AddTime adds 3000 to the 16.
    for (const SizeCase& c : std::vector<SizeCase>{
             {"short.cdg", SizeOption::FixedLength, 10, 16},
             {"fixed.cdg", SizeOption::FixedLength, 1001, 1001},
             {"fixed.bin", SizeOption::FixedLength, 1001, 1004},
             {"add.cdg", SizeOption::AddTime, 3000, 3016},
         }) {
        const auto [packs, bytes] = build(c.name, {0, c.option, c.time});
        EXPECT_EQ(packs, c.packs) << c.name;
        EXPECT_EQ(bytes.size(),
                  c.name.ends_with("bin") ? cdg::BinBytesFor(c.packs) : std::uint64_t{c.packs} * 24)
            << c.name;
    }

    // Audio for 1000 packs and a bit: the whole of it goes in, in whole sectors, and the
    // size option comes after it.
    const Bytes audio = testing_support::AudioPattern(588 * 1000 + 100);
    testing_support::WriteBytes(dir.File("song.wav"), testing_support::WavFileBytes(audio));
    const auto [audioPacks, audioBytes] =
        build("song.bin", {0, SizeOption::AddTime, 9}, dir.File("song.wav"));
    EXPECT_EQ(audioPacks, 1016u);  // 1004 for the audio's 251 sectors, 9 more, 3 to fill
    ASSERT_EQ(audioBytes.size(), cdg::BinBytesFor(1016));
    // Every 997th byte is checked at the offset BinAudioOffset gives for its pack, plus its place
    // within that pack's 588 bytes.
    for (std::size_t k = 0; k < audio.size(); k += 997) {
        EXPECT_EQ(audioBytes[cdg::BinAudioOffset(static_cast<std::int64_t>(k / 588)) + k % 588],
                  audio[k])
            << k;
    }
}

TEST_F(ShowCompiler, ErrorsAreReportedAndNothingIsSpoilt) {
    const SlideList list(dir.Path());
    try {
        slides::BuildShow(list, {}, dir.File("out.bin"), dir.File("none.wav"));
        FAIL() << "a missing WAV builds";
    } catch (const cdg::FileError& error) {
        EXPECT_EQ(std::string(error.what()), cdg::WavMissingMessage);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.bin")));

    // A full disk once the output is open is reported with the system's text, and the
    // show built before stays as it was.
    const std::string out = dir.File("out.cdg");
    slides::BuildShow(list, {}, out, {});
    const Bytes before = ReadBytes(out);
    const auto names = testing_support::FolderNames(dir.Path());
    {
        // A file-size limit of 1000 bytes makes any write past it fail. SIGXFSZ is ignored so that
        // the write returns EFBIG instead of ending the process.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const auto handler = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{1000, saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        slides::ShowSettings longer;
        longer.size = slides::SizeOption::AddTime;
        try {
            slides::BuildShow(list, longer, out, {});
            // ADD_FAILURE rather than FAIL, because FAIL returns at once and would skip restoring
            // the limit and the handler.
            ADD_FAILURE() << "a full disk goes unnoticed";
        } catch (const cdg::FileError& error) {
            EXPECT_EQ(std::string(error.what()), std::strerror(EFBIG));
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, handler);
    }
    // The earlier show is unchanged and no extra file is left in the folder.
    EXPECT_EQ(ReadBytes(out), before);
    EXPECT_EQ(testing_support::FolderNames(dir.Path()), names);
}

TEST_F(ShowCompiler, TimesNoShowNeedsAreRefusedBeforeAnyWork) {
    SlideList list(dir.Path());
    list.AppendSlide(list.NewSlide(list[0]));
    // Returns the refusal's message, or an empty string when CheckShowLength accepts.
    const auto refused = [&](const slides::ShowSettings& settings) {
        try {
            slides::CheckShowLength(list, settings);
        } catch (const cdg::Refused& refusal) {
            return std::string(refusal.what());
        }
        return std::string();
    };
    slides::ShowSettings settings;
    EXPECT_EQ(refused(settings), "");
    settings.leadIn = cdg::MaxTrackPacks + 1;
    // 24 hours is 25920000 packs, 300 per second, so one more pack of lead-in is refused.
    EXPECT_EQ(refused(settings), "The lead-in is longer than 24 hours (25920000 packs).");
    settings = {0, slides::SizeOption::FixedLength, 2147483647};
    EXPECT_NE(refused(settings), "");
    settings = {};
    list[1].SetNumber(slides::ViewingTimeField, 2147483647);
    EXPECT_EQ(refused(settings),
              "Slide 1's viewing time is longer than 24 hours (25920000 packs).");
    list[1].SetNumber(slides::ViewingTimeField, 20000000);
    // 20000000 each is under the ceiling alone, but 40000000 together exceeds it.
    list.AppendSlide(list.NewSlide(list[1]));  // two slides, each under the ceiling
    list[2].SetNumber(slides::ViewingTimeField, 20000000);
    EXPECT_EQ(refused(settings), "The show is longer than 24 hours (25920000 packs).");
    EXPECT_THROW(slides::BuildShow(list, settings, dir.File("long.cdg"), {}), cdg::Refused);
    // BuildShow refuses the same show before creating its file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("long.cdg")));
}

TEST(BuildSummary, LengthLine) {
    // At 300 packs per second, 4500 packs is 15 seconds and 300 packs is one second.
    EXPECT_EQ(slides::BuildSummary(4500),
              "Length : 00:15 : 000 (4500 packs)\n\nDo you wish to play this Slide Show?");
    EXPECT_TRUE(slides::BuildSummary(300).starts_with("Length : 00:01 : 000 (300 packs)\n"));
}

}  // namespace
