/*
 * Pins down the form schemas: which fields a form has, in which order, with which limits,
 * suggestions and captions. The expected field orders are kept as compact text, which expand()
 * turns into full name lists; str2Order and practiceOrder add the regular grids by loop. The tests
 * compare these lists with the schemas from DocumentTable, then look at the grade rows, the
 * table's own data, single fields and captions. The student's block, which has its own schema
 * outside the table, comes last.
 */
#include "editors/Document.h"
#include "editors/DocumentSchema.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

// The field orders below are the orders of the printed forms' documentation, written as
// prose ("A to B (step 10)"), and expanded here independently of the schema builders.
namespace {

// Order of the 90 certificate fields. It is irregular on purpose of the comparison: grade 7 stands
// before grade 6, and grades 24 to 20 run backwards, so sorting or tidying these entries would
// make the test fail.
const char* kKoniecOrder =
    "ZMIENNA_ImieNazwisko_STR1_DATA_EDIT; "
    "ZMIENNA_MiejsceUrodzenia_STR1_DATA_EDIT; "
    "ZMIENNA_NrPesel_STR1_DATA_EDIT; "
    "ZMIENNA_RokSzkolny1_STR1_DATA_EDIT, ZMIENNA_RokSzkolny2_STR1_DATA_EDIT; "
    "ZMIENNA_Szkola1_STR1_DATA_EDIT, ZMIENNA_Szkola2_STR1_DATA_EDIT; "
    "ZMIENNA_ImieSzkoly1_STR1_DATA_EDIT, ZMIENNA_ImieSzkoly2_STR1_DATA_EDIT; "
    "ZMIENNA_SzkolaMiasto_STR1_DATA_EDIT; "
    "ZMIENNA_SzkolaWoj_STR1_DATA_EDIT; "
    "ZMIENNA_Miejscowosc_STR1_DATA_EDIT; "
    "ZMIENNA_MiejscowoscDnia_STR1_DATA_EDIT; "
    "ZMIENNA_MiejscowoscRok_STR1_DATA_EDIT; "
    "ZMIENNA_NrNaSwiadectwie_STR1_DATA_EDIT; "
    "ZMIENNA_DataUrodzenia_STR1_DATA_EDIT; "
    "ZMIENNA_UkonczylA_STR1_DATA_EDIT; "
    "ZMIENNA_OkresNauczania_STR1_DATA_EDIT; "
    "ZMIENNA_SzkolaWE_STR1_DATA_EDIT; "
    "ZMIENNA_NrSzkoly_STR1_DATA_EDIT; "
    "ZMIENNA_Edukacyjne1_STR2_DATA_EDIT, ZMIENNA_Edukacyjne2_STR2_DATA_EDIT; "
    "ZMIENNA_Indywidualny1_STR2_DATA_EDIT to ZMIENNA_Indywidualny3_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn5_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOcn7_STR2_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn6_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOcn8_STR2_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn10_STR2_DATA_COMBOBOX; "
    "ZMIENNA_EdukacyjneOcn1_STR2_DATA_COMBOBOX, ZMIENNA_EdukacyjneOcn2_STR2_DATA_COMBOBOX; "
    "ZMIENNA_Szczegolne1_STR2_DATA_EDIT to ZMIENNA_Szczegolne3_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn11_STR2_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn14_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis15_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn15_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis16_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn16_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis17_STR2_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis18_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn17_STR2_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn18_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis19_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn19_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis20_STR2_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis24_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn24_STR2_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn20_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis29_STR2_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis25_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn25_STR2_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn29_STR2_DATA_COMBOBOX; "
    "ZMIENNA_Edukacyjne3_STR2_DATA_EDIT; "
    "ZMIENNA_EdukacyjneOcn3_STR2_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis1_STR2_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis10_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOpis12_STR2_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis11_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOpis13_STR2_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis14_STR2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn1_STR2_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn4_STR2_DATA_COMBOBOX";
// The first 10 names of a two-column grade page, ending with the grades of rows 1 and 2. str2Order
// puts rows 4 to 18 after them; the grades of row 3 come much later, in kStr2After.
const char* kStr2Before =
    "ZMIENNA_Rok1_DATA_EDIT, ZMIENNA_Rok2_DATA_EDIT; "
    "ZMIENNA_Klasa1_DATA_EDIT, ZMIENNA_Klasa2_DATA_EDIT; "
    "ZMIENNA_NrDziennika1_DATA_EDIT, ZMIENNA_NrDziennika2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn11_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn12_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOcn21_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn22_DATA_COMBOBOX";
// The remaining 69 names of a two-column grade page. A step of 10 moves to the next row and keeps
// the column, so "Ocn201 to Ocn261 (step 10)" means 201, 211 and so on to 261: rows 20 to 26 in
// column 1.
const char* kStr2After =
    "ZMIENNA_ObowiazkoweEduOpis16_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn191_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn192_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis17_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis19_DATA_EDIT; "
    "ZMIENNA_Szczegolne1_DATA_MEMO, ZMIENNA_Szczegolne2_DATA_MEMO; "
    "ZMIENNA_GodzOpuszczoneOgolem1_DATA_EDIT, ZMIENNA_GodzOpuszczoneOgolem2_DATA_EDIT; "
    "ZMIENNA_InfoOEgzaminach1_DATA_MEMO, ZMIENNA_InfoOEgzaminach2_DATA_MEMO; "
    "ZMIENNA_DataUchwaly1_DATA_MEMO, ZMIENNA_DataUchwaly2_DATA_MEMO; "
    "ZMIENNA_ObowiazkoweEduOpis4_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis15_DATA_EDIT; "
    "ZMIENNA_DodEdukacyjneOpis1_DATA_EDIT to ZMIENNA_DodEdukacyjneOpis3_DATA_EDIT; "
    "ZMIENNA_DodEdukacyjneOcn11_DATA_COMBOBOX to ZMIENNA_DodEdukacyjneOcn31_DATA_COMBOBOX (step 10); "
    "ZMIENNA_DodEdukacyjneOcn12_DATA_COMBOBOX to ZMIENNA_DodEdukacyjneOcn32_DATA_COMBOBOX (step 10); "
    "ZMIENNA_GodzOpuszczoneNieusp1_DATA_MEMO, ZMIENNA_GodzOpuszczoneNieusp2_DATA_MEMO; "
    "ZMIENNA_ObowiazkoweEduOpis26_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis24_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOpis22_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis23_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOpis21_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis20_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn201_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn261_DATA_COMBOBOX (step 10); "
    "ZMIENNA_ObowiazkoweEduOcn202_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn262_DATA_COMBOBOX (step 10); "
    "ZMIENNA_ObowiazkoweEduOpis1_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis3_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn31_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn32_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis27_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis28_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn271_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn281_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOcn272_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn282_DATA_COMBOBOX";
// Order of the 63 fields of page 2b, which has one grade column, 25 compulsory rows and two
// additional ones. Page 3b starts with the same list, so a change here affects the expectations
// for both pages.
const char* kStr2bOrder =
    "ZMIENNA_Rok1_DATA_EDIT; "
    "ZMIENNA_Klasa1_DATA_EDIT; "
    "ZMIENNA_NrDziennika1_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn11_DATA_COMBOBOX, ZMIENNA_ObowiazkoweEduOcn21_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOcn41_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn181_DATA_COMBOBOX (step 10); "
    "ZMIENNA_ObowiazkoweEduOpis16_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn191_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis17_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis19_DATA_EDIT; "
    "ZMIENNA_Szczegolne1_DATA_MEMO; "
    "ZMIENNA_GodzOpuszczoneOgolem1_DATA_EDIT; "
    "ZMIENNA_GodzOpuszczoneNieusp1_DATA_EDIT; "
    "ZMIENNA_InfoOEgzaminach1_DATA_MEMO; "
    "ZMIENNA_DataUchwaly1_DATA_MEMO; "
    "ZMIENNA_ObowiazkoweEduOpis4_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis15_DATA_EDIT; "
    "ZMIENNA_DodEdukacyjneOpis1_DATA_EDIT, ZMIENNA_DodEdukacyjneOpis2_DATA_EDIT; "
    "ZMIENNA_DodEdukacyjneOcn11_DATA_COMBOBOX, ZMIENNA_DodEdukacyjneOcn21_DATA_COMBOBOX; "
    "ZMIENNA_ObowiazkoweEduOpis25_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis24_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOpis22_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis23_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOpis21_DATA_EDIT, ZMIENNA_ObowiazkoweEduOpis20_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn201_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn251_DATA_COMBOBOX (step 10); "
    "ZMIENNA_ObowiazkoweEduOpis1_DATA_EDIT to ZMIENNA_ObowiazkoweEduOpis3_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn31_DATA_COMBOBOX; "
    "ZMIENNA_InfoOEgzaminie1_DATA_MEMO";
// What page 3b has after the fields of page 2b: the 38 names of its second column and the two
// classification results. The run from Ocn12 to Ocn252 in steps of 10 covers column 2 of rows 1 to
// 25.
const char* kStr3bTail =
    "ZMIENNA_Rok2_DATA_EDIT; "
    "ZMIENNA_Klasa2_DATA_EDIT; "
    "ZMIENNA_NrDziennika2_DATA_EDIT; "
    "ZMIENNA_ObowiazkoweEduOcn12_DATA_COMBOBOX to ZMIENNA_ObowiazkoweEduOcn252_DATA_COMBOBOX (step 10); "
    "ZMIENNA_DodEdukacyjneOcn12_DATA_COMBOBOX, ZMIENNA_DodEdukacyjneOcn22_DATA_COMBOBOX; "
    "ZMIENNA_Szczegolne2_DATA_MEMO; "
    "ZMIENNA_GodzOpuszczoneOgolem2_DATA_EDIT; "
    "ZMIENNA_GodzOpuszczoneNieusp2_DATA_EDIT; "
    "ZMIENNA_InfoOEgzaminach2_DATA_MEMO; "
    "ZMIENNA_DataUchwaly2_DATA_MEMO; "
    "ZMIENNA_InfoOEgzaminie2_DATA_MEMO; "
    "ZMIENNA_WynKlasyfikacji1_DATA_EDIT, ZMIENNA_WynKlasyfikacji2_DATA_EDIT";
// Order of the 48 title page fields. The first PESEL box stands in the middle and the other ten at
// the very end. Page 1b uses the same list without Specjalizacja.
const char* kTitleOrder =
    "ZMIENNA_SzkolaNiepublicznaProwadzonaPrzez_DATA_EDIT; "
    "ZMIENNA_UprawnieniaNadanePrzez1_DATA_EDIT; "
    "ZMIENNA_SzkolaNiepPodNr_DATA_EDIT; "
    "ZMIENNA_NazwaSzkoly1_DATA_EDIT to ZMIENNA_NazwaSzkoly3_DATA_EDIT; "
    "ZMIENNA_ImieNazwisko_DATA_EDIT; "
    "ZMIENNA_UrodzonyA_DATA_EDIT; "
    "ZMIENNA_UrodzonyDnia_DATA_EDIT; "
    "ZMIENNA_UrodzonyRok_DATA_EDIT; "
    "ZMIENNA_UrodzonyMiasto_DATA_EDIT; "
    "ZMIENNA_NrPesel1_DATA_EDIT; "
    "ZMIENNA_PrzyjetyA_DATA_EDIT; "
    "ZMIENNA_RokSzkolny1_DATA_EDIT, ZMIENNA_RokSzkolny2_DATA_EDIT; "
    "ZMIENNA_DoKlasyNaSemestr_DATA_EDIT; "
    "ZMIENNA_AdresZamieszkaniaUcznia_DATA_EDIT; "
    "ZMIENNA_ImionaNazwiskaRodzicowIAdresy1_DATA_EDIT to ZMIENNA_ImionaNazwiskaRodzicowIAdresy3_DATA_EDIT; "
    "ZMIENNA_InformacjaOIndywidualnymProgramie1_DATA_EDIT, ZMIENNA_InformacjaOIndywidualnymProgramie2_DATA_EDIT; "
    "ZMIENNA_InformacjaOInnowacjach1_DATA_EDIT, ZMIENNA_InformacjaOInnowacjach2_DATA_EDIT; "
    "ZMIENNA_DokonanoSprostowaniaSwiadectwa_DATA_EDIT; "
    "ZMIENNA_WydanoSwiadectwoUkonczeniaSzkoly_DATA_EDIT; "
    "ZMIENNA_WydanoDuplikatSwiadectwa1_DATA_EDIT, ZMIENNA_WydanoDuplikatSwiadectwa2_DATA_EDIT; "
    "ZMIENNA_SporzadzonoOdpisArkuszaOcen_DATA_EDIT; "
    "ZMIENNA_DataPrzyczynaOpuszczeniaSzkoly1_DATA_EDIT, ZMIENNA_DataPrzyczynaOpuszczeniaSzkoly2_DATA_EDIT; "
    "ZMIENNA_UprawnieniaNadanePrzez2_DATA_EDIT; "
    "ZMIENNA_DecyzjaNr_DATA_EDIT; "
    "ZMIENNA_DecyzjaZDnia_DATA_EDIT; "
    "ZMIENNA_WpisanyA_DATA_EDIT; "
    "ZMIENNA_KsiegaUczenNr_DATA_EDIT; "
    "ZMIENNA_WZawodzie_DATA_EDIT; "
    "ZMIENNA_Specjalizacja_DATA_EDIT; "
    "ZMIENNA_NrPesel2_DATA_EDIT to ZMIENNA_NrPesel11_DATA_EDIT";

// Expands "A, B; C to D (step 10)" into names; a run goes in the direction written.
QList<QByteArray> expand(const char* text)
{
    // Cuts a name into letters, number and tail, so that a run can count the number up or down. In
    // ZMIENNA_Indywidualny1_STR2_DATA_EDIT the number is the 1 after the letters; the 2 of STR2
    // belongs to the tail and stays fixed.
    static const QRegularExpression item(QStringLiteral("^(ZMIENNA_[A-Za-z]+)(\\d+)(_[A-Z0-9_]+)$"));
    QList<QByteArray> out;
    // Comma and semicolon mean the same here; they only group the text for the eye. The blank
    // after them is part of the separator.
    for (QString part : QString::fromLatin1(text).split(QRegularExpression(QStringLiteral("[;,] ")))) {
        part = part.trimmed();
        int step = 1;
        // The step note has to go before the text is split at " to ", because the pattern for a
        // name must match up to its end.
        QRegularExpressionMatch stepMatch = QRegularExpression(QStringLiteral(" \\(step (\\d+)\\)$")).match(part);
        if (stepMatch.hasMatch()) {
            step = stepMatch.captured(1).toInt();
            part.chop(stepMatch.capturedLength());
        }
        // A single name is taken over as it is, without the pattern, which lets names without a
        // number through, such as ZMIENNA_ImieNazwisko_STR1_DATA_EDIT.
        const QStringList ends = part.split(QStringLiteral(" to "));
        if (ends.size() == 1) {
            out << ends[0].toLatin1();
            continue;
        }
        auto a = item.match(ends[0]);
        auto b = item.match(ends[1]);
        // Both ends must differ in nothing but the number, or the run would mix two fields. EXPECT
        // is used because ASSERT returns from the function without a value, which a function
        // returning a list does not allow.
        EXPECT_TRUE(a.hasMatch() && b.hasMatch()) << qPrintable(part);
        EXPECT_EQ(a.captured(1), b.captured(1));
        EXPECT_EQ(a.captured(3), b.captured(3));
        const int from = a.captured(2).toInt(), to = b.captured(2).toInt();
        // The end is included and the direction follows from the two numbers: 24 to 20 gives 24,
        // 23, 22, 21, 20, while 41 to 181 with step 10 gives 15 names. An end that the step does
        // not land on would be left out.
        for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? step : -step)
            out << (a.captured(1) + QString::number(i) + a.captured(3)).toLatin1();
    }
    return out;
}

// Keeps the schema's order, since the tests compare whole lists and not sets.
QList<QByteArray> namesOf(const DocumentSchema& s)
{
    QList<QByteArray> names;
    for (const FieldSpec& f : s.fields)
        names << f.name;
    return names;
}

QList<QByteArray> str2Order()
{
    QList<QByteArray> names = expand(kStr2Before);
    // Goes through the columns within a row: 41, 42, 51, 52 and so on to 182. These 30 names join
    // the 10 before and the 69 after them to make 109.
    for (int row = 4; row <= 18; ++row)
        for (int col = 1; col <= 2; ++col)
            names << "ZMIENNA_ObowiazkoweEduOcn" + QByteArray::number(row * 10 + col) + "_DATA_COMBOBOX";
    return names + expand(kStr2After);
}

// Names of the practice page, 22 rows of six columns, 132 in total. The order is not uniform: the
// first two rows are listed one after the other, the rest in pairs.
QList<QByteArray> practiceOrder()
{
    const char* columns[] = {"RokSzkolny", "KlasaSemestr", "NazwaIAdres", "RodzajZajec", "LiczbaGodzin", "Ocena"};
    auto name = [](const char* c, int row) { return "ZMIENNA_" + QByteArray(c) + QByteArray::number(row) + "_DATA_MEMO"; };
    QList<QByteArray> names;
    // Rows 1 and 2 are complete rows: six names of row 1, then six of row 2.
    for (int row = 1; row <= 2; ++row)
        for (const char* c : columns)
            names << name(c, row);
    // From row 3 on, two rows are interleaved column by column: RokSzkolny3, RokSzkolny4,
    // KlasaSemestr3, KlasaSemestr4 and so on. The last pair is 21 and 22, so ten pairs give 120
    // names.
    for (int row = 3; row < 22; row += 2)
        for (const char* c : columns)
            names << name(c, row) << name(c, row + 1);
    return names;
}

const DocumentSchema& table(int e) { return DocumentTable::schema(e); }

} // namespace

// Compares the full field list of each form in the table. Fields are written in schema order, so a
// moved field changes the saved block even if no field is lost.
TEST(DocumentSchemas, FieldOrdersAreAsWritten)
{
    QList<QByteArray> title1b = expand(kTitleOrder);
    // The two title pages share one text; taking out this single name leaves 47.
    title1b.removeAll("ZMIENNA_Specjalizacja_DATA_EDIT");
    // Pages 3, 4 and 5 end with these two results, which page 2 does not have. That is the
    // difference between 109 and 111 fields.
    const QList<QByteArray> wyn{"ZMIENNA_WynKlasyfikacji1_DATA_EDIT", "ZMIENNA_WynKlasyfikacji2_DATA_EDIT"};
    const struct {
        int entry;
        QList<QByteArray> order;
        // A count of 0 means that no separate number is checked for the page; the list comparison
        // still applies.
        int count;
    } cases[] = {
        {DocumentTable::Koniec, expand(kKoniecOrder), 90},
        {DocumentTable::ArkuszStr1, expand(kTitleOrder), 48},
        {DocumentTable::ArkuszStr2, str2Order(), 109},
        {DocumentTable::ArkuszStr3, str2Order() + wyn, 111},
        {DocumentTable::ArkuszStr4, str2Order() + wyn, 111},
        {DocumentTable::ArkuszStr5, str2Order() + wyn, 111},
        {DocumentTable::ArkuszStr6, practiceOrder(), 132},
        {DocumentTable::ArkuszStr1b, title1b, 47},
        {DocumentTable::ArkuszStr2b, expand(kStr2bOrder), 0},
        {DocumentTable::ArkuszStr3b, expand(kStr2bOrder) + expand(kStr3bTail), 0},
        {DocumentTable::ArkuszStr6b, practiceOrder(), 132},
    };
    for (const auto& c : cases) {
        const DocumentSchema& s = table(c.entry);
        SCOPED_TRACE(s.formName.constData());
        EXPECT_EQ(namesOf(s), c.order);
        // Looks for a name listed twice in the expected order. Together with the equality above it
        // also covers the schema, where a repeated name would make a lookup by name ambiguous.
        EXPECT_EQ(QSet<QByteArray>(c.order.begin(), c.order.end()).size(), c.order.size()) << "a field twice";
        if (c.count) {
            EXPECT_EQ(s.fields.size(), c.count);
        }
    }
}

// Complements the order test by working from the grid: it builds the names from row and column
// numbers and asks whether the schema has them.
TEST(DocumentSchemas, GradePagesHoldEveryRowOnce)
{
    // Every compulsory row has its name and one grade per column; additional rows likewise.
    const struct {
        int entry, rows, extraRows, columns;
    } cases[] = {
        {DocumentTable::ArkuszStr2, 28, 3, 2}, {DocumentTable::ArkuszStr5, 28, 3, 2},
        {DocumentTable::ArkuszStr2b, 25, 2, 1}, {DocumentTable::ArkuszStr3b, 25, 2, 2}};
    for (const auto& c : cases) {
        const DocumentSchema& s = table(c.entry);
        SCOPED_TRACE(s.formName.constData());
        // Runs to 28, the largest number of rows, on the smaller pages as well. Comparing the
        // result with r <= c.rows requires a field inside the grid and forbids one outside it:
        // page 2b must have row 25 and must not have row 26.
        for (int r = 1; r <= 28; ++r) {
            EXPECT_EQ(s.indexOf("ZMIENNA_ObowiazkoweEduOpis" + QByteArray::number(r) + "_DATA_EDIT") >= 0, r <= c.rows);
            // The number is ten times the row plus the column, so row 13, column 2 is 132. That
            // field must exist on page 2 but not on 2b, which has one column.
            for (int col = 1; col <= 2; ++col)
                EXPECT_EQ(s.indexOf("ZMIENNA_ObowiazkoweEduOcn" + QByteArray::number(r * 10 + col) + "_DATA_COMBOBOX") >= 0,
                          r <= c.rows && col <= c.columns);
        }
        // Additional rows use the same numbering, with up to three rows: 31 is row 3, column 1,
        // found on page 2 and absent from 2b and 3b.
        for (int a = 1; a <= 3; ++a)
            for (int col = 1; col <= 2; ++col)
                EXPECT_EQ(s.indexOf("ZMIENNA_DodEdukacyjneOcn" + QByteArray::number(a * 10 + col) + "_DATA_COMBOBOX") >= 0,
                          a <= c.extraRows && col <= c.columns);
    }
}

// Pins the names by which the table's entries are found and stored. The block tag matters most for
// saved data, because Document writes it into the opening and closing lines and stops reading at
// the closing one.
TEST(DocumentSchemas, DocumentTableIdentity)
{
    // Rows stand in the order of DocumentTable's indexes, since row i is compared with schema i.
    // The tags are plain ASCII, "SZKOLY" and not "SZKOŁY", while the titles keep their Polish
    // letters. The certificate is the one form with two pages, which is why its field names
    // contain STR1 or STR2.
    const struct {
        const char* form;
        const char16_t* title;
        const char* tag;
        int pages;
    } rows[] = {
        {"TFKoniec", u"MEN-I/33/2 ukończenie szkoły", "KONIEC SZKOLY POLICEALNEJ", 2},
        {"TFArkuszStr1", u"MEN-I/46/2 arkusz str. 1", "ARKUSZ OCEN STR 1 SZKOLY POLICEALNEJ", 1},
        {"TFArkuszStr2", u"MEN-I/46/2 arkusz str. 2", "ARKUSZ OCEN STR 2 SZKOLY POLICEALNEJ", 1},
        {"TFArkuszStr3", u"MEN-I/46/2 arkusz str. 3", "ARKUSZ OCEN STR 3 SZKOLY POLICEALNEJ", 1},
        {"TFArkuszStr4", u"MEN-I/46/2 arkusz str. 4", "ARKUSZ OCEN STR 4 SZKOLY POLICEALNEJ", 1},
        {"TFArkuszStr5", u"MEN-I/46/2 arkusz str. 5", "ARKUSZ OCEN STR 5 SZKOLY POLICEALNEJ", 1},
        {"TFArkuszStr6", u"MEN-I/46/2 praktyka zawodowa", "ARKUSZ OCEN STR 6 SZKOLY POLICEALNEJ", 1},
        {"TFArkuszStr1b", u"MEN-I/46b/2 arkusz str. 1", "ARKUSZ OCEN STR 1b SZKOLY POLICEALNEJ MEN-I/46b/2", 1},
        {"TFArkuszStr2b", u"MEN-I/46b/2 arkusz str. 2", "ARKUSZ OCEN STR 2b SZKOLY POLICEALNEJ MEN-I/46b/2", 1},
        {"TFArkuszStr3b", u"MEN-I/46b/2 arkusz str. 3", "ARKUSZ OCEN STR 3b SZKOLY POLICEALNEJ MEN-I/46b/2", 1},
        {"TFArkuszStr6b", u"MEN-I/46b/2 praktyka zawodowa", "ARKUSZ OCEN STR 6b SZKOLY POLICEALNEJ MEN-I/46b/2", 1},
    };
    // Must hold before the loop, which uses the table's count to index rows and would run past the
    // end if a form were added without a row here.
    ASSERT_EQ(std::size(rows), size_t(DocumentTable::Count));
    for (int i = 0; i < DocumentTable::Count; ++i) {
        EXPECT_EQ(table(i).formName, rows[i].form);
        EXPECT_EQ(table(i).treeTitle, QString::fromUtf16(rows[i].title));
        EXPECT_EQ(table(i).blockTag, rows[i].tag);
        EXPECT_EQ(table(i).pageCount, rows[i].pages);
        // Looking the title up must lead back to the same index, so two forms sharing a title
        // would fail here.
        EXPECT_EQ(DocumentTable::indexOfTreeTitle(QString::fromUtf16(rows[i].title)), i);
    }
    // A title that belongs to no form gives -1, which callers have to check before using it as an
    // index.
    EXPECT_EQ(DocumentTable::indexOfTreeTitle(QString()), -1);
}

// Samples fields whose settings differ from those of their neighbours, or that share a name with a
// field of another kind elsewhere.
TEST(DocumentSchemas, FieldProperties)
{
    // The usual six grades from best to worst. The order counts, because suggestion lists are
    // compared entry by entry.
    const QStringList grades{u"celujący"_qs, u"bardzo dobry"_qs, u"dobry"_qs, u"dostateczny"_qs,
                             u"dopuszczający"_qs, u"niedostateczny"_qs};
    // The limit applies to the text length of edits and combo boxes, memoLines to the number of
    // lines in a memo, so memos have 0 as limit and the others 0 as memoLines. The student's name
    // and PESEL boxes are Locked, as they are refilled from the record on reading; the birthplace
    // on the title page is Free, as a typed one is kept. GodzOpuszczoneNieusp is a one-line memo
    // on page 2 but an edit on page 2b.
    const struct {
        int entry;
        const char* name;
        FieldKind kind;
        int limit;
        int memoLines;
        Editing editing;
        int suggestions; // count, -1 = do not check
    } cases[] = {
        {DocumentTable::Koniec, "ZMIENNA_ImieNazwisko_STR1_DATA_EDIT", FieldKind::Edit, 0, 0, Editing::Locked, 0},
        {DocumentTable::Koniec, "ZMIENNA_NrNaSwiadectwie_STR1_DATA_EDIT", FieldKind::Edit, 0, 0, Editing::ReadOnly, 0},
        {DocumentTable::Koniec, "ZMIENNA_ImieSzkoly1_STR1_DATA_EDIT", FieldKind::Edit, 69, 0, Editing::Free, 0},
        {DocumentTable::Koniec, "ZMIENNA_ImieSzkoly2_STR1_DATA_EDIT", FieldKind::Edit, 72, 0, Editing::Free, 0},
        {DocumentTable::Koniec, "ZMIENNA_SzkolaWE_STR1_DATA_EDIT", FieldKind::Edit, 1, 0, Editing::Free, 0},
        {DocumentTable::Koniec, "ZMIENNA_MiejscowoscDnia_STR1_DATA_EDIT", FieldKind::Edit, 23, 0, Editing::Free, 0},
        {DocumentTable::Koniec, "ZMIENNA_ObowiazkoweEduOcn12_STR2_DATA_COMBOBOX", FieldKind::ComboBox, 31, 0, Editing::Free, 6},
        {DocumentTable::Koniec, "ZMIENNA_ObowiazkoweEduOcn13_STR2_DATA_COMBOBOX", FieldKind::ComboBox, 31, 0, Editing::Free, 8},
        {DocumentTable::Koniec, "ZMIENNA_EdukacyjneOcn3_STR2_DATA_COMBOBOX", FieldKind::ComboBox, 31, 0, Editing::Free, 14},
        {DocumentTable::Koniec, "ZMIENNA_Edukacyjne3_STR2_DATA_EDIT", FieldKind::Edit, 42, 0, Editing::Free, 0},
        {DocumentTable::Koniec, "ZMIENNA_Szczegolne2_STR2_DATA_EDIT", FieldKind::Edit, 77, 0, Editing::Free, 0},
        {DocumentTable::ArkuszStr1, "ZMIENNA_NrPesel7_DATA_EDIT", FieldKind::Edit, 0, 0, Editing::Locked, 0},
        {DocumentTable::ArkuszStr1, "ZMIENNA_UrodzonyMiasto_DATA_EDIT", FieldKind::Edit, 0, 0, Editing::Free, 0},
        {DocumentTable::ArkuszStr2, "ZMIENNA_ObowiazkoweEduOcn12_DATA_COMBOBOX", FieldKind::ComboBox, 40, 0, Editing::Free, 6},
        {DocumentTable::ArkuszStr2, "ZMIENNA_ObowiazkoweEduOcn22_DATA_COMBOBOX", FieldKind::ComboBox, 40, 0, Editing::Free, 10},
        {DocumentTable::ArkuszStr2, "ZMIENNA_ObowiazkoweEduOcn282_DATA_COMBOBOX", FieldKind::ComboBox, 40, 0, Editing::Free, 6},
        {DocumentTable::ArkuszStr2, "ZMIENNA_GodzOpuszczoneNieusp2_DATA_MEMO", FieldKind::Memo, 0, 1, Editing::Free, 0},
        {DocumentTable::ArkuszStr2, "ZMIENNA_InfoOEgzaminach1_DATA_MEMO", FieldKind::Memo, 0, 7, Editing::Free, 0},
        {DocumentTable::ArkuszStr2, "ZMIENNA_DataUchwaly2_DATA_MEMO", FieldKind::Memo, 0, 5, Editing::Free, 0},
        {DocumentTable::ArkuszStr2, "ZMIENNA_Szczegolne1_DATA_MEMO", FieldKind::Memo, 0, 3, Editing::Free, 0},
        {DocumentTable::ArkuszStr2, "ZMIENNA_Rok2_DATA_EDIT", FieldKind::Edit, 40, 0, Editing::Free, 0},
        {DocumentTable::ArkuszStr2, "ZMIENNA_DodEdukacyjneOpis3_DATA_EDIT", FieldKind::Edit, 65, 0, Editing::Free, 0},
        {DocumentTable::ArkuszStr4, "ZMIENNA_WynKlasyfikacji2_DATA_EDIT", FieldKind::Edit, 0, 0, Editing::Free, 0},
        {DocumentTable::ArkuszStr2b, "ZMIENNA_GodzOpuszczoneNieusp1_DATA_EDIT", FieldKind::Edit, 40, 0, Editing::Free, 0},
        {DocumentTable::ArkuszStr3b, "ZMIENNA_InfoOEgzaminie2_DATA_MEMO", FieldKind::Memo, 0, 5, Editing::Free, 0},
        {DocumentTable::ArkuszStr6b, "ZMIENNA_NazwaIAdres22_DATA_MEMO", FieldKind::Memo, 0, 2, Editing::Free, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldSpec* f = table(c.entry).field(c.name);
        // field() is expected to find the name; the assertion ends the test before a null pointer
        // would be used below.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(f->maxLength, c.limit);
        EXPECT_EQ(f->memoLines, c.memoLines);
        EXPECT_EQ(f->editing, c.editing);
        EXPECT_EQ(f->suggestions.size(), c.suggestions);
    }
    const FieldSpec* row13 = table(DocumentTable::Koniec).field("ZMIENNA_ObowiazkoweEduOcn13_STR2_DATA_COMBOBOX");
    // Row 13 of the certificate adds two exemption entries, masculine and feminine, after the six
    // grades, which makes the 8 in the table above.
    EXPECT_EQ(row13->suggestions, grades + QStringList({u"zwolniony"_qs, u"zwolniona"_qs}));
    const FieldSpec* extra = table(DocumentTable::Koniec).field("ZMIENNA_EdukacyjneOcn1_STR2_DATA_COMBOBOX");
    // Index 12 is the last but one of 14 suggestions. Trimming the blank would change the text
    // that is put into the field.
    EXPECT_EQ(extra->suggestions.at(12), u"uczestniczył "_qs); // with its trailing blank
    const FieldSpec* conduct = table(DocumentTable::ArkuszStr3b).field("ZMIENNA_ObowiazkoweEduOcn12_DATA_COMBOBOX");
    // Row 1 has a list of its own that starts with "wzorowe" and not "celujący". Its count alone
    // would not reveal a mix-up, as on page 2 it has six entries, just like the grades.
    EXPECT_EQ(conduct->suggestions.first(), u"wzorowe"_qs);
}

// Checks fixed texts where forms built from common parts differ: a caption may have another
// wording, or be absent, on a sister page.
TEST(DocumentSchemas, Captions)
{
    // The page number shows the pattern: pages 2 and 2b call it STALY_Strona2, pages 4, 6 and 3b
    // STALY_Strona, and the other name must not exist on 4 and 3b. WynikiKlasyfikacji1 exists on
    // 2b and 3b with different wording. The blank at the end of "Liczba " is part of the caption.
    const struct {
        int entry;
        const char* name;
        const char16_t* caption; // nullptr: the document has no such caption
    } cases[] = {
        {DocumentTable::Koniec, "STALY_Ukonczyl_STR1_DATA_LABEL", u"ukończył"},
        {DocumentTable::Koniec, "STALY_SkalaOcen1_STR2_DATA_LABEL", u"Skala ocen z zajęć edukacyjnych: celujący, bardzo dobry,"},
        {DocumentTable::ArkuszStr1, "STALY_SkalaOcen2_DATA_LABEL", u"dobry, dobry, dostateczny, dopuszczający, niedostateczny."},
        {DocumentTable::ArkuszStr1, "STALY_Specjalizacja_DATA_LABEL", u"specjalizacja"},
        {DocumentTable::ArkuszStr1, "STALY_MENiS_DATA_LABEL", u"MEN-I/46/2"},
        {DocumentTable::ArkuszStr1b, "STALY_Specjalizacja_DATA_LABEL", nullptr},
        {DocumentTable::ArkuszStr1b, "STALY_MENiS_DATA_LABEL", u"MEN-I/46b/2"},
        {DocumentTable::ArkuszStr1b, "STALY_ImionaNazwiskaRodzicowIAdresy_DATA_LABEL",
         u"Imiona i nazwiska rodziców i adresy ich zamieszkania (dotyczy rodziców uczniów/słuchaczy niepełnoletnich)"},
        {DocumentTable::ArkuszStr2, "STALY_Lp36_DATA_LABEL", u"36"},
        {DocumentTable::ArkuszStr2, "STALY_LiczbaOpuszczonychGodzin1_DATA_LABEL", u"Liczba "},
        {DocumentTable::ArkuszStr2, "STALY_RocznejSemestralnej2_DATA_LABEL", u"semestralnej"},
        {DocumentTable::ArkuszStr2, "STALY_Strona2_DATA_LABEL", u"str. 2"},
        {DocumentTable::ArkuszStr4, "STALY_Strona2_DATA_LABEL", nullptr},
        {DocumentTable::ArkuszStr4, "STALY_Strona_DATA_LABEL", u"str. 4"},
        {DocumentTable::ArkuszStr4, "STALY_RocznejSemestralnej1_DATA_LABEL", nullptr},
        {DocumentTable::ArkuszStr2b, "STALY_WynikiKlasyfikacji1_DATA_LABEL", u"Wyniki klasyfikacji semestralnej"},
        {DocumentTable::ArkuszStr2b, "STALY_WynikiKlasyfikacji2_DATA_LABEL", nullptr},
        {DocumentTable::ArkuszStr2b, "STALY_Lp34_DATA_LABEL", nullptr},
        {DocumentTable::ArkuszStr2b, "STALY_Lp33_DATA_LABEL", u"33"},
        {DocumentTable::ArkuszStr2b, "STALY_Strona2_DATA_LABEL", u"str. 2"},
        {DocumentTable::ArkuszStr2b, "STALY_InfoOEgzaminie3_DATA_LABEL", u"(nr świadectwa, nazwa okręgowej komisji"},
        {DocumentTable::ArkuszStr3b, "STALY_WynikiKlasyfikacji1_DATA_LABEL", u"Wyniki klasyfikacji"},
        {DocumentTable::ArkuszStr3b, "STALY_WynikiKlasyfikacji2_DATA_LABEL", u"Wyniki klasyfikacji"},
        {DocumentTable::ArkuszStr3b, "STALY_Strona_DATA_LABEL", u"str. 3"},
        {DocumentTable::ArkuszStr3b, "STALY_Strona2_DATA_LABEL", nullptr},
        {DocumentTable::ArkuszStr3b, "STALY_RocznejSemestralnej1_DATA_LABEL", nullptr},
        {DocumentTable::ArkuszStr6b, "STALY_Tytul_DATA_LABEL", u"ZAJĘCIA PRAKTYCZNE / PRAKTYKA ZAWODOWA"},
        {DocumentTable::ArkuszStr6, "STALY_Strona_DATA_LABEL", u"str. 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionSpec* cap = table(c.entry).caption(c.name);
        // For a caption that must be missing, a null pointer is the expected result; continue
        // keeps the code below from using it.
        if (!c.caption) {
            EXPECT_FALSE(cap);
            continue;
        }
        ASSERT_TRUE(cap);
        EXPECT_EQ(cap->caption, QString::fromUtf16(c.caption));
    }
    // The totals catch a caption that was added or lost but is not among the samples above.
    EXPECT_EQ(table(DocumentTable::Koniec).captions.size(), 31);
    EXPECT_EQ(table(DocumentTable::ArkuszStr1).captions.size(), 45);
    EXPECT_EQ(table(DocumentTable::ArkuszStr6).captions.size(), 16);
    // Constants are never stored fields.
    for (int i = 0; i < DocumentTable::Count; ++i)
        for (const FieldSpec& f : table(i).fields)
            EXPECT_TRUE(f.name.startsWith("ZMIENNA_")) << f.name.constData();
}

// The student's block is separate from the table, and its field names have no ZMIENNA_ prefix, so
// the checks on the forms do not reach it.
TEST(DocumentSchemas, StudentBlock)
{
    const DocumentSchema& s = studentSchema();
    EXPECT_EQ(s.blockTag, "DANE UCZNIA SZKOLY POLICEALNEJ");
    // This is the order in which the fields are stored, with the surname near the end. Changing it
    // changes the saved block.
    EXPECT_EQ(namesOf(s), (QList<QByteArray>{"Imie_DATA_EDIT", "UrodzonyDnia_DATA_EDIT", "Plec_DATA_COMBOBOX",
                                              "UrodzonyRok_DATA_COMBOBOX", "UrodzonyMiasto_DATA_COMBOBOX",
                                              "UrodzonyWoj_DATA_COMBOBOX", "NrDziennika_DATA_EDIT",
                                              "Nazwisko_DATA_EDIT", "NrPesel_DATA_EDIT"}));
    // The order of moving through the form is kept apart from the stored one: it starts with the
    // surname, while the block starts with the first name.
    EXPECT_EQ(s.tabOrder.first(), "Nazwisko_DATA_EDIT");
    EXPECT_EQ(s.tabOrder.last(), "NrPesel_DATA_EDIT");
    // Eleven characters is also the length at which the title page spreads the number over its
    // boxes; a shorter one leaves the boxes as they were stored.
    EXPECT_EQ(s.field("NrPesel_DATA_EDIT")->maxLength, 11);
    EXPECT_EQ(s.field("UrodzonyDnia_DATA_EDIT")->maxLength, 46);
    // The value has to come from the list, which matters because a sex spelled in another way gets
    // the feminine endings.
    EXPECT_TRUE(s.field("Plec_DATA_COMBOBOX")->listOnly);
    EXPECT_EQ(s.field("UrodzonyRok_DATA_COMBOBOX")->suggestions.first(), u"1990"_qs);
    EXPECT_EQ(s.field("UrodzonyRok_DATA_COMBOBOX")->suggestions.last(), u"2000"_qs);
    // The years 1990 to 2000 with both ends included make 11 entries, so first, last and count
    // together show that none is missing from the range.
    EXPECT_EQ(s.field("UrodzonyRok_DATA_COMBOBOX")->suggestions.size(), 11);
}
