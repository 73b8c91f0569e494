#pragma once
// The running copy's end of the hand-over: a local socket named from the program title and
// the user, on which a second copy delivers its command-line argument text (see Protocol.h).

#include <QObject>
#include <QString>
#include <functional>

#include "platform/ipc/InstanceNames.h"

class QLocalServer;
class QLocalSocket;

namespace ipc {

class CommandServer final : public QObject {
    Q_OBJECT

public:
    explicit CommandServer(QObject* parent = nullptr);
    CommandServer(const QString& title, QObject* parent);

    // Starts listening, first removing a socket left by a copy that ended without closing
    // it. Call only while holding the single-instance lock. False when the socket cannot be
    // made (or there is no private folder for it); the copy then runs without receiving
    // hand-overs. Connections of other users are cut off unread.
    bool Listen();
    bool IsListening() const;
    QString ServerName() const { return serverName_; }

    // Decides each hand-over before it is answered: the reason to refuse it, or the empty
    // text to accept it. The player opens the track here, so that a second copy learns
    // whether it opened. Without a handler every well-formed request is accepted.
    using Handler = std::function<QString(const QString& text)>;
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

signals:
    // A second copy handed over `text` (possibly empty), and it was accepted. The receiver
    // activates its window and opens the track, as for a command-line argument.
    void CommandReceived(const QString& text);

private:
    void Accept();
    void ReadRequest(QLocalSocket* socket);
    void Reply(QLocalSocket* socket, const QByteArray& reply);

    QString serverName_;
    QLocalServer* server_;
    Handler handler_;
};

}  // namespace ipc
