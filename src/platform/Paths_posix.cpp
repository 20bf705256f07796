/*
 * Finds the default folders from the environment and the running executable's location.
 */
#include "platform/Paths.h"
#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace platform {
namespace {
QString executableDir()
{
    // Qt knows the executable's folder only once the application object exists; before that the
    // /proc link gives it.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QDir::currentPath();
    // readlink adds no terminating zero, so one byte of the buffer was kept back for it.
    buf[n] = 0;
    return QFileInfo(QString::fromLocal8Bit(buf)).absolutePath();
}
} // namespace

namespace detail {
QString systemLocalAppDataDir()
{
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the folder under HOME is used.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return {};
    return QDir::cleanPath(home + "/.local/share");
}

QString systemInstallDir()
{
    return QDir::cleanPath(executableDir() + "/../" TELMORA_DATA_SUBDIR);
}
} // namespace detail

} // namespace platform
