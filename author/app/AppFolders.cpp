/*
 * Works out the authoring program's folders at start-up. The program folder comes from Qt with a
 * trailing slash, the settings folder comes from common, and the FX and help folders come from
 * common::SharedDataFolder. Paths cross between Qt strings and std::filesystem through the local
 * file name encoding.
 */
#include "author/app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "common/InstallLayout.h"
#include "common/SettingsPaths.h"

namespace author {

QString SharedDataFolder(const QString& programFolder, const QString& name) {
    const std::filesystem::path folder = common::SharedDataFolder(
        QFile::encodeName(programFolder).toStdString(), name.toStdString());
    // The trailing slash lets callers append a file name directly, as in effects + NAME.
    return QFile::decodeName(folder.c_str()) + QLatin1Char('/');
}

AppFolders StartUpFolders() {
    AppFolders folders;
    folders.program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // From here on, relative paths resolve against the program folder.
    QDir::setCurrent(folders.program);
    common::CreateSettingsFolder();  // a failure shows when a setting cannot be written
    // Read after the folder is created, so it names one that should exist.
    folders.settings = common::SettingsFolder();
    folders.effects = SharedDataFolder(folders.program, QStringLiteral("FX"));
    folders.help = SharedDataFolder(folders.program, QStringLiteral("help"));
    return folders;
}

}  // namespace author
