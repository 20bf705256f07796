/*
 * Carries out file operations on POSIX systems by handing them to the matching system calls, with
 * paths turned into local 8-bit names on the way. Failures come back as -1 or false, with errno
 * left as the system set it, so a caller must read it before its next call. A durable rewrite
 * needs several of these in order: writeAll, sync, replace, then syncFolder, because the rename
 * alone does not put the new name on the disk.
 */
#include "platform/SysIo.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::sys {
namespace {
// The returned bytes are a temporary that lives to the end of the full expression, so constData()
// may be passed straight into a system call but not kept in a pointer.
QByteArray native(const QString& path) { return path.toLocal8Bit(); }

// The mask can only be read by setting another, so it is set to 0 and put back at once.
mode_t currentUmask()
{
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

void fill(const struct stat& st, Status& status)
{
    status.isDir = S_ISDIR(st.st_mode);
    status.isRegular = S_ISREG(st.st_mode);
    status.size = st.st_size;
}
} // namespace

int open(const QString& path, Open how)
{
    int flags = O_CLOEXEC;
    switch (how) {
    case Open::Read: flags |= O_RDONLY; break;
    case Open::ReadWrite: flags |= O_RDWR; break;
    case Open::Create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Open::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    case Open::AppendCreate: flags |= O_RDWR | O_APPEND | O_CREAT; break;
    }
    // The mode counts only when the file is created, and the umask is taken from it: with 022,
    // 0666 becomes 0644.
    return ::open(native(path).constData(), flags, 0666);
}

int close(int fd) { return ::close(fd); }

qint64 read(int fd, char* buffer, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size_t(size));
        // A signal that arrives before any byte was read is no failure, so the call is repeated. A
        // short count is returned as it is.
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

qint64 readAt(int fd, char* buffer, qint64 size, qint64 offset)
{
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, size_t(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

// One write may take less than asked: of 10000 bytes with 4096 taken, the loop goes on with the
// remaining 5904. After a failure the bytes already taken stay in the file.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool seek(int fd, qint64 offset) { return ::lseek(fd, offset, SEEK_SET) >= 0; }

bool sync(int fd)
{
#ifdef TELMORA_FUZZ_BUILD
    if (g_syncsSkipped)
        return true;
#endif
    return ::fsync(fd) == 0;
}

void startWriteBack(int fd, qint64 offset, qint64 size)
{
#ifdef TELMORA_FUZZ_BUILD
    if (g_syncsSkipped)
        return;
#endif
#ifdef __linux__
    // A hint only: the sync that makes the file durable follows either way.
    ::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd, (void)offset, (void)size;
#endif
}

bool syncData(int fd)
{
#ifdef TELMORA_FUZZ_BUILD
    if (g_syncsSkipped)
        return true;
#endif
    // fdatasync leaves out what is not needed to read the data back, such as the times; a changed
    // size is still written.
    return ::fdatasync(fd) == 0;
}

bool truncate(int fd, qint64 size) { return ::ftruncate(fd, size) == 0; }

bool status(int fd, Status& status)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    fill(st, status);
    return true;
}

bool status(const QString& path, Status& status)
{
    struct stat st;
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    if (::stat(native(path).constData(), &st) != 0)
        return false;
    fill(st, status);
    return true;
}

bool makeDir(const QString& path, unsigned mode) { return ::mkdir(native(path).constData(), mode) == 0; }

bool remove(const QString& path) { return ::unlink(native(path).constData()) == 0; }

bool replace(const QString& from, const QString& to)
{
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

void syncFolder(const QString& dir)
{
#ifdef TELMORA_FUZZ_BUILD
    if (g_syncsSkipped)
        return;
#endif
    const int fd = ::open(native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void keepPermissions(int fd, const QString& replaced)
{
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st;
    // The mask 07777 drops the file type bits. A replaced file with 0640 gives 0640; with none
    // there and a umask of 022 the result is 0644. The umask is applied by hand because fchmod
    // ignores it.
    const mode_t mode = ::stat(native(replaced).constData(), &st) == 0 ? (st.st_mode & 07777)
                                                                     : (0666 & ~currentUmask());
    ::fchmod(fd, mode);
}

bool makeWritable(const QString& path)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0)
        return false;
    // Adds the write bit for the owner alone: 0444 becomes 0644.
    return ::chmod(native(path).constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool isWritable(const QString& path) { return ::access(native(path).constData(), W_OK) == 0; }

// Subfolders are listed too, and the names come in the order the folder gives them, unsorted.
QStringList fileNames(const QString& dir)
{
    QStringList names;
    DIR* d = ::opendir(native(dir).constData());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const QByteArrayView name(e->d_name);
        if (name != "." && name != "..")
            names.append(QString::fromLocal8Bit(name));
    }
    ::closedir(d);
    return names;
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

bool freeSpace(const QString& dir, qint64& bytes)
{
    struct statvfs st;
    if (::statvfs(native(dir).constData(), &st) != 0)
        return false;
    // The blocks left to an ordinary user, not those kept back for root.
    bytes = qint64(st.f_bavail) * qint64(st.f_frsize);
    return true;
}

} // namespace platform::sys
