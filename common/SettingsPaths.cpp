/*
 * Builds the settings folder from the environment, and turns paths into and out of a form relative
 * to a settings file's folder. Folders here end in a slash, so a folder and a file name join by
 * plain concatenation. Apart from mkpath, everything is string work with no lookup on disk.
 */
#include "common/SettingsPaths.h"

#include <QDir>

namespace common {

namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString FolderOf(const QString& file) {
    // Everything up to and including the last slash; a bare name has no slash, so lastIndexOf
    // gives -1 and left(0) gives the empty text.
    return file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsAbsolute(const QString& path) {
    // Slash-rooted, "\\server" and drive-letter forms all count as absolute, whichever system runs
    // the code.
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("\\\\")))
        return true;
    return path.size() >= 3 && path[1] == QLatin1Char(':') &&
           (path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/'));
}

}  // namespace

QString SettingsFolder() {
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return WithSlash(appData) + QStringLiteral("Glowsmith/");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is passed over.
    if (config.startsWith(QLatin1Char('/')))
        return WithSlash(config) + QStringLiteral("Glowsmith/");
    return WithSlash(QDir::homePath()) + QStringLiteral(".config/Glowsmith/");
}

bool CreateSettingsFolder() {
    return QDir().mkpath(SettingsFolder());
}

QString MakeRelativePath(const QString& baseFile, const QString& path) {
    // Letter case counts: on this system /home/A/x and /home/a/x are different files.
    const QString folder = FolderOf(baseFile);
    // An empty folder, from a bare base name, would match every path, so it is excluded. For
    // example, base "/a/gs.ini" and path "/a/x/y.cdg" give "x/y.cdg".
    if (!folder.isEmpty() && path.startsWith(folder))
        return path.mid(folder.size());
    return path;
}

QString MakeAbsolutePath(const QString& baseFile, const QString& path) {
    if (path.isEmpty())
        return {};
    if (IsAbsolute(path))
        return path;
    // Only the relative part has its backslashes turned into slashes.
    return FolderOf(baseFile) + QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace common
