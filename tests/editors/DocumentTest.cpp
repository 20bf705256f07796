/*
 * Exercises Document as a store of form fields that is written to and read from a tagged text
 * block in code page 1250. Values go in through setText and setLines, vFunZapiszDaneDokumentu
 * turns them into bytes, and vFunWczytajDaneDokumentu takes them back from a LineSource and then
 * fills in what follows from the student's record. The tests feed the reader from an in-memory
 * LineSource that counts the lines it hands out, and compare stored values as encoded bytes. The
 * last test covers the calls that give the same content as decoded text.
 */
#include "editors/Document.h"
#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// Document holds its values as encoded bytes, so an expected value with Polish letters must be
// encoded before it is compared. Pure ASCII values such as "Anna" have the same bytes either way
// and stay plain literals.
QByteArray cp(const QString& s) { return platform::toCp1250(s); }

// Lines of a block as the record file gives them.
class Lines : public LineSource {
public:
    explicit Lines(const QString& text)
    {
        // Splitting removes the '\n', so the reader gets its lines without their ending.
        for (const QString& l : text.split('\n'))
            m_lines << cp(l);
    }
    bool readLine(QByteArray& line) override
    {
        // At the end neither line nor m_next changes, so consumed() counts delivered lines and not
        // attempts.
        if (m_next >= m_lines.size())
            return false;
        line = m_lines[m_next++];
        return true;
    }
    int consumed() const { return m_next; }

private:
    QList<QByteArray> m_lines;
    int m_next = 0;
};

// The sex is stored exactly as given, even empty or with a trailing blank, because its spelling
// decides the grammatical endings. Birth day and year are separate fields that the certificate
// joins into one date.
Document student(const QString& sex, const QString& pesel = u"85010212345"_qs)
{
    Document s(studentSchema());
    s.setText(studentfield::Imie, "Anna");
    s.setText(studentfield::Nazwisko, cp(u"Łęcka"_qs));
    s.setText(studentfield::Plec, cp(sex));
    s.setText(studentfield::UrodzonyDnia, "2 stycznia");
    s.setText(studentfield::UrodzonyRok, "1985");
    s.setText(studentfield::UrodzonyMiasto, cp(u"Łódź"_qs));
    s.setText(studentfield::NrPesel, cp(pesel));
    s.setText(studentfield::NrDziennika, "17/2024");
    return s;
}

const DocumentSchema& table(int e) { return DocumentTable::schema(e); }

} // namespace

TEST(Document, WritesEveryFieldInOrderAndMemosLineByLine)
{
    Document page(table(DocumentTable::ArkuszStr2b));
    page.setText("ZMIENNA_Rok1_DATA_EDIT", "2023/2024");
    page.setLines("ZMIENNA_Szczegolne1_DATA_MEMO", {"one", "", "three"});
    QByteArray out;
    page.vFunZapiszDaneDokumentu(out);
    // Lines end with "\r\n", so splitting at '\n' leaves a '\r' on the pieces compared below.
    const QList<QByteArray> lines = out.split('\n');
    EXPECT_TRUE(out.endsWith("\t</ARKUSZ OCEN STR 2b SZKOLY POLICEALNEJ MEN-I/46b/2>\r\n"));
    EXPECT_EQ(lines[0], "\t<ARKUSZ OCEN STR 2b SZKOLY POLICEALNEJ MEN-I/46b/2>\r");
    EXPECT_EQ(lines[1], "\t\t<ZMIENNA_Rok1_DATA_EDIT>2023/2024\r");
    // Klasa1 was not set, yet an edit field still gets its line, with nothing after the '>'.
    EXPECT_EQ(lines[2], "\t\t<ZMIENNA_Klasa1_DATA_EDIT>\r");
    // The blank middle line is written too; without it "three" would come back as the second line.
    EXPECT_EQ(out.count("<ZMIENNA_Szczegolne1_DATA_MEMO>"), 3);
    EXPECT_TRUE(out.contains("<ZMIENNA_Szczegolne1_DATA_MEMO>one\r\n\t\t<ZMIENNA_Szczegolne1_DATA_MEMO>\r\n"
                             "\t\t<ZMIENNA_Szczegolne1_DATA_MEMO>three\r\n"));
    EXPECT_FALSE(out.contains("InfoOEgzaminach1")); // an empty memo writes nothing
    // Edits and combo boxes always give a line, memos only their lines, plus the two tags.
    int singleLine = 0;
    for (const FieldSpec& f : page.schema().fields)
        singleLine += f.kind != FieldKind::Memo;
    EXPECT_EQ(out.count("\r\n"), singleLine + 3 + 2);

    // This page consists of memos, so an unfilled one shrinks to its two tags.
    Document practice(table(DocumentTable::ArkuszStr6));
    QByteArray empty;
    practice.vFunZapiszDaneDokumentu(empty);
    EXPECT_EQ(empty, "\t<ARKUSZ OCEN STR 6 SZKOLY POLICEALNEJ>\r\n\t</ARKUSZ OCEN STR 6 SZKOLY POLICEALNEJ>\r\n");
}

TEST(Document, ReadingEmptiesFirstAndStopsAtItsClosingTag)
{
    Document page(table(DocumentTable::ArkuszStr2));
    // These two values have no line in the block below, so they can disappear only if reading
    // clears the document first.
    page.setText("ZMIENNA_Klasa1_DATA_EDIT", "left from before");
    page.setLines("ZMIENNA_DataUchwaly1_DATA_MEMO", {"old"});
    Lines in(u"\t<ARKUSZ OCEN STR 2 SZKOLY POLICEALNEJ>\n"
             "\t\t<ZMIENNA_Rok1_DATA_EDIT>first\n"
             "\t\t<ZMIENNA_Rok1_DATA_EDIT>a <b> c > d\n"           // later line wins; value keeps < and >
             "\t\t<ZMIENNA_Nieznane_DATA_EDIT>ignored\n"
             "garbage without a name part\n"
             "\t\t<ZMIENNA_Szczegolne1_DATA_MEMO>1\n"
             "\t\t<ZMIENNA_Szczegolne1_DATA_MEMO>\n"
             "\t\t<ZMIENNA_Szczegolne1_DATA_MEMO>3\n"
             "\t\t<ZMIENNA_Szczegolne1_DATA_MEMO>4\n"                // beyond the limit of 3
             "\t\t<ZMIENNA_Szczegolne1_DATA_MEMO>5\n"
             "\t\t<ZMIENNA_GodzOpuszczoneNieusp1_DATA_MEMO>2 godz.\n"
             "\t\t<ZMIENNA_GodzOpuszczoneNieusp1_DATA_MEMO>second\n"
             "\t</ARKUSZ OCEN STR 2 SZKOLY POLICEALNEJ>\n"
             "\t\t<ZMIENNA_Rok2_DATA_EDIT>belongs to the next block"_qs);
    page.vFunWczytajDaneDokumentu(in, student(u"kobieta"_qs));
    EXPECT_EQ(page.text("ZMIENNA_Rok1_DATA_EDIT"), "a <b> c > d");
    EXPECT_EQ(page.text("ZMIENNA_Klasa1_DATA_EDIT"), "");
    EXPECT_TRUE(page.lines("ZMIENNA_DataUchwaly1_DATA_MEMO").isEmpty());
    // Blank lines count towards the limit: "1", "" and "3" fill the memo, and "4" and "5" are
    // dropped.
    EXPECT_EQ(page.lines("ZMIENNA_Szczegolne1_DATA_MEMO"), (QList<QByteArray>{"1", "", "3"}));
    // With a limit of 1 the first line stays, the reverse of an edit field, where the later line
    // wins.
    EXPECT_EQ(page.lines("ZMIENNA_GodzOpuszczoneNieusp1_DATA_MEMO"), (QList<QByteArray>{"2 godz."}));
    EXPECT_EQ(page.text("ZMIENNA_Rok2_DATA_EDIT"), "");
    // Twelve lines and the closing tag make 13; the line for Rok2 is left in the source for the
    // next block.
    EXPECT_EQ(in.consumed(), 13);

    // Without its closing tag a block takes every line to the end.
    Lines open(u"\t\t<ZMIENNA_Rok1_DATA_EDIT>x\n\t</KONIEC SZKOLY POLICEALNEJ>\n\t\t<ZMIENNA_Rok2_DATA_EDIT>y"_qs);
    // The closing tag in this text belongs to another document, so it is passed over like an
    // unknown line and reading goes on until readLine returns false.
    page.vFunWczytajDaneDokumentu(open, student(u"kobieta"_qs));
    EXPECT_EQ(page.text("ZMIENNA_Rok2_DATA_EDIT"), "y");
    EXPECT_EQ(open.consumed(), 3);
}

TEST(Document, WrittenBlockReadsBackTheSame)
{
    for (int e = 0; e < DocumentTable::Count; ++e) {
        Document doc(table(e));
        int n = 0;
        for (const FieldSpec& f : doc.schema().fields) {
            // The running number makes the values differ from field to field, so two swapped
            // fields would show. The "ż" tests the encoding and "<>" the parsing of the name; the
            // first field gets "ż<>1".
            const QByteArray v = cp(u"ż<>"_qs + QString::number(++n));
            if (f.kind == FieldKind::Memo)
                doc.setLines(f.name, QList<QByteArray>(f.memoLines ? f.memoLines : 2, v));
            else
                doc.setText(f.name, v);
        }
        // Reading fills in the student's data again, so the original needs it as well; otherwise
        // the name would be "ż<>" with a number on one side and "Anna Łęcka" on the other.
        doc.vFunUzupelnijDaneUcznia(student(u"kobieta"_qs));
        QByteArray bytes;
        doc.vFunZapiszDaneDokumentu(bytes);
        // Lines splits at '\n' alone and would hand over each line with its '\r' still attached.
        Lines in(platform::fromCp1250(bytes).replace(u"\r\n"_qs, u"\n"_qs));
        Document back(table(e));
        back.vFunWczytajDaneDokumentu(in, student(u"kobieta"_qs));
        EXPECT_TRUE(back == doc) << doc.schema().formName.constData();
    }
}

TEST(Document, StudentDerivedFields)
{
    // Only the exact word "mężczyzna" gives the masculine endings. An empty value, a capital
    // letter or a trailing blank falls to the feminine ones.
    const struct {
        const char16_t* sex;
        const char* ukonczylA;
        const char* endingYA;
    } sexes[] = {{u"mężczyzna", "", "y"}, {u"kobieta", "a", "a"}, {u"", "a", "a"}, {u"Mężczyzna", "a", "a"},
                 {u"mężczyzna ", "a", "a"}};
    for (const auto& c : sexes) {
        SCOPED_TRACE(QString::fromUtf16(c.sex).toStdString());
        Document cert(table(DocumentTable::Koniec));
        // The name stored in the block must lose to the one from the student's record.
        Lines in(u"\t\t<ZMIENNA_ImieNazwisko_STR1_DATA_EDIT>Someone Else\n\t</KONIEC SZKOLY POLICEALNEJ>"_qs);
        cert.vFunWczytajDaneDokumentu(in, student(QString::fromUtf16(c.sex)));
        EXPECT_EQ(cert.text("ZMIENNA_UkonczylA_STR1_DATA_EDIT"), c.ukonczylA);
        EXPECT_EQ(cert.text("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT"), cp(u"Anna Łęcka"_qs));
        EXPECT_EQ(cert.text("ZMIENNA_DataUrodzenia_STR1_DATA_EDIT"), "2 stycznia 1985");
        EXPECT_EQ(cert.text("ZMIENNA_MiejsceUrodzenia_STR1_DATA_EDIT"), cp(u"Łódź"_qs));
        EXPECT_EQ(cert.text("ZMIENNA_NrPesel_STR1_DATA_EDIT"), "85010212345");
        EXPECT_EQ(cert.text("ZMIENNA_NrNaSwiadectwie_STR1_DATA_EDIT"), "17/2024");

        Document title(table(DocumentTable::ArkuszStr1b));
        Lines none(u"\t</ARKUSZ OCEN STR 1b SZKOLY POLICEALNEJ MEN-I/46b/2>"_qs);
        title.vFunWczytajDaneDokumentu(none, student(QString::fromUtf16(c.sex)));
        for (const char* f : {"ZMIENNA_UrodzonyA_DATA_EDIT", "ZMIENNA_PrzyjetyA_DATA_EDIT", "ZMIENNA_WpisanyA_DATA_EDIT"})
            EXPECT_EQ(title.text(f), c.endingYA) << f;
    }

    Document s = student(u"kobieta"_qs);
    s.setText(studentfield::UrodzonyRok, "");
    Document cert(table(DocumentTable::Koniec));
    cert.vFunUzupelnijDaneUcznia(s);
    // The blank between day and year is added even when the year is empty.
    EXPECT_EQ(cert.text("ZMIENNA_DataUrodzenia_STR1_DATA_EDIT"), "2 stycznia ");
}

TEST(Document, TitlePageKeepsTypedBirthplaceAndPartialPesel)
{
    const QString stored = u"\t\t<ZMIENNA_UrodzonyMiasto_DATA_EDIT>Kraków\n"
                           "\t\t<ZMIENNA_NrPesel1_DATA_EDIT>9\n"
                           "\t\t<ZMIENNA_NrPesel11_DATA_EDIT>8\n"
                           "\t</ARKUSZ OCEN STR 1 SZKOLY POLICEALNEJ>"_qs;
    Document title(table(DocumentTable::ArkuszStr1));

    Lines a(stored);
    // Eleven characters are spread over the eleven boxes, letters included: the length decides,
    // not whether they are digits. The stored 9 and 8 are overwritten.
    title.vFunWczytajDaneDokumentu(a, student(u"mężczyzna"_qs, u"AB3456789XY"_qs));
    EXPECT_EQ(title.text("ZMIENNA_UrodzonyMiasto_DATA_EDIT"), cp(u"Kraków"_qs));
    QByteArray digits;
    for (int i = 1; i <= 11; ++i)
        digits += title.text("ZMIENNA_NrPesel" + QByteArray::number(i) + "_DATA_EDIT");
    EXPECT_EQ(digits, "AB3456789XY");

    Lines b(stored);
    title.vFunWczytajDaneDokumentu(b, student(u"mężczyzna"_qs, u"8501021234"_qs)); // 10 characters
    EXPECT_EQ(title.text("ZMIENNA_NrPesel1_DATA_EDIT"), "9");
    // The same object held "B" here after the previous read, so the empty box also shows that
    // reading cleared it.
    EXPECT_EQ(title.text("ZMIENNA_NrPesel2_DATA_EDIT"), "");
    EXPECT_EQ(title.text("ZMIENNA_NrPesel11_DATA_EDIT"), "8");

    Lines c(u"\t</ARKUSZ OCEN STR 1 SZKOLY POLICEALNEJ>"_qs);
    title.vFunWczytajDaneDokumentu(c, student(u"mężczyzna"_qs));
    // The student's birthplace steps in because the block brought none; above, the stored "Kraków"
    // was kept.
    EXPECT_EQ(title.text("ZMIENNA_UrodzonyMiasto_DATA_EDIT"), cp(u"Łódź"_qs));
}

TEST(Document, ContentForRenderers)
{
    Document page(table(DocumentTable::ArkuszStr2));
    page.setLines("ZMIENNA_InfoOEgzaminach1_DATA_MEMO", {cp(u"matematyka"_qs), cp(u"zdał"_qs)});
    page.setText("ZMIENNA_Rok1_DATA_EDIT", cp(u"2023/2024"_qs));
    EXPECT_TRUE(page.hasControl(u"STALY_Lp7_DATA_LABEL"_qs));
    EXPECT_TRUE(page.hasControl(u"ZMIENNA_Rok1_DATA_EDIT"_qs));
    EXPECT_FALSE(page.hasControl(u"ZMIENNA_Rok1_STR1_DATA_EDIT"_qs));
    EXPECT_EQ(page.controlText(u"STALY_Ogolem_DATA_LABEL"_qs), u"ogółem"_qs);
    // Memo lines come back decoded and joined with '\n'; memoLines treats an edit field as a list
    // of one line, or of none when it is empty.
    EXPECT_EQ(page.controlText(u"ZMIENNA_InfoOEgzaminach1_DATA_MEMO"_qs), u"matematyka\nzdał"_qs);
    EXPECT_EQ(page.memoLines(u"ZMIENNA_Rok1_DATA_EDIT"_qs), QStringList{u"2023/2024"_qs});
    EXPECT_TRUE(page.memoLines(u"ZMIENNA_Rok2_DATA_EDIT"_qs).isEmpty());
    EXPECT_EQ(page.controlText(u"nothing"_qs), QString());
}
