// The tab strip: where the eight styles put page and tabs, selection by mouse, keys and
// program, hidden tabs, widths from captions, and the open join of the selected tab.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlTabs.h"

namespace {

using namespace controls_test;
using namespace controls_test::classic;
using namespace widgets;

TEST(TabPlaces, EveryStyle) {
    // 200 x 100, three tabs 30, 40, 50 wide along a strip (side tabs 50), 20 high; tab 2
    // hidden.
    struct Case {
        int style;
        QRect page, first, third;
    };
    const Case cases[] = {
        {TabsTopFromLeft, {0, 20, 200, 80}, {0, 0, 31, 21}, {30, 0, 51, 21}},
        {TabsTopFromRight, {0, 20, 200, 80}, {119, 0, 31, 21}, {149, 0, 51, 21}},
        {TabsBottomFromLeft, {0, 0, 200, 80}, {0, 79, 31, 21}, {30, 79, 51, 21}},
        {TabsBottomFromRight, {0, 0, 200, 80}, {119, 79, 31, 21}, {149, 79, 51, 21}},
        {TabsLeftFromTop, {50, 0, 150, 100}, {0, 0, 51, 21}, {0, 40, 51, 21}},
        {TabsRightFromTop, {0, 0, 150, 100}, {149, 0, 51, 21}, {149, 40, 51, 21}},
        {TabsLeftFromBottom, {50, 0, 150, 100}, {0, 39, 51, 21}, {0, 79, 51, 21}},
        {TabsRightFromBottom, {0, 0, 150, 100}, {149, 39, 51, 21}, {149, 79, 51, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TabStripShape shape;
        shape.width = 200;
        shape.height = 100;
        shape.style = c.style;
        shape.tabHeight = 20;
        shape.tabWidths = {30, 40, 50};
        shape.sideWidth = 50;
        shape.visible = {true, false, true};
        const TabStripPlaces places = PlaceTabs(shape);
        EXPECT_EQ(places.page, c.page);
        EXPECT_EQ(places.tabs[0], c.first);
        EXPECT_TRUE(places.tabs[1].isNull());
        EXPECT_EQ(places.tabs[2], c.third);
    }
}

TEST(TabPlaces, OpenPageReachesPastTheFarSides) {
    TabStripShape shape;
    shape.width = 200;
    shape.height = 100;
    shape.tabType = OpenPage;
    shape.tabWidths = {30};
    shape.sideWidth = 30;
    shape.visible = {true};
    const struct {
        int style;
        QRect page;
    } cases[] = {
        {TabsTopFromLeft, {0, 20, 300, 180}},
        {TabsBottomFromRight, {-100, -100, 300, 180}},
        {TabsLeftFromTop, {30, 0, 270, 200}},
        {TabsRightFromBottom, {-100, -100, 270, 200}},
    };
    for (const auto& c : cases) {
        shape.style = c.style;
        EXPECT_EQ(PlaceTabs(shape).page, c.page) << c.style;
    }
}

class TabsTest : public ::testing::Test {
protected:
    TabsTest() {
        tabs.setPalette(ClassicPalette());
        tabs.resize(300, 120);
        tabs.SetTabs(4);
        const char* captions[] = {"Slides", "Sequence", "Tracks", "Tools"};
        for (int i = 1; i <= 4; ++i) {
            tabs.SetCaption(i, captions[i - 1]);
        }
        tabs.show();
    }
    int Previous(int i) const { return click.at(i).at(0).toInt(); }
    int Current(int i) const { return click.at(i).at(1).toInt(); }
    ctlTabs tabs;
    QSignalSpy click{&tabs, &ctlTabs::TabClick};
};

TEST_F(TabsTest, ClicksAndProgramsSelect) {
    Press(tabs, tabs.HitRect(3).center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(tabs.SelectedTab(), 3);
    Press(tabs, tabs.HitRect(3).center(), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(click.count(), 2);
    EXPECT_EQ(Previous(1), 3);  // the selected tab again: equal numbers
    EXPECT_EQ(Current(1), 3);
    Press(tabs, {150, 80}, Qt::LeftButton, Qt::LeftButton);  // the page: nothing
    EXPECT_EQ(click.count(), 2);

    const int clamps[][2] = {{0, 1}, {-5, 1}, {9, 4}, {2, 2}};
    for (const auto& c : clamps) {
        tabs.SetSelectedTab(c[0]);
        EXPECT_EQ(tabs.SelectedTab(), c[1]) << c[0];
        EXPECT_EQ(Current(click.count() - 1), c[1]);
    }
}

TEST_F(TabsTest, KeysStopAtTheEndsAndStepOverHiddenTabs) {
    tabs.SetSelectedTab(4);
    Key(tabs, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(tabs.SelectedTab(), 4);
    EXPECT_EQ(Previous(click.count() - 1), 4);
    EXPECT_EQ(Current(click.count() - 1), 4);
    tabs.SetTabVisible(3, false);
    Key(tabs, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(tabs.SelectedTab(), 2);
    Key(tabs, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(tabs.SelectedTab(), 4);
    Key(tabs, QEvent::KeyPress, Qt::Key_Up);
    Key(tabs, QEvent::KeyPress, Qt::Key_Up);
    Key(tabs, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(tabs.SelectedTab(), 1);
}

TEST_F(TabsTest, HidingTheSelectedTabMovesTheSelection) {
    tabs.SetSelectedTab(2);
    tabs.SetTabVisible(1, false);
    EXPECT_EQ(tabs.SelectedTab(), 2);  // not the selected one: no change
    const int before = click.count();
    tabs.SetTabVisible(2, false);
    EXPECT_EQ(tabs.SelectedTab(), 3);
    ASSERT_EQ(click.count(), before + 1);
    EXPECT_EQ(Previous(before), 2);
    tabs.SetTabs(2);                    // fewer tabs than the selected number
    EXPECT_EQ(tabs.SelectedTab(), -1);  // and none of the two is visible
    EXPECT_EQ(Current(click.count() - 1), -1);
    Key(tabs, QEvent::KeyPress, Qt::Key_Right);  // nothing to step to
    EXPECT_EQ(tabs.SelectedTab(), -1);
    EXPECT_EQ(tabs.TabAt({10, 10}), 0);
}

TEST_F(TabsTest, WidthsFollowCaptionsInBothFonts) {
    const QFontMetrics metrics(tabs.font());
    EXPECT_EQ(tabs.Places().tabs[0].width(), metrics.horizontalAdvance("Slides") + 12 + 1);
    QFont big = tabs.font();
    big.setPixelSize(30);
    tabs.SetTabFontActive(big);  // wider in the active font: every tab widens
    EXPECT_EQ(tabs.Places().tabs[0].width(),
              QFontMetrics(big).horizontalAdvance("Slides") + 12 + 1);
    tabs.SetTabFontActive(tabs.font());
    tabs.SetStyle(TabsRightFromTop);
    for (int tab = 1; tab <= 4; ++tab) {
        EXPECT_EQ(tabs.Places().tabs[static_cast<std::size_t>(tab - 1)].width(),
                  metrics.horizontalAdvance("Sequence") + 12 + 1);
    }
    tabs.SetTabsWidth(75);
    tabs.SetTabsHeight(50);
    EXPECT_EQ(tabs.Places().tabs[1], QRect(300 - 75 - 1, 50, 76, 51));
    tabs.SetTabsHeight(0);
    EXPECT_EQ(tabs.Places().tabs[0].height(), metrics.height() + 6 + 1);
}

TEST_F(TabsTest, TheSelectedTabOpensIntoThePage) {
    tabs.SetTabsWidth(60);
    tabs.SetSelectedTab(2);  // tab 2 spans x 60 .. 120, the page's top line is y 20
    QImage shot = Shot(tabs);
    EXPECT_EQ(At(shot, 90, 20), kFace);       // no line where the selected tab joins
    EXPECT_EQ(At(shot, 30, 20), kHighlight);  // the page's raised inner edge elsewhere
    EXPECT_EQ(At(shot, 60, 10), kHighlight);  // the selected tab's left side
    EXPECT_EQ(At(shot, 90, 0), kHighlight);   // its top
    EXPECT_EQ(At(shot, 120, 10), kShadow);    // its right side
    EXPECT_EQ(At(shot, 30, 0), kHost);        // others are a pixel smaller,
    EXPECT_EQ(At(shot, 30, 1), kShadow);      // filled with the tab colour
    EXPECT_EQ(tabs.HitRect(1), QRect(1, 1, 59, 19));
    EXPECT_EQ(tabs.HitRect(2), QRect(60, 0, 61, 21));

    tabs.SetTabType(TabsOnly);
    shot = Shot(tabs);
    EXPECT_EQ(At(shot, 90, 20), kShadow);  // closed all round, no page
    EXPECT_EQ(At(shot, 150, 80), kHost);
}

}  // namespace
