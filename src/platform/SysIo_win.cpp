/*
 * Carries out the same file operations through the Windows API, keeping the errno contract of the
 * POSIX side. Files are opened with CreateFileW for full sharing and then wrapped in a C library
 * descriptor; later calls take the handle back out of it, while appending, seeking and closing
 * stay with the C library. Failed API calls pass through one table that turns the Windows error
 * into an errno, and some places then correct the result where Linux would report a folder.
 */
#include "platform/SysIo.h"
#include "platform/WinError.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>

namespace platform {
namespace detail {

// Several Windows codes share one errno, so the exact cause is lost here: a sharing violation and
// a write-protected disk both read as EACCES.
int errnoOfWindowsError(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    // A code without an entry above counts as a general input/output error, so a failure always
    // has a nonzero errno.
    default:
        return EIO;
    }
}

// Call it directly after the failed call, since another API call in between may overwrite the last
// error. The constant false lets it stand after || in a return statement.
bool failWithLastWindowsError()
{
    errno = errnoOfWindowsError(GetLastError());
    return false;
}

} // namespace detail

namespace sys {
namespace {
using detail::failWithLastWindowsError;

std::wstring native(const QString& path)
{
    QString p = path;
    p.replace('/', '\\');
    return p.toStdWString();
}

void fill(const BY_HANDLE_FILE_INFORMATION& info, Status& status)
{
    status.isDir = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    status.isRegular = !status.isDir && !(info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
    // The size comes in two 32-bit halves. The high one is widened before the shift, or its bits
    // would be lost: high 1 and low 5 give 4294967301.
    status.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// The handle still belongs to the descriptor: it must not be closed by itself and is valid only
// until close(fd).
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
} // namespace

int open(const QString& path, Open how)
{
    // Reading an existing file is the starting point. ReadWrite and AppendCreate add write access
    // to it, while Create and CreateNew replace it, so their descriptors cannot read. The access
    // of the handle and the flags of the descriptor must be changed together.
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    int flags = _O_BINARY | _O_NOINHERIT;
    switch (how) {
    case Open::Read: flags |= _O_RDONLY; break;
    case Open::ReadWrite: access |= GENERIC_WRITE; flags |= _O_RDWR; break;
    case Open::Create: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; flags |= _O_WRONLY; break;
    case Open::CreateNew: access = GENERIC_WRITE; disposition = CREATE_NEW; flags |= _O_WRONLY; break;
    case Open::AppendCreate:
        access |= GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
        flags |= _O_RDWR | _O_APPEND;
        break;
    }
    // Shared with every reader, writer and renamer, as a file is on Linux: a file open here
    // never stops another program, nor this one, from replacing it. Folders open for reading
    // (to be told apart from files), through the backup-semantics flag.
    const std::wstring name = native(path);
    const DWORD attributes = FILE_ATTRIBUTE_NORMAL | (how == Open::Read ? FILE_FLAG_BACKUP_SEMANTICS : 0);
    const HANDLE h = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, disposition, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Taken before the attributes are asked for, as that call may set a last error of its own.
        const DWORD error = GetLastError();
        // A folder cannot be written; Linux says EISDIR (and EEXIST to a new file's name),
        // and the messages give the same code on both systems.
        const DWORD found = GetFileAttributesW(name.c_str());
        const bool folder = found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY);
        // Opening a folder with ReadWrite is refused as access denied, which would read as EACCES;
        // the attributes turn it into EISDIR. CreateNew keeps the translated error, so a name
        // already in use stays EEXIST.
        errno = folder && how != Open::CreateNew ? EISDIR : detail::errnoOfWindowsError(error);
        return -1;
    }
    // On success the descriptor owns the handle, and close(fd) ends both. On failure the handle is
    // still held here and must be closed, or it would leak.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
    if (fd < 0) {
        CloseHandle(h);
        // Set after CloseHandle, so that nothing that call does can change the errno the caller
        // sees.
        errno = EMFILE;
    }
    return fd;
}

int close(int fd) { return _close(fd); }

qint64 read(int fd, char* buffer, qint64 size)
{
    DWORD done = 0;
    // ReadFile counts in 32 bits, so one call asks for 1 GiB at most. A request for 5 GiB returns
    // no more than 1073741824 bytes, and the caller has to ask again for the rest.
    const DWORD want = DWORD(qMin<qint64>(size, 1 << 30));
    if (!ReadFile(handleOf(fd), buffer, want, &done, nullptr)) {
        const DWORD error = GetLastError();
        // A pipe whose writer has closed its end is at its end, not broken: it gives 0, as read()
        // does on Linux.
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE)
            return 0;
        // A folder can be opened for reading, but ReadFile refuses its handle with this code;
        // Linux reports EISDIR at the same point.
        errno = error == ERROR_INVALID_FUNCTION ? EISDIR : detail::errnoOfWindowsError(error);
        return -1;
    }
    return done;
}

qint64 readAt(int fd, char* buffer, qint64 size, qint64 offset)
{
    OVERLAPPED at{};
    // The offset is split into 32-bit halves: 4294967301 becomes 5 in Offset and 1 in OffsetHigh.
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD done = 0;
    if (!ReadFile(handleOf(fd), buffer, DWORD(qMin<qint64>(size, 1 << 30)), &done, &at)) {
        // With an explicit offset, a read that starts at or past the end fails with this error
        // instead of succeeding with 0 bytes, so it is turned back into the 0 that means the end.
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        failWithLastWindowsError();
        return -1;
    }
    return done;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    // Through the C library, which keeps _O_APPEND's "every write at the end".
    while (size > 0) {
        // _write returns an int, so a piece of at most 1 GiB keeps the count from turning
        // negative; 3 GiB goes out in three pieces or more. On failure _write has set errno
        // itself.
        const int n = _write(fd, data, unsigned(qMin<qint64>(size, 1 << 30)));
        if (n < 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool seek(int fd, qint64 offset) { return _lseeki64(fd, offset, SEEK_SET) >= 0; }

bool sync(int fd)
{
#ifdef TELMORA_FUZZ_BUILD
    if (g_syncsSkipped)
        return true;
#endif
    // FlushFileBuffers needs a handle with write access; a descriptor from Open::Read fails here
    // with EACCES.
    return FlushFileBuffers(handleOf(fd)) || failWithLastWindowsError();
}

// There is no cheaper flush for the data alone here, so both syncs cost the same.
bool syncData(int fd) { return sync(fd); }

// The system has no call that starts a file's write-back without waiting for it.
void startWriteBack(int, qint64, qint64) {}

bool truncate(int fd, qint64 size)
{
    // Sets the end of the file directly, without moving the position that the next read or write
    // starts from.
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handleOf(fd), FileEndOfFileInfo, &end, sizeof end)
           || failWithLastWindowsError();
}

bool status(int fd, Status& status)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handleOf(fd), &info))
        return failWithLastWindowsError();
    fill(info, status);
    return true;
}

bool status(const QString& path, Status& status)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    // Asks by path, without opening the file, so it also answers for files this user may not read.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(native(path).c_str(), GetFileExInfoStandard, &data))
        return failWithLastWindowsError();
    status.isDir = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    status.isRegular = !status.isDir && !(data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
    status.size = (qint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

bool makeDir(const QString& path, unsigned)
{
    return CreateDirectoryW(native(path).c_str(), nullptr) || failWithLastWindowsError();
}

bool remove(const QString& path)
{
    if (DeleteFileW(native(path).c_str()))
        return true;
    // A read-only file is removed as unlink() removes one in a writable folder.
    if (GetLastError() == ERROR_ACCESS_DENIED) {
        // Reached only after access was denied. The read-only attribute is one of several causes,
        // so the second attempt is made only for a file that has it; a folder is left alone.
        const std::wstring p = native(path);
        const DWORD attributes = GetFileAttributesW(p.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
            && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
            && SetFileAttributesW(p.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
            if (DeleteFileW(p.c_str()))
                return true;
            // The file is still there, so it gets its read-only attribute back and a failed
            // removal leaves it as it was.
            SetFileAttributesW(p.c_str(), attributes);
        }
        // The calls above may have replaced the last error, so the first refusal is put back and
        // the caller gets EACCES.
        SetLastError(ERROR_ACCESS_DENIED);
    }
    return failWithLastWindowsError();
}

bool replace(const QString& from, const QString& to)
{
    const std::wstring target = native(to);
    // Without the flag that allows copying, a move to another volume fails with EXDEV, so the
    // target is not filled piece by piece.
    if (MoveFileExW(native(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // errno is set first, while the last error is still that of the move; the folder check below
    // then overrides it where it applies.
    failWithLastWindowsError();
    // A folder where the file goes is refused as rename() refuses it.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        errno = EISDIR;
    return false;
}

void syncFolder(const QString&) {}

void keepPermissions(int, const QString&) {}

bool makeWritable(const QString& path)
{
    const std::wstring p = native(path);
    const DWORD attributes = GetFileAttributesW(p.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return failWithLastWindowsError();
    // Clears the one bit and passes the others back, since the call replaces the whole set: a
    // hidden file stays hidden.
    return SetFileAttributesW(p.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) || failWithLastWindowsError();
}

bool isWritable(const QString& path)
{
    const std::wstring p = native(path);
    const DWORD attributes = GetFileAttributesW(p.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return true; // the read-only attribute means nothing on a folder
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return false;
    // The attributes do not show the access rights, so the file is opened for writing as a trial.
    // OPEN_EXISTING creates and empties nothing, and the full sharing keeps the trial from getting
    // in the way of other programs.
    const HANDLE h = CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

QStringList fileNames(const QString& dir)
{
    QStringList names;
    WIN32_FIND_DATAW found;
    // The search takes a pattern, not a folder, and native() turns the added slash round. For
    // "C:/data" it looks for "C:\data\*".
    const HANDLE h = FindFirstFileW(native(dir + QStringLiteral("/*")).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    // The first search call has already filled in an entry, so the body runs before the next one
    // is fetched; a while loop would skip that entry.
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    } while (FindNextFileW(h, &found));
    // A search handle is closed by FindClose, not by CloseHandle.
    FindClose(h);
    return names;
}

// _isatty promises a nonzero value, not 1, so the comparison differs from the one for isatty().
bool isTerminal(int fd) { return _isatty(fd) != 0; }

bool freeSpace(const QString& dir, qint64& bytes)
{
    // The bytes left to this user (quotas counted), not the whole disk's.
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(native(dir).c_str(), &available, nullptr, nullptr))
        return failWithLastWindowsError();
    bytes = qint64(available.QuadPart);
    return true;
}

} // namespace sys
} // namespace platform
