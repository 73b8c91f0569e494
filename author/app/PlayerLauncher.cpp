/*
 * Finds the external player and starts it detached, passing an optional file. The search order is
 * the path recorded in the shared profile, then "gsplayer" in the program folder. When neither
 * exists, the user sees the not-found message and nothing starts.
 */
#include "author/app/PlayerLauncher.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

#include "common/SharedProfile.h"

namespace author {

QString FindPlayer(const QString& programFolder) {
    const QString recorded =
        common::GetProfileValue(QStringLiteral("Player"), QStringLiteral("PlayerPath"), QString());
    // A recorded path that no longer names a file is ignored, and the search falls through to the
    // program folder.
    if (!recorded.isEmpty() && QFileInfo(recorded).isFile()) {
        return recorded;
    }
    // The file name is appended directly, so programFolder must end in "/", as AppFolders::program
    // does.
    const QString beside = programFolder + QStringLiteral("gsplayer");
    return QFileInfo(beside).isFile() ? beside : QString();
}

bool LaunchPlayer(QWidget* owner, const QString& programFolder, const QString& file) {
    const QString player = FindPlayer(programFolder);
    if (player.isEmpty()) {
        QMessageBox::warning(owner, QString::fromLatin1(PlayerNotFoundTitle),
                             QString::fromLatin1(PlayerNotFoundText));
        return false;
    }
    QStringList arguments;
    // A missing or nonexistent file starts the player with no argument at all.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        // The path is made absolute because the player runs with programFolder as its working
        // directory.
        arguments << QFileInfo(file).absoluteFilePath();
    }
    // The player outlives this program; its start is not waited for or checked.
    QProcess::startDetached(player, arguments, programFolder);
    return true;
}

}  // namespace author
