/*
 * Finds the track named on the command line and makes it an absolute path against the given
 * folder.
 */
#include "player/app/StartUp.h"

#include <QDir>

#include "platform/ipc/CommandText.h"

namespace player {

namespace {

// A path counts as absolute when it starts with a slash or a double backslash, or when its second
// character is ':' followed by a slash or backslash. "C:song.cdg" is not absolute and gets joined
// to the folder.
bool IsAbsolute(const QString& path) {
    return path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("\\\\")) ||
           (path.size() >= 3 && path[1] == QLatin1Char(':') &&
            (path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/')));
}

}  // namespace

QString CommandLineTrack(const QStringList& arguments, const QString& workingFolder) {
    QString track = ipc::GetCommandLineArg(arguments);
    // Every quote is removed, not only the surrounding ones.
    track.remove(QLatin1Char('"'));
    track = track.trimmed();
    if (track.isEmpty() || IsAbsolute(track)) {
        return track;
    }
    // Example: "../song.cdg" with the folder "/music/new" gives "/music/song.cdg", because
    // cleanPath resolves the "..".
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(track));
}

}  // namespace player
