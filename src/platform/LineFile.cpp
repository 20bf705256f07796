#include "platform/LineFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool LineReader::open(const QString& path)
{
    close();
    m_file = std::fopen(path.toLocal8Bit().constData(), "rbe");
    if (!m_file) {
        m_error = errno;
        return false;
    }
    m_error = 0;
    return true;
}

bool LineReader::readLine(QByteArray& line)
{
    line.clear();
    if (!m_file)
        return false;
    ssize_t n = ::getline(&m_buf, &m_cap, m_file);
    if (n < 0)
        return false;
    char* buf = m_buf;
    if (n > 0 && buf[n - 1] == '\n')
        --n;
    if (n > 0 && buf[n - 1] == '\r')
        --n;
    line = QByteArray(buf, n);
    return true;
}

LineReader::~LineReader()
{
    close();
    std::free(m_buf);
}

void LineReader::close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

bool appendLines(const QString& path, const QByteArray& bytes)
{
    int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // One write call, so an entry lands whole.
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    ::close(fd);
    return ok;
}

} // namespace platform
