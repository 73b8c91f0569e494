#include "platform/ipc/CommandClient.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include "platform/ipc/PeerCheck.h"
#include "platform/ipc/Protocol.h"

namespace ipc {

namespace {

constexpr int RetryPauseMs = 25;
// "refused" and a reason of a few hundred characters, four digits each.
constexpr qsizetype MaxReplyBytes = 8192;

bool Connect(QLocalSocket& socket, const QString& name, const QDeadlineTimer& deadline) {
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            return true;
        }
        socket.abort();
        if (deadline.remainingTime() <= RetryPauseMs) {
            return false;
        }
        QThread::msleep(RetryPauseMs);
    }
}

}  // namespace

Answer ExecuteDDE(const QString& text, int connectMs, int answerMs, const QString& title) {
    const QByteArray request = RequestLine(text);
    if (request.size() > MaxRequestBytes) {
        return {};
    }
    const QString name = ServerName(title);
    if (name.isEmpty()) {
        return {};  // no private folder: no copy could be listening
    }
    QLocalSocket socket;
    if (!Connect(socket, name, QDeadlineTimer(std::max(connectMs, 0)))) {
        return {};
    }
    // The track's path goes only to a copy of this user.
    if (!PeerIsThisUser(socket)) {
        socket.abort();
        return {};
    }
    const QDeadlineTimer deadline(std::max(answerMs, 0));
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            return {};
        }
    }
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= MaxReplyBytes) {
        if (socket.bytesAvailable() == 0 &&
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            reply += socket.readAll();  // the reply may have come with the close
            break;
        }
        reply += socket.read(MaxReplyBytes);
    }
    return ParseReply(reply);
}

}  // namespace ipc
