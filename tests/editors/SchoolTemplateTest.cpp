/*
 * Moves school data between a template document, its text file and the certificate and title-page
 * documents, then loads a certificate into grade pages. The file tests save or plant
 * dane_szkoly.set in the main data folder and read it back into a fresh Document. The copy and
 * load tests fill documents with marker values, run a copy and count the fields that changed or
 * were filled, so a stray write shows as clearly as a missing one. The last tests cover text
 * helpers for memo limits and field descriptions. Message counts are exact, so a test must start
 * with no messages and no template file from an earlier one.
 */
#include "TestEnvironment.h"

#include "editors/DocumentSchema.h"
#include "editors/FieldLabels.h"
#include "editors/MemoLimit.h"
#include "editors/SchoolTemplate.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace testenv;

namespace {
// Documents hold field values as CP1250 bytes, so text with Polish letters has to be converted
// before it is set. Plain ASCII literals are the same bytes in CP1250 and are passed as they are.
QByteArray cp(const QString& s) { return platform::toCp1250(s); }
// Decimal digits as bytes, for building numbered field names and marker values by concatenation.
QByteArray n(int i) { return QByteArray::number(i); }
const DocumentSchema& doc(int entry) { return DocumentTable::schema(entry); }
} // namespace

// Fixes the file format first, using an empty document, and then checks that a saved document
// reads back equal.
TEST(SchoolTemplate, FileHoldsFiftyFiveLinesInFieldOrderAndReadsBack)
{
    Document t(schoolTemplateSchema());
    const QByteArray empty = schoolTemplateBytes(t);
    // Splitting at \n leaves the \r on each piece, so the comparisons below also check for Windows
    // line ends.
    const QList<QByteArray> lines = empty.split('\n');
    ASSERT_EQ(lines.size(), 56); // 55 lines and what follows the last line end
    // The subject names are stored in descending order: row 29 is at index 0 and row 1 at index
    // 28, so row r belongs at index 29 - r. The order matters to whatever else reads the file by
    // line.
    EXPECT_EQ(lines[0], "<ZMIENNA_ObowiazkoweEduOpis29_STR2_DATA_EDIT>\r");
    EXPECT_EQ(lines[28], "<ZMIENNA_ObowiazkoweEduOpis1_STR2_DATA_EDIT>\r");
    EXPECT_EQ(lines[29], "<ZMIENNA_NrSzkoly_DATA_EDIT>\r");
    EXPECT_EQ(lines[41], "<ZMIENNA_SzkolaMiasto_DATA_EDIT>\r");
    EXPECT_EQ(lines[54], "<ZMIENNA_DecyzjaZDnia_DATA_EDIT>\r");
    EXPECT_EQ(lines[55], "");

    // The value holds Polish letters and both brackets. The reader has to end the field name at
    // the first > and keep the later brackets as text, or the comparison with the saved document
    // fails.
    t.setText("ZMIENNA_Szkola1_DATA_EDIT", cp(u"Policealna Szkoła <Zawodowa> nr 2"_qs));
    t.setText("ZMIENNA_DecyzjaNr_DATA_EDIT", "12/2020");
    ASSERT_TRUE(bFunZapiszSzablonDanychSzkoly(t));
    EXPECT_EQ(schoolTemplatePath(), mainDataDir() + "/dane_szkoly.set");
    Document back(schoolTemplateSchema());
    back.setText("ZMIENNA_NrSzkoly_DATA_EDIT", "left over"); // reading empties first
    ASSERT_TRUE(bFunWczytajSzablonDanychSzkoly(back));
    EXPECT_TRUE(back == t);
    // A save that goes through a temporary file must not leave it behind. Names starting with a
    // dot are listed only with QDir::Hidden.
    EXPECT_TRUE(QDir(mainDataDir()).entryList({"*.tmp", ".*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The reader matches lines to fields by name, not by position, so lines may be missing, repeated
// or in another order. Lines it cannot match are skipped without failing the load.
TEST(SchoolTemplate, HandEditedFileSetsTheFieldsItNamesAndIgnoresTheRest)
{
    writeFile(mainDataDir() + "/dane_szkoly.set",
              cp1250Lines(u"\n"
                          "<ZMIENNA_SzkolaWoj_DATA_EDIT>mazowieckie\n"
                          "ZMIENNA_NrSzkoly_DATA_EDIT>7\n"              // no "<": the name runs from the start
                          "<ZMIENNA_Szkola1_STR1_DATA_EDIT>not a template field\n"
                          "<ZMIENNA_SzkolaWoj_DATA_COMBOBOX>not an edit\n"
                          "no bracket at all\n"
                          "<ZMIENNA_DecyzjaNr_DATA_EDIT>first\n"
                          "<ZMIENNA_DecyzjaNr_DATA_EDIT>later > wins\n"_qs));
    Document t(schoolTemplateSchema());
    ASSERT_TRUE(bFunWczytajSzablonDanychSzkoly(t));
    EXPECT_EQ(t.text("ZMIENNA_SzkolaWoj_DATA_EDIT"), "mazowieckie");
    EXPECT_EQ(t.text("ZMIENNA_NrSzkoly_DATA_EDIT"), "7");
    // A repeated name takes its last value. Only the first > separates name from value, so "later
    // > wins" arrives whole.
    EXPECT_EQ(t.text("ZMIENNA_DecyzjaNr_DATA_EDIT"), "later > wins");
    // Counting the filled fields shows that the skipped lines did not land somewhere else. Four
    // lines match a field, but DecyzjaNr is named twice, so three fields are filled.
    int filled = 0;
    for (int i = 0; i < t.schema().fields.size(); ++i)
        filled += !t.textAt(i).isEmpty();
    EXPECT_EQ(filled, 3);
    EXPECT_TRUE(messages().shown().isEmpty());
}

// Separates a file that does not exist yet, which is a normal start, from one that exists but
// cannot be opened, which is an error shown to the user and logged.
TEST(SchoolTemplate, FileErrorsAreReportedAsTabled)
{
    Document t(schoolTemplateSchema());
    t.setText("ZMIENNA_Szkola1_DATA_EDIT", "kept out");
    // Starts as true so that the false expected below can only come from the call.
    bool saved = true;
    EXPECT_TRUE(bFunWczytajSzablonDanychSzkoly(t, &saved)); // no template saved yet: an empty one
    EXPECT_FALSE(saved);
    EXPECT_EQ(t.text("ZMIENNA_Szkola1_DATA_EDIT"), "");
    EXPECT_TRUE(messages().shown().isEmpty());

    // A folder in the file's place cannot be read, nor replaced: the write fails and leaves it.
    const QString path = mainDataDir() + "/dane_szkoly.set";
    QDir().mkpath(path);
    // Set again because the first load emptied it. A failed read must empty the fields too, so old
    // data is not taken for the file's content.
    t.setText("ZMIENNA_Szkola1_DATA_EDIT", "kept out");
    EXPECT_FALSE(bFunWczytajSzablonDanychSzkoly(t));
    EXPECT_EQ(t.text("ZMIENNA_Szkola1_DATA_EDIT"), "");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Funkcja: bFunWczytajSzablonDanychSzkoly()\n\nBłąd otwarcia pliku do odczytu\n"
                                              + path + "\nKod błędu: 21");
    EXPECT_EQ(messages().shown()[0].caption, "Błąd");
    // The read error goes to the log file as well as to the message box.
    EXPECT_TRUE(readFile(mainDataDir() + "/logi.txt").contains("bFunWczytajSzablonDanychSzkoly"));

    EXPECT_FALSE(bFunZapiszSzablonDanychSzkoly(t));
    // Messages add up within a test, so the write error is the second one, at index 1. Only the
    // text before its error number is compared.
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_TRUE(messages().shown()[1].text.startsWith(
        "Funkcja: bFunZapiszSzablonDanychSzkoly()\n\nBłąd otwarcia pliku do zapisu\n" + path + "\nKod błędu: "));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Runs the four copies in turn: template to certificate and back, then template to title page and
// back. Later steps use the values left by earlier ones, so their order matters.
TEST(SchoolTemplate, CopiesFollowTheTablesAndOverwriteWithEmptyValues)
{
    Document t(schoolTemplateSchema());
    // Each field gets its own index as a marker, T0, T1 and so on, and the certificate gets C0, C1
    // and so on below. A value copied from the wrong field then differs from the expected one, and
    // no template marker equals a certificate marker.
    for (int i = 0; i < t.schema().fields.size(); ++i)
        t.setTextAt(i, "T" + n(i));
    t.setText("ZMIENNA_NrSzkoly_DATA_EDIT", ""); // an empty template field empties the certificate's
    t.setText("ZMIENNA_SzkolaImienia1_DATA_EDIT", "patron");

    Document cert(doc(DocumentTable::Koniec));
    for (int i = 0; i < cert.schema().fields.size(); ++i)
        cert.setTextAt(i, "C" + n(i));
    // Snapshot for finding the changed fields. It has to be taken after the markers are set and
    // before the copy.
    const Document before = cert;
    copyTemplateToCertificate(t, cert);
    EXPECT_EQ(cert.text("ZMIENNA_NrSzkoly_STR1_DATA_EDIT"), "");
    EXPECT_EQ(cert.text("ZMIENNA_ImieSzkoly1_STR1_DATA_EDIT"), "patron");
    EXPECT_EQ(cert.text("ZMIENNA_ObowiazkoweEduOpis29_STR2_DATA_EDIT"),
              t.text("ZMIENNA_ObowiazkoweEduOpis29_STR2_DATA_EDIT"));
    EXPECT_EQ(cert.text("ZMIENNA_Edukacyjne3_STR2_DATA_EDIT"), t.text("ZMIENNA_Edukacyjne3_STR2_DATA_EDIT"));
    // 14 page-1 fields and 32 subject names change; grades, programme, achievements and the
    // student's fields do not.
    QStringList changed;
    for (int i = 0; i < cert.schema().fields.size(); ++i)
        if (cert.textAt(i) != before.textAt(i))
            changed << QString::fromLatin1(cert.schema().fields[i].name);
    // 32 is the 29 ObowiazkoweEduOpis names plus the 3 Edukacyjne names. The emptied school number
    // counts as changed too, because its C marker is gone.
    EXPECT_EQ(changed.size(), 14 + 32);
    for (const QString& name : changed)
        EXPECT_FALSE(name.contains("Ocn") || name.contains("Indywidualny") || name.contains("Szczegolne")
                     || name.contains("ImieNazwisko") || name.contains("NrNaSwiadectwie"))
            << name.toStdString();

    // And back: the certificate's values land in the template's first tab only.
    Document t2(schoolTemplateSchema());
    // The certificate copy has no source for this field, so a copy that cleared the whole template
    // first would lose "stays".
    t2.setText("ZMIENNA_DecyzjaNr_DATA_EDIT", "stays");
    // The certificate now carries template values, so what returns to t2 can be compared with the
    // original t.
    copyCertificateToTemplate(cert, t2);
    EXPECT_EQ(t2.text("ZMIENNA_SzkolaImienia1_DATA_EDIT"), "patron");
    EXPECT_EQ(t2.text("ZMIENNA_RokSzkolny1_DATA_EDIT"), t.text("ZMIENNA_RokSzkolny1_DATA_EDIT"));
    EXPECT_EQ(t2.text("ZMIENNA_DecyzjaNr_DATA_EDIT"), "stays");

    Document title(doc(DocumentTable::ArkuszStr1));
    // This title-page field has no counterpart in the template and has to keep its value through
    // the copy.
    title.setText("ZMIENNA_WZawodzie_DATA_EDIT", "technik");
    copyTemplateToTitlePage(t, title);
    EXPECT_EQ(title.text("ZMIENNA_NazwaSzkoly3_DATA_EDIT"), t.text("ZMIENNA_NazwaSzkoly3_DATA_EDIT"));
    EXPECT_EQ(title.text("ZMIENNA_DecyzjaZDnia_DATA_EDIT"), t.text("ZMIENNA_DecyzjaZDnia_DATA_EDIT"));
    EXPECT_EQ(title.text("ZMIENNA_WZawodzie_DATA_EDIT"), "technik");
    // A fresh template, so a value equal to the one in t can only have come through the title
    // page. Szkola1 is not supplied by the title page and stays.
    Document t3(schoolTemplateSchema());
    t3.setText("ZMIENNA_Szkola1_DATA_EDIT", "stays");
    copyTitlePageToTemplate(title, t3);
    EXPECT_EQ(t3.text("ZMIENNA_SzkolaNiepPodNr_DATA_EDIT"), t.text("ZMIENNA_SzkolaNiepPodNr_DATA_EDIT"));
    EXPECT_EQ(t3.text("ZMIENNA_Szkola1_DATA_EDIT"), "stays");
}

// Loads grades into column 2 with names switched off. Grade field names on the page end in row
// then column: ObowiazkoweEduOcn132 is row 13, column 2, and is filled from certificate row 13.
TEST(GradePageLoad, ColumnTwoWithoutNamesChangesOnlyThatColumnsGradesAndMemo)
{
    Document cert(doc(DocumentTable::Koniec));
    for (int r = 1; r <= 29; ++r) {
        cert.setText("ZMIENNA_ObowiazkoweEduOpis" + n(r) + "_STR2_DATA_EDIT", "subject " + n(r));
        cert.setText("ZMIENNA_ObowiazkoweEduOcn" + n(r) + "_STR2_DATA_COMBOBOX", "grade " + n(r));
    }
    // A word in place of a grade is copied unchanged, like the other values.
    cert.setText("ZMIENNA_ObowiazkoweEduOcn13_STR2_DATA_COMBOBOX", "zwolniona");
    cert.setText("ZMIENNA_ObowiazkoweEduOcn5_STR2_DATA_COMBOBOX", ""); // empties the page's grade
    for (int a = 1; a <= 3; ++a) {
        cert.setText("ZMIENNA_Edukacyjne" + n(a) + "_STR2_DATA_EDIT", "extra " + n(a));
        cert.setText("ZMIENNA_EdukacyjneOcn" + n(a) + "_STR2_DATA_COMBOBOX", "att " + n(a));
    }
    // Only the second of the certificate's achievement lines is set. The memo must come out with
    // that single line, with no blank line in front and neither of its two old lines left.
    cert.setText("ZMIENNA_Szczegolne2_STR2_DATA_EDIT", "only the second line");

    Document page(doc(DocumentTable::ArkuszStr3));
    // Memos keep their content as a list of lines and other fields as one text, so each kind needs
    // its own setter. The same split is why both forms are compared when the changes are
    // collected.
    for (int i = 0; i < page.schema().fields.size(); ++i)
        if (page.schema().fields[i].kind == FieldKind::Memo)
            page.setLinesAt(i, {"old a", "old b"});
        else
            page.setTextAt(i, "old");
    const Document before = page;
    vFunWczytajDaneZSwiadectwa(cert, page, 2, false);

    EXPECT_EQ(page.text("ZMIENNA_ObowiazkoweEduOcn12_DATA_COMBOBOX"), "grade 1");
    EXPECT_EQ(page.text("ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX"), "zwolniona");
    EXPECT_EQ(page.text("ZMIENNA_ObowiazkoweEduOcn52_DATA_COMBOBOX"), "");
    EXPECT_EQ(page.text("ZMIENNA_ObowiazkoweEduOcn282_DATA_COMBOBOX"), "grade 28");
    EXPECT_EQ(page.text("ZMIENNA_DodEdukacyjneOcn32_DATA_COMBOBOX"), "att 3");
    EXPECT_EQ(page.lines("ZMIENNA_Szczegolne2_DATA_MEMO"), QList<QByteArray>{"only the second line"});
    QStringList changed;
    for (int i = 0; i < page.schema().fields.size(); ++i)
        if (page.textAt(i) != before.textAt(i) || page.linesAt(i) != before.linesAt(i))
            changed << QString::fromLatin1(page.schema().fields[i].name);
    // The certificate has 29 grade rows and the page 28, so row 29 is not copied. Row 5 still
    // counts, since "old" became empty. The rest are 3 additional grades and the memo of column 2.
    EXPECT_EQ(changed.size(), 28 + 3 + 1);
    // The last digit before the suffix is the column. Row 12 of column 1 is Ocn121, so it cannot
    // pass for a column 2 field.
    for (const QString& name : changed)
        EXPECT_TRUE((name.contains("Ocn") && name.endsWith("2_DATA_COMBOBOX")) || name == "ZMIENNA_Szczegolne2_DATA_MEMO")
            << name.toStdString();
}

// Loads the same kind of certificate into a page with fewer rows, this time with names. Rows
// beyond the page's own must be passed over, not written under names the page lacks.
TEST(GradePageLoad, NamesAndTheShorterFormCopyOnlyTheRowsThePageHas)
{
    Document cert(doc(DocumentTable::Koniec));
    for (int r = 1; r <= 29; ++r) {
        cert.setText("ZMIENNA_ObowiazkoweEduOpis" + n(r) + "_STR2_DATA_EDIT", "subject " + n(r));
        cert.setText("ZMIENNA_ObowiazkoweEduOcn" + n(r) + "_STR2_DATA_COMBOBOX", "grade " + n(r));
    }
    for (int a = 1; a <= 3; ++a)
        cert.setText("ZMIENNA_Edukacyjne" + n(a) + "_STR2_DATA_EDIT", "extra " + n(a));
    Document page(doc(DocumentTable::ArkuszStr2b));
    vFunWczytajDaneZSwiadectwa(cert, page, 1, true);
    EXPECT_EQ(page.text("ZMIENNA_ObowiazkoweEduOpis25_DATA_EDIT"), "subject 25");
    EXPECT_EQ(page.text("ZMIENNA_ObowiazkoweEduOcn251_DATA_COMBOBOX"), "grade 25");
    EXPECT_EQ(page.text("ZMIENNA_DodEdukacyjneOpis2_DATA_EDIT"), "extra 2");
    // A certificate without achievements gives a memo with no lines, not one with an empty line.
    EXPECT_TRUE(page.lines("ZMIENNA_Szczegolne1_DATA_MEMO").isEmpty());
    int filled = 0;
    // The page began empty, so the count covers all that was written. The certificate's additional
    // grades were left unset and add nothing to it.
    for (int i = 0; i < page.schema().fields.size(); ++i)
        filled += !page.textAt(i).isEmpty();
    EXPECT_EQ(filled, 25 + 25 + 2); // names and grades of 25 rows, two additional names
}

TEST(MemoLimit, KeepsTheFirstLinesAndCutsPastedLinesBeyondTheLimit)
{
    const struct {
        QStringList lines;
        int limit;
        QStringList kept;
    } limits[] = {
        {{"1", "2", "3", "4", "5"}, 3, {"1", "2", "3"}},
        {{"1", "2"}, 3, {"1", "2"}},
        {{"1", "2", "3"}, 0, {"1", "2", "3"}}, // no limit
    };
    // Each case is copied because vFunOgraniczLinie shortens the list in place and the table is
    // const.
    for (auto c : limits) {
        vFunOgraniczLinie(c.lines, c.limit);
        EXPECT_EQ(c.lines, c.kept);
    }

    // A paste may add limit - max(linesAfterRemoval, 1) line breaks, since its first line joins
    // the line at the cursor. With 2 lines and a limit of 3 one break fits, so "a\nb" is kept and
    // "c" is cut. The break at the cut belongs to neither part: "a\n\n\nb" with one break allowed
    // gives "a\n" and "\nb".
    struct Case {
        QString pasted;
        int linesAfterRemoval, limit;
        QString kept, cut;
    } cases[] = {
        {"a\nb\nc\nd", 0, 3, "a\nb\nc", "d"},      // into an empty memo
        {"a\r\nb\r\nc", 2, 3, "a\nb", "c"},       // Windows line ends count once
        {"x\ny", 3, 3, "x", "y"},                 // at the limit: no new line
        {"plain", 3, 3, "plain", ""},             // text without breaks always fits
        {"a\nb", 1, 0, "a\nb", ""},               // no limit
        {"a\n\n\nb", 1, 2, "a\n", "\nb"},     // empty lines count too
    };
    for (const Case& c : cases) {
        QString cut;
        EXPECT_EQ(limitPastedLines(c.pasted, c.linesAfterRemoval, c.limit, &cut), c.kept) << c.pasted.toStdString();
        EXPECT_EQ(cut, c.cut) << c.pasted.toStdString();
    }
}

// The number in a field name has no fixed meaning: it can be a row with a column, a column alone,
// a school year, a row alone or a character position. The first checks take one example of each.
TEST(FieldLabels, EveryFieldHasADistinctPolishNameNamingItsRowAndColumn)
{
    EXPECT_EQ(fieldDescription(doc(DocumentTable::ArkuszStr3), "ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX"),
              "ocena, wiersz 13, kolumna 2");
    EXPECT_EQ(fieldDescription(doc(DocumentTable::ArkuszStr2), "ZMIENNA_Szczegolne1_DATA_MEMO"),
              u"szczególne osiągnięcia, kolumna 1"_qs);
    EXPECT_EQ(fieldDescription(doc(DocumentTable::Koniec), "ZMIENNA_RokSzkolny1_STR1_DATA_EDIT"),
              "w roku szkolnym, pierwszy rok");
    EXPECT_EQ(fieldDescription(doc(DocumentTable::ArkuszStr6), "ZMIENNA_LiczbaGodzin7_DATA_MEMO"),
              "liczba godzin, wiersz 7");
    EXPECT_EQ(fieldDescription(doc(DocumentTable::ArkuszStr1), "ZMIENNA_NrPesel11_DATA_EDIT"), "numer PESEL, znak 11");
    // A name the schema does not know gives an empty description, not an error.
    EXPECT_EQ(fieldDescription(doc(DocumentTable::Koniec), "ZMIENNA_Nieznane_DATA_EDIT"), "");
    for (int entry = 0; entry < DocumentTable::Count; ++entry) {
        // A new set for each document, because a description has to be distinct only within its
        // own form. Two fields without a description would both give an empty label and fail here
        // as duplicates.
        QSet<QString> seen;
        for (const FieldSpec& f : doc(entry).fields) {
            const QString label = fieldDescription(doc(entry), f.name);
            // Opis and Ocn are pieces of raw field names, so finding one in a label means the name
            // was not fully put into words.
            EXPECT_FALSE(label.contains(u"Opis"_qs) || label.contains(u"Ocn"_qs)) << label.toStdString();
            EXPECT_FALSE(seen.contains(label)) << doc(entry).formName.constData() << ": " << label.toStdString();
            seen.insert(label);
        }
    }
}
