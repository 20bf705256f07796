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

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testenv {
void registerListener();
}

int main(int argc, char** argv)
{
    // Standing in for another program a test starts (the update's setup): write down the
    // arguments, one a line, and end. Written beside and renamed, so the test never reads half.
    if (const char* file = std::getenv("TELMORA_TEST_WRITE_ARGUMENTS_TO"); file && *file) {
        const std::string part = std::string(file) + ".part";
        std::FILE* out = std::fopen(part.c_str(), "wb");
        if (!out)
            return 2;
        for (int i = 1; i < argc; ++i)
            std::fprintf(out, "%s\n", argv[i]);
        return std::fclose(out) == 0 && std::rename(part.c_str(), file) == 0 ? 0 : 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifndef _WIN32
    // No test reaches beyond this machine: requests to any other host, also from programs
    // the tests start, go to a proxy address where nothing listens and fail at once.
    // (Windows takes no proxy from the environment; Wine's WinINet does, but sends even
    // 127.0.0.1 through it, past no_proxy, so the local test server would be unreachable.)
    qputenv("http_proxy", "http://127.0.0.1:9");
    qputenv("https_proxy", "http://127.0.0.1:9");
    qputenv("no_proxy", "127.0.0.1,localhost");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    testenv::registerListener();
    return RUN_ALL_TESTS();
}
