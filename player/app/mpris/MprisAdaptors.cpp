/*
 * Answers D-Bus calls on the MPRIS interfaces by passing each one to MprisService, which acts on
 * the main window. Calls that move the play position emit Seeked with the position read back
 * afterwards, in microseconds, so desktop panels learn of the jump. OpenUri takes only local file
 * URLs.
 */
#include "player/app/mpris/MprisAdaptors.h"

#include <QUrl>

#include "player/app/Commands.h"

namespace player {

MprisRootAdaptor::MprisRootAdaptor(QObject* parent, MprisService& service)
    : QDBusAbstractAdaptor(parent), service_(service) {}

QString MprisRootAdaptor::Identity() const {
    return QString::fromLatin1(ProgramTitle);
}

QString MprisRootAdaptor::DesktopEntry() const {
    return QStringLiteral("org.glowsmith.Player");
}

QStringList MprisRootAdaptor::SupportedUriSchemes() const {
    return {QStringLiteral("file")};
}

QStringList MprisRootAdaptor::SupportedMimeTypes() const {
    // These types are only advertised to the desktop; OpenUri passes on any local file whatever
    // its type.
    return {QStringLiteral("application/x-karaoke-cdg"), QStringLiteral("application/zip"),
            QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-wav"),
            QStringLiteral("audio/ogg")};
}

void MprisRootAdaptor::Raise() {
    service_.Raise();
}

void MprisRootAdaptor::Quit() {
    service_.Quit();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* parent, MprisService& service)
    : QDBusAbstractAdaptor(parent), service_(service) {}

// Next and Previous jump within the track, as the player's own 10-second buttons do: a
// karaoke host plays one track at a time.
void MprisPlayerAdaptor::Next() {
    service_.Command(Forward10Command);
    emit Seeked(service_.PositionMicroseconds());
}

void MprisPlayerAdaptor::Previous() {
    service_.Command(Rewind10Command);
    emit Seeked(service_.PositionMicroseconds());
}

void MprisPlayerAdaptor::Pause() {
    service_.Pause();
}

void MprisPlayerAdaptor::PlayPause() {
    service_.PlayPause();
}

void MprisPlayerAdaptor::Stop() {
    service_.Stop();
}

void MprisPlayerAdaptor::Play() {
    service_.Play();
}

void MprisPlayerAdaptor::Seek(qlonglong offset) {
    service_.SeekBy(offset);
    emit Seeked(service_.PositionMicroseconds());
}

// The track path is ignored, since the service reports one fixed track id.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath&, qlonglong position) {
    service_.SetPosition(position);
    emit Seeked(service_.PositionMicroseconds());
}

void MprisPlayerAdaptor::OpenUri(const QString& uri) {
    const QUrl url(uri);
    // Anything that is not a local file, such as an http address, is dropped without an answer or
    // an error.
    if (url.isLocalFile()) {
        service_.Open(url.toLocalFile());
    }
}

}  // namespace player
