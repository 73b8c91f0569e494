// Stands in for the player at start-up, so that tests can run the hand-over between real
// processes.
//
//   gs_ipc_probe first <title> [listenDelayMs]
//       Takes the lock ("locked"), waits, listens ("ready"), prints "received:<text>" for the
//       first text handed over and ends. A text that starts with "!" is refused as a track
//       that cannot be opened ("refusing:<text>"), and the probe goes on listening. Ends
//       with 2 ("running") when the lock is taken.
//   gs_ipc_probe second <title> [arguments...]
//       Finds the lock taken and hands its argument text over: prints "accepted",
//       "refused:<reason>" or "failed" (no answer). Ends with 2 ("first") when no other copy
//       holds the lock.

#include <cstdio>

#include <QCoreApplication>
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
    Print("locked");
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
    Print("usage: gs_ipc_probe first|second <title> ...");
    return 1;
}
