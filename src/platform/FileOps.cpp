/*
 * Wraps the low-level sys calls in file operations that answer true or false. Where a failure is
 * recorded, its errno goes into a per-thread variable read through lastError(), while
 * isRegularFile, readSmallFile and readBlocks hand it back through their error parameter. Success
 * does not clear the stored code, so it has a meaning only after an operation that records it has
 * failed. Code that must close or remove something after a failed call saves errno first, because
 * the cleanup may change it.
 */
#include "platform/FileOps.h"
#include "platform/ReplaceFile.h"
#include "platform/SysIo.h"

#include <QFileInfo>

#include <cerrno>

namespace platform {
namespace {
// One per thread, so a failure in a worker cannot overwrite the code another thread is about to
// read.
thread_local int g_lastError = 0;

// Must run before any other call that may set errno; its constant false lets callers write "call
// || fail()".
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
    sys::Status st;
    return sys::status(path, st);
}

QStringList subfolders(const QString& dir)
{
    QStringList names;
    for (const QString& name : sys::fileNames(dir)) {
        // An entry whose status cannot be read, such as one deleted since the listing, is left
        // out.
        sys::Status st;
        if (sys::status(dir + u'/' + name, st) && st.isDir)
            names << name;
    }
    return names;
}

bool standardErrorIsTerminal() { return sys::isTerminal(2); }

#ifdef TELMORA_FUZZ_BUILD
void skipSyncsForFuzzing() { sys::g_syncsSkipped = true; }
#endif

bool freeSpaceBeside(const QString& path, qint64& bytes)
{
    // Only the folder is asked, so the file need not exist: "/data/a.txt" asks about "/data".
    const QString dir = QFileInfo(path).absolutePath();
    if (sys::freeSpace(dir, bytes))
        return true;
    setLastError(errno);
    return false;
}

bool dirExists(const QString& path)
{
    sys::Status st;
    return sys::status(path, st) && st.isDir;
}

bool isRegularFile(const QString& path, int& error)
{
    sys::Status st;
    if (!sys::status(path, st)) {
        error = errno;
        return false;
    }
    if (!st.isRegular) {
        error = EISDIR;
        return false;
    }
    return true;
}

bool makeDir(const QString& path)
{
    return sys::makeDir(path) || fail();
}

bool makePath(const QString& path, unsigned mode)
{
    if (dirExists(path))
        return true;
    // Each level from the top: the first missing one and all below it are made.
    for (qsizetype end = 1; end <= path.size(); ++end) {
        // A level ends before a slash or at the end of the path: "/a/b" stops at 2 and 4, giving
        // "/a" and "/a/b". Starting at 1 skips the root's own slash.
        if (end < path.size() && path[end] != u'/')
            continue;
        const QString level = path.left(end);
        sys::Status st;
        if (sys::status(level, st)) {
            if (!st.isDir) {
                g_lastError = ENOTDIR;
                return false;
            }
            continue;
        }
        // EEXIST is let through because another process may have made the level since the status
        // call; the dirExists at the end settles whether a folder is there.
        if (!sys::makeDir(level, mode) && errno != EEXIST)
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
    const int in = sys::open(from, sys::Open::Read);
    if (in < 0)
        return fail();
    ReplaceFile out(to);
    if (!out.open()) {
        g_lastError = out.error();
        sys::close(in);
        return false;
    }
    char buf[1 << 16];
    for (;;) {
        const qint64 n = sys::read(in, buf, sizeof buf);
        if (n < 0) {
            const int e = errno;
            sys::close(in);
            g_lastError = e;
            return false;
        }
        if (n == 0)
            break;
        if (!out.write(buf, n)) {
            sys::close(in);
            g_lastError = out.error();
            return false;
        }
    }
    sys::close(in);
    if (!out.commit()) {
        g_lastError = out.error();
        return false;
    }
    return true;
}

bool deleteFile(const QString& path)
{
    return sys::remove(path) || fail();
}

bool createNewFile(const QString& path, const QByteArray& bytes)
{
    const int fd = sys::open(path, sys::Open::CreateNew);
    if (fd < 0)
        return fail();
    if (!sys::writeAll(fd, bytes.constData(), bytes.size()) || !sys::sync(fd)) {
        fail();
        sys::close(fd);
        sys::remove(path);
        return false;
    }
    // Closing can still report a write error, so its result counts too.
    return sys::close(fd) == 0 || fail();
}

bool fileSize(const QString& path, qint64& size)
{
    sys::Status st;
    if (!sys::status(path, st))
        return fail();
    size = st.size;
    return true;
}

bool renameFile(const QString& from, const QString& to, bool replace)
{
    // sys::replace overwrites, so refusing an existing target depends on this check.
    if (!replace && fileExists(to)) {
        g_lastError = EEXIST;
        return false;
    }
    return sys::replace(from, to) || fail();
}

bool makeWritable(const QString& path)
{
    return sys::makeWritable(path) || fail();
}

bool isWritable(const QString& path) { return sys::isWritable(path); }

bool truncateFile(const QString& path, qint64 size)
{
    const int fd = sys::open(path, sys::Open::ReadWrite);
    if (fd < 0)
        return fail();
    if (!sys::truncate(fd, size) || !sys::sync(fd)) {
        fail();
        sys::close(fd);
        return false;
    }
    sys::close(fd);
    return true;
}

bool readSmallFile(const QString& path, qint64 maxBytes, QByteArray& bytes, int& error, bool& tooLarge)
{
    tooLarge = false;
    bytes.clear();
    const int fd = sys::open(path, sys::Open::Read);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = false;
    sys::Status st;
    // Asks the open descriptor rather than the path, so size and type belong to the very file
    // being read.
    if (!sys::status(fd, st)) {
        error = errno;
    } else if (st.isDir) {
        error = EISDIR;
    } else if (st.size > maxBytes) {
        // error stays untouched here; tooLarge alone tells the caller why the result is false.
        tooLarge = true;
    } else {
        char buffer[1 << 16];
        for (;;) {
            const qint64 n = sys::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                error = errno;
                break;
            }
            if (n == 0) {
                ok = true;
                break;
            }
            bytes.append(buffer, n);
            // With maxBytes 100, a file of 100 bytes passes; if it gains one more during the read,
            // the count reaches 101 and everything read is dropped below.
            if (bytes.size() > maxBytes) { // grew while being read
                tooLarge = true;
                break;
            }
        }
    }
    sys::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

bool readBlocks(const QString& path, qsizetype blockSize, const std::function<bool(QByteArrayView)>& block,
                int& error)
{
    const int fd = sys::open(path, sys::Open::Read);
    if (fd < 0) {
        error = errno;
        return false;
    }
    QByteArray buffer(blockSize, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = sys::read(fd, buffer.data(), blockSize);
        if (n < 0) {
            error = errno;
            ok = false;
            break;
        }
        // A false from block leaves ok true, so an early stop returns true just like the end of
        // the file. A block may be shorter than blockSize.
        if (n == 0 || !block(QByteArrayView(buffer.constData(), n)))
            break;
    }
    sys::close(fd);
    return ok;
}

} // namespace platform
