// The ipc tests run with a runtime folder of their own, so that neither a player the user
// runs nor another test run meets their locks and sockets.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char* argv[]) {
    QTemporaryDir runtimeFolder;
    if (!runtimeFolder.isValid()) {
        return 1;
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
