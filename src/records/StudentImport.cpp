#include "records/StudentImport.h"

#include "records/CurrentRecord.h"
#include "platform/LineFile.h"
#include "program/WorkingCopyInfo.h"
#include "records/RecordFile.h"
#include "platform/FileOps.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace studentfield;

namespace {
// A list of students is a few hundred kilobytes; anything far larger is the wrong file.
constexpr qint64 kMaxImportBytes = 16 << 20;

// The student block's fields, in its order, and the import field that feeds each.
struct StudentSlot {
    const char* control;
    ImportField field;
};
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

// Lower case with the Polish letters on their base letters and everything but letters and
// digits turned into single blanks: "  Data  urodzenia:" and "DATA URODZENIA" read alike.
QString folded(const QString& text)
{
    static const QString from = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"_qs;
    static const QString to = u"acelnoszzACELNOSZZ"_qs;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to[i];
        out += c.isLetterOrNumber() ? c.toLower() : u' ';
    }
    return out.simplified();
}

// ASCII letters only, as the student dialog does: a Polish first letter stays as it is.
QString capitalised(const QString& text)
{
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z')
        return text[0].toUpper() + text.mid(1);
    return text;
}

const QStringList& monthNames()
{
    static const QStringList names = {u"stycznia"_qs, u"lutego"_qs,    u"marca"_qs,    u"kwietnia"_qs,
                                      u"maja"_qs,     u"czerwca"_qs,   u"lipca"_qs,    u"sierpnia"_qs,
                                      u"września"_qs, u"października"_qs, u"listopada"_qs, u"grudnia"_qs};
    return names;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CSV

namespace csv {

Format detectFormat(const QByteArray& bytes)
{
    Format f;
    f.bom = bytes.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    f.encoding = f.bom || !utf8.hasError() ? Encoding::Utf8 : Encoding::Cp1250;
    f.separator = detectSeparator(f.encoding == Encoding::Utf8 ? text : decode(bytes, Encoding::Cp1250));
    return f;
}

QString decode(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::Cp1250)
        return platform::fromCp1250(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QChar detectSeparator(const QString& text)
{
    // The candidate whose first records most often have the same number of cells, more
    // than one; a semicolon (what Polish spreadsheets write) wins a tie.
    static const QChar candidates[] = {u';', u'\t', u','};
    QString head = text.left(64 * 1024);
    QChar best = u';';
    int bestScore = 0;
    for (QChar sep : candidates) {
        QList<Record> records = parse(head, sep);
        if (records.size() > 30)
            records.resize(30);
        QHash<int, int> counts;
        for (const Record& r : records)
            if (r.cells.size() > 1)
                ++counts[r.cells.size()];
        int score = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            score = std::max(score, it.value());
        if (score > bestScore) {
            bestScore = score;
            best = sep;
        }
    }
    return best;
}

QList<Record> parse(const QString& text, QChar separator)
{
    QList<Record> records;
    Record current;
    QString cell;
    int line = 1;
    current.line = 1;
    bool inQuotes = false;
    bool cellStarted = false; // something of the record has been read
    const qsizetype n = text.size();
    auto endCell = [&] {
        current.cells << cell;
        cell.clear();
    };
    auto endRecord = [&] {
        endCell();
        records << current;
        current = Record();
        cellStarted = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == u'"' && cell.isEmpty()) {
            inQuotes = true;
            cellStarted = true;
        } else if (c == separator) {
            endCell();
            cellStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++line;
            if (cellStarted || !cell.isEmpty() || !current.cells.isEmpty())
                endRecord();
            current.line = line;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (cellStarted || !cell.isEmpty() || !current.cells.isEmpty())
        endRecord();
    return records;
}

} // namespace csv

// ---------------------------------------------------------------------------------------------
// Fields and headings

QString importFieldLabel(ImportField field)
{
    switch (field) {
    case ImportField::Pomin: return u"pomiń"_qs;
    case ImportField::Nazwisko: return QStringLiteral("nazwisko");
    case ImportField::Imie: return u"imię"_qs;
    case ImportField::DrugieImie: return u"drugie imię"_qs;
    case ImportField::Plec: return u"płeć"_qs;
    case ImportField::UrodzonyDnia: return QStringLiteral("urodzony dnia");
    case ImportField::UrodzonyRok: return QStringLiteral("urodzony w roku");
    case ImportField::UrodzonyMiasto: return QStringLiteral("urodzony w (miasto)");
    case ImportField::UrodzonyWoj: return u"urodzony (województwo)"_qs;
    case ImportField::NrPesel: return QStringLiteral("numer PESEL");
    case ImportField::NrDziennika: return u"nr ucznia na świadectwie"_qs;
    }
    return {};
}

ImportField guessImportField(const QString& heading)
{
    const QString h = folded(heading);
    if (h.isEmpty())
        return ImportField::Pomin;
    const QStringList words = h.split(u' ');
    auto has = [&](const char* word) { return words.contains(QLatin1String(word)); };
    auto starts = [&](const char* prefix) {
        for (const QString& w : words)
            if (w.startsWith(QLatin1String(prefix)))
                return true;
        return false;
    };
    // Columns about parents, guardians or addresses are not the student's own data.
    if (starts("matk") || starts("ojc") || starts("rodzic") || starts("opiekun") || starts("zamieszk")
        || starts("adres") || starts("meldun") || starts("korespond"))
        return ImportField::Pomin;
    const bool name = has("imie") || has("imiona");
    if (has("pesel"))
        return ImportField::NrPesel;
    if (has("nazwisko"))
        return name ? ImportField::Pomin : ImportField::Nazwisko; // "imię i nazwisko" in one column
    if (name)
        return has("drugie") ? ImportField::DrugieImie : ImportField::Imie;
    if (has("plec"))
        return ImportField::Plec;
    const bool born = starts("urodz") || has("ur");
    if (born && (has("rok") || has("roku")))
        return ImportField::UrodzonyRok;
    if (starts("wojewodztw"))
        return ImportField::UrodzonyWoj;
    if (born && (has("miejsce") || has("miejscowosc") || has("miasto") || has("w")))
        return ImportField::UrodzonyMiasto;
    if (born && (has("data") || has("dnia") || has("dzien")))
        return ImportField::UrodzonyDnia;
    if ((has("nr") || has("numer")) && (has("dzienniku") || has("dziennika") || has("ucznia")))
        return ImportField::NrDziennika;
    return ImportField::Pomin;
}

QString importProblemLabel(ImportProblem problem)
{
    switch (problem) {
    case Incomplete: return u"Brak nazwiska, imienia lub płci"_qs;
    case BadPesel: return u"PESEL brakujący, błędny lub niezgodny z datą urodzenia"_qs;
    case InFile: return u"Uczeń już jest w pliku świadectw"_qs;
    case Repeated: return u"Uczeń powtórzony w importowanym pliku"_qs;
    case Unencodable: return u"Znaki, których nie można zapisać w pliku świadectw"_qs;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Birth data

namespace birth {

bool Date::isValid() const
{
    if (month < 1 || month > 12 || day < 1 || year < 0)
        return false;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > days[month - 1])
        return false;
    if (month == 2 && day == 29 && year != 0)
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return true;
}

QString dayMonth(int day, int month) { return QString::number(day) + u' ' + monthNames()[month - 1]; }

bool parseDate(const QString& text, Date& date)
{
    QString t = text.simplified();
    // A time after the date, as spreadsheets sometimes export it, is dropped.
    static const QRegularExpression time(QStringLiteral("[ T]\\d{1,2}:\\d{2}(:\\d{2})?$"));
    t.remove(time);
    // "03.05.2001 r." and "3 maja 2001r.": the year's abbreviation after its digits.
    static const QRegularExpression yearMark(QStringLiteral("(?<=\\d)\\s*r\\.?$"));
    t.remove(yearMark);
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})[-./](\\d{1,2})[-./](\\d{1,2})$"));
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[-./](\\d{1,2})[-./](\\d{4})$"));
    static const QRegularExpression words(QStringLiteral("^(\\d{1,2})\\s+(\\w+)(?:\\s+(\\d{4}))?$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    Date d;
    QRegularExpressionMatch m;
    if ((m = iso.match(t)).hasMatch()) {
        d = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    } else if ((m = dmy.match(t)).hasMatch()) {
        d = {m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()};
    } else if ((m = words.match(t)).hasMatch()) {
        const int month = monthNames().indexOf(m.captured(2).toLower());
        if (month < 0)
            return false;
        d = {m.captured(3).isEmpty() ? 0 : m.captured(3).toInt(), month + 1, m.captured(1).toInt()};
    } else {
        return false;
    }
    if (!d.isValid())
        return false;
    date = d;
    return true;
}

bool parsePesel(const QString& text, Pesel& pesel)
{
    if (text.size() != 11)
        return false;
    int digit[11];
    for (int i = 0; i < 11; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        digit[i] = text[i].unicode() - u'0';
    }
    static const int weights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += digit[i] * weights[i];
    if ((10 - sum % 10) % 10 != digit[10])
        return false;
    // The century is carried in the month: +80 for 1800s, +0, +20, +40, +60 for 1900s to 2200s.
    int month = digit[2] * 10 + digit[3];
    static const int centuries[] = {1900, 2000, 2100, 2200, 1800};
    const int century = centuries[month / 20];
    month %= 20;
    Date d{century + digit[0] * 10 + digit[1], month, digit[4] * 10 + digit[5]};
    if (!d.isValid())
        return false;
    pesel.date = d;
    pesel.male = digit[9] % 2 == 1;
    return true;
}

} // namespace birth

// ---------------------------------------------------------------------------------------------
// Rows

ImportRow interpretRow(const csv::Record& record, const QList<ImportField>& mapping)
{
    ImportRow row;
    row.line = record.line;
    row.cells = record.cells;

    std::array<QString, kImportFieldCount> given;
    for (int c = 0; c < mapping.size() && c < record.cells.size(); ++c) {
        const ImportField f = mapping[c];
        if (f == ImportField::Pomin)
            continue;
        // One line per value in the file: line breaks inside a quoted cell become blanks.
        const QString v = record.cells[c].simplified();
        QString& slot = given[int(f)];
        if (!v.isEmpty())
            slot = slot.isEmpty() ? v : slot + u' ' + v;
    }
    auto& out = row.values;
    QString imie = given[int(ImportField::Imie)];
    const QString drugie = given[int(ImportField::DrugieImie)];
    if (!drugie.isEmpty())
        imie = imie.isEmpty() ? drugie : imie + u' ' + drugie;
    out[sImie] = capitalised(imie);
    out[sNazwisko] = capitalised(given[int(ImportField::Nazwisko)]);
    out[sMiasto] = given[int(ImportField::UrodzonyMiasto)];
    out[sWoj] = given[int(ImportField::UrodzonyWoj)];
    out[sNr] = given[int(ImportField::NrDziennika)];
    out[sPesel] = given[int(ImportField::NrPesel)];

    // Sex: the usual spellings of registers and spreadsheets.
    const QString sexText = folded(given[int(ImportField::Plec)]);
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
            out[sDnia] = dayText;
            dateBad = true;
        }
    }
    if (!yearText.isEmpty()) {
        out[sRok] = yearText;
    } else if (dateRead && date.year > 0) {
        out[sRok] = QString::number(date.year);
    }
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
        const birth::Date& pd = pesel.date;
        if (!sexGiven) {
            sexKnown = true;
            male = pesel.male;
            row.derived << u"płeć z numeru PESEL"_qs;
        } else if (sexKnown && male != pesel.male) {
            row.problems |= BadPesel;
            row.notes << u"płeć różni się od numeru PESEL"_qs;
        }
        if (dayText.isEmpty()) {
            out[sDnia] = birth::dayMonth(pd.day, pd.month);
            row.derived << QStringLiteral("data urodzenia z numeru PESEL");
        } else if (dateRead && (date.day != pd.day || date.month != pd.month)) {
            row.problems |= BadPesel;
            row.notes << u"data urodzenia różni się od numeru PESEL"_qs;
        }
        if (out[sRok].isEmpty()) {
            out[sRok] = QString::number(pd.year);
        } else if (out[sRok] != QString::number(pd.year)) {
            row.problems |= BadPesel;
            row.notes << u"rok urodzenia różni się od numeru PESEL"_qs;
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
    const QString joined = all.join(QString());
    const QString bad = platform::isCp1250Encodable(joined) ? QString() : platform::unencodableCharacters(joined);
    if (!bad.isEmpty()) {
        row.problems |= Unencodable;
        row.notes << u"znaki spoza strony kodowej Windows-1250: %1"_qs.arg(bad);
    } else {
        row.key = platform::toCp1250(out[sNazwisko] + u' ' + out[sImie]);
    }
    return row;
}

// ---------------------------------------------------------------------------------------------
// The import

void StudentImport::setBytes(const QByteArray& bytes)
{
    m_bytes = bytes;
    m_format = csv::detectFormat(bytes);
    reparse();
    const QList<ImportField> guessed = m_mapping;
    m_hasHeader = std::any_of(guessed.cbegin(), guessed.cend(), [](ImportField f) { return f != ImportField::Pomin; });
    rebuild();
}

bool StudentImport::load(const QString& path, int& errorCode, bool& tooLarge)
{
    tooLarge = false;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errorCode = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        errorCode = errno;
        ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        errorCode = EISDIR;
        ::close(fd);
        return false;
    }
    if (st.st_size > kMaxImportBytes) {
        tooLarge = true;
        ::close(fd);
        return false;
    }
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            errorCode = errno;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
        if (bytes.size() > kMaxImportBytes) { // grew while being read
            tooLarge = true;
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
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
    m_records = csv::parse(csv::decode(m_bytes, m_format.encoding), m_format.separator);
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
    m_existing = std::move(upperKeys);
    rebuild();
}

void StudentImport::rebuild()
{
    m_rows.clear();
    QHash<QByteArray, int> seen; // upper-cased key -> line of its first row
    for (qsizetype i = m_hasHeader ? 1 : 0; i < m_records.size(); ++i) {
        const csv::Record& r = m_records[i];
        // Rows with nothing in them (a spreadsheet's trailing ";;;;") are no students.
        if (std::all_of(r.cells.cbegin(), r.cells.cend(), [](const QString& c) { return c.trimmed().isEmpty(); }))
            continue;
        ImportRow row = interpretRow(r, m_mapping);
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
                seen.insert(upper, row.line);
            }
        }
        m_rows << row;
    }
}

int StudentImport::countWith(ImportProblem problem) const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [&](const ImportRow& r) { return r.problems & problem; }));
}

void StudentImport::setImportAnyway(ImportProblem problem, bool anyway)
{
    if (problem == Unencodable)
        return; // never stored
    m_anyway = anyway ? (m_anyway | problem) : (m_anyway & ~unsigned(problem));
}

bool StudentImport::isChosen(const ImportRow& row) const
{
    if (row.problems & Unencodable)
        return false;
    return (row.problems & ~m_anyway) == 0;
}

int StudentImport::chosenCount() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [&](const ImportRow& r) { return isChosen(r); }));
}

// ---------------------------------------------------------------------------------------------
// Files

bool bFunWczytajKlucze(QSet<QByteArray>& upperKeys)
{
    upperKeys.clear();
    const QString path = strFunSciezkaKopiiRoboczej();
    if (!platform::fileExists(path))
        return true;
    platform::LineReader in(1 << 20);
    if (!in.open(path)) {
        platform::setLastError(in.error());
        reportFailure("Błąd otwarcia pliku do odczytu:\n" + path + "\nKod błędu: " + QString::number(in.error()));
        return false;
    }
    QByteArrayView line;
    while (in.nextLineContaining(kRecordHeaderPrefix, false, line))
        upperKeys.insert(platform::upperAscii(headerKey(line)));
    if (in.error()) {
        platform::setLastError(in.error());
        reportFailure("Błąd otwarcia pliku do odczytu:\n" + path + "\nKod błędu: " + QString::number(in.error()));
        return false;
    }
    return true;
}

bool bFunImportujUczniow(const StudentImport& import, int& added)
{
    added = 0;
    const QString path = strFunSciezkaKopiiRoboczej();
    auto fail = [&](const QString& text, int error) {
        platform::setLastError(error);
        reportFailure("Funkcja: bFunImportujUczniow()\n\n" + text + "\nKod błędu: " + QString::number(error)
                      + u"\n\nUczniowie nie zostali zaimportowani."_qs);
        return false;
    };

    vFunOznaczZmianeKopiiRoboczej(); // a crash from here on leaves the changes to recover
    platform::ReplaceFile out(path);
    if (!out.open())
        return fail("Błąd podczas próby otwarcia pliku do zapisu\n" + path, out.error());

    // The records already there, byte for byte; a last line without its end gets one, as an
    // append would give it.
    const int in = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0 && errno != ENOENT)
        return fail("Błąd otwarcia pliku do odczytu:\n" + path, errno);
    char last = '\n';
    if (in >= 0) {
        static constexpr qsizetype kBlock = 1 << 20;
        QByteArray buffer(kBlock, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), kBlock);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                const int e = errno;
                ::close(in);
                return fail("Błąd otwarcia pliku do odczytu:\n" + path, e);
            }
            if (n == 0)
                break;
            last = buffer.at(qsizetype(n) - 1);
            if (!out.write(buffer.constData(), n))
                break;
        }
        ::close(in);
    }
    if (last != '\n')
        out.write("\r\n", 2);

    // One record object for all: the documents stay empty, as for a student added in the dialog.
    CurrentRecord record;
    StudentData& student = record.student;
    int count = 0;
    for (const ImportRow& row : import.rows()) {
        if (!import.isChosen(row))
            continue;
        for (int i = 0; i < kStudentFieldCount; ++i)
            student.setText(kSlots[i].control, platform::toCp1250(row.values[i]));
        student.StudentKey = row.key;
        if (!out.write(record.recordBytes(row.key)))
            break;
        ++count;
    }
    if (!out.commit())
        return fail("Błąd podczas próby zapisu pliku\n" + path, out.error());
    added = count;
    return true;
}
