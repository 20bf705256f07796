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
    // No test reaches beyond this machine: requests to any other host, also from programs
    // the tests start, go to a proxy address where nothing listens and fail at once.
    qputenv("http_proxy", "http://127.0.0.1:9");
    qputenv("https_proxy", "http://127.0.0.1:9");
    qputenv("no_proxy", "127.0.0.1,localhost");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    testenv::registerListener();
    return RUN_ALL_TESTS();
}
