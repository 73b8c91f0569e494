// The time control's spin buttons: a click is one step, a held press repeats faster and
// faster, the right button steps by ten; and how the buttons and the outline are drawn.
#include "../controls/ControlTestSupport.h"
#include "TimeEditFixture.h"

namespace {

using namespace timeedit_test;
using namespace controls_test;

const QPoint kDecrease = TimeEdit::DecreaseArea().center();
const QPoint kIncrease = TimeEdit::IncreaseArea().center();

class TimeEditMouse : public TimeEditFixture {
protected:
    TimeEditMouse() {
        edit->SetVal(3000, 0, 1799999);  // 00:10:000
        edit->setPalette(ClassicPalette());
    }
    void Click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers shift = Qt::NoModifier) {
        QTest::mousePress(edit, button, shift, at);
        QTest::mouseRelease(edit, button, shift, at);
    }
};

TEST_F(TimeEditMouse, AShortClickIsExactlyOneStep) {
    const struct {
        QPoint at;
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        int delta;  // in seconds: the current field is the seconds field
    } cases[] = {
        {kIncrease, Qt::LeftButton, Qt::NoModifier, 1},
        {kDecrease, Qt::LeftButton, Qt::NoModifier, -1},
        {kIncrease, Qt::RightButton, Qt::NoModifier, 10},  // any other button: a page key
        {kDecrease, Qt::RightButton, Qt::NoModifier, -10},
        {kIncrease, Qt::LeftButton, Qt::ControlModifier, 10},
        {{60, 9}, Qt::LeftButton, Qt::NoModifier, 0},  // on a field: no step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        edit->SetVal(3000, 0, 1799999);
        change.clear();
        Click(c.at, c.button, c.shift);
        EXPECT_EQ(edit->GetVal(), 3000 + 300 * c.delta);
        EXPECT_EQ(change.count(), c.delta != 0 ? 1 : 0);
        EXPECT_FALSE(edit->Repeater().IsRunning());
        EXPECT_EQ(edit->PressedKey(), 0);
    }
}

TEST_F(TimeEditMouse, AHeldPressRepeatsFasterAndTheReleaseStepsOnceMore) {
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, kIncrease);
    EXPECT_EQ(edit->PressedKey(), Qt::Key_Up);
    EXPECT_EQ(edit->Repeater().Interval(), 325);
    EXPECT_EQ(edit->GetVal(), 3000);  // the press itself does not step
    const int waits[] = {225, 125, 25, 25, 25};
    for (const int wait : waits) {
        edit->Repeater().Tick();
        EXPECT_EQ(edit->Repeater().Interval(), wait);
    }
    EXPECT_EQ(edit->GetVal(), 3000 + 5 * 300);
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, kIncrease);
    EXPECT_EQ(edit->GetVal(), 3000 + 6 * 300);
    EXPECT_EQ(change.count(), 6);

    // A double click: the first click's step, and one more for the second press.
    Click(kDecrease, Qt::LeftButton);
    SendMouse(*edit, QEvent::MouseButtonDblClick, kDecrease, Qt::LeftButton, Qt::LeftButton);
    Release(*edit, kDecrease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(edit->GetVal(), 3000 + 4 * 300);
}

TEST_F(TimeEditMouse, ARealHeldPressRepeats) {
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, kIncrease);
    QTest::qWait(1000);  // 325, then 225 (at 550 ms): two repeats at least, the wait 125 or less
    EXPECT_GE(edit->GetVal(), 3000 + 2 * 300);
    EXPECT_LE(edit->Repeater().Interval(), 125);
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, kIncrease);
    const int released = edit->GetVal();
    QTest::qWait(100);
    EXPECT_EQ(edit->GetVal(), released);
}

TEST_F(TimeEditMouse, OutlineButtonsAndTriangles) {
    using namespace controls_test::classic;
    QImage shot = Shot(*edit);
    EXPECT_EQ(At(shot, 0, 9), kShadow);  // sunken outer edge round the outline
    EXPECT_EQ(At(shot, 50, 0), kShadow);
    EXPECT_EQ(At(shot, 102, 9), kHighlight);
    EXPECT_EQ(At(shot, 50, 18), kHighlight);
    EXPECT_EQ(At(shot, 77, 9), kLight3D);  // raised buttons
    EXPECT_EQ(At(shot, 88, 9), kDarkShadow);
    // Column 80 + i covers rows 9 - i to 9 + i; column 97 - i likewise.
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(shot, 80 + i, 9 - i - 1), kFace);
        EXPECT_EQ(At(shot, 97 - i, 9 - i - 1), kFace);
        for (int y = 9 - i; y <= 9 + i; ++y) {
            EXPECT_EQ(At(shot, 80 + i, y), kText);
            EXPECT_EQ(At(shot, 97 - i, y), kText);
        }
        EXPECT_EQ(At(shot, 80 + i, 9 + i + 1), kFace);
    }
    EXPECT_EQ(At(shot, 79, 9), kFace);
    EXPECT_EQ(At(shot, 98, 9), kFace);

    QTest::mousePress(edit, Qt::RightButton, Qt::NoModifier, kDecrease);
    shot = Shot(*edit);
    EXPECT_EQ(At(shot, 77, 9), kShadow);  // sunken while its key is held
    EXPECT_EQ(At(shot, 89, 9), kLight3D);
    QTest::mouseRelease(edit, Qt::RightButton, Qt::NoModifier, kDecrease);
    EXPECT_EQ(At(Shot(*edit), 77, 9), kLight3D);
}

}  // namespace
