// Built tracks decoded: every syllable's first pixel turns to its singer's sung colour on
// its start pack, or as late as the report says; the stream holds only what ffmpeg's
// decoder draws as ours does, and ffmpeg sees the same pictures.

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <map>

#include "author/lyrics/LyricsTrack.h"
#include "author/lyrics/TrackPreview.h"
#include "cdg/PackDecoder.h"
#include "cdg/Refused.h"
#include "cdg/Renderer.h"
#include "tests/lyrics/LyricsFixtures.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::MakeSong;
using testing_support::SongShape;

// Memory presets in runs of 16, colour table loads, tile blocks on channel 0 inside the
// grid, empty packs: nothing else.
void ExpectComparable(const std::vector<cdg::Pack>& packs) {
    // Packs are numbered from 1 in the failure messages, while the index here starts at 0.
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const cdg::Pack& pack = packs[i];
        if (pack == cdg::EmptyPack) {
            continue;
        }
        ASSERT_EQ(pack[0], cdg::GraphicsCommand) << "pack " << i + 1;
        const int instruction = pack[1];
        if (instruction == cdg::MemoryPreset) {
            // A preset must open a full run of 16, and this bound is checked first so the indexing
            // below cannot read past the end of packs.
            ASSERT_LE(i + 16, packs.size());
            for (int k = 0; k < 16; ++k) {
                ASSERT_EQ(packs[i + static_cast<std::size_t>(k)][1], cdg::MemoryPreset);
                // Each pack in a run carries its position 0 to 15 in the byte after DataOffset, so
                // the pack at i + k must carry k.
                ASSERT_EQ(packs[i + static_cast<std::size_t>(k)][cdg::DataOffset + 1], k);
            }
            // Together with the loop's own ++i, this steps over the 15 packs just checked and
            // lands on the pack after the run.
            i += 15;
        } else if (instruction == cdg::TileBlock || instruction == cdg::TileBlockXor) {
            // The bits under 0x30 of the first two data bytes must be clear, which is the channel
            // named above, and the row and column bytes must fall inside the tile grid.
            ASSERT_EQ(pack[4] & 0x30, 0) << "pack " << i + 1;
            ASSERT_EQ(pack[5] & 0x30, 0) << "pack " << i + 1;
            ASSERT_LT(pack[6], cdg::TileRows);
            ASSERT_LT(pack[7], cdg::TileColumns);
        } else {
            // Any other graphics instruction fails, and the message names it so an unexpected one
            // can be found in the stream.
            ASSERT_TRUE(instruction == cdg::LoadColourTableLow ||
                        instruction == cdg::LoadColourTableHigh)
                << "pack " << i + 1 << " instruction " << instruction;
        }
    }
}

// One parameterised case: the shape of the generated song, the style it is built with, and whether
// the report must list late starts.
struct TrackCase {
    const char* name;
    SongShape shape;
    lyrics::LyricsStyle style;
    bool late;  // the song is too fast for the stream on purpose
};

// gtest calls this to print a parameter in failure output, so only the case name appears instead
// of the struct's raw bytes.
void PrintTo(const TrackCase& c, std::ostream* out) {
    *out << c.name;
}

// A size of 30 and three lines, used by the three-line fast songs so they fit on the one page the
// case list describes.
lyrics::LyricsStyle Large() {
    lyrics::LyricsStyle style;
    style.size = 30;
    style.lines = 3;
    return style;
}

class Tracks : public testing::TestWithParam<TrackCase> {};

TEST_P(Tracks, EverySyllableLightsOnItsStartOrAsLateAsReported) {
    const TrackCase& c = GetParam();
    lyrics::Song song = MakeSong(c.shape);
    song.titleScreen = {"Test Song", "Test Band", ""};
    // The build returns both the packs and a report, and the report's late count must be non-zero
    // exactly when the case is marked late; the report line is printed on a mismatch.
    const lyrics::LyricsTrack track = lyrics::BuildLyricsTrack(song, c.style, 12000);
    ExpectComparable(track.packs);
    EXPECT_EQ(track.report.LateStarts() > 0, c.late) << lyrics::ReportLine(track.report);

    // Each key is a (line, syllable) pair and each value is how many packs late that syllable
    // starts, so the checks below can exempt it and shift its expected pack.
    std::map<std::pair<std::size_t, std::size_t>, std::int64_t> late;
    for (const lyrics::LateSyllable& syllable : track.report.late) {
        late[{syllable.ref.line, syllable.ref.syllable}] = syllable.startLate;
    }
    const auto pixels = testing_support::FirstPixels(song, c.style);
    ASSERT_EQ(pixels.size(), lyrics::SyllableCount(song));
    // The pack on which each pixel turns from unsung to sung, looked for from two packs
    // before its start: before that, other lines may use the same place. A syllable on
    // time is still unsung then.
    const auto startOf = [&song](const testing_support::FirstPixel& pixel) {
        return song.lines[pixel.ref.line].syllables[pixel.ref.syllable].start;
    };
    // turned records the pack on which each pixel first changed from unsung to its sung ink, and
    // stays 0 if that never happens; before holds each pixel's ink after the previous pack so that
    // such a change can be seen.
    std::vector<std::int64_t> turned(pixels.size(), 0);
    std::vector<int> before(pixels.size(), 0);
    cdg::DisplayState state;
    cdg::PackDecoder decoder(state);
    // Pack n is decoded with the same 1-based numbering as syllable starts, and every pixel is
    // sampled after each pack.
    for (std::size_t n = 1; n <= track.packs.size(); ++n) {
        decoder.ShowCode(static_cast<std::int32_t>(n), track.packs[n - 1]);
        const auto at = static_cast<std::int64_t>(n);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const int ink = cdg::VisibleIndex(state, pixels[i].x, pixels[i].y);
            const lyrics::SyllableRef ref = pixels[i].ref;
            // Two packs before its start, an on-time syllable must still show unsung ink;
            // syllables the report lists as late are not checked here.
            if (at == startOf(pixels[i]) - 2 && late.count({ref.line, ref.syllable}) == 0) {
                EXPECT_EQ(ink, lyrics::UnsungInk) << "line " << ref.line;
            }
            // A change counts only after start − 2, only once, and only from unsung to this
            // pixel's sung ink. For example, with a start of 500 a change on pack 499 counts but
            // one on pack 498 does not.
            if (at > startOf(pixels[i]) - 2 && turned[i] == 0 && ink == pixels[i].sung &&
                before[i] == lyrics::UnsungInk) {
                turned[i] = at;
            }
            // before is updated after both checks, so it holds the previous pack's ink when the
            // next pack is examined.
            before[i] = ink;
        }
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const lyrics::SyllableRef ref = pixels[i].ref;
        const std::int64_t start = startOf(pixels[i]);
        const auto reported = late.find({ref.line, ref.syllable});
        // The expected pack is the start plus any reported lateness, and EXPECT_NEAR allows one
        // pack either way. For example, a start of 500 reported 3 late passes on packs 502 to 504;
        // a pixel that never turned keeps 0 and fails.
        const std::int64_t expected = start + (reported == late.end() ? 0 : reported->second);
        EXPECT_NEAR(turned[i], expected, 1) << "line " << ref.line << " syllable " << ref.syllable;
    }
}

// Only the last case expects late starts; the other two must light every syllable on its start
// pack, within one.
const TrackCase TrackCases[] = {
    {"DuetAtFourASecond", {8, 6, 4.0, 1500, 90, true}, {}, false},
    // The pace the stream must keep up with in the default font and size.
    {"EightASecond", {12, 8, 8.0, 900, 30, false}, {}, false},
    // One page, so that every place on the screen shows one syllable only.
    {"TooFastOnPurpose", {3, 4, 20.0, 900, 0, false}, Large(), true},
};

// Each instantiated test is named after its case, so failures read as
// Lyrics/Tracks.….../EightASecond and so on.
INSTANTIATE_TEST_SUITE_P(Lyrics, Tracks, testing::ValuesIn(TrackCases),
                         [](const testing::TestParamInfo<TrackCase>& info) {
                             return info.param.name;
                         });

TEST(LyricsTrack, LateSyllablesAreListedWithTheirLateness) {
    const lyrics::LyricsTrack track =
        lyrics::BuildLyricsTrack(MakeSong({3, 4, 20.0, 900, 0, false}), Large(), 6000);
    const std::string line = lyrics::ReportLine(track.report);
    // The report line must state the late count and the worst lateness in this exact wording, and
    // LateLines must give one entry for each late syllable.
    EXPECT_NE(line.find(std::to_string(track.report.LateStarts()) + " late syllables (the latest " +
                        std::to_string(track.report.WorstStart()) + " packs"),
              std::string::npos)
        << line;
    EXPECT_EQ(lyrics::LateLines(track.report).size(), track.report.late.size());
}

TEST(LyricsTrack, FfmpegDecodesTheSamePicturesAtCheckpoints) {
    // The test is skipped rather than failed when ffmpeg cannot be found on the path.
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    // A title, a duet and a break with its countdown.
    lyrics::Song song = MakeSong({6, 5, 4.0, 1800, 60, true});
    // The second part is built to start 2400 after the first part's last end, and it is forced
    // onto a new page before the two are joined.
    lyrics::Song after =
        MakeSong({3, 5, 4.0, song.lines.back().syllables.back().end + 2400, 60, false});
    after.lines.front().newPage = true;
    song.lines.insert(song.lines.end(), after.lines.begin(), after.lines.end());
    song.titleScreen = {"Checkpoints", "Both Decoders", "made here"};
    const lyrics::LyricsTrack track = lyrics::BuildLyricsTrack(song, {}, 9000);

    testing_support::TempDir dir;
    const std::string path = dir.File("song.cdg");
    testing_support::WriteBytes(path, testing_support::Concat(track.packs));
    // ffmpeg makes a frame of each graphics pack only.
    std::vector<std::int64_t> frameOf(track.packs.size() + 1, -1);
    std::int64_t frames = 0;
    for (std::size_t n = 1; n <= track.packs.size(); ++n) {
        frames += track.packs[n - 1][0] == cdg::GraphicsCommand ? 1 : 0;
        frameOf[n] = frames - 1;
    }
    std::vector<std::int64_t> checkpoints;
    std::string select;
    // Checkpoints fall every 250 packs from pack 150. A checkpoint whose frame equals the previous
    // checkpoint's is dropped, because ffmpeg's select would return that frame once and the byte
    // offsets below would no longer line up.
    for (std::int64_t n = 150; n < static_cast<std::int64_t>(track.packs.size()); n += 250) {
        const std::int64_t frame = frameOf[static_cast<std::size_t>(n)];
        if (frame >= 0 && (checkpoints.empty() || frame != frameOf[checkpoints.back()])) {
            checkpoints.push_back(n);
            // The eq(n,frame) terms are joined with +, and the comma is escaped for the filter
            // graph, so ffmpeg emits exactly the chosen frames in ascending order.
            select +=
                (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(frame) + ")";
        }
    }
    // Passthrough timing stops ffmpeg from duplicating or dropping frames, and raw rgb24 on stdout
    // gives bare pixels to compare.
    const auto result = testing_support::Run(
        ffmpeg.toStdString(),
        {"-v", "error", "-i", path, "-vf", "select='" + select + "'", "-fps_mode", "passthrough",
         "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The frame is 300 by 216 pixels at three bytes per pixel in rgb24.
    constexpr std::size_t FrameBytes = 300 * 216 * 3;
    // There must be exactly one whole frame per checkpoint, so frame k starts at k × FrameBytes.
    ASSERT_EQ(result.out.size(), checkpoints.size() * FrameBytes);

    lyrics::TrackPreview preview(track.packs);
    for (std::size_t k = 0; k < checkpoints.size(); ++k) {
        // Our preview's screen at the checkpoint pack is rendered to RGB and compared byte for
        // byte with ffmpeg's frame for the same pack.
        const cdg::RgbImage ours = cdg::RenderMemory(preview.ScreenAt(checkpoints[k]));
        const auto theirs = std::string_view(result.out).substr(k * FrameBytes, FrameBytes);
        EXPECT_TRUE(std::equal(ours.rgb.begin(), ours.rgb.end(),
                               reinterpret_cast<const std::uint8_t*>(theirs.data())))
            << "pack " << checkpoints[k];
    }
}

TEST(LyricsTrack, ACountdownShrinksThroughABreak) {
    lyrics::Song song = MakeSong({2, 4, 4.0, 600, 3000, false});
    const lyrics::LyricsTrack track = lyrics::BuildLyricsTrack(song, {}, 6000);
    const std::int64_t sung = song.lines[0].syllables.back().end;
    const std::int64_t next = song.lines[1].syllables.front().start;
    lyrics::TrackPreview preview(track.packs);
    // The middle runs from 300 packs after the last sung end to the next start; for example, a
    // sung end of 1000 and a next start of 4000 give 2650.
    const std::int64_t middle = (sung + 300 + next) / 2;
    const cdg::DisplayState& state = preview.ScreenAt(middle);
    const int y = lyrics::BarTop;
    // Halfway through, the first quarter of the bar is still sung ink while the third quarter is
    // background, and 15 packs after the next line starts even the bar's left end is background.
    EXPECT_EQ(cdg::VisibleIndex(state, lyrics::BarLeft + lyrics::BarWidth / 4, y), lyrics::SungInk);
    EXPECT_EQ(cdg::VisibleIndex(state, lyrics::BarLeft + lyrics::BarWidth * 3 / 4, y),
              lyrics::BackgroundInk);
    EXPECT_EQ(cdg::VisibleIndex(preview.ScreenAt(next + 15), lyrics::BarLeft, y),
              lyrics::BackgroundInk);
}

TEST(LyricsTrack, UntimedLyricsAreRefused) {
    lyrics::Song song = MakeSong({1, 3, 4.0, 600, 0, false});
    // Clearing the start of a single syllable is enough to make the whole build throw Refused
    // instead of returning packs.
    lyrics::SetStart(song, {0, 1}, lyrics::NoTime);
    EXPECT_THROW(lyrics::BuildLyricsTrack(song, {}, 3000), cdg::Refused);
}

TEST(TrackPreview, AnyOrderOfPacksShowsWhatDecodingFromTheStartShows) {
    const lyrics::LyricsTrack track =
        lyrics::BuildLyricsTrack(MakeSong({8, 6, 4.0, 600, 30, false}), {}, 9000);
    // One preview is reused across jumps forward and back, including 0 and 9000, while each
    // expected picture comes from a fresh preview. Any state carried from one call to the next
    // would therefore show as a mismatch.
    lyrics::TrackPreview jumping(track.packs);
    for (const std::int64_t pack : {7000, 2000, 6500, 0, 3001, 9000}) {
        lyrics::TrackPreview fresh(track.packs);
        const cdg::RgbImage expected = fresh.PictureAt(pack);
        EXPECT_EQ(jumping.PictureAt(pack).rgb, expected.rgb) << "pack " << pack;
    }
}

}  // namespace
