#pragma once
// A time control in an active window, beside a field the focus can leave it for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "timeedit/TimeEdit.h"

namespace timeedit_test {

using timeedit::TimeEdit;

class TimeEditFixture : public ::testing::Test {
protected:
    TimeEditFixture() {
        host.resize(200, 70);
        edit->move(5, 5);
        after->setGeometry(5, 40, 100, 20);
        host.show();
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    QStringList Texts() const {
        return {edit->Field(TimeEdit::Minutes)->text(), edit->Field(TimeEdit::Seconds)->text(),
                edit->Field(TimeEdit::Packs)->text()};
    }
    // The values of the Change signals so far.
    QList<int> Changes() const {
        QList<int> values;
        for (const QList<QVariant>& arguments : change) {
            values.append(arguments.at(0).toInt());
        }
        return values;
    }
    void Focus(int field) { edit->Field(field)->setFocus(Qt::TabFocusReason); }

    QWidget host;
    TimeEdit* edit = new TimeEdit(&host);  // both owned by the host
    QLineEdit* after = new QLineEdit(&host);
    QSignalSpy change{edit, &TimeEdit::Change};
};

}  // namespace timeedit_test
