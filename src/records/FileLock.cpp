/*
 * Keeps a one-line owner record beside an open file, so that programs sharing a folder can see who
 * works on it. inspect() reads the record and judges it by process, computer and age; acquire()
 * writes it and release() deletes it after reading it back. Computer, process id and start time
 * together identify one run of a program. inspect() belongs before acquire() with takeOver, which
 * replaces whatever lock it finds.
 */
#include "records/FileLock.h"

#include "platform/FileOps.h"
#include "platform/Process.h"
#include "platform/ReplaceFile.h"

#include <QFileInfo>

#include <cerrno>

namespace {
constexpr qint64 kLargestLockFile = 4096;
} // namespace

LockOwner LockOwner::current()
{
    // Whole seconds: the time goes through the lock file and must compare equal after it.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    return {platform::userName(), platform::computerName(), now, platform::currentProcessId()};
}

QByteArray LockOwner::toBytes() const
{
    // One line of fields apart by ";" (which the names cannot hold after this).
    auto field = [](QString text) { return text.replace(';', ',').replace('\n', ' ').toUtf8(); };
    // UTC keeps the instant the same for a reader in another time zone. A user "A;B" is written as
    // "A,B", so the line stays at four fields.
    return field(user) + ';' + field(computer) + ';' + since.toUTC().toString(Qt::ISODate).toUtf8() + ';'
           + QByteArray::number(process) + "\r\n";
}

bool LockOwner::fromBytes(const QByteArray& bytes, LockOwner& owner)
{
    const QList<QByteArray> fields = bytes.trimmed().split(';');
    if (fields.size() != 4)
        return false;
    bool numeric = false;
    owner.user = QString::fromUtf8(fields[0]);
    owner.computer = QString::fromUtf8(fields[1]);
    owner.since = QDateTime::fromString(QString::fromUtf8(fields[2]), Qt::ISODate);
    owner.process = fields[3].toLongLong(&numeric);
    // owner is filled even when this gives false, so callers go by the result. An empty user name
    // passes; an empty computer does not, since inspect() decides by it.
    return numeric && owner.since.isValid() && !owner.computer.isEmpty();
}

QString LockOwner::description() const
{
    QString text = user.isEmpty() ? QStringLiteral("nieznany użytkownik") : user;
    if (!computer.isEmpty())
        text += QStringLiteral(" (komputer %1)").arg(computer);
    if (since.isValid())
        text += QStringLiteral(" od %1").arg(since.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    return text;
}

QString FileLock::lockPathFor(const QString& file)
{
    const QFileInfo info(file);
    return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + '#';
}

FileLock::Inspection FileLock::inspect(const QString& file) const
{
    Inspection result;
    QByteArray bytes;
    int error = 0;
    bool tooLarge = false;
    const QString lockPath = lockPathFor(file);
    if (!platform::readSmallFile(lockPath, kLargestLockFile, bytes, error, tooLarge)) {
        // Just a missing lock file means free. One that is too large or cannot be read counts as
        // abandoned, with readable left false.
        if (!tooLarge && error == ENOENT)
            return result; // Free
        result.state = State::Abandoned;
        return result;
    }
    result.readable = LockOwner::fromBytes(bytes, result.owner);
    if (!result.readable) {
        result.state = State::Abandoned; // cut while being written, or not a lock of ours
        return result;
    }
    const LockOwner& owner = result.owner;
    // On this computer, our own process id with another start time is an earlier program whose id
    // was given out again, hence abandoned. For another computer the age decides: 23 hours is
    // held, 25 hours abandoned.
    if (owner.sameProgram(m_self) && owner.user == m_self.user)
        result.state = State::Ours;
    else if (owner.computer == m_self.computer)
        result.state = platform::processRunning(owner.process) && owner.process != m_self.process
                           ? State::HeldByOther
                           : State::Abandoned;
    else
        // Another computer's process cannot be asked: a day without closing is a crash.
        result.state = owner.since.secsTo(QDateTime::currentDateTimeUtc()) > kForeignLockLifetimeSeconds
                           ? State::Abandoned
                           : State::HeldByOther;
    return result;
}

bool FileLock::acquire(const QString& file, bool takeOver)
{
    if (!m_file.isEmpty() && QFileInfo(m_file).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        return true;
    release();
    const QString lockPath = lockPathFor(file);
    bool taken = platform::createNewFile(lockPath, m_self.toBytes());
    // Replacing is tried for EEXIST alone; a folder that refuses new files fails at once, with its
    // error left for the caller.
    if (!taken && takeOver && platform::lastError() == EEXIST) {
        platform::ReplaceFile out(lockPath);
        taken = out.open() && out.write(m_self.toBytes()) && out.commit();
        if (!taken)
            platform::setLastError(out.error());
    }
    if (taken)
        m_file = file;
    return taken;
}

void FileLock::release()
{
    if (m_file.isEmpty())
        return;
    const QString lockPath = lockPathFor(m_file);
    // Cleared once the path is built, so this object holds nothing even if the lock file cannot be
    // read or deleted.
    m_file.clear();
    QByteArray bytes;
    int error = 0;
    bool tooLarge = false;
    LockOwner owner;
    if (platform::readSmallFile(lockPath, kLargestLockFile, bytes, error, tooLarge)
        && LockOwner::fromBytes(bytes, owner) && owner.sameProgram(m_self))
        platform::deleteFile(lockPath);
}
