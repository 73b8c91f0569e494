#pragma once
// What the player's start-up needs beyond its windows: the track named on the command line
// as an absolute path.

#include <QString>
#include <QStringList>

namespace player {

// The command line's track: the arguments after the program joined by spaces, quotes and
// surrounding spaces removed, and made absolute against `workingFolder` (the caller's
// folder: the start-up later makes the program's folder the working folder). A path
// already absolute ("/...", or a drive form like "C:\...") is kept. Empty when none.
QString CommandLineTrack(const QStringList& arguments, const QString& workingFolder);

}  // namespace player
