// The picture button: which look it shows and which events it raises for mouse and keys.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlPicBtn.h"

namespace {

using namespace controls_test;
using widgets::ctlPicBtn;
using Look = widgets::PushControl::Look;

// Each picture is one solid colour, so a single pixel tells which picture the button shows.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kGrey(128, 128, 128);

class PicBtnTest : public ::testing::Test {
protected:
    // The spies are made before any event, so every count starts at 0 in each test. The button and
    // its picture are both 40 by 20, so pixel (1, 1) lies on the picture whatever the look.
    PicBtnTest()
        : click(&button, &ctlPicBtn::Click),
          over(&button, &ctlPicBtn::MouseOver),
          out(&button, &ctlPicBtn::MouseOut),
          down(&button, &ctlPicBtn::MouseDown),
          up(&button, &ctlPicBtn::MouseUp) {
        button.resize(40, 20);
        button.SetBackColor(Qt::black);
        button.SetPicture(SolidIcon(kRed), QSize(40, 20));
        button.show();
    }
    // The colour of the picture area the look shows.
    QColor PictureShown() { return At(Shot(button), 1, 1); }

    ctlPicBtn button;
    QSignalSpy click, over, out, down, up;
};

// Only the first move inside raises MouseOver. A left press shows Pressed and raises MouseDown; a
// release inside raises MouseUp and Click, and the look goes back to Over. Leave raises MouseOut
// and shows Normal, and a second Leave without coming back in raises nothing.
TEST_F(PicBtnTest, HoverPressAndReleaseInside) {
    EXPECT_EQ(button.ShownLook(), Look::Normal);
    Move(button, {5, 5}, Qt::NoButton);
    Move(button, {6, 5}, Qt::NoButton);
    EXPECT_EQ(over.count(), 1);
    EXPECT_EQ(button.ShownLook(), Look::Over);
    Press(button, {6, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(button.ShownLook(), Look::Pressed);
    ASSERT_EQ(down.count(), 1);
    // MouseDown's first argument is the button and its third is x, 6 here.
    EXPECT_EQ(down.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(down.at(0).at(2).toInt(), 6);
    Release(button, {6, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(button.ShownLook(), Look::Over);  // still under the pointer
    Leave(button);
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(button.ShownLook(), Look::Normal);
    Leave(button);  // once only
    EXPECT_EQ(out.count(), 1);
}

// While the left button is held, dragging outside shows Normal and raises MouseOut, and coming
// back inside shows Pressed again. A release outside raises no Click and leaves Normal.
TEST_F(PicBtnTest, ReleaseOutsideDoesNotClick) {
    Move(button, {5, 5}, Qt::NoButton);
    Press(button, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Move(button, {60, 5}, Qt::LeftButton);  // dragged off while holding the mouse
    EXPECT_EQ(button.ShownLook(), Look::Normal);
    EXPECT_EQ(out.count(), 1);
    Move(button, {10, 5}, Qt::LeftButton);  // and back on
    EXPECT_EQ(button.ShownLook(), Look::Pressed);
    Move(button, {60, 5}, Qt::LeftButton);
    Release(button, {60, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(button.ShownLook(), Look::Normal);
}

// A right press raises MouseDown and MouseUp but shows no Pressed look and gives no Click; only a
// left press and release inside counts as a click.
TEST_F(PicBtnTest, RightClickNeverPressesOrClicks) {
    Press(button, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(button.ShownLook(), Look::Normal);
    Release(button, {5, 5}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(up.count(), 1);
    // A middle press shows the pressed look but is no click either.
    Press(button, {5, 5}, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(button.ShownLook(), Look::Pressed);
    Release(button, {5, 5}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(click.count(), 0);
}

// After a press, drag and release inside, the look is Normal until the next move, which raises
// MouseOver a second time with no MouseOut between them.
TEST_F(PicBtnTest, DraggingOverAHoveredButtonReportsMouseOverAgain) {
    Move(button, {5, 5}, Qt::NoButton);
    Press(button, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Move(button, {8, 5}, Qt::LeftButton);
    Release(button, {8, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(button.ShownLook(), Look::Normal);  // between the release and the next move
    Move(button, {9, 5}, Qt::NoButton);
    EXPECT_EQ(over.count(), 2);
    EXPECT_EQ(out.count(), 0);
    EXPECT_EQ(button.ShownLook(), Look::Over);
}

// While disabled, no mouse or key signal is raised, so the sum of all five counts stays 0. The
// Disabled look shows PictureDisabled, and an empty icon there falls back to Picture (red).
TEST_F(PicBtnTest, DisabledRaisesNothingAndShowsItsPicture) {
    button.SetPictureDisabled(SolidIcon(kGrey), QSize(40, 20));
    button.setEnabled(false);
    Move(button, {5, 5}, Qt::NoButton);
    Press(button, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(button, {5, 5}, Qt::LeftButton, Qt::NoButton);
    QSignalSpy keyDown(&button, &ctlPicBtn::KeyDown);
    Key(button, QEvent::KeyPress, Qt::Key_Space, " ");
    Key(button, QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_EQ(over.count() + down.count() + up.count() + click.count() + keyDown.count(), 0);
    EXPECT_EQ(button.ShownLook(), Look::Disabled);
    EXPECT_EQ(PictureShown(), kGrey);
    button.SetPictureDisabled(QIcon());  // falls back to Picture
    EXPECT_EQ(PictureShown(), kRed);
}

// Over with no PictureOver shows Picture. Setting PictureOver changes the face at once, without
// another move, and a press shows PictureDown.
TEST_F(PicBtnTest, PicturesFallBackToTheNormalOne) {
    button.SetPictureDown(SolidIcon(kBlue), QSize(40, 20));
    Move(button, {5, 5}, Qt::NoButton);
    EXPECT_EQ(button.ShownLook(), Look::Over);
    EXPECT_EQ(PictureShown(), kRed);  // no PictureOver
    button.SetPictureOver(SolidIcon(kGreen), QSize(40, 20));
    EXPECT_EQ(PictureShown(), kGreen);
    Press(button, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(PictureShown(), kBlue);
}

// SetValue changes the look only once IsCheckBox is set, and it never raises Click. While Value is
// true, hovering keeps the Pressed look and PictureDown. Each left click flips Value and raises
// Click, and the click that clears it leaves Over. Disabled shows Picture, since no disabled
// picture is set.
TEST_F(PicBtnTest, TwoStateButtonStaysPressedWhileTrue) {
    button.SetPictureDown(SolidIcon(kBlue), QSize(40, 20));
    button.SetPictureOver(SolidIcon(kGreen), QSize(40, 20));
    button.SetValue(true);  // not two-state yet: nothing changes on screen
    EXPECT_EQ(button.ShownLook(), Look::Normal);
    EXPECT_EQ(PictureShown(), kRed);
    button.SetValue(false);
    button.SetIsCheckBox(true);
    button.SetValue(true);
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(button.ShownLook(), Look::Pressed);
    Move(button, {5, 5}, Qt::NoButton);
    EXPECT_EQ(button.ShownLook(), Look::Pressed);
    EXPECT_EQ(PictureShown(), kBlue);
    Press(button, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(button, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(button.Value());
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(button.ShownLook(), Look::Over);
    Press(button, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(button, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(button.Value());
    EXPECT_EQ(click.count(), 2);
    button.setEnabled(false);
    EXPECT_EQ(button.ShownLook(), Look::Disabled);
    EXPECT_EQ(PictureShown(), kRed);
}

// A space press shows Pressed, and its release clicks and flips Value. Keyboard focus only moves
// inside an active window, so the test waits for the host before Down moves focus to the next
// button and Left moves it back.
TEST_F(PicBtnTest, SpaceClicksAndArrowsMoveTheFocus) {
    button.SetIsCheckBox(true);
    Key(button, QEvent::KeyPress, Qt::Key_Space, " ");
    EXPECT_EQ(button.ShownLook(), Look::Pressed);
    Key(button, QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_EQ(click.count(), 1);
    EXPECT_TRUE(button.Value());
    // Space released after another key was pressed is no click.
    Key(button, QEvent::KeyPress, Qt::Key_A, "a");
    Key(button, QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_EQ(click.count(), 1);

    QWidget host;
    ctlPicBtn first(&host);
    ctlPicBtn second(&host);
    host.show();
    first.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    Key(first, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(second.hasFocus());
    Key(second, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_TRUE(first.hasFocus());
}

// A double click arrives as press, release, double-click event and release. The button takes the
// double-click event as another press, reporting MouseDown at (0, 0), so two Clicks result.
TEST_F(PicBtnTest, DoubleClickClicksTwice) {
    Press(button, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(button, {5, 5}, Qt::LeftButton, Qt::NoButton);
    SendMouse(button, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(button.ShownLook(), Look::Pressed);
    ASSERT_EQ(down.count(), 2);
    EXPECT_EQ(down.at(1).at(2).toInt(), 0);  // reported at (0, 0)
    Release(button, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(click.count(), 2);
}

// Between DisableRefresh and Refresh, a new back colour, a new picture and update() leave the face
// as it was. Refresh then draws the 20-pixel green picture on the left and the blue back to the
// right of x 20.
TEST_F(PicBtnTest, DisableRefreshHoldsTheFaceUntilRefresh) {
    const QImage before = Shot(button);
    button.DisableRefresh();
    button.SetBackColor(kBlue);
    button.SetPicture(SolidIcon(kGreen), QSize(20, 20));
    button.update();
    EXPECT_EQ(Shot(button), before);
    button.Refresh();
    const QImage after = Shot(button);
    EXPECT_EQ(At(after, 5, 5), kGreen);
    EXPECT_EQ(At(after, 30, 5), kBlue);
}

// Without IsCheckBox the caption is centred across the 200 pixels, within one pixel. With
// IsCheckBox it starts at x 17, three pixels after the 14-pixel picture, and ends one pixel short
// of the right edge, at the same height.
TEST_F(PicBtnTest, CaptionSitsBesideThePictureOfATwoStateButton) {
    button.resize(200, 20);
    button.SetPicture(SolidIcon(kRed), QSize(14, 14));
    button.SetCaption("Remember Audio Device");
    const QRect plain = button.CaptionRect();
    // Centred: the same room left and right (halves toward zero).
    EXPECT_LE(std::abs(plain.left() - (200 - plain.right() - 1)), 1);
    button.SetIsCheckBox(true);
    const QRect beside = button.CaptionRect();
    EXPECT_EQ(beside.left(), 17);
    EXPECT_EQ(beside.right() + 1, 199);
    EXPECT_EQ(beside.top(), plain.top());
}

// QTest moves the real pointer, so enter and leave come from the window system. Starting at (150,
// 80) puts the pointer outside the inner button. Moving into it raises one MouseOver, the next
// move inside none, and moving back out raises one MouseOut and restores Normal.
TEST_F(PicBtnTest, LeavingTheRealWindowEndsHovering) {
    // Through the window system rather than hand-made events.
    QWidget host;
    host.resize(200, 100);
    ctlPicBtn inner(&host);
    inner.setGeometry(10, 10, 40, 20);
    QSignalSpy innerOver(&inner, &ctlPicBtn::MouseOver);
    QSignalSpy innerOut(&inner, &ctlPicBtn::MouseOut);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QTest::mouseMove(&host, QPoint(150, 80));
    QTest::mouseMove(&host, QPoint(20, 20));
    QTest::mouseMove(&host, QPoint(22, 21));
    EXPECT_EQ(innerOver.count(), 1);
    QTest::mouseMove(&host, QPoint(150, 80));
    EXPECT_EQ(innerOut.count(), 1);
    EXPECT_EQ(inner.ShownLook(), Look::Normal);
}

}  // namespace
