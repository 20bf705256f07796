/*
 * Checks the file of certificate records: appending, finding, replacing and deleting a student's
 * record, and living with files that are damaged or made elsewhere. Helpers build records in
 * memory and their exact bytes; tests put such bytes into the working copy, run one operation of
 * CertificateFile or StudentList, and compare the bytes, the fields read or the messages. A record
 * is found by its header line, whose key is surname, space, given name. Since the working copy is
 * one file on disk, tests that try several inputs write it anew before each.
 */
#include "TestEnvironment.h"

#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentList.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

// Fields, keys and file contents are CP1250 bytes, so Polish text has to pass through here before
// it is stored or compared.
QByteArray cp(const QString& s) { return platform::toCp1250(s); }

QString workingCopy() { return strFunSciezkaKopiiRoboczej(); }
void setWorkingCopy(const QByteArray& bytes) { writeFile(workingCopy(), bytes); }
QByteArray workingBytes() { return readFile(workingCopy()); }

void setStudent(CurrentRecord& r, const QString& surname, const QString& given, const QString& sex = u"kobieta"_qs)
{
    StudentData& s = r.student;
    s.setText(studentfield::Nazwisko, cp(surname));
    s.setText(studentfield::Imie, cp(given));
    s.setText(studentfield::Plec, cp(sex));
    s.setText(studentfield::UrodzonyDnia, "12 maja");
    s.setText(studentfield::UrodzonyRok, "1999");
    s.setText(studentfield::UrodzonyMiasto, cp(u"Gdańsk"_qs));
    s.setText(studentfield::UrodzonyWoj, "pomorskie");
    s.setText(studentfield::NrDziennika, "3");
    s.setText(studentfield::NrPesel, "99051212345");
    // Has to come last, because the key is built from the surname and given name set above.
    s.StudentKey = s.keyFromFields();
}

// A record with every stored field of every document filled.
CurrentRecord filledRecord(const QString& surname, const QString& given)
{
    CurrentRecord r;
    setStudent(r, surname, given);
    for (int e = 0; e < DocumentTable::Count; ++e) {
        Document& d = r.document(e);
        for (int i = 0; i < d.schema().fields.size(); ++i) {
            const FieldSpec& f = d.schema().fields[i];
            // The value names its own place: document 2, field 5 of Jan holds "Jan ąę <2> 5", so a
            // value that lands in another field shows. The Polish letters try the encoding and the
            // angle brackets try the tag parsing.
            const QByteArray v = cp(given + u" ąę <"_qs + QString::number(e) + u"> "_qs + QString::number(i));
            // Two lines give a memo two entries under the same tag, which a single value would not
            // exercise.
            if (f.kind == FieldKind::Memo)
                d.setLinesAt(i, {v, v + " bis"});
            else
                d.setTextAt(i, v);
        }
        // Fields that follow from the student, such as the full name, are set after the filler
        // text. The other way round the filler would cover them, and a record read back would
        // differ from this one.
        d.vFunUzupelnijDaneUcznia(r.student);
    }
    return r;
}

QByteArray recordOf(const QString& surname, const QString& given)
{
    // The header key is passed separately from the record, which lets other tests write a header
    // spelled differently from the fields.
    return filledRecord(surname, given).recordBytes(cp(surname + ' ' + given));
}

} // namespace

TEST(RecordFile, AppendWritesTheWholeRecordExactly)
{
    CurrentRecord r;
    setStudent(r, u"Żak"_qs, u"Ewa"_qs);
    r.document(DocumentTable::Koniec).setText("ZMIENNA_Szkola1_STR1_DATA_EDIT", cp(u"Szkoła Policealna"_qs));
    ASSERT_TRUE(CertificateFile::workingCopy().bFunDopiszDaneUcznia(cp(u"Żak Ewa"_qs), r));

    QString expected = u"<DANE SWIADECTW DLA: Żak Ewa>\n"
                       "\t<DANE UCZNIA SZKOLY POLICEALNEJ>\n"
                       "\t\t<Imie_DATA_EDIT>Ewa\n"
                       "\t\t<UrodzonyDnia_DATA_EDIT>12 maja\n"
                       "\t\t<Plec_DATA_COMBOBOX>kobieta\n"
                       "\t\t<UrodzonyRok_DATA_COMBOBOX>1999\n"
                       "\t\t<UrodzonyMiasto_DATA_COMBOBOX>Gdańsk\n"
                       "\t\t<UrodzonyWoj_DATA_COMBOBOX>pomorskie\n"
                       "\t\t<NrDziennika_DATA_EDIT>3\n"
                       "\t\t<Nazwisko_DATA_EDIT>Żak\n"
                       "\t\t<NrPesel_DATA_EDIT>99051212345\n"
                       "\t</DANE UCZNIA SZKOLY POLICEALNEJ>\n"_qs;
    // Document blocks follow the student's block in table order. The expected text is built from
    // the schema, so a new field is covered without a change here.
    for (int e = 0; e < DocumentTable::Count; ++e) {
        const DocumentSchema& s = DocumentTable::schema(e);
        expected += u"\t<"_qs + QString::fromLatin1(s.blockTag) + u">\n"_qs;
        for (const FieldSpec& f : s.fields) {
            // A memo is written as one line for each line of its text, so an empty memo leaves no
            // trace. Other fields write their tag even when empty.
            if (f.kind == FieldKind::Memo)
                continue;
            expected += u"\t\t<"_qs + QString::fromLatin1(f.name) + u'>';
            if (f.name == "ZMIENNA_Szkola1_STR1_DATA_EDIT")
                expected += u"Szkoła Policealna"_qs;
            expected += u'\n';
        }
        expected += u"\t</"_qs + QString::fromLatin1(s.blockTag) + u">\n"_qs;
    }
    expected += u"</KONIEC DANYCH SWIADECTW>\n"_qs;
    EXPECT_EQ(workingBytes(), cp1250Lines(expected));

    // A second append goes after the first; a file is created when missing.
    ASSERT_TRUE(CertificateFile::workingCopy().bFunDopiszDaneUcznia("Nowak Jan", r));
    EXPECT_TRUE(workingBytes().startsWith(cp1250Lines(expected)));
    EXPECT_TRUE(messages().shown().isEmpty());

    // After a file made elsewhere whose last line has no end, the header still starts a line.
    setWorkingCopy("</KONIEC DANYCH SWIADECTW>");
    ASSERT_TRUE(CertificateFile::workingCopy().bFunDopiszDaneUcznia("Nowak Jan", r));
    // The missing line end is added first; otherwise the new header would be glued to the closing
    // tag and would not start a line.
    EXPECT_TRUE(workingBytes().startsWith("</KONIEC DANYCH SWIADECTW>\r\n<DANE SWIADECTW DLA: Nowak Jan>\r\n"));
}

TEST(RecordFile, ReadFindsTheFirstRecordOfTheKeyIgnoringAsciiCase)
{
    CurrentRecord second = filledRecord(u"Nowak"_qs, u"Jan"_qs);
    // Marks the last record, whose header is NOWAK JAN. If a search passed over the first match,
    // the number would read "second" instead of "3".
    second.student.setText(studentfield::NrDziennika, "second");
    setWorkingCopy(recordOf(u"Nowak"_qs, u"Janusz"_qs) + recordOf(u"Nowak"_qs, u"Jan"_qs)
                   + recordOf(u"ŁOSIK"_qs, u"ADAM"_qs) + second.recordBytes("NOWAK JAN"));
    const struct {
        const char16_t* key;
        bool found;
        const char16_t* givenName;
    } cases[] = {
        {u"Nowak Jan", true, u"Jan"},      // not the longer key before it, and the first of two
        {u"NOWAK jan", true, u"Jan"},
        {u"nowak janusz", true, u"Janusz"},
        {u"Łosik Adam", true, u"ADAM"},    // ASCII letters fold, "Ł" matches itself
        {u"łosik adam", false, nullptr},   // a Polish letter in the other case is another student
        {u"Nowak Ja", false, nullptr},
        {u"", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        CurrentRecord r;
        ASSERT_EQ(CertificateFile::workingCopy().bFunWczytajDaneUcznia(cp(QString::fromUtf16(c.key)), r), c.found);
        if (c.found) {
            EXPECT_EQ(r.student.text(studentfield::Imie), cp(QString::fromUtf16(c.givenName)));
            EXPECT_EQ(r.student.text(studentfield::NrDziennika), "3");
            // The key is rebuilt from the fields in the file and not taken from the spelling asked
            // for: a search for "NOWAK jan" leaves "Nowak Jan".
            EXPECT_EQ(r.student.StudentKey, r.student.text(studentfield::Nazwisko) + ' ' + r.student.text(studentfield::Imie));
        }
    }
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(RecordFile, ReadAndWriteBackKeepsTheBytes)
{
    const CurrentRecord original = filledRecord(u"Ślęzak"_qs, u"Łucja"_qs);
    const QByteArray bytes = original.recordBytes(cp(u"Ślęzak Łucja"_qs));
    setWorkingCopy(recordOf(u"Adamski"_qs, u"Piotr"_qs) + bytes);

    CurrentRecord r;
    // Starts from another student, so anything the read fails to replace shows up in the
    // comparison of bytes.
    setStudent(r, u"Other"_qs, u"Student"_qs);
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia(cp(u"Ślęzak Łucja"_qs), r));
    EXPECT_EQ(r.recordBytes(cp(u"Ślęzak Łucja"_qs)), bytes);
    // Compares the documents in memory as well, which also covers fields that do not appear in the
    // bytes.
    for (int e = 0; e < DocumentTable::Count; ++e)
        EXPECT_TRUE(r.document(e) == original.document(e)) << e;
}

TEST(RecordFile, ReadingEmptiesWhatTheFileLacks)
{
    // A record made elsewhere: LF line ends, fields missing, an unknown field, a memo too long,
    // a sex other than "mężczyzna", no year (the year of the student read before stays).
    setWorkingCopy(cp(u"<DANE SWIADECTW DLA: Kowal Ola>\n"
                      "\t<DANE UCZNIA SZKOLY POLICEALNEJ>\n"
                      "\t\t<Nazwisko_DATA_EDIT>Kowal\n"
                      "\t\t<Imie_DATA_EDIT>Ola\n"
                      "\t\t<Plec_DATA_COMBOBOX>K\n"
                      "\t</DANE UCZNIA SZKOLY POLICEALNEJ>\n"
                      "\t<KONIEC SZKOLY POLICEALNEJ>\n"
                      "\t\t<ZMIENNA_Szczegolne1_STR2_DATA_EDIT>x > y\n"
                      "\t\t<ZMIENNA_Nieznane_STR2_DATA_EDIT>z\n"
                      "\t</KONIEC SZKOLY POLICEALNEJ>\n"
                      "\t<ARKUSZ OCEN STR 1 SZKOLY POLICEALNEJ>\n"
                      "\t</ARKUSZ OCEN STR 1 SZKOLY POLICEALNEJ>\n"
                      "\t<ARKUSZ OCEN STR 2 SZKOLY POLICEALNEJ>\n"
                      "\t\t<ZMIENNA_InfoOEgzaminach2_DATA_MEMO>1\n\t\t<ZMIENNA_InfoOEgzaminach2_DATA_MEMO>2\n"
                      "\t\t<ZMIENNA_GodzOpuszczoneNieusp2_DATA_MEMO>a\n\t\t<ZMIENNA_GodzOpuszczoneNieusp2_DATA_MEMO>b\n"
                      "\t</ARKUSZ OCEN STR 2 SZKOLY POLICEALNEJ>\n"
                      "</KONIEC DANYCH SWIADECTW>\n"_qs));
    // Every stored field starts filled, so each empty value below is one the read has cleared.
    CurrentRecord r = filledRecord(u"Before"_qs, u"Student"_qs);
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia("KOWAL OLA", r));
    // The file says "K"; anything other than "mężczyzna" is taken as "kobieta".
    EXPECT_EQ(r.student.text(studentfield::Plec), "kobieta");
    EXPECT_EQ(r.student.text(studentfield::UrodzonyRok), "1999");
    EXPECT_EQ(r.student.text(studentfield::NrPesel), "");
    EXPECT_EQ(r.student.StudentKey, "Kowal Ola");
    const Document& cert = r.document(DocumentTable::Koniec);
    // The tag ends at the first '>', so the one inside the value stays.
    EXPECT_EQ(cert.text("ZMIENNA_Szczegolne1_STR2_DATA_EDIT"), "x > y");
    EXPECT_EQ(cert.text("ZMIENNA_Szkola1_STR1_DATA_EDIT"), "");
    // The file has no line for these two fields. They are filled from the student after reading:
    // given name before surname, and the "a" that goes with "kobieta".
    EXPECT_EQ(cert.text("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT"), "Ola Kowal");
    EXPECT_EQ(cert.text("ZMIENNA_UkonczylA_STR1_DATA_EDIT"), "a");
    const Document& page = r.document(DocumentTable::ArkuszStr2);
    EXPECT_EQ(page.lines("ZMIENNA_InfoOEgzaminach2_DATA_MEMO"), (QList<QByteArray>{"1", "2"}));
    // The file holds "a" and "b", but this memo has room for one line and the rest is dropped. The
    // memo above keeps both of its lines, so the limit belongs to the field.
    EXPECT_EQ(page.lines("ZMIENNA_GodzOpuszczoneNieusp2_DATA_MEMO"), (QList<QByteArray>{"a"}));
    // Blocks after the last one in the file end up empty.
    EXPECT_EQ(r.document(DocumentTable::ArkuszStr6b).lines("ZMIENNA_Ocena1_DATA_MEMO"), QList<QByteArray>());
    EXPECT_EQ(r.document(DocumentTable::ArkuszStr1).text("ZMIENNA_WZawodzie_DATA_EDIT"), "");
}

TEST(RecordFile, DeleteRemovesEveryRecordOfTheKeyAndKeepsTheRest)
{
    const QByteArray a = recordOf(u"Adamski"_qs, u"Piotr"_qs);
    const QByteArray b = recordOf(u"Bąk"_qs, u"Ola"_qs);
    const QByteArray c = recordOf(u"Cichy"_qs, u"Jan"_qs);
    // The same record stands at both ends, so one delete has to remove two copies and keep what
    // lies between them in order.
    setWorkingCopy(b + a + c + b);
    ASSERT_TRUE(CertificateFile::workingCopy().bFunUsunDaneUcznia(cp(u"BĄK OLA"_qs))); // "Ą" is not an ASCII letter: no match
    // A key that matches nothing is no failure: the call returns true and the contents stay the
    // same.
    EXPECT_EQ(workingBytes(), b + a + c + b);
    ASSERT_TRUE(CertificateFile::workingCopy().bFunUsunDaneUcznia(cp(u"bąk OLA"_qs)));
    EXPECT_EQ(workingBytes(), a + c);
    // temp.tlmr is where the rewrite is prepared; it must be gone after a success.
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/temp.tlmr"));
    ASSERT_TRUE(CertificateFile::workingCopy().bFunUsunDaneUcznia("Adamski Piotr"));
    ASSERT_TRUE(CertificateFile::workingCopy().bFunUsunDaneUcznia("Cichy Jan"));
    EXPECT_EQ(workingBytes(), "");
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(RecordFile, RewritingMakesEveryLineEndCrLf)
{
    // A file made elsewhere: LF alone, a last line without its end, a CR inside a line.
    setWorkingCopy("x\n<DANE SWIADECTW DLA: A B>\nin record\n</KONIEC DANYCH SWIADECTW>\r\n"
                   "y\r\n<DANE SWIADECTW DLA: C D>\nmid\rdle\n\n</KONIEC DANYCH SWIADECTW>\nlast");
    ASSERT_TRUE(CertificateFile::workingCopy().bFunUsunDaneUcznia("a b"));
    // Lines outside any record, "x", "y" and "last", are kept. A CR in the middle of a line is not
    // a line end and stays, a blank line stays blank, and the unfinished last line gets its CRLF.
    EXPECT_EQ(workingBytes(), "x\r\ny\r\n<DANE SWIADECTW DLA: C D>\r\nmid\rdle\r\n\r\n</KONIEC DANYCH SWIADECTW>\r\nlast\r\n");
}

TEST(RecordFile, ReplaceIsDeleteThenAppendInOnePass)
{
    // Two records match the key when ASCII case is ignored, and a stray blank line lies between
    // records, so the replace must remove both copies and carry the blank line over.
    const QByteArray base = recordOf(u"Nowak"_qs, u"Jan"_qs) + recordOf(u"Adamski"_qs, u"Piotr"_qs)
                            + recordOf(u"nowak"_qs, u"JAN"_qs) + "\n" + recordOf(u"Zych"_qs, u"Ewa"_qs);
    CurrentRecord r = filledRecord(u"Nowakowski"_qs, u"Jan"_qs);

    setWorkingCopy(base);
    ASSERT_TRUE(CertificateFile::workingCopy().bFunUsunDaneUcznia("Nowak Jan"));
    ASSERT_TRUE(CertificateFile::workingCopy().bFunDopiszDaneUcznia("Nowakowski Jan", r));
    // The outcome of a separate delete and append is the yardstick for the single-pass replace
    // below.
    const QByteArray twoSteps = workingBytes();

    setWorkingCopy(base);
    StudentList list{CertificateFile::workingCopy()};
    int reloads = 0;
    // Connected before the replace, so the count covers every reload it causes; one is expected,
    // not one for the delete and another for the append.
    QObject::connect(&list, &StudentList::reloaded, [&] { ++reloads; });
    list.vFunZastapDaneUcznia("NOWAK JAN", r);
    EXPECT_EQ(workingBytes(), twoSteps);
    EXPECT_TRUE(workingBytes().endsWith(r.recordBytes("Nowakowski Jan")));
    EXPECT_EQ(reloads, 1);
    // The list is sorted and does not follow the file: the new record is last in the file, yet
    // "Nowakowski Jan" stands before "Zych Ewa".
    EXPECT_EQ(list.keys(), (QList<QByteArray>{"Adamski Piotr", "Nowakowski Jan", "Zych Ewa"}));

    // Without a working copy the replace writes the one record.
    QFile::remove(workingCopy());
    // The arguments are the old key, the new key and the record. With no file there is nothing to
    // delete, and the call still succeeds.
    ASSERT_TRUE(CertificateFile::workingCopy().replaceRecord("Nowak Jan", "Nowakowski Jan", r));
    EXPECT_EQ(workingBytes(), r.recordBytes("Nowakowski Jan"));
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(RecordFile, FailedRewriteLeavesTheWorkingCopyAndSaysSo)
{
    const QByteArray base = recordOf(u"Nowak"_qs, u"Jan"_qs);
    setWorkingCopy(base);
    ASSERT_TRUE(QDir().mkpath(mainDataDir() + "/temp.tlmr")); // the rewrite file cannot be made
    CurrentRecord r = filledRecord(u"Nowak"_qs, u"Jan"_qs);
    EXPECT_FALSE(CertificateFile::workingCopy().replaceRecord("Nowak Jan", "Nowak Janek", r));
    EXPECT_FALSE(CertificateFile::workingCopy().bFunUsunDaneUcznia("Nowak Jan"));
    // The new contents are prepared in temp.tlmr, so when it cannot be opened neither the replace
    // nor the delete has touched the working copy.
    EXPECT_EQ(workingBytes(), base);
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().shown()[0].text,
              "Błąd podczas otwarcia pliku do zapisu\n" + mainDataDir() + "/temp.tlmr\nKod błędu: 21");
    EXPECT_EQ(messages().shown()[0].caption, "Błąd");

    // The folder is cleared away so that the next failure can come from the missing working copy
    // alone. The messages are emptied as well, and the count starts again from zero.
    QDir(mainDataDir() + "/temp.tlmr").removeRecursively();
    QFile::remove(workingCopy());
    messages().clear();
    // Unlike a replace, a delete without a working copy is a failure and is reported, with code 2
    // for a file that does not exist.
    EXPECT_FALSE(CertificateFile::workingCopy().bFunUsunDaneUcznia("Nowak Jan"));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              "Błąd podczas otwarcia pliku do odczytu\n" + workingCopy() + "\nKod błędu: 2");
}

TEST(RecordFile, ReadAndAppendFailuresAreLoggedAndShown)
{
    CurrentRecord r;
    // Has to run before the folder is made: here the file is missing (code 2), while the append
    // below meets a folder (code 21).
    EXPECT_FALSE(CertificateFile::workingCopy().bFunWczytajDaneUcznia("Nowak Jan", r));
    ASSERT_TRUE(QDir().mkpath(workingCopy())); // a folder where the file should be
    EXPECT_FALSE(CertificateFile::workingCopy().bFunDopiszDaneUcznia("Nowak Jan", r));
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().shown()[0].text, "Błąd otwarcia pliku do odczytu:\n" + workingCopy() + "\nKod błędu: 2");
    EXPECT_EQ(messages().shown()[1].text,
              "Błąd podczas próby otwarcia pliku do zapisu\n" + workingCopy() + "\nKod błędu: 21");
    const QString log = platform::fromCp1250(readFile(mainDataDir() + "/logi.txt"));
    // The message uses bare line feeds and the log CRLF, so the text is converted before the
    // search. The conversion works on a copy because replace() changes the string it is called on.
    for (const auto& m : messages().shown())
        EXPECT_TRUE(log.contains(QString(m.text).replace('\n', u"\r\n"_qs)));
}

TEST(RecordFile, ExistenceCheck)
{
    EXPECT_FALSE(CertificateFile::workingCopy().bFunSprawdzCzyInstnieje("Nowak Jan")); // no working copy, no message
    // The line of 300 characters and the one of 2 << 20 = 2,097,152 bytes make the search cross
    // very long lines before it reaches the second student.
    const QByteArray longLine = "\t\t<ZMIENNA_Szkola1_STR1_DATA_EDIT>" + QByteArray(300, 'x') + "\r\n";
    setWorkingCopy(longLine + recordOf(u"Nowak"_qs, u"Jan"_qs) + QByteArray(2 << 20, 'y') + "\r\n"
                   + recordOf(u"Łysy"_qs, u"Tomasz"_qs));
    const struct {
        const char16_t* key;
        bool exists;
    } cases[] = {{u"Nowak Jan", true}, {u"NOWAK JAN", true}, {u"Nowak Ja", false},
                 {u"Łysy TOMASZ", true}, {u"łysy tomasz", false}, {u"Kowal Ola", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CertificateFile::workingCopy().bFunSprawdzCzyInstnieje(cp(QString::fromUtf16(c.key))), c.exists)
            << QString::fromUtf16(c.key).toStdString();
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(RecordFile, DamagedFilesDoNotCrash)
{
    QByteArray noise(300000, '\0');
    // Repeatable noise: 251 is prime, so each run of 251 bytes goes through the values 0 to 250
    // once. The 64-bit product is needed because 299,999 * 7919 is about 2.38 billion, beyond a
    // 32-bit int.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((qint64(i) * 7919) % 251);
    // Each row gives the file's bytes and the keys the list must find. Empty keys count and
    // duplicates are not merged, hence "", "", "X". NUL bytes are appended as single characters,
    // because a QByteArray made from a plain literal would end at the first one.
    const struct {
        const char* what;
        QByteArray bytes;
        QList<QByteArray> keys;
    } cases[] = {
        {"no certificate file", noise, {}},
        {"short headers", "<DANE SWIADECTW DLA:>\r\n<DANE SWIADECTW DLA: >\r\n<DANE SWIADECTW DLA: X>\r\n", {"", "", "X"}},
        {"block without its closing tag",
         "<DANE SWIADECTW DLA: A B>\r\n\t<DANE UCZNIA SZKOLY POLICEALNEJ>\r\n\t\t<Imie_DATA_EDIT>B\r\n"
         "<DANE SWIADECTW DLA: C D>\r\n",
         {"A B", "C D"}},
        {"NUL bytes and undefined bytes",
         QByteArray("<DANE SWIADECTW DLA: A") + '\0' + "\x98 B>\r\n\t\t<Imie_DATA_EDIT>" + '\0' + "x\r\n",
         {QByteArray("A") + '\0' + "\x98 B"}},
        {"megabyte line", QByteArray(3 << 20, '<') + "\n<DANE SWIADECTW DLA: Q R>", {"Q R"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setWorkingCopy(c.bytes);
        StudentList list{CertificateFile::workingCopy()};
        ASSERT_TRUE(list.bFunWczytajListeUczniow());
        EXPECT_EQ(list.keys(), c.keys);
        // What the list offers must also open: each key, the empty one included, has to be found
        // by both the read and the existence check.
        for (const QByteArray& key : c.keys) {
            CurrentRecord r;
            EXPECT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia(key, r));
            EXPECT_TRUE(CertificateFile::workingCopy().bFunSprawdzCzyInstnieje(key));
        }
        CurrentRecord r;
        EXPECT_FALSE(CertificateFile::workingCopy().bFunWczytajDaneUcznia("Nobody Here", r));
        EXPECT_EQ(workingBytes(), c.bytes); // reading never rewrites
    }
    // A block without its closing tag takes the rest; what can be read is read.
    setWorkingCopy(cases[2].bytes);
    // cases[2] and cases[3] are picked by position, so new rows belong at the end of the table.
    CurrentRecord r;
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia("A B", r));
    EXPECT_EQ(r.student.text(studentfield::Imie), "B");
    // Undefined bytes survive a delete of another record unchanged.
    setWorkingCopy(cases[3].bytes + recordOf(u"Nowak"_qs, u"Jan"_qs));
    ASSERT_TRUE(CertificateFile::workingCopy().bFunUsunDaneUcznia("Nowak Jan"));
    // The bytes are copied as they are and not decoded and encoded again, which could lose the NUL
    // and the undefined \x98.
    EXPECT_EQ(workingBytes(), cases[3].bytes);
    EXPECT_TRUE(messages().shown().isEmpty());
}
