/*
 * Passes a Qt writer's bytes to a ReplaceFile and turns its errno values into the device's error
 * text.
 */
#include "platform/ReplaceFileDevice.h"

#include <cstring>

namespace platform {

void ReplaceFileDevice::failed(int error) { setErrorString(QString::fromLocal8Bit(std::strerror(error))); }

bool ReplaceFileDevice::open(OpenMode mode)
{
    // ReadWrite contains the ReadOnly bit, so it is refused too, before any temporary is made.
    if ((mode & ReadOnly) || !m_file.open()) {
        failed(mode & ReadOnly ? EINVAL : m_file.error());
        return false;
    }
    // ReplaceFile gathers the bytes itself; the device needs no buffer of its own.
    return QIODevice::open(mode | Unbuffered);
}

qint64 ReplaceFileDevice::writeData(const char* data, qint64 size)
{
    if (m_file.write(data, size))
        return size;
    failed(m_file.error());
    return -1;
}

bool ReplaceFileDevice::commit()
{
    const bool ok = m_file.commit();
    if (!ok)
        failed(m_file.error());
    QIODevice::close();
    return ok;
}

void ReplaceFileDevice::discard()
{
    m_file.discard();
    QIODevice::close();
}

} // namespace platform
