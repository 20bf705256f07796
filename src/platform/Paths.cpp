/*
 * Each folder lookup takes a process-wide override string first and asks the system only while
 * that string is empty. The setters clean a path before storing it, so the getters return it as it
 * stands.
 */
#include "platform/Paths.h"
#include "platform/SystemPaths.h"

#include <QDir>

namespace platform {
namespace {
QString& installOverride()
{
    static QString dir;
    return dir;
}

QString& dataOverride()
{
    static QString dir;
    return dir;
}
} // namespace

QString localAppDataDir()
{
    if (!dataOverride().isEmpty())
        return dataOverride();
    return detail::systemLocalAppDataDir();
}

void setLocalAppDataOverride(const QString& dir)
{
    dataOverride() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

QString installDir()
{
    if (!installOverride().isEmpty())
        return installOverride();
    return detail::systemInstallDir();
}

void setInstallDirOverride(const QString& dir)
{
    installOverride() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

QString joinPath(const QString& dir, const QString& relative)
{
    QString rel = relative;
    rel.replace('\\', '/');
    // Leading slashes go after the conversion: "/data" with "\a\b" first becomes "/a/b", then
    // "a/b", and gives "/data/a/b".
    while (rel.startsWith('/'))
        rel.remove(0, 1);
    return dir + '/' + rel;
}

} // namespace platform
