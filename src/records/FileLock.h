#pragma once
#include <QDateTime>
#include <QString>

// Who has a certificate file open: kept in a small lock file beside it (".~lock." + name + "#"),
// so that a colleague opening the same file from a shared folder is told who has it and since
// when, instead of both working on copies of which only the last save survives.
struct LockOwner {
    QString user;
    QString computer;
    QDateTime since;
    qint64 process = 0;

    // This program, now.
    static LockOwner current();
    QByteArray toBytes() const;
    // False for a lock file that does not hold an owner (cut by a crash, or not ours).
    static bool fromBytes(const QByteArray& bytes, LockOwner& owner);
    bool sameProgram(const LockOwner& other) const
    {
        return process == other.process && computer == other.computer && since == other.since;
    }
    // "Jan Kowalski (komputer BIURO-2) od 16.12.2026 09:15"
    QString description() const;
};

class FileLock {
public:
    enum class State {
        Free,        // no lock file
        Ours,        // this program's own lock
        HeldByOther, // a program of someone else (or of this user elsewhere) that still runs
        Abandoned,   // left by a program that ended without closing the file, or unreadable
    };
    struct Inspection {
        State state = State::Free;
        LockOwner owner; // for HeldByOther and Abandoned when the lock file could be read
        bool readable = false;
    };

    // A program on this computer whose process has ended, or a lock from another computer
    // older than a day, has left the file.
    static constexpr qint64 kForeignLockLifetimeSeconds = 24 * 60 * 60;

    explicit FileLock(const LockOwner& self = LockOwner::current()) : m_self(self) {}
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    static QString lockPathFor(const QString& file);
    Inspection inspect(const QString& file) const;
    // Takes the lock of file (releasing any other this object holds). With takeOver an
    // existing lock file is replaced; without it, one that exists makes this fail. A folder
    // the user cannot write to (a file on a read-only share) fails too: the caller opens
    // the file all the same, without a lock.
    bool acquire(const QString& file, bool takeOver = false);
    // Removes the lock file while it is still ours (someone may have taken it over).
    void release();
    const QString& lockedFile() const { return m_file; }
    const LockOwner& self() const { return m_self; }

private:
    LockOwner m_self;
    QString m_file; // the certificate file whose lock this holds; empty: none
};
