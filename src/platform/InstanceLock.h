#pragma once
#include <QString>

namespace platform {

// Holds a named lock for the life of the process. The kernel releases it when the
// process dies, so a copy that crashed never blocks the next start.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; false when another process holds it.
    // When the lock file cannot be made at all the program runs on as the only copy.
    bool tryAcquire();
    bool heldByOther() const { return m_heldByOther; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_heldByOther = false;
};

} // namespace platform
