#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace platform {

class LineReader;

// Writes a file whole and then puts it in place: the bytes go to a temporary file
// beside the target, which is flushed, synced and renamed over the target on commit().
// A crash, a full disk or a failed write leaves the old file or the new one, never half.
// Without commit() the temporary file is removed and the target is untouched.
//
// The temporary file is named for its target, "." + name + ".telmora-" + six characters, so
// that one a crash left behind is known for what it is: opening removes those of the same
// target whose process has ended by the list below, or that nobody has written to for a
// while (another program on a shared folder may be writing one right now);
// removeStaleTemporaries() sweeps a folder, and the temporaries made outside the data folder
// are listed there (recordTemporariesIn) for the next start to sweep.
class ReplaceFile {
public:
    explicit ReplaceFile(const QString& target);
    // With a fixed temporary path (in the same folder as the target), for files whose
    // messages name their rewrite file.
    ReplaceFile(const QString& target, const QString& tempPath);
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // How much is gathered before it goes to the file: a large file is written in large
    // pieces, since every write to the system has a cost of its own. Set before open().
    void setBufferSize(qsizetype size) { m_bufferSize = size; }

    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    bool writeLine(const QByteArray& line); // the line and CR LF
    bool commit();
    void discard();

    int error() const { return m_error; } // errno of the first failure
    const QString& target() const { return m_target; }

private:
    bool flushBuffer();
    void wrote(qint64 size);

    QString m_target;
    QString m_fixedTemp;
    QString m_tempPath;
    std::vector<char> m_buffer; // keeps its room from one piece to the next
    qsizetype m_bufferSize = 1 << 16;
    qint64 m_written = 0;     // bytes given to the system so far
    qint64 m_writtenBack = 0; // of which the disk was told to take so far
    int m_fd = -1;
    int m_error = 0;
};

// The name of a temporary file of target (without the folder) is
// temporaryPrefix(target) followed by six characters.
QString temporaryPrefix(const QString& targetFileName);
// Removes the temporary files of every target in dir that a crash left behind. Returns how many.
// Only for a folder no other running program writes to (the data folder).
int removeStaleTemporaries(const QString& dir);

// From now on every temporary made outside logFile's folder is listed in logFile (the process
// and the path, one line each, added before the temporary is made). Empty: no list.
void recordTemporariesIn(const QString& logFile);
// At start: removes the listed temporaries whose process has ended and keeps the lines of
// those still running. Returns how many files were removed.
int removeTemporariesOfEndedRuns(const QString& logFile);

// The one way the program rewrites a text file: read the old file line by line, transform
// it into a new one written beside it, and rename that into place. The transform reads from
// in (closed, giving no lines, when the old file is missing and missingIsEmpty is set) and
// writes to out; returning false gives up and leaves the old file. A read that fails midway
// gives up too, so a damaged read never replaces a whole file by a part of it.
struct RewriteOptions {
    QString tempPath;          // a fixed rewrite file; empty: a temporary named for the target
    bool openTempFirst = true; // which open comes first decides which failure is reported
    bool missingIsEmpty = false;
    qsizetype bufferSize = 1 << 16; // of the reading and of the writing
};
enum class RewriteStep { Done, TempNotOpened, SourceNotOpened, SourceNotRead, GivenUp, NotReplaced };
struct RewriteResult {
    RewriteStep step = RewriteStep::Done;
    int error = 0; // errno of the failed step
    bool ok() const { return step == RewriteStep::Done; }
};
using RewriteTransform = std::function<bool(LineReader& in, ReplaceFile& out)>;
RewriteResult rewriteFile(const QString& target, const RewriteOptions& options, const RewriteTransform& transform);

} // namespace platform
