/*
 * Asks Windows for the default folders and gives them back with "/" separators.
 */
#include "platform/Paths.h"
#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace platform::detail {

QString systemLocalAppDataDir()
{
    PWSTR folder = nullptr;
    QString dir;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
        dir = QDir::fromNativeSeparators(QString::fromWCharArray(folder));
    // The shell's string is the caller's to free, even after a failed call; a null pointer does no
    // harm here.
    CoTaskMemFree(folder);
    return dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

QString systemInstallDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    // A result equal to the buffer's length means the path was cut, so it is given up for the
    // current folder.
    if (n == 0 || n >= std::size(path))
        return QDir::currentPath();
    return QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n)))).absolutePath();
}

} // namespace platform::detail
