/*
 * Turns the bytes of a student list into checked rows, and the chosen rows into records appended
 * to a certificate file. setBytes() detects the format, reparse() splits the text into records and
 * guesses the columns, and rebuild() has interpretRow() turn each record into values, problem bits
 * and a key. Changes of cells, columns or header run rebuild() again, while a new encoding or
 * separator starts over from m_bytes. isChosen() weighs a row's problem bits against those the
 * user lets through; importSize() and importStudents() both ask it, so they count and write the
 * same rows.
 */
#include "records/StudentImport.h"

#include "platform/FileOps.h"
#include "platform/TextCodec.h"
#include "program/EventLog.h"
#include "records/BirthData.h"
#include "records/CertificateFile.h"
#include "records/ClassTemplate.h"
#include "records/CurrentRecord.h"
#include "records/RecordFormat.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>

using namespace studentfield;

namespace {
// A list of students is a few hundred kilobytes; anything far larger is the wrong file.
constexpr qint64 kMaxImportBytes = 16 << 20;

// The student block's fields, in its order, and the import field that feeds each.
struct StudentSlot {
    const char* control;
    ImportField field;
};
// The position in this table is also the index into ImportRow::values: importStudents() stores
// values[i] under kSlots[i].control, while interpretRow() fills the values through SlotIndex. A
// field moved here must move in SlotIndex too, or texts land in the wrong field.
constexpr std::array<StudentSlot, kStudentFieldCount> kSlots = {{
    {Imie, ImportField::Imie},
    {UrodzonyDnia, ImportField::UrodzonyDnia},
    {Plec, ImportField::Plec},
    {UrodzonyRok, ImportField::UrodzonyRok},
    {UrodzonyMiasto, ImportField::UrodzonyMiasto},
    {UrodzonyWoj, ImportField::UrodzonyWoj},
    {NrDziennika, ImportField::NrDziennika},
    {Nazwisko, ImportField::Nazwisko},
    {NrPesel, ImportField::NrPesel},
}};
enum SlotIndex { sImie, sDnia, sPlec, sRok, sMiasto, sWoj, sNr, sNazwisko, sPesel };

const QString kFemale = QStringLiteral("kobieta");
const QString kMale = u"mężczyzna"_qs;

// ASCII letters only, as the student dialog does: a Polish first letter stays as it is.
QString capitalised(const QString& text)
{
    // Only the first character of the whole text changes: "anna maria" becomes "Anna maria", and
    // "łukasz" stays as it is.
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z')
        return text[0].toUpper() + text.mid(1);
    return text;
}
} // namespace

QString importProblemLabel(ImportProblem problem)
{
    // Expects a single problem bit; a combination of bits matches no case and gives an empty text.
    switch (problem) {
    case Incomplete: return u"Brak nazwiska, imienia lub płci"_qs;
    case BadPesel: return u"PESEL brakujący, błędny lub niezgodny z datą urodzenia"_qs;
    case InFile: return u"Uczeń już jest w pliku świadectw"_qs;
    case Repeated: return u"Uczeń powtórzony w importowanym pliku"_qs;
    case Unencodable: return u"Znaki, których nie można zapisać w pliku świadectw"_qs;
    case BreaksRecord: return u"Tekst, który uszkodziłby plik świadectw"_qs;
    case UnclosedQuote: return u"Cudzysłów bez zamknięcia (wiersz objął resztę pliku)"_qs;
    case GuessedSex: return u"Płeć odgadnięta z imienia (bez numeru PESEL)"_qs;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Rows

std::optional<bool> maleByFirstName(const QString& givenNames)
{
    // Only the first part of the first name counts, in lower case: "Anna-Maria Ewa" is judged as
    // "anna".
    const QString first = givenNames.simplified().section(u' ', 0, 0).section(u'-', 0, 0).toLower();
    if (first.isEmpty())
        return std::nullopt;
    // Men's names ending in "a", and women's names that do not.
    static const QStringList men = {u"kuba"_qs,   u"barnaba"_qs, u"bonawentura"_qs, u"jarema"_qs, u"kosma"_qs,
                                    u"dyzma"_qs,  u"zawisza"_qs, u"sasza"_qs,       u"nikita"_qs, u"luka"_qs,
                                    u"jona"_qs,   u"bodzęta"_qs};
    static const QStringList women = {u"beatrycze"_qs, u"noemi"_qs,   u"nel"_qs,      u"rut"_qs,
                                      u"miriam"_qs,    u"karmen"_qs,  u"dolores"_qs,  u"ingrid"_qs,
                                      u"abigail"_qs,   u"mercedes"_qs, u"inez"_qs};
    // The two lists are asked before the ending, because they hold the exceptions to it: "Kuba" is
    // male despite its "a", "Noemi" female without one. A name in neither list goes by its last
    // letter, so "Jan" gives true and "Anna" false.
    if (men.contains(first))
        return true;
    if (women.contains(first))
        return false;
    return !first.endsWith(u'a');
}

// Builds one row from one record without touching the import's state, so rebuild() can call it
// again after any change. Problems are collected rather than ending the work at the first one, and
// each bit set comes with a note for the user. sexTyped, when not null, replaces what the sex
// column says.
ImportRow interpretRow(const csv::Record& record, const QList<ImportField>& mapping, const QString* sexTyped)
{
    ImportRow row;
    row.line = record.line;
    row.cells = record.cells;

    std::array<QString, kImportFieldCount> given;
    // The mapping is as wide as the widest record, so a shorter record runs out of cells first;
    // the fields it does not reach stay empty.
    for (int c = 0; c < mapping.size() && c < record.cells.size(); ++c) {
        const ImportField f = mapping[c];
        if (f == ImportField::Pomin)
            continue;
        // One line per value in the file: line breaks inside a quoted cell become blanks.
        const QString v = record.cells[c].simplified();
        QString& slot = given[int(f)];
        // Columns mapped to the same field are joined in column order with one blank; empty cells
        // add nothing, so no stray blanks arise.
        if (!v.isEmpty())
            slot = slot.isEmpty() ? v : slot + u' ' + v;
    }
    if (record.unclosedQuoteLine > 0) {
        row.problems |= UnclosedQuote;
        row.notes << u"cudzysłów otwarty w wierszu %1 nie jest zamknięty: komórka objęła wszystkie dalsze wiersze "
                     "pliku"_qs.arg(record.unclosedQuoteLine);
    }
    auto& out = row.values;
    QString imie = given[int(ImportField::Imie)];
    const QString drugie = given[int(ImportField::DrugieImie)];
    if (!drugie.isEmpty())
        imie = imie.isEmpty() ? drugie : imie + u' ' + drugie;
    // Capitalised after the second name is joined on, so only the first name's initial can change.
    out[sImie] = capitalised(imie);
    out[sNazwisko] = capitalised(given[int(ImportField::Nazwisko)]);
    out[sMiasto] = given[int(ImportField::UrodzonyMiasto)];
    out[sWoj] = given[int(ImportField::UrodzonyWoj)];
    out[sNr] = given[int(ImportField::NrDziennika)];
    out[sPesel] = given[int(ImportField::NrPesel)];

    // Sex: the usual spellings of registers and spreadsheets.
    if (sexTyped)
        given[int(ImportField::Plec)] = sexTyped->simplified();
    const QString sexText = foldedForMatching(given[int(ImportField::Plec)]);
    // Given and known are kept apart: an empty sex may be filled from the PESEL or the first name,
    // but an unreadable one such as "x" is never replaced and ends as Incomplete with its text in
    // the note.
    bool sexGiven = !sexText.isEmpty();
    bool sexKnown = false, male = false;
    if (sexText == u"k" || sexText == u"kobieta" || sexText == u"zenska" || sexText == u"z") {
        sexKnown = true;
    } else if (sexText == u"m" || sexText == u"mezczyzna" || sexText == u"meska") {
        sexKnown = male = true;
    }

    // Birth date and year: a full date gives both; "3 maja" is kept as the dialog writes it.
    const QString dayText = given[int(ImportField::UrodzonyDnia)];
    const QString yearText = given[int(ImportField::UrodzonyRok)];
    birth::Date date;
    bool dateRead = false, dateBad = false;
    if (!dayText.isEmpty()) {
        dateRead = birth::parseDate(dayText, date);
        if (dateRead) {
            out[sDnia] = birth::dayMonth(date.day, date.month);
        } else {
            // An unreadable date is kept as typed, so the user sees it in the row beside the note
            // added further down.
            out[sDnia] = dayText;
            dateBad = true;
        }
    }
    // A year of its own wins over the year in the date; the date's year only fills a gap.
    if (!yearText.isEmpty()) {
        out[sRok] = yearText;
    } else if (dateRead && date.year > 0) {
        out[sRok] = QString::number(date.year);
    }
    // The years are compared as texts. A date in 2008 beside the year "2009" keeps "2009" in the
    // row and marks it BadPesel.
    if (dateRead && date.year > 0 && !yearText.isEmpty() && yearText != QString::number(date.year)) {
        row.problems |= BadPesel;
        row.notes << u"rok urodzenia różni się od daty urodzenia"_qs;
    }

    // The checks of the student dialog, in its order.
    if (out[sNazwisko].isEmpty()) {
        row.problems |= Incomplete;
        row.notes << QStringLiteral("brak nazwiska");
    }
    if (out[sImie].isEmpty()) {
        row.problems |= Incomplete;
        row.notes << u"brak imienia"_qs;
    }

    birth::Pesel pesel;
    const QString& p = out[sPesel];
    const bool peselValid = birth::parsePesel(p, pesel);
    // The length is tested first so that a missing or short number gets the note that fits it; the
    // note about the check digit or date is left for numbers of 11 characters.
    if (p.size() != 11) {
        row.problems |= BadPesel;
        row.notes << (p.isEmpty() ? QStringLiteral("brak numeru PESEL")
                                  : u"numer PESEL ma %1 znaków zamiast 11"_qs.arg(p.size()));
    } else if (!peselValid) {
        row.problems |= BadPesel;
        row.notes << u"błędny numer PESEL (cyfra kontrolna lub data)"_qs;
    }
    if (dateBad) {
        row.problems |= BadPesel;
        row.notes << u"nieczytelna data urodzenia „%1”"_qs.arg(dayText);
    }

    if (peselValid) {
        // The student dialog's rules: what is given must agree with the number.
        const birth::PeselAgreement agrees =
            birth::compareWithPesel(pesel, dateRead ? date.day : 0, dateRead ? date.month : 0, out[sRok],
                                    sexKnown ? std::optional<bool>(male) : std::nullopt);
        const birth::Date& pd = pesel.date;
        if (!sexGiven) {
            sexKnown = true;
            male = pesel.male;
            row.derived << u"płeć z numeru PESEL"_qs;
        } else if (!agrees.sex) {
            row.problems |= BadPesel;
            row.notes << u"płeć różni się od numeru PESEL"_qs;
        }
        // Tests the text and not dateRead: the PESEL fills in only a missing date and does not
        // hide an unreadable one.
        if (dayText.isEmpty()) {
            out[sDnia] = birth::dayMonth(pd.day, pd.month);
            row.derived << QStringLiteral("data urodzenia z numeru PESEL");
        } else if (!agrees.dayMonth) {
            row.problems |= BadPesel;
            row.notes << u"data urodzenia różni się od numeru PESEL"_qs;
        }
        // Still empty here only when there was neither a year nor a date with a year in it.
        if (out[sRok].isEmpty()) {
            out[sRok] = QString::number(pd.year);
        } else if (!agrees.year) {
            row.problems |= BadPesel;
            row.notes << u"rok urodzenia różni się od numeru PESEL"_qs;
        }
    }
    if (!sexKnown && !sexGiven) {
        // Neither given nor in a valid PESEL: the first name tells, for the user to confirm.
        if (const std::optional<bool> guess = maleByFirstName(out[sImie])) {
            sexKnown = true;
            male = *guess;
            row.problems |= GuessedSex;
            row.notes << u"płeć odgadnięta z imienia: %1 (sprawdź)"_qs.arg(male ? kMale : kFemale);
        }
    }
    if (sexKnown) {
        out[sPlec] = male ? kMale : kFemale;
    } else {
        row.problems |= Incomplete;
        row.notes << (sexGiven ? u"nieznana płeć „%1”"_qs.arg(given[int(ImportField::Plec)])
                               : u"brak płci"_qs);
    }

    // Text the certificate file cannot hold is named and never stored.
    QStringList all(out.cbegin(), out.cend());
    // All values are tested in one go, and one note names every character that does not fit. Such
    // a row skips the search for tags, which works on the encoded bytes, and gets no key.
    const QString joined = all.join(QString());
    const QString bad = platform::isCp1250Encodable(joined) ? QString() : platform::unencodableCharacters(joined);
    if (!bad.isEmpty()) {
        row.problems |= Unencodable;
        row.notes << u"znaki spoza strony kodowej Windows-1250: %1"_qs.arg(bad);
    } else {
        // Text the readers would take for the file's own frame (a record's header or end, a
        // block's closing tag) would leave a phantom student or a cut record: named with the
        // column it came from, never stored.
        for (int i = 0; i < kStudentFieldCount && !(row.problems & BreaksRecord); ++i) {
            const RecordBreak found = findRecordBreak(platform::toCp1250(out[i]));
            if (!found)
                continue;
            // The given name is put together from two import fields, so a tag in it may come from
            // the second-name column too.
            const auto feeds = [&](ImportField f) {
                return f == kSlots[i].field || (i == sImie && f == ImportField::DrugieImie);
            };
            int column = -1;
            for (int c = 0; c < mapping.size() && c < record.cells.size(); ++c) {
                if (!feeds(mapping[c]))
                    continue;
                // The first column feeding the field is the fallback, used when no single cell
                // holds the whole tag: "</KONIEC DANYCH" and "SWIADECTW>" in two columns mapped to
                // one field become a record end only once joined by the blank. A cell that breaks
                // the record on its own is named instead.
                if (column < 0)
                    column = c;
                if (findRecordBreak(platform::toCp1250(record.cells[c].simplified()))) {
                    column = c;
                    break;
                }
            }
            row.problems |= BreaksRecord;
            row.notes << u"wiersz %1, kolumna %2: %3 – tego nie można zapisać w pliku świadectw"_qs.arg(row.line)
                             .arg(column + 1)
                             .arg(recordBreakText(found));
        }
        // Surname, blank, given name: the same form as StudentData::keyFromFields(). A row whose
        // text cannot be stored keeps an empty key, which makes rebuild() leave it out of the
        // search for duplicates.
        if (!(row.problems & BreaksRecord))
            row.key = platform::toCp1250(out[sNazwisko] + u' ' + out[sImie]);
    }
    return row;
}

// ---------------------------------------------------------------------------------------------
// The import

void StudentImport::setBytes(const QByteArray& bytes)
{
    // Converted before the format is detected, and kept, so that setEncoding() and setSeparator()
    // can parse the same bytes again.
    m_bytes = csv::utf16AsUtf8(bytes);
    m_format = csv::detectFormat(m_bytes);
    reparse();
    const QList<ImportField> guessed = m_mapping;
    // One recognised heading is enough to take the first record as a header. This needs the
    // mapping that reparse() has just guessed, and must be settled before rebuild(), which skips
    // the header row by it.
    m_hasHeader = std::any_of(guessed.cbegin(), guessed.cend(), [](ImportField f) { return f != ImportField::Pomin; });
    rebuild();
}

bool StudentImport::load(const QString& path, int& errorCode, bool& tooLarge)
{
    QByteArray bytes;
    if (!platform::readSmallFile(path, kMaxImportBytes, bytes, errorCode, tooLarge))
        return false;
    setBytes(bytes);
    return true;
}

bool StudentImport::looksBinary() const
{
    // Text files hold no NUL; a workbook (a zip) or a picture does within its first bytes.
    return m_bytes.left(4096).contains('\0');
}

void StudentImport::setEncoding(csv::Encoding encoding)
{
    // The header setting survives a new encoding, but reparse() guesses the columns afresh and
    // drops corrected cells and typed sexes.
    m_format.encoding = encoding;
    reparse();
    rebuild();
}

void StudentImport::setSeparator(QChar separator)
{
    m_format.separator = separator;
    reparse();
    rebuild();
}

void StudentImport::setHasHeader(bool header)
{
    m_hasHeader = header;
    rebuild();
}

void StudentImport::reparse()
{
    m_records = csv::parse(csv::decode(m_bytes, m_format.encoding), m_format.separator, kMaxImportColumns, m_tooWide);
    m_sexTyped.clear(); // the records are new: corrections made to the old ones do not fit
    // A line with too many columns voids the whole parse: no records, no columns and, after the
    // next rebuild(), no rows. m_tooWide keeps the line for the caller.
    if (m_tooWide.line > 0)
        m_records.clear();
    m_columns = 0;
    for (const csv::Record& r : m_records)
        m_columns = std::max(m_columns, int(r.cells.size()));
    guessMapping();
}

QStringList StudentImport::headings() const
{
    return m_hasHeader && !m_records.isEmpty() ? m_records.first().cells : QStringList();
}

void StudentImport::guessMapping()
{
    // Every column starts as skipped, and a field goes to the first column naming it: with two
    // surname headings the second stays skipped. The first record is read this way even when the
    // user has said that it is no header.
    m_mapping = QList<ImportField>(m_columns, ImportField::Pomin);
    if (m_records.isEmpty())
        return;
    // Each field from the first column that names it.
    std::array<bool, kImportFieldCount> taken{};
    const QStringList& first = m_records.first().cells;
    for (int c = 0; c < first.size(); ++c) {
        const ImportField f = guessImportField(first[c]);
        if (f != ImportField::Pomin && !taken[int(f)]) {
            m_mapping[c] = f;
            taken[int(f)] = true;
        }
    }
}

void StudentImport::setMapping(int column, ImportField field)
{
    if (column < 0 || column >= m_columns)
        return;
    m_mapping[column] = field;
    rebuild();
}

void StudentImport::setExistingKeys(QSet<QByteArray> upperKeys)
{
    // The keys must come in already folded by upperAscii(), as readExistingKeys() delivers them,
    // because rebuild() folds only its own side of the comparison.
    m_existing = std::move(upperKeys);
    rebuild();
}

// Makes all rows anew from the records, the mapping and the typed sexes, so no problem bit
// outlives its cause. References into the old rows are invalid afterwards.
void StudentImport::rebuild()
{
    m_rows.clear();
    QHash<QByteArray, int> seen; // upper-cased key -> line of its first row
    for (qsizetype i = m_hasHeader ? 1 : 0; i < m_records.size(); ++i) {
        const csv::Record& r = m_records[i];
        // Rows with nothing in them (a spreadsheet's trailing ";;;;") are no students.
        if (std::all_of(r.cells.cbegin(), r.cells.cend(), [](const QString& c) { return c.trimmed().isEmpty(); }))
            continue;
        const auto typed = m_sexTyped.constFind(int(i));
        ImportRow row = interpretRow(r, m_mapping, typed != m_sexTyped.cend() ? &*typed : nullptr);
        // The index into m_records, header and blank records included, not the place in m_rows:
        // with a header the first student may have record 1. setCell() and setSex() expect this
        // number.
        row.record = int(i);
        if (!row.key.isEmpty()) {
            const QByteArray upper = platform::upperAscii(row.key);
            if (m_existing.contains(upper)) {
                row.problems |= InFile;
                row.notes << u"uczeń „%1” już jest w pliku"_qs.arg(platform::fromCp1250(row.key));
            }
            const auto it = seen.constFind(upper);
            if (it != seen.cend()) {
                row.problems |= Repeated;
                row.notes << u"ten sam uczeń co w wierszu %1"_qs.arg(it.value());
            } else {
                // Only the first row with a key is entered, so a third copy also points to the
                // first one's line. The first row itself is not marked Repeated.
                seen.insert(upper, row.line);
            }
        }
        m_rows << row;
    }
}

void StudentImport::setCell(int record, int column, const QString& text)
{
    if (record < 0 || record >= m_records.size() || column < 0 || column >= m_columns)
        return;
    QStringList& cells = m_records[record].cells;
    // A record may be shorter than the widest one: writing column 3 of a record with two cells
    // first extends it to four.
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
    rebuild();
}

void StudentImport::setSex(int record, const QString& text)
{
    if (record < 0 || record >= m_records.size())
        return;
    // Kept by record index beside the cells, so a sex can be typed even when the file has no
    // column for it. It holds through each rebuild() until the next reparse().
    m_sexTyped.insert(record, text);
    rebuild();
}

int StudentImport::countWith(ImportProblem problem) const
{
    // A row with two problems counts under both, so the counts of the separate problems can add up
    // to more than the rows.
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [&](const ImportRow& r) { return r.problems & problem; }));
}

void StudentImport::setImportAnyway(ImportProblem problem, bool anyway)
{
    if (bNeverImported(problem))
        return; // never stored
    // Only the mask changes. isChosen() reads it at each call, so the rows need no rebuild.
    m_anyway = anyway ? (m_anyway | problem) : (m_anyway & ~unsigned(problem));
}

bool StudentImport::isChosen(const ImportRow& row) const
{
    if (row.problems & kNeverImported)
        return false;
    // Every problem of the row must be let through, not just one: a row both InFile and GuessedSex
    // stays out while only InFile is allowed.
    return (row.problems & ~m_anyway) == 0;
}

int StudentImport::chosenCount() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [&](const ImportRow& r) { return isChosen(r); }));
}

// ---------------------------------------------------------------------------------------------
// Files

bool readExistingKeys(const CertificateFile& file, QSet<QByteArray>& upperKeys)
{
    upperKeys.clear();
    // A file that does not exist yet has no students: an empty set and success, not an error.
    if (!file.exists())
        return true;
    QList<QByteArray> keys;
    int error = 0;
    if (!file.keys(keys, &error)) {
        platform::setLastError(error);
        reportFailure("Błąd otwarcia pliku do odczytu:\n" + file.path() + "\nKod błędu: " + QString::number(error));
        return false;
    }
    for (const QByteArray& key : keys)
        upperKeys.insert(platform::upperAscii(key));
    return true;
}

ImportSize importSize(const StudentImport& import)
{
    // A record is the empty record's frame plus its key (in the header) and its values.
    static const qint64 frame = CurrentRecord().recordBytes({}).size();
    ImportSize size;
    for (const ImportRow& row : import.rows()) {
        if (!import.isChosen(row))
            continue;
        ++size.students;
        // The key counts apart from the values because the name is stored twice: "Kowalska Anna"
        // adds 13 bytes in the header, then 8 and 4 again as surname and given name.
        size.bytes += frame + row.key.size();
        for (const QString& value : row.values)
            size.bytes += platform::toCp1250(value).size();
    }
    return size;
}

QString megabytesText(qint64 bytes)
{
    // Rounded to a tenth of a megabyte (2^20 bytes), never "0,0" for something.
    const qint64 tenths = std::max<qint64>((bytes * 10 + (1 << 19)) >> 20, bytes > 0 ? 1 : 0);
    return QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
}

bool importStudents(const CertificateFile& file, const StudentImport& import, int& added, const Document* schoolTemplate)
{
    added = 0;
    // The new file is written whole beside the old one before it takes its place.
    const qint64 adding = importSize(import).bytes;
    const qint64 present = QFileInfo(file.path()).size(); // 0 when there is none
    qint64 free = 0;
    // When the free space cannot be found out the import goes ahead, and a full disk would then
    // show up as a failed write.
    if (platform::freeSpaceBeside(file.path(), free) && free < present + adding) {
        platform::setLastError(ENOSPC);
        reportFailure(u"Funkcja: bFunImportujUczniow()\n\nZa mało miejsca na dysku, aby zaimportować uczniów.\n"
                      "Potrzeba: %1 MB, wolne: %2 MB\n"_qs.arg(megabytesText(present + adding), megabytesText(free))
                      + file.path() + "\nKod błędu: " + QString::number(ENOSPC)
                      + u"\n\nUczniowie nie zostali zaimportowani."_qs);
        return false;
    }
    // One student for all; the documents stay empty, as for a student added in the dialog.
    StudentData student;
    // Empty, they are the same bytes in every record (some 35 kB): serialised once.
    static const QByteArray documents = CurrentRecord().documentBytes();
    const QList<ImportRow>& rows = import.rows();
    qsizetype next = 0;
    // appendMany() asks for one record at a time. The callback goes on from next, passes over rows
    // not chosen, fills bytes for one student and returns true; false tells that no rows are left.
    // So the records need not all be in memory together.
    const CertificateFile::AppendMany result = file.appendMany([&](QByteArray& bytes) {
        while (next < rows.size()) {
            const ImportRow& row = rows[next++];
            if (!import.isChosen(row))
                continue;
            // All the student's fields are set for each row, empty ones included, so nothing of
            // the previous student carries over in the shared object.
            for (int i = 0; i < kStudentFieldCount; ++i)
                student.setText(kSlots[i].control, platform::toCp1250(row.values[i]));
            student.StudentKey = row.key;
            CurrentRecord::recordBytes(bytes, student, row.key, documents);
            if (schoolTemplate)
                bytes = recordWithSchoolTemplate(bytes, *schoolTemplate, true);
            return true;
        }
        return false;
    });
    if (result.ok()) {
        // Set only on success; after any failure the caller finds the 0 from the start.
        added = result.added;
        return true;
    }
    QString text;
    switch (result.step) {
    case CertificateFile::AppendMany::NotOpenedForWriting:
        text = "Błąd podczas próby otwarcia pliku do zapisu\n" + file.path();
        break;
    case CertificateFile::AppendMany::NotRead:
        text = "Błąd otwarcia pliku do odczytu:\n" + file.path();
        break;
    // Any step other than the two above is reported as a failed write.
    default:
        text = "Błąd podczas próby zapisu pliku\n" + file.path();
        break;
    }
    platform::setLastError(result.error);
    reportFailure("Funkcja: bFunImportujUczniow()\n\n" + text + "\nKod błędu: " + QString::number(result.error)
                  + u"\n\nUczniowie nie zostali zaimportowani."_qs);
    return false;
}
