// The radio group: the circle's pixels, hit rectangles, hidden and disabled radios, SetRadio.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlRadio.h"

namespace {

using namespace controls_test;
using namespace controls_test::classic;
using widgets::ctlRadio;

// Three radios: Fit at (0, 0) with a tip, Stretch at (0, 20) and Crop at (80, 0). The circle test
// shows Fit selected after setup.
class RadioTest : public ::testing::Test {
protected:
    RadioTest() {
        radio.setPalette(ClassicPalette());
        radio.SetCount(3);
        radio.SetRadio(0, "Fit", 0, 0, "Fit the picture");
        radio.SetRadio(1, "Stretch", 0, 20, "");
        radio.SetRadio(2, "Crop", 80, 0, "");
        radio.show();
    }
    ctlRadio radio;
};

// The circle drawn at (0, 0) by the rule, as rows of letters: g grey text, l 3D light,
// i the inside, d the dot, . the background.
QImage CircleByTheRule(bool selected) {
    // The expected 10-by-10 image starts in the host colour and is painted layer by layer.
    QImage expected(10, 10, QImage::Format_RGB32);
    expected.fill(kHost);
    // Each box is {left, top, right, bottom} with right and bottom excluded, so {3, 0, 7, 1}
    // paints x 3 to 6 of row 0. Later fills paint over earlier ones, so the order grey, light,
    // field is what leaves a ring around the inside.
    auto fill = [&](std::initializer_list<std::array<int, 4>> boxes, QColor color) {
        for (const auto& b : boxes) {
            for (int y = b[1]; y < b[3]; ++y) {
                for (int x = b[0]; x < b[2]; ++x) {
                    expected.setPixelColor(x, y, color);
                }
            }
        }
    };
    fill({{3, 0, 7, 1}, {1, 1, 9, 8}, {0, 3, 1, 7}}, kGrayText);
    fill({{7, 2, 9, 9}, {9, 3, 10, 7}, {1, 8, 3, 9}, {3, 9, 7, 10}}, kLight3D);
    fill({{3, 1, 7, 9}, {2, 2, 8, 8}, {1, 3, 9, 7}}, kField);
    // The dot is two overlapping bars: x 4 and 5 over rows 3 to 6, and x 3 to 6 over rows 4 and 5.
    if (selected) {
        fill({{4, 3, 6, 7}, {3, 4, 7, 6}}, kText);
    }
    return expected;
}

// Compares all 100 pixels of one circle at the offset `at` and names the failing pixel relative to
// the circle's corner.
void ExpectCircle(const QImage& shot, QPoint at, bool selected) {
    const QImage expected = CircleByTheRule(selected);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(At(shot, at.x() + x, at.y() + y), expected.pixelColor(x, y))
                << "pixel " << x << ", " << y;
        }
    }
}

// Fit at (0, 0) is the selected radio and shows the dot; Crop at (80, 0) shows none.
TEST_F(RadioTest, CirclesFollowThePixelPattern) {
    const QImage shot = Shot(radio);
    ExpectCircle(shot, {0, 0}, true);
    ExpectCircle(shot, {80, 0}, false);
}

// Crop's hit rectangle is its 10-by-10 circle joined with its caption box. The caption box starts
// at x 92 and 2 above the circle, and it is as wide as "Crop " with its trailing space and as tall
// as the font. Because right() and bottom() are inclusive, the size adds 1 to reach the edge and 1
// more pixel.
TEST_F(RadioTest, HitRectanglesCoverCircleAndCaption) {
    const QFontMetrics metrics(radio.font());
    const QRect caption(92, -2, metrics.horizontalAdvance("Crop "), metrics.height());
    EXPECT_EQ(radio.HitRect(2), QRect(80, 0, 10, 10).united(caption));
    // The control reaches to the far edges of every radio, plus a pixel.
    QRect all;
    for (int i = 0; i < 3; ++i) {
        all = all.united(radio.HitRect(i));
    }
    EXPECT_EQ(radio.size(), QSize(all.right() + 2, all.bottom() + 2));

    QSignalSpy clicked(&radio, &ctlRadio::RadioClicked);
    // A click on Crop's caption selects radio 2, and RadioClicked carries 0 and 2. Clicking the
    // selected radio again still raises the signal, while a click between radios at (5, 15)
    // selects nothing.
    Press(radio, {92 + metrics.horizontalAdvance("Cr"), 4}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(radio.Selected(), 2);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), 2);
    Press(radio, {85, 5}, Qt::LeftButton, Qt::LeftButton);  // the selected one again
    EXPECT_EQ(clicked.count(), 2);
    Press(radio, {5, 15}, Qt::LeftButton, Qt::LeftButton);  // between the radios
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(radio.Selected(), 2);
}

// A disabled radio ignores the mouse but can still be selected by SetSelected, and it is then
// drawn with a grey-text dot on a face-coloured inside. Hidden, it has an empty hit rectangle and
// RadioAt gives -1. Being the selected one, it leaves no dot on either of the other circles.
TEST_F(RadioTest, DisabledAndHiddenRadios) {
    radio.SetRadioEnabled(1, false);
    Press(radio, {5, 25}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(radio.Selected(), 0);  // not by the mouse...
    radio.SetSelected(1);            // ...but by a program
    QImage shot = Shot(radio);
    EXPECT_EQ(At(shot, 4, 24), kGrayText);  // the dot of a disabled radio
    EXPECT_EQ(At(shot, 2, 22), kFace);      // and its inside

    radio.SetRadioVisible(1, false);
    shot = Shot(radio);
    for (const QPoint at : {QPoint(0, 0), QPoint(80, 0)}) {
        ExpectCircle(shot, at, false);  // no dot anywhere
    }
    EXPECT_TRUE(radio.HitRect(1).isEmpty());
    EXPECT_EQ(radio.RadioAt({5, 25}), -1);
}

// SetRadio at index 5 grows the group to 6. The filler radios 3 and 4 get x 0, y 16 times the
// index (48 and 64), no caption, and are visible and enabled. kUnchanged for x or y and "-999" for
// the tip keep the existing values. Out-of-range reads give "False" for text, 0 for numbers and
// false for visibility. Writes at index 6 or at kMaxRadios do not grow the group.
TEST_F(RadioTest, SetRadioGrowsTheGroupAndOutOfRangeReads) {
    radio.SetRadio(5, "Last", ctlRadio::kUnchanged, 40, "-999");
    EXPECT_EQ(radio.Count(), 6);
    for (int i = 3; i <= 4; ++i) {
        EXPECT_EQ(radio.RadioX(i), 0);
        EXPECT_EQ(radio.RadioY(i), 16 * i);
        EXPECT_EQ(radio.RadioCaption(i), "");
        EXPECT_TRUE(radio.RadioVisible(i));
        EXPECT_TRUE(radio.RadioEnabled(i));
    }
    EXPECT_EQ(radio.RadioY(5), 40);
    EXPECT_EQ(radio.RadioToolTip(5), "");
    radio.SetRadio(0, "Fit", ctlRadio::kUnchanged, ctlRadio::kUnchanged, "-999");
    EXPECT_EQ(radio.RadioToolTip(0), "Fit the picture");

    EXPECT_EQ(radio.RadioCaption(-1), "False");
    EXPECT_EQ(radio.RadioToolTip(6), "False");
    EXPECT_EQ(radio.RadioX(-1), 0);
    EXPECT_FALSE(radio.RadioVisible(6));
    radio.SetRadioCaption(6, "ignored");
    EXPECT_EQ(radio.Count(), 6);
    radio.SetRadio(ctlRadio::kMaxRadios, "too many", 0, 0, "");
    EXPECT_EQ(radio.Count(), 6);
}

}  // namespace
