// gsplayer on a session bus of its own, as the desktop's media keys and panels reach it:
// PlayPause, Next, Stop and Quit act as the player's own buttons, and PlaybackStatus and
// Metadata say what the player is doing. Runs under dbus-run-session.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include "player/app/mpris/MprisService.h"
#include "tests/support/TestFiles.h"

namespace {

// Service and Path come from the player's own MprisService constants, so the test addresses
// exactly the bus name and object path the player registers.
const QString Service = QString::fromLatin1(player::MprisServiceName);
const QString Path = QString::fromLatin1(player::MprisObjectPath);
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Reads one property of the Player interface through the standard Properties.Get call. A failed
// call, such as one made before the name is registered, yields an invalid QVariant; it equals no
// status string, so Eventually keeps polling instead of failing at once.
QVariant Property(const QString& name) {
    QDBusInterface properties(Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"));
    QDBusReply<QVariant> reply = properties.call(QStringLiteral("Get"), PlayerInterface, name);
    return reply.isValid() ? reply.value() : QVariant();
}

// Waits until `check` holds, for up to ten seconds.
bool Eventually(const std::function<bool()>& check) {
    // Polls every 50 ms with a blocking sleep, which is enough here because the player is a
    // separate process and each check makes its own synchronous bus call.
    const QDeadlineTimer deadline(10000);
    while (!check()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

TEST(Mpris, MediaKeysAndPanelsReachThePlayer) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    testing_support::TempDir settings;
    testing_support::TempDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // Fresh settings and runtime folders keep this player apart from any other copy on the
    // machine.
    environment.insert(QStringLiteral("APPDATA"), QString::fromStdString(settings.File("")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       QString::fromStdString(runtime.Path().string()));
    QProcess player;
    player.setProcessEnvironment(environment);
    player.start(QStringLiteral(GSPLAYER_PATH), {QStringLiteral(GS_DEMO_BIN)});
    // The name appears only once the player has finished starting, so every later call waits on
    // this.
    ASSERT_TRUE(Eventually([] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(Service).value();
    }));

    EXPECT_TRUE(Eventually([] { return Property("PlaybackStatus") == "Playing"; }));
    const QVariantMap metadata = qdbus_cast<QVariantMap>(Property("Metadata"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), "demo");
    // MPRIS lengths are in microseconds, so 22000000 is 22 seconds.
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 22000000);

    QDBusInterface keys(Service, Path, PlayerInterface);
    keys.call(QStringLiteral("PlayPause"));
    EXPECT_TRUE(Eventually([] { return Property("PlaybackStatus") == "Paused"; }));
    // The position is read while paused so it cannot drift. Next moves it ten seconds, which is
    // 10,000,000 µs, and the 9,900,000 threshold leaves 0.1 s of slack.
    const qlonglong paused = Property("Position").toLongLong();
    keys.call(QStringLiteral("Next"));  // ten seconds on, as the player's own button
    EXPECT_TRUE(
        Eventually([paused] { return Property("Position").toLongLong() >= paused + 9'900'000; }));
    keys.call(QStringLiteral("PlayPause"));
    EXPECT_TRUE(Eventually([] { return Property("PlaybackStatus") == "Playing"; }));
    keys.call(QStringLiteral("Stop"));
    EXPECT_TRUE(Eventually([] { return Property("PlaybackStatus") == "Stopped"; }));

    // Quit belongs to the root org.mpris.MediaPlayer2 interface, not the Player one. Exit code 0
    // shows it ended as a normal quit.
    QDBusInterface(Service, Path, QStringLiteral("org.mpris.MediaPlayer2"))
        .call(QStringLiteral("Quit"));
    EXPECT_TRUE(player.waitForFinished(10000));
    EXPECT_EQ(player.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    // A core application is enough for the bus calls, because the window lives in the separate
    // player process.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
