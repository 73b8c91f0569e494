// gshost: runs a karaoke night from the song library. One copy runs at a time; a second
// start with a control command (--add, --next, --pause, --status) tells the running copy and
// prints its answer.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cdg/BinaryFile.h"
#include "common/SettingsPaths.h"
#include "host/app/HostWindow.h"
#include "host/control/ControlLink.h"
#include "host/requests/RequestServer.h"
#include "host/show/Show.h"
#include "host/show/ShowStore.h"
#include "library/Library.h"
#include "platform/audio/AudioEngine.h"
#include "platform/ipc/SingleInstance.h"

namespace {

// Sends a control command to the running host; the exit code of the command.
int SendCommand(const control::ControlRequest& request) {
    QString error;
    const std::optional<control::ControlReply> reply = control::SendControl(request, error);
    if (!reply) {
        std::fprintf(stderr, "gshost: %s\n", qPrintable(error));
        return 1;
    }
    if (!reply->ok) {
        std::fprintf(stderr, "gshost: %s\n", reply->error.c_str());
        return 1;
    }
    if (reply->status) {
        std::printf("%s\n", reply->status->c_str());
    }
    return 0;
}

// show.db beside the library's file.
std::string ShowPath(const std::string& libraryPath) {
    return QFileInfo(QString::fromStdString(libraryPath))
        .dir()
        .filePath(QStringLiteral("show.db"))
        .toStdString();
}

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments.front() == "--version") {
        std::printf("gshost %s\n", GS_VERSION);
        return 0;
    }
    cdg::IgnoreFileSizeSignal();
    const control::ParsedArguments parsed =
        control::ParseControlArguments(arguments, QDir::currentPath().toStdString());
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gshost: %s\n", parsed.error.c_str());
        return 1;
    }
    if (parsed.request) {
        QCoreApplication app(argc, argv);
        return SendCommand(*parsed.request);
    }
    // --requests ADDRESS:PORT: phones' requests taken from the start (kiosks, tests).
    std::optional<std::string> requestsAt;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--requests") {
            rest.push_back(arguments[i]);
        } else if (requestsAt || i + 1 == arguments.size()) {
            std::fprintf(stderr, "gshost: --requests takes one ADDRESS:PORT\n");
            return 1;
        } else {
            requestsAt = arguments[++i];
        }
    }
    arguments = std::move(rest);
    if (requestsAt) {
        std::string error;
        if (!requests::ParseListenAddress(*requestsAt, error)) {
            std::fprintf(stderr, "gshost: --requests: %s\n", error.c_str());
            return 1;
        }
    }
    for (const std::string& argument : arguments) {
        if (argument.starts_with("-")) {
            std::fprintf(stderr,
                         "gshost: unknown option %s\n"
                         "usage: gshost [--requests ADDRESS:PORT] [TRACK...] | --add SINGER TRACK "
                         "[--key K] | --next | --pause | --status | --version\n",
                         argument.c_str());
            return 1;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(control::HostTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/host/gshost.svg")));
    const QString title = QString::fromLatin1(control::HostTitle);
    ipc::SingleInstance instance(title);
    if (instance.IsAlreadyRunning()) {
        std::fprintf(stderr, "gshost: %s is already running.\n", qPrintable(title));
        return 1;
    }
    QStringList files;
    for (const std::string& argument : arguments) {
        files << QDir::current().absoluteFilePath(QString::fromStdString(argument));
    }
    common::CreateSettingsFolder();
    QSettings settings(common::SettingsFolder() + QStringLiteral("host.ini"), QSettings::IniFormat);
    try {
        library::Library library(library::LibraryOptions{});
        show::ShowStore store(ShowPath(library.Path()));
        show::Show show(store);
        audio::AudioEngine audio;
        audio::AudioEngine breakAudio;
        if (audio.DeviceCount() == 0 || !audio.Initialise()) {
            QMessageBox::critical(nullptr, title, QStringLiteral("No audio device can be opened."));
            return 1;
        }
        // The break music needs the device a second time; a driver that opens it only once
        // leaves the night without break music, not without songs.
        const bool breakOutput = breakAudio.Initialise();
        host::HostWindow window(library, show, audio, breakAudio, settings);
        window.SetBreakOutput(breakOutput);
        control::ControlServer server(
            [&window](const control::ControlRequest& request) { return window.Handle(request); },
            &window);
        server.Listen(title);
        window.Start();
        if (requestsAt) {
            const QString error =
                window.StartRequests(QString::fromStdString(*requestsAt), false);
            if (!error.isEmpty()) {
                std::fprintf(stderr, "gshost: %s\n", qPrintable(error));
                return 1;
            }
        }
        window.QueueFiles(files);
        return app.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, title, QString::fromStdString(error.what()));
        return 1;
    }
}
