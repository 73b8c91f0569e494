// The frame: where its border starts, the opaque caption, the divider, the title bar and the
// host's own painting.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlFrame.h"

namespace {

using namespace controls_test;
using widgets::ctlFrame;

// Every role gets its own colour, so one pixel read tells whether the background, the light or
// dark line, or the title bar painted it.
const QColor kBack(200, 200, 200);
const QColor kLight(255, 255, 255);
const QColor kDark(100, 100, 100);
const QColor kTitle(0, 0, 128);

class FrameTest : public ::testing::Test {
protected:
    // Light, Dark and Highlight are the palette roles the tests below find in the frame's lines
    // and title bar. At 160 by 80, column 159 and row 79 are the last ones.
    FrameTest() {
        QPalette p;
        p.setColor(QPalette::Light, kLight);
        p.setColor(QPalette::Dark, kDark);
        p.setColor(QPalette::Highlight, kTitle);
        frame.setPalette(p);
        frame.SetBackColor(kBack);
        frame.resize(160, 80);
        frame.show();
    }
    ctlFrame frame;
};

// A caption of one space gives BorderTop 0, so the border starts on row 0: light on the top and
// left, dark on the right and bottom.
TEST_F(FrameTest, SingleSpaceCaptionDrawsTheBorderFromTheTop) {
    frame.SetCaption(" ");
    EXPECT_EQ(frame.BorderTop(), 0);
    const QImage shot = Shot(frame);
    EXPECT_EQ(At(shot, 20, 0), kLight);
    EXPECT_EQ(At(shot, 0, 40), kLight);
    EXPECT_EQ(At(shot, 159, 40), kDark);
    EXPECT_EQ(At(shot, 20, 79), kDark);
}

TEST_F(FrameTest, CaptionHidesTheTopLineBehindIt) {
    frame.SetCaption("Palette");
    // BorderTop is half the font height, rounded down, so the top line runs through the middle of
    // the caption; a 13-pixel font puts it on row 6.
    const int top = QFontMetrics(frame.font()).height() / 2;
    EXPECT_EQ(frame.BorderTop(), top);
    QImage shot = Shot(frame);
    EXPECT_EQ(At(shot, 2, top), kLight);  // the line before the caption
    EXPECT_EQ(At(shot, 6, top), kBack);   // under the caption's leading space
    EXPECT_EQ(At(shot, 150, top), kLight);

    // With right alignment the caption's gap moves to the right end: x 6 now shows the line, and
    // the blank under the trailing space lies 6 pixels from the right edge, with the line again 3
    // pixels from it.
    frame.SetFrameAlign(ctlFrame::AlignRight);
    shot = Shot(frame);
    EXPECT_EQ(At(shot, 6, top), kLight);
    EXPECT_EQ(At(shot, 160 - 6, top), kBack);  // the trailing space, 5 pixels from the edge
    EXPECT_EQ(At(shot, 160 - 3, top), kLight);
}

// With an empty caption and the divider on, only the top line on row 0 is drawn; the left, right
// and bottom edges show the background colour.
TEST_F(FrameTest, DividerDrawsOnlyTheTopLine) {
    frame.SetCaption("");
    frame.SetFrameDivider(true);
    const QImage shot = Shot(frame);
    EXPECT_EQ(At(shot, 20, 0), kLight);
    EXPECT_EQ(At(shot, 0, 40), kBack);
    EXPECT_EQ(At(shot, 159, 40), kBack);
    EXPECT_EQ(At(shot, 20, 79), kBack);
}

// Paint hands slots the frame's own painter, so what a slot draws lands in the same picture; the
// 10-pixel square at (30, 30) covers (35, 35).
TEST_F(FrameTest, HostsPaintOverIt) {
    QSignalSpy painted(&frame, &ctlFrame::Paint);
    QObject::connect(&frame, &ctlFrame::Paint, [](QPainter* painter) {
        painter->fillRect(QRect(30, 30, 10, 10), QColor(0, 200, 0));
    });
    const QImage shot = Shot(frame);
    EXPECT_GE(painted.count(), 1);
    EXPECT_EQ(At(shot, 35, 35), QColor(0, 200, 0));
}

// Under the default border, a press and release anywhere raise MouseDown and Click. With TitleBar
// set, the bar (row 3 shows the highlight colour) takes a press at y 5: MouseDown stays at 1 while
// Click still reaches 2.
TEST_F(FrameTest, TitleBarTakesTheMouseOthersReportIt) {
    QSignalSpy down(&frame, &ctlFrame::MouseDown);
    QSignalSpy click(&frame, &ctlFrame::Click);
    Press(frame, {20, 40}, Qt::LeftButton, Qt::LeftButton);
    Release(frame, {20, 40}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(click.count(), 1);

    frame.SetFrameBorder(ctlFrame::TitleBar);
    frame.SetCaption("Effects");
    EXPECT_EQ(At(Shot(frame), 100, 3), kTitle);
    Press(frame, {20, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(frame, {20, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(click.count(), 2);
}

}  // namespace
