// The check box: toggling by click and double click, the box and its three marks.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlCheck.h"

namespace {

using namespace controls_test;
using namespace controls_test::classic;
using widgets::ctlCheck;

class CheckTest : public ::testing::Test {
protected:
    CheckTest() {
        check.setPalette(ClassicPalette());
        check.resize(120, 17);
        check.SetCaption("Dithered");
        check.show();
    }
    ctlCheck check;
};

TEST_F(CheckTest, DoubleClickTogglesTwice) {
    QSignalSpy click(&check, &ctlCheck::Click);
    Press(check, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(check, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(check.Value());
    SendMouse(check, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(check, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(check.Value());
    EXPECT_EQ(click.count(), 2);

    check.SetValue(true);  // a program's change is no click
    Press(check, {5, 5}, Qt::RightButton, Qt::RightButton);
    Release(check, {5, 5}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(click.count(), 2);
    check.setEnabled(false);
    Press(check, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(check, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(check.Value());
}

TEST_F(CheckTest, BoxAndTick) {
    check.SetValue(true);
    QImage shot = Shot(check);
    // The box at (0, 1), 11 x 11, with a sunken outer edge round a field.
    EXPECT_EQ(At(shot, 0, 5), kShadow);
    EXPECT_EQ(At(shot, 5, 1), kShadow);
    EXPECT_EQ(At(shot, 10, 5), kHighlight);
    EXPECT_EQ(At(shot, 5, 11), kHighlight);
    EXPECT_EQ(At(shot, 1, 2), kField);
    // Seven three-pixel columns from x 2, starting 4, 5, 6, 5, 4, 3, 2 below the box's top.
    const int tops[] = {4, 5, 6, 5, 4, 3, 2};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const int x = 2 + i;
        const int top = 1 + tops[i];
        EXPECT_EQ(At(shot, x, top - 1), kField);
        for (int y = top; y < top + 3; ++y) {
            EXPECT_EQ(At(shot, x, y), kText);
        }
        EXPECT_EQ(At(shot, x, top + 3), kField);
    }

    check.setEnabled(false);
    shot = Shot(check);
    EXPECT_EQ(At(shot, 1, 2), kFace);  // no field while disabled
    EXPECT_EQ(At(shot, 2, 5), kGrayText);
}

TEST_F(CheckTest, CrossFilledAndTheBoxOnTheRight) {
    check.SetValue(true);
    check.SetStyle(ctlCheck::Cross);
    QImage shot = Shot(check);
    // Two strokes two pixels thick, corner to corner of the box shrunk by 2.
    EXPECT_EQ(At(shot, 2, 3), kText);
    EXPECT_EQ(At(shot, 3, 3), kText);
    EXPECT_EQ(At(shot, 8, 9), kText);
    EXPECT_EQ(At(shot, 8, 3), kText);
    EXPECT_EQ(At(shot, 2, 9), kText);
    EXPECT_EQ(At(shot, 5, 4), kField);
    EXPECT_EQ(At(shot, 5, 6), kText);

    check.SetStyle(ctlCheck::Filled);
    check.SetAlignment(ctlCheck::BoxRight);
    shot = Shot(check);
    EXPECT_EQ(check.BoxRect(), QRect(109, 1, 11, 11));
    for (int x = 111; x <= 117; ++x) {
        EXPECT_EQ(At(shot, x, 3), kText);
        EXPECT_EQ(At(shot, x, 9), kText);
    }
    EXPECT_EQ(At(shot, 110, 3), kField);
    EXPECT_EQ(At(shot, 109, 3), kShadow);
    EXPECT_EQ(At(shot, 2, 3), kFace);  // the caption ends 15 pixels before the right edge
}

}  // namespace
