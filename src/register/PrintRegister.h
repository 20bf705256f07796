#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The register of printed documents "rejestr_wydrukow.txt" in the data folder: one line per
// student and document of every print, so the school can account for each blank it holds.
//
// The file is only ever appended to, a print's lines in one synced write (appendWhole), so
// a crash or a full disk leaves every line written before whole, and the register never
// has to be rewritten as it grows. A line is never changed: a spoiled blank is a later line
// that names the printed line, and a reprint is a print line that names the spoiled one.
// A line is known by its number in the file (1 for the first), which never changes since
// lines are only added.
//
// Line format (UTF-8, CR LF, fields separated by TAB; a TAB, CR, LF or "\" inside a field is
// written \t, \r, \n or \\ so that names and paths with any letters survive):
//   1 <TAB> D <TAB> time <TAB> certificate file <TAB> student key <TAB> record position <TAB>
//     document <TAB> pages <TAB> target kind (drukarka | pdf) <TAB> printer or PDF path <TAB>
//     margin preset <TAB> blank number <TAB> outcome (wyslano | anulowano | blad) <TAB> reason
//     <TAB> reprint of line (empty for a first print) <TAB> seal
//   1 <TAB> Z <TAB> time <TAB> spoiled line <TAB> reason <TAB> seal
// The leading "1" is the line format's version; time is local "yyyy-MM-dd HH:mm:ss"; the
// seal is the CRC-16 (qChecksum) of the line before its last TAB, four hex digits, so a
// line cut short never passes for a whole one.

enum class PrintResult { Sent, Cancelled, Failed };

struct RegisterLine {
    enum class Kind { Print, Spoiled, Damaged };
    Kind kind = Kind::Damaged;
    int number = 0; // the line's place in the file, from 1: its id
    QDateTime time; // the wall clock's date and time when written, kept without a time zone

    // A print line.
    QString certificateFile; // absolute path; empty for a file never saved
    QString student;         // the record's key
    int position = -1;       // the record's place in the file when printed
    QString document;        // the tree title ("MEN-I/33/2 ukończenie szkoły")
    int pages = 0;
    bool toPdf = false;
    QString target; // the printer's name or the PDF file's path
    QString preset;
    QString blank; // "AB 0000100", or empty when no number was given
    PrintResult result = PrintResult::Sent;
    QString reason;    // why it was cancelled or failed
    int reprintOf = 0; // the spoiled line this one replaces

    // A spoiled mark: the print line it marks, and reason.
    int marks = 0;

    // A damaged line: what it holds (as text) and why it cannot be read.
    QString raw;
    QString damage;

    // Filled in on reading, from the later lines: the spoiled mark of a print line (its
    // reason in spoiledReason) and the line that reprinted it.
    int spoiledBy = 0;
    QDateTime spoiledTime;
    QString spoiledReason;
    int reprintedOn = 0;
};

// One line's bytes with its CR LF.
QByteArray registerLineBytes(const RegisterLine& line);
// Reads one line (without its line end); one that cannot be read comes back Damaged.
RegisterLine parseRegisterLine(QByteArrayView bytes, int number);

// The register file: an object that holds its path, handed to whoever prints.
class PrintRegister {
public:
    explicit PrintRegister(QString path);
    // The register of the data folder in use.
    static PrintRegister ofDataFolder();

    const QString& path() const { return m_path; }

    // Appends the lines in one synced write: all or none. False with the errno in error.
    bool append(const QList<RegisterLine>& lines, int* error = nullptr) const;

    // Every line, in file order, with spoiled marks and reprints linked to the print lines
    // they name. A missing file is an empty register. A last line without its line end
    // (a write cut short) is kept as damaged. False with the errno when it cannot be read.
    bool read(QList<RegisterLine>& lines, int* error = nullptr) const;

private:
    QString m_path;
};

// Links spoiled marks and reprints to the print lines they name (read() does it); a mark
// that names no print line, or one already marked, becomes damaged.
void linkRegisterLines(QList<RegisterLine>& lines);

// A certificate file's path as the register holds it: absolute and clean, so that lines
// of one file match however it was named.
QString registerFilePath(const QString& path);

// The outcome as the register's readers show it.
QString resultText(PrintResult result);

// Which lines a reader asks for. Empty fields ask for everything.
struct RegisterFilter {
    enum class Shown { All, Sent, Cancelled, Failed, Spoiled, Damaged };
    QString certificateFile; // absolute path; only its lines
    QString student;         // part of the key, letters of any case
    QString document;        // the whole title
    QDate from, to;          // inclusive, local dates
    Shown shown = Shown::All;
};

// The lines a table shows, newest first: print lines and damaged lines (spoiled marks show
// on the line they mark), those that match filter. Pointers into lines.
QList<const RegisterLine*> queryRegister(const QList<RegisterLine>& lines, const RegisterFilter& filter);

// A blank's series and number, as "AB 0012345": a series of one to four letters, a space and
// one to twelve digits. The number part counts up keeping its width.
struct BlankNumber {
    QString series;
    QString digits;
    // The number offset blanks later ("AB 0012345" + 2 is "AB 0012347"); empty when it would
    // need more digits than the first number has.
    QString at(qint64 offset) const;
    QString text() const { return at(0); }
};
// Parses what the user typed (series letters of any case); nullopt with why set when it is
// not a blank number.
std::optional<BlankNumber> parseBlankNumber(const QString& text, QString* why = nullptr);
