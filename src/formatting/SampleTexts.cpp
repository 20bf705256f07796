/*
 * Puts placeholder texts into the fields of in-memory documents, picking the set of fields by the
 * document's form name. Certificate and title-page forms are filled mostly from tables of name and
 * text pairs, while the subject pages share one routine steered by a small struct of sizes and
 * switches. Field names are built from a prefix, a base name, sometimes a number, and a suffix
 * that tells the kind of control, so a changed name on a form has to be changed here as well.
 */
#include "formatting/SampleTexts.h"

#include "editors/Document.h"
#include "platform/TextCodec.h"
#include "records/CurrentRecord.h"

#include <QList>
#include <QString>

namespace {

// Every sample text passes through here before a document takes it, because the literals are
// Unicode while the document is given Windows-1250 bytes.
QByteArray cp(const QString& text) { return platform::toCp1250(text); }
QByteArray num(int n) { return QByteArray::number(n); }

// The name goes through as plain bytes; only the text is re-encoded.
void set(Document& d, const QByteArray& name, const QString& text) { d.setText(name, cp(text)); }

// A memo emptied and given "<stem> linia 1" ... "<stem> linia <count>".
void setLines(Document& d, const QByteArray& name, const QString& stem, int count)
{
    // The whole list is handed over in one call. The stem "uchwala 2" with a count of 6 gives
    // "uchwala 2 linia 1" to "uchwala 2 linia 6".
    QList<QByteArray> lines;
    for (int i = 1; i <= count; ++i)
        lines << cp(stem + u" linia "_qs + QString::number(i));
    d.setLines(name, lines);
}

// ---- the certificate of completion ----------------------------------------------------

void fillCertificate(Document& d)
{
    // Base names only: the loop below adds the prefix and the page suffix, so "NrPesel" becomes
    // "ZMIENNA_NrPesel_STR1_DATA_EDIT". The texts end in a null character, which lets fromUtf16
    // find their length.
    static const std::pair<const char*, const char16_t*> page1[] = {
        {"ImieNazwisko", u"imię i nazwisko"},
        {"DataUrodzenia", u"1 stycznia 1980"},
        {"MiejsceUrodzenia", u"katowicach"},
        {"NrPesel", u"12345678901"},
        {"UkonczylA", u"a"},
        {"RokSzkolny1", u"2009"},
        {"RokSzkolny2", u"2010"},
        {"Szkola1", u"szkoła 1"},
        {"Szkola2", u"szkoła 2"},
        {"NrSzkoly", u"123"},
        {"ImieSzkoly1", u"imie szkoły 1"},
        {"ImieSzkoly2", u"imie skzoły 2"},
        {"SzkolaWE", u"e"},
        {"SzkolaMiasto", u"katowicach"},
        {"SzkolaWoj", u"śląskie"},
        {"OkresNauczania", u"okr. nauczania"},
        {"Miejscowosc", u"katowice"},
        {"MiejscowoscDnia", u"1 czerwca"},
        {"MiejscowoscRok", u"2010"},
        {"NrNaSwiadectwie", u"14"},
    };
    for (const auto& [base, text] : page1)
        set(d, "ZMIENNA_" + QByteArray(base) + "_STR1_DATA_EDIT", QString::fromUtf16(text));

    // Numbers in the names are not padded with zeros, so they run from "Opis1" to "Opis29". The
    // description is an edit field and the grade a combo box, hence the two suffixes.
    for (int n = 1; n <= 29; ++n) {
        set(d, "ZMIENNA_ObowiazkoweEduOpis" + num(n) + "_STR2_DATA_EDIT", u"ob. edu %1 opis"_qs.arg(n));
        set(d, "ZMIENNA_ObowiazkoweEduOcn" + num(n) + "_STR2_DATA_COMBOBOX", u"ob. edu %1 ocn"_qs.arg(n));
    }
    // The first subject field of this group carries no "Opis" in its name, unlike the compulsory
    // ones above.
    for (int n = 1; n <= 3; ++n) {
        set(d, "ZMIENNA_Edukacyjne" + num(n) + "_STR2_DATA_EDIT", u"edukacyjne %1"_qs.arg(n));
        set(d, "ZMIENNA_EdukacyjneOcn" + num(n) + "_STR2_DATA_COMBOBOX", u"edukacyjne ocn %1"_qs.arg(n));
    }
    for (int n = 1; n <= 3; ++n)
        set(d, "ZMIENNA_Indywidualny" + num(n) + "_STR2_DATA_EDIT", u"indywidualny %1"_qs.arg(n));
    for (int n = 1; n <= 3; ++n)
        set(d, "ZMIENNA_Szczegolne" + num(n) + "_STR2_DATA_EDIT", u"szczegolne %1"_qs.arg(n));
}

// ---- the grade sheet's title pages ----------------------------------------------------

void fillTitlePage(Document& d)
{
    // Unlike the certificate's names, these have no page part before "_DATA_EDIT": "UrodzonyRok"
    // becomes "ZMIENNA_UrodzonyRok_DATA_EDIT".
    static const std::pair<const char*, const char16_t*> fields[] = {
        {"SzkolaNiepublicznaProwadzonaPrzez", u"szkoła prowadzona przez"},
        {"UprawnieniaNadanePrzez1", u"uprawnienia nadane przez 1"},
        {"UprawnieniaNadanePrzez2", u"uprawnienia nadane przez 2"},
        {"SzkolaNiepPodNr", u"12345"},
        {"NazwaSzkoly1", u"nazwa szkoły 1"},
        {"NazwaSzkoly2", u"nazwa szkoły 2"},
        {"NazwaSzkoly3", u"nazwa szkoły 3"},
        {"ImieNazwisko", u"imię i nazwisko"},
        {"UrodzonyA", u"y"},
        {"UrodzonyDnia", u"1 stycznia"},
        {"UrodzonyRok", u"1980"},
        {"UrodzonyMiasto", u"katowicach"},
    };
    for (const auto& [base, text] : fields)
        set(d, "ZMIENNA_" + QByteArray(base) + "_DATA_EDIT", QString::fromUtf16(text));
    // One digit in each of the eleven boxes: 0, 1, ..., 9, 0.
    for (int i = 1; i <= 11; ++i)
        set(d, "ZMIENNA_NrPesel" + num(i) + "_DATA_EDIT", QString::number((i - 1) % 10));

    // Completed with the same prefix and suffix as the first table; the numbered boxes between the
    // two are computed instead of listed.
    static const std::pair<const char*, const char16_t*> rest[] = {
        {"PrzyjetyA", u"a"},
        {"RokSzkolny1", u"2010"},
        {"RokSzkolny2", u"2011"},
        {"DoKlasyNaSemestr", u"pierwszej"},
        {"WpisanyA", u"y"},
        {"KsiegaUczenNr", u"12345"},
        {"AdresZamieszkaniaUcznia", u"adres zamieszkania"},
        {"ImionaNazwiskaRodzicowIAdresy1", u"imię, imiona, adresy zamieszkania 1"},
        {"ImionaNazwiskaRodzicowIAdresy2", u"imię, imiona, adresy zamieszkania 2"},
        {"ImionaNazwiskaRodzicowIAdresy3", u"imię, imiona, adresy zamieszkania 3"},
        {"InformacjaOIndywidualnymProgramie1", u"indywidualny program 1"},
        {"InformacjaOIndywidualnymProgramie2", u"indywidualny program 2"},
        {"InformacjaOInnowacjach1", u"innowacje 1"},
        {"InformacjaOInnowacjach2", u"innowacje 2"},
        {"DokonanoSprostowaniaSwiadectwa", u"sprostowanie"},
        {"WydanoSwiadectwoUkonczeniaSzkoly", u"wydano świadectwo ukończenia szkoły"},
        {"WydanoDuplikatSwiadectwa1", u"wydano duplikat 1"},
        {"WydanoDuplikatSwiadectwa2", u"wydano duplikat 2"},
        {"SporzadzonoOdpisArkuszaOcen", u"odpis arkusza"},
        {"DataPrzyczynaOpuszczeniaSzkoly1", u"przyczyna opuszczenia szkoły 1"},
        {"DataPrzyczynaOpuszczeniaSzkoly2", u"przyczyna opuszczenia szkoły 2"},
        {"DecyzjaZDnia", u"decyzja z dnia"},
        {"DecyzjaNr", u"12345"},
        {"Specjalizacja", u"specjalizacja"}, // the form "MEN-I/46b/2" has no such field
        {"WZawodzie", u"w zawodzie"},
    };
    for (const auto& [base, text] : rest)
        set(d, "ZMIENNA_" + QByteArray(base) + "_DATA_EDIT", QString::fromUtf16(text));
}

// ---- the grade sheet's subject pages --------------------------------------------------

struct SubjectPage {
    // Kept to one digit, because the column number is appended directly to the subject number in
    // the grade names.
    int columns;      // year columns
    int compulsory;   // compulsory subjects
    int additional;   // additional subjects
    // Adds two fields numbered 1 and 2 whatever the column count is, so it suits pages with two
    // columns.
    bool resultRow;   // the "Wyn. klas." row
    bool unexcusedAsMemo;
    // A separate set from the "InfoOEgzaminach" memos, which are filled on every subject page.
    bool examMemos;   // the "info o egz. ptw." memos
};

void fillSubjectPage(Document& d, const SubjectPage& p)
{
    // Has to come before the filling: it would otherwise wipe the samples, and fields that the
    // switches leave out would keep their earlier contents.
    d.vFunWyczyscDane();
    const int C = p.columns;
    for (int k = 1; k <= C; ++k)
        set(d, "ZMIENNA_Rok" + num(k) + "_DATA_EDIT", u"Rok"_qs + QString::number(k));
    for (int k = 1; k <= C; ++k)
        set(d, "ZMIENNA_Klasa" + num(k) + "_DATA_EDIT", u"Klasa"_qs + QString::number(k));
    for (int k = 1; k <= C; ++k)
        set(d, "ZMIENNA_NrDziennika" + num(k) + "_DATA_EDIT", u"Nr dziennika "_qs + QString::number(k));
    if (p.resultRow) {
        set(d, "ZMIENNA_WynKlasyfikacji1_DATA_EDIT", u"Wyn. klas. 1"_qs);
        set(d, "ZMIENNA_WynKlasyfikacji2_DATA_EDIT", u"Wyn. klas. 2"_qs);
    }
    for (int n = 1; n <= p.compulsory; ++n) {
        set(d, "ZMIENNA_ObowiazkoweEduOpis" + num(n) + "_DATA_EDIT", u"ob. edu opis "_qs + QString::number(n));
        // Subject and column are joined without a separator: subject 12 in column 1 gives
        // "ZMIENNA_ObowiazkoweEduOcn121_DATA_COMBOBOX" and the text "ob. edu ocn 121". With a
        // one-digit column the last digit is always the column, so no two names collide.
        for (int k = 1; k <= C; ++k)
            set(d, "ZMIENNA_ObowiazkoweEduOcn" + num(n) + num(k) + "_DATA_COMBOBOX",
                u"ob. edu ocn "_qs + QString::number(n) + QString::number(k));
    }
    for (int n = 1; n <= p.additional; ++n)
        set(d, "ZMIENNA_DodEdukacyjneOpis" + num(n) + "_DATA_EDIT", u"dod edu opis "_qs + QString::number(n));
    // Numbered like the compulsory grades: additional subject 3 in column 2 ends in "Ocn32".
    for (int n = 1; n <= p.additional; ++n)
        for (int k = 1; k <= C; ++k)
            set(d, "ZMIENNA_DodEdukacyjneOcn" + num(n) + num(k) + "_DATA_COMBOBOX",
                u"dod edu ocn "_qs + QString::number(n) + QString::number(k));
    for (int k = 1; k <= C; ++k)
        setLines(d, "ZMIENNA_Szczegolne" + num(k) + "_DATA_MEMO", u"szczegolne "_qs + QString::number(k), 5);
    for (int k = 1; k <= C; ++k)
        set(d, "ZMIENNA_GodzOpuszczoneOgolem" + num(k) + "_DATA_EDIT", u"opuszczone ogolem "_qs + QString::number(k));
    for (int k = 1; k <= C; ++k) {
        // The same text serves both kinds of control; only the name's suffix and the setter
        // differ.
        const QString text = u"opuszczone nieusp. "_qs + QString::number(k);
        // A memo takes a list of lines, so the text goes in as a list of one, without the "linia"
        // numbering that setLines would add.
        if (p.unexcusedAsMemo)
            d.setLines("ZMIENNA_GodzOpuszczoneNieusp" + num(k) + "_DATA_MEMO", {cp(text)});
        else
            set(d, "ZMIENNA_GodzOpuszczoneNieusp" + num(k) + "_DATA_EDIT", text);
    }
    for (int k = 1; k <= C; ++k)
        setLines(d, "ZMIENNA_InfoOEgzaminach" + num(k) + "_DATA_MEMO", u"info o egz. "_qs + QString::number(k), 7);
    for (int k = 1; k <= C; ++k)
        setLines(d, "ZMIENNA_DataUchwaly" + num(k) + "_DATA_MEMO", u"uchwala "_qs + QString::number(k), 6);
    // The text has no column number, so on a page with two columns both memos show the same five
    // lines.
    if (p.examMemos)
        for (int k = 1; k <= C; ++k)
            setLines(d, "ZMIENNA_InfoOEgzaminie" + num(k) + "_DATA_MEMO", u"info o egz. ptw."_qs, 5);
}

} // namespace

// Form names are compared exactly, and a document whose form is not named here is left as it is.
void fillWithSamples(Document& d)
{
    // The braces below follow the order of SubjectPage: {1, 25, 2, false, false, true} means one
    // year column, 25 compulsory and 2 additional subjects, no result row, unexcused hours in an
    // edit field, and the extra exam memos.
    const QByteArray& form = d.schema().formName;
    if (form == "TFKoniec")
        fillCertificate(d);
    else if (form == "TFArkuszStr1" || form == "TFArkuszStr1b")
        fillTitlePage(d);
    else if (form == "TFArkuszStr2")
        fillSubjectPage(d, {2, 28, 3, false, true, false});
    else if (form == "TFArkuszStr3" || form == "TFArkuszStr4" || form == "TFArkuszStr5")
        fillSubjectPage(d, {2, 28, 3, true, true, false});
    else if (form == "TFArkuszStr3b")
        fillSubjectPage(d, {2, 25, 2, false, false, true});
    else if (form == "TFArkuszStr2b")
        fillSubjectPage(d, {1, 25, 2, false, false, true});
    else if (form == "TFArkuszStr6" || form == "TFArkuszStr6b")
        d.vFunWyczyscDane();
}

void fillAllWithSamples(CurrentRecord& record)
{
    // Eleven names serve the twelve document types, since types 0 and 1 share "TFKoniec".
    static const char* const order[] = {"TFKoniec",      "TFArkuszStr1", "TFArkuszStr1b", "TFArkuszStr2",
                                        "TFArkuszStr2b", "TFArkuszStr3", "TFArkuszStr3b", "TFArkuszStr4",
                                        "TFArkuszStr5",  "TFArkuszStr6", "TFArkuszStr6b"};
    // A form for which the record returns no document is skipped and the rest are still filled.
    for (const char* form : order)
        if (Document* d = record.documentOfForm(form))
            fillWithSamples(*d);
}
