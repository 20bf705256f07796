/*
 * Reads and rewrites the margin presets, a text file in code page 1250 with one preset a line, and
 * edits their values. Loading yields eight texts; stepPreset changes them as text,
 * presetMillimetres turns them into numbers for printing, and saving writes them back as they
 * stand. The file functions share no state: each opens the file anew and finds a preset by the
 * bytes of its bracketed name. Saving appends without looking for an older line, so replacing a
 * preset takes bFunSkasujWpis first.
 */
#include "printing/MarginPresets.h"

#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/Settings.h"

#include <cmath>
#include <limits>

namespace {

QString code(int error) { return QString::number(error); }

void reportRead(const char* function, const QString& path, int error)
{
    reportFailure(QStringLiteral("Funkcja: %1()\n\nBłąd otwarcia pliku do odczytu\n").arg(QLatin1String(function)) + path
                  + "\nKod błędu: " + code(error));
}

// Nothing is escaped, so the name and values must hold no separators of their own;
// presetNameProblem checks this for a typed name.
QByteArray lineOf(const QString& name, const PresetValues& values)
{
    QByteArray line = "<" + platform::toCp1250(name) + ">";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += ',';
        line += platform::toCp1250(values[i]);
    }
    return line;
}

// Which value a step changes first and second, by how much, and when it is refused:
// refuseAll names a value that, when exactly 1, stops the whole step; refuseSecond one
// that, when exactly 1, stops it after the first change.
struct Krok {
    // The value fields are indexes into PresetValues, named by the enum below; the deltas are
    // whole millimetres.
    int first;
    int firstDelta;
    int second;
    int secondDelta;
    int refuseAll;
    int refuseSecond;
};
// The order must match the value order of the file, since these names index PresetValues directly.
// Nic marks a check that is not made and must not be used as an index.
enum { L1, R1, T1, B1, L2, R2, T2, B2, Nic = -1 };
// Indexed by button number less one, so the rows must keep their order.
constexpr Krok kKroki[16] = {
    {T1, -1, B1, -1, T1, Nic},  // 1: page 1 up
    {L1, -1, R1, -1, L1, R1},   // 2: page 1 left
    {T1, +1, B1, +1, Nic, Nic}, // 3: page 1 down
    {L1, +1, R1, +1, Nic, Nic}, // 4: page 1 right
    {T2, -1, B2, -1, T2, Nic},  // 5: page 2 up
    {L2, -1, R2, -1, L2, Nic},  // 6: page 2 left
    {T2, +1, B2, +1, Nic, Nic}, // 7: page 2 down
    {L2, +1, R2, +1, Nic, Nic}, // 8: page 2 right
    {L1, -1, R1, +1, L1, Nic},  // 9: page 1 wider
    {R1, -1, L1, +1, R1, Nic},  // 10: page 1 narrower
    {T1, -1, B1, +1, T1, Nic},  // 11: page 1 taller
    {T1, +1, B1, -1, Nic, B1},  // 12: page 1 shorter
    {L2, -1, R2, +1, L2, Nic},  // 13: page 2 wider
    {L2, +1, R2, -1, Nic, Nic}, // 14: page 2 narrower
    {T2, +1, B2, -1, Nic, Nic}, // 15: page 2 shorter
    {T2, -1, B2, +1, T2, Nic},  // 16: page 2 taller
};

// Spaces around the number are allowed and so is a minus sign: " 12 " gives 12, while "12,5" and
// an empty text give nothing.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || text.trimmed().isEmpty())
        return std::nullopt;
    return value;
}

QString moved(int value, int delta)
{
    // Added in the wider type because 2147483647 + 1 would overflow an int; the text written then
    // is one wholeNumber refuses at the next step.
    const long long result = (long long)value + delta;
    return QString::number(result);
}

} // namespace

const PageError* PrinterCorrection::forPage(int page) const
{
    // Only page 2 falls back; page 1 gets null when just page 2 was measured. The pointer leads
    // into this object and lasts no longer than its values do.
    if (page == 2 && page2)
        return &*page2;
    return page1 ? &*page1 : nullptr;
}

// An offset of 1.5 with a stretch of 1.002 across and no error down gives
// "|1:1.500;1.002000;0.000;1.000000". Reading it back returns the rounded figures, so a finer
// value no longer compares equal to its original.
QByteArray correctionText(const PrinterCorrection& correction)
{
    QByteArray text;
    const std::optional<PageError>* pages[2] = {&correction.page1, &correction.page2};
    for (int n = 0; n < 2; ++n) {
        if (!*pages[n])
            continue;
        const PageError& e = **pages[n];
        // Offsets to a thousandth of a millimetre, stretches to a millionth: far below what
        // a ruler or a printer tells apart.
        text += "|" + QByteArray::number(n + 1) + ":" + QByteArray::number(e.across.offset, 'f', 3) + ";"
                + QByteArray::number(e.across.stretch, 'f', 6) + ";" + QByteArray::number(e.down.offset, 'f', 3) + ";"
                + QByteArray::number(e.down.stretch, 'f', 6);
    }
    return text;
}

PrinterCorrection correctionOfText(const QByteArray& text)
{
    PrinterCorrection correction;
    // The text starts with a bar, so the first part is empty; the size test drops it and also
    // guards the two characters looked at next. If a page appears twice, the later part that reads
    // correctly wins.
    for (const QByteArray& part : text.split('|')) {
        if (part.size() < 3 || part[1] != ':' || (part[0] != '1' && part[0] != '2'))
            continue;
        const QList<QByteArray> numbers = part.mid(2).split(';');
        if (numbers.size() != 4)
            continue;
        // Filled only up to the first bad number; the range test below looks at ok first, so
        // entries left unset are not read.
        double v[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            v[i] = numbers[i].toDouble(&ok);
            // A "nan" would pass the range test below, because its comparisons are all false, so
            // it has to be caught here.
            ok = ok && std::isfinite(v[i]);
        }
        // A stretch far from 1 is no printer's: the calibration never stores one.
        if (!ok || v[1] < 0.5 || v[1] > 2 || v[3] < 0.5 || v[3] > 2 || std::abs(v[0]) > 1000 || std::abs(v[2]) > 1000)
            continue;
        (part[0] == '1' ? correction.page1 : correction.page2) = PageError{{v[0], v[1]}, {v[2], v[3]}};
    }
    return correction;
}

QString presetsFile() { return dataFolder().presets(); }
QString presetsRewriteFile() { return dataFolder().presetsRewrite(); }
QString shippedPresetsFile() { return strFunSciezkaProgramu() + "/marginesy.set"; }

bool bFunWczytajListeUstawienMarginesow(QStringList& names)
{
    names.clear();
    const QString path = presetsFile();
    platform::LineReader in;
    if (!in.open(path)) {
        reportRead("bFunWczytajListeUstawienMarginesow", path, in.error());
        return false;
    }
    QByteArray line;
    while (in.readLine(line)) {
        // In "<A4>5,205" the bracket is at 3, and two characters from the second on give "A4". The
        // first character is dropped whatever it is, and a bracket at the very start gives an
        // empty name.
        const qsizetype end = line.indexOf('>');
        if (end < 0)
            continue;
        names << platform::fromCp1250(end >= 1 ? line.mid(1, end - 1) : QByteArray());
    }
    return true;
}

bool bFunWczytajWybraneMarginesy(const QString& bracketedName, PresetValues& values, PrinterCorrection* correction)
{
    const QString path = presetsFile();
    platform::LineReader in;
    if (!in.open(path)) {
        reportRead("bFunWczytajWybraneMarginesy", path, in.error());
        return false;
    }
    const QByteArray key = platform::toCp1250(bracketedName);
    QByteArray line;
    // The loop does not stop at a match: a later matching line overwrites both the values and the
    // correction.
    while (in.readLine(line)) {
        if (!line.contains(key))
            continue;
        QByteArray rest = line.mid(line.indexOf('>') + 1);
        // A printer correction follows the values; a line without one reads as it always has.
        const qsizetype bar = rest.indexOf('|');
        // Cleared for a line without a bar, so that the correction of an earlier matching line
        // does not stay with the values of this one.
        if (correction)
            *correction = bar >= 0 ? correctionOfText(rest.mid(bar)) : PrinterCorrection{};
        // Cut before the values are split, because the eighth takes all that remains and would
        // otherwise swallow the correction.
        if (bar >= 0)
            rest.truncate(bar);
        // With "5,205,7" the first two values are 5 and 205, and the other six all become 7.
        for (size_t i = 0; i < values.size(); ++i) {
            const qsizetype comma = i + 1 < values.size() ? rest.indexOf(',') : -1;
            if (comma < 0) {
                // The box takes all that remains; with the comma missing, so do the boxes after it.
                values[i] = platform::fromCp1250(rest);
                continue;
            }
            values[i] = platform::fromCp1250(rest.left(comma));
            rest.remove(0, comma + 1);
        }
    }
    return true;
}

// The result has three states and must not be tested as a bool, since -1 would then count as
// found.
int iFunSprawdzCzyIstnieje(const QString& bracketedName)
{
    const QString path = presetsFile();
    platform::LineReader in;
    if (!in.open(path)) {
        reportRead("iFunSprawdzCzyIstnieje", path, in.error());
        return -1;
    }
    const QByteArray key = platform::toCp1250(bracketedName);
    QByteArray line;
    while (in.readLine(line))
        if (line.contains(key))
            return 1;
    return 0;
}

bool bFunSkasujWpis(const QString& name)
{
    const QString path = presetsFile();
    const QString bak = presetsRewriteFile();
    platform::LineReader in;
    if (!in.open(path)) {
        reportRead("bFunSkasujWpis", path, in.error());
        return false;
    }
    // The remaining presets are written whole beside the file and renamed over it: a crash
    // leaves the old file or the new one, never a half-copied one.
    platform::ReplaceFile out(path, bak);
    if (!out.open()) {
        reportFailure("Funkcja: bFunSkasujWpis()\n\nBłąd otwarcia pliku do zapisu\n" + bak + "\nKod błędu: "
                      + code(out.error()));
        return false;
    }
    // The brackets make the match cover the whole name: deleting "A4" leaves a line "<A4 b>"
    // alone.
    const QByteArray key = "<" + platform::toCp1250(name) + ">";
    QByteArray line;
    while (in.readLine(line))
        if (!line.contains(key))
            out.writeLine(line);
    // Closed before the commit renames over this path, because on Windows an open file can block
    // its own replacement.
    in.close();
    if (!out.commit()) {
        reportFailure("Funkcja: bFunSkasujWpis()\n\nBłąd kopiowania pliku z\n" + bak + "\ndo\n" + path + "\nKod błędu: "
                      + code(out.error()));
        return false;
    }
    return true;
}

bool bFunZapiszUstawieniaMarginesow(const QString& name, const PresetValues& values,
                                    const PrinterCorrection& correction)
{
    const QString path = presetsFile();
    auto failed = [&](int error) {
        reportFailure("Funkcja: bFunZapiszUstawieniaMarginesow()\n\nBłąd otwarcia pliku do zapisu\n" + path
                      + "\nKod błędu :" + code(error));
        return false;
    };
    // Appending rewrites the file whole beside it, so a failed write never leaves half a line.
    platform::ReplaceFile out(path, presetsRewriteFile());
    if (!out.open())
        return failed(out.error());
    // Without a file the new one holds just the line added below. A file that exists but cannot be
    // opened ends the save, since committing then would replace all the presets with that one
    // line.
    if (platform::fileExists(path)) {
        platform::LineReader in;
        if (!in.open(path))
            return failed(in.error());
        QByteArray line;
        while (in.readLine(line))
            out.writeLine(line);
    }
    out.writeLine(lineOf(name, values) + correctionText(correction));
    if (!out.commit())
        return failed(out.error());
    return true;
}

bool restoreShippedPresets()
{
    const QString from = shippedPresetsFile();
    const QString to = presetsFile();
    if (!platform::copyFile(from, to, false)) {
        reportFailure("Funkcja: ResetButtonClick()\n\nBłąd kopiowania plik z\n" + from + "\ndo\n" + to + "\nKod błędu :"
                      + code(platform::lastError()));
        return false;
    }
    return true;
}

QString presetNameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Nazwa ustawień nie może być pusta.");
    // The brackets delimit the name and a line end splits the preset in two; "a>b" would be listed
    // as "a", because reading stops at the first closing bracket.
    for (QChar c : name)
        if (c == '<' || c == '>' || c == ',' || c == '\n' || c == '\r')
            return QStringLiteral("Nazwa ustawień nie może zawierać znaków \"<\", \">\", \",\" ani końca wiersza.\n"
                                  "Wpisana nazwa: ")
                   + name;
    if (!platform::isCp1250Encodable(name))
        return QStringLiteral("Nazwa ustawień zawiera znaki, których plik ustawień nie może zapisać: ")
               + platform::unencodableCharacters(name);
    return {};
}

// A step refused because a value is 1 still returns true; false means an unknown button or a value
// that is not a whole number.
bool stepPreset(int button, PresetValues& values)
{
    if (button < 1 || button > 16)
        return false;
    const Krok& k = kKroki[button - 1];
    std::optional<int> v[8];
    // Both values are parsed before either is changed, so a bad second one cannot leave half a
    // step. The other six are not looked at and may hold any text.
    for (int i : {k.first, k.second}) {
        v[i] = wholeNumber(values[i]);
        if (!v[i]) {
            reportFailure("\"" + values[i] + "\" nie jest liczbą całkowitą milimetrów.\nUstawienie nie zostało zmienione.");
            return false;
        }
    }
    // v is filled for the row's first and second value alone, so a refusal index in the table must
    // name one of those two.
    if (k.refuseAll != Nic && *v[k.refuseAll] == 1)
        return true;
    values[k.first] = moved(*v[k.first], k.firstDelta);
    // Tested on the value before the step. Button 2 with a left edge of 10 and a right edge of 1
    // writes 9 on the left and leaves the right at 1.
    if (k.refuseSecond != Nic && *v[k.refuseSecond] == 1)
        return true;
    values[k.second] = moved(*v[k.second], k.secondDelta);
    return true;
}

// Stops at the first value that is not a whole number, so badValue names the earliest in file
// order; it is left untouched on success.
std::optional<std::array<int, 8>> presetMillimetres(const PresetValues& values, QString* badValue)
{
    std::array<int, 8> out{};
    for (size_t i = 0; i < values.size(); ++i) {
        const std::optional<int> v = wholeNumber(values[i]);
        if (!v) {
            if (badValue)
                *badValue = values[i];
            return std::nullopt;
        }
        out[i] = *v;
    }
    return out;
}
