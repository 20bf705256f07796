#include "records/RecordFile.h"

#include "records/CurrentRecord.h"
#include "records/LineScanner.h"
#include "records/StudentList.h"
#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/ReplaceFile.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString code(int e) { return QString::number(e); }

QString tempPath() { return strFunSciezkaDanych(QStringLiteral("temp.tlmr")); }

// Copies the working copy into out, leaving out every record of upperKey (an empty
// optional key leaves nothing out). Lines are written with CR LF.
bool copyWithout(LineScanner& in, platform::ReplaceFile& out, const QByteArray& upperKey)
{
    const auto write = [&](QByteArrayView piece) { out.write(piece.data(), piece.size()); };
    const auto passed = [&](QByteArrayView bytes) { forEachCrLfPiece(bytes, write); };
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
    return in.error() == 0;
}
} // namespace

QByteArray headerKey(QByteArrayView headerLine)
{
    return headerLine.size() >= 22 ? headerLine.sliced(21, headerLine.size() - 22).toByteArray() : QByteArray();
}

bool bFunSprawdzCzyInstnieje(const QByteArray& key)
{
    const QString path = strFunSciezkaKopiiRoboczej();
    if (!platform::fileExists(path))
        return false;
    const QByteArray upperKey = upperAscii(key);
    LineScanner in;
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

bool bFunWczytajDaneUcznia(const QByteArray& key, CurrentRecord& record)
{
    const QString path = strFunSciezkaKopiiRoboczej();
    LineScanner in;
    if (!in.open(path)) {
        reportFailure("Błąd otwarcia pliku do odczytu:\n" + path + "\nKod błędu: " + code(in.error()));
        return false;
    }
    QByteArrayView header;
    if (!in.nextLineContaining(kRecordHeaderPrefix + upperAscii(key) + '>', true, header))
        return false;
    record.readRecordBody(in);
    return true;
}

bool bFunDopiszDaneUcznia(const QByteArray& key, const CurrentRecord& record)
{
    const QString path = strFunSciezkaKopiiRoboczej();
    const QByteArray bytes = record.recordBytes(key);
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        platform::setLastError(errno);
        reportFailure("Błąd podczas próby otwarcia pliku do zapisu\n" + path + "\nKod błędu: " + code(platform::lastError()));
        return false;
    }
    struct stat st;
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    // A file made elsewhere may end without a line end; the header must start a line.
    QByteArray out = bytes;
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n')
        out.prepend("\r\n");
    int error = 0;
    const char* p = out.constData();
    qsizetype left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        p += n;
        left -= n;
    }
    if (!error && ::fdatasync(fd) != 0)
        error = errno;
    if (error && before >= 0) // never leave half a record behind
        (void)::ftruncate(fd, before);
    ::close(fd);
    if (error) {
        platform::setLastError(error);
        reportFailure("Błąd podczas próby zapisu pliku\n" + path + "\nKod błędu: " + code(error));
        return false;
    }
    return true;
}

namespace {
// The common pass of delete and replace: the working copy without the records of oldKey,
// followed by tail, renamed into place.
bool rewriteWithout(const QByteArray& oldKey, const QByteArray& tail, bool missingIsEmpty)
{
    const QString path = strFunSciezkaKopiiRoboczej();
    const QString temp = tempPath();
    LineScanner in;
    const bool opened = in.open(path);
    if (!opened && !(missingIsEmpty && in.error() == ENOENT)) {
        platform::setLastError(in.error());
        platform::messages().error("Błąd podczas otwarcia pliku do odczytu\n" + path + "\nKod błędu: "
                                   + code(in.error()));
        return false;
    }
    platform::ReplaceFile out(path, temp);
    if (!out.open()) {
        platform::setLastError(out.error());
        platform::messages().error("Błąd podczas otwarcia pliku do zapisu\n" + temp + "\nKod błędu: "
                                   + code(out.error()));
        return false;
    }
    if (opened && !copyWithout(in, out, upperAscii(oldKey))) {
        platform::setLastError(in.error());
        platform::messages().error("Błąd podczas otwarcia pliku do odczytu\n" + path + "\nKod błędu: "
                                   + code(in.error()));
        return false;
    }
    in.close();
    out.write(tail);
    if (!out.commit()) {
        platform::setLastError(out.error());
        platform::messages().error("Błąd podczas próby przeniesienia pliku\nCel: " + path + "\nŹródło: " + temp
                                   + "\nKod błędu: " + code(out.error()));
        return false;
    }
    return true;
}
} // namespace

bool bFunUsunDaneUcznia(const QByteArray& key) { return rewriteWithout(key, {}, false); }

bool bFunZastapRekord(const QByteArray& oldKey, const QByteArray& newKey, const CurrentRecord& record)
{
    return rewriteWithout(oldKey, record.recordBytes(newKey), true);
}

void vFunZastapDaneUcznia(const QByteArray& oldKey, const CurrentRecord& record, StudentList& list)
{
    bFunZastapRekord(oldKey, record.student.StudentKey, record);
    list.bFunWczytajListeUczniow();
}
