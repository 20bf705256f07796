#pragma once
#include <QString>
#include <QStringList>

// The system's file calls behind FileOps, LineFile and ReplaceFile, with one contract on
// every system: descriptors as ints, failures as -1 or false with errno set (Windows errors
// are given the errno of the same meaning), paths as QString (wide on Windows).
namespace platform::sys {

enum class Open {
    Read,          // an existing file, to read
    ReadWrite,     // an existing file, to read and write
    Create,        // created or emptied, to write
    CreateNew,     // created; fails with EEXIST when it exists
    AppendCreate,  // created when missing, every write at the end
};
// Files are opened binary, not inherited by child processes, and on Windows shared with
// every other reader, writer and renamer, as on Linux.
int open(const QString& path, Open how);
int close(int fd);
// Reads up to size bytes; 0 at the end.
qint64 read(int fd, char* buffer, qint64 size);
qint64 readAt(int fd, char* buffer, qint64 size, qint64 offset);
// Writes all of it; false with errno set.
bool writeAll(int fd, const char* data, qint64 size);
bool seek(int fd, qint64 offset); // from the start
#ifdef TELMORA_FUZZ_BUILD
// Fuzz builds only (skipSyncsForFuzzing): the syncs below do nothing.
inline bool g_syncsSkipped = false;
#endif
bool sync(int fd);                // data, size and times on the disk
bool syncData(int fd);            // data and size on the disk
bool truncate(int fd, qint64 size);
// Starts putting those bytes of the file on the disk and returns without waiting, so that a
// sync after a long write waits for its end only (Linux; nothing on Windows, and nothing
// where the file system cannot).
void startWriteBack(int fd, qint64 offset, qint64 size);

struct Status {
    bool isDir = false;
    bool isRegular = false;
    qint64 size = 0;
};
bool status(int fd, Status& status);
bool status(const QString& path, Status& status);

// mode applies on Linux only (Windows folders inherit their access rules).
bool makeDir(const QString& path, unsigned mode = 0777);
bool remove(const QString& path);
// Renames from over to (an existing to is replaced in one step), durably where the system
// can: MoveFileExW with write-through on Windows.
bool replace(const QString& from, const QString& to);
// Makes the names in a folder durable (fsync of the folder on Linux; nothing on Windows,
// where the write-through rename already is).
void syncFolder(const QString& dir);
// Gives a new file the permissions of the file it replaces (nothing on Windows, where
// the replaced file's attributes go with the rename).
void keepPermissions(int fd, const QString& replaced);
bool makeWritable(const QString& path);
bool isWritable(const QString& path);
// The names of the files in a folder (no "." or ".."); empty when it cannot be read.
QStringList fileNames(const QString& dir);
// Whether the descriptor is a terminal.
bool isTerminal(int fd);
// The bytes this user may still write on the disk that holds the folder.
bool freeSpace(const QString& dir, qint64& bytes);

} // namespace platform::sys
