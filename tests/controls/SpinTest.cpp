// The number box: snapping, typing, steps by key and button, the held-button repeat.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlSpin.h"

namespace {

using namespace controls_test;
using widgets::ctlSpin;

class SpinTest : public ::testing::Test {
protected:
    SpinTest() {
        spin.setPalette(ClassicPalette());
        spin.show();
    }
    void Type(const QString& keys) { QTest::keyClicks(spin.TextBox(), keys); }
    ctlSpin spin;
};

TEST_F(SpinTest, ValuesSnapToIncrementsWithinTheRange) {
    struct Case {
        int min, max, increment;
        long long value;
        int expected;
    };
    const Case cases[] =
        {
            {0, 100, 5, 12, 10},   {0, 100, 5, 15, 15}, {3, 100, 5, 12, 8},
            {0, 100, 5, 250, 100}, {0, 100, 5, -7, 0},  {-999, 999, 10, -25, -29},
            {0, 100, 0, 37, 37},  // no increment: no snapping, and no division by zero
        };
    for (const Case& c : cases) {
        spin.SetMin(c.min);
        spin.SetMax(c.max);
        spin.SetIncrement(c.increment);
        EXPECT_EQ(spin.Snapped(c.value), c.expected) << c.value;
    }
}

TEST_F(SpinTest, TypedValuesSnapAndSpinOnce) {
    QSignalSpy spun(&spin, &ctlSpin::Spin);
    spin.SetIncrement(5);
    spin.TextBox()->setFocus();
    spin.TextBox()->selectAll();
    Type("12");
    EXPECT_EQ(spin.TextBox()->text(), "12");
    QTest::keyClick(spin.TextBox(), Qt::Key_Return);
    EXPECT_EQ(spin.Value(), 10);
    EXPECT_EQ(spin.TextBox()->text(), "10");
    EXPECT_EQ(spun.count(), 1);
    QTest::keyClick(spin.TextBox(), Qt::Key_Return);  // unchanged: no second Spin
    EXPECT_EQ(spun.count(), 1);

    // Letters and, while Min is not below 0, the minus sign are refused.
    spin.TextBox()->selectAll();
    Type("-a7");
    EXPECT_EQ(spin.TextBox()->text(), "7");
    EXPECT_EQ(spin.TextBox()->maxLength(), 3);
    spin.SetMin(-999);
    spin.SetMax(999);
    EXPECT_EQ(spin.TextBox()->maxLength(), 4);
    spin.TextBox()->selectAll();
    Type("-25");
    EXPECT_EQ(spin.TextBox()->text(), "-25");
}

TEST_F(SpinTest, ArrowKeysStepAndClamp) {
    QSignalSpy spun(&spin, &ctlSpin::Spin);
    spin.SetIncrement(2);
    spin.SetValue(96);
    EXPECT_EQ(spun.count(), 0);  // a program's value is no Spin
    QTest::keyClick(spin.TextBox(), Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 98);
    QTest::keyClick(spin.TextBox(), Qt::Key_Up);
    QTest::keyClick(spin.TextBox(), Qt::Key_Up);  // stays at Max: no Spin
    EXPECT_EQ(spin.Value(), 100);
    EXPECT_EQ(spun.count(), 2);
    QTest::keyClick(spin.TextBox(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(spin.Value(), 90);
    spin.SetReverse(true);
    QTest::keyClick(spin.TextBox(), Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 92);
}

TEST_F(SpinTest, ButtonClicksStepOnceHeldButtonsRepeatFaster) {
    spin.SetValue(50);
    const QPoint up = spin.ButtonRect(ctlSpin::UpButton).center();
    const QPoint down = spin.ButtonRect(ctlSpin::DownButton).center();
    EXPECT_EQ(spin.ButtonRect(ctlSpin::UpButton), QRect(24, 0, 16, 8));
    EXPECT_EQ(spin.ButtonRect(ctlSpin::DownButton), QRect(24, 8, 16, 8));

    Press(spin, up, Qt::LeftButton, Qt::LeftButton);
    Release(spin, up, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(spin.Value(), 51);
    Press(spin, down, Qt::RightButton, Qt::RightButton);  // a right click counts as Ctrl
    Release(spin, down, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(spin.Value(), 46);

    // Held: the repeat waits 325 ms, then 225, 125 and 25 for good, a step each time.
    Press(spin, up, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(spin.PressedButton(), ctlSpin::UpButton);
    EXPECT_TRUE(spin.Repeater().IsRunning());
    EXPECT_EQ(spin.Repeater().Interval(), 325);
    const int waits[] = {225, 125, 25, 25};
    for (const int wait : waits) {
        spin.Repeater().Tick();
        EXPECT_EQ(spin.Repeater().Interval(), wait);
    }
    EXPECT_EQ(spin.Value(), 50);
    Release(spin, up, Qt::LeftButton, Qt::NoButton);  // and the release's click
    EXPECT_EQ(spin.Value(), 51);
    EXPECT_FALSE(spin.Repeater().IsRunning());
    EXPECT_EQ(spin.PressedButton(), ctlSpin::NoButton);
}

TEST_F(SpinTest, SideBySideButtonsAndTheirTriangles) {
    using namespace classic;
    spin.SetSpinType(ctlSpin::SideBySide);
    EXPECT_EQ(spin.ButtonRect(ctlSpin::DownButton), QRect(24, 0, 8, 16));
    EXPECT_EQ(spin.ButtonRect(ctlSpin::UpButton), QRect(32, 0, 8, 16));
    QImage shot = Shot(spin);
    // Left-pointing: tip at the left of the button's inside, a column of 7 at its right.
    EXPECT_EQ(At(shot, 26, 7), kText);
    EXPECT_EQ(At(shot, 26, 6), kFace);
    EXPECT_EQ(At(shot, 29, 4), kText);
    EXPECT_EQ(At(shot, 29, 10), kText);
    EXPECT_EQ(At(shot, 24, 7), kLight3D);  // raised edge
    spin.setEnabled(false);
    shot = Shot(spin);
    EXPECT_EQ(At(shot, 26, 7), kFace);  // no triangles while disabled
}

}  // namespace
