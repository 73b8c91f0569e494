#pragma once
// Settings files as both programs read them (the player's data_player.ini and the shared
// gs.ini): lines ended by CR LF, LF or CR alike, whatever wrote them, and a file that is
// there but cannot be read is moved aside, never saved over.

#include <QString>
#include <QStringList>

namespace common {

inline constexpr const char* CannotReadSettingsTitle = "Cannot Read Settings File";

// The lines of a text; a line end is CR LF, LF or CR. The empty text has no lines; a text
// that ends in a line end has an empty last line.
QStringList SettingsLines(const QString& text);

struct SettingsRead {
    QStringList lines;  // none: the file is missing, empty, or could not be read
    QString problem;    // why a file that is there could not be read
};
SettingsRead ReadSettingsFile(const QString& path);

// A settings file that could not be read, moved out of the way as NAME.unreadable-DATE
// beside it: the settings start from their defaults and the next save makes a new file,
// while the old one stays for the user. `notice` says so, naming both files. When it
// cannot be moved, `moved` is false and the file must not be written over.
struct SetAside {
    bool moved = false;
    QString notice;
};
SetAside SetAsideUnreadable(const QString& path, const QString& problem);

}  // namespace common
