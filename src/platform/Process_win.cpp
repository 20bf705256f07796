#include "platform/Process.h"
#include "platform/UpdatePackage.h"

#include <QDir>
#include <QProcess>
#include <QSysInfo>

#include <windows.h>

namespace platform {

bool drawsOffscreenWithoutWindows() { return false; }

qint64 currentProcessId() { return GetCurrentProcessId(); }

bool processRunning(qint64 pid)
{
    if (pid <= 0 || pid > 0xFFFFFFFFLL)
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED; // it exists, under another user
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

QString userName()
{
    wchar_t name[257];
    DWORD size = 257;
    if (GetUserNameW(name, &size) && size > 0)
        return QString::fromWCharArray(name, int(size) - 1);
    return QString::fromLocal8Bit(qgetenv("USERNAME"));
}

QString computerName() { return QSysInfo::machineHostName(); }

// The setup program updates the installed program silently (/S); /WAITPID makes it wait until
// this process has ended, since Windows replaces no running program, and start it again.
bool detail::startSystemInstaller(const QString& package)
{
    return QProcess::startDetached(QDir::toNativeSeparators(package),
                                   {QStringLiteral("/S"), QStringLiteral("/WAITPID=%1").arg(currentProcessId())});
}

} // namespace platform
