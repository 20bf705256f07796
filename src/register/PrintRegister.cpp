/*
 * Turns print and spoiled-blank records into sealed text lines, appends them to the register file
 * and reads them back as linked records. Reading runs through parseRegisterLine, then a check of
 * the file's last byte, then linkRegisterLines, which needs the whole list because a mark changes
 * a line before it. A line that fails a test becomes a Damaged record and does not stop the read,
 * so list positions keep matching line numbers. queryRegister picks pointers into that list; the
 * blank-number functions do not touch the file.
 */
#include "register/PrintRegister.h"

#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "program/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cerrno>

namespace {

const char kVersion[] = "1";
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Field counts once the seal is taken off, version and kind included: a print line uses indexes 0
// to 14, a spoiled mark 0 to 4. A field added in registerLineBytes has to be counted here too.
constexpr int kPrintFields = 15;
constexpr int kSpoiledFields = 5;

QByteArray escaped(const QString& text)
{
    // Escaping works on UTF-8 bytes because the bytes of a non-ASCII letter are all 0x80 or above,
    // so none can be mistaken for a TAB, CR, LF or backslash.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

// False for a "\" that starts no known pair.
bool unescaped(QByteArrayView field, QString& text)
{
    // Most fields are plain ASCII: nothing to undo, nothing to decode.
    bool plain = true;
    for (char c : field)
        plain = plain && c != '\\' && (unsigned char)c < 0x80;
    if (plain) {
        text = QString::fromLatin1(field);
        return true;
    }
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    // Decoding waits until the escapes are undone, and it reports bytes that are not valid UTF-8,
    // where QString::fromUtf8 would quietly put replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    text = decoder(out);
    return !decoder.hasError();
}

// The last field: a CRC-16 of the rest of the line, so that a line cut short (or changed by
// hand) never reads as a whole one, even where what is left would parse.
QByteArray sealOf(QByteArrayView text)
{
    // Lower-case hex padded to four digits, so 0x2f gives "002f". parseRegisterLine compares the
    // bytes exactly, which makes case and padding part of the format.
    return QByteArray::number(qChecksum(text), 16).rightJustified(4, '0');
}

// Zero becomes an empty field: that is how the reprintOf of a first print is stored, and
// parseRegisterLine turns it back into 0.
QString number(int n) { return n > 0 ? QString::number(n) : QString(); }

// These words are stored in the file and matched again in parseRegisterLine, so changing one makes
// existing lines unreadable. The wording for readers is in resultText.
const char* resultWord(PrintResult r)
{
    switch (r) {
    case PrintResult::Sent: return "wyslano";
    case PrintResult::Cancelled: return "anulowano";
    case PrintResult::Failed: return "blad";
    }
    return "";
}

// Starts from a new record, so values parsed before the failure do not leak into it. Its other
// fields keep their defaults, so kind has to be tested before they are used.
RegisterLine damaged(QByteArrayView bytes, int lineNumber, const QString& why)
{
    RegisterLine line;
    line.kind = RegisterLine::Kind::Damaged;
    line.number = lineNumber;
    line.raw = QString::fromUtf8(bytes.data(), bytes.size());
    line.damage = why;
    return line;
}

// "yyyy-MM-dd HH:mm:ss" as the wall clock showed it, invalid when it is not one. Read by
// hand and kept without a time zone: QDateTime::fromString and local time cost more than the
// rest of a line, which matters for a register of 100,000 lines.
QDateTime wallClockTime(const QString& text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':'
        || text[16] != u':')
        return {};
    auto part = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const QDate date(part(0, 4), part(5, 2), part(8, 2));
    const QTime time(part(11, 2), part(14, 2), part(17, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// A whole number of at least min, or -1.
int wholeNumber(const QString& text, int min)
{
    // -1 can stand for failure because the callers pass a min of 0 or 1. "12x", a number too large
    // for int, and "0" with min 1 all give -1.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= min ? n : -1;
}

} // namespace

// parseRegisterLine reads the fields by index, so their order here is fixed. Free text has to pass
// through escaped(), or a TAB in a name would shift the fields after it.
QByteArray registerLineBytes(const RegisterLine& line)
{
    QList<QByteArray> fields{kVersion};
    if (line.kind == RegisterLine::Kind::Spoiled) {
        fields << "Z" << escaped(line.time.toString(kTimeFormat)) << escaped(number(line.marks)) << escaped(line.reason);
    } else {
        fields << "D" << escaped(line.time.toString(kTimeFormat)) << escaped(line.certificateFile)
               << escaped(line.student) << QByteArray::number(line.position) << escaped(line.document)
               << QByteArray::number(line.pages) << (line.toPdf ? "pdf" : "drukarka") << escaped(line.target)
               << escaped(line.preset) << escaped(line.blank) << resultWord(line.result) << escaped(line.reason)
               << escaped(number(line.reprintOf));
    }
    const QByteArray text = fields.join('\t');
    return text + '\t' + sealOf(text) + "\r\n";
}

// Checks run from the outside in: version, seal, escapes, field count, then values. The first one
// that fails decides the text in damage, so a line of another version is reported as such and not
// as a changed line.
RegisterLine parseRegisterLine(QByteArrayView bytes, int lineNumber)
{
    QList<QByteArray> raw = QByteArray(bytes.data(), bytes.size()).split('\t');
    if (raw.value(0) != kVersion)
        return damaged(bytes, lineNumber, raw.size() > 1 && !raw[0].isEmpty()
                                              ? QStringLiteral("nieznana wersja wiersza")
                                              : QStringLiteral("to nie jest wiersz rejestru"));
    // Where the seal starts. The TAB before it is not part of the checksum: a 60-byte line with a
    // 4-byte seal has sealAt 56 and is checked over 55 bytes. The size test below must come first,
    // since a line without a TAB has sealAt 0 and first(-1) would be out of range.
    const qsizetype sealAt = bytes.size() - raw.last().size();
    if (raw.size() < 2 || raw.last() != sealOf(bytes.first(sealAt - 1)))
        return damaged(bytes, lineNumber, QStringLiteral("wiersz niepełny lub zmieniony"));
    raw.removeLast();
    QStringList f;
    // Unescaping has to follow the split: until then a TAB inside a field is still two characters
    // and cannot be taken for a separator.
    for (const QByteArray& field : raw) {
        QString text;
        if (!unescaped(field, text))
            return damaged(bytes, lineNumber, QStringLiteral("błędne znaki w wierszu"));
        f << text;
    }
    RegisterLine line;
    line.number = lineNumber;
    const QString kind = f.value(1);
    if (kind == QLatin1String("Z")) {
        if (f.size() != kSpoiledFields)
            return damaged(bytes, lineNumber, QStringLiteral("zła liczba pól"));
        line.kind = RegisterLine::Kind::Spoiled;
        line.time = wallClockTime(f[2]);
        line.marks = wholeNumber(f[3], 1);
        line.reason = f[4];
        if (!line.time.isValid() || line.marks < 0 || line.marks >= lineNumber || line.reason.trimmed().isEmpty())
            return damaged(bytes, lineNumber, QStringLiteral("błędne oznaczenie zepsutego druku"));
        return line;
    }
    if (kind != QLatin1String("D"))
        return damaged(bytes, lineNumber, QStringLiteral("nieznany rodzaj wiersza"));
    if (f.size() != kPrintFields)
        return damaged(bytes, lineNumber, QStringLiteral("zła liczba pól"));
    line.kind = RegisterLine::Kind::Print;
    line.time = wallClockTime(f[2]);
    line.certificateFile = f[3];
    line.student = f[4];
    line.position = f[5].toInt();
    line.document = f[6];
    line.pages = wholeNumber(f[7], 0);
    line.toPdf = f[8] == QLatin1String("pdf");
    line.target = f[9];
    line.preset = f[10];
    line.blank = f[11];
    const QString result = f[12];
    // An unknown word becomes Failed here for the moment; the known test below then turns the
    // whole line into a damaged one.
    line.result = result == QLatin1String("wyslano")     ? PrintResult::Sent
                  : result == QLatin1String("anulowano") ? PrintResult::Cancelled
                                                         : PrintResult::Failed;
    line.reason = f[13];
    line.reprintOf = f[14].isEmpty() ? 0 : wholeNumber(f[14], 1);
    const bool known = result == QLatin1String("wyslano") || result == QLatin1String("anulowano")
                       || result == QLatin1String("blad");
    // The position needs a flag of its own because negative values are accepted (the default is
    // -1), so no number is free to mean failure.
    bool positionOk = false;
    f[5].toInt(&positionOk);
    if (!line.time.isValid() || line.pages < 0 || !known || !positionOk || line.reprintOf < 0
        || line.reprintOf >= lineNumber || (f[8] != QLatin1String("pdf") && f[8] != QLatin1String("drukarka")))
        return damaged(bytes, lineNumber, QStringLiteral("błędna wartość pola"));
    return line;
}

PrintRegister::PrintRegister(QString path) : m_path(std::move(path)) {}

PrintRegister PrintRegister::ofDataFolder() { return PrintRegister(dataFolder().printRegister()); }

bool PrintRegister::append(const QList<RegisterLine>& lines, int* error) const
{
    if (lines.isEmpty())
        return true;
    QByteArray bytes;
    for (const RegisterLine& line : lines)
        bytes += registerLineBytes(line);
    // A line a crash cut short ends where it stands, so it never joins the first new line.
    if (platform::appendWhole(m_path, bytes, true) == platform::AppendResult::Appended)
        return true;
    if (error)
        *error = platform::lastError();
    return false;
}

bool PrintRegister::read(QList<RegisterLine>& lines, int* error) const
{
    lines.clear();
    platform::LineReader reader;
    if (!reader.open(m_path)) {
        if (reader.error() == ENOENT)
            return true;
        if (error)
            *error = reader.error();
        return false;
    }
    QByteArrayView bytes;
    int n = 0;
    // The count goes up for damaged lines too, so lines[i].number is i + 1, as linkRegisterLines
    // expects. Nothing kept in the record points into bytes.
    while (reader.next(bytes))
        lines.append(parseRegisterLine(bytes, ++n));
    // A failed read ends the loop as well. The lines read so far are dropped, since a partial list
    // would pass for a complete but shorter register.
    if (reader.error()) {
        if (error)
            *error = reader.error();
        lines.clear();
        return false;
    }
    reader.close();
    // The last line of a write cut short has no line end: whatever it holds, it is not whole.
    if (!lines.isEmpty()) {
        QFile file(m_path);
        char last = '\n';
        if (file.open(QIODevice::ReadOnly) && file.size() > 0 && file.seek(file.size() - 1))
            file.getChar(&last);
        if (last != '\n') {
            RegisterLine& cut = lines.last();
            // A line that parsed well keeps no raw text, so its bytes are built again, less the CR
            // LF. This comes before linking, so that a cut mark or reprint leaves the line it
            // names unchanged.
            if (cut.kind != RegisterLine::Kind::Damaged)
                cut = damaged(registerLineBytes(cut).chopped(2), cut.number, {});
            cut.damage = QStringLiteral("wiersz urwany (zapis przerwany)");
        }
    }
    linkRegisterLines(lines);
    return true;
}

void linkRegisterLines(QList<RegisterLine>& lines)
{
    // Line numbers count from 1 in file order, so a line's index is its number less one.
    auto at = [&](int number) -> RegisterLine* {
        if (number < 1 || number > lines.size() || lines[number - 1].number != number)
            return nullptr;
        return &lines[number - 1];
    };
    for (RegisterLine& line : lines) {
        if (line.kind == RegisterLine::Kind::Spoiled) {
            RegisterLine* printed = at(line.marks);
            if (!printed || printed->kind != RegisterLine::Kind::Print || printed->spoiledBy != 0) {
                line = damaged(registerLineBytes(line).chopped(2), line.number,
                               QStringLiteral("oznaczenie zepsucia wskazuje wiersz %1, który nie jest "
                                              "wydrukiem albo jest już oznaczony")
                                   .arg(line.marks));
                continue;
            }
            printed->spoiledBy = line.number;
            printed->spoiledTime = line.time;
            printed->spoiledReason = line.reason;
        } else if (line.kind == RegisterLine::Kind::Print && line.reprintOf > 0) {
            // A reprint that names no print line stays a print line, just unlinked. When two lines
            // reprint the same one, reprintedOn ends as the later number.
            if (RegisterLine* spoiled = at(line.reprintOf); spoiled && spoiled->kind == RegisterLine::Kind::Print)
                spoiled->reprintedOn = line.number;
        }
    }
}

QString registerFilePath(const QString& path)
{
    // The empty path of a file never saved has to stay empty, because made absolute it would turn
    // into the current folder.
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString resultText(PrintResult result)
{
    switch (result) {
    case PrintResult::Sent: return QStringLiteral("wysłano");
    case PrintResult::Cancelled: return QStringLiteral("anulowano");
    case PrintResult::Failed: return QStringLiteral("błąd");
    }
    return {};
}

QList<const RegisterLine*> queryRegister(const QList<RegisterLine>& lines, const RegisterFilter& filter)
{
    using Shown = RegisterFilter::Shown;
    QList<const RegisterLine*> out;
    // certificateFile does not count as narrowing: damaged lines still show when one file's lines
    // are asked for, but not once a student, document or date is given.
    const bool narrowed = !filter.student.isEmpty() || !filter.document.isEmpty() || filter.from.isValid()
                          || filter.to.isValid();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const RegisterLine& line = *it;
        if (line.kind == RegisterLine::Kind::Spoiled)
            continue;
        if (line.kind == RegisterLine::Kind::Damaged) {
            // Whose it is cannot be told: it shows unless the lines asked for are narrowed.
            if ((filter.shown == Shown::All || filter.shown == Shown::Damaged) && !narrowed)
                out.append(&line);
            continue;
        }
        if (!filter.certificateFile.isEmpty() && line.certificateFile != filter.certificateFile)
            continue;
        if (!filter.student.isEmpty() && !line.student.contains(filter.student, Qt::CaseInsensitive))
            continue;
        if (!filter.document.isEmpty() && line.document != filter.document)
            continue;
        const QDate day = line.time.date();
        if ((filter.from.isValid() && day < filter.from) || (filter.to.isValid() && day > filter.to))
            continue;
        bool shown = true;
        switch (filter.shown) {
        case Shown::All: break;
        case Shown::Sent: shown = line.result == PrintResult::Sent; break;
        case Shown::Cancelled: shown = line.result == PrintResult::Cancelled; break;
        case Shown::Failed: shown = line.result == PrintResult::Failed; break;
        case Shown::Spoiled: shown = line.spoiledBy != 0; break;
        case Shown::Damaged: shown = false; break;
        }
        if (shown)
            out.append(&line);
    }
    return out;
}

QString BlankNumber::at(qint64 offset) const
{
    // Counts on the value, then pads back to the old width: "0012345" plus 2 is 12347, written
    // "0012347". Padding never shortens, so "99" plus 1 gives "100", three digits for a width of
    // two, and the result is empty, as it is for a sum below zero.
    const qint64 n = digits.toLongLong() + offset;
    if (n < 0)
        return {};
    const QString text = QString::number(n).rightJustified(digits.size(), QLatin1Char('0'));
    if (text.size() > digits.size())
        return {};
    return series + QLatin1Char(' ') + text;
}

std::optional<BlankNumber> parseBlankNumber(const QString& text, QString* why)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\p{L}{1,4})\\s+(\\d{1,12})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    // Digits only as 0 to 9: other scripts' digits would not count up.
    if (!m.hasMatch() || m.captured(2).contains(QRegularExpression(QStringLiteral("[^0-9]")))) {
        if (why)
            *why = QStringLiteral("Numer pierwszego druku to seria (1 do 4 liter), spacja i numer "
                                  "(do 12 cyfr), np. \"AB 0012345\".");
        return std::nullopt;
    }
    // The digits stay text so that leading zeros survive and at() knows the width: "ab 0012345"
    // gives "AB" and "0012345".
    return BlankNumber{m.captured(1).toUpper(), m.captured(2)};
}
