/*
 * Lists and finds the records of formatting files, restores such a file from the program folder
 * and words the dialog's questions. The page order is built on the file order: the names are read
 * first, then their boxes are looked up and sorted. readLayoutObjectNames, findLayoutRecord and
 * restoreLayoutFile report a failed open or copy themselves, so their callers need no message of
 * their own. Nothing is kept between calls.
 */
#include "formatting/FormattingObjects.h"

#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include <QHash>

#include <algorithm>

namespace {

// The position is the type number and must match kTypyPytania; both tables are indexed with the
// same value.
const char16_t* const kTypy[kLiczbaTypowKalibracji] = {
    u"Świadectwo ukończenia",
    u"Świadectwo ukończenia bez kropek",
    u"Arkusz ocen str 1",
    u"Arkusz ocen str 1 MEN-I/46b/2",
    u"Arkusz ocen str 2",
    u"Arkusz ocen str 2 MEN-I/46b/2",
    u"Arkusz ocen str 3",
    u"Arkusz ocen str 3 MEN-I/46b/2",
    u"Arkusz ocen str 4",
    u"Arkusz ocen str 5",
    u"Arkusz ocen str 6",
    u"Arkusz ocen str 6 MEN-I/46b/2",
};

// The line of the restore question naming the type.
const char* const kTypyPytania[kLiczbaTypowKalibracji] = {
    "Telmora koniec",
    "Telmora koniec bez kropek",
    "Arkusz ocen str 1",
    "Arkusz ocen str 1 MEN-I/46b/2",
    "Arkusz ocen str 2",
    "Arkusz ocen str 2 MEN-I/46b/2",
    "Arkusz ocen str 3",
    "Arkusz ocen str 3 MEN-I/46b/2",
    "Arkusz ocen str 4",
    "Arkusz ocen str 5",
    "Arkusz ocen str 6",
    "Arkusz ocen str 6 MEN-I/46b/2",
};

bool validType(int t) { return t >= 0 && t < kLiczbaTypowKalibracji; }

} // namespace

QString layoutTypeName(int typeIndex)
{
    return validType(typeIndex) ? QString::fromUtf16(kTypy[typeIndex]) : QString();
}

bool readLayoutObjectNames(const QString& path, bool advanced, QList<QByteArray>& names)
{
    names.clear();
    platform::LineReader in;
    if (!in.open(path)) {
        reportFailure("Funckcja: vFunWczytajZmienneKalibracji()\n\nBłąd otwarcia pliku do odczytu\n" + path
                      + "\nKod błędu: " + QString::number(in.error()));
        return false;
    }
    QByteArrayView line;
    while (in.next(line)) {
        if (!advanced && !line.contains("ZMIENNA"))
            continue;
        const qsizetype gt = line.indexOf('>');
        // "<A>" has its ">" at 2 and gives "A". With ">" at 0 or 1 there is nothing to slice, yet
        // an empty name is still listed, so the list has one entry for each accepted line.
        if (gt >= 0)
            names << (gt > 1 ? line.sliced(1, gt - 1).toByteArray() : QByteArray());
    }
    return true;
}

bool readLayoutObjectNamesInPageOrder(const QString& path, bool advanced, QList<QByteArray>& names)
{
    if (!readLayoutObjectNames(path, advanced, names))
        return false;
    // A name found twice stands where its first record is, as every reader finds that one.
    struct Placed {
        QByteArray name;
        int page, top, left;
    };
    QList<Placed> placed;
    placed.reserve(names.size());
    QHash<QByteArray, TRekordKalibracji> boxes;
    platform::LineReader in;
    if (in.open(path)) {
        QByteArrayView line;
        while (in.next(line)) {
            const qsizetype gt = line.indexOf('>');
            if (gt < 0)
                continue;
            // The key is cut exactly as in readLayoutObjectNames; otherwise the lookup by name
            // below would miss.
            const QByteArray name = gt > 1 ? line.sliced(1, gt - 1).toByteArray() : QByteArray();
            if (boxes.contains(name))
                continue;
            TRekordKalibracji rekord;
            vFunParsujRekordKalibracji(line.toByteArray(), rekord);
            boxes.insert(name, rekord);
        }
    }
    for (const QByteArray& name : std::as_const(names)) {
        const TRekordKalibracji r = boxes.value(name);
        // The smaller coordinate is taken on each axis, so a record with its corners swapped still
        // sorts by its upper left corner.
        placed.append({name, name.contains("STR2") ? 2 : 1, qMin(r.Y1, r.Y2), qMin(r.X1, r.X2)});
    }
    // Sorted strictly by top first. A tolerance inside this comparison would not be a valid order:
    // 0 and 5 would be equal, 5 and 10 too, but 0 and 10 not.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.page != b.page ? a.page < b.page : a.top < b.top;
    });
    // One line of the blank: boxes whose tops lie within a few units of the line's first.
    constexpr int kSameLine = 6;
    for (qsizetype first = 0; first < placed.size();) {
        qsizetype end = first + 1;
        // The distance is measured from the line's first box, not from the previous one: with tops
        // 100, 105 and 108, the second joins the line and the third starts a new one. Lines
        // therefore cannot grow by small steps.
        while (end < placed.size() && placed[end].page == placed[first].page
               && qint64(placed[end].top) - placed[first].top <= kSameLine) // tops span all 32 bits
            ++end;
        // Boxes with the same left edge keep the order of the first sort: by top, then by place in
        // the file.
        std::stable_sort(placed.begin() + first, placed.begin() + end,
                         [](const Placed& a, const Placed& b) { return a.left < b.left; });
        first = end;
    }
    names.clear();
    for (const Placed& p : std::as_const(placed))
        names << p.name;
    return true;
}

LayoutRecordSearch findLayoutRecord(const QString& path, const QByteArray& name,
                                              TRekordKalibracji& rekord)
{
    platform::LineReader in;
    if (!in.open(path)) {
        reportFailure("Funkcja: VariableComboBoxChange()\n\nBłąd otwarcia pliku do odczytu\n" + path
                      + "\nKod błędu: " + QString::number(in.error()));
        return LayoutRecordSearch::Failed;
    }
    // The brackets make the match exact: a search for "Opis1" does not stop at "<Opis13>".
    const QByteArray bracketed = '<' + name + '>';
    QByteArrayView line;
    while (in.next(line)) {
        if (line.contains(bracketed)) {
            vFunParsujRekordKalibracji(line.toByteArray(), rekord);
            return LayoutRecordSearch::Found;
        }
    }
    return LayoutRecordSearch::Missing;
}

bool restoreLayoutFile(int typeIndex)
{
    const QString relative = layoutFileOfType(typeIndex);
    // An empty path ends here with false and no report, unlike a failed copy.
    if (relative.isEmpty())
        return false;
    const QString target = strFunPlikKalibracji(typeIndex);
    const QString source = strFunSciezkaProgramu() + '/' + relative;
    if (!platform::copyFile(source, target, false)) {
        reportFailure("Funkcja: PrzywrocUstawieniaButtonClick()\n\nBłąd kopiowania pliku\nCel: " + target
                          + "\nŹródło: " + source + "\nKod błędu: " + QString::number(platform::lastError()),
                      QStringLiteral("Bład"));
        return false;
    }
    return true;
}

QString restoreLayoutQuestion(int typeIndex)
{
    if (!validType(typeIndex))
        return {};
    // The names in this table are plain ASCII, so Latin-1 decoding is enough; an entry with Polish
    // letters would need a UTF-16 table like kTypy.
    return u"Czy na pewno chcesz przywrócić orginalne ustawienia kalibracji dla świadectw\n"_qs
           + QString::fromLatin1(kTypyPytania[typeIndex]) + "\n\n";
}

QString groupChangeQuestion(int group)
{
    static const char16_t* const whom[4] = {u"zmiennych strony 1", u"zmiennych strony 2", u"stałych strony 1",
                                            u"stałych strony 2"};
    // Checked before the table is indexed; groups 0 and 1 are the variables of pages 1 and 2,
    // groups 2 and 3 the constants.
    if (group < 0 || group > 3)
        return {};
    return u"Czy na pewno chcesz zmienić ustawienia typu:\n-rozmiar czcionki\n-typ (nazwa) czcionki\n"
           u"-wyrównanie\n-krój czcionki\ndla wszystkich "_qs
           + QString::fromUtf16(whom[group]) + u" na świadectwie ?"_qs;
}

bool parseWholeNumber(const QString& text, qint32& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // A sign is accepted only in first place: "-12" passes and "1-2" does not.
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && (c == u'-' || c == u'+')))
            return false;
    }
    bool ok = false;
    // The conversion catches what the scan lets through: a lone "+" and numbers beyond 32 bits
    // such as 2147483648. The caller's value then stays unchanged.
    const int v = t.toInt(&ok);
    if (ok)
        value = v;
    return ok;
}
