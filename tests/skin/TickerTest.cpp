/*
 * Checks the skin's time ticker. SetTicker takes a second count and a playing flag, and from them
 * the ticker derives a face (time, idle or opening), minutes-and-seconds text and four digits. It
 * counts only the calls that alter its state, and paints each digit slot with the picture its
 * source returns for that digit.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "player/ui/artwork/Artwork.h"
#include "widgets/skin/ctlTicker.h"

using widgets::ctlTicker;

namespace {

struct TickerCase {
    int seconds;
    bool playing;
    ctlTicker::Face face;
    const char* text;
};

TEST(Ticker, ShowsMinutesAndSecondsOrATitle) {
    // 6005 s is 100 min 5 s, and only the last two minute digits show. Zero seconds is a time
    // while playing but idle when not, and -1 gives the opening face with no text.
    const TickerCase cases[] = {
        {3725, true, ctlTicker::Face::Time, "62:05"},
        {6005, true, ctlTicker::Face::Time, "00:05"},  // minutes wrap at 100
        {0, true, ctlTicker::Face::Time, "00:00"},     // playing from the start: a time
        {59, false, ctlTicker::Face::Time, "00:59"},   // paused: still a time
        {0, false, ctlTicker::Face::Idle, ""},
        {-1, false, ctlTicker::Face::Opening, ""},
    };
    for (const TickerCase& c : cases) {
        ctlTicker ticker;
        ticker.SetTicker(c.seconds, c.playing);
        EXPECT_EQ(ticker.CurrentFace(), c.face) << c.seconds;
        EXPECT_EQ(ticker.Text().toStdString(), c.text) << c.seconds;
    }
}

TEST(Ticker, StartsIdleAndIgnoresRepeatedValues) {
    ctlTicker ticker;
    EXPECT_EQ(ticker.CurrentFace(), ctlTicker::Face::Idle);
    EXPECT_EQ(ticker.size(), QSize(69, 24));
    ticker.SetTicker(0, false);  // the values it started with
    EXPECT_EQ(ticker.Changes(), 0);
    ticker.SetTicker(125, true);
    ticker.SetTicker(125, true);
    EXPECT_EQ(ticker.Changes(), 1);
    // 125 s is 02:05, and the digits run from the end, units of seconds first.
    EXPECT_EQ((ticker.Digits()), (std::array<int, 4>{5, 0, 2, 0}));
    ticker.SetTicker(125, false);  // the flag alone is a change
    EXPECT_EQ(ticker.Changes(), 2);
}

TEST(Ticker, PaintsThePicturesOfItsDigits) {
    ctlTicker ticker;
    ticker.SetPictureSource(&player::artwork::Picture);
    ticker.SetTicker(3725, true);
    const QImage shown = ticker.grab().toImage();
    // Each slot shows exactly the picture of its digit.
    const QImage six = player::artwork::Picture("digit6", {13, 24}, 1.0).toImage();
    const QImage five = player::artwork::Picture("digit5", {13, 24}, 1.0).toImage();
    // The first 13-pixel slot starts at x 5 and holds the 6 of 62:05; the slot at x 51 holds its
    // last 5.
    EXPECT_EQ(shown.copy(5, 0, 13, 24).convertToFormat(six.format()), six);
    EXPECT_EQ(shown.copy(51, 0, 13, 24).convertToFormat(five.format()), five);
    EXPECT_NE(shown.copy(5, 0, 13, 24).convertToFormat(five.format()), five);
}

}  // namespace
