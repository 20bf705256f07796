// Test main: a QApplication on the offscreen platform and fresh folders for each test.
#include <QApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace testenv {
void registerListener();
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testenv::registerListener();
    return RUN_ALL_TESTS();
}
