#pragma once
// Where one user's copies of a program meet: the lock that marks the running copy and the
// local socket it listens on, both named from the program title and the user, in a folder
// that only this user can write. Never in a folder shared with other users: there anyone
// could take the names first and receive the tracks of the second copy.

#include <QString>

namespace ipc {

// The player's title; it names the lock and the socket.
inline constexpr const char* PlayerTitle = "Glowsmith CDG Player";

// True for a folder (not a link to one) that belongs to this user and that no one else may
// write.
bool IsPrivateFolder(const QString& folder);
// The user's runtime folder when it is private, else a folder of this user's own in the
// temporary folder ("glowsmith-UID", made 0700), checked the same way; the first of them in
// which the socket's path fits the system's limit. Empty when there is none: the program
// then runs on its own, without lock or hand-over.
QString InstanceFolder(const QString& title);
// Title and user as one file name stem: "Glowsmith CDG Player-1000".
QString InstanceStem(const QString& title);
// The lock file that the running copy holds; empty without an instance folder.
QString LockFilePath(const QString& title);
// The path of the running copy's local socket; empty without an instance folder.
QString ServerName(const QString& title);

}  // namespace ipc
