// Widgets need an application object; the render suite also runs at a scale of 2.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
#ifdef GS_TEST_SCALE
    qputenv("QT_SCALE_FACTOR", QByteArray::number(GS_TEST_SCALE));
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
