/*
 * Lets one process at a time hold an exclusive flock on a file in the runtime folder. The open
 * descriptor in m_handle carries the lock: tryAcquire stores it and the destructor closes it,
 * which releases the lock.
 */
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {
// $XDG_RUNTIME_DIR, else the temporary folder.
QString runtimeDir()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return QDir::cleanPath(dir);
    return QDir::tempPath();
}
} // namespace

InstanceLock::InstanceLock(const QString& name) : m_name(name) {}

InstanceLock::~InstanceLock()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

bool InstanceLock::tryAcquire()
{
    if (m_handle >= 0)
        return true;
    const QString path = runtimeDir() + '/' + m_name;
    // Without O_CLOEXEC a program started from here would inherit the descriptor and could hold
    // the lock after this process ends.
    int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no lock possible: run on as the only copy
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may overwrite errno.
        bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        m_heldByOther = busy;
        return !busy;
    }
    m_handle = fd;
    return true;
}

} // namespace platform
