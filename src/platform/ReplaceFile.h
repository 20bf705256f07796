#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Writes a file whole and then puts it in place: the bytes go to a temporary file
// beside the target, which is flushed, synced and renamed over the target on commit().
// A crash, a full disk or a failed write leaves the old file or the new one, never half.
// Without commit() the temporary file is removed and the target is untouched.
class ReplaceFile {
public:
    explicit ReplaceFile(const QString& target);
    // With a fixed temporary path (in the same folder as the target), for files whose
    // messages name their rewrite file.
    ReplaceFile(const QString& target, const QString& tempPath);
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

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

    QString m_target;
    QString m_fixedTemp;
    QByteArray m_tempPath;
    QByteArray m_buffer;
    int m_fd = -1;
    int m_error = 0;
};

} // namespace platform
