#pragma once
#include <QString>

// The form an update of this program takes on this system: on Linux the Debian package, which
// the desktop's package installer opens; on Windows the setup program, run silently.
namespace platform {

#ifdef _WIN32
inline const QString kUpdatePackageSuffix = QStringLiteral(".exe");
#else
inline const QString kUpdatePackageSuffix = QStringLiteral(".deb");
#endif

namespace detail {
// Hands a verified package to the system (see DesktopOpener::startInstaller).
bool startSystemInstaller(const QString& package);
} // namespace detail

} // namespace platform
