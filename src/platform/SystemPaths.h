#pragma once
#include <QString>

// The system's own answers behind Paths.h (Paths_posix.cpp, Paths_win.cpp).
namespace platform::detail {

QString systemLocalAppDataDir();
QString systemInstallDir();

} // namespace platform::detail
