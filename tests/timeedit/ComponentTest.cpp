// The time control made by its class name from the built libTimeEditGS.so, called by name as
// a host calls it; and the messages when a component cannot be made. This suite does not
// link the control.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "timeedit/TimeEditCalls.h"
#include "widgets/components/ComponentRegistry.h"

namespace {

using components::ComponentRegistry;

ComponentRegistry& Registry() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.AddSearchFolder(QStringLiteral(GS_COMPONENT_DIR));
    return registry;
}

TEST(Component, TimeEditIsMadeByItsClassName) {
    QWidget host;
    const ComponentRegistry::Created created = Registry().Create(timeedit::kClassName, &host);
    ASSERT_NE(created.widget, nullptr) << created.error.toStdString();
    QWidget* edit = created.widget;
    EXPECT_EQ(edit->parentWidget(), &host);
    EXPECT_EQ(edit->size(), QSize(103, 28));  // the box, and the units under it

    timeedit::SetVal(edit, 16650, 300, 1799999);
    EXPECT_EQ(timeedit::GetVal(edit), 16650);
    EXPECT_EQ(timeedit::MinVal(edit), 300);
    EXPECT_EQ(timeedit::MaxVal(edit), 1799999);
    EXPECT_EQ(timeedit::PackString(edit, 1799999), "99:59:299");

    QSignalSpy change(edit, timeedit::ChangeSignal());
    ASSERT_TRUE(change.isValid());
    const QList<QLineEdit*> fields = edit->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    QTest::keyClick(fields[1], Qt::Key_Up);  // the seconds field
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toInt(), 16950);
    EXPECT_EQ(change.at(0).at(1).toInt(), 56);

    // A second one comes from the library already loaded.
    EXPECT_NE(Registry().Create(timeedit::kClassName, &host).widget, nullptr);
}

TEST(Component, WhatCannotBeMadeIsToldNotCrashedOn) {
    const struct {
        const char* className;
        const char* message;
    } cases[] = {
        {"NoSuchServer.TimeEdit", "libNoSuchServer.so was not found in"},
        {"TimeEditGS.Nothing", "libTimeEditGS.so does not provide it"},
        {"gs_components.Thing", "is no component library"},
        {"../TimeEditGS.TimeEdit", "is no component class name"},
        {"TimeEditGS", "is no component class name"},
        {"TimeEditGS.", "is no component class name"},
    };
    for (const auto& c : cases) {
        const ComponentRegistry::Created created = Registry().Create(c.className, nullptr);
        EXPECT_EQ(created.widget, nullptr) << c.className;
        EXPECT_TRUE(created.error.contains(c.message)) << created.error.toStdString();
    }
}

}  // namespace
