#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

// File and folder operations with the contract of the Windows calls they stand in for:
// each returns true or false and leaves errno (in decimal, as lastError()) for the message.
namespace platform {

int lastError();            // errno of the last failed operation of this module
void setLastError(int code);

bool fileExists(const QString& path);   // a file or a folder
bool dirExists(const QString& path);
// True for an existing regular file; otherwise error holds errno (EISDIR for a folder or
// anything else that is not a plain file).
bool isRegularFile(const QString& path, int& error);
bool makeDir(const QString& path);      // one level; the parent must exist
// The names of the folders in dir (without "." and ".."); none when it cannot be read.
QStringList subfolders(const QString& dir);
// Makes a folder and every missing folder above it, each new one with mode (the user's
// data home: 0700, as the XDG rules ask). True when the folder exists afterwards.
bool makePath(const QString& path, unsigned mode);
// Copies through a temporary file beside the target and a rename, so the target is
// never half-written. With failIfExists an existing target is an error (EEXIST).
bool copyFile(const QString& from, const QString& to, bool failIfExists);
bool deleteFile(const QString& path);
// Creates a small file that must not exist yet (EEXIST when it does), writes bytes and syncs
// them: the one who creates it is the only one. A failed write removes it again.
bool createNewFile(const QString& path, const QByteArray& bytes);
bool fileSize(const QString& path, qint64& size);
// Renames; fails with EEXIST when the target exists (like MoveFile), unless replace is set.
bool renameFile(const QString& from, const QString& to, bool replace = false);
// Adds owner write permission (the "normal" attribute).
bool makeWritable(const QString& path);
bool isWritable(const QString& path);
// Cuts a file to size bytes and syncs it.
bool truncateFile(const QString& path, qint64 size);
// Whether standard error goes to a terminal (progress is shown only there).
bool standardErrorIsTerminal();
#ifdef TELMORA_FUZZ_BUILD
// Fuzz builds only: every write that would sync to the disk does not, so that a fuzz target
// that goes through the program's own writers is not held up by the disk on every input.
// Nothing written by a fuzz target needs to survive a crash.
void skipSyncsForFuzzing();
#endif
// The bytes the user may still write beside path (a file, which need not exist, in the
// folder that would hold it); false with lastError() when the folder cannot be asked.
bool freeSpaceBeside(const QString& path, qint64& bytes);

// Reads a small file whole into bytes. False with error (errno; EISDIR for a folder) when it
// cannot be read, or with tooLarge set when it holds more than maxBytes, also when it grows
// past them while being read.
bool readSmallFile(const QString& path, qint64 maxBytes, QByteArray& bytes, int& error, bool& tooLarge);

// Hands the bytes of a file to block as they are on disk, a block at a time, until the end
// or until block returns false. False with error (errno; ENOENT for a missing file) when the
// file cannot be opened or a read fails.
bool readBlocks(const QString& path, qsizetype blockSize, const std::function<bool(QByteArrayView)>& block,
                int& error);

} // namespace platform
