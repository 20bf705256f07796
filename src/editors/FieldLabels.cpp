/*
 * Turns the stored object names of a document form into readable Polish descriptions, such as a
 * label followed by a row or column. A field name is split into a base and a number; the form
 * picks the table in which the base is looked up, and the table entry decides how the number
 * reads. Graphics, memo lines, captions, dotted lines and frames are told apart by the start and
 * end of their names, and the last two borrow the description of the field they belong to. A name
 * that fits no rule comes back as stored, and the list entry relies on that to tell whether a
 * description was found.
 */
#include "editors/FieldLabels.h"

#include <QHash>

namespace {

// How the number after a base name reads.
enum class Index {
    None,      // no number
    Row,       // "wiersz N"
    Column,    // "kolumna N"
    // With this reading the digits 123 mean row 12, column 3, so a column number can take only one
    // digit while the row may take several.
    RowColumn, // grade pages: row, then the column as the last digit
    Year,      // the first or the second year of a school year
    Character, // one character of the identity number
};

// The text points to a string literal, so labels can be copied freely and nothing has to be
// released. A null text stands for a base that has no entry.
struct Label {
    const char16_t* text;
    Index index;
};

using Table = QHash<QByteArray, Label>;

// Keys are base names without the "ZMIENNA_" prefix and without digits, so one entry serves a
// whole numbered series. The table is built on the first call and shared by later ones.
const Table& certificateLabels()
{
    static const Table t{
        {"ImieNazwisko", {u"imię (imiona) i nazwisko", Index::None}},
        {"DataUrodzenia", {u"data urodzenia", Index::None}},
        {"MiejsceUrodzenia", {u"miejsce urodzenia", Index::None}},
        {"NrPesel", {u"numer PESEL", Index::None}},
        {"UkonczylA", {u"ukończył, końcówka", Index::None}},
        {"RokSzkolny", {u"w roku szkolnym", Index::Year}},
        {"Szkola", {u"nazwa szkoły policealnej", Index::Row}},
        {"NrSzkoly", {u"nr szkoły", Index::None}},
        {"ImieSzkoly", {u"im. (patron szkoły)", Index::Row}},
        {"SzkolaWE", {u"w lub we, litera e", Index::None}},
        {"SzkolaMiasto", {u"w (miejscowość szkoły)", Index::None}},
        {"SzkolaWoj", {u"woj.", Index::None}},
        {"OkresNauczania", {u"o … okresie nauczania", Index::None}},
        {"Miejscowosc", {u"(miejscowość)", Index::None}},
        {"MiejscowoscDnia", {u"dnia", Index::None}},
        {"MiejscowoscRok", {u"r. (rok wydania)", Index::None}},
        {"NrNaSwiadectwie", {u"Nr świadectwa", Index::None}},
        {"ObowiazkoweEduOpis", {u"obowiązkowe zajęcia edukacyjne", Index::Row}},
        {"ObowiazkoweEduOcn", {u"ocena", Index::Row}},
        {"Edukacyjne", {u"dodatkowe zajęcia edukacyjne", Index::Row}},
        {"EdukacyjneOcn", {u"dodatkowe zajęcia, ocena", Index::Row}},
        {"Indywidualny", {u"indywidualny program lub tok nauki", Index::Row}},
        {"Szczegolne", {u"szczególne osiągnięcia", Index::Row}},
    };
    return t;
}

// Some bases also occur in other tables with another reading: a number after NrPesel picks one
// character here, while the certificate has the identity number as one field. This is why the
// tables can't be merged into one.
const Table& titlePageLabels()
{
    static const Table t{
        {"SzkolaNiepublicznaProwadzonaPrzez",
         {u"szkoła jest wpisana do ewidencji szkół niepublicznych prowadzonej przez", Index::None}},
        {"SzkolaNiepPodNr", {u"pod nr", Index::None}},
        {"UprawnieniaNadanePrzez", {u"uprawnienia szkoły publicznej nadane przez", Index::Row}},
        {"DecyzjaNr", {u"decyzją nr", Index::None}},
        {"DecyzjaZDnia", {u"z dnia", Index::None}},
        {"NazwaSzkoly", {u"nazwa szkoły", Index::Row}},
        {"ImieNazwisko", {u"imię (imiona) i nazwisko", Index::None}},
        {"UrodzonyA", {u"urodzony, końcówka", Index::None}},
        {"UrodzonyDnia", {u"urodzony dnia", Index::None}},
        {"UrodzonyRok", {u"rok urodzenia", Index::None}},
        {"UrodzonyMiasto", {u"urodzony w (miejscowość)", Index::None}},
        {"NrPesel", {u"numer PESEL", Index::Character}},
        {"PrzyjetyA", {u"przyjęty, końcówka", Index::None}},
        {"RokSzkolny", {u"przyjęty w roku szkolnym", Index::Year}},
        {"DoKlasyNaSemestr", {u"na semestr", Index::None}},
        {"WZawodzie", {u"w zawodzie", Index::None}},
        {"Specjalizacja", {u"specjalizacja", Index::None}},
        {"WpisanyA", {u"wpisany, końcówka", Index::None}},
        {"KsiegaUczenNr", {u"do księgi uczniów / słuchaczy pod numerem", Index::None}},
        {"AdresZamieszkaniaUcznia", {u"adres zamieszkania ucznia / słuchacza", Index::None}},
        {"ImionaNazwiskaRodzicowIAdresy", {u"imiona i nazwiska rodziców i adresy ich zamieszkania", Index::Row}},
        {"InformacjaOIndywidualnymProgramie", {u"informacja o indywidualnym programie lub toku nauki", Index::Row}},
        {"InformacjaOInnowacjach", {u"informacja o innowacjach lub eksperymentach", Index::Row}},
        {"DokonanoSprostowaniaSwiadectwa", {u"dokonano sprostowania indeksu", Index::None}},
        {"WydanoSwiadectwoUkonczeniaSzkoly", {u"wydano świadectwo ukończenia szkoły", Index::None}},
        {"WydanoDuplikatSwiadectwa", {u"wydano duplikat świadectwa", Index::Row}},
        {"SporzadzonoOdpisArkuszaOcen", {u"sporządzono odpis arkusza ocen", Index::None}},
        {"DataPrzyczynaOpuszczeniaSzkoly", {u"data i przyczyna opuszczenia szkoły", Index::Row}},
    };
    return t;
}

// Numbers here mostly pick a column of the page. Szczegolne, for example, counts columns here but
// rows on the certificate.
const Table& gradePageLabels()
{
    static const Table t{
        {"Rok", {u"rok szkolny", Index::Column}},
        {"Klasa", {u"semestr (słownie)", Index::Column}},
        {"NrDziennika", {u"nr kolejny w dzienniku lekcyjnym", Index::Column}},
        {"ObowiazkoweEduOpis", {u"obowiązkowe zajęcia edukacyjne", Index::Row}},
        {"ObowiazkoweEduOcn", {u"ocena", Index::RowColumn}},
        {"DodEdukacyjneOpis", {u"dodatkowe zajęcia edukacyjne", Index::Row}},
        {"DodEdukacyjneOcn", {u"dodatkowe zajęcia, ocena", Index::RowColumn}},
        {"Szczegolne", {u"szczególne osiągnięcia", Index::Column}},
        {"GodzOpuszczoneOgolem", {u"liczba opuszczonych godzin ogółem", Index::Column}},
        {"GodzOpuszczoneNieusp", {u"w tym nieusprawiedliwionych", Index::Column}},
        {"InfoOEgzaminach", {u"informacja o egzaminach", Index::Column}},
        {"DataUchwaly", {u"data uchwały rady pedagogicznej", Index::Column}},
        {"InfoOEgzaminie", {u"informacja o zdanym egzaminie potwierdzającym kwalifikacje", Index::Column}},
        {"WynKlasyfikacji", {u"wyniki klasyfikacji", Index::Column}},
    };
    return t;
}

// Each number is a row of the practice list, even after RokSzkolny, which elsewhere tells the
// first year from the second.
const Table& practicePageLabels()
{
    static const Table t{
        {"RokSzkolny", {u"rok szkolny", Index::Row}},
        {"KlasaSemestr", {u"semestr", Index::Row}},
        {"NazwaIAdres", {u"nazwa i adres jednostki", Index::Row}},
        {"RodzajZajec", {u"rodzaj zajęć", Index::Row}},
        {"LiczbaGodzin", {u"liczba godzin", Index::Row}},
        {"Ocena", {u"ocena", Index::Row}},
    };
    return t;
}

const Table& tableOf(const DocumentSchema& schema)
{
    const QByteArray& form = schema.formName;
    if (form == "TFKoniec")
        return certificateLabels();
    if (form == "TFArkuszStr1" || form == "TFArkuszStr1b")
        return titlePageLabels();
    if (form == "TFArkuszStr6" || form == "TFArkuszStr6b")
        return practicePageLabels();
    // Every other form name is read as a grade page. A new form with its own meanings needs a
    // branch above, or bases it shares with the grade pages get their labels.
    return gradePageLabels();
}

} // namespace

// Returns an empty string when the name is not a field of the schema or lacks the prefix.
// objectDescription depends on this to go on to its other rules.
QString fieldDescription(const DocumentSchema& schema, QByteArrayView fieldName)
{
    if (schema.indexOf(fieldName) < 0 || !fieldName.startsWith("ZMIENNA_"))
        return {};
    // 8 is the length of "ZMIENNA_", which the test above has made sure is there.
    QByteArrayView rest = fieldName.sliced(8);
    qsizetype end = 0;
    // The base ends at the first underscore or digit, so "ZMIENNA_Szkola2_X" gives "Szkola" and
    // then the digits "2".
    while (end < rest.size() && rest[end] != '_' && !(rest[end] >= '0' && rest[end] <= '9'))
        ++end;
    const QByteArray base = rest.first(end).toByteArray();
    qsizetype digitsEnd = end;
    // Only digits that directly follow the base count. If the base ended at an underscore, this
    // loop doesn't move and the number stays empty; whatever follows the digits is ignored.
    while (digitsEnd < rest.size() && rest[digitsEnd] >= '0' && rest[digitsEnd] <= '9')
        ++digitsEnd;
    const QString digits = QString::fromLatin1(rest.sliced(end, digitsEnd - end));

    const Table& table = tableOf(schema);
    const auto it = table.constFind(base);
    // An unknown base is not an error: the base itself becomes the text, and a number after it
    // reads as a row.
    const Label label = it != table.cend() ? *it : Label{nullptr, Index::None};
    QString text = label.text ? QString::fromUtf16(label.text) : QString::fromLatin1(base);
    // Without digits the label stands alone, whatever reading its entry asks for.
    if (digits.isEmpty())
        return text;
    switch (label.index) {
    // An entry marked as having no number can still meet digits in a name; they are then shown as
    // a row rather than dropped, so numbered fields stay distinct.
    case Index::None:
    case Index::Row:
        return text + u", wiersz "_qs + digits;
    case Index::Column:
        return text + u", kolumna "_qs + digits;
    case Index::RowColumn:
        return text + u", wiersz "_qs + digits.chopped(1) + u", kolumna "_qs + digits.right(1);
    case Index::Year:
        // Only the exact digits "1" give the first year; any other number reads as the second.
        return text + (digits == u"1"_qs ? u", pierwszy rok"_qs : u", drugi rok"_qs);
    case Index::Character:
        return text + u", znak "_qs + digits;
    }
    return text;
}

namespace {

// The graphics of the formatting files, by the start of their name; the longer of two
// that share a start stands first.
struct GraphicName {
    const char* prefix;
    const char16_t* text;
};
// The search stops at the first match, so the plain frame must stay last: placed earlier, it would
// take the names of all the special frames below it.
constexpr GraphicName kGraphics[] = {
    {"GRAFIKA: ORZELEK", u"godło (orzeł)"},
    {"GRAFIKA: PIECZATKA ZDJECIA", u"miejsce pieczęci na zdjęciu"},
    {"GRAFIKA: PIECZATKA", u"miejsce pieczęci szkoły"},
    {"GRAFIKA: RAMKA ZDJECIA", u"ramka na zdjęcie"},
    {"GRAFIKA: RAMKA DODATKOWE", u"ramka dodatkowych zajęć"},
    {"GRAFIKA: RAMKA GODZINY", u"ramka opuszczonych godzin"},
    {"GRAFIKA: RAMKA KOLUMNA LP", u"ramka kolumny Lp."},
    {"GRAFIKA: RAMKA KOLUMNA", u"ramka kolumny"},
    {"GRAFIKA: RAMKA LP", u"ramka Lp."},
    {"GRAFIKA: RAMKA NAGLOWEK", u"ramka nagłówka"},
    {"GRAFIKA: RAMKA NR W DZIENNIKU", u"ramka nr w dzienniku"},
    {"GRAFIKA: RAMKA PESEL", u"ramka znaku numeru PESEL"},
    {"GRAFIKA: RAMKA ROK SZKOLNY", u"ramka roku szkolnego"},
    {"GRAFIKA: RAMKA SEMESTR", u"ramka semestru"},
    {"GRAFIKA: RAMKA WIERSZ", u"ramka wiersza"},
    {"GRAFIKA: RAMKA", u"ramka"},
};

// The base of a constant object: "STALY_Szkola1_STR1_LINIA_Z_KROPEK" gives "Szkola1".
QByteArray constantBase(QByteArrayView name, QByteArrayView suffix)
{
    // 6 is the length of "STALY_". The caller has already checked both the prefix and the suffix.
    // In the example above, 33 characters less 6 and 15 leave "Szkola1_STR1".
    QByteArrayView base = name.sliced(6, name.size() - 6 - suffix.size());
    for (const char* page : {"_STR1", "_STR2"})
        if (base.endsWith(page))
            base.chop(5);
    return base.toByteArray();
}

// The field whose line of dots or frame it is: the first field of the same base.
QString descriptionOfBase(const DocumentSchema& schema, const QByteArray& base)
{
    for (const FieldSpec& f : schema.fields) {
        // The slice is taken before the prefix is tested, so its start is limited to the length of
        // the name; a shorter name gives an empty rest instead of a slice out of range.
        const QByteArrayView rest = QByteArrayView(f.name).sliced(qMin<qsizetype>(8, f.name.size()));
        // The underscore right after the base keeps "Szkola1" from matching "Szkola10_X". The size
        // test must come before it, so that the index is valid. Here the base includes its number,
        // unlike in fieldDescription.
        if (f.name.startsWith("ZMIENNA_") && rest.startsWith(base) && rest.size() > base.size()
            && rest[base.size()] == '_')
            return fieldDescription(schema, f.name);
    }
    return {};
}

} // namespace

// The order of the rules matters: a name that is itself a field of the schema is described as such
// before it is tried as a memo line. The result is empty only for an empty name.
QString objectDescription(const DocumentSchema& schema, QByteArrayView name)
{
    const QString asStored = QString::fromLatin1(name);
    if (name.startsWith("GRAFIKA: ")) {
        for (const GraphicName& g : kGraphics) {
            if (!name.startsWith(g.prefix))
                continue;
            // What follows the known start, such as a number, is kept: "GRAFIKA: RAMKA PESEL 3"
            // ends in "PESEL 3".
            const QByteArrayView rest = name.sliced(qstrlen(g.prefix)).trimmed();
            return QString::fromUtf16(g.text) + (rest.isEmpty() ? QString() : u" "_qs + QString::fromLatin1(rest));
        }
        return asStored;
    }
    if (const QString field = fieldDescription(schema, name); !field.isEmpty())
        return field;
    // One line of a memo on a grade page: the memo's name and the line's number.
    if (name.startsWith("ZMIENNA_") && name.size() > 1 && name.back() >= '1' && name.back() <= '9'
        && name.chopped(1).endsWith("_DATA_MEMO")) {
        const QString memo = fieldDescription(schema, name.chopped(1));
        if (!memo.isEmpty())
            return memo + u", linia "_qs + QChar(name.back());
    }
    if (name.startsWith("STALY_") && name.endsWith("_DATA_LABEL")) {
        for (const CaptionSpec& c : schema.captions)
            if (c.name == name) {
                // Line breaks and runs of spaces become single spaces, so the caption fits on one
                // line. The length is measured after that.
                QString text = c.caption.simplified();
                if (text.size() > 60)
                    text = text.left(59) + u'…';
                return u"napis „"_qs + text + u'”';
            }
        return asStored;
    }
    const struct {
        const char* suffix;
        const char16_t* kind;
    } constants[] = {{"_LINIA_Z_KROPEK", u"kropki"}, {"_RAMKA", u"ramka"}};
    for (const auto& c : constants) {
        if (!name.startsWith("STALY_") || !name.endsWith(c.suffix))
            continue;
        // When no field shares the base, the owner is empty and only the kind is shown, without a
        // colon.
        const QString owner = descriptionOfBase(schema, constantBase(name, c.suffix));
        return QString::fromUtf16(c.kind) + (owner.isEmpty() ? QString() : u": "_qs + owner);
    }
    return asStored;
}

QString objectListEntry(const DocumentSchema& schema, QByteArrayView name)
{
    QString text = objectDescription(schema, name);
    const QString stored = QString::fromLatin1(name);
    // Equal texts mean that no description was found, so the name isn't shown twice. An empty name
    // also leaves here, which keeps the access to the first character below within range.
    if (text == stored)
        return stored;
    text[0] = text[0].toUpper();
    // The stored name stays in the entry, so objects with the same description can still be told
    // apart.
    return text + u" — "_qs + stored;
}
