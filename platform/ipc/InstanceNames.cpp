#include "platform/ipc/InstanceNames.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ipc {

namespace {

// A socket path must fit the system's address (108 bytes with its terminator).
constexpr qsizetype MaxSocketPathBytes = 100;

}  // namespace

QString InstanceFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::tempPath();
    }
    return folder;
}

QString InstanceStem(const QString& title) {
    QString stem = title;
    stem.replace(QLatin1Char('/'), QLatin1Char('_'));
    return stem + QLatin1Char('-') + QString::number(::getuid());
}

QString LockFilePath(const QString& title) {
    return InstanceFolder() + QLatin1Char('/') + InstanceStem(title) + QStringLiteral(".lock");
}

QString ServerName(const QString& title) {
    // Inside the user's own runtime folder no other user can take the name first. A plain
    // name (placed in the temporary folder by Qt) serves when that path would be too long.
    const QString stem = InstanceStem(title) + QStringLiteral(".socket");
    const QString path = InstanceFolder() + QLatin1Char('/') + stem;
    if (QFile::encodeName(path).size() > MaxSocketPathBytes) {
        return stem;
    }
    return path;
}

}  // namespace ipc
