/*
 * Publishes the main window's player on the session bus under MPRIS and turns the desktop's
 * requests into calls on the window and its transport. Times cross the bus in microseconds and the
 * transport in milliseconds, so each crossing multiplies or divides by 1000. The transport is
 * polled every 250 milliseconds, and a change of playback status or current file goes out in one
 * PropertiesChanged signal. With no session bus, or when the object or the name cannot be
 * registered, nothing is published and no polling runs.
 */
#include "player/app/mpris/MprisService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "player/app/Commands.h"
#include "player/app/frmMain.h"
#include "player/app/mpris/MprisAdaptors.h"

namespace player {
namespace {

// One track at a time: its id only says that there is one.
const QString TrackId = QStringLiteral("/org/glowsmith/gsplayer/track");

}  // namespace

MprisService::MprisService(frmMain& window) : window_(window) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // The adaptors take this object as their parent, so Qt deletes them with it.
    new MprisRootAdaptor(this, *this);  // owned by this object, as adaptors are
    new MprisPlayerAdaptor(this, *this);
    // With &&, the bus name is claimed only after the object path is registered; either failure
    // ends with the path unregistered.
    registered_ = bus.registerObject(QString::fromLatin1(MprisObjectPath), this) &&
                  bus.registerService(QString::fromLatin1(MprisServiceName));
    if (!registered_) {
        bus.unregisterObject(QString::fromLatin1(MprisObjectPath));
        return;
    }
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, &MprisService::Watch);
    watch->start(250);
}

QString MprisService::PlaybackStatus() const {
    const std::string state = window_.Transport().GetPlayerState();
    if (state == engine::StatePlaying) {
        return QStringLiteral("Playing");
    }
    if (state == engine::StatePaused) {
        return QStringLiteral("Paused");
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisService::Metadata() const {
    const QString file = QString::fromStdString(window_.Transport().CurrentFile());
    if (file.isEmpty()) {
        // No current file gives an empty map, so desktop panels show no track.
        return {};
    }
    // Widening to qlonglong before multiplying keeps the product from overflowing: 3,000,000 ms
    // becomes 3,000,000,000 microseconds, which is past the int limit.
    return {
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(TrackId))},
        {QStringLiteral("mpris:length"), qlonglong{window_.Transport().Media().totalMs} * 1000},
        {QStringLiteral("xesam:title"), QFileInfo(file).completeBaseName()},
        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(file).toString()},
    };
}

qlonglong MprisService::PositionMicroseconds() const {
    return qlonglong{window_.Transport().GetPlayerPos()} * 1000;
}

void MprisService::Command(int command) {
    window_.MainPopup(command);
}

void MprisService::PlayPause() {
    window_.Transport().PlayPause();
}

// Play and Pause toggle only when needed, so repeated calls do not flip the state back.
void MprisService::Play() {
    if (PlaybackStatus() != QLatin1String("Playing")) {
        PlayPause();
    }
}

void MprisService::Pause() {
    if (PlaybackStatus() == QLatin1String("Playing")) {
        PlayPause();
    }
}

void MprisService::Stop() {
    window_.Transport().StopPlaying();
}

void MprisService::SeekBy(qlonglong microseconds) {
    // Integer division truncates toward zero: -10,000,000 microseconds jumps back 10,000 ms, and
    // 1,500 microseconds becomes 1 ms.
    window_.Transport().JumpBy(static_cast<int>(microseconds / 1000));
}

void MprisService::SetPosition(qlonglong microseconds) {
    const bool playing = PlaybackStatus() == QLatin1String("Playing");
    // Passes along whether playback was running when the request came in.
    window_.Transport().Jump(static_cast<int>(microseconds / 1000), playing);
}

void MprisService::Raise() {
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void MprisService::Quit() {
    window_.close();
}

void MprisService::Open(const QString& path) {
    window_.OnHandOver(path);
}

// Only values that differ from the previous poll go into the map, and nothing is sent when neither
// changed; a new file sends the whole Metadata again.
void MprisService::Watch() {
    QVariantMap changed;
    const QString status = PlaybackStatus();
    if (status != lastStatus_) {
        lastStatus_ = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    const QString track = QString::fromStdString(window_.Transport().CurrentFile());
    if (track != lastTrack_) {
        lastTrack_ = track;
        changed.insert(QStringLiteral("Metadata"), Metadata());
    }
    if (!changed.isEmpty()) {
        Announce(changed);
    }
}

void MprisService::Announce(const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(MprisObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // PropertiesChanged takes the interface name, the changed values and a list of invalidated
    // names, which is always empty here.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace player
