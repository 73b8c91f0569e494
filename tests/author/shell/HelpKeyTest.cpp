// F1 opens the help at the part for the tab in use, from whatever has the focus, a dialog of
// the tab too; the Help button opens it at its start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "author/app/frmMain.h"
#include "common/SettingsPaths.h"
#include "tests/support/FakeHelpLauncher.h"
#include "widgets/controls/ctlBtn.h"

namespace {

TEST(AuthorHelp, F1OpensTheHelpAtTheTabInUse) {
    common::CreateSettingsFolder();
    const QString help = QStringLiteral(GS_BIN_DIR "/help/");
    author::frmMain window({QStringLiteral(GS_BIN_DIR "/"), common::SettingsFolder(),
                            QStringLiteral(GS_BIN_DIR "/FX/"), help});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    testing_support::FakeHelpLauncher launcher;
    QStringList expected;
    const struct {
        const char* tab;
        const char* section;
    } cases[] = {
        {"TRACKS", "tracks-tab"},
        {"SLIDES", "slides"},
        {"TOOLS", "tools"},
        {"SEQUENCE", "sequence"},
    };
    for (const auto& c : cases) {
        window.SwitchTab(QString::fromLatin1(c.tab));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_F1);
        expected << help + "sections/" + c.section + ".html";
        EXPECT_EQ(launcher.Opened(expected.size()), expected);
    }
    // In a message box the tab has opened, F1 still means the tab's help.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                QTest::keyClick(box, Qt::Key_F1);
                box->close();
            }
        }
    });
    QMessageBox::information(&window, QStringLiteral("Glowsmith Classic"), QStringLiteral("Done"));
    expected << help + "sections/sequence.html";
    EXPECT_EQ(launcher.Opened(expected.size()), expected);

    QTest::mouseClick(window.Button(6), Qt::LeftButton);  // Help: its start
    expected << help + "index.html";
    EXPECT_EQ(launcher.Opened(expected.size()), expected);
    EXPECT_EQ(testing_support::TakeHelpMessage(200), QString());
}

}  // namespace
