#include "platform/FileOps.h"
#include "platform/ReplaceFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
thread_local int g_lastError = 0;

QByteArray native(const QString& path) { return path.toLocal8Bit(); }

bool fail()
{
    g_lastError = errno;
    return false;
}
} // namespace

int lastError() { return g_lastError; }
void setLastError(int code) { g_lastError = code; }

bool fileExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0;
}

QStringList subfolders(const QString& dir)
{
    QStringList names;
    DIR* d = ::opendir(dir.toLocal8Bit().constData());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
            names << QString::fromLocal8Bit(name);
    }
    ::closedir(d);
    return names;
}

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

bool dirExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const QString& path, int& error)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0) {
        error = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = EISDIR;
        return false;
    }
    return true;
}

bool makeDir(const QString& path)
{
    if (::mkdir(native(path).constData(), 0777) != 0)
        return fail();
    return true;
}

bool makePath(const QString& path, unsigned mode)
{
    if (dirExists(path))
        return true;
    // Each level from the top: the first missing one and all below it are made.
    const QByteArray full = native(path);
    for (qsizetype end = 1; end <= full.size(); ++end) {
        if (end < full.size() && full[end] != '/')
            continue;
        const QByteArray level = full.left(end);
        struct stat st;
        if (::stat(level.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                g_lastError = ENOTDIR;
                return false;
            }
            continue;
        }
        if (::mkdir(level.constData(), mode) != 0 && errno != EEXIST)
            return fail();
    }
    return dirExists(path);
}

bool copyFile(const QString& from, const QString& to, bool failIfExists)
{
    if (failIfExists && fileExists(to)) {
        g_lastError = EEXIST;
        return false;
    }
    int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail();
    ReplaceFile out(to);
    if (!out.open()) {
        g_lastError = out.error();
        ::close(in);
        return false;
    }
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            ::close(in);
            g_lastError = e;
            return false;
        }
        if (n == 0)
            break;
        if (!out.write(buf, n)) {
            ::close(in);
            g_lastError = out.error();
            return false;
        }
    }
    ::close(in);
    if (!out.commit()) {
        g_lastError = out.error();
        return false;
    }
    return true;
}

bool deleteFile(const QString& path)
{
    if (::unlink(native(path).constData()) != 0)
        return fail();
    return true;
}

bool renameFile(const QString& from, const QString& to, bool replace)
{
    if (!replace && fileExists(to)) {
        g_lastError = EEXIST;
        return false;
    }
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return fail();
    return true;
}

bool makeWritable(const QString& path)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0)
        return fail();
    if (::chmod(native(path).constData(), (st.st_mode & 07777) | S_IWUSR) != 0)
        return fail();
    return true;
}

bool isWritable(const QString& path)
{
    return ::access(native(path).constData(), W_OK) == 0;
}

bool truncateFile(const QString& path, qint64 size)
{
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return fail();
    if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) {
        fail();
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace platform

namespace platform {
namespace {
// An open file descriptor that closes itself.
struct ReadOnlyFile {
    int fd;
    explicit ReadOnlyFile(const QString& path) : fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
};

// Like ::read, but a read interrupted by a signal is tried again.
ssize_t readSome(int fd, char* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}
} // namespace

bool readSmallFile(const QString& path, qint64 maxBytes, QByteArray& bytes, int& error, bool& tooLarge)
{
    tooLarge = false;
    bytes.clear();
    ReadOnlyFile file(path);
    if (file.fd < 0) {
        error = errno;
        return false;
    }
    struct stat st;
    if (::fstat(file.fd, &st) != 0) {
        error = errno;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
        return false;
    }
    if (st.st_size > maxBytes) {
        tooLarge = true;
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = readSome(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            error = errno;
            bytes.clear();
            return false;
        }
        if (n == 0)
            return true;
        bytes.append(buffer, n);
        if (bytes.size() > maxBytes) {
            tooLarge = true;
            bytes.clear();
            return false;
        }
    }
}

bool readBlocks(const QString& path, qsizetype blockSize, const std::function<bool(QByteArrayView)>& block,
                int& error)
{
    ReadOnlyFile file(path);
    if (file.fd < 0) {
        error = errno;
        return false;
    }
    QByteArray buffer(blockSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = readSome(file.fd, buffer.data(), size_t(blockSize));
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0 || !block(QByteArrayView(buffer.constData(), qsizetype(n))))
            return true;
    }
}

} // namespace platform
