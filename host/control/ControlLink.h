#pragma once
// Both ends of the host's control socket: the running host listens for one request line per
// connection and answers with one reply line (ControlMessage.h); a command-line copy sends its
// request and prints the answer. The socket lives in the user's private instance folder and
// both ends talk only to a process of the same user, as the player's hand-over does.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "host/control/ControlMessage.h"

class QLocalServer;
class QLocalSocket;

namespace control {

// The host's title; it names the lock and the socket.
inline constexpr const char* HostTitle = "Glowsmith Host";

class ControlServer final : public QObject {
    Q_OBJECT

public:
    // Answers each well-formed request; it runs on the window's thread.
    using Handler = std::function<ControlReply(const ControlRequest&)>;

    ControlServer(Handler handler, QObject* parent);

    // Starts listening, first removing a socket left by a copy that ended without closing
    // it. Call only while holding the single-instance lock. False when the socket cannot be
    // made (no private folder); the host then runs without outside control.
    bool Listen(const QString& title = QString::fromLatin1(HostTitle));
    QString ServerName() const;

private:
    void Accept();
    void Read(QLocalSocket* socket);
    void Reply(QLocalSocket* socket, const ControlReply& reply);

    Handler handler_;
    QLocalServer* server_;
};

// Sends the request to the running host and waits for its reply: nullopt with `error` set
// when no host runs, the link failed or the reply cannot be read.
std::optional<ControlReply> SendControl(const ControlRequest& request, QString& error,
                                        int timeoutMs = 10000,
                                        const QString& title = QString::fromLatin1(HostTitle));

}  // namespace control
