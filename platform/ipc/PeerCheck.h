#pragma once
// Both ends of a hand-over talk only to a process of the same user: the other end of a
// local socket is asked who it is (SO_PEERCRED) before a byte is written or read.

#include <QString>

class QLocalSocket;

namespace ipc {

// True when the process at the other end of the connected socket runs as this user.
bool PeerIsThisUser(const QLocalSocket& socket);

// A text received from the other copy, fit to be printed: control characters (a terminal's
// escape sequences among them) are left out.
QString PrintableText(const QString& text);

}  // namespace ipc
