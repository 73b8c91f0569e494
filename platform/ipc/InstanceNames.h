#pragma once
// Where one user's copies of a program meet: the lock that marks the running copy and the
// local socket it listens on, both named from the program title and the user.

#include <QString>

namespace ipc {

// The player's title; it names the lock and the socket.
inline constexpr const char* PlayerTitle = "Glowsmith CDG Player";

// The user's runtime folder, or the temporary folder when the system has none.
QString InstanceFolder();
// Title and user as one file name stem: "Glowsmith CDG Player-1000".
QString InstanceStem(const QString& title);
// The lock file that the running copy holds.
QString LockFilePath(const QString& title);
// The name of the running copy's local socket.
QString ServerName(const QString& title);

}  // namespace ipc
