// gsplayer: plays karaoke tracks. One copy runs at a time; a second start hands its
// argument (normally a track's path) to the running copy and ends without a window.

#include <QApplication>
#include <QDir>

#include "platform/audio/AudioEngine.h"
#include "platform/ipc/CommandClient.h"
#include "platform/ipc/CommandServer.h"
#include "platform/ipc/CommandText.h"
#include "platform/ipc/SingleInstance.h"
#include "player/app/Commands.h"
#include "player/app/MessageBox.h"
#include "player/app/frmMain.h"
#include "player/shell/Ini.h"
#include "player/shell/SettingsPaths.h"
#include "player/ui/artwork/Artwork.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(player::ProgramTitle));
    const QString argument = ipc::GetCommandLineArg(QApplication::arguments());

    ipc::SingleInstance instance;
    if (instance.IsAlreadyRunning()) {
        ipc::ExecuteDDE(argument);  // a failed hand-over ends silently as well
        return 0;
    }
    QDir::setCurrent(QApplication::applicationDirPath());
    shell::CreateSettingsFolder();  // a failure shows when the settings are saved

    shell::clsINI settings([](const QString& title, const QString& text) {
        player::ShowMessageBox(text, QMessageBox::Warning, title);
    });
    settings.LoadSettings("player");
    settings.SetSetting("PlayerPath", QApplication::applicationFilePath().toStdString());
    settings.SaveSettings();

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
    ipc::CommandServer server;
    QObject::connect(&server, &ipc::CommandServer::CommandReceived, &window,
                     &player::frmMain::OnHandOver);
    server.Listen();
    window.Start(argument);
    return QApplication::exec();
}
