#include "platform/InstanceLock.h"

#include <windows.h>

namespace platform {

InstanceLock::InstanceLock(const QString& name) : m_name(name) {}

InstanceLock::~InstanceLock()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool InstanceLock::tryAcquire()
{
    if (m_handle != -1)
        return true;
    // A named mutex of the session: the system closes it with the last handle, also when the
    // process that held it dies.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t*>(m_name.utf16()));
    if (!mutex)
        return true; // no lock possible: run on as the only copy
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        m_heldByOther = true;
        return false;
    }
    m_handle = reinterpret_cast<qintptr>(mutex);
    return true;
}

} // namespace platform
