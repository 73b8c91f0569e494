// The design-time pages: their lines from the control, editing the selected line, the list
// commands, and applying the list to the control.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlRadio.h"
#include "widgets/controls/ctlSpin.h"
#include "widgets/controls/ctlTabs.h"
#include "widgets/pages/propRadioData.h"
#include "widgets/pages/propTabData.h"

namespace {

using namespace controls_test;
using namespace widgets;

// Reads the lines in order through LineCount and LineText, so a whole list can be compared in one
// expectation.
QStringList AllLines(const ListPage& page) {
    QStringList lines;
    for (int line = 0; line < page.LineCount(); ++line) {
        lines.append(page.LineText(line));
    }
    return lines;
}

// Finds the page's ctlBtn by object name and clicks it with a left press and release at (3, 3). A
// failed ASSERT returns only from this helper, and the calling test goes on.
void ClickButton(ListPage& page, const char* name) {
    auto* button = page.findChild<ctlBtn*>(name);
    ASSERT_NE(button, nullptr) << name;
    Press(*button, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    Release(*button, {3, 3}, Qt::LeftButton, Qt::NoButton);
}

TEST(Pages, TabData) {
    ctlTabs tabs;
    tabs.InitProperties();
    tabs.SetTabTip(2, "Second");
    tabs.SetTabVisible(1, false);
    propTabData page(tabs);
    EXPECT_EQ(page.windowTitle(), "Tab Data");
    EXPECT_EQ(AllLines(page), QStringList({"\tTab 1\t", "VIS\tTab 2\tSecond"}));
    EXPECT_EQ(page.SelectedLine(), 1);  // the selected tab

    // The boxes edit the selected line.
    auto* caption = page.findChildren<QLineEdit*>().at(0);
    EXPECT_EQ(caption->text(), "Tab 2");
    caption->selectAll();
    QTest::keyClicks(caption, "Tracks");
    EXPECT_EQ(page.LineText(1), "VIS\tTracks\tSecond");

    page.SelectLine(0);
    // Add puts a default visible line "Tab" after the selected line and selects it.
    ClickButton(page, "Add");
    EXPECT_EQ(AllLines(page), QStringList({"\tTab 1\t", "VIS\tTab\t", "VIS\tTracks\tSecond"}));
    EXPECT_EQ(page.SelectedLine(), 1);
    // Down swaps the selected line with the one below and keeps it selected; on the last line it
    // does nothing, and Up does nothing on the first.
    ClickButton(page, "Down");
    EXPECT_EQ(page.LineText(2), "VIS\tTab\t");
    EXPECT_EQ(page.SelectedLine(), 2);
    ClickButton(page, "Down");  // already last
    EXPECT_EQ(page.SelectedLine(), 2);
    page.SelectLine(0);
    ClickButton(page, "Up");  // already first
    EXPECT_EQ(page.LineText(0), "\tTab 1\t");
    // SetVisible writes the "VIS" mark into the selected line.
    page.SetVisible(true);
    EXPECT_EQ(page.LineText(0), "VIS\tTab 1\t");

    page.Apply();
    ASSERT_EQ(tabs.Tabs(), 3);
    EXPECT_EQ(tabs.Caption(2), "Tracks");
    EXPECT_EQ(tabs.TabTip(2), "Second");
    EXPECT_TRUE(tabs.TabVisible(1));

    // Delete never removes the last line, so three deletes on three lines leave one, and Apply
    // then leaves one tab.
    ClickButton(page, "Delete");
    ClickButton(page, "Delete");
    ClickButton(page, "Delete");  // the last line stays
    EXPECT_EQ(page.LineCount(), 1);
    page.Apply();
    EXPECT_EQ(tabs.Tabs(), 1);
}

TEST(Pages, RadioData) {
    ctlRadio radio;
    radio.InitProperties();
    radio.SetRadioEnabled(1, false);
    radio.SetRadio(0, "Fit", 4, 0, "Whole picture");
    propRadioData page(radio);
    EXPECT_EQ(page.windowTitle(), "Radio Data");
    EXPECT_EQ(AllLines(page),
              QStringList({"V\tE\t4\t0\tFit\tWhole picture", "V\t\t0\t16\tRadio 1\t"}));

    // A new line is visible and enabled, at (0, 0), with the caption "Caption" and no tip.
    ClickButton(page, "Add");  // after the selected first line
    EXPECT_EQ(page.LineText(1), "V\tE\t0\t0\tCaption\t");
    // The number boxes run from -999 to 999 and edit x and y.
    const QList<ctlSpin*> spins = page.findChildren<ctlSpin*>();
    ASSERT_EQ(spins.size(), 2);
    EXPECT_EQ(spins[0]->Min(), -999);
    EXPECT_EQ(spins[0]->Max(), 999);
    spins[1]->TextBox()->selectAll();
    QTest::keyClicks(spins[1]->TextBox(), "32");
    QTest::keyClick(spins[1]->TextBox(), Qt::Key_Return);
    page.SetX(20);
    page.SetEnabled(false);
    EXPECT_EQ(page.LineText(1), "V\t\t20\t32\tCaption\t");

    // After Apply the inserted line is radio 1, and the former radio 1 moves to index 2 with its
    // caption and disabled state.
    page.Apply();
    ASSERT_EQ(radio.Count(), 3);
    EXPECT_EQ(radio.RadioCaption(1), "Caption");
    EXPECT_EQ(radio.RadioX(1), 20);
    EXPECT_EQ(radio.RadioY(1), 32);
    EXPECT_FALSE(radio.RadioEnabled(1));
    EXPECT_EQ(radio.RadioCaption(2), "Radio 1");
    EXPECT_FALSE(radio.RadioEnabled(2));
    EXPECT_EQ(radio.RadioToolTip(0), "Whole picture");
}

}  // namespace
