// Pictures of the programs' own windows for the help pages, made at build time on Qt's
// offscreen screen (no display or sound card needed): the player with the demo track, and
// each tab of the authoring program. Usage: gs_help_shots OUT_FOLDER PROGRAM_FOLDER DEMO_TRACK

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "author/app/frmMain.h"
#include "common/SettingsPaths.h"
#include "platform/audio/AudioEngine.h"
#include "player/app/frmMain.h"
#include "player/shell/Ini.h"
#include "widgets/components/ComponentRegistry.h"

namespace {

void Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget& window, const QString& file) {
    const bool saved = window.grab().save(file);
    if (!saved) {
        std::fprintf(stderr, "gs_help_shots: cannot write %s\n", qPrintable(file));
    }
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gs_help_shots OUT_FOLDER PROGRAM_FOLDER DEMO_TRACK\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir settings;  // never the user's own settings
    qputenv("APPDATA", settings.path().toUtf8());
    QApplication app(argc, argv);
    common::CreateSettingsFolder();
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString program = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + '/';
    const QString demo = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(out);
    bool saved = true;

    {
        audio::AudioEngine engine;
        if (engine.DeviceCount() > 0 && engine.Initialise()) {
            shell::clsINI store;
            store.LoadSettings("player");
            player::frmMain window(engine, store);
            window.Start(demo);
            Wait(500);
            window.Transport().Jump(10000, true);  // the lyrics, half sung
            Wait(1500);
            saved = Save(window, out + QStringLiteral("/player.png")) && saved;
            window.close();
        }
    }

    // The time control comes from the program folder, as it does for gsauthor there.
    components::ComponentRegistry::Instance().AddSearchFolder(program);
    author::AppFolders folders{program, QString(), program + QStringLiteral("FX/"),
                               program + QStringLiteral("help/")};
    author::frmMain window(folders);
    window.show();
    window.OpenFile(demo);  // the Tracks tab with the demo's palettes
    Wait(500);
    const char* tabs[] = {"SLIDES", "SEQUENCE", "TRACKS", "TOOLS"};
    for (const char* tab : tabs) {
        window.SwitchTab(QString::fromLatin1(tab));
        Wait(200);
        saved = Save(window, out + QStringLiteral("/author-") + QString::fromLatin1(tab).toLower() +
                                 QStringLiteral(".png")) &&
                saved;
    }
    return saved ? 0 : 1;
}
