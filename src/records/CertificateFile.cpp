#include "records/CertificateFile.h"

#include "records/CurrentRecord.h"
#include "records/RecordFormat.h"
#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/ReplaceFile.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/WorkingCopyInfo.h"

#include <QFileInfo>
#include <QSet>

#include <cerrno>

using platform::LineReader;
using platform::upperAscii;

namespace {
QString code(int e) { return QString::number(e); }

// Record files are read in large blocks: they run to many megabytes.
constexpr qsizetype kRecordBuffer = 1 << 20;

// Copies the file into out, leaving out every record of upperKey. Lines are written with CR LF.
void copyWithout(LineReader& in, platform::ReplaceFile& out, const QByteArray& upperKey)
{
    const auto write = [&](QByteArrayView piece) { out.write(piece.data(), piece.size()); };
    const auto passed = [&](QByteArrayView bytes) { platform::forEachCrLfPiece(bytes, write); };
    QByteArrayView line;
    while (in.nextLineContaining(kRecordHeaderPrefix, false, line, passed)) {
        if (upperAscii(headerKey(line)) == upperKey) {
            // Skip the record up to and including its end line.
            QByteArrayView end;
            in.nextLineContaining(kRecordEnd, false, end);
        } else {
            write(line);
            write("\r\n");
        }
    }
}
} // namespace

CertificateFile::CertificateFile(QString path) : m_path(std::move(path)) {}

CertificateFile CertificateFile::workingCopy()
{
    CertificateFile file(strFunSciezkaKopiiRoboczej());
    file.m_marksChanges = true;
    return file;
}

bool CertificateFile::exists() const { return platform::fileExists(m_path); }

CertificateFile::Kind CertificateFile::kind(int* error) const
{
    constexpr qsizetype kHead = 4096;
    QByteArray head;
    int readError = 0;
    const bool read = platform::readBlocks(m_path, kHead, [&](QByteArrayView block) {
        head += block;
        return head.size() < kHead;
    }, readError);
    if (!read) {
        if (error)
            *error = readError;
        return Kind::Unreadable;
    }
    if (head.contains('\0'))
        return Kind::Other;
    // The tree takes any line that holds the header text as a header; so does this.
    const QByteArrayView header = listedHeaderText();
    for (const QByteArray& line : head.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        return line.contains(header) ? Kind::Certificate : Kind::Other;
    }
    return Kind::Certificate;
}

void CertificateFile::markChange() const
{
    if (m_marksChanges)
        markWorkingCopyChanged();
}

bool CertificateFile::keys(QList<QByteArray>& keys, int* error) const
{
    keys.clear();
    LineReader in(kRecordBuffer);
    if (in.open(m_path)) {
        QByteArrayView line;
        while (in.nextLineContaining(listedHeaderText(), false, line))
            keys.append(headerKey(line));
    }
    if (error)
        *error = in.error();
    return in.error() == 0;
}

bool CertificateFile::bFunSprawdzCzyInstnieje(const QByteArray& key) const
{
    if (!exists())
        return false;
    const QByteArray upperKey = upperAscii(key);
    LineReader in(kRecordBuffer);
    if (!in.open(m_path)) {
        platform::messages().error("Funkcja: bFunSprawdzCzyInstnieje()\n\nBłąd podczas próby otwarcia pliku do odczytu\n"
                                   + m_path + "\nKod błędu: " + code(in.error()));
        return false;
    }
    QByteArrayView line;
    while (in.nextLineContaining(kRecordHeaderPrefix, false, line))
        if (upperAscii(headerKey(line)) == upperKey)
            return true;
    return false;
}

bool CertificateFile::bFunWczytajDaneUcznia(const QByteArray& key, CurrentRecord& record, bool* damaged) const
{
    LineReader in(kRecordBuffer);
    if (!in.open(m_path)) {
        reportFailure("Błąd otwarcia pliku do odczytu:\n" + m_path + "\nKod błędu: " + code(in.error()));
        return false;
    }
    QByteArrayView header;
    if (!in.nextLineContaining(kRecordHeaderPrefix + upperAscii(key) + '>', true, header))
        return false;
    const bool whole = record.readRecordBody(in);
    if (damaged)
        *damaged = !whole;
    return true;
}

bool CertificateFile::bFunDopiszDaneUcznia(const QByteArray& key, const CurrentRecord& record) const
{
    // Marked first: a crash in the middle still leaves the changes made so far to recover.
    markChange();
    // A file made elsewhere may end without a line end; the header must start a line.
    switch (platform::appendWhole(m_path, record.recordBytes(key), true)) {
    case platform::AppendResult::Appended:
        return true;
    case platform::AppendResult::NotOpened:
        reportFailure("Błąd podczas próby otwarcia pliku do zapisu\n" + m_path + "\nKod błędu: "
                      + code(platform::lastError()));
        return false;
    case platform::AppendResult::NotWritten:
        break;
    }
    reportFailure("Błąd podczas próby zapisu pliku\n" + m_path + "\nKod błędu: " + code(platform::lastError()));
    return false;
}

// The common pass of delete and replace: the file without the records of oldKey, followed
// by tail, renamed into place. The rewrite file is "temp.tlmr" beside the file.
bool CertificateFile::rewriteWithout(const QByteArray& oldKey, const QByteArray& tail, bool missingIsEmpty) const
{
    const QString temp = QFileInfo(m_path).absolutePath() + QStringLiteral("/temp.tlmr");
    platform::RewriteOptions options;
    options.tempPath = temp;
    options.openTempFirst = false;
    options.missingIsEmpty = missingIsEmpty;
    options.bufferSize = kRecordBuffer;
    const QByteArray upperKey = upperAscii(oldKey);
    markChange();
    const platform::RewriteResult r = platform::rewriteFile(m_path, options, [&](LineReader& in, platform::ReplaceFile& out) {
        if (in.isOpen())
            copyWithout(in, out, upperKey);
        out.write(tail);
        return true;
    });
    if (r.ok())
        return true;
    platform::setLastError(r.error);
    switch (r.step) {
    case platform::RewriteStep::TempNotOpened:
        platform::messages().error("Błąd podczas otwarcia pliku do zapisu\n" + temp + "\nKod błędu: " + code(r.error));
        break;
    case platform::RewriteStep::SourceNotOpened:
    case platform::RewriteStep::SourceNotRead:
        platform::messages().error("Błąd podczas otwarcia pliku do odczytu\n" + m_path + "\nKod błędu: " + code(r.error));
        break;
    default:
        platform::messages().error("Błąd podczas próby przeniesienia pliku\nCel: " + m_path + "\nŹródło: " + temp
                                   + "\nKod błędu: " + code(r.error));
        break;
    }
    return false;
}

bool CertificateFile::bFunUsunDaneUcznia(const QByteArray& key) const { return rewriteWithout(key, {}, false); }

bool CertificateFile::replaceRecord(const QByteArray& oldKey, const QByteArray& newKey, const CurrentRecord& record) const
{
    return rewriteWithout(oldKey, record.recordBytes(newKey), true);
}

CertificateFile::AppendMany CertificateFile::appendMany(const std::function<bool(QByteArray&)>& nextRecord) const
{
    AppendMany result;
    markChange(); // a crash from here on leaves the changes to recover
    platform::ReplaceFile out(m_path);
    if (!out.open())
        return {AppendMany::NotOpenedForWriting, out.error(), 0};
    // The records already there, byte for byte; a last line without its end gets one, as an
    // append would give it.
    char last = '\n';
    int error = 0;
    const bool read = platform::readBlocks(m_path, 1 << 20, [&](QByteArrayView block) {
        last = block.back();
        return out.write(block.data(), block.size());
    }, error);
    if (!read && error != ENOENT)
        return {AppendMany::NotRead, error, 0};
    if (last != '\n')
        out.write("\r\n", 2);
    QByteArray record;
    int added = 0;
    while (nextRecord(record)) {
        if (!out.write(record))
            break;
        ++added;
    }
    if (!out.commit())
        return {AppendMany::NotWritten, out.error(), 0};
    result.added = added;
    return result;
}

CertificateFile::ChangeMany CertificateFile::changeRecords(const QList<int>& positions,
                                                          const std::function<bool(CurrentRecord&)>& change) const
{
    ChangeMany result;
    // The records are read through an index of the old file while the new one is written.
    RecordIndex index;
    if (!openIndex(index)) {
        result.step = ChangeMany::NotRead;
        result.error = index.error();
        return result;
    }
    const QSet<int> chosen(positions.begin(), positions.end());
    const QString temp = QFileInfo(m_path).absolutePath() + QStringLiteral("/temp.tlmr");
    platform::RewriteOptions options;
    options.tempPath = temp;
    options.openTempFirst = false;
    options.bufferSize = kRecordBuffer;
    markChange();
    const platform::RewriteResult r = platform::rewriteFile(m_path, options, [&](LineReader& in, platform::ReplaceFile& out) {
        const auto write = [&](QByteArrayView piece) { out.write(piece.data(), piece.size()); };
        const auto passed = [&](QByteArrayView bytes) { platform::forEachCrLfPiece(bytes, write); };
        int position = -1;
        QByteArrayView line;
        // Numbered as keys() numbers the headers.
        while (in.nextLineContaining(listedHeaderText(), false, line, passed)) {
            ++position;
            if (chosen.contains(position)) {
                CurrentRecord record;
                bool damaged = false;
                if (!index.readAt(position, record, &damaged) || damaged) {
                    result.damaged << position;
                } else if (change(record)) {
                    out.write(record.recordBytes(record.student.StudentKey));
                    // The old record up to and including its end line, as a delete skips it.
                    QByteArrayView end;
                    in.nextLineContaining(kRecordEnd, false, end);
                    ++result.changed;
                    continue;
                }
            }
            write(line);
            write("\r\n");
        }
        const bool read = index.error() == 0;
        index.close(); // before the old file is replaced
        return read;
    });
    if (r.ok())
        return result;
    platform::setLastError(r.error);
    const bool read = r.step == platform::RewriteStep::SourceNotOpened || r.step == platform::RewriteStep::SourceNotRead;
    result.step = read ? ChangeMany::NotRead : ChangeMany::NotWritten;
    result.error = r.error;
    result.changed = 0;
    return result;
}

bool CertificateFile::openIndex(RecordIndex& index) const { return index.open(m_path); }

QList<QByteArray> CertificateFile::repeatedKeys(const QList<QByteArray>& keys)
{
    QHash<QByteArray, int> count;
    for (const QByteArray& key : keys)
        ++count[upperAscii(key)];
    QList<QByteArray> repeated;
    for (const QByteArray& key : keys) {
        int& n = count[upperAscii(key)];
        if (n > 1)
            repeated.append(key);
        n = 0; // named once
    }
    return repeated;
}

// ---------------------------------------------------------------------------------------------
// RecordIndex

namespace {
// Records are read one by one from scattered places: a buffer of a few records, not the
// file's megabyte, so that a seek outside it reads little.
constexpr qsizetype kIndexBuffer = 1 << 17;
} // namespace

RecordIndex::RecordIndex() : m_in(kIndexBuffer) {}

bool RecordIndex::open(const QString& file)
{
    m_keys.clear();
    m_after.clear();
    m_plain.clear();
    m_odd.clear();
    if (!m_in.open(file))
        return false;
    // Lines are matched with letters folded, as the search from the top matches them.
    QByteArrayView line;
    while (m_in.nextLineContaining(listedHeaderText(), true, line)) {
        const qint64 after = m_in.offset();
        const QByteArray upper = upperAscii(line);
        if (line.contains(listedHeaderText())) {
            const QByteArray key = headerKey(line);
            m_keys.append(key);
            // Only a line that a search for its own key would stop at starts a record that
            // can be read: any other line holding the header text is damage.
            m_after.append(upper.contains(kRecordHeaderPrefix + upperAscii(key) + '>') ? after : -1);
        }
        // "<...: KEY>" with no other angle bracket can only hold its own key.
        const QByteArray key = headerKey(upper);
        if (upper.startsWith(kRecordHeaderPrefix) && upper.endsWith('>') && !key.contains('<') && !key.contains('>')) {
            if (!m_plain.contains(key)) // the first record of a key wins
                m_plain.insert(key, after);
        } else if (upper.contains(kRecordHeaderPrefix)) {
            m_odd.append({upper, after});
        }
    }
    return m_in.error() == 0;
}

qint64 RecordIndex::offsetOf(const QByteArray& key) const
{
    const QByteArray upperKey = upperAscii(key);
    qint64 best = m_plain.value(upperKey, -1);
    const QByteArray header = kRecordHeaderPrefix + upperKey + '>';
    for (const auto& [line, at] : m_odd) {
        if (best >= 0 && at > best)
            break;
        if (line.contains(header)) {
            best = at;
            break;
        }
    }
    return best;
}

bool RecordIndex::readFrom(qint64 offset, CurrentRecord& record, bool* damaged)
{
    if (offset < 0 || !m_in.seek(offset))
        return false;
    record.clearDocuments();
    const bool whole = record.readRecordBody(m_in);
    if (damaged)
        *damaged = !whole;
    return m_in.error() == 0;
}

bool RecordIndex::read(const QByteArray& key, CurrentRecord& record, bool* damaged)
{
    return readFrom(offsetOf(key), record, damaged);
}

bool RecordIndex::readAt(int position, CurrentRecord& record, bool* damaged)
{
    return readFrom(position >= 0 && position < m_after.size() ? m_after[position] : -1, record, damaged);
}
