/*
 * Asks the kernel for the credentials of a local socket's peer, and strips control characters from
 * received text.
 */
#include "platform/ipc/PeerCheck.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalSocket>

namespace ipc {

bool PeerIsThisUser(const QLocalSocket& socket) {
    const qintptr fd = socket.socketDescriptor();
    ucred peer{};
    socklen_t size = sizeof peer;
    // An unconnected socket, a failed query or a short answer all count as another user.
    if (fd < 0 || ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer) {
        return false;
    }
    return peer.uid == ::getuid();
}

QString PrintableText(const QString& text) {
    QString printable;
    printable.reserve(text.size());
    for (const QChar c : text) {
        // Only the Other_Control category is dropped, so an escape character is removed but the
        // rest of its sequence, such as "[31m", stays.
        if (c.category() != QChar::Other_Control) {
            printable.append(c);
        }
    }
    return printable;
}

}  // namespace ipc
