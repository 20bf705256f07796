#pragma once
#include <QString>

namespace platform {

// Holds a named lock for the life of the process: a flock()ed file of that name in
// $XDG_RUNTIME_DIR on Linux, a named mutex on Windows. The system releases it when the
// process dies, so a copy that crashed never blocks the next start.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; false when another process holds it.
    // When the lock cannot be made at all the program runs on as the only copy.
    bool tryAcquire();
    bool heldByOther() const { return m_heldByOther; }

private:
    QString m_name;
    qintptr m_handle = -1; // the lock file's descriptor, or the mutex's handle
    bool m_heldByOther = false;
};

} // namespace platform
