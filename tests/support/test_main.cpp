// Test main: a Qt application on the offscreen platform and fresh folders for each test.
// Model tests get a QGuiApplication (they must run without Qt Widgets); window tests are
// built with TELMORA_TEST_WIDGETS and get a QApplication.
#ifdef TELMORA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <gtest/gtest.h>

namespace testenv {
void registerListener();
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    testenv::registerListener();
    return RUN_ALL_TESTS();
}
