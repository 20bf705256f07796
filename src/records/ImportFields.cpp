/*
 * Matches the column headings of a list to student fields by folding a heading to plain lower-case
 * words and testing those words in a fixed order. The first rule that fits wins, so excluding and
 * narrower rules stand before wider ones, and a heading that fits none gives Pomin.
 */
#include "records/ImportFields.h"

#include <QStringList>

QString foldedForMatching(const QString& text)
{
    // The two strings pair up by position: a letter found at index i in from becomes to[i], so
    // they must stay equally long and in the same order.
    static const QString from = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"_qs;
    static const QString to = u"acelnoszzACELNOSZZ"_qs;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to[i];
        out += c.isLetterOrNumber() ? c.toLower() : u' ';
    }
    return out.simplified();
}

QString importFieldLabel(ImportField field)
{
    switch (field) {
    case ImportField::Pomin: return u"pomiń"_qs;
    case ImportField::Nazwisko: return QStringLiteral("nazwisko");
    case ImportField::Imie: return u"imię"_qs;
    case ImportField::DrugieImie: return u"drugie imię"_qs;
    case ImportField::Plec: return u"płeć"_qs;
    case ImportField::UrodzonyDnia: return QStringLiteral("urodzony dnia");
    case ImportField::UrodzonyRok: return QStringLiteral("urodzony w roku");
    case ImportField::UrodzonyMiasto: return QStringLiteral("urodzony w (miasto)");
    case ImportField::UrodzonyWoj: return u"urodzony (województwo)"_qs;
    case ImportField::NrPesel: return QStringLiteral("numer PESEL");
    case ImportField::NrDziennika: return u"nr ucznia na świadectwie"_qs;
    }
    return {};
}

ImportField guessImportField(const QString& heading)
{
    const QString h = foldedForMatching(heading);
    if (h.isEmpty())
        return ImportField::Pomin;
    const QStringList words = h.split(u' ');
    // has() wants the whole word, starts() a stem: "urodz" covers "urodzenia" and "urodzony",
    // while "ur" must stand alone.
    auto has = [&](const char* word) { return words.contains(QLatin1String(word)); };
    auto starts = [&](const char* prefix) {
        for (const QString& w : words)
            if (w.startsWith(QLatin1String(prefix)))
                return true;
        return false;
    };
    // Columns about parents, guardians or addresses are not the student's own data.
    if (starts("matk") || starts("ojc") || starts("rodzic") || starts("opiekun") || starts("zamieszk")
        || starts("adres") || starts("meldun") || starts("korespond"))
        return ImportField::Pomin;
    const bool name = has("imie") || has("imiona");
    if (has("pesel"))
        return ImportField::NrPesel;
    if (has("nazwisko"))
        return name ? ImportField::Pomin : ImportField::Nazwisko; // "imię i nazwisko" in one column
    if (name)
        return has("drugie") ? ImportField::DrugieImie : ImportField::Imie;
    if (has("plec"))
        return ImportField::Plec;
    const bool born = starts("urodz") || has("ur");
    // The year comes before the town because "urodzony w roku" also holds the "w" that marks a
    // town.
    if (born && (has("rok") || has("roku")))
        return ImportField::UrodzonyRok;
    // Tested before the town for the same reason: "urodzony w województwie" would otherwise be
    // taken as one.
    if (starts("wojewodztw"))
        return ImportField::UrodzonyWoj;
    if (born && (has("miejsce") || has("miejscowosc") || has("miasto") || has("w")))
        return ImportField::UrodzonyMiasto;
    // Reached after the town, so "Data i miejsce urodzenia" gives the town, not the date.
    if (born && (has("data") || has("dnia") || has("dzien")))
        return ImportField::UrodzonyDnia;
    if ((has("nr") || has("numer")) && (has("dzienniku") || has("dziennika") || has("ucznia")))
        return ImportField::NrDziennika;
    return ImportField::Pomin;
}
