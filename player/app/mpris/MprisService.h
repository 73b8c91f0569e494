#pragma once
// The player on the desktop's media bus (MPRIS): the play/pause, stop and next/previous keys
// and the panels that show what plays reach it as they would from its own buttons. Without a
// session bus (headless, a service of its own) the player simply does without.

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace player {

class frmMain;

// The bus name the player takes.
inline constexpr const char* MprisServiceName = "org.mpris.MediaPlayer2.gsplayer";
inline constexpr const char* MprisObjectPath = "/org/mpris/MediaPlayer2";

class MprisService : public QObject {
    Q_OBJECT

public:
    explicit MprisService(frmMain& window);
    // Whether the service is on the bus.
    bool Registered() const { return registered_; }

    // What the adaptors answer and do.
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    qlonglong PositionMicroseconds() const;
    void Command(int command);
    void PlayPause();
    void Play();
    void Pause();
    void Stop();
    void SeekBy(qlonglong microseconds);
    void SetPosition(qlonglong microseconds);
    void Raise();
    void Quit();
    // Opens a track as a second start of the player would hand it over.
    void Open(const QString& path);

private:
    // Tells the bus when the state or the track changed, a few times a second.
    void Watch();
    void Announce(const QVariantMap& changed);

    frmMain& window_;
    bool registered_ = false;
    QString lastStatus_;
    QString lastTrack_;
};

}  // namespace player
