#include "platform/ReplaceFile.h"
#include "platform/LineFile.h"

#include "platform/Process.h"
#include "platform/SysIo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>

namespace platform {
namespace {
constexpr char kTemporaryMark[] = ".telmora-";
constexpr int kRandomPart = 6;
// A long file goes to the disk in steps of this size while it is being written, not all
// at the sync that ends it: the disk writes while the rest is read and made.
constexpr qint64 kWriteBackStep = 4 << 20;
// A temporary nobody has written to for this long belongs to a save that ended without
// finishing: a save in progress, even of a large file over a slow network, writes more often.
constexpr qint64 kAbandonedAfterSeconds = 10 * 60;

bool isTemporaryName(const QString& name)
{
    const QString mark = QString::fromLatin1(kTemporaryMark);
    const qsizetype at = name.lastIndexOf(mark);
    return name.startsWith('.') && at > 1 && name.size() == at + mark.size() + kRandomPart;
}

bool isAbandoned(const QString& path)
{
    // A time ahead of ours (another computer's clock) counts as just written.
    return QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) >= kAbandonedAfterSeconds;
}

QMutex g_logLock;
QString g_temporaryLog;

// A line of the list of temporaries: the process that made one and its path. False for a
// line that names no temporary (cut by a crash, or not ours).
bool readListLine(const QByteArray& line, qint64& pid, QString& path)
{
    const qsizetype tab = line.indexOf('\t');
    bool numeric = false;
    pid = line.left(tab).toLongLong(&numeric);
    path = QString::fromUtf8(line.mid(tab + 1));
    return tab > 0 && numeric && QFileInfo(path).isAbsolute() && isTemporaryName(QFileInfo(path).fileName());
}

// Whether the list says that a process of this computer made path and has ended since.
bool madeByAnEndedProcess(const QString& path)
{
    QString list;
    {
        const QMutexLocker locker(&g_logLock);
        list = g_temporaryLog;
    }
    LineReader in(4096);
    if (list.isEmpty() || !in.open(list))
        return false;
    QByteArray line;
    qint64 pid = 0;
    QString listed;
    while (in.readLine(line))
        if (readListLine(line, pid, listed) && listed == path)
            return pid != currentProcessId() && !processRunning(pid);
    return false;
}

// Removes the files in dir whose names are prefix followed by exactly six characters and
// that nobody writes to any more; with an empty prefix, every file named like a temporary of
// some target.
int removeTemporaries(const QString& dir, const QString& prefix)
{
    int removed = 0;
    for (const QString& name : sys::fileNames(dir)) {
        const QString path = dir + '/' + name;
        const bool match = prefix.isEmpty() ? isTemporaryName(name)
                                            : name.size() == prefix.size() + kRandomPart && name.startsWith(prefix)
                                                  && (isAbandoned(path) || madeByAnEndedProcess(path));
        if (match && sys::remove(path))
            ++removed;
    }
    return removed;
}

void recordTemporary(const QString& path)
{
    const QMutexLocker locker(&g_logLock);
    if (g_temporaryLog.isEmpty() || QFileInfo(path).absolutePath() == QFileInfo(g_temporaryLog).absolutePath())
        return;
    // Added to the end and synced, on a line of its own: a line cut by a crash names no
    // temporary and is skipped. Without the line only the sweep after a crash is lost.
    appendWhole(g_temporaryLog, QByteArray::number(currentProcessId()) + '\t' + path.toUtf8() + '\n', true);
}

// Creates a new file named base followed by six random letters and digits (as mkstemp).
// The name is listed before the file is made, so that a kill at any moment leaves nothing
// unlisted; a name taken already is passed over before it is listed.
int createUnique(const QString& base, QString& path)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = base;
        for (int i = 0; i < kRandomPart; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
        sys::Status taken;
        if (sys::status(name, taken))
            continue;
        recordTemporary(name);
        const int fd = sys::open(name, sys::Open::CreateNew);
        if (fd >= 0 || errno != EEXIST) {
            path = name;
            return fd;
        }
    }
    return -1;
}
} // namespace

QString temporaryPrefix(const QString& targetFileName) { return "." + targetFileName + kTemporaryMark; }

int removeStaleTemporaries(const QString& dir) { return removeTemporaries(dir, {}); }

void recordTemporariesIn(const QString& logFile)
{
    const QMutexLocker locker(&g_logLock);
    g_temporaryLog = logFile;
}

int removeTemporariesOfEndedRuns(const QString& logFile)
{
    LineReader in(4096);
    if (!in.open(logFile))
        return 0;
    int removed = 0;
    QByteArrayList running;
    QByteArray line;
    qint64 pid = 0;
    QString path;
    while (in.readLine(line)) {
        if (!readListLine(line, pid, path))
            continue; // cut by a crash, or not ours to remove
        // This start has listed nothing yet, so a line with its own id is an earlier run's.
        if (pid != currentProcessId() && processRunning(pid))
            running.append(line);
        else if (sys::remove(path))
            ++removed;
    }
    in.close();
    if (running.isEmpty()) {
        sys::remove(logFile);
        return removed;
    }
    ReplaceFile out(logFile);
    bool written = out.open();
    for (const QByteArray& kept : running)
        written = written && out.write(kept + '\n');
    if (written)
        out.commit();
    return removed;
}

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
        const QString prefix = temporaryPrefix(info.fileName());
        removeTemporaries(info.absolutePath(), prefix);
        m_fd = createUnique(info.absolutePath() + '/' + prefix, m_tempPath);
    } else {
        m_tempPath = m_fixedTemp;
        m_fd = sys::open(m_tempPath, sys::Open::Create);
    }
    if (m_fd < 0) {
        m_error = errno;
        m_tempPath.clear();
        return false;
    }
    sys::keepPermissions(m_fd, m_target);
    m_buffer.reserve(size_t(m_bufferSize));
    m_written = m_writtenBack = 0;
    return true;
}

bool ReplaceFile::flushBuffer()
{
    if (!m_buffer.empty() && !sys::writeAll(m_fd, m_buffer.data(), qint64(m_buffer.size()))) {
        m_error = errno;
        return false;
    }
    wrote(qint64(m_buffer.size()));
    m_buffer.clear();
    return true;
}

bool ReplaceFile::write(const char* data, qint64 size)
{
    if (m_fd < 0 || m_error)
        return false;
    // A piece of half the buffer or more goes straight from the caller's bytes, not copied
    // first: a large file is mostly such pieces, copied on from the file read.
    const bool straight = size >= m_bufferSize / 2;
    if ((straight || qsizetype(m_buffer.size()) + size > m_bufferSize) && !flushBuffer())
        return false;
    if (straight) {
        if (!sys::writeAll(m_fd, data, size)) {
            m_error = errno;
            return false;
        }
        wrote(size);
        return true;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
    return true;
}

void ReplaceFile::wrote(qint64 size)
{
    m_written += size;
    if (m_written - m_writtenBack >= kWriteBackStep) {
        sys::startWriteBack(m_fd, m_writtenBack, m_written - m_writtenBack);
        m_writtenBack = m_written;
    }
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
    if (ok && !sys::sync(m_fd)) {
        m_error = errno;
        ok = false;
    }
    if (sys::close(m_fd) != 0 && ok) {
        m_error = errno;
        ok = false;
    }
    m_fd = -1;
    if (ok && !sys::replace(m_tempPath, m_target)) {
        m_error = errno;
        ok = false;
    }
    if (!ok)
        sys::remove(m_tempPath);
    else
        sys::syncFolder(QFileInfo(m_target).absolutePath()); // make the rename itself durable
    m_tempPath.clear();
    return ok;
}

void ReplaceFile::discard()
{
    if (m_fd >= 0) {
        sys::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        sys::remove(m_tempPath);
        m_tempPath.clear();
    }
}

RewriteResult rewriteFile(const QString& target, const RewriteOptions& options, const RewriteTransform& transform)
{
    RewriteResult result;
    ReplaceFile out(target, options.tempPath); // an empty path: a temporary named for the target
    out.setBufferSize(options.bufferSize);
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
