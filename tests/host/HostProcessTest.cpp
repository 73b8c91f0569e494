// The real gshost driven from a terminal, as scripts and stream decks drive a night: control
// commands without a running host, a night run by commands alone, and a host killed with
// SIGKILL that starts again with the same night and the song where it was.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>

#include "tests/support/TestFiles.h"

namespace {

using testing_support::TempDir;

// Upper bound in milliseconds on each wait: one command run, the whole start-up poll of the host,
// and the wait after the kill in teardown.
constexpr int WaitMs = 30000;

// Each test gets its own settings, runtime and songs folders, and one long-lived host process in
// host_ besides the short command runs.
class HostProcesses : public ::testing::Test {
protected:
    HostProcesses() {
        // The offscreen platform and the dummy SDL audio driver let gshost run without a display
        // or a sound device; the next two variables point into this test's temporary folders.
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        environment_.insert(QStringLiteral("APPDATA"), QString::fromStdString(settings_.File("")));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                            QString::fromStdString(runtime_.Path().string()));
        // Each song becomes a work folder holding the demo graphics and sound under the song's
        // name, zipped by name into the songs folder; -j stores the files without their folders
        // and -m deletes them once they are zipped.
        for (const char* name : {"Toto - Africa", "Abba - Waterloo", "Queen - Bohemian Rhapsody"}) {
            const std::string work = songs_.File(name);
            std::filesystem::create_directory(work);
            std::filesystem::copy_file(GS_DEMO_CDG, work + "/" + name + ".cdg");
            std::filesystem::copy_file(GS_DEMO_WAV, work + "/" + name + ".wav");
            const std::string command = "cd '" + work + "' && zip -q -j -m '" +
                                        songs_.File(std::string(name) + ".zip") + "' *";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }
    // Kills a host the test left running, so no gshost outlives its fixture.
    ~HostProcesses() override {
        if (host_.state() != QProcess::NotRunning) {
            host_.kill();
            host_.waitForFinished(WaitMs);
        }
    }

    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs gshost once with the given arguments in the fixture's environment. If it has not
    // finished within WaitMs it is killed and a default Result comes back, whose exitCode of -1
    // fails any exit-code check.
    Result Command(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment_);
        process.start(QStringLiteral(GSHOST_PATH), arguments);
        if (!process.waitForFinished(WaitMs)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // Starts the host and waits until it answers.
    bool StartHost() {
        // host_ is started with no arguments. StartHost only returns once a separate --status run
        // exits with 0, which tests ASSERT before sending commands.
        host_.setProcessEnvironment(environment_);
        host_.start(QStringLiteral(GSHOST_PATH), QStringList{});
        const QDeadlineTimer deadline(WaitMs);
        // Polls every 100 ms; false means the host never answered within WaitMs.
        while (!deadline.hasExpired()) {
            if (Command({QStringLiteral("--status")}).exitCode == 0) {
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }
    QJsonObject Status() {
        const Result result = Command({QStringLiteral("--status")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Output that is not a JSON object gives an empty object, so later field checks fail
        // instead of crashing.
        return QJsonDocument::fromJson(result.out.toUtf8()).object();
    }
    QString Song(const char* name) const {
        return QString::fromStdString(songs_.File(std::string(name) + ".zip"));
    }

    TempDir settings_, runtime_, songs_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
    QProcess host_;
};

// A control command with no host running must exit with 1 and say so on stderr.
TEST_F(HostProcesses, CommandsThatCannotBeCarriedOutSayWhyAndExitWithOne) {
    const Result notRunning = Command({QStringLiteral("--next")});
    EXPECT_EQ(notRunning.exitCode, 1);
    EXPECT_TRUE(notRunning.err.contains(QStringLiteral("is not running")))
        << notRunning.err.toStdString();
    ASSERT_TRUE(StartHost());
    // One case per refusal: --add without arguments, a key of 11 (while -2 is accepted in the next
    // test), a zip that does not exist, an empty singer name, pause with nothing playing, next
    // with an empty queue, and an unknown option.
    const QStringList bad[] = {
        {QStringLiteral("--add")},
        {QStringLiteral("--add"), QStringLiteral("Ana"), Song("Toto - Africa"),
         QStringLiteral("--key"), QStringLiteral("11")},
        {QStringLiteral("--add"), QStringLiteral("Ana"), songs_.File("missing.zip").c_str()},
        {QStringLiteral("--add"), QStringLiteral(""), Song("Toto - Africa")},
        {QStringLiteral("--pause")},
        {QStringLiteral("--next")},
        {QStringLiteral("--bogus")},
    };
    for (const QStringList& arguments : bad) {
        const Result result = Command(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("gshost: "))) << result.err.toStdString();
    }
    // The night went on: the host answers, and nothing was queued.
    EXPECT_TRUE(Status()[QStringLiteral("singers")].toArray().isEmpty());
}

// Three entries for two singers, each with key -2; --next starts the first, and the host is then
// killed with no chance to shut down.
TEST_F(HostProcesses, ANightKilledWithSigkillGoesOnWhereItWas) {
    ASSERT_TRUE(StartHost());
    for (const auto& [singer, song] :
         {std::pair{"Ana", "Toto - Africa"}, std::pair{"Bram", "Abba - Waterloo"},
          std::pair{"Ana", "Queen - Bohemian Rhapsody"}}) {
        ASSERT_EQ(Command({QStringLiteral("--add"), QString::fromUtf8(singer), Song(song),
                           QStringLiteral("--key"), QStringLiteral("-2")})
                      .exitCode,
                  0);
    }
    ASSERT_EQ(Command({QStringLiteral("--next")}).exitCode, 0);
    // The 4.5 s sleep lets playback pass 2000 ms, the position checked below.
    QThread::msleep(4500);  // past a save of the position
    const QJsonObject before = Status();
    const qint64 position =
        before[QStringLiteral("playing")].toObject()[QStringLiteral("position_ms")].toInteger();
    EXPECT_GT(position, 2000);
    ::kill(static_cast<pid_t>(host_.processId()), SIGKILL);
    ASSERT_TRUE(host_.waitForFinished(WaitMs));

    ASSERT_TRUE(StartHost());
    const QJsonObject after = Status();
    EXPECT_EQ(after[QStringLiteral("singers")], before[QStringLiteral("singers")]);
    EXPECT_EQ(after[QStringLiteral("current")], before[QStringLiteral("current")]);
    const QJsonObject playing = after[QStringLiteral("playing")].toObject();
    EXPECT_EQ(playing[QStringLiteral("title")].toString(), QStringLiteral("Africa"));
    EXPECT_EQ(playing[QStringLiteral("key")].toInt(), -2);
    // Allows up to 5 s between the position before the kill and the one restored.
    EXPECT_NEAR(static_cast<double>(playing[QStringLiteral("position_ms")].toInteger()),
                static_cast<double>(position), 5000.0);
}

}  // namespace
