// The progress bar: the bar's rectangle from Value, Min, Max and Gap.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlProgress.h"

namespace {

using namespace controls_test;
using namespace controls_test::classic;
using widgets::ctlProgress;

TEST(Progress, BarFromTheValue) {
    ctlProgress bar;
    bar.setPalette(ClassicPalette());
    bar.resize(104, 20);
    bar.SetGap(1);
    bar.show();
    struct Case {
        int min, max, value;
        QRect expected;
    };
    const Case cases[] = {
        {0, 100, 50, QRect(2, 2, 50, 16)},    // (104 - 2 - 2) x 50 / 100
        {0, 100, 100, QRect(2, 2, 100, 16)},  // up to the gap before the right edge
        {0, 100, 0, QRect()},
        {0, 3, 1, QRect(2, 2, 33, 16)},       // 33.3 rounds to 33
        {0, 3, 2, QRect(2, 2, 67, 16)},       // 66.7 rounds to 67
        {1, 1, 1, QRect()},                   // an empty range divides by 1: no bar, no fault
        {0, 100, 250, QRect(2, 2, 100, 16)},  // clamped to Max
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " = " << c.value);
        bar.SetMin(c.min);
        bar.SetMax(c.max);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.BarRect(), c.expected);
    }

    bar.SetMin(0);
    bar.SetMax(100);
    bar.SetValue(50);
    bar.SetProgressColor(QColor(0, 200, 0));
    QImage shot = Shot(bar);
    EXPECT_EQ(At(shot, 0, 10), kShadow);  // sunken outer edge
    EXPECT_EQ(At(shot, 103, 10), kHighlight);
    EXPECT_EQ(At(shot, 1, 10), kFace);  // the gap
    EXPECT_EQ(At(shot, 2, 2), QColor(0, 200, 0));
    EXPECT_EQ(At(shot, 51, 17), QColor(0, 200, 0));
    EXPECT_EQ(At(shot, 52, 10), kFace);

    bar.setEnabled(false);
    shot = Shot(bar);
    EXPECT_EQ(At(shot, 10, 10), kFace);
}

}  // namespace
