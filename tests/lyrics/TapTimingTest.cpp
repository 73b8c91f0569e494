// Timing by taps: what each tap, line end and step back does to the song, at the edges the
// Lyrics tab's own test does not reach.

#include <gtest/gtest.h>

#include "author/lyrics/Readers.h"
#include "author/lyrics/TapTiming.h"
#include "tests/lyrics/LyricsDescribe.h"

namespace {

using lyrics::Song;
using lyrics::TapTiming;
using testing_support::Describe;
using Lines = std::vector<std::string>;

Song Untimed() {
    return lyrics::ReadPlainText("Hel/lo\nworld").song;
}

TEST(TapTiming, AStepBackTakesBackALineEndWithTheTapBeforeIt) {
    Song song = Untimed();
    TapTiming taps({0, 0});
    EXPECT_FALSE(taps.EndLine(song, 100));  // nothing open yet
    EXPECT_TRUE(taps.Tap(song, 300));
    EXPECT_TRUE(taps.Tap(song, 450));
    EXPECT_TRUE(taps.EndLine(song, 600));
    EXPECT_EQ(Describe(song), (Lines{"Hel@300-450 lo@450-600", "world@-"}));

    // The line end goes back with the tap that opened "lo": it is the next syllable again.
    EXPECT_EQ(taps.StepBack(song), 450);
    EXPECT_EQ(Describe(song), (Lines{"Hel@300-300 lo@-", "world@-"}));
    EXPECT_EQ(taps.Next(), (lyrics::SyllableRef{0, 1}));
    EXPECT_EQ(taps.Open(), (lyrics::SyllableRef{0, 0}));
    EXPECT_EQ(taps.StepBack(song), 300);
    EXPECT_EQ(Describe(song), Describe(Untimed()));
    EXPECT_EQ(taps.StepBack(song), std::nullopt);
}

TEST(TapTiming, PastTheLastSyllableATapOnlyEndsTheOpenOne) {
    Song song = Untimed();
    TapTiming taps({1, 0});
    EXPECT_TRUE(taps.Tap(song, 900));
    EXPECT_EQ(taps.Next(), std::nullopt);
    // A tap before the syllable's start (the sound was moved back) ends it where it starts.
    EXPECT_TRUE(taps.Tap(song, 800));
    EXPECT_EQ(Describe(song)[1], "world@900-900");
    EXPECT_FALSE(taps.Tap(song, 1000));
}

TEST(TapTiming, FinishHoldsAnOpenSyllableNoLongerThanAFileWould) {
    const struct {
        std::int64_t finishAt;
        std::string line;
    } cases[] = {
        {1000, "world@900-1000"},
        {900 + 100 * 300, "world@900-1350"},  // five letters: held 1.5 s at most
    };
    for (const auto& c : cases) {
        Song song = Untimed();
        TapTiming taps({1, 0});
        taps.Tap(song, 900);
        taps.Finish(song, c.finishAt);
        EXPECT_EQ(Describe(song)[1], c.line) << c.finishAt;
        EXPECT_EQ(taps.StepBack(song), std::nullopt);  // a finished session keeps its taps
    }
}

}  // namespace
