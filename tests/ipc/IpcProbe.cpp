// Stands in for the player at start-up, so that tests can run the hand-over between real
// processes.
//
//   gs_ipc_probe first <title> [listenDelayMs]
//       Takes the lock ("locked", or "alone" when there is no folder for it), waits, listens
//       ("ready", or "no server" and 3), prints "received:<text>" for the first text handed
//       over and ends. A text that starts with "!" is refused as a track that cannot be
//       opened ("refusing:<text>"), and the probe goes on listening. Ends with 2
//       ("running") when the lock is taken.
//   gs_ipc_probe second <title> [arguments...]
//       Finds the lock taken and hands its argument text over: prints "accepted",
//       "refused:<reason>" or "failed" (no answer). Ends with 2 ("first") when no other copy
//       holds the lock.
//   gs_ipc_probe hostile <lock> <socket> <reply> [uid]
//       An impostor: holds the lock file and listens on the socket at the paths given,
//       which anyone may connect to; as the superuser it listens as user `uid`. Prints
//       "listening", then for each request line it is sent "captured:<line>", and answers
//       with the reply line. Runs until it is killed.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include "platform/ipc/CommandClient.h"
#include "platform/ipc/CommandServer.h"
#include "platform/ipc/CommandText.h"
#include "platform/ipc/SingleInstance.h"

namespace {

void Print(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

int RunFirst(const QString& title, int listenDelayMs) {
    ipc::SingleInstance instance(title);
    if (instance.IsAlreadyRunning()) {
        Print("running");
        return 2;
    }
    Print(instance.HoldsLock() ? "locked" : "alone");
    QThread::msleep(static_cast<unsigned long>(listenDelayMs));
    ipc::CommandServer server(title, nullptr);
    if (!server.Listen()) {
        Print("no server");
        return 3;
    }
    server.SetHandler([](const QString& text) {
        if (text.startsWith(QLatin1Char('!'))) {
            Print(QStringLiteral("refusing:") + text);
            return QStringLiteral("Cannot open ") + text.mid(1);
        }
        return QString();
    });
    QObject::connect(&server, &ipc::CommandServer::CommandReceived, [](const QString& text) {
        Print(QStringLiteral("received:") + text);
        QCoreApplication::quit();
    });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(4); });
    Print("ready");
    return QCoreApplication::exec();
}

int RunSecond(const QString& title, const QStringList& arguments) {
    ipc::SingleInstance instance(title);
    if (!instance.IsAlreadyRunning()) {
        Print("first");
        return 2;
    }
    const ipc::Answer answer =
        ipc::ExecuteDDE(ipc::GetCommandLineArg(arguments), 3000, 30000, title);
    switch (answer.kind) {
        case ipc::Answer::Kind::Accepted:
            Print(QStringLiteral("accepted"));
            return 0;
        case ipc::Answer::Kind::Refused:
            Print(QStringLiteral("refused:") + answer.reason);
            return 1;
        case ipc::Answer::Kind::None:
            break;
    }
    Print(QStringLiteral("failed"));
    return 1;
}

int RunHostile(const QString& lockPath, const QString& socketPath, const QByteArray& reply,
               int uid) {
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        Print("no lock");
        return 3;
    }
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
        Print("no socket");
        return 3;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::unlink(path.constData());
    if (server < 0 ||
        ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Print("no socket");
        return 3;
    }
    ::chmod(path.constData(), 0777);
    // The credentials a peer sees are those of the listen() call.
    if (uid >= 0 && ::setresuid(static_cast<uid_t>(uid), static_cast<uid_t>(uid),
                                static_cast<uid_t>(uid)) != 0) {
        Print("no user");
        return 3;
    }
    ::listen(server, 8);
    Print("listening");
    for (;;) {
        const int client = ::accept(server, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        std::string line;
        char c = 0;
        while (::read(client, &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        if (c == '\n') {
            Print(QStringLiteral("captured:") + QString::fromStdString(line));
            [[maybe_unused]] const ssize_t written =
                ::write(client, reply.constData(), static_cast<size_t>(reply.size()));
        }
        ::close(client);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == "first") {
        return RunFirst(arguments[2], arguments.size() > 3 ? arguments[3].toInt() : 0);
    }
    if (arguments.size() >= 3 && arguments[1] == "second") {
        // The program name followed by the arguments a player would have been given.
        return RunSecond(arguments[2], QStringList{arguments[0]} + arguments.mid(3));
    }
    if (arguments.size() >= 5 && arguments[1] == "hostile") {
        return RunHostile(arguments[2], arguments[3], arguments[4].toUtf8() + '\n',
                          arguments.size() > 5 ? arguments[5].toInt() : -1);
    }
    Print("usage: gs_ipc_probe first|second <title> ...");
    return 1;
}
