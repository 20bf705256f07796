/*
 * Builds the schemas of the student block and the eleven documents once, on first use, and answers
 * lookups in them. A builder lists field names in storage order through Order, turns each name
 * into a FieldSpec whose kind and limits follow from the name, then adds captions and derived
 * fields. finish() comes last, because it indexes the lists by position and builds the closing tag
 * from the block tag. The order of the names decides field indexes and the order in which a block
 * is written, so moving one changes both. All schemas live in one static object, so references to
 * them stay valid.
 */
#include "editors/DocumentSchema.h"

#include <array>

// The field lists of the student block and of the eleven documents. Each list is built in
// the storage order of its document, and each field's kind, limit and suggestions follow
// from its name, so that the order and the properties are written down once each.

void DocumentSchema::finish()
{
    // Clearing first lets this run again after a list has changed. The maps hold positions, not
    // pointers, so a copied schema keeps working lookups, but adding, removing or moving an entry
    // afterwards makes them stale. If two entries had the same name, the later one would be found.
    m_fieldIndex.clear();
    m_captionIndex.clear();
    // Needs blockTag to be set already; a tag assigned after this call would leave the old closing
    // tag in use.
    m_closingTag = "</" + blockTag + '>';
    for (int i = 0; i < fields.size(); ++i)
        m_fieldIndex.insert(fields[i].name, i);
    for (int i = 0; i < captions.size(); ++i)
        m_captionIndex.insert(captions[i].name, i);
}

namespace {
// A lookup key over the caller's bytes, not a copy of them: names are looked up for every
// line of a record, and a copy each time costs more than the lookup. No name is empty.
template <typename Index>
int lookUp(const Index& index, QByteArrayView name)
{
    // The key borrows the caller's bytes only for the duration of this call, as a lookup does not
    // store it. An unknown name gives -1, like an empty one.
    return name.isEmpty() ? -1 : index.value(QByteArray::fromRawData(name.data(), name.size()), -1);
}
} // namespace

int DocumentSchema::indexOf(QByteArrayView name) const { return lookUp(m_fieldIndex, name); }

const FieldSpec* DocumentSchema::field(QByteArrayView name) const
{
    // The pointer leads into the fields list and holds only as long as that list is not changed.
    int i = indexOf(name);
    return i < 0 ? nullptr : &fields[i];
}

const CaptionSpec* DocumentSchema::caption(QByteArrayView name) const
{
    // Captions have their own index, so a position found here means nothing in the fields list.
    int i = lookUp(m_captionIndex, name);
    return i < 0 ? nullptr : &captions[i];
}

namespace {

// The base name of a variable field: what stands between "ZMIENNA_" and the index or suffix.
QByteArrayView baseName(QByteArrayView name)
{
    // The prefix is 8 characters long. For "ZMIENNA_NrPesel11_DATA_EDIT" it is cut off, the scan
    // stops at the first digit and "NrPesel" remains. A name without the prefix is scanned from
    // its start. The result is a view into the given name, not a copy.
    if (name.startsWith("ZMIENNA_"))
        name = name.sliced(8);
    qsizetype end = 0;
    while (end < name.size() && name[end] != '_' && !(name[end] >= '0' && name[end] <= '9'))
        ++end;
    return name.first(end);
}

// The number that follows the base name ("ObowiazkoweEduOcn132" gives 132).
int indexNumber(QByteArrayView name)
{
    // The 8 stands for the "ZMIENNA_" prefix and is added whether or not the name has it, so only
    // names with the prefix may be passed.
    QByteArrayView rest = name.sliced(8 + baseName(name).size());
    // Reads digits up to the first other character: "132_DATA_COMBOBOX" goes 1, 13, 132 and stops
    // at the underscore. A name without a number, such as "ZMIENNA_NrSzkoly_STR1_DATA_EDIT", gives
    // 0.
    int n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

FieldKind kindOf(QByteArrayView name)
{
    // The marker may stand anywhere in the name, so neither a prefix nor a page part such as
    // "_STR1" matters. The student dialog's names, which lack "ZMIENNA_", are therefore sorted the
    // same way. A name with none of the three markers counts as an edit.
    if (name.contains("_DATA_MEMO"))
        return FieldKind::Memo;
    if (name.contains("_DATA_COMBOBOX"))
        return FieldKind::ComboBox;
    if (name.contains("_DATA_LABEL"))
        return FieldKind::Label;
    return FieldKind::Edit;
}

const QStringList& gradeList()
{
    // Shared by all callers. Those that need extra entries copy the list first and append to the
    // copy, so the six grades here stay as they are.
    static const QStringList l{u"celujący"_qs, u"bardzo dobry"_qs, u"dobry"_qs, u"dostateczny"_qs,
                               u"dopuszczający"_qs, u"niedostateczny"_qs};
    return l;
}

// Builds a list of full names in storage order. A run goes in the direction written.
class Order {
public:
    // The suffix completes each name added from here on, until as() replaces it.
    explicit Order(QByteArray suffix) : m_suffix(std::move(suffix)) {}

    // Affects only names added later; those already in the list were completed with the earlier
    // suffix. Like the other steps it returns the object, so calls can be chained in the order in
    // which the fields are stored.
    Order& as(QByteArray suffix)
    {
        m_suffix = std::move(suffix);
        return *this;
    }
    Order& one(const QByteArray& base)
    {
        m_names.append("ZMIENNA_" + base + m_suffix);
        return *this;
    }
    // Both ends are included and equal ends give one name. From 7 to 6 gives 7, 6; from 11 to 31
    // with step 10 gives 11, 21, 31. The step is a distance, not a direction, and must be above
    // zero even for a falling run, or the loop would not move towards its end.
    Order& run(const QByteArray& stem, int from, int to, int step = 1)
    {
        if (from <= to)
            for (int i = from; i <= to; i += step)
                one(stem + QByteArray::number(i));
        else
            for (int i = from; i >= to; i -= step)
                one(stem + QByteArray::number(i));
        return *this;
    }
    const QList<QByteArray>& names() const { return m_names; }

private:
    QByteArray m_suffix;
    QList<QByteArray> m_names;
};

FieldSpec makeField(const QByteArray& name, int maxLength, QStringList suggestions = {},
                    Editing editing = Editing::Free)
{
    FieldSpec f;
    f.name = name;
    // The kind comes from the name alone and decides which of the other arguments count, so
    // callers may pass a limit or a suggestion list without checking the kind first.
    f.kind = kindOf(name);
    // A memo is limited by its number of lines instead of characters, so a maxLength passed for
    // one is dropped.
    f.maxLength = f.kind == FieldKind::Memo ? 0 : maxLength;
    // Asked for memos only. "RokSzkolny" has a line limit in that table but is an edit on the
    // certificate and the title pages, where the limit must not apply.
    f.memoLines = f.kind == FieldKind::Memo ? memoLineLimit(name) : 0;
    f.editing = editing;
    // Suggestions passed for an edit or a memo are ignored.
    if (f.kind == FieldKind::ComboBox)
        f.suggestions = std::move(suggestions);
    return f;
}

void addCaptions(DocumentSchema& s, std::initializer_list<std::pair<const char*, const char16_t*>> list)
{
    // Appends to what is there without looking for duplicates. The texts are UTF-16 literals
    // ending in a zero, which fromUtf16 needs to find their length.
    for (const auto& [name, text] : list)
        s.captions.append({QByteArray(name), QString::fromUtf16(text)});
}

void removeCaption(DocumentSchema& s, QByteArrayView name)
{
    // Does nothing when no caption has the name. Removal shifts the captions behind it, so it
    // belongs before finish(), which records their positions.
    s.captions.removeIf([&](const CaptionSpec& c) { return c.name == name; });
}

void setCaption(DocumentSchema& s, QByteArrayView name, const QString& text)
{
    // Changes the text in place, so the caption keeps its position; an unknown name adds nothing.
    for (auto& c : s.captions)
        if (c.name == name)
            c.caption = text;
}

// ---- certificate ----------------------------------------------------------------------

DocumentSchema makeKoniec()
{
    // This builder sets its own tag, titles and page count, since the certificate is the one
    // document with two pages. It does not call finish(); the schema table does that.
    DocumentSchema s;
    s.formName = "TFKoniec";
    s.treeTitle = u"MEN-I/33/2 ukończenie szkoły"_qs;
    s.blockTag = "KONIEC SZKOLY POLICEALNEJ";
    s.pageCount = 2;
    s.windowCaption = u"Świadectwo ukończenia szkoły policealnej"_qs;
    s.typeEntry = u"Świadectwo ukończenia"_qs;

    // Names on this document carry the page, "_STR1" or "_STR2", which the loop below uses to
    // choose the rules. The sequence is storage order and is not sorted, so irregular runs must
    // stay as they are.
    Order o("_STR1_DATA_EDIT");
    o.one("ImieNazwisko").one("MiejsceUrodzenia").one("NrPesel").run("RokSzkolny", 1, 2).run("Szkola", 1, 2);
    o.run("ImieSzkoly", 1, 2).one("SzkolaMiasto").one("SzkolaWoj").one("Miejscowosc").one("MiejscowoscDnia");
    o.one("MiejscowoscRok").one("NrNaSwiadectwie").one("DataUrodzenia").one("UkonczylA").one("OkresNauczania");
    o.one("SzkolaWE").one("NrSzkoly");
    o.as("_STR2_DATA_EDIT").run("Edukacyjne", 1, 2).run("Indywidualny", 1, 3);
    // Gives the grades of rows 5, 7, 6 in that order; rows 8 to 10 follow on the next line.
    o.as("_STR2_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 5, 5).run("ObowiazkoweEduOcn", 7, 6);
    o.run("ObowiazkoweEduOcn", 8, 10).run("EdukacyjneOcn", 1, 2);
    o.as("_STR2_DATA_EDIT").run("Szczegolne", 1, 3);
    o.as("_STR2_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 11, 14);
    // The suffix is switched back and forth because the description of row 15 is stored next to
    // its grade, and the same goes for row 16.
    o.as("_STR2_DATA_EDIT").one("ObowiazkoweEduOpis15").as("_STR2_DATA_COMBOBOX").one("ObowiazkoweEduOcn15");
    o.as("_STR2_DATA_EDIT").one("ObowiazkoweEduOpis16").as("_STR2_DATA_COMBOBOX").one("ObowiazkoweEduOcn16");
    o.as("_STR2_DATA_EDIT").run("ObowiazkoweEduOpis", 17, 18).as("_STR2_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 17, 18);
    o.as("_STR2_DATA_EDIT").one("ObowiazkoweEduOpis19").as("_STR2_DATA_COMBOBOX").one("ObowiazkoweEduOcn19");
    // Descriptions run upwards from 20 to 24 but the grades downwards from 24 to 20. The next line
    // is the mirror image: descriptions 29 down to 25, then grades 25 to 29.
    o.as("_STR2_DATA_EDIT").run("ObowiazkoweEduOpis", 20, 24).as("_STR2_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 24, 20);
    o.as("_STR2_DATA_EDIT").run("ObowiazkoweEduOpis", 29, 25).as("_STR2_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 25, 29);
    o.as("_STR2_DATA_EDIT").one("Edukacyjne3").as("_STR2_DATA_COMBOBOX").one("EdukacyjneOcn3");
    o.as("_STR2_DATA_EDIT").run("ObowiazkoweEduOpis", 1, 10).run("ObowiazkoweEduOpis", 12, 11);
    // Grades 1 to 4 come last. With them, each of the rows 1 to 29 has one description and one
    // grade.
    o.run("ObowiazkoweEduOpis", 13, 14).as("_STR2_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 1, 4);

    // Keyed by base name, so "RokSzkolny1" and "RokSzkolny2" share the limit of 4. A first-page
    // name that is not in the table, such as "NrNaSwiadectwie", gets 0, which means no limit.
    static const QHash<QByteArray, int> page1Limits{
        {"RokSzkolny", 4}, {"Szkola", 72}, {"NrSzkoly", 69}, {"SzkolaWE", 1}, {"SzkolaMiasto", 32},
        {"SzkolaWoj", 32}, {"OkresNauczania", 40}, {"Miejscowosc", 33}, {"MiejscowoscDnia", 23},
        {"MiejscowoscRok", 4}};
    // Offered for the additional subjects only: the six grades followed by eight attendance
    // entries. The assignment copies the shared list, so the additions stay local.
    QStringList attendance = gradeList();
    attendance << u"uczęszczała"_qs << u"nie uczęszczała"_qs << u"uczęszczał"_qs << u"nie uczęszczał"_qs
               << u"uczestniczyła"_qs << u"nie uczestniczyła"_qs << u"uczestniczył "_qs << u"nie uczestniczył"_qs;
    // The list for compulsory row 13 alone, with two entries after the grades.
    QStringList row13 = gradeList();
    row13 << u"zwolniony"_qs << u"zwolniona"_qs;

    for (const QByteArray& name : o.names()) {
        // Copied into a byte array because the hash of limits is looked up by that type.
        const QByteArray base = baseName(name).toByteArray();
        int limit = 0;
        QStringList suggestions;
        Editing editing = Editing::Free;
        if (name.contains("_STR1_")) {
            // The two lines of "ImieSzkoly" differ, 69 characters for the first and 72 for the
            // second, so they cannot share one entry in the table.
            if (base == "ImieSzkoly")
                limit = indexNumber(name) == 1 ? 69 : 72;
            else
                limit = page1Limits.value(base, 0);
            // The fields closed to typing here and in the next branch are exactly the six listed
            // in the derived fields below. Those are overwritten at every read, so typed text
            // would not last. A field added to one list belongs in the other as well.
            if (base == "ImieNazwisko" || base == "DataUrodzenia" || base == "MiejsceUrodzenia"
                || base == "NrPesel" || base == "UkonczylA")
                editing = Editing::Locked;
            else if (base == "NrNaSwiadectwie")
                editing = Editing::ReadOnly;
        } else if (base == "ObowiazkoweEduOpis") {
            limit = 65;
        } else if (base == "ObowiazkoweEduOcn") {
            limit = 31;
            // Row 13 is told apart by its number, since all grade fields of the page share one
            // base name.
            suggestions = indexNumber(name) == 13 ? row13 : gradeList();
        } else if (base == "Edukacyjne") {
            limit = 42;
        } else if (base == "EdukacyjneOcn") {
            limit = 31;
            suggestions = attendance;
        } else { // Indywidualny, Szczegolne
            limit = 77;
        }
        // The suggestion list may be empty and the limit 0; makeField then leaves the field
        // without either.
        s.fields.append(makeField(name, limit, suggestions, editing));
    }

    // Captions are found by name and are not written with the block, so unlike the fields their
    // order here does not affect the record.
    addCaptions(s, {
        {"STALY_SwiadectwoSzkolne1_STR1_DATA_LABEL", u"ŚWIADECTWO UKOŃCZENIA"},
        {"STALY_SwiadectwoSzkolne2_STR1_DATA_LABEL", u"SZKOŁY POLICEALNEJ"},
        {"STALY_ImieNazwisko_STR1_DATA_LABEL", u"imię (imiona) i nazwisko"},
        {"STALY_DataUrodzenia_STR1_DATA_LABEL", u"data urodzenia"},
        {"STALY_MiejsceUrodzenia_STR1_DATA_LABEL", u"miejsce urodzenia"},
        {"STALY_NrPesel_STR1_DATA_LABEL", u"numer PESEL"},
        {"STALY_Ukonczyl_STR1_DATA_LABEL", u"ukończył"},
        {"STALY_WRokuSzkolnym_STR1_DATA_LABEL", u"w roku szkolnym"},
        {"STALY_Slash_STR1_DATA_LABEL", u"/"},
        {"STALY_NazwaSzkoly_STR1_DATA_LABEL", u"( nazwa szkoły policealnej )"},
        {"STALY_NrSzkoly_STR1_DATA_LABEL", u"nr"},
        {"STALY_Im_STR1_DATA_LABEL", u"im."},
        {"STALY_SzkolaW_STR1_DATA_LABEL", u"w"},
        {"STALY_SzkolaWoj_STR1_DATA_LABEL", u"woj."},
        {"STALY_O_STR1_DATA_LABEL", u"o"},
        {"STALY_OkresieNauczania_STR1_DATA_LABEL", u"okresie nauczania"},
        {"STALY_Miejscowosc_STR1_DATA_LABEL", u"( miejscowość )"},
        {"STALY_MiejscDnia_STR1_DATA_LABEL", u", dnia"},
        {"STALY_MiejscRok_STR1_DATA_LABEL", u"r."},
        {"STALY_NrSwiadectwa_STR1_DATA_LABEL", u"Nr"},
        {"STALY_PodpisDyrektora_STR1_DATA_LABEL", u"( pieczęć i podpis dyrektora )"},
        {"STALY_SwiadJestDok_STR1_DATA_LABEL",
         u"Świadectwo jest dokumentem potwierdzającym posiadanie wykształcenia średniego."},
        {"STALY_MEN_STR1_DATA_LABEL", u"MEN-I/33/2"},
        {"STALY_WynikiKlasyfikacjiKoncowej_STR2_DATA_LABEL", u"WYNIKI KLASYFIKACJI KOŃCOWEJ"},
        {"STALY_ObowiazkoweZajEdu_STR2_DATA_LABEL", u"Obowiązkowe zajęcia edukacyjne"},
        {"STALY_DodZajeciaEdu_STR2_DATA_LABEL", u"Dodatkowe zajęcia edukacyjne"},
        {"STALY_IndywidualnyProgNauki_STR2_DATA_LABEL", u"Indywidualny program lub tok nauki"},
        {"STALY_SzczegolneOsiagniecia_STR2_DATA_LABEL", u"Szczególne osiągnięcia"},
        {"STALY_SkalaOcen1_STR2_DATA_LABEL", u"Skala ocen z zajęć edukacyjnych: celujący, bardzo dobry,"},
        {"STALY_SkalaOcen2_STR2_DATA_LABEL", u"dobry, dostateczny, dopuszczający, niedostateczny."},
        {"STALY_WychowawcaKlasy_STR2_DATA_LABEL", u"WYCHOWAWCA (OPIEKUN) KLASY"},
    });

    // Each name must match a field exactly, as a derived entry without its field is skipped when
    // the values are filled in. None of these gives a condition, so the default applies and every
    // read overwrites them.
    s.derived = {
        {"ZMIENNA_ImieNazwisko_STR1_DATA_EDIT", StudentSource::FullName},
        {"ZMIENNA_DataUrodzenia_STR1_DATA_EDIT", StudentSource::BirthDate},
        {"ZMIENNA_MiejsceUrodzenia_STR1_DATA_EDIT", StudentSource::BirthTown},
        {"ZMIENNA_NrPesel_STR1_DATA_EDIT", StudentSource::Pesel},
        {"ZMIENNA_UkonczylA_STR1_DATA_EDIT", StudentSource::EndingEmptyOrA},
        {"ZMIENNA_NrNaSwiadectwie_STR1_DATA_EDIT", StudentSource::CertificateNumber},
    };
    return s;
}

// ---- title pages ----------------------------------------------------------------------

DocumentSchema makeTitlePage(bool formB)
{
    // Serves both forms. They share all fields except "Specjalizacja" and differ in a few
    // captions; tag and titles are set afterwards by withIdentity.
    DocumentSchema s;
    Order o("_DATA_EDIT");
    // The first box of the number, "NrPesel1", stands among the early fields, while boxes 2 to 11
    // end the list. They are stored apart, so the eleven boxes do not have consecutive field
    // indexes.
    o.one("SzkolaNiepublicznaProwadzonaPrzez").one("UprawnieniaNadanePrzez1").one("SzkolaNiepPodNr");
    o.run("NazwaSzkoly", 1, 3).one("ImieNazwisko").one("UrodzonyA").one("UrodzonyDnia").one("UrodzonyRok");
    o.one("UrodzonyMiasto").one("NrPesel1").one("PrzyjetyA").run("RokSzkolny", 1, 2).one("DoKlasyNaSemestr");
    o.one("AdresZamieszkaniaUcznia").run("ImionaNazwiskaRodzicowIAdresy", 1, 3);
    o.run("InformacjaOIndywidualnymProgramie", 1, 2).run("InformacjaOInnowacjach", 1, 2);
    o.one("DokonanoSprostowaniaSwiadectwa").one("WydanoSwiadectwoUkonczeniaSzkoly");
    o.run("WydanoDuplikatSwiadectwa", 1, 2).one("SporzadzonoOdpisArkuszaOcen");
    o.run("DataPrzyczynaOpuszczeniaSzkoly", 1, 2).one("UprawnieniaNadanePrzez2").one("DecyzjaNr");
    o.one("DecyzjaZDnia").one("WpisanyA").one("KsiegaUczenNr").one("WZawodzie");
    if (!formB)
        o.one("Specjalizacja");
    // Since "Specjalizacja" comes just before this run, the indexes of boxes 2 to 11 are one lower
    // on form B: "NrPesel2" is field 38 on the other form and 37 here. Code that works with both
    // forms has to find these fields by name.
    o.run("NrPesel", 2, 11);

    for (const QByteArray& name : o.names()) {
        const QByteArrayView base = baseName(name);
        // Base names drop the digits, so "NrPesel" covers all eleven boxes. "UrodzonyMiasto" is
        // derived too but stays free, because it is filled only when empty and a typed town is
        // kept.
        const bool locked = base == "ImieNazwisko" || base == "UrodzonyA" || base == "UrodzonyDnia"
                            || base == "UrodzonyRok" || base == "NrPesel" || base == "PrzyjetyA"
                            || base == "WpisanyA";
        s.fields.append(makeField(name, 0, {}, locked ? Editing::Locked : Editing::Free));
    }

    addCaptions(s, {
        {"STALY_ArkuszOcen_DATA_LABEL", u"ARKUSZ OCEN"},
        {"STALY_UczniaSluchacza_DATA_LABEL", u"UCZNIA / SŁUCHACZA"},
        {"STALY_SzkolyPolicealnej_DATA_LABEL", u"SZKOŁY POLICEALNEJ"},
        {"STALY_PieczecPodlSzkoly_DATA_LABEL", u"(pieczęć podłużna szkoły)"},
        {"STALY_SzkolaJestWpisanaDoEwidencji_DATA_LABEL",
         u"Szkoła jest wpisana do ewidencji szkół niepublicznych prowadzonej przez"},
        {"STALY_SzkolaNiepWpisanaPodNr_DATA_LABEL", u"pod nr"},
        {"STALY_SzkolaPosiadaUprawnieniaSzkolyPub_DATA_LABEL", u". Szkoła posiada uprawnienia szkoły publicznej"},
        {"STALY_NadanePrzez_DATA_LABEL", u"nadane przez"},
        {"STALY_DecyzjaNr_DATA_LABEL", u"decyzją nr"},
        {"STALY_DecyzjaZDnia_DATA_LABEL", u"z dnia"},
        {"STALY_WypelniaSzkolaNiepubliczna_DATA_LABEL", u"(wypełnia szkoła niepubliczna)"},
        {"STALY_NazwaSzkoly_DATA_LABEL", u"(nazwa szkoły)"},
        {"STALY_ImieNazwisko_DATA_LABEL", u"imię (imiona) i nazwisko"},
        {"STALY_Urodzony_DATA_LABEL", u"Urodzon"},
        {"STALY_UrDnia_DATA_LABEL", u"dnia"},
        {"STALY_UrRok_DATA_LABEL", u"r."},
        {"STALY_UrW_DATA_LABEL", u"w"},
        {"STALY_NrPesel_DATA_LABEL", u"numer PESEL"},
        {"STALY_Przyjety_DATA_LABEL", u"Przyjęt"},
        {"STALY_WRokuSzkolnym_DATA_LABEL", u"w roku szkolnym"},
        {"STALY_RokSzkolnySlash_DATA_LABEL", u"/"},
        {"STALY_DoKlasyNaSemestr_DATA_LABEL", u"na semestr"},
        {"STALY_WZawodzie_DATA_LABEL", u"w zawodzie"},
        {"STALY_Specjalizacja_DATA_LABEL", u"specjalizacja"},
        {"STALY_WpisanyA_DATA_LABEL", u"Wpisan"},
        {"STALY_DoKsiegiUczniow_DATA_LABEL", u"do księgi uczniów / słuchaczy pod numerem"},
        {"STALY_AdresZamieszkaniaUcznia_DATA_LABEL", u"Adres zamieszkania ucznia / słuchacza"},
        {"STALY_ImionaNazwiskaRodzicowIAdresy_DATA_LABEL", u"Imiona i nazwiska rodziców i adresy ich zamieszkania"},
        {"STALY_PieczecPodpisDyrektora_DATA_LABEL", u"(pieczęć i podpis dyrektora szkoły)"},
        {"STALY_InformacjaOIndywidualnymProgramie_DATA_LABEL", u"Informacja o indywidualnym programie lub toku nauki"},
        {"STALY_InformacjaOInnowacjach_DATA_LABEL", u"Informacja o innowacjach lub eksperymentach"},
        {"STALY_DokonanoSprostowaniaSwiadectwa_DATA_LABEL", u"Dokonano sprostowania indeksu"},
        {"STALY_DataIPodpisDyrSzkoly_DATA_LABEL", u"(data i podpis dyrektora szkoły)"},
        {"STALY_WydanoSwiadectwoUkonczeniaSzkoly_DATA_LABEL", u"Wydano świadectwo ukończenia szkoły"},
        {"STALY_DataIPodpisWychowawcyKlasy_DATA_LABEL", u"(data i podpis wychowawcy klasy / opiekuna klasy)"},
        {"STALY_WydanoDuplikatSwiadectwa_DATA_LABEL", u"Wydano duplikat świadectwa"},
        {"STALY_DataTozsamoscOsobyOdbierajacejDuplikat_DATA_LABEL",
         u"(data, tożsamość osoby odbierającej duplikat i oznaczenie dokumentu tożsamości oraz podpis dyrektora szkoły)"},
        {"STALY_SporzadzonoOdpisArkuszaOcen_DATA_LABEL", u"Sporządzono odpis arkusza ocen"},
        {"STALY_DataPodpisDyrSzkoly_DATA_LABEL", u"(data i podpis dyrektora szkoły)"},
        {"STALY_DataPrzyczynaOpuszczeniaSzkoly_DATA_LABEL", u"Data i przyczyna opuszczenia szkoły"},
        {"STALY_DataPodpisDyrSzkoly1_DATA_LABEL", u"(data i podpis dyrektora szkoły)"},
        {"STALY_SkalaOcen1_DATA_LABEL", u"Skala ocen zajęć edukacyjnych: celujący, bardzo dobry,"},
        {"STALY_SkalaOcen2_DATA_LABEL", u"dobry, dobry, dostateczny, dopuszczający, niedostateczny."},
        {"STALY_MENiS_DATA_LABEL", u"MEN-I/46/2"},
        {"STALY_Strona1_DATA_LABEL", u"str. 1"},
    });
    if (formB) {
        // The caption goes together with its field, which form B does not list. These changes work
        // by name on the finished list above and have to come before finish().
        removeCaption(s, "STALY_Specjalizacja_DATA_LABEL");
        setCaption(s, "STALY_MENiS_DATA_LABEL", u"MEN-I/46b/2"_qs);
        setCaption(s, "STALY_ImionaNazwiskaRodzicowIAdresy_DATA_LABEL",
                   u"Imiona i nazwiska rodziców i adresy ich zamieszkania (dotyczy rodziców uczniów/słuchaczy "
                   u"niepełnoletnich)"_qs);
    }

    // The three ending fields receive "y" or "a", which completes the captions "Urodzon",
    // "Przyjęt" and "Wpisan".
    s.derived = {
        {"ZMIENNA_ImieNazwisko_DATA_EDIT", StudentSource::FullName},
        {"ZMIENNA_UrodzonyA_DATA_EDIT", StudentSource::EndingYOrA},
        {"ZMIENNA_PrzyjetyA_DATA_EDIT", StudentSource::EndingYOrA},
        {"ZMIENNA_WpisanyA_DATA_EDIT", StudentSource::EndingYOrA},
        {"ZMIENNA_UrodzonyDnia_DATA_EDIT", StudentSource::BirthDay},
        {"ZMIENNA_UrodzonyRok_DATA_EDIT", StudentSource::BirthYear},
        {"ZMIENNA_UrodzonyMiasto_DATA_EDIT", StudentSource::BirthTown, DerivedWhen::WhenEmpty},
    };
    // Box numbers start at 1 and character indexes at 0: i = 0 puts character 0 into "NrPesel1", i
    // = 10 puts character 10 into "NrPesel11". All eleven share the condition on the number's
    // length, so the boxes are filled together or not at all.
    for (int i = 0; i < 11; ++i)
        s.derived.append({"ZMIENNA_NrPesel" + QByteArray::number(i + 1) + "_DATA_EDIT", StudentSource::PeselCharacter,
                          DerivedWhen::WhenPeselComplete, i});
    return s;
}

// ---- grade pages ----------------------------------------------------------------------

FieldSpec gradePageField(const QByteArray& name)
{
    // Six entries, used for compulsory row 1 in place of the grades.
    static const QStringList conduct{u"wzorowe"_qs, u"bardzo dobre"_qs, u"dobre"_qs, u"poprawne"_qs,
                                     u"nieodpowiednie"_qs, u"naganne"_qs};
    // The grades with four more entries after them, for compulsory row 2.
    static const QStringList row2 = gradeList() + QStringList{u"nie uczęszczała"_qs, u"nie uczestniczyła"_qs,
                                                              u"nie uczęszczał"_qs, u"nie uczestniczył"_qs};
    const QByteArrayView base = baseName(name);
    if (base == "ObowiazkoweEduOcn") {
        // The number is the row followed by one digit for the column, so dividing by 10 leaves the
        // row. Field 12 is row 1, column 2, and offers the conduct list; field 121 is row 12,
        // column 1, and offers the plain grades.
        const int row = indexNumber(name) / 10;
        return makeField(name, 40, row == 1 ? conduct : row == 2 ? row2 : gradeList());
    }
    // The row is not looked at here: "DodEdukacyjneOcn11" is also row 1 but offers plain grades.
    if (base == "DodEdukacyjneOcn")
        return makeField(name, 40, gradeList());
    if (base == "ObowiazkoweEduOpis" || base == "DodEdukacyjneOpis")
        return makeField(name, 65);
    // The only name on these pages with an explicit limit of 0. The memos fall through to the
    // return below, where the 40 has no effect because makeField drops it for memos.
    if (base == "WynKlasyfikacji")
        return makeField(name, 0);
    // Rok, Klasa, NrDziennika, GodzOpuszczoneOgolem, and GodzOpuszczoneNieusp where it is an edit.
    return makeField(name, 40);
}

void addGradePageCaptions(DocumentSchema& s)
{
    // Numbers 1 to 36, shared by both forms; the builder of form B takes the last three out again.
    for (int i = 1; i <= 36; ++i)
        s.captions.append({"STALY_Lp" + QByteArray::number(i) + "_DATA_LABEL", QString::number(i)});
    // The set fits page 2 of the first form as it stands, including the caption "str. 2". The
    // other pages start from it and then remove or replace what differs, so a change here reaches
    // every grade page.
    addCaptions(s, {
        {"STALY_Lp_DATA_LABEL", u"Lp."},
        {"STALY_RokSzkolny_DATA_LABEL", u"Rok szkolny"},
        {"STALY_KlasaSemestr_DATA_LABEL", u"Semestr (słownie)"},
        {"STALY_NrKolejnyWDzienniku_DATA_LABEL", u"Nr kolejny w dzienniku lekcyjnym"},
        {"STALY_ObowiazkoweZajecia_DATA_LABEL", u"Obowiązkowe zajęcia"},
        {"STALY_Edukacyjne_DATA_LABEL", u"edukacyjne"},
        {"STALY_WynikiKlasyfikacji1_DATA_LABEL", u"Wyniki klasyfikacji"},
        {"STALY_RocznejSemestralnej1_DATA_LABEL", u"semestralnej"},
        {"STALY_WynikiKlasyfikacji2_DATA_LABEL", u"Wyniki klasyfikacji"},
        {"STALY_RocznejSemestralnej2_DATA_LABEL", u"semestralnej"},
        {"STALY_DodatkoweZajeciaEdu_DATA_LABEL", u"Dodatkowe zajęcia edukacyjne"},
        {"STALY_SzczegolneOsiagniecia_DATA_LABEL", u"Szczególne osiągnięcia"},
        {"STALY_LiczbaOpuszczonychGodzin1_DATA_LABEL", u"Liczba "},
        {"STALY_LiczbaOpuszczonychGodzin2_DATA_LABEL", u"opuszczo-"},
        {"STALY_LiczbaOpuszczonychGodzin3_DATA_LABEL", u"nych"},
        {"STALY_LiczbaOpuszczonychGodzin4_DATA_LABEL", u"godzin"},
        {"STALY_Ogolem_DATA_LABEL", u"ogółem"},
        {"STALY_WTymNieusprawiedliwionych1_DATA_LABEL", u"w tym nieuspra-"},
        {"STALY_WTymNieusprawiedliwionych2_DATA_LABEL", u"wiedliwionych"},
        {"STALY_InfoOEgzaminach1_DATA_LABEL", u"Informacja o:"},
        {"STALY_InfoOEgzaminach2_DATA_LABEL", u"1) egzaminach:"},
        {"STALY_InfoOEgzaminach3_DATA_LABEL", u"a) poprawkowych"},
        {"STALY_InfoOEgzaminach4_DATA_LABEL", u"b) klasyfikacyjnych"},
        {"STALY_InfoOEgzaminach5_DATA_LABEL", u"2) sprawdzianie wiadomości"},
        {"STALY_InfoOEgzaminach6_DATA_LABEL", u"i umiejętności"},
        {"STALY_InfoOEgzaminach7_DATA_LABEL", u"(zajęcia edukacyjne, ocena, data)"},
        {"STALY_DataUchwaly1_DATA_LABEL", u"Data uchwały rady pedagogicznej:"},
        {"STALY_DataUchwaly2_DATA_LABEL", u"1) promowany"},
        {"STALY_DataUchwaly3_DATA_LABEL", u"2) niepromowany"},
        {"STALY_DataUchwaly4_DATA_LABEL", u"3) ukończył szkołę"},
        {"STALY_DataUchwaly5_DATA_LABEL", u"4) nie ukończył szkoły"},
        {"STALY_DataPodpis1_DATA_LABEL", u"Data i podpis osoby"},
        {"STALY_DataPodpis2_DATA_LABEL", u"wypełniającej arkusz ocen"},
        {"STALY_Strona2_DATA_LABEL", u"str. 2"},
    });
}

// Pages 2 to 5 of form "MEN-I/46/2": two columns, 28 compulsory and 3 additional rows.
DocumentSchema makeGradePage(int page)
{
    // One builder for four pages with almost the same fields: only the two "WynKlasyfikacji"
    // fields and some captions depend on the page number.
    DocumentSchema s;
    Order o("_DATA_EDIT");
    // The number at the end is the column, so both values of a kind are stored side by side.
    o.run("Rok", 1, 2).run("Klasa", 1, 2).run("NrDziennika", 1, 2);
    // Rows 1 and 2, both columns each. Row 3 is missing from this sequence and is stored near the
    // end, after the descriptions 1 to 3.
    o.as("_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 11, 12).run("ObowiazkoweEduOcn", 21, 22);
    // Writes each row across both columns before going on: row 4 gives 41 and 42, row 18 gives 181
    // and 182.
    for (int row = 4; row <= 18; ++row)
        o.run("ObowiazkoweEduOcn", row * 10 + 1, row * 10 + 2);
    // The description of row 16 is stored between the grades of rows 18 and 19, away from the
    // other descriptions.
    o.as("_DATA_EDIT").one("ObowiazkoweEduOpis16");
    o.as("_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 191, 192);
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 17, 19);
    o.as("_DATA_MEMO").run("Szczegolne", 1, 2);
    o.as("_DATA_EDIT").run("GodzOpuszczoneOgolem", 1, 2);
    o.as("_DATA_MEMO").run("InfoOEgzaminach", 1, 2).run("DataUchwaly", 1, 2);
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 4, 15).run("DodEdukacyjneOpis", 1, 3);
    // A step of 10 goes down one column: 11, 21, 31 for the first and then 12, 22, 32 for the
    // second. The grades of rows 4 to 18 are stored across the columns instead.
    o.as("_DATA_COMBOBOX").run("DodEdukacyjneOcn", 11, 31, 10).run("DodEdukacyjneOcn", 12, 32, 10);
    // A memo on this form, so it is limited to one line; form B has the same base name as an edit.
    o.as("_DATA_MEMO").run("GodzOpuszczoneNieusp", 1, 2);
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 26, 24).run("ObowiazkoweEduOpis", 22, 23);
    o.run("ObowiazkoweEduOpis", 21, 20);
    // Rows 20 to 26 down the first column, then down the second.
    o.as("_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 201, 261, 10).run("ObowiazkoweEduOcn", 202, 262, 10);
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 1, 3);
    o.as("_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 31, 32);
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 27, 28);
    // Rows 27 and 28 complete the grades: 28 rows with two columns each.
    o.as("_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 271, 281, 10).run("ObowiazkoweEduOcn", 272, 282, 10);
    // Added at the very end, so the fields before them have the same index on all four pages.
    if (page != 2)
        o.as("_DATA_EDIT").run("WynKlasyfikacji", 1, 2);

    for (const QByteArray& name : o.names())
        s.fields.append(gradePageField(name));

    addGradePageCaptions(s);
    // The pages that gain the two "WynKlasyfikacji" fields lose the two captions "semestralnej".
    // The page caption also changes its name, from "STALY_Strona2" to "STALY_Strona", with a text
    // such as "str. 4".
    if (page != 2) {
        removeCaption(s, "STALY_RocznejSemestralnej1_DATA_LABEL");
        removeCaption(s, "STALY_RocznejSemestralnej2_DATA_LABEL");
        removeCaption(s, "STALY_Strona2_DATA_LABEL");
        s.captions.append({"STALY_Strona_DATA_LABEL", u"str. "_qs + QString::number(page)});
    }
    return s;
}

// Pages 2 and 3 of form "MEN-I/46b/2": 25 compulsory and 2 additional rows; page 2 has
// one column, page 3 two.
DocumentSchema makeGradePageB(int page)
{
    // Page 2 is the first column alone. Page 3 has the same fields in the same order and adds its
    // second column behind them, so an index valid on page 2 means the same field on page 3.
    DocumentSchema s;
    Order o("_DATA_EDIT");
    o.one("Rok1").one("Klasa1").one("NrDziennika1");
    o.as("_DATA_COMBOBOX").one("ObowiazkoweEduOcn11").one("ObowiazkoweEduOcn21");
    // Column 1 of rows 4 to 18: 41, 51 and so on up to 181. Row 3 again comes later, as 31.
    o.run("ObowiazkoweEduOcn", 41, 181, 10);
    o.as("_DATA_EDIT").one("ObowiazkoweEduOpis16");
    o.as("_DATA_COMBOBOX").one("ObowiazkoweEduOcn191");
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 17, 19);
    o.as("_DATA_MEMO").one("Szczegolne1");
    // "GodzOpuszczoneNieusp1" is an edit here, not a memo as on the other form, so it is limited
    // to 40 characters and holds a single text.
    o.as("_DATA_EDIT").one("GodzOpuszczoneOgolem1").one("GodzOpuszczoneNieusp1");
    o.as("_DATA_MEMO").one("InfoOEgzaminach1").one("DataUchwaly1");
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 4, 15).run("DodEdukacyjneOpis", 1, 2);
    o.as("_DATA_COMBOBOX").one("DodEdukacyjneOcn11").one("DodEdukacyjneOcn21");
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 25, 24).run("ObowiazkoweEduOpis", 22, 23);
    o.run("ObowiazkoweEduOpis", 21, 20);
    // Rows 20 to 25. With row 3 two lines below, the column has grades for all 25 rows.
    o.as("_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 201, 251, 10);
    o.as("_DATA_EDIT").run("ObowiazkoweEduOpis", 1, 3);
    o.as("_DATA_COMBOBOX").one("ObowiazkoweEduOcn31");
    // Differs from "InfoOEgzaminach1" only in the ending, but is a field of its own with its own
    // limit: 5 lines instead of 7.
    o.as("_DATA_MEMO").one("InfoOEgzaminie1");
    if (page == 3) {
        o.as("_DATA_EDIT").one("Rok2").one("Klasa2").one("NrDziennika2");
        // The second column is stored without gaps: 12, 22, 32 up to 252 are rows 1 to 25 in
        // order, with row 3 in its natural place.
        o.as("_DATA_COMBOBOX").run("ObowiazkoweEduOcn", 12, 252, 10);
        o.one("DodEdukacyjneOcn12").one("DodEdukacyjneOcn22");
        o.as("_DATA_MEMO").one("Szczegolne2");
        o.as("_DATA_EDIT").one("GodzOpuszczoneOgolem2").one("GodzOpuszczoneNieusp2");
        o.as("_DATA_MEMO").one("InfoOEgzaminach2").one("DataUchwaly2").one("InfoOEgzaminie2");
        o.as("_DATA_EDIT").run("WynKlasyfikacji", 1, 2);
    }
    for (const QByteArray& name : o.names())
        s.fields.append(gradePageField(name));

    // Starts from the full set of the other form and cuts it down, so the removals below depend on
    // the names used there.
    addGradePageCaptions(s);
    removeCaption(s, "STALY_RocznejSemestralnej1_DATA_LABEL");
    removeCaption(s, "STALY_RocznejSemestralnej2_DATA_LABEL");
    // Leaves the numbers 1 to 33.
    for (int i = 34; i <= 36; ++i)
        removeCaption(s, "STALY_Lp" + QByteArray::number(i) + "_DATA_LABEL");
    addCaptions(s, {
        {"STALY_InfoOEgzaminie1_DATA_LABEL", u"Informacja o zdanym egzaminie potwier-"},
        {"STALY_InfoOEgzaminie2_DATA_LABEL", u"dzającym kwalifikacje w zawodzie"},
        {"STALY_InfoOEgzaminie3_DATA_LABEL", u"(nr świadectwa, nazwa okręgowej komisji"},
        {"STALY_InfoOEgzaminie4_DATA_LABEL", u"egzaminacyjnej, która wydała świadectwo,"},
        {"STALY_InfoOEgzaminie5_DATA_LABEL", u"nazwa i oznaczenie kwalifikacji)"},
    });
    // With one column, page 2 needs one heading: the first takes the whole wording and the second
    // is removed. It also keeps the shared caption "str. 2", which page 3 replaces with its own.
    if (page == 2) {
        setCaption(s, "STALY_WynikiKlasyfikacji1_DATA_LABEL", u"Wyniki klasyfikacji semestralnej"_qs);
        removeCaption(s, "STALY_WynikiKlasyfikacji2_DATA_LABEL");
    } else {
        removeCaption(s, "STALY_Strona2_DATA_LABEL");
        s.captions.append({"STALY_Strona_DATA_LABEL", u"str. 3"_qs});
    }
    return s;
}

// ---- practice pages -------------------------------------------------------------------

DocumentSchema makePracticePage()
{
    // Used for both forms; the two resulting documents differ only in what withIdentity sets.
    DocumentSchema s;
    // The order of the six columns is part of the storage order.
    static const std::array<QByteArray, 6> columns{"RokSzkolny", "KlasaSemestr", "NazwaIAdres",
                                                   "RodzajZajec", "LiczbaGodzin", "Ocena"};
    Order o("_DATA_MEMO");
    // Rows 1 and 2 are stored one whole row after the other, six fields each.
    for (int row = 1; row <= 2; ++row)
        for (const QByteArray& c : columns)
            o.one(c + QByteArray::number(row));
    // From row 3 on, rows are stored in pairs, column by column: "RokSzkolny3", "RokSzkolny4",
    // "KlasaSemestr3", "KlasaSemestr4" and so on. The last pair is 21 and 22, which makes 22 rows
    // and 132 fields.
    for (int row = 3; row <= 21; row += 2)
        for (const QByteArray& c : columns)
            o.run(c, row, row + 1);
    // All of these are memos, so the 0 is of no account; each gets its limit of two lines from
    // memoLineLimit.
    for (const QByteArray& name : o.names())
        s.fields.append(makeField(name, 0));

    addCaptions(s, {
        {"STALY_Tytul_DATA_LABEL", u"ZAJĘCIA PRAKTYCZNE / PRAKTYKA ZAWODOWA"},
        {"STALY_Rok_DATA_LABEL", u"Rok"},
        {"STALY_Szkolny_DATA_LABEL", u"szkolny"},
        {"STALY_Semestr_DATA_LABEL", u"Semestr"},
        {"STALY_NazwaIAdres_DATA_LABEL", u"Nazwa i adres jednostki"},
        {"STALY_Organizacyjnej_DATA_LABEL", u"organizacyjnej, w której prowadzone"},
        {"STALY_SaZajecia_DATA_LABEL", u"są zajęcia lub praktyka"},
        {"STALY_Rodzaj_DATA_LABEL", u"Rodzaj"},
        {"STALY_Zajec_DATA_LABEL", u"zajęć"},
        {"STALY_Liczba_DATA_LABEL", u"Liczba"},
        {"STALY_Godzin_DATA_LABEL", u"godzin"},
        {"STALY_Ocena_DATA_LABEL", u"Ocena"},
        {"STALY_DataIPodpis_DATA_LABEL", u"Data i podpis osoby"},
        {"STALY_Wypelniajacej_DATA_LABEL", u"wypełniającej"},
        {"STALY_ArkuszOcen_DATA_LABEL", u"arkusz ocen"},
        {"STALY_Strona_DATA_LABEL", u"str. 6"},
    });
    return s;
}

// Takes the schema by value, so a builder's result can be completed here without touching anything
// shared.
DocumentSchema withIdentity(DocumentSchema s, const char* formName, const QString& treeTitle, const char* tag,
                            const QString& windowCaption, const QString& typeEntry)
{
    s.formName = formName;
    s.treeTitle = treeTitle;
    s.blockTag = tag;
    // Every document that passes through here has one page; the certificate, with two, does not.
    s.pageCount = 1;
    s.windowCaption = windowCaption;
    s.typeEntry = typeEntry;
    // Has to follow the tag, which goes into the closing tag, and the builder's last change to the
    // lists.
    s.finish();
    return s;
}

DocumentSchema makeStudent()
{
    // This block has no captions, no derived fields and no tree title. It is the source the other
    // documents take their values from, so filling derived fields does nothing for it.
    DocumentSchema s;
    s.formName = "TFDaneUcznia";
    s.blockTag = "DANE UCZNIA SZKOLY POLICEALNEJ";
    s.windowCaption = u"Dane ucznia"_qs;
    QStringList years;
    // Both ends are included, which gives eleven years. The field is not marked listOnly, so these
    // are suggestions, not the only years allowed.
    for (int y = 1990; y <= 2000; ++y)
        years << QString::number(y);
    // Adds the dialog label to what makeField works out. The names lack the "ZMIENNA_" prefix,
    // which does no harm, because the kind depends on the ending and no memo is among them.
    auto field = [&](const char* name, int limit, const char16_t* label, QStringList suggestions = {}) {
        FieldSpec f = makeField(name, limit, suggestions);
        f.label = QString::fromUtf16(label);
        return f;
    };
    // The second entry must stay spelled exactly like the text isMaleStudent compares with. If the
    // two differed, every student would be treated as not male and receive the "a" endings.
    FieldSpec plec = field(studentfield::Plec, 0, u"płeć", {u"kobieta"_qs, u"mężczyzna"_qs});
    plec.listOnly = true;
    // Storage order, which is not the order on screen: "Imie" comes first and "Nazwisko" only
    // eighth. The limit of 11 characters for the number equals the length that WhenPeselComplete
    // asks for.
    s.fields = {
        field(studentfield::Imie, 48, u"imię"),
        field(studentfield::UrodzonyDnia, 46, u"urodzony dnia"),
        plec,
        field(studentfield::UrodzonyRok, 0, u"urodzony w roku", years),
        field(studentfield::UrodzonyMiasto, 0, u"urodzony w (miasto)"),
        field(studentfield::UrodzonyWoj, 0, u"urodzony (województwo)"),
        field(studentfield::NrDziennika, 48, u"nr ucznia na świadectwie"),
        field(studentfield::Nazwisko, 48, u"nazwisko"),
        field(studentfield::NrPesel, 11, u"numer PESEL"),
    };
    // Lists the same nine fields, arranged for moving through the dialog. Changing it leaves the
    // stored block as it is.
    s.tabOrder = {studentfield::Nazwisko, studentfield::Imie, studentfield::Plec,
                  studentfield::UrodzonyDnia, studentfield::UrodzonyRok, studentfield::UrodzonyMiasto,
                  studentfield::UrodzonyWoj, studentfield::NrDziennika, studentfield::NrPesel};
    s.finish();
    return s;
}

// The table is filled by position and must follow the order of DocumentTable::Entry, because an
// entry's value is its index here. Swapping two elements would hand out the wrong schema under
// both names; a new document needs an entry and an element in the same place.
struct Schemas {
    DocumentSchema student = makeStudent();
    std::array<DocumentSchema, DocumentTable::Count> table{
        [] {
            // The certificate has set its own tag and titles, so only finish() remains to be done
            // before it goes into the table.
            DocumentSchema s = makeKoniec();
            s.finish();
            return s;
        }(),
        withIdentity(makeTitlePage(false), "TFArkuszStr1", u"MEN-I/46/2 arkusz str. 1"_qs,
                     "ARKUSZ OCEN STR 1 SZKOLY POLICEALNEJ", u"Arkusz ocen"_qs, u"Arkusz ocen str 1"_qs),
        withIdentity(makeGradePage(2), "TFArkuszStr2", u"MEN-I/46/2 arkusz str. 2"_qs,
                     "ARKUSZ OCEN STR 2 SZKOLY POLICEALNEJ", u"Arkusz - wkładka str 2"_qs, u"Arkusz ocen str 2"_qs),
        withIdentity(makeGradePage(3), "TFArkuszStr3", u"MEN-I/46/2 arkusz str. 3"_qs,
                     "ARKUSZ OCEN STR 3 SZKOLY POLICEALNEJ", u"Arkusz - wkładka str 3"_qs, u"Arkusz ocen str 3"_qs),
        withIdentity(makeGradePage(4), "TFArkuszStr4", u"MEN-I/46/2 arkusz str. 4"_qs,
                     "ARKUSZ OCEN STR 4 SZKOLY POLICEALNEJ", u"Arkusz - wkładka str 4"_qs, u"Arkusz ocen str 4"_qs),
        withIdentity(makeGradePage(5), "TFArkuszStr5", u"MEN-I/46/2 arkusz str. 5"_qs,
                     "ARKUSZ OCEN STR 5 SZKOLY POLICEALNEJ", u"Arkusz - wkładka str 5"_qs, u"Arkusz ocen str 5"_qs),
        withIdentity(makePracticePage(), "TFArkuszStr6", u"MEN-I/46/2 praktyka zawodowa"_qs,
                     "ARKUSZ OCEN STR 6 SZKOLY POLICEALNEJ", u"Arkusz - strona 6"_qs, u"Arkusz ocen str 6"_qs),
        withIdentity(makeTitlePage(true), "TFArkuszStr1b", u"MEN-I/46b/2 arkusz str. 1"_qs,
                     "ARKUSZ OCEN STR 1b SZKOLY POLICEALNEJ MEN-I/46b/2", u"MEN-I/46b/2 Arkusz ocen"_qs,
                     u"Arkusz ocen str 1 MEN-I/46b/2"_qs),
        withIdentity(makeGradePageB(2), "TFArkuszStr2b", u"MEN-I/46b/2 arkusz str. 2"_qs,
                     "ARKUSZ OCEN STR 2b SZKOLY POLICEALNEJ MEN-I/46b/2", u"MEN-I/46b/2 Arkusz - wkładka str 2"_qs,
                     u"Arkusz ocen str 2 MEN-I/46b/2"_qs),
        withIdentity(makeGradePageB(3), "TFArkuszStr3b", u"MEN-I/46b/2 arkusz str. 3"_qs,
                     "ARKUSZ OCEN STR 3b SZKOLY POLICEALNEJ MEN-I/46b/2", u"MEN-I/46b/2 Arkusz - wkładka str 3"_qs,
                     u"Arkusz ocen str 3 MEN-I/46b/2"_qs),
        withIdentity(makePracticePage(), "TFArkuszStr6b", u"MEN-I/46b/2 praktyka zawodowa"_qs,
                     "ARKUSZ OCEN STR 6b SZKOLY POLICEALNEJ MEN-I/46b/2", u"MEN-I/46b/2 Arkusz - praktyka zawodowa"_qs,
                     u"Arkusz ocen str 6 MEN-I/46b/2"_qs),
    };
};

const Schemas& schemas()
{
    // Built on the first call and kept until the program ends. Documents store the address of
    // their schema and compare by it, so there must be just this one set.
    static const Schemas s;
    return s;
}

} // namespace

int memoLineLimit(QByteArrayView memoName)
{
    // Keyed by base name, so one entry covers all numbered memos of a kind:
    // "ZMIENNA_InfoOEgzaminach2_DATA_MEMO" is cut to "InfoOEgzaminach" and gives 7. The table
    // stands on its own because makeField asks for limits while the schemas are still being built;
    // going through schemas() here would enter that construction a second time.
    static const QHash<QByteArray, int> limits{
        {"Szczegolne", 3},  {"GodzOpuszczoneNieusp", 1}, {"InfoOEgzaminach", 7}, {"DataUchwaly", 5},
        {"InfoOEgzaminie", 5}, {"RokSzkolny", 2},        {"KlasaSemestr", 2},    {"NazwaIAdres", 2},
        {"RodzajZajec", 2}, {"LiczbaGodzin", 2},         {"Ocena", 2}};
    return limits.value(baseName(memoName).toByteArray(), 0);
}

// The first call of this or of DocumentTable::schema builds all the schemas together.
const DocumentSchema& studentSchema() { return schemas().student; }

// at() checks the range and throws for an index outside 0 to 10. The -1 of the two searches below
// has to be tested before it is used here.
const DocumentSchema& DocumentTable::schema(int entry) { return schemas().table.at(entry); }

int DocumentTable::indexOfTreeTitle(const QString& title)
{
    // Compares the whole title, case included, and the index it returns is an Entry value.
    for (int i = 0; i < Count; ++i)
        if (schema(i).treeTitle == title)
            return i;
    return -1;
}

int DocumentTable::indexOfFormName(QByteArrayView formName)
{
    // Covers the eleven documents only; the student dialog's form name is not in the table and
    // gives -1.
    for (int i = 0; i < Count; ++i)
        if (schema(i).formName == formName)
            return i;
    return -1;
}

const QList<int>& DocumentTable::clearingOrder()
{
    // Unlike the record order, each "b" page follows its counterpart, so ArkuszStr1b comes right
    // after ArkuszStr1 instead of after ArkuszStr6. Each of the eleven entries appears once, and
    // one left out would be missing for whoever walks this list.
    static const QList<int> order{Koniec,     ArkuszStr1,  ArkuszStr1b, ArkuszStr2, ArkuszStr2b, ArkuszStr3,
                                  ArkuszStr3b, ArkuszStr4, ArkuszStr5,  ArkuszStr6, ArkuszStr6b};
    return order;
}
