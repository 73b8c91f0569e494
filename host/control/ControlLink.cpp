#include "host/control/ControlLink.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/ipc/InstanceNames.h"
#include "platform/ipc/PeerCheck.h"

namespace control {

namespace {

// A client that connects and then says nothing whole is dropped after this long.
constexpr int IdleTimeoutMs = 5000;

}  // namespace

ControlServer::ControlServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &ControlServer::Accept);
}

bool ControlServer::Listen(const QString& title) {
    if (server_->isListening()) {
        return true;
    }
    const QString name = ipc::ServerName(title);
    if (name.isEmpty()) {
        return false;
    }
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

QString ControlServer::ServerName() const {
    return server_->fullServerName();
}

void ControlServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        if (!ipc::PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(static_cast<qint64>(MaxRequestBytes) + 1);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        QTimer::singleShot(IdleTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) {
            Read(socket);
        }
    }
}

void ControlServer::Read(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= static_cast<qint64>(MaxRequestBytes)) {
            Reply(socket, ControlReply{false, "The request is too long.", std::nullopt});
        }
        return;
    }
    const QByteArray line = socket->readLine(static_cast<qint64>(MaxRequestBytes) + 1);
    const DecodedRequest decoded = DecodeRequest(std::string_view(line.constData(), line.size()));
    if (!decoded.request) {
        Reply(socket, ControlReply{false, decoded.error, std::nullopt});
        return;
    }
    Reply(socket, handler_(*decoded.request));
}

void ControlServer::Reply(QLocalSocket* socket, const ControlReply& reply) {
    // One request per connection: whatever follows it is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const std::string line = EncodeReply(reply);
    socket->write(line.data(), static_cast<qint64>(line.size()));
    socket->flush();
    socket->disconnectFromServer();
}

std::optional<ControlReply> SendControl(const ControlRequest& request, QString& error,
                                        int timeoutMs, const QString& title) {
    const QString name = ipc::ServerName(title);
    QLocalSocket socket;
    if (!name.isEmpty()) {
        socket.connectToServer(name);
    }
    if (name.isEmpty() || !socket.waitForConnected(timeoutMs)) {
        error = title + QStringLiteral(" is not running.");
        return std::nullopt;
    }
    if (!ipc::PeerIsThisUser(socket)) {
        error = QStringLiteral("The control socket belongs to another user.");
        return std::nullopt;
    }
    const std::string line = EncodeRequest(request);
    socket.write(line.data(), static_cast<qint64>(line.size()));
    socket.flush();
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (!reply.endsWith('\n') && reply.size() <= static_cast<qsizetype>(MaxReplyBytes)) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (socket.bytesAvailable() == 0 && (left <= 0 || !socket.waitForReadyRead(left))) {
            break;
        }
        reply += socket.read(static_cast<qint64>(MaxReplyBytes) + 1 - reply.size());
    }
    std::optional<ControlReply> decoded =
        reply.endsWith('\n') ? DecodeReply(std::string_view(reply.constData(), reply.size()))
                             : std::nullopt;
    if (!decoded) {
        error = title + QStringLiteral(" gave no answer.");
    }
    return decoded;
}

}  // namespace control
