/*
 * Splits settings text into lines whatever its line ends, and moves a settings file that cannot be
 * read out of the way under a name not yet taken. ReadSettingsFile passes on the reader's problem
 * text as it is. SetAsideUnreadable turns the rename result into a notice for the user and tells
 * its caller whether the path may be written over.
 */
#include "common/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/FileIO.h"

namespace common {

QStringList SettingsLines(const QString& text) {
    // Without this, split would turn the empty text into one empty line.
    if (text.isEmpty())
        return {};
    QString lines = text;
    // CR LF is replaced first so that it becomes one LF, not two; lone CRs follow. For example
    // "a\r\nb\rc\n" becomes "a\nb\nc\n" and splits into "a", "b", "c" and "".
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines.split(QLatin1Char('\n'));
}

SettingsRead ReadSettingsFile(const QString& path) {
    const TextFile file = clsFileIO::ReadTextFile(path);
    return {SettingsLines(file.text), file.problem};
}

namespace {

// Renames without replacing what is at `to`: EEXIST when something is.
int RenameAside(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the check and the move a single step, so a file at the target is
    // never replaced.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    // EINVAL is taken to mean that the filesystem does not support the flag; any other error is
    // returned as the result.
    if (errno != EINVAL)
        return errno;
    // A filesystem that cannot refuse by itself: looked at first.
    struct stat info {};
    // lstat, not stat, so a dangling symbolic link at the target also counts as taken.
    if (::lstat(target.constData(), &info) == 0)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

}  // namespace

SetAside SetAsideUnreadable(const QString& path, const QString& problem) {
    // The stem is the path, then ".unreadable-", then the local time to the second.
    const QString stem = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString head = path + QStringLiteral("\r\n\r\n") + problem + QStringLiteral("\r\n\r\n");
    int error = 0;
    // Tries the stem, then stem-2 up to stem-99. Only EEXIST moves on to the next name, and any
    // other error ends the tries. If all 99 names are taken, error stays EEXIST and the notice
    // below names it.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QString aside =
            attempt == 1 ? stem : stem + QLatin1Char('-') + QString::number(attempt);
        // Never over another file: one set aside earlier in the same second stays too.
        error = RenameAside(path, aside);
        if (error == 0) {
            return {true, head + QStringLiteral("It is kept as ") + aside +
                              QStringLiteral(", and the settings start from their defaults.")};
        }
        if (error != EEXIST)
            break;
    }
    return {false, head + QStringLiteral("It could not be moved aside (") +
                       QString::fromLocal8Bit(std::strerror(error)) +
                       QStringLiteral("), so it is left as it is and the settings are not "
                                      "saved.")};
}

}  // namespace common
