#include "platform/ipc/CommandClient.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include "platform/ipc/Protocol.h"

namespace ipc {

namespace {

constexpr int RetryPauseMs = 25;
constexpr qsizetype MaxReplyBytes = 64;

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

bool ExecuteDDE(const QString& text, int timeoutMs, const QString& title) {
    const QByteArray request = RequestLine(text);
    if (request.size() > MaxRequestBytes) {
        return false;
    }
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    QLocalSocket socket;
    if (!Connect(socket, ServerName(title), deadline)) {
        return false;
    }
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            return false;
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
    return reply.startsWith(AcceptedReply);
}

}  // namespace ipc
