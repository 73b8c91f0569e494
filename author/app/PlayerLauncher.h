#pragma once
// The player, the outside program the authoring program starts with a track it made.

#include <QString>

class QWidget;

namespace author {

inline constexpr const char* PlayerNotFoundTitle = "Glowsmith Player Not Found";
inline constexpr const char* PlayerNotFoundText =
    "The Player could not be found. Please make sure you have it installed on your computer, "
    "then launch it manually.\nWhen you use this option again Glowsmith Classic should then be "
    "able to find it.";

// The player to start: "PlayerPath" of the section "Player" in gs.ini when it names an
// existing file, else gsplayer in the program folder, else empty.
QString FindPlayer(const QString& programFolder);

// Starts the player on its own (it outlives this program), with `file` as its argument when
// that names an existing file. Without a player, shows the "Player Not Found" message.
// Returns whether a player was started.
bool LaunchPlayer(QWidget* owner, const QString& programFolder, const QString& file);

}  // namespace author
