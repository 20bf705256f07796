#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace platform {
namespace {
QString& installOverride()
{
    static QString dir;
    return dir;
}

QString executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QDir::currentPath();
    buf[n] = 0;
    return QFileInfo(QString::fromLocal8Bit(buf)).absolutePath();
}
} // namespace

QString localAppDataDir()
{
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return {};
    return QDir::cleanPath(home + "/.local/share");
}

QString installDir()
{
    if (!installOverride().isEmpty())
        return installOverride();
    return QDir::cleanPath(executableDir() + "/../" TELMORA_DATA_SUBDIR);
}

void setInstallDirOverride(const QString& dir)
{
    installOverride() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

QString runtimeDir()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return QDir::cleanPath(dir);
    return QDir::tempPath();
}

QString joinPath(const QString& dir, const QString& relative)
{
    QString rel = relative;
    rel.replace('\\', '/');
    while (rel.startsWith('/'))
        rel.remove(0, 1);
    return dir + '/' + rel;
}

} // namespace platform
