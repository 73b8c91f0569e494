// The time control from the keyboard: display, typing, checking a field on leaving it, step
// keys with their bounds, the tab order, and when Change is raised.
#include "TimeEditFixture.h"

namespace {

using namespace timeedit_test;

TEST_F(TimeEditFixture, ShowsValuesAsMinutesSecondsAndPacks) {
    EXPECT_EQ(Texts(), QStringList({"00", "00", "000"}));  // a new control
    EXPECT_EQ(edit->CurrentField(), TimeEdit::Seconds);
    const struct {
        int packs;
        QStringList texts;
        QString packString;
    } cases[] = {
        {0, {"00", "00", "000"}, "00:00:000"},         {1650, {"00", "05", "150"}, "00:05:150"},
        {16650, {"00", "55", "150"}, "00:55:150"},     {1799999, {"99", "59", "299"}, "99:59:299"},
        {2000000, {"111", "06", "200"}, "111:06:200"},  // larger bounds: more minute digits
    };
    for (const auto& c : cases) {
        edit->SetVal(c.packs, 0, 3000000);
        EXPECT_EQ(Texts(), c.texts) << c.packs;
        EXPECT_EQ(edit->GetVal(), c.packs);
        EXPECT_EQ(edit->PackString(c.packs), c.packString);
    }
    EXPECT_EQ(edit->MinVal(), 0);
    EXPECT_EQ(edit->MaxVal(), 3000000);
    edit->SetVal(5000, 6000, 9000);  // not clamped, and no event
    EXPECT_EQ(edit->GetVal(), 5000);
    EXPECT_TRUE(change.isEmpty());
}

TEST_F(TimeEditFixture, TypingTakesDigitsAndAPointUpToTheFieldsLength) {
    QLineEdit* packs = edit->Field(TimeEdit::Packs);
    Focus(TimeEdit::Packs);
    QTest::keyClicks(packs, "1a-2 34");
    EXPECT_EQ(packs->text(), "123");
    QTest::keyClick(packs, Qt::Key_Backspace);
    QTest::keyClicks(packs, ".");
    EXPECT_EQ(packs->text(), "12.");
    QTest::keyClick(packs, Qt::Key_V, Qt::ControlModifier);  // no paste
    EXPECT_EQ(packs->text(), "12.");
    QTest::keyClick(packs, Qt::Key_Home);
    QTest::keyClick(packs, Qt::Key_Delete);
    EXPECT_EQ(packs->text(), "2.");
    QTest::keyClicks(packs, "9");
    EXPECT_EQ(packs->text(), "92.");
}

// A number past the field's range is wrapped as soon as it is typed, as leaving the field
// would wrap it, so that the field never shows what the control will not take; Enter checks
// the field as leaving it does.
TEST_F(TimeEditFixture, TypedNumbersAreWrappedAtOnce) {
    const struct {
        int field;
        const char* typed;
        QString shown;
    } cases[] = {
        {TimeEdit::Seconds, "75", "15"}, {TimeEdit::Seconds, "59", "59"},
        {TimeEdit::Seconds, "60", "00"}, {TimeEdit::Packs, "350", "050"},
        {TimeEdit::Packs, "299", "299"}, {TimeEdit::Minutes, "99", "99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->SetVal(0, 0, 1799999);
        Focus(c.field);
        edit->Field(c.field)->selectAll();
        change.clear();
        QTest::keyClicks(edit->Field(c.field), c.typed);
        EXPECT_EQ(edit->Field(c.field)->text(), c.shown);
        EXPECT_EQ(change.count(), 0);  // still typing
    }
    edit->SetVal(0, 300, 1799999);
    Focus(TimeEdit::Seconds);
    change.clear();
    QTest::keyClick(edit->Field(TimeEdit::Seconds), Qt::Key_Return);
    EXPECT_EQ(Texts(), QStringList({"00", "01", "000"}));  // raised to the minimum
    EXPECT_EQ(Changes(), QList<int>{300});
}

// One click on a field gives it the focus with its text selected, so that typing replaces
// it; a click in the field that has the focus places the caret as usual.
TEST_F(TimeEditFixture, OneClickSelectsTheFieldForTyping) {
    edit->SetVal(16650, 0, 1799999);  // 00:55:150
    for (const int field : {TimeEdit::Packs, TimeEdit::Minutes, TimeEdit::Seconds}) {
        SCOPED_TRACE(field);
        after->setFocus(Qt::TabFocusReason);
        QLineEdit* target = edit->Field(field);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        EXPECT_TRUE(target->hasFocus());
        EXPECT_EQ(target->selectedText(), target->text());
    }
    QTest::keyClicks(edit->Field(TimeEdit::Seconds), "7");
    EXPECT_EQ(edit->Field(TimeEdit::Seconds)->text(), "7");
    QTest::mouseClick(edit->Field(TimeEdit::Seconds), Qt::LeftButton, {}, QPoint(2, 8));
    EXPECT_FALSE(edit->Field(TimeEdit::Seconds)->hasSelectedText());
}

// Each field says its unit: a small label under it, and its tool tip after the host's.
TEST_F(TimeEditFixture, EachFieldSaysItsUnit) {
    EXPECT_EQ(TimeEdit::UnitLabel(TimeEdit::Minutes), "min");
    EXPECT_EQ(TimeEdit::UnitLabel(TimeEdit::Seconds), "s");
    EXPECT_EQ(TimeEdit::UnitLabel(TimeEdit::Packs), "packs");
    EXPECT_EQ(edit->Field(TimeEdit::Seconds)->toolTip(), "Seconds");
    edit->setToolTip("When this file starts playing");
    EXPECT_EQ(edit->Field(TimeEdit::Minutes)->toolTip(), "When this file starts playing\nMinutes");
    EXPECT_EQ(edit->Field(TimeEdit::Packs)->toolTip(),
              "When this file starts playing\nPacks (300 a second)");
    // The labels are drawn under the box, in the strip that is otherwise the host's.
    const QImage shot = edit->grab().toImage();
    const int background = edit->palette().color(QPalette::Window).lightness();
    for (const int field : {TimeEdit::Minutes, TimeEdit::Packs}) {
        const QRect under = edit->Field(field)->geometry();
        int darkest = 255;
        for (int x = under.left(); x <= under.right(); ++x) {
            for (int y = TimeEdit::kBoxHeight; y < TimeEdit::kHeight; ++y)
                darkest = std::min(darkest, shot.pixelColor(x, y).lightness());
        }
        EXPECT_LT(darkest, background - 80) << field;
    }
}

TEST_F(TimeEditFixture, LeavingAFieldWrapsItsNumberAndKeepsTheBounds) {
    const struct {
        int field;
        const char* typed;
        int minimum, maximum;
        QStringList texts;
    } cases[] = {
        {TimeEdit::Seconds, "75", 0, 1799999, {"00", "15", "000"}},  // no carry into minutes
        {TimeEdit::Packs, "350", 0, 1799999, {"00", "00", "050"}},
        {TimeEdit::Minutes, "7", 0, 1799999, {"07", "00", "000"}},
        {TimeEdit::Seconds, "4.", 0, 1799999, {"00", "04", "000"}},
        {TimeEdit::Seconds, "", 300, 1799999, {"00", "01", "000"}},  // below the minimum
        {TimeEdit::Seconds, "59", 0, 1000, {"00", "03", "100"}},     // above the maximum
        {TimeEdit::Minutes, "99", 0, 0, {"99", "00", "000"}},        // a maximum of 0: none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->SetVal(0, c.minimum, c.maximum);
        Focus(c.field);
        edit->Field(c.field)->setText(c.typed);
        change.clear();
        after->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Texts(), c.texts);
        // Once for the field, once more because the focus left the control.
        EXPECT_EQ(Changes(), QList<int>({edit->GetVal(), edit->GetVal()}));
    }
}

TEST_F(TimeEditFixture, StepKeysMoveByTheFieldsUnitWithinTheBounds) {
    const struct {
        int field;
        int key;
        Qt::KeyboardModifiers shift;
        int start, minimum, maximum;
        int expected;
    } cases[] = {
        {TimeEdit::Seconds, Qt::Key_Up, Qt::NoModifier, 0, 0, 1799999, 300},
        {TimeEdit::Seconds, Qt::Key_Down, Qt::NoModifier, 300, 300, 1799999, 300},  // at Min
        {TimeEdit::Minutes, Qt::Key_Up, Qt::ControlModifier, 100, 0, 1799999, 180100},
        {TimeEdit::Packs, Qt::Key_Down, Qt::ControlModifier, 100, 0, 1799999, 90},
        {TimeEdit::Packs, Qt::Key_PageUp, Qt::NoModifier, 295, 0, 1799999, 305},
        {TimeEdit::Minutes, Qt::Key_PageDown, Qt::NoModifier, 200000, 0, 1799999, 20000},
        {TimeEdit::Minutes, Qt::Key_PageUp, Qt::NoModifier, 1700000, 0, 1799999, 1799999},
        {TimeEdit::Seconds, Qt::Key_Down, Qt::NoModifier, 100, 0, 1799999, 0},
        // A maximum of 0 is no maximum while stepping either; the fields end at 99:59:299.
        {TimeEdit::Seconds, Qt::Key_PageUp, Qt::NoModifier, 0, 0, 0, 3000},
        {TimeEdit::Minutes, Qt::Key_Up, Qt::NoModifier, 1790000, 0, 0, 1799999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.key << " from " << c.start);
        edit->SetVal(c.start, c.minimum, c.maximum);
        Focus(c.field);
        change.clear();
        QTest::keyClick(edit->Field(c.field), static_cast<Qt::Key>(c.key), c.shift);
        EXPECT_EQ(edit->GetVal(), c.expected);
        EXPECT_EQ(Changes(), QList<int>{c.expected});  // raised also when clamped
        EXPECT_EQ(change.at(0).at(1).toInt(), c.expected / 300);
        EXPECT_EQ(edit->Field(c.field)->selectedText(), edit->Field(c.field)->text());
    }
}

TEST_F(TimeEditFixture, TheFocusedFieldComesFirstInTheTabOrder) {
    const struct {
        int first;
        int second, third;
    } cases[] = {
        {TimeEdit::Minutes, TimeEdit::Seconds, TimeEdit::Packs},
        {TimeEdit::Seconds, TimeEdit::Packs, TimeEdit::Minutes},
        {TimeEdit::Packs, TimeEdit::Minutes, TimeEdit::Seconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        edit->Field(c.first)->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(edit->CurrentField(), c.first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), edit->Field(c.second));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), edit->Field(c.third));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
    }
    // Backwards from the first field leaves the control too.
    edit->Field(TimeEdit::Packs)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QWidget* focus = QApplication::focusWidget();
    for (int field = 0; field < 3; ++field) {
        EXPECT_NE(focus, edit->Field(field));
    }
}

}  // namespace
