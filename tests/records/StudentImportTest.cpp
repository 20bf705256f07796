/*
 * Checks how a class list in CSV form becomes student records, from raw bytes to the bytes of the
 * working copy. Setting the bytes splits them into records, finds the heading row and maps the
 * columns; each record is then interpreted into values, problem bits and notes, and the problems
 * decide which rows importStudents appends. The early tests look at single steps, the middle ones
 * compare written files byte for byte and force writes to fail, and the last ones cover guessing
 * the sex and correcting cells in the preview. Expected records are built through CurrentRecord,
 * so the import is measured against the same code that writes a student's record elsewhere.
 */
#include "TestEnvironment.h"

#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentImport.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testenv;

namespace {

QByteArray cp(const QString& s) { return platform::toCp1250(s); }
QByteArray utf8(const QString& s) { return s.toUtf8(); }

// The same file that CertificateFile::workingCopy() refers to, given as a path for reading and
// writing its bytes directly.
QString workingCopy() { return strFunSciezkaKopiiRoboczej(); }

// Skips the disk: setBytes alone detects the encoding, the separator and the headings, so the
// tests can pass UTF-8 or Windows-1250 text, with commas or semicolons, without further settings.
StudentImport importOf(const QByteArray& bytes)
{
    StudentImport im;
    im.setBytes(bytes);
    return im;
}

// The student block's values of a row, as "Nazwisko|Imię|płeć|dnia|rok|miasto|woj|nr|PESEL".
QString valuesOf(const ImportRow& r)
{
    // The values are stored in the order of the fields in the file's student block, with the given
    // name at 0, the sex at 2, the surname at 7 and the PESEL at 8. This puts them into an order
    // that is easier to read in the table of cases.
    const auto& v = r.values;
    return QStringList{v[7], v[0], v[2], v[1], v[3], v[4], v[5], v[6], v[8]}.join(u'|');
}

} // namespace

TEST(StudentImport, LoadingTellsWhatIsNoList)
{
    StudentImport im;
    int error = 0;
    // Starts as true so that the check for false proves that load sets it even when it fails.
    bool tooLarge = true;
    EXPECT_FALSE(im.load(root() + "/brak.csv", error, tooLarge));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(tooLarge);
    // A folder can be named but not read as a file, so the error is that of reading a directory.
    EXPECT_FALSE(im.load(root(), error, tooLarge));
    EXPECT_EQ(error, EISDIR);

    // A workbook saved as it is, not as CSV.
    writeFile(root() + "/klasa.xlsx", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(100, '\0'));
    // Loading a workbook succeeds, because its bytes can be read; a caller has to ask looksBinary
    // afterwards to turn it down.
    ASSERT_TRUE(im.load(root() + "/klasa.xlsx", error, tooLarge));
    EXPECT_TRUE(im.looksBinary());
    writeFile(root() + "/klasa.csv", utf8(u"Nazwisko;Imię\nNowak;Jan\n"_qs));
    ASSERT_TRUE(im.load(root() + "/klasa.csv", error, tooLarge));
    EXPECT_FALSE(im.looksBinary());
    EXPECT_EQ(im.rows().size(), 1);
}

TEST(StudentImport, ColumnHeadingsAreGuessed)
{
    // Case, surplus spaces, a closing colon and missing Polish marks do not matter, so "PLEC" is
    // read as "Płeć". A heading that merely contains a known word is not enough: "Imię matki" has
    // to be skipped, or the mother's name would end up as the student's.
    const QList<QPair<QString, ImportField>> cases = {
        {u"Nazwisko"_qs, ImportField::Nazwisko},
        {u"  NAZWISKO  "_qs, ImportField::Nazwisko},
        {u"Imię"_qs, ImportField::Imie},
        {u"imie"_qs, ImportField::Imie},
        {u"Imiona"_qs, ImportField::Imie},
        {u"Drugie imię"_qs, ImportField::DrugieImie},
        {u"PESEL"_qs, ImportField::NrPesel},
        {u"Nr PESEL"_qs, ImportField::NrPesel},
        {u"Data urodzenia"_qs, ImportField::UrodzonyDnia},
        {u"data  URODZENIA:"_qs, ImportField::UrodzonyDnia},
        {u"Miejsce urodzenia"_qs, ImportField::UrodzonyMiasto},
        {u"Rok urodzenia"_qs, ImportField::UrodzonyRok},
        {u"Województwo urodzenia"_qs, ImportField::UrodzonyWoj},
        {u"Płeć"_qs, ImportField::Plec},
        {u"PLEC"_qs, ImportField::Plec},
        {u"Nr w dzienniku"_qs, ImportField::NrDziennika},
        {u"Numer w dzienniku"_qs, ImportField::NrDziennika},
        // what is not the student's own, or not one field
        {u"Imię matki"_qs, ImportField::Pomin},
        {u"Nazwisko ojca"_qs, ImportField::Pomin},
        {u"Województwo zamieszkania"_qs, ImportField::Pomin},
        {u"Imię i nazwisko"_qs, ImportField::Pomin},
        {u"Lp."_qs, ImportField::Pomin},
        {u"Klasa"_qs, ImportField::Pomin},
        {u""_qs, ImportField::Pomin},
    };
    for (const auto& [heading, field] : cases)
        EXPECT_EQ(guessImportField(heading), field) << heading.toStdString();

    // A heading row sets the mapping and is no student; each field from its first column.
    StudentImport im = importOf(utf8(u"Lp;Nazwisko;Imię;Imiona;PESEL\n1;Nowak;Jan;Jan Piotr;01250312356\n"_qs));
    EXPECT_TRUE(im.hasHeader());
    EXPECT_EQ(im.mapping(0), ImportField::Pomin);
    EXPECT_EQ(im.mapping(1), ImportField::Nazwisko);
    EXPECT_EQ(im.mapping(2), ImportField::Imie);
    EXPECT_EQ(im.mapping(3), ImportField::Pomin);
    ASSERT_EQ(im.rows().size(), 1);
    EXPECT_EQ(im.rows()[0].line, 2);
    // Without headings nothing is mapped and the first line is a student.
    StudentImport bare = importOf("Nowak;Jan\nKowal;Ewa\n");
    // With no known heading the first line must not be swallowed, so both lines count as students
    // and the user has to map the columns.
    EXPECT_FALSE(bare.hasHeader());
    EXPECT_EQ(bare.rows().size(), 2);
    EXPECT_EQ(bare.mapping(0), ImportField::Pomin);
}

TEST(StudentImport, RowsAreCompletedAndCheckedAsTheDialogWould)
{
    // Columns: Nazwisko;Imię;Drugie imię;Płeć;Data urodzenia;Rok;Miejsce;Województwo;PESEL;Nr
    const QList<ImportField> mapping = {ImportField::Nazwisko,     ImportField::Imie,        ImportField::DrugieImie,
                                        ImportField::Plec,         ImportField::UrodzonyDnia, ImportField::UrodzonyRok,
                                        ImportField::UrodzonyMiasto, ImportField::UrodzonyWoj, ImportField::NrPesel,
                                        ImportField::NrDziennika};
    struct Case {
        const char* name;
        QString line;
        QString values; // Nazwisko|Imię|płeć|dnia|rok|miasto|woj|nr|PESEL
        // Bits of ImportProblem joined with |, compared as a whole, so an unexpected extra problem
        // fails the case too.
        unsigned problems;
    };
    // PESEL 01250312356 begins with year 01, month 25 and day 03; 20 added to the month means the
    // 2000s, so it gives 3 May 2001. Its tenth digit, 5, is odd and so means a man. In 99051212342
    // the month is a plain 05 and the tenth digit is 4, which gives a woman born on 12 May 1999.
    // Empty cells are filled from the number, but a value that was typed stays, and a disagreement
    // is only marked as BadPesel. A missing PESEL gets the same mark.
    const QList<Case> cases = {
        {"everything given", u"Nowak;Jan;;M;2001-05-03;;Kraków;małopolskie;01250312356;7"_qs,
         u"Nowak|Jan|mężczyzna|3 maja|2001|Kraków|małopolskie|7|01250312356"_qs, 0},
        {"derived from PESEL, names capitalised", u"nowak;ewa;;;;;;;99051212342;"_qs,
         u"Nowak|Ewa|kobieta|12 maja|1999||||99051212342"_qs, 0},
        {"a Polish first letter stays small", u"łęcka;ćma;;K;;;;;99051212342;"_qs,
         u"łęcka|ćma|kobieta|12 maja|1999||||99051212342"_qs, 0},
        {"second given name, spaces trimmed", u"  Nowak ; Jan ;Piotr;mężczyzna;3 maja 2001;;;;01250312356;"_qs,
         u"Nowak|Jan Piotr|mężczyzna|3 maja|2001||||01250312356"_qs, 0},
        {"day and month kept, year column", u"Nowak;Jan;;m;3 maja;2001;;;01250312356;"_qs,
         u"Nowak|Jan|mężczyzna|3 maja|2001||||01250312356"_qs, 0},
        {"no surname", u";Jan;;M;;;;;01250312356;"_qs, u"|Jan|mężczyzna|3 maja|2001||||01250312356"_qs, Incomplete},
        {"no sex and no PESEL: guessed from the name", u"Nowak;Jan;;;03.05.2001;;;;;"_qs,
         u"Nowak|Jan|mężczyzna|3 maja|2001||||"_qs, GuessedSex | BadPesel},
        {"no sex, no PESEL, no name", u"Nowak;;;;03.05.2001;;;;;"_qs, u"Nowak|||3 maja|2001||||"_qs,
         Incomplete | BadPesel},
        {"unknown sex", u"Nowak;Jan;;X;;;;;01250312356;"_qs, u"Nowak|Jan||3 maja|2001||||01250312356"_qs,
         Incomplete},
        {"wrong check digit", u"Nowak;Jan;;M;03.05.2001;;;;01250312350;"_qs,
         u"Nowak|Jan|mężczyzna|3 maja|2001||||01250312350"_qs, BadPesel},
        {"date differs from PESEL", u"Nowak;Jan;;M;04.05.2001;;;;01250312356;"_qs,
         u"Nowak|Jan|mężczyzna|4 maja|2001||||01250312356"_qs, BadPesel},
        {"sex differs from PESEL", u"Nowak;Jan;;K;;;;;01250312356;"_qs,
         u"Nowak|Jan|kobieta|3 maja|2001||||01250312356"_qs, BadPesel},
        {"year differs from PESEL", u"Nowak;Jan;;M;;2002;;;01250312356;"_qs,
         u"Nowak|Jan|mężczyzna|3 maja|2002||||01250312356"_qs, BadPesel},
        {"unreadable date kept as typed", u"Nowak;Jan;;M;wiosna;;;;01250312356;"_qs,
         u"Nowak|Jan|mężczyzna|wiosna|2001||||01250312356"_qs, BadPesel},
        {"a line break inside a cell", u"Nowak;Jan;;M;;;Nowy\nSącz;;01250312356;"_qs,
         u"Nowak|Jan|mężczyzna|3 maja|2001|Nowy Sącz|||01250312356"_qs, 0},
        {"ő is a Windows-1250 letter", u"Kőrösi;Anna;;K;;;;;99051212342;"_qs,
         u"Kőrösi|Anna|kobieta|12 maja|1999||||99051212342"_qs, 0},
        {"ø is not", u"Søren;Anna;;K;;;;;99051212342;"_qs, u"Søren|Anna|kobieta|12 maja|1999||||99051212342"_qs,
         Unencodable},
        {"angle brackets are text", u"Nowak;Jan;;M;;;Szkoła <Medyk> > x;;01250312356;"_qs,
         u"Nowak|Jan|mężczyzna|3 maja|2001|Szkoła <Medyk> > x|||01250312356"_qs, 0},
        {"a record header in a cell", u"X<DANE SWIADECTW DLA: Fantom Ktos>;Jan;;M;;;;;01250312356;"_qs,
         u"X<DANE SWIADECTW DLA: Fantom Ktos>|Jan|mężczyzna|3 maja|2001||||01250312356"_qs, BreaksRecord},
        {"a record end made of two given names", u"Nowak;</KONIEC DANYCH;SWIADECTW>;M;;;;;01250312356;"_qs,
         u"Nowak|</KONIEC DANYCH SWIADECTW>|mężczyzna|3 maja|2001||||01250312356"_qs, BreaksRecord},
        {"a NUL", QStringLiteral("Nowak;Jan;;M;;;Kra%1ków;;01250312356;").arg(QChar(0)),
         QStringLiteral("Nowak|Jan|mężczyzna|3 maja|2001|Kra%1ków|||01250312356").arg(QChar(0)), BreaksRecord},
    };
    for (const Case& c : cases) {
        csv::Record record;
        // The cells are split directly, without the CSV reader, so a line break stays inside its
        // cell and interpretRow has to turn it into a space.
        record.cells = c.line.split(u';');
        const ImportRow row = interpretRow(record, mapping);
        EXPECT_EQ(valuesOf(row), c.values) << c.name;
        EXPECT_EQ(row.problems, c.problems) << c.name << ": " << row.notes.join(u"; "_qs).toStdString();
        // Holds in both directions: a row with a problem says why, and a row without one has no
        // note.
        EXPECT_EQ(row.notes.isEmpty(), row.problems == 0) << c.name; // every mark has its reason
    }
    // The unencodable characters are named, the key is not made.
    csv::Record bad;
    // The euro sign does exist in Windows-1250, so ø is the character that makes this row
    // unencodable.
    bad.cells = u"Søren;Anna€;;K;;;;;99051212342;"_qs.split(u';');
    const ImportRow row = interpretRow(bad, mapping);
    EXPECT_TRUE(row.notes.join(u' ').contains(u"ø"_qs));
    // A key consists of Windows-1250 bytes, so a name that cannot be written in them gets none and
    // cannot be compared with other students.
    EXPECT_TRUE(row.key.isEmpty());

    // Text the file would misread is named with its row and column, and makes no key.
    csv::Record phantom;
    // The line number set here comes back in the note as "wiersz 4". Columns are counted from 1
    // there, so the cell at index 6 is "kolumna 7".
    phantom.line = 4;
    phantom.cells = u"Nowak;Jan;;M;;;</DANE UCZNIA SZKOLY POLICEALNEJ>;;01250312356;"_qs.split(u';');
    const ImportRow broken = interpretRow(phantom, mapping);
    EXPECT_EQ(broken.notes, QStringList{u"wiersz 4, kolumna 7: znacznik pliku świadectw „</DANE UCZNIA SZKOLY "
                                        "POLICEALNEJ>” – tego nie można zapisać w pliku świadectw"_qs});
    EXPECT_TRUE(broken.key.isEmpty());
}

TEST(StudentImport, DuplicatesAndChoicesDecideWhatIsImported)
{
    const QString text = u"Nazwisko;Imię;Płeć;PESEL\n"
                         "Nowak;Jan;M;01250312356\n"      // already in the file (other case)
                         "Kowal;Ewa;K;99051212342\n"      // fine
                         ";;;\n"                          // blank: no student
                         "kowal;Ewa;K;99051212342\n"      // twice in the import
                         "Zając;Ola;K;99051212340\n"      // wrong check digit
                         "Søren;Ola;K;99051212342\n"      // unencodable
                         "Ola;X<DANE SWIADECTW DLA: Fantom Ktos>;K;99051212342\n"_qs;
    StudentImport im = importOf(utf8(text));
    // Keys are compared in capitals, so "Nowak Jan" from the list meets "NOWAK JAN" from the file.
    im.setExistingKeys({"NOWAK JAN"});
    // Seven lines follow the heading, and the blank one makes no row.
    ASSERT_EQ(im.rows().size(), 6);
    EXPECT_EQ(im.rows()[5].problems, unsigned(BreaksRecord));
    EXPECT_EQ(im.rows()[0].problems, unsigned(InFile));
    EXPECT_EQ(im.rows()[1].problems, 0u);
    // Only the later of two equal names is marked, so the first Kowal remains importable. Its line
    // is 5, as the heading and the blank line are counted too.
    EXPECT_EQ(im.rows()[2].problems, unsigned(Repeated));
    EXPECT_EQ(im.rows()[2].line, 5);
    EXPECT_EQ(im.rows()[3].problems, unsigned(BadPesel));
    EXPECT_EQ(im.rows()[4].problems, unsigned(Unencodable));
    // Without any permission only the row free of problems is chosen, which is the first Kowal.
    EXPECT_EQ(im.chosenCount(), 1);

    for (ImportProblem p : kImportProblems)
        im.setImportAnyway(p, true);
    // These are Nowak, both Kowal rows and Zając. Permission cannot help the last two rows,
    // because their text could not be written or would be misread as record structure.
    EXPECT_EQ(im.chosenCount(), 4); // never the unencodable row, nor the phantom header
    EXPECT_FALSE(im.isChosen(im.rows()[4]));
    EXPECT_FALSE(im.isChosen(im.rows()[5]));
    im.setImportAnyway(InFile, false);
    // Taking the permission for InFile back drops Nowak alone.
    EXPECT_EQ(im.chosenCount(), 3);
}

namespace {
// The record that the student dialog appends for a new student with these data.
QByteArray dialogRecord(const QString& surname, const QString& given, const QString& sex, const char* day,
                        const char* year, const QString& town, const QString& voivodeship, const char* nr,
                        const char* pesel)
{
    // The fields are set as Windows-1250 bytes, the way the file holds them, and the header gets
    // "surname given" as its name.
    CurrentRecord r;
    StudentData& s = r.student;
    s.setText(studentfield::Nazwisko, cp(surname));
    s.setText(studentfield::Imie, cp(given));
    s.setText(studentfield::Plec, cp(sex));
    s.setText(studentfield::UrodzonyDnia, cp(QString::fromUtf8(day)));
    s.setText(studentfield::UrodzonyRok, year);
    s.setText(studentfield::UrodzonyMiasto, cp(town));
    s.setText(studentfield::UrodzonyWoj, cp(voivodeship));
    s.setText(studentfield::NrDziennika, nr);
    s.setText(studentfield::NrPesel, pesel);
    return r.recordBytes(cp(surname + u' ' + given));
}
} // namespace

TEST(StudentImport, WritesTheRecordsTheStudentDialogWould)
{
    // A working copy made elsewhere: its last line has no line end.
    const QByteArray before = dialogRecord(u"Adamska"_qs, u"Ola"_qs, u"kobieta"_qs, "1 maja", "2000", u"Kraków"_qs,
                                           u"małopolskie"_qs, "1", "00210112345");
    // Two bytes, the final line end, are cut off. The expected content below begins with the uncut
    // text, so the import has to supply the missing line end before it appends; otherwise the
    // first new header would be glued to the last old line.
    writeFile(workingCopy(), before.chopped(2));

    // A register's export: Windows-1250, semicolons, quotes, its own column order.
    const QByteArray csvBytes = cp(u"\"Nr w dzienniku\";\" PESEL \";\"IMIĘ\";\"nazwisko\";\"Data urodzenia\";"
                                   "\"Miejsce urodzenia\";\"Województwo\";\"Imię ojca\"\r\n"
                                   "2;01250312356;jan;Nowak;2001-05-03;\"Nowy Sącz\";małopolskie;Adam\r\n"
                                   "3;99051212342;Żaneta;\"Kowalska-Łęcka\";12.05.1999;Łódź;łódzkie;\"Jan \"\"Janek\"\"\"\r\n"_qs);
    // The bytes are Windows-1250 and nothing says so, so the encoding has to be recognised. The
    // heading " PESEL " has spaces inside its quotes, and the father's name column must be
    // ignored.
    StudentImport im = importOf(csvBytes);
    QSet<QByteArray> keys;
    // Reads the names already in the file; without this step the import would not know about
    // students who are there.
    ASSERT_TRUE(readExistingKeys(CertificateFile::workingCopy(), keys));
    EXPECT_EQ(keys, QSet<QByteArray>{"ADAMSKA OLA"});
    im.setExistingKeys(keys);
    // Starts at -1 so that the 2 below has to come from the import.
    int added = -1;
    ASSERT_TRUE(importStudents(CertificateFile::workingCopy(), im, added));
    EXPECT_EQ(added, 2);

    // The list has no column for the sex, so "mężczyzna" and "kobieta" come from the PESEL
    // numbers. The small "jan" becomes "Jan", and both dates, although written differently, take
    // the form "3 maja" and "12 maja".
    const QByteArray expected = before
        + dialogRecord(u"Nowak"_qs, u"Jan"_qs, u"mężczyzna"_qs, "3 maja", "2001", u"Nowy Sącz"_qs, u"małopolskie"_qs,
                       "2", "01250312356")
        + dialogRecord(u"Kowalska-Łęcka"_qs, u"Żaneta"_qs, u"kobieta"_qs, "12 maja", "1999", u"Łódź"_qs,
                       u"łódzkie"_qs, "3", "99051212342");
    EXPECT_EQ(readFile(workingCopy()), expected);

    // The student part of the first imported record, line by line as the file holds it.
    const QByteArray studentPart = cp1250Lines(u"<DANE SWIADECTW DLA: Nowak Jan>\n"
                                               "\t<DANE UCZNIA SZKOLY POLICEALNEJ>\n"
                                               "\t\t<Imie_DATA_EDIT>Jan\n"
                                               "\t\t<UrodzonyDnia_DATA_EDIT>3 maja\n"
                                               "\t\t<Plec_DATA_COMBOBOX>mężczyzna\n"
                                               "\t\t<UrodzonyRok_DATA_COMBOBOX>2001\n"
                                               "\t\t<UrodzonyMiasto_DATA_COMBOBOX>Nowy Sącz\n"
                                               "\t\t<UrodzonyWoj_DATA_COMBOBOX>małopolskie\n"
                                               "\t\t<NrDziennika_DATA_EDIT>2\n"
                                               "\t\t<Nazwisko_DATA_EDIT>Nowak\n"
                                               "\t\t<NrPesel_DATA_EDIT>01250312356\n"
                                               "\t</DANE UCZNIA SZKOLY POLICEALNEJ>\n"
                                               "\t<KONIEC SZKOLY POLICEALNEJ>\n"_qs);
    // The imported part starts exactly where the old text with its line end restored stops, hence
    // the offset before.size(). This spells the lines out, so an error shared by the import and
    // dialogRecord would still show.
    EXPECT_EQ(readFile(workingCopy()).mid(before.size(), studentPart.size()), studentPart);
}

namespace {
// Sets the immutable flag of a folder (root writes into a read-only folder all the same);
// false when the file system or the process cannot.
bool setImmutable(const QString& dir, bool on)
{
    // A folder can only be opened for reading, which is enough for the ioctl calls; O_DIRECTORY
    // refuses anything that is not a folder.
    const int fd = ::open(dir.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The flags are read first and changed in one bit, so that the folder's other attributes
        // survive both setting and clearing.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

StudentImport twoStudents()
{
    // Both PESEL numbers are valid and supply the sex, so both rows are chosen without any
    // permission and a successful import adds 2.
    return importOf(utf8(u"Nazwisko,Imię,PESEL\nNowak,Jan,01250312356\nKowal,Ewa,99051212342\n"_qs));
}
} // namespace

TEST(StudentImport, AFailedWriteLeavesTheWorkingCopyAsItWas)
{
    // Forty records give the old file some size, since the limit below is half of it: a copy that
    // has to hold the old text cannot be finished under it.
    QByteArray before;
    for (int i = 0; i < 40; ++i)
        before += dialogRecord(u"Uczeń"_qs, QString::number(i), u"kobieta"_qs, "1 maja", "2000", {}, {}, "1",
                               "00210112345");
    writeFile(workingCopy(), before);
    const QString folder = QFileInfo(workingCopy()).absolutePath();
    StudentImport im = twoStudents();
    int added = -1;

    {   // A full disk: the new copy cannot be written whole.
        struct rlimit old;
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Going over the file size limit raises SIGXFSZ, which would end the whole test program by
        // default. With the signal ignored, the write fails with an error code instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered; the hard one stays, so the process may raise the limit
        // back afterwards.
        small.rlim_cur = before.size() / 2;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = importStudents(CertificateFile::workingCopy(), im, added);
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The limit and the handler are put back before anything is checked, since they apply to
        // the whole process and would affect later tests.
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(ok);
    }
    // It was -1 before, so a failed import does set the count, to 0.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(readFile(workingCopy()), before);
    ASSERT_FALSE(messages().shown().isEmpty());
    EXPECT_EQ(messages().shown().last().caption, u"Błąd"_qs);
    // 27 is EFBIG on Linux, the error of a write beyond the size limit, so the message carries the
    // real cause.
    EXPECT_TRUE(messages().shown().last().text.contains(u"Kod błędu: 27"_qs)) << messages().shown().last().text.toStdString();
    // The filter matches any name containing that text, hidden files included. Finding only the
    // working copy itself means that no half-written copy was left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(u"data_temp.tmp"_qs),
              QStringList{QFileInfo(workingCopy()).fileName()});

    // A data folder that cannot be written to.
    messages().clear();
    ::chmod(folder.toLocal8Bit().constData(), 0555);
    bool immutable = false;
    // For root access() reports the folder as writable despite mode 0555, so the immutable flag is
    // tried as a second way to block writing.
    if (::access(folder.toLocal8Bit().constData(), W_OK) == 0) // root: permissions do not stop it
        immutable = setImmutable(folder, true);
    const bool readOnly = ::access(folder.toLocal8Bit().constData(), W_OK) != 0 || immutable;
    // If the folder could not be blocked, the import is not run at all, because it would succeed
    // and change the working copy.
    const bool ok = readOnly ? importStudents(CertificateFile::workingCopy(), im, added) : false;
    // The flag has to go before the mode is changed, as an immutable folder refuses chmod too.
    // Both are undone before the skip below leaves the test.
    if (immutable)
        setImmutable(folder, false);
    ::chmod(folder.toLocal8Bit().constData(), 0755);
    if (!readOnly)
        GTEST_SKIP() << "this file system lets the process write into any folder";
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(workingCopy()), before);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown()[0].text.contains(workingCopy()));

    // And once the folder is writable again the same import goes through.
    ASSERT_TRUE(importStudents(CertificateFile::workingCopy(), im, added));
    EXPECT_EQ(added, 2);
}

// FAULT: 100,000 rows wrote gigabytes without a word. The size an import announces is the
// size it writes, and a disk without room for the new file beside the old one is told
// before anything is written.
TEST(StudentImport, TheSizeSaidIsWrittenAndAFullDiskIsToldFirst)
{
    // The numbers 0 to 29 in the surname give every row a key of its own, so none of them counts
    // as repeated.
    QString csvText = u"Nazwisko;Imię;Płeć;Miejsce urodzenia\n"_qs;
    for (int i = 0; i < 30; ++i)
        csvText += u"Zając%1;Łucja;K;Gdańsk\n"_qs.arg(i);
    StudentImport im = importOf(utf8(csvText));
    // The list has no PESEL column, which marks every row as BadPesel; without this permission
    // nothing would be chosen and the size would cover no students.
    im.setImportAnyway(BadPesel, true);
    const ImportSize size = importSize(im);
    EXPECT_EQ(size.students, 30);
    int added = 0;
    ASSERT_TRUE(importStudents(CertificateFile::workingCopy(), im, added));
    // Nothing was put into the working copy beforehand, so the size of the whole file is the size
    // of the import.
    EXPECT_EQ(QFileInfo(workingCopy()).size(), size.bytes);

    // A megabyte is 1048576 bytes here, and 0.15 of it is 157286.4, so 157286 still rounds to 0,1
    // and 157287 to 0,2. A single byte shows as 0,1 and not as 0,0, which is kept for nothing at
    // all. The last value needs qint64, because 3570 shifted by 20 bits does not fit in an int.
    const struct {
        qint64 bytes;
        const char* text;
    } megabytes[] = {{0, "0,0"}, {1, "0,1"}, {157286, "0,1"}, {157287, "0,2"}, {qint64(3570) << 20, "3570,0"}};
    for (const auto& m : megabytes)
        EXPECT_EQ(megabytesText(m.bytes), QString::fromLatin1(m.text)) << m.bytes;

    // A folder on a small disk of its own (half a megabyte; only where the test may mount one).
    const QString small = root() + "/maly";
    ASSERT_TRUE(QDir().mkpath(small));
    // Mounting usually needs root. Any result other than 0, also when mount cannot be started,
    // skips the rest; the checks above have already run by then.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=512k", "tmpfs", small}) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString target = small + "/klasa.tlmr";
    writeFile(target, "");
    messages().clear();
    // The case relies on 30 records needing more than 512 KiB. If records become much smaller, the
    // list has to grow or the disk has to shrink.
    const bool ok = importStudents(CertificateFile(target), im, added);
    // The target must be read before the unmount, which discards everything on the tmpfs, and the
    // unmount comes before the checks so that a failing one cannot leave the disk mounted.
    const QByteArray after = readFile(target);
    QProcess::execute("umount", {small});
    EXPECT_FALSE(ok);
    EXPECT_TRUE(after.isEmpty());
    ASSERT_EQ(messages().shown().size(), 1);
    // The text stops before the amount of free space, which depends on the file system, while the
    // space needed must agree with what importSize announced.
    EXPECT_TRUE(messages().shown().first().text.contains(
        u"Za mało miejsca na dysku, aby zaimportować uczniów.\nPotrzeba: %1 MB, wolne: "_qs.arg(megabytesText(size.bytes))))
        << messages().shown().first().text.toStdString();
}

TEST(StudentImport, TheSexOfAPolishFirstNameIsGuessedWithItsExceptions)
{
    // An empty optional stands for no guess, which is expected only where there is no name. The
    // first of several names decides, so "Jerzy Anna" is male. A final a suggests a woman, with
    // exceptions both ways: "Kuba" and "Kosma" are men, "Noemi" and "Nel" are women.
    const struct {
        const char* name;
        std::optional<bool> male;
    } cases[] = {
        {"Anna", false},       {"Zofia Maria", false}, {"Jan", true},          {"Jerzy Anna", true},
        {"ANNA-Maria", false}, {"Kuba", true},         {"Barnaba", true},      {"Bonawentura", true},
        {"Kosma", true},       {"Beatrycze", false},   {"Noemi", false},       {"Nel", false},
        {"", std::nullopt},    {"  ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maleByFirstName(QString::fromUtf8(c.name)), c.male) << c.name;
}

TEST(StudentImport, CorrectionsInThePreviewAreReadAsTheFilesOwnCells)
{
    StudentImport im;
    // The first row has no PESEL and the second has one a digit short, so neither number can tell
    // the sex.
    im.setBytes(u"Nazwisko;Imię;PESEL\r\nNowak;Kuba;\r\nLis;Ewa;9905121234\r\n"_qs.toUtf8());
    ASSERT_EQ(im.rows().size(), 2);
    // No sex and no PESEL: guessed, marked for the user to confirm.
    EXPECT_EQ(im.rows()[0].values[2], u"mężczyzna"_qs);
    EXPECT_EQ(im.rows()[0].problems, unsigned(GuessedSex | BadPesel));
    EXPECT_TRUE(im.rows()[0].notes.join(';').contains(u"płeć odgadnięta z imienia: mężczyzna"_qs));
    // Ewa Lis is counted as well: her ten-digit number is not used, and the sex comes from her
    // name.
    EXPECT_EQ(im.countWith(GuessedSex), 2);

    // The sex typed over the guess: no guess any more, the value as the sex column gives it.
    im.setSex(im.rows()[0].record, "k");
    EXPECT_EQ(im.rows()[0].values[2], "kobieta");
    EXPECT_EQ(im.rows()[0].problems, unsigned(BadPesel));
    im.setSex(im.rows()[0].record, "x");
    // A typed value that means no sex does not fall back to the guess from the name; the row
    // becomes incomplete instead.
    EXPECT_EQ(im.rows()[0].problems, unsigned(Incomplete | BadPesel));

    // A PESEL completed in its cell: the row is clean, sex and birth data from the number.
    im.setCell(im.rows()[1].record, 2, "99051212342");
    EXPECT_EQ(im.rows()[1].problems, 0u) << im.rows()[1].notes.join(';').toStdString();
    EXPECT_EQ(im.rows()[1].values[1], "12 maja");
    EXPECT_TRUE(im.isChosen(im.rows()[1]));
    // Read again the other way, the corrections do not fit the new records and go.
    im.setEncoding(csv::Encoding::Cp1250);
    // The "x" typed for record 0 is gone, because a change of encoding builds the records again
    // and the old indexes may no longer mean the same students.
    EXPECT_EQ(im.sexTyped(0), QString());
}
