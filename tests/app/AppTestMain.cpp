// Window tests need one application object for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

int main(int argc, char** argv) {
    // Test discovery runs this at build time, where there may be no display. The offscreen
    // screen is an ordinary desktop's, so that every zoom step fits on it.
    const QString config = QDir::temp().filePath(
        QStringLiteral("gs-app-tests-screen-%1.json").arg(QCoreApplication::applicationPid()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920,)"
                       R"( "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
        }
    }
    QApplication app(argc, argv);
    QFile::remove(config);  // read as the screen was made
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
