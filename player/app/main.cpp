// gsplayer: plays karaoke tracks. One copy runs at a time; a second start hands its
// argument (normally a track's path) to the running copy and ends without a window.

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <string_view>

#include "cdg/BinaryFile.h"
#include "common/QuitSignals.h"
#include "common/SettingsPaths.h"
#include "common/SharedProfile.h"
#include "platform/audio/AudioEngine.h"
#include "platform/ipc/CommandClient.h"
#include "platform/ipc/CommandServer.h"
#include "platform/ipc/SingleInstance.h"
#include "player/app/Commands.h"
#include "player/app/MessageBox.h"
#include "player/app/StartUp.h"
#include "player/app/frmMain.h"
#include "player/app/mpris/MprisService.h"
#include "player/shell/Ini.h"
#include "player/ui/artwork/Artwork.h"

int main(int argc, char* argv[]) {
    // Asked from a terminal or a package's check: answered without a window or a sound.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("gsplayer %s\n", GS_VERSION);
        return 0;
    }
    cdg::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(player::ProgramTitle));
    // Made absolute now, against the caller's folder: the working folder changes below, and
    // a running copy has a working folder of its own.
    const QString track = player::CommandLineTrack(QApplication::arguments(), QDir::currentPath());

    ipc::SingleInstance instance;
    if (instance.IsAlreadyRunning()) {
        const ipc::Answer answer = ipc::ExecuteDDE(track);
        if (answer.kind == ipc::Answer::Kind::Accepted)
            return 0;
        const QString why = answer.kind == ipc::Answer::Kind::None
                                ? QStringLiteral("the running player does not answer")
                            : answer.reason.isEmpty()
                                ? QStringLiteral("the running player could not open ") + track
                                : answer.reason;
        std::fprintf(stderr, "gsplayer: %s\n", qPrintable(why));
        return 1;
    }
    // Listening at once: nothing this copy does while it starts may keep a second start
    // waiting. Requests wait in the socket until the window takes them.
    ipc::CommandServer server;
    server.Listen();
    QDir::setCurrent(QApplication::applicationDirPath());
    common::CreateSettingsFolder();  // a failure shows when the settings are saved

    const auto warn = [](const QString& title, const QString& text) {
        player::ShowMessageBox(text, QMessageBox::Warning, title);
    };
    shell::clsINI settings(warn);
    common::SetProfileWarningSink(warn);
    settings.LoadSettings("player");
    settings.SetSetting("PlayerPath", QApplication::applicationFilePath().toStdString());

    audio::AudioEngine engine;
    if (engine.DeviceCount() == 0) {
        player::ShowMessageBox(QStringLiteral("No audio device/speakers detected/connected."));
        return 1;
    }
    if (!engine.Initialise()) {
        player::ShowMessageBox(
            QStringLiteral("One of the audio devices may be locked by another application."));
        return 1;
    }
    QApplication::setWindowIcon(player::artwork::ProgramIcon());

    player::frmMain window(engine, settings);
    server.SetHandler([&window](const QString& text) { return window.OnHandOver(text); });
    // A kill, Ctrl+C or the end of the session closes the window as Exit does: the settings
    // are saved and the sound stops. Nobody may be there to answer a message box then, so a
    // settings file that cannot be written is reported on standard error.
    bool quitting = false;
    common::QuitSignals quitSignals([&window, &settings, &quitting] {
        settings.SetWarningSink({});
        common::SetProfileWarningSink({});
        quitting = true;
        window.close();
        QApplication::exit(0);  // every event loop ends, a message box's too
    });
    player::MprisService mpris(window);  // the desktop's media keys and panels
    window.Start(track);
    // The start-up's own save (PlayerPath) comes once the window answers hand-overs, so that
    // the warning of a settings folder that cannot be written holds nobody up.
    settings.SaveSettings();
    // The authoring program starts the player from where it was last started.
    common::PutProfileValue(QStringLiteral("Player"), QStringLiteral("PlayerPath"),
                            QApplication::applicationFilePath());
    return quitting ? 0 : QApplication::exec();
}
