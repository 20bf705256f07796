// One class of a post-secondary school ("technik administracji", two years, four semesters),
// entered as the office would: personal data, the certificate, the title page, the two grade
// pages of the four semesters and the practice page of form "MEN-I/46/2".
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "platform/FileOps.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Converts text to the Windows-1250 bytes that the fields and memos are given. A character outside
// that code page stops the program through qFatal, so a typing slip in the sample data cannot
// reach the output as a replacement character.
QByteArray cp(const QString& s)
{
    bool ok = false;
    QByteArray b = platform::toCp1250(s, &ok);
    if (!ok)
        qFatal("not Windows-1250: %s", qPrintable(s));
    return b;
}

struct Student {
    const char16_t* surname;
    const char16_t* given;
    // Picks the sex digit of the PESEL as well as the gendered Polish wording, such as
    // "uczęszczał" or "uczęszczała".
    bool male;
    const char16_t* day;   // day and month of birth
    int year;
    // The same birthday as in day, in numbers. Nothing derives one from the other, so they have to
    // be changed together: "12 marca" goes with 3 and 12.
    int month, dayNumber;  // for the PESEL
    const char16_t* town;
    const char16_t* voivodeship;
    const char16_t* address;
    const char16_t* parents;
    // Holds three digits; pesel() appends the fourth, which tells the sex. 428 becomes 4282 for a
    // woman, and a value above 999 would make the PESEL too long.
    int serial;            // four digits of the PESEL before the check digit
    int gradeShift;        // makes each student's grades a little different
    // May be null, and then the achievement fields are not written at all.
    const char16_t* achievement;
};

// The order counts: the position in this array becomes the register number on the grade pages, and
// main() numbers the records in the same order.
const Student kClass[] = {
    {u"Łukasiewicz", u"Marta", false, u"12 marca", 1999, 3, 12, u"Wrocław", u"dolnośląskie",
     u"ul. Kasprowicza 14/3, 51-137 Wrocław", u"Ewa i Jan Łukasiewiczowie, ul. Kasprowicza 14/3, Wrocław", 428, 0,
     u"Laureatka wojewódzkiego konkursu wiedzy o samorządzie terytorialnym"},
    {u"Nowak", u"Anna", false, u"3 stycznia", 2000, 1, 3, u"Oleśnica", u"dolnośląskie",
     u"ul. Wojska Polskiego 7, 56-400 Oleśnica", u"Barbara i Krzysztof Nowakowie, ul. Wojska Polskiego 7, Oleśnica",
     162, 1, nullptr},
    {u"Ślusarczyk", u"Tomasz", true, u"27 października", 1998, 10, 27, u"Opole", u"opolskie",
     u"ul. Ozimska 40/12, 45-368 Opole", u"Irena i Marek Ślusarczykowie, ul. Ozimska 40/12, Opole", 731, 2, nullptr},
    {u"Kowalski", u"Piotr", true, u"8 lipca", 1999, 7, 8, u"Legnica", u"dolnośląskie",
     u"ul. Chojnowska 88, 59-220 Legnica", u"Halina i Andrzej Kowalscy, ul. Chojnowska 88, Legnica", 519, 3, nullptr},
    {u"Żukowska", u"Katarzyna", false, u"19 maja", 2000, 5, 19, u"Wrocław", u"dolnośląskie",
     u"ul. Legnicka 55/101, 54-203 Wrocław", u"Joanna i Paweł Żukowscy, ul. Legnicka 55/101, Wrocław", 284, 1,
     u"Wzorowa frekwencja w całym okresie nauki"},
    {u"Ćwiklińska", u"Agnieszka", false, u"30 listopada", 1998, 11, 30, u"Kłodzko", u"dolnośląskie",
     u"ul. Łużycka 2, 57-300 Kłodzko", u"Teresa i Stanisław Ćwiklińscy, ul. Łużycka 2, Kłodzko", 906, 2, nullptr},
    {u"Wiśniewski", u"Michał", true, u"14 lutego", 2000, 2, 14, u"Zielona Góra", u"lubuskie",
     u"ul. Bohaterów Westerplatte 9, 65-034 Zielona Góra",
     u"Grażyna i Tadeusz Wiśniewscy, ul. Bohaterów Westerplatte 9, Zielona Góra", 375, 0, nullptr},
    {u"Zając", u"Paweł", true, u"5 września", 1999, 9, 5, u"Wałbrzych", u"dolnośląskie",
     u"ul. Armii Krajowej 31/4, 58-302 Wałbrzych", u"Danuta i Roman Zającowie, ul. Armii Krajowej 31/4, Wałbrzych",
     643, 3, nullptr},
};

// The compulsory subjects of the course, rows 1 to 10 of the certificate.
const char16_t* const kSubjects[] = {
    u"Podstawy prawa",          u"Język obcy zawodowy",       u"Podstawy ekonomii",    u"Postępowanie administracyjne",
    u"Prawo cywilne",           u"Prawo pracy",               u"Finanse publiczne",    u"Technologia informacyjna",
    u"Obsługa klienta",         u"Praktyka zawodowa",
};
// grade() takes its index modulo 4, so the length of this list and that divisor must change
// together.
const char16_t* const kGrades[] = {u"celujący", u"bardzo dobry", u"dobry", u"dostateczny"};

// Builds the 11 digits from a two-digit year, month, day, serial with sex digit, and check digit.
// Born in January 2000, a student gets year 00 and month 21.
QString pesel(const Student& s)
{
    // Months of the years 2000 to 2099 carry 20 more.
    const int month = s.year >= 2000 ? s.month + 20 : s.month;
    // Each part is padded with zeros to a fixed width, because the weights below go by position.
    // The last digit of the fourth part is odd for men and even for women.
    QString digits = QStringLiteral("%1%2%3%4")
                         .arg(s.year % 100, 2, 10, QLatin1Char('0'))
                         .arg(month, 2, 10, QLatin1Char('0'))
                         .arg(s.dayNumber, 2, 10, QLatin1Char('0'))
                         .arg(s.serial * 10 + (s.male ? 1 : 2), 4, 10, QLatin1Char('0'));
    // The check digit brings the weighted sum up to a multiple of ten. For the first student
    // 9903124282 gives the sum 130; 10 - 0 would be 10, so the outer % 10 turns it into 0 and the
    // PESEL is 99031242820.
    static const int weights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += digits[i].digitValue() * weights[i];
    return digits + QString::number((10 - sum % 10) % 10);
}

// Computes a grade instead of storing it, so the same student, row and semester give the same
// grade wherever they are asked for. Row 1, semester 4, shift 0 gives 7 + 12 = 19, and 19 % 4 = 3
// is "dostateczny". Rows above 10 are valid too: 11 is used for the additional subject, 12 and 13
// for the practices.
QString grade(const Student& s, int row, int semester)
{
    return QString::fromUtf16(kGrades[(row * 7 + semester * 3 + s.gradeShift) % 4]);
}

// A field name the document does not accept ends the run, so a misspelt name cannot leave a blank
// on the form unnoticed.
void set(Document& d, const char* name, const QString& value)
{
    if (!d.setText(name, cp(value)))
        qFatal("no such field %s", name);
}

// Words in lines of at most `width` characters: a memo of the grade sheet prints each line
// in a narrow box of its own, as a secretary types it.
QStringList wrapped(const QString& text, int width)
{
    QStringList lines;
    // The 1 in the test counts the joining space. At width 25, "Wzorowa frekwencja w" has 20
    // characters and "całym" would make it 26, so a second line starts. A word longer than the
    // width is not split but gets a line to itself.
    for (const QString& word : text.split(' ')) {
        if (!lines.isEmpty() && lines.last().size() + 1 + word.size() <= width)
            lines.last() += ' ' + word;
        else
            lines << word;
    }
    return lines;
}

// The counterpart of set() for memos: each list element is encoded separately and becomes one
// line.
void setLines(Document& d, const char* name, const QStringList& lines)
{
    QList<QByteArray> bytes;
    for (const QString& l : lines)
        bytes << cp(l);
    if (!d.setLines(name, bytes))
        qFatal("no such memo %s", name);
}

// Builds numbered field names, with the number between stem and suffix. The result is a temporary
// that lives until the end of the calling statement, so its characters must not be kept by pointer
// beyond that.
QByteArray n(const char* stem, int i, const char* suffix) { return stem + QByteArray::number(i) + suffix; }

// number counts from 1, so the eight students get the register numbers 113/2024 to 120/2024.
void fillStudent(CurrentRecord& r, const Student& s, int number)
{
    StudentData& d = r.student;
    // Comes before the fields are set, since one record object serves all the students in turn.
    d.vFunWyczyscDaneUcznia();
    set(d, studentfield::Nazwisko, QString::fromUtf16(s.surname));
    set(d, studentfield::Imie, QString::fromUtf16(s.given));
    set(d, studentfield::Plec, s.male ? u"mężczyzna"_qs : u"kobieta"_qs);
    set(d, studentfield::UrodzonyDnia, QString::fromUtf16(s.day));
    set(d, studentfield::UrodzonyRok, QString::number(s.year));
    set(d, studentfield::UrodzonyMiasto, QString::fromUtf16(s.town));
    set(d, studentfield::UrodzonyWoj, QString::fromUtf16(s.voivodeship));
    set(d, studentfield::NrDziennika, QStringLiteral("%1/2024").arg(number + 112));
    set(d, studentfield::NrPesel, pesel(s));
    // The key is made from the fields, so this has to follow the last set(). main() saves the
    // record under it.
    d.StudentKey = d.keyFromFields();
}

// Takes its grades from semester 4, so they agree with the second column of the second grade page,
// which calls grade() with the same arguments.
void fillCertificate(Document& c, const Student& s)
{
    set(c, "ZMIENNA_RokSzkolny1_STR1_DATA_EDIT", u"2023"_qs);
    set(c, "ZMIENNA_RokSzkolny2_STR1_DATA_EDIT", u"2024"_qs);
    set(c, "ZMIENNA_Szkola1_STR1_DATA_EDIT", u"Szkoła Policealna"_qs);
    set(c, "ZMIENNA_Szkola2_STR1_DATA_EDIT", u"w Centrum Kształcenia Zawodowego"_qs);
    set(c, "ZMIENNA_NrSzkoly_STR1_DATA_EDIT", u"3"_qs);
    set(c, "ZMIENNA_ImieSzkoly1_STR1_DATA_EDIT", u"Marii Skłodowskiej-Curie"_qs);
    set(c, "ZMIENNA_SzkolaWE_STR1_DATA_EDIT", u"e"_qs);
    set(c, "ZMIENNA_SzkolaMiasto_STR1_DATA_EDIT", u"Wrocławiu"_qs);
    set(c, "ZMIENNA_SzkolaWoj_STR1_DATA_EDIT", u"dolnośląskie"_qs);
    set(c, "ZMIENNA_OkresNauczania_STR1_DATA_EDIT", u"dwuletnim"_qs);
    set(c, "ZMIENNA_Miejscowosc_STR1_DATA_EDIT", u"Wrocław"_qs);
    set(c, "ZMIENNA_MiejscowoscDnia_STR1_DATA_EDIT", u"28 czerwca"_qs);
    set(c, "ZMIENNA_MiejscowoscRok_STR1_DATA_EDIT", u"2024"_qs);
    // Rows count from 1 as in the field names, the array from 0. The bound 10 must match the
    // length of kSubjects.
    for (int row = 1; row <= 10; ++row) {
        set(c, n("ZMIENNA_ObowiazkoweEduOpis", row, "_STR2_DATA_EDIT"), QString::fromUtf16(kSubjects[row - 1]));
        set(c, n("ZMIENNA_ObowiazkoweEduOcn", row, "_STR2_DATA_COMBOBOX"), grade(s, row, 4));
    }
    set(c, "ZMIENNA_Edukacyjne1_STR2_DATA_EDIT", u"Język niemiecki w administracji"_qs);
    set(c, "ZMIENNA_EdukacyjneOcn1_STR2_DATA_COMBOBOX", s.male ? u"uczęszczał"_qs : u"uczęszczała"_qs);
    // With no achievement the field stays as clearDocuments() left it in main().
    if (s.achievement)
        set(c, "ZMIENNA_Szczegolne1_STR2_DATA_EDIT", QString::fromUtf16(s.achievement));
}

// The student book number is kept to two digits by serial % 90 + 10, which gives 10 to 99: 428
// becomes 78/2022.
void fillTitlePage(Document& t, const Student& s)
{
    set(t, "ZMIENNA_SzkolaNiepublicznaProwadzonaPrzez_DATA_EDIT", u"Prezydenta Wrocławia"_qs);
    set(t, "ZMIENNA_SzkolaNiepPodNr_DATA_EDIT", u"17/2015"_qs);
    set(t, "ZMIENNA_UprawnieniaNadanePrzez1_DATA_EDIT", u"Dolnośląskiego Kuratora Oświaty"_qs);
    set(t, "ZMIENNA_DecyzjaNr_DATA_EDIT", u"WO-III.5533.118.2015"_qs);
    set(t, "ZMIENNA_DecyzjaZDnia_DATA_EDIT", u"15 czerwca 2015 r."_qs);
    set(t, "ZMIENNA_NazwaSzkoly1_DATA_EDIT", u"Szkoła Policealna nr 3"_qs);
    set(t, "ZMIENNA_NazwaSzkoly2_DATA_EDIT", u"im. Marii Skłodowskiej-Curie"_qs);
    set(t, "ZMIENNA_NazwaSzkoly3_DATA_EDIT", u"we Wrocławiu, ul. Hubska 44"_qs);
    set(t, "ZMIENNA_RokSzkolny1_DATA_EDIT", u"2022"_qs);
    set(t, "ZMIENNA_RokSzkolny2_DATA_EDIT", u"2023"_qs);
    set(t, "ZMIENNA_DoKlasyNaSemestr_DATA_EDIT", u"pierwszy"_qs);
    set(t, "ZMIENNA_WZawodzie_DATA_EDIT", u"technik administracji 334306"_qs);
    set(t, "ZMIENNA_Specjalizacja_DATA_EDIT", u"—"_qs);
    set(t, "ZMIENNA_KsiegaUczenNr_DATA_EDIT", QStringLiteral("%1/2022").arg(s.serial % 90 + 10));
    set(t, "ZMIENNA_AdresZamieszkaniaUcznia_DATA_EDIT", QString::fromUtf16(s.address));
    set(t, "ZMIENNA_ImionaNazwiskaRodzicowIAdresy1_DATA_EDIT", QString::fromUtf16(s.parents));
    set(t, "ZMIENNA_WydanoSwiadectwoUkonczeniaSzkoly_DATA_EDIT", u"28.06.2024 r."_qs);
}

// One grade page: the semesters in its two columns.
void fillGradePage(Document& p, const Student& s, int firstSemester, const char* const semesterWords[2])
{
    set(p, "ZMIENNA_ObowiazkoweEduOpis1_DATA_EDIT", u"Zachowanie"_qs);
    set(p, "ZMIENNA_ObowiazkoweEduOpis2_DATA_EDIT", u"Religia / etyka"_qs);
    // Behaviour and religion take the first two rows of this page, so certificate row 1 is row 3
    // here.
    for (int row = 1; row <= 10; ++row)
        set(p, n("ZMIENNA_ObowiazkoweEduOpis", row + 2, "_DATA_EDIT"), QString::fromUtf16(kSubjects[row - 1]));
    set(p, "ZMIENNA_DodEdukacyjneOpis1_DATA_EDIT", u"Język niemiecki w administracji"_qs);
    // Two semesters make a school year: firstSemester 1 gives 2022 and 3 gives 2023. It must be
    // odd, or the two columns would belong to different years.
    const int year = 2022 + (firstSemester - 1) / 2;
    // The register number below is &s - kClass + 1, so s must refer to an element of kClass
    // itself; a copy of a student would make that subtraction meaningless.
    for (int col = 1; col <= 2; ++col) {
        const int semester = firstSemester + col - 1;
        set(p, n("ZMIENNA_Rok", col, "_DATA_EDIT"), QStringLiteral("%1/%2").arg(year).arg(year + 1));
        set(p, n("ZMIENNA_Klasa", col, "_DATA_EDIT"), QString::fromLatin1(semesterWords[col - 1]));
        set(p, n("ZMIENNA_NrDziennika", col, "_DATA_EDIT"), QString::number(&s - kClass + 1));
        set(p, n("ZMIENNA_ObowiazkoweEduOcn1", col, "_DATA_COMBOBOX"), s.gradeShift < 2 ? u"wzorowe"_qs : u"dobre"_qs);
        set(p, n("ZMIENNA_ObowiazkoweEduOcn2", col, "_DATA_COMBOBOX"),
            s.male ? u"nie uczęszczał"_qs : u"nie uczęszczała"_qs);
        // Grade fields are numbered by row and then column, written together: subject 1 in column
        // 1 is 31, and subject 10 in column 2 is 122.
        for (int row = 1; row <= 10; ++row)
            set(p, n("ZMIENNA_ObowiazkoweEduOcn", (row + 2) * 10 + col, "_DATA_COMBOBOX"), grade(s, row, semester));
        set(p, n("ZMIENNA_DodEdukacyjneOcn1", col, "_DATA_COMBOBOX"), grade(s, 11, semester));
        set(p, n("ZMIENNA_GodzOpuszczoneOgolem", col, "_DATA_EDIT"), QString::number((s.serial + semester * 13) % 40));
        // Evaluated as (gradeShift * semester) % 5, so shift 3 in semester 4 gives 12 % 5 = 2
        // hours, and shift 0 gives none.
        setLines(p, n("ZMIENNA_GodzOpuszczoneNieusp", col, "_DATA_MEMO"), {QString::number(s.gradeShift * semester % 5)});
        setLines(p, n("ZMIENNA_InfoOEgzaminach", col, "_DATA_MEMO"), {u"—"_qs});
        // Odd semesters end in January and even ones in June, both in the second calendar year:
        // semester 1 gives 30.01.2023 and semester 2 gives 26.06.2023.
        setLines(p, n("ZMIENNA_DataUchwaly", col, "_DATA_MEMO"),
                 {semester % 2 ? QStringLiteral("1) 30.01.%1").arg(year + 1) : QStringLiteral("1) 26.06.%1").arg(year + 1)});
    }
    // The certificate takes the same text unbroken in one field; here it is split to fit the memo.
    if (s.achievement)
        setLines(p, "ZMIENNA_Szczegolne2_DATA_MEMO", wrapped(QString::fromUtf16(s.achievement), 25));
}

// One practice at the end of each year, in semesters II and IV. All the fields are memos, so even
// single values go in as lists of one line.
void fillPracticePage(Document& p, const Student& s)
{
    setLines(p, "ZMIENNA_RokSzkolny1_DATA_MEMO", {u"2022/2023"_qs});
    setLines(p, "ZMIENNA_KlasaSemestr1_DATA_MEMO", {u"II"_qs});
    setLines(p, "ZMIENNA_NazwaIAdres1_DATA_MEMO", {u"Urząd Miejski Wrocławia"_qs, u"pl. Nowy Targ 1-8, Wrocław"_qs});
    setLines(p, "ZMIENNA_RodzajZajec1_DATA_MEMO", {u"praktyka"_qs, u"zawodowa"_qs});
    setLines(p, "ZMIENNA_LiczbaGodzin1_DATA_MEMO", {u"160"_qs});
    // Row 12 lies beyond the subjects, so the practice grade is computed apart from theirs: shift
    // 0 gives 84 + 6 = 90, and 90 % 4 = 2 is "dobry".
    setLines(p, "ZMIENNA_Ocena1_DATA_MEMO", {grade(s, 12, 2)});
    setLines(p, "ZMIENNA_RokSzkolny2_DATA_MEMO", {u"2023/2024"_qs});
    setLines(p, "ZMIENNA_KlasaSemestr2_DATA_MEMO", {u"IV"_qs});
    setLines(p, "ZMIENNA_NazwaIAdres2_DATA_MEMO", {u"Dolnośląski Urząd Wojewódzki"_qs, u"pl. Powstańców Warszawy 1"_qs});
    setLines(p, "ZMIENNA_RodzajZajec2_DATA_MEMO", {u"praktyka"_qs, u"zawodowa"_qs});
    setLines(p, "ZMIENNA_LiczbaGodzin2_DATA_MEMO", {u"160"_qs});
    setLines(p, "ZMIENNA_Ocena2_DATA_MEMO", {grade(s, 13, 4)});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument the path comes from a macro set at build time, which must be a string
    // literal for QStringLiteral to accept it.
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TELMORA_EXAMPLE_OUTPUT);

    // The records go through the program's working copy, in a folder of our own.
    QTemporaryDir data;
    // Has to be set before makeDataFolder() runs, so that the data folder is looked for under the
    // temporary directory. That directory is deleted when main() returns, so the result must be
    // copied out before then.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    if (!makeDataFolder())
        return 1;

    static const char* const firstYear[] = {"pierwszy", "drugi"};
    static const char* const secondYear[] = {"trzeci", "czwarty"};
    CurrentRecord record;
    int number = 0;
    // Iterates by reference because fillGradePage() works out the position from the address of s.
    for (const Student& s : kClass) {
        // Starts each student with cleared documents, since optional fields are skipped when there
        // is nothing to enter.
        record.clearDocuments();
        // Must precede both the loop that hands record.student to every document and the save,
        // which needs StudentKey.
        fillStudent(record, s, ++number);
        fillCertificate(record.document(DocumentTable::Koniec), s);
        fillTitlePage(record.document(DocumentTable::ArkuszStr1), s);
        fillGradePage(record.document(DocumentTable::ArkuszStr2), s, 1, firstYear);
        // The first semester and the word pair must match: 3 goes with "trzeci" and "czwarty".
        fillGradePage(record.document(DocumentTable::ArkuszStr3), s, 3, secondYear);
        set(record.document(DocumentTable::ArkuszStr3), "ZMIENNA_WynKlasyfikacji1_DATA_EDIT", u"semestralnej"_qs);
        set(record.document(DocumentTable::ArkuszStr3), "ZMIENNA_WynKlasyfikacji2_DATA_EDIT", u"końcowej"_qs);
        fillPracticePage(record.document(DocumentTable::ArkuszStr6), s);
        // What the editors derive from the personal data when a record is read.
        for (int e = 0; e < DocumentTable::Count; ++e)
            record.document(e).vFunUzupelnijDaneUcznia(record.student);
        // A failed save ends the run before the copy below, so no incomplete class is written to
        // the output path.
        if (!CertificateFile::workingCopy().bFunDopiszDaneUcznia(record.student.StudentKey, record))
            return 1;
    }
    if (!platform::copyFile(strFunSciezkaKopiiRoboczej(), output, false)) {
        std::fprintf(stderr, "cannot write %s (error %d)\n", qPrintable(output), platform::lastError());
        return 1;
    }
    std::printf("%s: %d students\n", qPrintable(output), number);
    return 0;
}
