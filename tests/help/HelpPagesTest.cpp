// The help opened at a section: every section the windows name has its page, which leads
// into index.html; the file handed to the browser; and what the user is told when the help
// is missing or no browser can be started.

#include <gtest/gtest.h>

#include <QFile>

#include "tests/support/FakeHelpLauncher.h"
#include "widgets/help/HelpPages.h"

namespace {

using namespace widgets;

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(HelpPages, EverySectionHasAPageThatLeadsIntoTheHelp) {
    const QString index = ReadText(QStringLiteral(GS_HELP_SOURCE));
    ASSERT_FALSE(index.isEmpty());
    for (const char* section : {help_section::Player, help_section::PlayerOptions,
                                help_section::Author, help_section::Slides, help_section::Sequence,
                                help_section::Tracks, help_section::Tools}) {
        SCOPED_TRACE(section);
        const QString name = QString::fromLatin1(section);
        EXPECT_TRUE(index.contains(QStringLiteral("id=\"%1\"").arg(name)));
        const QString page = HelpPage(QStringLiteral(GS_HELP_DIR), name);
        EXPECT_EQ(page, QStringLiteral(GS_HELP_DIR "sections/") + name + ".html");
        EXPECT_TRUE(ReadText(page).contains(QStringLiteral("../index.html#") + name));
    }
    EXPECT_EQ(HelpPage(QStringLiteral(GS_HELP_DIR), QStringLiteral("nowhere")),
              QStringLiteral(GS_HELP_DIR "index.html"));
    EXPECT_EQ(HelpPage(QStringLiteral(GS_HELP_DIR), QString()),
              QStringLiteral(GS_HELP_DIR "index.html"));
}

TEST(HelpPages, ShowHelpHandsThePageToTheBrowserOrSaysWhyNot) {
    const QString help = QStringLiteral(GS_HELP_DIR);
    testing_support::TempDir empty;
    const QString nowhere = QString::fromStdString(empty.Path().string()) + "/";
    struct Case {
        int launcherExit;  // -1: no launcher
        QString folder;
        QStringList opened;
        QString message;
    } cases[] = {
        {0, help, {help + "sections/slides.html"}, {}},
        {3, help, {help + "sections/slides.html"}, NoBrowserText(help)},  // no browser known
        {-1, help, {}, NoBrowserText(help)},
        {0, nowhere, {}, HelpMissingText(nowhere)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcherExit);
        testing_support::FakeHelpLauncher launcher(c.launcherExit);
        QWidget owner;
        ShowHelp(&owner, QStringLiteral("Glowsmith"), c.folder,
                 QString::fromLatin1(help_section::Slides));
        const QString message = testing_support::TakeHelpMessage(c.message.isEmpty() ? 500 : 5000);
        EXPECT_EQ(message, c.message);
        if (!c.opened.isEmpty()) {
            EXPECT_EQ(launcher.Opened(), c.opened);
        }
    }
    // The path in the message is the help file's, whole.
    EXPECT_TRUE(NoBrowserText(help).endsWith(QStringLiteral("\n" GS_HELP_DIR "index.html")));
}

}  // namespace
