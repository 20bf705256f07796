#include "platform/Process.h"
#include "platform/UpdatePackage.h"

#include <QDesktopServices>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

bool drawsOffscreenWithoutWindows() { return true; }

qint64 currentProcessId() { return ::getpid(); }

bool processRunning(qint64 pid)
{
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // Signal 0 checks without sending; EPERM means it runs under another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString userName()
{
    if (const passwd* pw = ::getpwuid(::geteuid())) {
        const QString full = QString::fromLocal8Bit(pw->pw_gecos).section(',', 0, 0).trimmed();
        return full.isEmpty() ? QString::fromLocal8Bit(pw->pw_name) : full;
    }
    return QString::fromLocal8Bit(qgetenv("USER"));
}

QString computerName() { return QSysInfo::machineHostName(); }

// The desktop's package installer takes the .deb, as a double click on it would.
bool detail::startSystemInstaller(const QString& package)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(package));
}

} // namespace platform
