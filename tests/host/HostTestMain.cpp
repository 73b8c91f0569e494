// Window tests of the host need one application object for the whole run, on a virtual
// display of two screens: the host's desk and the room.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

int main(int argc, char** argv) {
    const QString config = QDir::temp().filePath(
        QStringLiteral("gs-host-tests-screens-%1.json").arg(QCoreApplication::applicationPid()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [)"
                       R"({"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
                       R"({"name": "room", "x": 1920, "y": 0, "width": 1280, "height": 720,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
        }
    }
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QFile::remove(config);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
