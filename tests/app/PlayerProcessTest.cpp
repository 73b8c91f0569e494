// The real gsplayer as a host uses it from terminals: started in one folder, handed tracks
// from another, refusing what it cannot open, and ended by a signal like a clean exit.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "player/app/StartUp.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::TempDir;

constexpr int WaitMs = 30000;

// Each test's players meet only each other: their own lock, socket and settings folder.
class PlayerProcesses : public ::testing::Test {
protected:
    PlayerProcesses() {
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        environment_.insert(QStringLiteral("APPDATA"), QString::fromStdString(settings.File("")));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                            QString::fromStdString(runtime.Path().string()));
        std::vector<cdg::Pack> packs(600, cdg::EmptyPack);
        packs[0] = testing_support::GraphicsPack(1, {4});
        testing_support::WriteBytes(songs.File("song.cdg"), testing_support::Concat(packs));
        testing_support::WriteBytes(songs.File("notazip.zip"), testing_support::Bytes(300, 'x'));
    }

    // Starts a copy in `folder` with `arguments`; the first copy is ready once it has saved
    // its settings file at the end of its start-up.
    void Start(QProcess& process, const QString& folder, const QStringList& arguments) {
        process.setProcessEnvironment(environment_);
        process.setWorkingDirectory(folder);
        process.start(QStringLiteral(GSPLAYER_PATH), arguments);
    }
    bool WaitUntilReady() {
        const QDeadlineTimer deadline(WaitMs);
        while (!QFile::exists(SettingsFile())) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        QThread::msleep(200);  // the save lands just before the event loop starts
        return true;
    }
    QString SettingsFile() const {
        return QString::fromStdString(settings.File("Glowsmith/data_player.ini"));
    }
    QString Setting(const QString& key) const {
        QFile file(SettingsFile());
        file.open(QIODevice::ReadOnly);
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(key.toUtf8() + '\t'))
                return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
        }
        return {};
    }
    struct Second {
        int exitCode;
        QString err;
    };
    Second HandOver(const QString& folder, const QStringList& arguments) {
        QProcess second;
        Start(second, folder, arguments);
        if (!second.waitForFinished(WaitMs))
            return {-1, {}};
        return {second.exitCode(), QString::fromUtf8(second.readAllStandardError())};
    }

    TempDir settings, runtime, songs, elsewhere;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(PlayerProcesses, ARelativePathFromAnotherFolderOpensAndBadPathsAreRefused) {
    QProcess first;
    Start(first, QString::fromStdString(elsewhere.Path().string()), {});
    ASSERT_TRUE(WaitUntilReady());

    const QString folder = QString::fromStdString(songs.Path().string());
    const Second good = HandOver(folder, {QStringLiteral("song.cdg")});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();

    const struct {
        QString argument;
        QString message;
    } refusals[] = {
        {QStringLiteral("missing.cdg"),
         QStringLiteral("gsplayer: File not found: ") + folder + QStringLiteral("/missing.cdg\n")},
        {QStringLiteral("notazip.zip"), QStringLiteral("gsplayer: ") + folder +
                                            QStringLiteral("/notazip.zip: Not a zip archive\n")},
    };
    for (const auto& refusal : refusals) {
        const Second bad = HandOver(folder, {refusal.argument});
        EXPECT_EQ(bad.exitCode, 1) << refusal.argument.toStdString();
        EXPECT_EQ(bad.err, refusal.message);
    }

    // The refusals left the good track the one that plays, and TERM saves it as the last.
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(WaitMs));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(Setting(QStringLiteral("lastplayed")), folder + QStringLiteral("/song.cdg"));
}

TEST_F(PlayerProcesses, IntAndHupEndThePlayerAsTermAndExitDo) {
    const QString folder = QString::fromStdString(songs.Path().string());
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(SettingsFile());
        QProcess player;
        Start(player, folder, {});
        ASSERT_TRUE(WaitUntilReady());
        // A track opened in this run is remembered in memory until the player ends.
        ASSERT_EQ(HandOver(folder, {QStringLiteral("song.cdg")}).exitCode, 0);
        EXPECT_EQ(Setting(QStringLiteral("lastplayed")), QString());
        ::kill(static_cast<pid_t>(player.processId()), signal);
        ASSERT_TRUE(player.waitForFinished(WaitMs));
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Setting(QStringLiteral("lastplayed")), folder + QStringLiteral("/song.cdg"));
    }
}

// A settings folder that cannot be written (here a file stands where it should be) warns in
// a message box, and meanwhile a second start is answered all the same; a TERM then ends
// the player with the warning on standard error instead of a box nobody answers.
TEST_F(PlayerProcesses, ASettingsFolderThatCannotBeWrittenHoldsNoHandOverUp) {
    testing_support::WriteBytes(settings.File("Glowsmith"), testing_support::Bytes{1});
    QProcess first;
    Start(first, QString::fromStdString(elsewhere.Path().string()), {});
    QThread::msleep(1500);
    const auto start = std::chrono::steady_clock::now();
    const Second second =
        HandOver(QString::fromStdString(songs.Path().string()), {QStringLiteral("song.cdg")});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(WaitMs));
    EXPECT_NE(first.readAllStandardError().indexOf("Cannot Write to Settings File"), -1);
}

TEST(CommandLine, TheTrackIsMadeAbsoluteAgainstTheCallersFolder) {
    const struct {
        QStringList arguments;
        QString track;
    } cases[] = {
        {{"gsplayer", "song.zip"}, "/home/host/songs/song.zip"},
        {{"gsplayer", "\"My Song.cdg\""}, "/home/host/songs/My Song.cdg"},
        {{"gsplayer", "My", "Song.cdg"}, "/home/host/songs/My Song.cdg"},
        {{"gsplayer", "../other/a.bin"}, "/home/host/other/a.bin"},
        {{"gsplayer", "./a.bin"}, "/home/host/songs/a.bin"},
        {{"gsplayer", "/music/a.cdg"}, "/music/a.cdg"},
        {{"gsplayer", "C:\\Karaoke\\a.cdg"}, "C:\\Karaoke\\a.cdg"},
        {{"gsplayer", " \"\" "}, ""},
        {{"gsplayer"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(player::CommandLineTrack(c.arguments, QStringLiteral("/home/host/songs")),
                  c.track)
            << c.arguments.join(' ').toStdString();
    }
}

}  // namespace
