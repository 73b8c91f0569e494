// gsauthor: makes CD+G tracks. Slide shows from images, sequences of tracks, palette
// analysis and editing, and .bin conversion, each on its own tab of one window.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <string_view>

#include "author/app/AppFolders.h"
#include "author/app/frmMain.h"
#include "cdg/BinaryFile.h"
#include "common/QuitSignals.h"
#include "common/SharedProfile.h"

int main(int argc, char* argv[]) {
    // Asked from a terminal or a package's check: answered without a window.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("gsauthor %s\n", GS_VERSION);
        return 0;
    }
    cdg::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    const QString callerFolder = QDir::currentPath();
    QApplication::setApplicationName(QStringLiteral("gsauthor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/author/gsauthor.svg")));

    // The window's first reads of gs.ini may find it unreadable and move it aside.
    common::SetProfileWarningSink([](const QString& title, const QString& text) {
        QMessageBox::warning(QApplication::activeWindow(), title, text);
    });
    author::frmMain window(author::StartUpFolders());
    // Centred on the screen.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - window.rect().center());
    }
    // A kill or the end of the session closes the window as Exit does, the paths kept, but
    // without asking about unsaved changes: nobody is there to answer.
    common::QuitSignals quitSignals([&window] {
        window.CloseWithoutQuestions();
        QApplication::exit(0);  // every event loop ends, a dialog's too
    });
    window.show();
    // A file handed over by a file manager: made absolute against the caller's folder,
    // which the start-up has changed since.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        window.OpenFile(QDir(callerFolder).absoluteFilePath(arguments.at(1)));
    }
    return QApplication::exec();
}
