#include "author/app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "common/SettingsPaths.h"

namespace author {

QString SharedDataFolder(const QString& programFolder, const QString& name) {
    const QString beside = programFolder + name + QLatin1Char('/');
    if (QFileInfo(beside).isDir()) {
        return beside;
    }
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral("../share/glowsmith/") + name) +
        QLatin1Char('/');
    return QFileInfo(installed).isDir() ? installed : beside;
}

AppFolders StartUpFolders() {
    AppFolders folders;
    folders.program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QDir::setCurrent(folders.program);
    common::CreateSettingsFolder();  // a failure shows when a setting cannot be written
    folders.settings = common::SettingsFolder();
    folders.effects = SharedDataFolder(folders.program, QStringLiteral("FX"));
    folders.help = SharedDataFolder(folders.program, QStringLiteral("help"));
    return folders;
}

}  // namespace author
