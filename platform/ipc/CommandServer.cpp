/*
 * Serves one request per connection on a local socket that only this user can reach. Accept checks
 * each new peer, limits its read buffer and starts an idle timer. ReadRequest waits for a whole
 * line, parses it, lets the handler decide and replies, and Reply writes the answer and closes.
 * Each socket is a child of the server and is deleted on disconnect or when the idle timeout
 * fires.
 */
#include "platform/ipc/CommandServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/ipc/PeerCheck.h"
#include "platform/ipc/Protocol.h"

namespace ipc {

namespace {

// A client that connects and then says nothing is dropped after this long.
constexpr int IdleTimeoutMs = 5000;

}  // namespace

CommandServer::CommandServer(QObject* parent)
    : CommandServer(QString::fromLatin1(PlayerTitle), parent) {}

CommandServer::CommandServer(const QString& title, QObject* parent)
    : QObject(parent), serverName_(ipc::ServerName(title)), server_(new QLocalServer(this)) {
    // The socket file is made accessible to this user only.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &CommandServer::Accept);
}

bool CommandServer::Listen() {
    if (server_->isListening()) {
        return true;
    }
    if (serverName_.isEmpty()) {
        return false;  // no private folder: no hand-overs
    }
    QLocalServer::removeServer(serverName_);
    return server_->listen(serverName_);
}

bool CommandServer::IsListening() const {
    return server_->isListening();
}

void CommandServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        // Only a copy of this user may hand over: anyone else is cut off unread.
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The buffer holds one byte more than a request may, so an over-long line fills it and
        // shows up as more than MaxRequestBytes with no line end.
        socket->setReadBufferSize(MaxRequestBytes + 1);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        // The timer uses the socket as its context, so it is dropped if the socket is deleted
        // first.
        QTimer::singleShot(IdleTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected would otherwise wait for another
        // signal.
        if (socket->bytesAvailable() > 0) {
            ReadRequest(socket);
        }
    }
}

void CommandServer::ReadRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // A partial line is kept until more arrives, unless the buffer already holds more than the
        // limit.
        if (socket->bytesAvailable() > MaxRequestBytes) {
            Reply(socket, RefusedReply);
        }
        return;
    }
    QByteArray line = socket->readLine(MaxRequestBytes + 1);
    if (!line.endsWith('\n')) {
        Reply(socket, RefusedReply);
        return;
    }
    line.chop(1);
    const std::optional<QString> text = ParseRequest(line);
    if (!text) {
        Reply(socket, RefusedReply);
        return;
    }
    if (handler_) {
        // No more of this connection is read while the track opens.
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        const QString refusal = handler_(*text);
        // The reply goes out before CommandReceived is emitted, and a refused request emits
        // nothing.
        Reply(socket, refusal.isEmpty() ? QByteArray(AcceptedReply) : RefusalLine(refusal));
        if (refusal.isEmpty()) {
            emit CommandReceived(*text);
        }
        return;
    }
    Reply(socket, AcceptedReply);
    emit CommandReceived(*text);
}

void CommandServer::Reply(QLocalSocket* socket, const QByteArray& reply) {
    // One request per connection: whatever follows it is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(reply);
    socket->flush();
    socket->disconnectFromServer();
}

}  // namespace ipc
