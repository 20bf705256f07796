/*
 * Takes an exclusive flock on a file under runtimeDir() and keeps its descriptor open, since
 * closing it gives up the lock.
 */
#include "platform/InstanceLock.h"
#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::InstanceLock(const QString& name) : m_path(runtimeDir() + '/' + name) {}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceLock::tryAcquire()
{
    if (m_fd >= 0)
        return true;
    int fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no lock possible: run on as the only copy
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; another error counts as acquired,
    // so the program still starts.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        m_heldByOther = busy;
        return !busy;
    }
    m_fd = fd;
    return true;
}

} // namespace platform
