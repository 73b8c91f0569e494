// gsgallery: every control in every state on one window. With --shot FILE it saves the
// window as a picture (at the screen's pixel ratio) and ends.
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdio>

#include "widgets/gallery/Gallery.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype shotAt = arguments.indexOf(QStringLiteral("--shot"));
    gallery::Gallery window;
    window.show();
    QApplication::processEvents();
    window.ShowPointerStates();
    if (shotAt < 0) {
        return QApplication::exec();
    }
    if (shotAt + 1 >= arguments.size()) {
        std::fprintf(stderr, "usage: gsgallery [--shot FILE.png]\n");
        return 2;
    }
    const QString path = arguments.at(shotAt + 1);
    // Grabbed at once: the held spin buttons must not start repeating first.
    const QImage shot = window.grab().toImage();
    if (!shot.save(path)) {
        std::fprintf(stderr, "gsgallery: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
