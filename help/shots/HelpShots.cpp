// Pictures of the programs' own windows for the help pages, made at build time on Qt's
// offscreen screen (no display or sound card needed): the player with the demo track, and
// each tab of the authoring program. Usage: gs_help_shots OUT_FOLDER PROGRAM_FOLDER DEMO_TRACK

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "author/app/frmMain.h"
#include "author/app/lyrics/LyricsPanel.h"
#include "author/slides/ImagePreparation.h"
#include "author/slides/PaletteOptimiser.h"
#include "author/slides/ShowFile.h"
#include "author/slides/SlideList.h"
#include "common/SettingsPaths.h"
#include "platform/audio/AudioEngine.h"
#include "player/app/PictureArea.h"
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

// Pictures for the slide show of the Slides tab's picture: the player's screen at moments
// of the demo (when there is a player picture) and gradients drawn here.
QStringList SlidePictures(const QString& folder, const std::vector<QImage>& screens) {
    QStringList files;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        files << folder + QStringLiteral("/demo-%1.png").arg(i);
        screens[i].save(files.back());
    }
    const QColor ends[][2] = {{QColor(255, 190, 40), QColor(20, 30, 120)},
                              {QColor(200, 30, 60), QColor(40, 20, 200)}};
    for (const auto& pair : ends) {
        QImage picture(640, 400, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 640, 400);
        gradient.setColorAt(0, pair[0]);
        gradient.setColorAt(1, pair[1]);
        painter.fillRect(picture.rect(), gradient);
        painter.end();
        files << folder + QStringLiteral("/gradient-%1.png").arg(files.size());
        picture.save(files.back());
    }
    return files;
}

// A show of the pictures, each slide with its own palette and a block effect.
QString MakeShow(const QString& folder, const QString& effects, const QStringList& pictures) {
    slides::SlideList list(effects.toStdString());
    for (const QString& picture : pictures) {
        const int n = list.AppendSlide(list.NewSlide(list[list.Current()]));
        list[n].SetImagePath(picture.toStdString());
        list[n].SetEffect(n % 2 == 0 ? "Spiral In" : "Venetian Blinds");
        slides::CreateAllPix(list[n]);
        list.SetCurrent(n);
        slides::OptimisePalette(list, false);
    }
    const QString show = folder + QStringLiteral("/pictures.shw");
    slides::SaveShow(list, show.toStdString());
    return show;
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
    std::vector<QImage> screens;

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
            screens.push_back(window.Picture().grab().toImage());
            window.Transport().Jump(17000, true);  // the closing screen
            Wait(1500);
            screens.push_back(window.Picture().grab().toImage());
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
    QTemporaryDir pictures;
    window.OpenFile(
        MakeShow(pictures.path(), folders.effects, SlidePictures(pictures.path(), screens)));
    // A few lines of timed lyrics for the Lyrics tab.
    const QString lyricsFile = pictures.filePath(QStringLiteral("song.lrc"));
    QFile lyrics(lyricsFile);
    if (lyrics.open(QIODevice::WriteOnly)) {
        lyrics.write(
            "[ti:Morning Light]\n[ar:The Example Band]\n"
            "[00:02.00]<00:02.00>When <00:02.40>the <00:02.80>mor<00:03.10>ning <00:03.50>light"
            "<00:04.50>\n"
            "[00:05.00]<00:05.00>I <00:05.30>will <00:05.60>be "
            "<00:05.90>sing<00:06.20>ing<00:07.00>\n"
            "[00:07.50]P2: <00:07.50>You <00:07.90>will <00:08.30>hear <00:08.70>me<00:09.50>\n");
        lyrics.close();
        window.OpenFile(lyricsFile);
        // The screen as it is while "morning" is sung.
        if (auto* panel = dynamic_cast<author::LyricsPanel*>(window.Panel(5))) {
            panel->FinishWork();
            panel->PlayFrom(940);
        }
    }
    Wait(500);
    const char* tabs[] = {"SLIDES", "SEQUENCE", "TRACKS", "TOOLS", "LYRICS"};
    for (const char* tab : tabs) {
        window.SwitchTab(QString::fromLatin1(tab));
        Wait(200);
        saved = Save(window, out + QStringLiteral("/author-") + QString::fromLatin1(tab).toLower() +
                                 QStringLiteral(".png")) &&
                saved;
    }
    return saved ? 0 : 1;
}
