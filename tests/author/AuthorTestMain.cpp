// The authoring windows' tests share one application object, find the time control library
// where the build puts it, and keep their settings in a folder of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "widgets/components/ComponentRegistry.h"

int main(int argc, char** argv) {
    QTemporaryDir settings;
    qputenv("APPDATA", settings.path().toUtf8());
    // Test discovery runs this at build time, where there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    components::ComponentRegistry::Instance().AddSearchFolder(QStringLiteral(GS_BIN_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
