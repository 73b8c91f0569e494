// The hand-over between two real processes: the probe plays the player's first copy and
// its second copy.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "IpcTestSupport.h"
#include "platform/ipc/CommandClient.h"
#include "platform/ipc/InstanceNames.h"
#include "platform/ipc/Protocol.h"

namespace {

constexpr int WaitMs = 30000;

// One copy of the probe; ends it at the end of the test whatever happened.
class Probe {
public:
    explicit Probe(const QStringList& arguments, const QProcessEnvironment& environment =
                                                     QProcessEnvironment::systemEnvironment()) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(GS_IPC_PROBE), arguments);
    }
    ~Probe() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(WaitMs);
        }
    }

    // The next line the probe prints, without its "\n"; "<none>" when it prints none.
    QString NextLine() {
        const QDeadlineTimer deadline(WaitMs);
        while (!process_.canReadLine()) {
            if (deadline.hasExpired() || !process_.waitForReadyRead(deadline.remainingTime())) {
                if (!process_.canReadLine()) {
                    return QStringLiteral("<none>");
                }
            }
        }
        return QString::fromUtf8(process_.readLine()).chopped(1);
    }

    // Everything printed so far that was not read, after a short wait.
    QString Rest() {
        process_.waitForReadyRead(300);
        return QString::fromUtf8(process_.readAll());
    }

    int ExitCode() {
        if (!process_.waitForFinished(WaitMs)) {
            return -1;
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    }

private:
    QProcess process_;
};

TEST(HandOver, ASecondCopyHandsItsArgumentsToTheFirstExactly) {
    const QString title = UniqueTitle();
    Probe first({QStringLiteral("first"), title});
    ASSERT_EQ(first.NextLine(), "locked");
    ASSERT_EQ(first.NextLine(), "ready");

    // Unquoted, the path arrives as several arguments that are joined again.
    const QStringList path = {QStringLiteral("/music/My Songs/caf\u00E9"),
                              QStringLiteral("\u4E2D\u6587"), QStringLiteral("\uE000 (2).cdg")};
    Probe second(QStringList{QStringLiteral("second"), title} + path);
    EXPECT_EQ(second.NextLine(), "accepted");
    EXPECT_EQ(second.ExitCode(), 0);

    EXPECT_EQ(first.NextLine(), QStringLiteral("received:") + path.join(' '));
    EXPECT_EQ(first.ExitCode(), 0);
}

TEST(HandOver, ASecondCopyWithoutArgumentsSendsTheEmptyText) {
    const QString title = UniqueTitle();
    Probe first({QStringLiteral("first"), title});
    ASSERT_EQ(first.NextLine(), "locked");
    ASSERT_EQ(first.NextLine(), "ready");

    Probe second({QStringLiteral("second"), title});
    EXPECT_EQ(second.NextLine(), "accepted");
    EXPECT_EQ(first.NextLine(), "received:");
    EXPECT_EQ(first.ExitCode(), 0);
}

TEST(HandOver, TheSecondCopyWaitsForAFirstCopyThatIsNotListeningYet) {
    const QString title = UniqueTitle();
    Probe first({QStringLiteral("first"), title, QStringLiteral("800")});
    ASSERT_EQ(first.NextLine(), "locked");

    Probe second({QStringLiteral("second"), title, QStringLiteral("/a.cdg")});
    EXPECT_EQ(second.NextLine(), "accepted");
    EXPECT_EQ(first.NextLine(), "ready");
    EXPECT_EQ(first.NextLine(), "received:/a.cdg");
}

TEST(HandOver, WithoutARunningCopyTheHandOverFailsWithinItsTime) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ipc::ExecuteDDE(QStringLiteral("/a.cdg"), 300, 300, UniqueTitle()).kind,
              ipc::Answer::Kind::None);
    EXPECT_LT(clock.elapsed(), 5000);
}

// The running copy answers only once it has tried the track: one it cannot open is refused
// with its reason, and it goes on serving.
TEST(HandOver, ATrackTheFirstCopyCannotOpenIsRefusedWithItsReason) {
    const QString title = UniqueTitle();
    Probe first({QStringLiteral("first"), title});
    ASSERT_EQ(first.NextLine(), "locked");
    ASSERT_EQ(first.NextLine(), "ready");

    Probe refused({QStringLiteral("second"), title, QStringLiteral("!/songs/gone.cdg")});
    EXPECT_EQ(refused.NextLine(), "refused:Cannot open /songs/gone.cdg");
    EXPECT_EQ(refused.ExitCode(), 1);
    EXPECT_EQ(first.NextLine(), "refusing:!/songs/gone.cdg");

    Probe accepted({QStringLiteral("second"), title, QStringLiteral("/songs/here.cdg")});
    EXPECT_EQ(accepted.NextLine(), "accepted");
    EXPECT_EQ(first.NextLine(), "received:/songs/here.cdg");
    EXPECT_EQ(first.ExitCode(), 0);
}

// Sends one raw request line and returns the reply line.
QByteArray Exchange(const QString& title, const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(ipc::ServerName(title));
    if (!socket.waitForConnected(WaitMs)) {
        return "<no connection>";
    }
    socket.write(request);
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(WaitMs)) {
        reply += socket.readAll();
    }
    return reply + socket.readAll();
}

TEST(HandOver, TheFirstCopyRefusesBadRequestsAndStillServes) {
    const QString title = UniqueTitle();
    Probe first({QStringLiteral("first"), title});
    ASSERT_EQ(first.NextLine(), "locked");
    ASSERT_EQ(first.NextLine(), "ready");

    EXPECT_EQ(Exchange(title, "SendCommand 00G1\n"), ipc::RefusedReply);
    EXPECT_EQ(Exchange(title, "OtherTopic 0041\n"), ipc::RefusedReply);
    EXPECT_EQ(Exchange(title, "SendCommand " + QByteArray(ipc::MaxRequestBytes, '0') + "\n"),
              ipc::RefusedReply);
    EXPECT_EQ(Exchange(title, QByteArray(3 * ipc::MaxRequestBytes, 'A')), ipc::RefusedReply);

    EXPECT_EQ(Exchange(title, "SendCommand 0041\n"), ipc::AcceptedReply);
    EXPECT_EQ(first.NextLine(), "received:A");
    EXPECT_EQ(first.ExitCode(), 0);
}

// Another local user can make files in a shared temporary folder, and run processes that
// listen there. Whatever names they take, the track's path goes only to a copy of this
// user, and what comes back cannot act on the terminal.
TEST(HandOver, AHostileListenerNeverGetsTheTrackNorTheTerminal) {
    const QString uid = QString::number(::getuid());
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        bool sharedTemporary;  // else a private runtime folder
        bool ownFolderTaken;   // "glowsmith-UID" made first by someone else
        bool otherUser;        // the impostor runs as another user (needs the superuser)
        const char* reply;
        QStringList first, second;  // what each copy prints; first empty: not started
        bool captured;
    };
    const QByteArray escapes =
        ipc::RefusalLine(QStringLiteral("\x1b[2J\x1b]0;owned\x07gone.cdg\u009b31m")).chopped(1);
    // clang-format off
    const Case cases[] = {
        {"the shared folder's names taken", true, false, false, "accepted",
         {"locked", "ready", "received:/songs/a.cdg"}, {"accepted"}, false},
        {"our folder in the shared one made first by another", true, true, false, "accepted",
         {"alone", "no server"}, {"first"}, false},
        {"a listener of another user in our place", false, false, true, "accepted",
         {}, {"failed"}, false},
        {"a refusal full of terminal escapes", false, false, false, escapes.constData(),
         {}, {"refused:[2J]0;ownedgone.cdg31m"}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        if (c.otherUser && !root) {
            continue;  // only the superuser can listen as another user
        }
        SCOPED_TRACE(c.name);
        const QString title = UniqueTitle();
        const QString stem = ipc::InstanceStem(title);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString place;
        if (c.sharedTemporary) {
            ::chmod(QFile::encodeName(folder.path()).constData(), 01777);  // as /tmp
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            environment.insert(QStringLiteral("TMPDIR"), folder.path());
            place = folder.path();
            // Qt's fallback runtime folder there, taken first: nothing of ours may then
            // fall back to the shared folder itself.
            QFile taken(folder.path() + QStringLiteral("/runtime-") +
                        QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name));
            ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
            if (c.ownFolderTaken) {
                place += QStringLiteral("/glowsmith-") + uid;
                ASSERT_EQ(::mkdir(QFile::encodeName(place).constData(), 0700), 0);
                if (root) {
                    ASSERT_EQ(::chown(QFile::encodeName(place).constData(), 65534, 65534), 0);
                } else {
                    ::chmod(QFile::encodeName(place).constData(), 0777);
                }
            }
        } else {
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
            place = folder.path();
        }
        Probe hostile({QStringLiteral("hostile"), place + "/" + stem + ".lock",
                       place + "/" + stem + ".socket", QString::fromLatin1(c.reply),
                       QString::number(c.otherUser ? 65534 : -1)},
                      environment);
        ASSERT_EQ(hostile.NextLine(), "listening");

        std::optional<Probe> first;
        if (!c.first.isEmpty()) {
            first.emplace(QStringList{QStringLiteral("first"), title}, environment);
            EXPECT_EQ(first->NextLine(), c.first[0]);
            EXPECT_EQ(first->NextLine(), c.first[1]);
        }
        Probe second({QStringLiteral("second"), title, QStringLiteral("/songs/a.cdg")},
                     environment);
        for (const QString& line : c.second) {
            EXPECT_EQ(second.NextLine(), line);
        }
        if (c.first.size() > 2) {
            EXPECT_EQ(first->NextLine(), c.first[2]);
        }
        EXPECT_EQ(hostile.Rest().contains(QStringLiteral("captured:")), c.captured);
    }
}

}  // namespace
