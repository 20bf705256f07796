#pragma once
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Reading of lists saved by a spreadsheet or a school register as CSV: the encoding and the
// separator guessed from the bytes, the records split as the usual CSV rules have it.

namespace csv {

enum class Encoding { Utf8, Cp1250 };

// What the bytes look like: UTF-8 (with or without BOM) when they decode cleanly as UTF-8,
// otherwise Windows-1250.
struct Format {
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    QChar separator = u';';
};

Format detectFormat(const QByteArray& bytes);
QString decode(const QByteArray& bytes, Encoding encoding); // a UTF-8 BOM is dropped
// "Unicode text" of a spreadsheet is UTF-16: with its byte-order mark, or told by the NUL
// of every ASCII character. Such bytes come back as UTF-8 with a BOM; any others as they are.
QByteArray utf16AsUtf8(const QByteArray& bytes);
// The separator (";", "," or tab) that splits the first records most evenly.
QChar detectSeparator(const QString& text);

struct Record {
    int line = 0; // line of the file where the record starts, from 1
    QStringList cells;
    // A quote opened on this line and never closed: its cell took the rest of the file.
    int unclosedQuoteLine = 0;
};
// Splits text into records the usual CSV way: a quoted field may hold the separator, line
// breaks and doubled quotes; records end at CR LF, LF or CR.
QList<Record> parse(const QString& text, QChar separator);

// A record with more cells than the reader was allowed to keep.
struct TooWide {
    int line = 0;       // where it starts, from 1; 0 when every record fits
    qsizetype cells = 0; // how many cells it has
};
// As above, but reading stops at the first record with more than maxCells cells: its cells
// are counted to its end without being kept, tooWide says where and how many, and only the
// records before it are returned. A file of one huge line costs one pass and no memory.
QList<Record> parse(const QString& text, QChar separator, qsizetype maxCells, TooWide& tooWide);

} // namespace csv
