#pragma once
// Where both programs keep their settings, and paths stored relative to that folder.

#include <QString>

namespace common {

// `$APPDATA/Glowsmith/` when APPDATA is set, else `$XDG_CONFIG_HOME/Glowsmith/`, else
// `~/.config/Glowsmith/`; always ends in a slash.
QString SettingsFolder();
// Creates the settings folder with every missing parent; an existing folder is no error.
bool CreateSettingsFolder();

// The part of `path` after the folder of `baseFile` when `path` lies in that folder,
// otherwise `path` unchanged.
QString MakeRelativePath(const QString& baseFile, const QString& path);
// `path` against the folder of `baseFile`, unless it is already absolute ("/...", a drive
// form such as "C:\..." or a "\\server" path) or empty. Backslashes of a relative path made
// on another system read as slashes.
QString MakeAbsolutePath(const QString& baseFile, const QString& path);

}  // namespace common
