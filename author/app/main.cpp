// gsauthor: makes CD+G tracks. Slide shows from images, sequences of tracks, palette
// analysis and editing, and .bin conversion, each on its own tab of one window.

#include <QApplication>
#include <QScreen>

#include "author/app/AppFolders.h"
#include "author/app/frmMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gsauthor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/author/gsauthor.svg")));

    author::frmMain window(author::StartUpFolders());
    // Centred on the screen.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - window.rect().center());
    }
    window.show();
    return QApplication::exec();
}
