// The slider's geometry (value to knob, pointer to value, with its rounding) and its drag rules.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <climits>
#include <optional>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlSlide.h"

namespace {

using namespace controls_test;
using widgets::ctlSlide;
using widgets::SlideKnobLeft;
using widgets::SlideValueAt;

struct KnobCase {
    int width, min, max, value;
    std::optional<int> left;
};

TEST(SlideGeometry, KnobPosition) {
    const KnobCase cases[] = {
        {204, -50, 50, 0, 100},  // the centre mark (101, 102) lies under the knob
        {204, 0, 100, 0, 0},
        {204, 0, 100, 100, 200},        // knob 200..203: the last four pixels
        {104, 0, 200, 1, 0},            // 0.5 rounds to even
        {104, 0, 200, 3, 2},            // 1.5
        {104, 0, 200, 5, 2},            // 2.5
        {104, 0, 200, 7, 4},            // 3.5
        {104, 0, 0, 0, std::nullopt},   // empty range: no fill, no knob
        {104, 10, 0, 5, std::nullopt},  // reversed range
        // A two-hour track in milliseconds: the product does not fit in 32 bits.
        {404, 0, 7199999, 3600000, 200},
        {204, INT_MIN, INT_MAX, 0, 100},
        // Values outside the range (SetValues keeps them) stay just outside the control.
        {104, 0, 100, 500, 104},
        {104, 0, 100, -50, -4},
        {104, 0, 100, INT_MAX, 104},
        // Too narrow to travel.
        {4, 0, 100, 50, 0},
        {2, 0, 100, 100, 0},
    };
    for (const KnobCase& c : cases) {
        EXPECT_EQ(SlideKnobLeft(c.width, c.min, c.max, c.value), c.left)
            << "width " << c.width << " range " << c.min << ".." << c.max << " value " << c.value;
    }
}

struct DragCase {
    int pointerX, width, min, max;
    int value;
};

TEST(SlideGeometry, PointerToValue) {
    const DragCase cases[] = {
        {52, 104, 0, 1, 0},  // x 50 of 100: 0.5 rounds to the even 0
        {53, 104, 0, 1, 1},  // 0.51
        {54, 104, 0, 1, 1},
        {3, 104, 0, 50, 0},               // 0.5
        {5, 104, 0, 50, 2},               // 1.5
        {7, 104, 0, 50, 2},               // 2.5
        {52, 104, -1, 0, 0},              // -0.5 rounds to 0
        {202, 404, 0, 7199999, 3600000},  // 3599999.5 rounds to even
        {2, 204, -50, 50, -50},           // knob centred on the pointer
        {102, 204, -50, 50, 0},
        {1, 204, -50, 50, -50},  // past the left end
        {-300, 204, -50, 50, -50},
        {202, 204, -50, 50, 50},  // x 200: the right end
        {203, 204, -50, 50, 50},  // past it
        {5000, 204, -50, 50, 50},
        {52, 104, 10, 0, 5},              // reversed range: unclamped here
        {52, 104, 7, 7, 7},               // empty range
        {102, 204, INT_MIN, INT_MAX, 0},  // -0.5 over the full 32-bit range
        {202, 204, INT_MIN, INT_MAX, INT_MAX},
        {3, 4, 5, 9, 5},  // too narrow: the minimum
    };
    for (const DragCase& c : cases) {
        EXPECT_EQ(SlideValueAt(c.pointerX, c.width, c.min, c.max), c.value)
            << "pointer " << c.pointerX << " width " << c.width << " range " << c.min << ".."
            << c.max;
    }
}

class SlideTest : public ::testing::Test {
protected:
    SlideTest() : change(&slide, &ctlSlide::Change), scroll(&slide, &ctlSlide::Scroll) {
        slide.resize(104, 12);
    }
    ctlSlide slide;
    QSignalSpy change;
    QSignalSpy scroll;
};

TEST_F(SlideTest, DefaultsAreTheStoredOnes) {
    ctlSlide fresh;
    EXPECT_EQ(fresh.Min(), 0);
    EXPECT_EQ(fresh.Max(), 100);
    EXPECT_EQ(fresh.Value(), 0);
    EXPECT_EQ(fresh.SliderColor(), QColor(255, 0, 0));
    EXPECT_EQ(fresh.SliderBack(), QColor(0, 0, 255));
    EXPECT_EQ(fresh.SliderButton(), QColor(255, 255, 255));
    EXPECT_FALSE(fresh.CenterLine());
    EXPECT_EQ(fresh.CenterLineColor(), QColor(0, 255, 0));
    EXPECT_EQ(fresh.BackColor(), fresh.palette().color(QPalette::Window));
}

TEST_F(SlideTest, ValueIsClampedAndChangeRaisedOnlyOnADifference) {
    slide.SetValue(150);
    EXPECT_EQ(slide.Value(), 100);
    EXPECT_EQ(change.count(), 1);
    slide.SetValue(150);  // already 100
    EXPECT_EQ(change.count(), 1);
    slide.SetValue(-5);
    EXPECT_EQ(slide.Value(), 0);
    EXPECT_EQ(change.count(), 2);
    // Reversed range: raised to Min, then lowered to Max.
    slide.SetMin(10);
    slide.SetMax(0);
    slide.SetValue(5);
    EXPECT_EQ(slide.Value(), 0);
    slide.SetValue(-20);
    EXPECT_EQ(slide.Value(), 0);
    EXPECT_EQ(scroll.count(), 0);
}

TEST_F(SlideTest, RangeSettersStoreExactlyWhatTheyAreGiven) {
    slide.SetValue(80);
    change.clear();
    slide.SetMax(50);
    EXPECT_EQ(slide.Value(), 80);
    slide.SetValues(-10, 10, 500);
    EXPECT_EQ(slide.Min(), -10);
    EXPECT_EQ(slide.Max(), 10);
    EXPECT_EQ(slide.Value(), 500);
    EXPECT_EQ(change.count(), 0);
}

TEST_F(SlideTest, LeftDragRoundsTheWayTheGeometrySays) {
    slide.SetValues(0, 1, 0);
    Press(slide, {52, 6}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(slide.Value(), 0);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(scroll.count(), 1);  // the press is handled as a movement
    Move(slide, {53, 6}, Qt::LeftButton);
    EXPECT_EQ(slide.Value(), 1);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(scroll.count(), 2);
    Move(slide, {1000, 40}, Qt::LeftButton);  // past the end: the maximum, unchanged
    EXPECT_EQ(slide.Value(), 1);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(scroll.count(), 3);
    Move(slide, {-1000, 6}, Qt::LeftButton);
    EXPECT_EQ(slide.Value(), 0);
    EXPECT_EQ(change.count(), 2);
    Release(slide, {-1000, 6}, Qt::LeftButton, Qt::NoButton);
    Move(slide, {90, 6}, Qt::LeftButton);  // no drag any more
    EXPECT_EQ(slide.Value(), 0);
    EXPECT_EQ(scroll.count(), 4);
}

TEST_F(SlideTest, EmptyRangeScrollsWithoutChanging) {
    slide.SetValues(0, 0, 0);
    Press(slide, {10, 6}, Qt::LeftButton, Qt::LeftButton);
    Move(slide, {60, 6}, Qt::LeftButton);
    Move(slide, {100, 6}, Qt::LeftButton);
    EXPECT_EQ(slide.Value(), 0);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(scroll.count(), 3);
}

TEST_F(SlideTest, OnlyTheLeftButtonAloneDrags) {
    slide.SetValue(50);
    change.clear();
    Press(slide, {10, 6}, Qt::RightButton, Qt::RightButton);
    Move(slide, {20, 6}, Qt::RightButton);
    EXPECT_TRUE(slide.IsDragging());  // any button starts a drag...
    Release(slide, {20, 6}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(slide.IsDragging());
    Press(slide, {10, 6}, Qt::LeftButton, Qt::LeftButton);  // ...left moves it
    EXPECT_EQ(slide.Value(), 8);
    change.clear();
    scroll.clear();
    Press(slide, {90, 6}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Move(slide, {95, 6}, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(slide.Value(), 8);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(scroll.count(), 0);
    // Releasing either button ends the drag, even with the left one still held.
    Release(slide, {95, 6}, Qt::RightButton, Qt::LeftButton);
    Move(slide, {60, 6}, Qt::LeftButton);
    EXPECT_EQ(slide.Value(), 8);
    EXPECT_EQ(scroll.count(), 0);
}

TEST_F(SlideTest, CancelScrollStopsTheDragUntilTheNextPress) {
    Press(slide, {12, 6}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(slide.Value(), 10);
    slide.CancelScroll();
    scroll.clear();
    Move(slide, {52, 6}, Qt::LeftButton);
    EXPECT_EQ(slide.Value(), 10);
    EXPECT_EQ(scroll.count(), 0);
    Press(slide, {52, 6}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(slide.Value(), 50);
    EXPECT_EQ(scroll.count(), 1);
}

TEST_F(SlideTest, DisabledSliderRaisesNothingButTakesProgramValues) {
    QSignalSpy keyDown(&slide, &ctlSlide::KeyDown);
    QSignalSpy keyUp(&slide, &ctlSlide::KeyUp);
    Key(slide, QEvent::KeyPress, Qt::Key_P, "p");
    Key(slide, QEvent::KeyRelease, Qt::Key_P, "p");
    ASSERT_EQ(keyDown.count(), 1);
    EXPECT_EQ(keyDown.at(0).at(0).toInt(), int(Qt::Key_P));
    EXPECT_EQ(keyUp.count(), 1);

    slide.setEnabled(false);
    Press(slide, {52, 6}, Qt::LeftButton, Qt::LeftButton);
    Move(slide, {80, 6}, Qt::LeftButton);
    Key(slide, QEvent::KeyPress, Qt::Key_P, "p");
    Key(slide, QEvent::KeyRelease, Qt::Key_P, "p");
    EXPECT_EQ(slide.Value(), 0);
    EXPECT_EQ(scroll.count(), 0);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(keyDown.count(), 1);
    EXPECT_EQ(keyUp.count(), 1);
    slide.SetValue(30);
    EXPECT_EQ(slide.Value(), 30);
    EXPECT_EQ(change.count(), 1);
}

}  // namespace
