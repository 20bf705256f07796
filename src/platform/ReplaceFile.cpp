#include "platform/ReplaceFile.h"
#include "platform/LineFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
constexpr qsizetype kBufferSize = 1 << 16;

constexpr char kTemporaryMark[] = ".telmora-";
constexpr int kRandomPart = 6; // mkstemp's XXXXXX

mode_t currentUmask()
{
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// Removes the files in dir whose names are prefix followed by exactly six characters; with
// an empty prefix, every file named like a temporary of some target.
int removeTemporaries(const QByteArray& dir, const QByteArray& prefix)
{
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return 0;
    int removed = 0;
    const int dirFd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const QByteArrayView name(e->d_name);
        bool match;
        if (!prefix.isEmpty()) {
            match = name.size() == prefix.size() + kRandomPart && name.startsWith(prefix);
        } else {
            const qsizetype mark = name.lastIndexOf(QByteArrayView(kTemporaryMark));
            match = name.startsWith('.') && mark > 1
                    && name.size() == mark + qsizetype(sizeof kTemporaryMark - 1) + kRandomPart;
        }
        if (match && ::unlinkat(dirFd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}
} // namespace

QString temporaryPrefix(const QString& targetFileName) { return "." + targetFileName + kTemporaryMark; }

int removeStaleTemporaries(const QString& dir) { return removeTemporaries(dir.toLocal8Bit(), {}); }

ReplaceFile::ReplaceFile(const QString& target) : m_target(target) {}

ReplaceFile::ReplaceFile(const QString& target, const QString& tempPath)
    : m_target(target), m_fixedTemp(tempPath)
{
}

ReplaceFile::~ReplaceFile() { discard(); }

bool ReplaceFile::open()
{
    QFileInfo info(m_target);
    if (m_fixedTemp.isEmpty()) {
        // A temporary of this target left by a crash holds a copy of its data: remove it.
        const QByteArray prefix = temporaryPrefix(info.fileName()).toLocal8Bit();
        removeTemporaries(info.absolutePath().toLocal8Bit(), prefix);
        m_tempPath = info.absolutePath().toLocal8Bit() + '/' + prefix + "XXXXXX";
        m_fd = ::mkstemp(m_tempPath.data());
    } else {
        m_tempPath = m_fixedTemp.toLocal8Bit();
        m_fd = ::open(m_tempPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    if (m_fd < 0) {
        m_error = errno;
        m_tempPath.clear();
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st;
    mode_t mode = ::stat(m_target.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 07777)
                                                                       : (0666 & ~currentUmask());
    ::fchmod(m_fd, mode);
    m_buffer.reserve(kBufferSize);
    return true;
}

bool ReplaceFile::flushBuffer()
{
    const char* p = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        p += n;
        left -= n;
    }
    m_buffer.clear();
    return true;
}

bool ReplaceFile::write(const char* data, qint64 size)
{
    if (m_fd < 0 || m_error)
        return false;
    if (m_buffer.size() + size > kBufferSize && !flushBuffer())
        return false;
    if (size >= kBufferSize) {
        m_buffer = QByteArray(data, size);
        return flushBuffer();
    }
    m_buffer.append(data, size);
    return true;
}

bool ReplaceFile::writeLine(const QByteArray& line)
{
    return write(line) && write("\r\n", 2);
}

bool ReplaceFile::commit()
{
    if (m_fd < 0 || m_error)
        return false;
    bool ok = flushBuffer();
    if (ok && ::fsync(m_fd) != 0) {
        m_error = errno;
        ok = false;
    }
    if (::close(m_fd) != 0 && ok) {
        m_error = errno;
        ok = false;
    }
    m_fd = -1;
    if (ok && ::rename(m_tempPath.constData(), m_target.toLocal8Bit().constData()) != 0) {
        m_error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(m_tempPath.constData());
    } else {
        // Make the rename itself durable.
        int dir = ::open(QFileInfo(m_target).absolutePath().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    m_tempPath.clear();
    return ok;
}

void ReplaceFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
    }
}

RewriteResult rewriteFile(const QString& target, const RewriteOptions& options, const RewriteTransform& transform)
{
    RewriteResult result;
    ReplaceFile out(target, options.tempPath); // an empty path: a temporary named for the target
    LineReader in(options.bufferSize);
    auto openOut = [&] {
        if (out.open())
            return true;
        result = {RewriteStep::TempNotOpened, out.error()};
        return false;
    };
    bool opened = false;
    auto openIn = [&] {
        opened = in.open(target);
        if (opened || (options.missingIsEmpty && in.error() == ENOENT))
            return true;
        result = {RewriteStep::SourceNotOpened, in.error()};
        return false;
    };
    if (options.openTempFirst ? !openOut() || !openIn() : !openIn() || !openOut())
        return result;
    if (!transform(in, out))
        return {RewriteStep::GivenUp, 0};
    if (opened && in.error())
        return {RewriteStep::SourceNotRead, in.error()};
    in.close();
    if (!out.commit())
        return {RewriteStep::NotReplaced, out.error()};
    return result;
}

} // namespace platform
