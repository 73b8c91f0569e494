/*
 * Tests ctlMenus and its popup frmMenus. ShowMenu shows the popup and waits for a choice or a
 * cancel. The tests act from inside through the MenuShown signal and a zero-delay timer. On
 * return, ShowMenu gives the chosen row's index and key, or an empty optional. Each showing ends
 * with the items cleared and no menu window left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "widgets/skin/ctlMenus.h"
#include "widgets/skin/frmMenus.h"

using widgets::ctlMenus;
using widgets::frmMenus;

namespace {

// Opens, Separator, Play (disabled), Stop: rows 1 to 4.
void AddTransportRows(ctlMenus& menus) {
    menus.AddItem("Open ", "0");
    // A "-" row is a separator; even passed true it is never enabled, as the colour test below
    // checks.
    menus.AddItem("-", "x", true);
    menus.AddItem("Play", "1", false);
    menus.AddItem("Stop", "3");
}

// Shows the menu and acts on it from inside, as the user would while ShowMenu waits.
std::optional<widgets::MenuChoice> ShowAndDo(ctlMenus& menus,
                                             const std::function<void(frmMenus*)>& act) {
    // MenuShown hands over the window. The action is queued with a zero-delay timer, so it runs
    // from the event loop ShowMenu waits in, after the window is up. Tying the timer to the window
    // drops it if the window is already gone.
    QObject::connect(&menus, &ctlMenus::MenuShown, &menus, [&](frmMenus* window) {
        QTimer::singleShot(0, window, [window, act] { act(window); });
    });
    return menus.ShowMenu(QPoint(100, 100));
}

QPoint RowCentre(frmMenus* w, int row) {
    // The centre of a row's rectangle, where a pointer press lands squarely on that row.
    return w->RowRect(row).center();
}

// The pointer moving to `pos` of the menu (beside it too: an open menu follows the pointer
// everywhere).
void MoveTo(frmMenus* w, QPoint pos) {
    // The global position is mapped from the same local point, so the menu sees one consistent
    // place on screen.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

TEST(Menus, KeysMoveOverChoosableRowsAndEnterChooses) {
    ctlMenus menus;
    AddTransportRows(menus);
    QSignalSpy clicked(&menus, &ctlMenus::ItemClicked);
    std::vector<int> hot;
    const auto choice = ShowAndDo(menus, [&](frmMenus* w) {
        // From no hot row, the first Down lands on row 1.
        QTest::keyClick(w, Qt::Key_Down);
        hot.push_back(w->HotRow());
        // Row 2 is the separator and row 3 is disabled, so Down jumps from 1 to 4.
        QTest::keyClick(w, Qt::Key_Down);  // over the separator and the disabled row
        hot.push_back(w->HotRow());
        // Down past the last choosable row wraps to row 1, and Up then wraps back to row 4.
        QTest::keyClick(w, Qt::Key_Down);  // wraps to the top
        hot.push_back(w->HotRow());
        QTest::keyClick(w, Qt::Key_Up);
        hot.push_back(w->HotRow());
        QTest::keyClick(w, Qt::Key_X);  // other keys do nothing
        QTest::keyClick(w, Qt::Key_Return);
    });
    // Rows 2 and 3 never appear as hot rows.
    EXPECT_EQ(hot, (std::vector<int>{1, 4, 1, 4}));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->index, 4);
    EXPECT_EQ(choice->key, "3");
    // ItemClicked carries the row index, its text and its key.
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 4);
    EXPECT_EQ(clicked[0][1].toString(), "Stop");
    EXPECT_EQ(clicked[0][2].toString(), "3");
    // ShowMenu clears its rows and forgets its window once a choice is made.
    EXPECT_TRUE(menus.Items().empty());
    EXPECT_EQ(menus.MenuWindow(), nullptr);
}

TEST(Menus, ClickChoosesOnlyEnabledRows) {
    const struct {
        int row;
        bool chosen;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, true}};
    for (const auto& c : cases) {
        ctlMenus menus;
        AddTransportRows(menus);
        QSignalSpy clicked(&menus, &ctlMenus::ItemClicked);
        const auto choice = ShowAndDo(menus, [&](frmMenus* w) {
            MoveTo(w, RowCentre(w, c.row));
            QTest::mouseClick(w, Qt::LeftButton, {}, RowCentre(w, c.row));
        });
        EXPECT_EQ(choice.has_value(), c.chosen) << c.row;
        EXPECT_EQ(clicked.size(), c.chosen ? 1 : 0) << c.row;
        if (choice) {
            EXPECT_EQ(choice->index, c.row);
        }
        EXPECT_TRUE(menus.Items().empty());
    }
}

TEST(Menus, EscapeAndClicksOutsideCancel) {
    // Three ways to dismiss: Escape while a row is hot, a click 30 px beside the menu, and closing
    // the window directly.
    const std::function<void(frmMenus*)> cancels[] = {
        [](frmMenus* w) {  // Escape with the mouse over an item
            MoveTo(w, RowCentre(w, 1));
            QTest::keyClick(w, Qt::Key_Escape);
        },
        [](frmMenus* w) {  // a click beside the menu
            MoveTo(w, RowCentre(w, 1));
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() + 30, 5));
        },
        [](frmMenus* w) { w->close(); },  // closed by someone else
    };
    for (const auto& cancel : cancels) {
        ctlMenus menus;
        AddTransportRows(menus);
        QSignalSpy clicked(&menus, &ctlMenus::ItemClicked);
        // Every cancel returns an empty optional, emits nothing, and still clears the rows.
        EXPECT_FALSE(ShowAndDo(menus, cancel));
        EXPECT_EQ(clicked.size(), 0);
        EXPECT_TRUE(menus.Items().empty());
    }
}

TEST(Menus, MouseLeavingClearsTheHotRow) {
    ctlMenus menus;
    AddTransportRows(menus);
    int over = 0;
    int outside = 0;
    ShowAndDo(menus, [&](frmMenus* w) {
        MoveTo(w, RowCentre(w, 4));
        over = w->HotRow();
        // 10 px below the bottom edge no row is under the pointer, so HotRow drops to -1.
        MoveTo(w, QPoint(w->width() / 2, w->height() + 10));
        outside = w->HotRow();
        // Return with no hot row chooses nothing.
        QTest::keyClick(w, Qt::Key_Return);  // nothing hot: nothing chosen
    });
    EXPECT_EQ(over, 4);
    EXPECT_EQ(outside, -1);
}

TEST(Menus, MenuSizeAndPlaceKeepItOnTheScreen) {
    ctlMenus menus;
    AddTransportRows(menus);
    QRect placed;
    int itemHeight = 0;
    // availableGeometry leaves out the parts of the screen reserved by the desktop.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QObject::connect(&menus, &ctlMenus::MenuShown, &menus, [&](frmMenus* w) {
        placed = w->geometry();
        itemHeight = w->ItemHeight();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // Asks for the menu 3 px inside the bottom-right corner, where it cannot fit. It must be
    // pulled back so its bottom and right edges meet the screen's.
    menus.ShowMenu(screen.bottomRight() - QPoint(3, 3));
    EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
    // The height is the four rows at ItemHeight each, plus 9 px beyond the rows.
    EXPECT_EQ(placed.height(), 4 * itemHeight + 9);
    EXPECT_EQ(placed.bottom(), screen.bottom());
    EXPECT_EQ(placed.right(), screen.right());
}

// A row takes the foreground colour set at the time it was added. Later SetItemForeColor calls
// leave earlier rows alone, and a colour given to AddItem overrides it.
TEST(Menus, NewRowsTakeTheColoursOfTheirTime) {
    ctlMenus menus;
    menus.SetItemForeColor(Qt::white);
    menus.AddItem("Before");
    menus.SetItemForeColor(Qt::yellow);
    menus.AddItem("After");
    menus.AddItem("Own", "", true, {}, Qt::green);
    menus.AddItem("-", "", true);
    ASSERT_EQ(menus.Items().size(), 4u);
    EXPECT_EQ(menus.Items()[0].foreColor, QColor(Qt::white));
    EXPECT_EQ(menus.Items()[1].foreColor, QColor(Qt::yellow));
    EXPECT_EQ(menus.Items()[2].foreColor, QColor(Qt::green));
    EXPECT_FALSE(menus.Items()[3].enabled) << "a separator is never enabled";
}

// With no rows, ShowMenu returns an empty optional at once, without emitting MenuShown.
TEST(Menus, AnEmptyMenuReturnsAtOnce) {
    ctlMenus menus;
    QSignalSpy shown(&menus, &ctlMenus::MenuShown);
    EXPECT_FALSE(menus.ShowMenu());
    EXPECT_EQ(shown.size(), 0);
}

// With the pointer over row 4, a pixel 8 px in from the right on that row must be the hot back
// colour. Near the top (y = 5) it must stay the plain black back colour.
TEST(Menus, PaintsTheHotRowInItsHighlight) {
    ctlMenus menus;
    menus.SetBackColor(Qt::black);
    menus.SetItemForeColor(Qt::white);
    menus.SetItemHotForeColor(Qt::black);
    menus.SetItemHotBackColor(QColor(255, 171, 8));
    AddTransportRows(menus);
    QImage picture;
    int y = 0;
    ShowAndDo(menus, [&](frmMenus* w) {
        MoveTo(w, RowCentre(w, 4));
        picture = w->grab().toImage();
        y = RowCentre(w, 4).y();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() - 8, y), QColor(255, 171, 8));
    EXPECT_EQ(picture.pixelColor(picture.width() - 8, 5), QColor(Qt::black));
}

}  // namespace
