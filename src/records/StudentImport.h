#pragma once
#include "records/CsvReader.h"
#include "records/ImportFields.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class CertificateFile;
class Document;

// Import of students from a list exported by a school register or a spreadsheet (CSV).
// The file is read whole (such lists are small; a size limit guards against a wrong pick),
// decoded, split into records, and each record is turned into a student as the student
// dialog would store it, with the checks that the dialog makes and a few that only an
// import needs (PESEL check digit, duplicates within the import). The CSV reading, the
// column fields and the birth data rules each have their own file; this is the model of
// the import window and its writer.

// Why a row cannot be imported as it stands. The user chooses per kind whether to skip the
// rows or import them anyway; text the certificate file cannot hold is never imported.
enum ImportProblem : unsigned {
    Incomplete = 1u << 0,  // no surname, given name or sex
    BadPesel = 1u << 1,    // no PESEL, wrong length or check digit, date not read, data differ
    InFile = 1u << 2,      // the key is already in the file
    Repeated = 1u << 3,    // the key stands earlier in the import
    Unencodable = 1u << 4, // characters Windows-1250 cannot hold
    BreaksRecord = 1u << 5, // a tag of the file's frame, or a control character (RecordBreak)
    UnclosedQuote = 1u << 6, // a quote never closed: the row took the rest of the file
    GuessedSex = 1u << 7,  // no sex and no PESEL: the sex was guessed from the first name
};
inline constexpr std::array<ImportProblem, 8> kImportProblems = {Incomplete, BadPesel,     GuessedSex,   InFile,
                                                                  Repeated,   Unencodable, BreaksRecord, UnclosedQuote};
QString importProblemLabel(ImportProblem problem);
// Rows with these problems are never imported: the certificate file cannot hold them, or
// the row is not what the list meant.
inline constexpr unsigned kNeverImported = Unencodable | BreaksRecord | UnclosedQuote;
inline constexpr bool bNeverImported(ImportProblem problem) { return (kNeverImported & problem) != 0; }

// The student fields in the order of the student block.
inline constexpr int kStudentFieldCount = 9;

// More columns than any class list has: a file wider than this is not read further (every
// column gets a control in the preview, so a file of thousands would freeze the window).
inline constexpr int kMaxImportColumns = 200;

struct ImportRow {
    int line = 0;                                  // line of the CSV file
    int record = -1;                               // its record among the file's, for corrections
    QStringList cells;                             // as read
    std::array<QString, kStudentFieldCount> values; // as they will be stored, in student-block order
    QByteArray key;                                // surname + " " + given name, Windows-1250
    unsigned problems = 0;
    QStringList notes;   // what is wrong, for the preview
    QStringList derived; // what was taken from the PESEL
};

class StudentImport {
public:
    // The file's bytes; format detected, columns guessed.
    void setBytes(const QByteArray& bytes);
    // Reads the file; false with errorCode (errno) when it cannot be read. A file over the
    // size limit is refused with tooLarge set.
    bool load(const QString& path, int& errorCode, bool& tooLarge);
    // True when the bytes look like a binary file (a workbook, a picture), not text.
    bool looksBinary() const;

    const csv::Format& format() const { return m_format; }
    void setEncoding(csv::Encoding encoding);
    void setSeparator(QChar separator);
    bool hasHeader() const { return m_hasHeader; }
    void setHasHeader(bool header);

    int columnCount() const { return m_columns; }
    // The first record with more than kMaxImportColumns cells (line 0 when none): such a file
    // is refused, and the import then holds no records and no columns.
    const csv::TooWide& tooWide() const { return m_tooWide; }
    QStringList headings() const; // the first record's cells when it is a header
    ImportField mapping(int column) const { return m_mapping.value(column, ImportField::Pomin); }
    void setMapping(int column, ImportField field);
    void guessMapping();

    // Upper-cased keys already in the working copy.
    void setExistingKeys(QSet<QByteArray> upperKeys);

    const QList<ImportRow>& rows() const { return m_rows; }
    int countWith(ImportProblem problem) const;

    bool importAnyway(ImportProblem problem) const { return m_anyway & problem; }
    void setImportAnyway(ImportProblem problem, bool anyway);
    bool isChosen(const ImportRow& row) const;
    int chosenCount() const;

    // Fills the rows again from the records with the current settings.
    void rebuild();

    // Corrections made in the preview: a cell of a record, and the sex of a record typed
    // as the sex column would give it (it stands in for that column's cell). Both stay
    // until the file is read again with another encoding or separator.
    void setCell(int record, int column, const QString& text);
    void setSex(int record, const QString& text);
    QString sexTyped(int record) const { return m_sexTyped.value(record); }

private:
    void reparse();

    QByteArray m_bytes;
    csv::Format m_format;
    QList<csv::Record> m_records;
    csv::TooWide m_tooWide;
    int m_columns = 0;
    bool m_hasHeader = false;
    QList<ImportField> m_mapping;
    QSet<QByteArray> m_existing;
    QList<ImportRow> m_rows;
    unsigned m_anyway = 0;
    QHash<int, QString> m_sexTyped;
};

// Builds one row from its cells with the mapping: values trimmed, names capitalised as the
// student dialog does, birth data and sex derived from a valid PESEL where the row lacks
// them, and the checks made. Keys already in the file and repeats are marked by the caller.
// sexTyped, when given, stands for the sex column's cell (a correction in the preview).
ImportRow interpretRow(const csv::Record& record, const QList<ImportField>& mapping,
                       const QString* sexTyped = nullptr);

// The sex a Polish first name tells: a name ending in "a" is a woman's (Anna, Zofia), any
// other a man's (Jan, Jerzy), but for the known exceptions both ways (Kuba, Barnaba,
// Bonawentura; Beatrycze, Noemi). Only the first of several given names counts; true for
// a man, nothing for an empty name.
std::optional<bool> maleByFirstName(const QString& givenNames);

// The upper-cased keys of the records in the file (none when it does not exist).
bool readExistingKeys(const CertificateFile& file, QSet<QByteArray>& upperKeys);

// What an import adds to the certificate file: the chosen students and the bytes of their
// records, exactly as they will be written (an empty record is some 35 kB).
struct ImportSize {
    int students = 0;
    qint64 bytes = 0;
};
ImportSize importSize(const StudentImport& import);
// Above this many students the import asks before it writes.
inline constexpr int kImportAskAbove = 1000;
// Megabytes for a message, with one decimal: "0,1", "34,2".
QString megabytesText(qint64 bytes);

// Writes every chosen row of the import as a new record after the records of the file,
// in one step: the new file is written beside the old one and renamed into
// place, so a failure leaves the old one as it was (and is reported). Each record is what
// the student dialog appends for a new student: the student block and eleven empty documents.
// The disk must have room for the whole new file beside the old one first: otherwise
// nothing is written and the user is told how much is needed.
// With schoolTemplate given, each record is written as the editors write it once the
// template is loaded (applySchoolTemplate, with the subjects), in the same one step.
bool importStudents(const CertificateFile& file, const StudentImport& import, int& added,
                    const Document* schoolTemplate = nullptr);
