#include "platform/ipc/InstanceNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace ipc {

namespace {

// A socket path must fit the system's address (108 bytes with its terminator).
constexpr qsizetype MaxSocketPathBytes = 100;

QString SocketName(const QString& title) {
    return InstanceStem(title) + QStringLiteral(".socket");
}

bool Fits(const QString& folder, const QString& title) {
    return QFile::encodeName(folder + QLatin1Char('/') + SocketName(title)).size() <=
           MaxSocketPathBytes;
}

// This user's folder in the temporary folder, made when missing. Someone else may have
// made it first: it is then not private, and not used.
QString OwnTemporaryFolder() {
    const QString folder =
        QDir::tempPath() + QStringLiteral("/glowsmith-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

}  // namespace

bool IsPrivateFolder(const QString& folder) {
    struct stat info {};
    return !folder.isEmpty() && folder.startsWith(QLatin1Char('/')) &&
           ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString InstanceFolder(const QString& title) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime) && Fits(runtime, title)) {
        return runtime;
    }
    const QString own = OwnTemporaryFolder();
    // The one this program makes is for this user alone: read, write and search by nobody else.
    struct stat info {};
    if (IsPrivateFolder(own) && ::lstat(QFile::encodeName(own).constData(), &info) == 0 &&
        (info.st_mode & 077) == 0 && Fits(own, title)) {
        return own;
    }
    return {};
}

QString InstanceStem(const QString& title) {
    QString stem = title;
    stem.replace(QLatin1Char('/'), QLatin1Char('_'));
    return stem + QLatin1Char('-') + QString::number(::getuid());
}

QString LockFilePath(const QString& title) {
    const QString folder = InstanceFolder(title);
    return folder.isEmpty()
               ? QString()
               : folder + QLatin1Char('/') + InstanceStem(title) + QStringLiteral(".lock");
}

QString ServerName(const QString& title) {
    const QString folder = InstanceFolder(title);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + SocketName(title);
}

}  // namespace ipc
