// The hand-over between two real processes: the probe plays the player's first copy and
// its second copy.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>

#include "IpcTestSupport.h"
#include "platform/ipc/CommandClient.h"
#include "platform/ipc/InstanceNames.h"
#include "platform/ipc/Protocol.h"

namespace {

constexpr int WaitMs = 30000;

// One copy of the probe; ends it at the end of the test whatever happened.
class Probe {
public:
    explicit Probe(const QStringList& arguments) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

}  // namespace
