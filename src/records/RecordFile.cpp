/*
 * Looks up, appends, deletes and replaces student records in the working copy, a text file where a
 * header line with the key opens a record and an end line closes it. Lookups scan the headers and
 * stop at the first match. An append adds to the end of the file, while delete and replace share
 * rewriteWithout(), which copies what is to stay into a temporary file that then takes the old
 * one's place. Both ways of writing mark the working copy as changed first. Keys are compared with
 * their ASCII letters upper-cased.
 */
#include "records/RecordFile.h"

#include "records/CurrentRecord.h"
#include "records/StudentList.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/ReplaceFile.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/WorkingCopyInfo.h"

#include <cerrno>

using platform::LineReader;
using platform::upperAscii;

namespace {
QString code(int e) { return QString::number(e); }

QString tempPath() { return strFunSciezkaDanych(QStringLiteral("temp.tlmr")); }

// Record files are read in large blocks: they run to many megabytes.
constexpr qsizetype kRecordBuffer = 1 << 20;

// Copies the working copy into out, leaving out every record of upperKey. Lines are written
// with CR LF.
void copyWithout(LineReader& in, platform::ReplaceFile& out, const QByteArray& upperKey)
{
    const auto write = [&](QByteArrayView piece) { out.write(piece.data(), piece.size()); };
    const auto passed = [&](QByteArrayView bytes) { platform::forEachCrLfPiece(bytes, write); };
    QByteArrayView line;
    // The lines before a header go out through passed; the body of a kept record is among them, as
    // its header was written one round earlier.
    while (in.nextLineContaining(kRecordHeaderPrefix, false, line, passed)) {
        if (upperAscii(headerKey(line)) == upperKey) {
            // Skip the record up to and including its end line.
            QByteArrayView end;
            // Without passed the body is dropped. The loop then goes on, so further records of the
            // same key are left out too.
            in.nextLineContaining(kRecordEnd, false, end);
        } else {
            write(line);
            write("\r\n");
        }
    }
}
} // namespace

QByteArray headerKey(QByteArrayView headerLine)
{
    // Cuts 21 bytes in front and the closing one: a header of 30 bytes gives a key of 8. The
    // result is a copy and outlives the reader's buffer.
    return headerLine.size() >= 22 ? headerLine.sliced(21, headerLine.size() - 22).toByteArray() : QByteArray();
}

bool bFunSprawdzCzyInstnieje(const QByteArray& key)
{
    const QString path = strFunSciezkaKopiiRoboczej();
    // No working copy means no record and no message; a file that cannot be opened gives false as
    // well, but is reported.
    if (!platform::fileExists(path))
        return false;
    const QByteArray upperKey = upperAscii(key);
    LineReader in(kRecordBuffer);
    if (!in.open(path)) {
        platform::messages().error("Funkcja: bFunSprawdzCzyInstnieje()\n\nBłąd podczas próby otwarcia pliku do odczytu\n"
                                   + path + "\nKod błędu: " + code(in.error()));
        return false;
    }
    QByteArrayView line;
    while (in.nextLineContaining(kRecordHeaderPrefix, false, line))
        if (upperAscii(headerKey(line)) == upperKey)
            return true;
    return false;
}

bool bFunWczytajDaneUcznia(const QByteArray& key, CurrentRecord& record, bool* damaged)
{
    const QString path = strFunSciezkaKopiiRoboczej();
    LineReader in(kRecordBuffer);
    if (!in.open(path)) {
        reportFailure("Błąd otwarcia pliku do odczytu:\n" + path + "\nKod błędu: " + code(in.error()));
        return false;
    }
    QByteArrayView header;
    // The closing bracket ties the key to its full length, so "AB" does not find "ABC".
    if (!in.nextLineContaining(kRecordHeaderPrefix + upperAscii(key) + '>', true, header))
        return false;
    // The reader now stands behind the header, where the body starts. A damaged record still
    // returns true, so callers who care must pass damaged, which is left unset when false is
    // returned.
    const bool whole = record.readRecordBody(in);
    if (damaged)
        *damaged = !whole;
    return true;
}

bool bFunDopiszDaneUcznia(const QByteArray& key, const CurrentRecord& record)
{
    const QString path = strFunSciezkaKopiiRoboczej();
    // Marked first: a crash in the middle still leaves the changes made so far to recover.
    vFunOznaczZmianeKopiiRoboczej();
    // A file made elsewhere may end without a line end; the header must start a line.
    switch (platform::appendWhole(path, record.recordBytes(key), true)) {
    case platform::AppendResult::Appended:
        return true;
    case platform::AppendResult::NotOpened:
        reportFailure("Błąd podczas próby otwarcia pliku do zapisu\n" + path + "\nKod błędu: "
                      + code(platform::lastError()));
        return false;
    case platform::AppendResult::NotWritten:
        break;
    }
    reportFailure("Błąd podczas próby zapisu pliku\n" + path + "\nKod błędu: " + code(platform::lastError()));
    return false;
}

namespace {
// The common pass of delete and replace: the working copy without the records of oldKey,
// followed by tail, renamed into place.
bool rewriteWithout(const QByteArray& oldKey, const QByteArray& tail, bool missingIsEmpty)
{
    const QString path = strFunSciezkaKopiiRoboczej();
    const QString temp = tempPath();
    platform::RewriteOptions options;
    options.tempPath = temp;
    options.openTempFirst = false;
    options.missingIsEmpty = missingIsEmpty;
    options.bufferSize = kRecordBuffer;
    const QByteArray upperKey = upperAscii(oldKey);
    vFunOznaczZmianeKopiiRoboczej();
    const platform::RewriteResult r = platform::rewriteFile(path, options, [&](LineReader& in, platform::ReplaceFile& out) {
        // A missing file, where missingIsEmpty allows it, leaves the reader closed, and the new
        // file is tail alone.
        if (in.isOpen())
            copyWithout(in, out, upperKey);
        // tail follows the copied records, so a replaced record moves to the end of the file.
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
        platform::messages().error("Błąd podczas otwarcia pliku do odczytu\n" + path + "\nKod błędu: " + code(r.error));
        break;
    default:
        platform::messages().error("Błąd podczas próby przeniesienia pliku\nCel: " + path + "\nŹródło: " + temp
                                   + "\nKod błędu: " + code(r.error));
        break;
    }
    return false;
}
} // namespace

// An absent key is no failure: the file is rewritten with the records it had, and the result tells
// whether that worked.
bool bFunUsunDaneUcznia(const QByteArray& key) { return rewriteWithout(key, {}, false); }

bool bFunZastapRekord(const QByteArray& oldKey, const QByteArray& newKey, const CurrentRecord& record)
{
    // Just the records of oldKey are left out; one already stored under a different newKey stays.
    return rewriteWithout(oldKey, record.recordBytes(newKey), true);
}

void vFunZastapDaneUcznia(const QByteArray& oldKey, const CurrentRecord& record, StudentList& list)
{
    bFunZastapRekord(oldKey, record.student.StudentKey, record);
    // Read after the rewrite, since the order of the records in the file may have changed.
    list.bFunWczytajListeUczniow();
}
