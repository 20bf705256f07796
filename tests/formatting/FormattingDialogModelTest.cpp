/*
 * Lists, orders and finds the records of a layout file, restores it from the shipped copy, parses
 * typed numbers and fills documents with sample texts. Most layout tests write a small working
 * file, call one function on its path and compare the decoded names or numbers. Failures are
 * checked twice, by the return value and by the message shown, and also for what happens to the
 * caller's data. The sample tests put old data into a CurrentRecord, run fillAllWithSamples once
 * and inspect the same documents through references.
 */
#include "TestEnvironment.h"

#include "editors/Document.h"
#include "formatting/FormattingObjects.h"
#include "formatting/SampleTexts.h"
#include "platform/TextCodec.h"
#include "records/CurrentRecord.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

QString layout() { return mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set"; }

void writeLayout(const QString& text)
{
    // mkpath also succeeds when the folder is already there, so a test can write the layout more
    // than once, as the record search does.
    QDir().mkpath(mainDataDir() + "/kalibracja");
    writeFile(layout(), cp1250Lines(text));
}

// Converts CP1250 names to QString, so a whole list is compared in one check that prints readable
// names when it fails.
QStringList decoded(const QList<QByteArray>& names)
{
    QStringList out;
    for (const QByteArray& n : names)
        out << platform::fromCp1250(n);
    return out;
}

QString text(const Document& d, const char* name) { return platform::fromCp1250(d.text(name)); }

// Decodes line by line, so the number and order of memo lines stay visible to the checks.
QStringList lines(const Document& d, const char* name)
{
    QStringList out;
    for (const QByteArray& l : d.lines(name))
        out << platform::fromCp1250(l);
    return out;
}

} // namespace

// With false only ZMIENNA records are listed; with true the graphics and labels come as well.
// Blank lines and lines without a bracket give no name in either mode.
TEST(FormattingObjects, BasicListsVariablesAndAdvancedEveryRecordInFileOrder)
{
    writeLayout("<GRAFIKA: ORZELEK>1,2,3,4 STRONA1 STALY:,Arial,10,0,0,0,0,0\n"
                "<ZMIENNA_A_STR1_DATA_EDIT>1,2,3,4 STR1 ZMIENNA:,Arial,10,0,0,0,0,0\n"
                "\n"
                "no record here\n"
                "<STALY_B_STR2_DATA_LABEL>1,2,3,4 STRONA2 STALY:,Arial,10,0,0,0,0,0\n"
                "xZMIENNA_C>5\n"
                "<ZMIENNA_A_STR1_DATA_EDIT>9,9,9,9,Arial,10,0,0,0,0,0\n");
    QList<QByteArray> names;
    ASSERT_TRUE(readLayoutObjectNames(layout(), false, names));
    // The first character is dropped whatever it is; a name found twice is listed twice.
    EXPECT_EQ(decoded(names), (QStringList{"ZMIENNA_A_STR1_DATA_EDIT", "ZMIENNA_C", "ZMIENNA_A_STR1_DATA_EDIT"}));
    // The list from the first call is passed in again, so this also shows that its old content is
    // replaced and not added to.
    ASSERT_TRUE(readLayoutObjectNames(layout(), true, names));
    EXPECT_EQ(decoded(names), (QStringList{"GRAFIKA: ORZELEK", "ZMIENNA_A_STR1_DATA_EDIT", "STALY_B_STR2_DATA_LABEL",
                                           "ZMIENNA_C", "ZMIENNA_A_STR1_DATA_EDIT"}));
    EXPECT_TRUE(messages().shown().isEmpty());

    QFile::remove(layout());
    EXPECT_FALSE(readLayoutObjectNames(layout(), true, names));
    // A failed read leaves an empty list, so the names of the file read before cannot be mistaken
    // for this one's.
    EXPECT_TRUE(names.isEmpty());
    ASSERT_EQ(messages().shown().size(), 1);
    // The function name inside the message is fixed text and differs from the C++ function called
    // here. Renaming the C++ function must not alter what the user sees.
    EXPECT_EQ(messages().shown()[0].text, "Funckcja: vFunWczytajZmienneKalibracji()\n\nBłąd otwarcia pliku do "
                                          "odczytu\n" + layout() + "\nKod błędu: 2");
    EXPECT_EQ(messages().shown()[0].caption, "Błąd");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);
}

TEST(FormattingObjects, PageOrderReadsPageOneThenTwoTopDownAndEachLineLeftToRight)
{
    // The records are out of order on purpose, so file order cannot pass for page order. The
    // graphic has no page mark in its name and is expected among the page 1 objects.
    writeLayout("<ZMIENNA_Dol_STR1_DATA_EDIT>10,900,100,920,Arial,10,0,0,0,0,0\n"
                "<ZMIENNA_Druga_STR2_DATA_EDIT>10,5,100,20,Arial,10,0,0,0,0,0\n"
                "<ZMIENNA_Prawa_STR1_DATA_EDIT>500,303,600,320,Arial,10,0,0,0,0,0\n"
                "<GRAFIKA: ORZELEK>382,50,502,184,Arial,10,0,0,0,0,0\n"
                "<ZMIENNA_Lewa_STR1_DATA_EDIT>100,300,400,320,Arial,10,0,0,0,0,0\n"
                "<ZMIENNA_Nizej_STR1_DATA_EDIT>50,310,90,330,Arial,10,0,0,0,0,0\n"
                "<ZMIENNA_Odwrocona_STR1_DATA_EDIT>700,320,650,300,Arial,10,0,0,0,0,0\n"
                "<ZMIENNA_Lewa_STR1_DATA_EDIT>1,1,2,2,Arial,10,0,0,0,0,0\n");
    QList<QByteArray> names;
    // The line opened at top 300 also takes Prawa at 303, but Nizej at 310 is 10 away and starts
    // the next line, even though its left edge is the smallest. Odwrocona, given as
    // 700,320,650,300, counts as left 650 and top 300 and so ends the first line.
    ASSERT_TRUE(readLayoutObjectNamesInPageOrder(layout(), true, names));
    // Within 6 units of a line's first top is the same line; a box given right to left
    // counts from its left edge; a name twice stands where its first record is.
    EXPECT_EQ(decoded(names), (QStringList{"GRAFIKA: ORZELEK", "ZMIENNA_Lewa_STR1_DATA_EDIT", "ZMIENNA_Lewa_STR1_DATA_EDIT",
                                           "ZMIENNA_Prawa_STR1_DATA_EDIT", "ZMIENNA_Odwrocona_STR1_DATA_EDIT",
                                           "ZMIENNA_Nizej_STR1_DATA_EDIT", "ZMIENNA_Dol_STR1_DATA_EDIT",
                                           "ZMIENNA_Druga_STR2_DATA_EDIT"}));
    ASSERT_TRUE(readLayoutObjectNamesInPageOrder(layout(), false, names));
    // Eight records less the graphic; the repeated name still counts twice.
    EXPECT_EQ(names.size(), 7);
    EXPECT_FALSE(names.contains("GRAFIKA: ORZELEK"));
}

TEST(FormattingObjects, TheRecordOfAnObjectIsFoundByItsBracketedName)
{
    // One name is the beginning of the other, so the closing bracket has to be part of the match.
    // Otherwise the shorter name would find the photo's record whenever that comes first, which is
    // why both file orders are tried.
    for (bool photoFirst : {true, false}) {
        const QString photo = "<GRAFIKA: PIECZATKA ZDJECIA>150,1090,309,1249,Arial,9,0,0,0,0,0\n";
        const QString stamp = "<GRAFIKA: PIECZATKA>363,1050,522,1209,Tahoma,12,2,1,0,1,0\n";
        writeLayout(photoFirst ? photo + stamp : stamp + photo);
        TRekordKalibracji r;
        ASSERT_EQ(findLayoutRecord(layout(), "GRAFIKA: PIECZATKA", r), LayoutRecordSearch::Found);
        EXPECT_EQ(r.Nazwa, "GRAFIKA: PIECZATKA");
        // All six numbers differ from those in the photo's record, so a wrong match cannot go
        // unnoticed.
        EXPECT_EQ(QList<qint32>({r.X1, r.Y1, r.X2, r.Y2, r.RozmiarCzcionki, r.Wyrownanie}),
                  QList<qint32>({363, 1050, 522, 1209, 12, 2}));
    }
    TRekordKalibracji r;
    // A marker value: a search that finds nothing must leave the caller's record as it was.
    r.X1 = 77;
    EXPECT_EQ(findLayoutRecord(layout(), "GRAFIKA: ORZELEK", r), LayoutRecordSearch::Missing);
    EXPECT_EQ(r.X1, 77);

    QFile::remove(layout());
    // An unreadable file is told apart from a missing record. Only the unreadable file shows a
    // message, which is why the count below is one.
    EXPECT_EQ(findLayoutRecord(layout(), "X", r), LayoutRecordSearch::Failed);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              "Funkcja: VariableComboBoxChange()\n\nBłąd otwarcia pliku do odczytu\n" + layout() + "\nKod błędu: 2");
}

TEST(FormattingObjects, RestoreCopiesTheShippedFileOrLeavesTheWorkingOne)
{
    provisionDataFolder();
    // The layout type number ties the two paths together: type 4 has this shipped file and the
    // working file returned by strFunPlikKalibracji(4). Both must belong to the same type for the
    // comparison to mean something.
    const QString shipped = installDir() + "/kalibracja/kalibracja_telmora_arkusz_str2.set";
    const QString working = strFunPlikKalibracji(4);
    // Makes the working file differ from the shipped one first, so their being equal afterwards
    // proves that a copy took place.
    writeFile(working, "<ZMIENNA_X_DATA_EDIT>1,2,3,4,Arial,10,0,0,0,0,0\r\n");
    ASSERT_TRUE(restoreLayoutFile(4));
    EXPECT_EQ(readFile(working), readFile(shipped));
    EXPECT_TRUE(messages().shown().isEmpty());

    const QByteArray changed = "<ZMIENNA_X_DATA_EDIT>1,2,3,4,Arial,10,0,0,0,0,0\r\n";
    writeFile(working, changed);
    // With the source gone the copy has to fail before it touches the working file, so the user
    // keeps the current layout.
    QFile::remove(shipped);
    EXPECT_FALSE(restoreLayoutFile(4));
    EXPECT_EQ(readFile(working), changed);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Funkcja: PrzywrocUstawieniaButtonClick()\n\nBłąd kopiowania pliku\nCel: "
                                              + working + "\nŹródło: " + shipped + "\nKod błędu: 2");
    EXPECT_EQ(messages().shown()[0].caption, "Bład");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);
    // No temporary file is left beside the working one.
    EXPECT_EQ(QDir(mainDataDir() + "/kalibracja").entryList({"*tmp*", ".*"}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST(FormattingObjects, QuestionsAndTypeNames)
{
    EXPECT_EQ(restoreLayoutQuestion(1),
              "Czy na pewno chcesz przywrócić orginalne ustawienia kalibracji dla świadectw\nTelmora koniec bez "
              "kropek\n\n");
    EXPECT_EQ(restoreLayoutQuestion(11), "Czy na pewno chcesz przywrócić orginalne ustawienia kalibracji dla "
                                             "świadectw\nArkusz ocen str 6 MEN-I/46b/2\n\n");
    EXPECT_EQ(groupChangeQuestion(3), "Czy na pewno chcesz zmienić ustawienia typu:\n-rozmiar czcionki\n-typ "
                                       "(nazwa) czcionki\n-wyrównanie\n-krój czcionki\ndla wszystkich stałych "
                                       "strony 2 na świadectwie ?");
    // A number one past the last group gives an empty text, and layoutTypeName does the same for
    // 12 below.
    EXPECT_TRUE(groupChangeQuestion(4).isEmpty());
    EXPECT_EQ(layoutTypeName(0), "Świadectwo ukończenia");
    EXPECT_EQ(layoutTypeName(7), "Arkusz ocen str 3 MEN-I/46b/2");
    EXPECT_TRUE(layoutTypeName(12).isEmpty());
}

// The whole text has to be a number: blanks around it and one leading sign are accepted, while
// blanks inside, fractions and trailing letters are not. 99999999999 has only digits but exceeds
// the qint32 maximum of 2147483647, so it is refused and not cut down.
TEST(FormattingObjects, WholeNumbersOnly)
{
    const struct {
        const char* text;
        bool ok;
        qint32 value;
    } cases[] = {
        {"12", true, 12},    {" -3 ", true, -3}, {"+7", true, 7},  {"0", true, 0},
        {"", false, 0},      {"1.5", false, 0},  {"12a", false, 0}, {"a", false, 0},
        {"1 2", false, 0},   {"--1", false, 0},  {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        // None of the cases expects -99, so finding it afterwards shows that a refused text left
        // the output untouched.
        qint32 v = -99;
        EXPECT_EQ(parseWholeNumber(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -99) << c.text;
    }
}

TEST(SampleTexts, CertificateAndTitlePagesGetTheirTablesOverTheirData)
{
    CurrentRecord record;
    // These have to be references: the samples are written into the record's own documents, and a
    // copy taken here would keep its old text.
    Document& koniec = *record.documentOfForm("TFKoniec");
    // Real data put in beforehand, to show that a sample replaces what the user had entered.
    koniec.setText("ZMIENNA_Szkola1_STR1_DATA_EDIT", "prawdziwa");
    Document& title = *record.documentOfForm("TFArkuszStr1");
    Document& titleB = *record.documentOfForm("TFArkuszStr1b");
    fillAllWithSamples(record);

    EXPECT_EQ(text(koniec, "ZMIENNA_ImieNazwisko_STR1_DATA_EDIT"), "imię i nazwisko");
    EXPECT_EQ(text(koniec, "ZMIENNA_Szkola1_STR1_DATA_EDIT"), "szkoła 1");
    EXPECT_EQ(text(koniec, "ZMIENNA_ImieSzkoly2_STR1_DATA_EDIT"), "imie skzoły 2");
    EXPECT_EQ(text(koniec, "ZMIENNA_SzkolaWoj_STR1_DATA_EDIT"), "śląskie");
    EXPECT_EQ(text(koniec, "ZMIENNA_ObowiazkoweEduOpis29_STR2_DATA_EDIT"), "ob. edu 29 opis");
    EXPECT_EQ(text(koniec, "ZMIENNA_ObowiazkoweEduOcn13_STR2_DATA_COMBOBOX"), "ob. edu 13 ocn");
    EXPECT_EQ(text(koniec, "ZMIENNA_EdukacyjneOcn3_STR2_DATA_COMBOBOX"), "edukacyjne ocn 3");
    EXPECT_EQ(text(koniec, "ZMIENNA_Indywidualny3_STR2_DATA_EDIT"), "indywidualny 3");
    EXPECT_EQ(text(koniec, "ZMIENNA_Szczegolne2_STR2_DATA_EDIT"), "szczegolne 2");
    // Every variable field of the certificate and of the title pages has a sample.
    for (const Document* d : {&koniec, &title, &titleB})
        for (int i = 0; i < d->schema().fields.size(); ++i)
            EXPECT_FALSE(d->textAt(i).isEmpty()) << d->schema().fields[i].name.constData();

    // The number is spread over eleven fields of one character each. Field i holds the last digit
    // of i - 1, so field 1 gives 0, field 10 gives 9 and field 11 gives 0 again.
    QString pesel;
    for (int i = 1; i <= 11; ++i)
        pesel += text(title, ("ZMIENNA_NrPesel" + QByteArray::number(i) + "_DATA_EDIT").constData());
    EXPECT_EQ(pesel, "01234567890");
    EXPECT_EQ(text(title, "ZMIENNA_Specjalizacja_DATA_EDIT"), "specjalizacja");
    EXPECT_EQ(text(titleB, "ZMIENNA_ImionaNazwiskaRodzicowIAdresy3_DATA_EDIT"), "imię, imiona, adresy zamieszkania 3");
    EXPECT_EQ(text(titleB, "ZMIENNA_RokSzkolny2_DATA_EDIT"), "2011");
}

TEST(SampleTexts, SubjectPagesAreEmptiedAndFilledByTheirScheme)
{
    CurrentRecord record;
    // Fills all fields of all documents with old text, so a field the sample scheme forgets shows
    // up as "stare" and not as empty.
    for (int i = 0; i < DocumentTable::Count; ++i) {
        Document& d = record.document(i);
        for (int f = 0; f < d.schema().fields.size(); ++f)
            if (d.schema().fields[f].kind == FieldKind::Memo)
                d.setLinesAt(f, {"stare"});
            else
                d.setTextAt(f, "stare");
    }
    fillAllWithSamples(record);

    const Document& str2 = *record.documentOfForm("TFArkuszStr2");
    // Row and column are joined without a separator both in the field name and in the sample: row
    // 12, column 1 is Ocn121 and gets "ob. edu ocn 121".
    for (int n = 1; n <= 28; ++n) {
        const QByteArray s = QByteArray::number(n);
        EXPECT_EQ(text(str2, ("ZMIENNA_ObowiazkoweEduOpis" + s + "_DATA_EDIT").constData()), "ob. edu opis " + s);
        for (int k = 1; k <= 2; ++k)
            EXPECT_EQ(text(str2, ("ZMIENNA_ObowiazkoweEduOcn" + s + QByteArray::number(k) + "_DATA_COMBOBOX").constData()),
                      "ob. edu ocn " + s + QByteArray::number(k));
    }
    EXPECT_EQ(text(str2, "ZMIENNA_NrDziennika2_DATA_EDIT"), "Nr dziennika 2");
    EXPECT_EQ(text(str2, "ZMIENNA_DodEdukacyjneOcn32_DATA_COMBOBOX"), "dod edu ocn 32");
    EXPECT_EQ(lines(str2, "ZMIENNA_GodzOpuszczoneNieusp2_DATA_MEMO"), QStringList{"opuszczone nieusp. 2"});
    EXPECT_EQ(lines(str2, "ZMIENNA_InfoOEgzaminach1_DATA_MEMO").first(), "info o egz. 1 linia 1");
    // A memo sample has several numbered lines, so the space a full memo takes can be judged.
    EXPECT_EQ(lines(str2, "ZMIENNA_InfoOEgzaminach1_DATA_MEMO").size(), 7);
    EXPECT_EQ(lines(str2, "ZMIENNA_Szczegolne2_DATA_MEMO").first(), "szczegolne 2 linia 1");

    const Document& str3 = *record.documentOfForm("TFArkuszStr3");
    EXPECT_EQ(text(str3, "ZMIENNA_WynKlasyfikacji2_DATA_EDIT"), "Wyn. klas. 2");
    EXPECT_EQ(lines(str3, "ZMIENNA_DataUchwaly2_DATA_MEMO").first(), "uchwala 2 linia 1");

    // Form "MEN-I/46b/2", page 2: one column, 25 subjects; what the scheme does not name is emptied.
    const Document& str2b = *record.documentOfForm("TFArkuszStr2b");
    EXPECT_EQ(text(str2b, "ZMIENNA_ObowiazkoweEduOcn251_DATA_COMBOBOX"), "ob. edu ocn 251");
    // This field is an edit here but a memo on TFArkuszStr2, so it is read with text() and not
    // with lines().
    EXPECT_EQ(text(str2b, "ZMIENNA_GodzOpuszczoneNieusp1_DATA_EDIT"), "opuszczone nieusp. 1");
    EXPECT_EQ(lines(str2b, "ZMIENNA_InfoOEgzaminie1_DATA_MEMO").first(), "info o egz. ptw. linia 1");
    const Document& str3b = *record.documentOfForm("TFArkuszStr3b");
    EXPECT_EQ(lines(str3b, "ZMIENNA_InfoOEgzaminie2_DATA_MEMO").last(), "info o egz. ptw. linia 5");
    // TFArkuszStr3 gets a sample for its field of this kind, but this form does not. The old text
    // must still be gone.
    EXPECT_EQ(text(str3b, "ZMIENNA_WynKlasyfikacji1_DATA_EDIT"), "");
    EXPECT_EQ(text(str3b, "ZMIENNA_Klasa2_DATA_EDIT"), "Klasa2");

    // These two forms get no samples at all and must end up empty. Both accessors are checked
    // because a field keeps its content either as text or as memo lines.
    for (const char* form : {"TFArkuszStr6", "TFArkuszStr6b"}) {
        const Document& practice = *record.documentOfForm(form);
        for (int f = 0; f < practice.schema().fields.size(); ++f) {
            EXPECT_TRUE(practice.textAt(f).isEmpty()) << form;
            EXPECT_TRUE(practice.linesAt(f).isEmpty()) << form;
        }
    }
}
