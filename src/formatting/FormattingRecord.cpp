#include "formatting/FormattingRecord.h"

#include "platform/LineFile.h"
#include "platform/ReplaceFile.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include <QList>

#include <limits>

namespace {

const char* const kPlikiKalibracji[kLiczbaTypowKalibracji] = {
    "kalibracja/kalibracja_telmora_koniec.set",
    "kalibracja/kalibracja_telmora_koniec_bk.set",
    "kalibracja/kalibracja_telmora_arkusz_str1.set",
    "kalibracja/kalibracja_telmora_arkusz_str1b.set",
    "kalibracja/kalibracja_telmora_arkusz_str2.set",
    "kalibracja/kalibracja_telmora_arkusz_str2b.set",
    "kalibracja/kalibracja_telmora_arkusz_str3.set",
    "kalibracja/kalibracja_telmora_arkusz_str3b.set",
    "kalibracja/kalibracja_telmora_arkusz_str4.set",
    "kalibracja/kalibracja_telmora_arkusz_str5.set",
    "kalibracja/kalibracja_telmora_arkusz_str6.set",
    "kalibracja/kalibracja_telmora_arkusz_str6b.set",
};

const char* const kFormularzeTypow[kLiczbaTypowKalibracji] = {
    "TFKoniec",     "TFKoniec",      "TFArkuszStr1", "TFArkuszStr1b", "TFArkuszStr2", "TFArkuszStr2b",
    "TFArkuszStr3", "TFArkuszStr3b", "TFArkuszStr4", "TFArkuszStr5",  "TFArkuszStr6", "TFArkuszStr6b",
};

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length of the part of text that atol reads: white space, sign and digits; 0 without digits.
qsizetype numberLength(const char* text, qsizetype length)
{
    qsizetype i = 0;
    while (i < length && isSpace(text[i]))
        ++i;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        ++i;
    const qsizetype digits = i;
    while (i < length && text[i] >= '0' && text[i] <= '9')
        ++i;
    return i == digits ? 0 : i;
}

// The comma-separated values after the first ">": at most ten commas split, so the
// eleventh value is the whole rest. Empty when the line has no ">".
QList<QByteArray> valuesOf(const QByteArray& line)
{
    QList<QByteArray> values;
    qsizetype pos = line.indexOf('>');
    if (pos < 0)
        return values;
    ++pos;
    for (int i = 0; i < 10; ++i) {
        qsizetype comma = line.indexOf(',', pos);
        if (comma < 0)
            break;
        values << line.mid(pos, comma - pos);
        pos = comma + 1;
    }
    values << line.mid(pos);
    return values;
}

bool hasMarker(const QByteArray& text)
{
    for (const char* marker : kZnacznikiGrup)
        if (text.contains(marker))
            return true;
    return false;
}

// The record's line, keeping the group marker of the line it replaces. The shipped files
// put the marker right after a number (",1180 STR1 ZMIENNA:,"), where the parser ignores
// it, so the text after each number goes back after the new number; a marker found
// elsewhere is appended after the last value, where the parser ignores it as well.
QByteArray lineKeepingMarkers(const TRekordKalibracji& rekord, const QByteArray& oldLine)
{
    QByteArray line = recordLine(rekord);
    if (!hasMarker(oldLine))
        return line;
    const QList<QByteArray> oldValues = valuesOf(oldLine);
    QList<QByteArray> newValues = valuesOf(line);
    for (qsizetype i = 0; i < oldValues.size() && i < newValues.size(); ++i) {
        if (i == 4)
            continue; // the font name is text, not a number
        const QByteArray& v = oldValues[i];
        const QByteArray tail = v.mid(numberLength(v.constData(), v.size()));
        if (hasMarker(tail))
            newValues[i] += tail;
    }
    QByteArray rebuilt = rekord.Nazwa;
    for (qsizetype i = 0; i < newValues.size(); ++i) {
        if (i)
            rebuilt += ',';
        rebuilt += newValues[i];
    }
    for (const char* marker : kZnacznikiGrup)
        if (oldLine.contains(marker) && !rebuilt.contains(marker))
            rebuilt += QByteArray(" ") + marker;
    return rebuilt;
}

QString code(int error) { return QString::number(error); }

QString replaceFailure(const QString& path, const QString& temp, int error)
{
    return "Błąd podczas próby zastąpienia pliku\nCel: " + path + "\nŹródło: " + temp + "\nKod błędu: "
           + code(error);
}

} // namespace

const char* const kZnacznikiGrup[4] = {"STR1 ZMIENNA:", "STRONA2 ZMIENNA:", "STRONA1 STALY:", "STRONA2 STALY:"};

QString layoutFileOfType(int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= kLiczbaTypowKalibracji)
        return {};
    return QString::fromLatin1(kPlikiKalibracji[typeIndex]);
}

QString strFunPlikKalibracji(int typeIndex)
{
    const QString relative = layoutFileOfType(typeIndex);
    return relative.isEmpty() ? QString() : dataFolder().file(relative);
}

QString layoutTypeForm(int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= kLiczbaTypowKalibracji)
        return {};
    return QString::fromLatin1(kFormularzeTypow[typeIndex]);
}

qint32 parseLeadingNumber(const char* text, qsizetype length)
{
    qsizetype i = 0;
    while (i < length && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    qint64 value = 0;
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        if (value > limit)
            value = limit; // keep reading the digits, the value is pinned
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

void vFunParsujRekordKalibracji(const QByteArray& line, TRekordKalibracji& r)
{
    const qsizetype gt = line.indexOf('>');
    if (gt < 0)
        return;
    // The first character is taken for "<" whatever it is.
    r.Nazwa = gt > 1 ? line.mid(1, gt - 1) : QByteArray();

    const char* data = line.constData();
    qsizetype pos = gt + 1;
    qint32* numbers[] = {&r.X1, &r.Y1, &r.X2, &r.Y2, nullptr, &r.RozmiarCzcionki, &r.Wyrownanie,
                         &r.Pogrubienie, &r.Kursywa, &r.Podkreslenie};
    for (qint32* field : numbers) {
        const qsizetype comma = line.indexOf(',', pos);
        if (comma < 0)
            continue; // no comma: this field keeps its value, the rest stays as it is
        if (field)
            *field = parseLeadingNumber(data + pos, comma - pos);
        else
            r.NazwaCzcionki = line.mid(pos, comma - pos);
        pos = comma + 1;
    }
    r.Przekreslenie = parseLeadingNumber(data + pos, line.size() - pos);
}

QByteArray recordLine(const TRekordKalibracji& r)
{
    QByteArray line = r.Nazwa;
    auto add = [&line](qint32 v) { line += QByteArray::number(v) + ','; };
    add(r.X1);
    add(r.Y1);
    add(r.X2);
    add(r.Y2);
    line += r.NazwaCzcionki + ',';
    add(r.RozmiarCzcionki);
    add(r.Wyrownanie);
    add(r.Pogrubienie);
    add(r.Kursywa);
    add(r.Podkreslenie);
    line += QByteArray::number(r.Przekreslenie);
    return line;
}

namespace {
// Reports a failed rewrite of a formatting file. The open failures of the group rewrite have
// texts of their own; the rest is shared.
void reportRewrite(const platform::RewriteResult& r, const QString& path, const QString& temp, bool group)
{
    switch (r.step) {
    case platform::RewriteStep::Done:
    case platform::RewriteStep::GivenUp:
        return;
    case platform::RewriteStep::TempNotOpened:
        reportFailure(group ? "Funkcja: vFunZastosujGrupowo()\n\nBłąd otwarcia pliku do zapisu\n" + temp
                                  + "\nKod błędu: " + code(r.error)
                            : "Błąd podczas próby otwarcia pliku do zapisu\n" + temp + "\nKod błędu :" + code(r.error));
        return;
    case platform::RewriteStep::SourceNotOpened:
    case platform::RewriteStep::SourceNotRead:
        reportFailure(group ? "Błąd otwarcia pliku do odczytu\n" + path + "\nKod błędu: " + code(r.error)
                            : "Błąd podczas próby otwarcia pliku do odczytu\n" + path + "\nKod błędu :" + code(r.error));
        return;
    case platform::RewriteStep::NotReplaced:
        // Not left silent for a group either: the preview would otherwise show the old fonts as if applied.
        reportFailure(replaceFailure(path, temp, r.error));
        return;
    }
}
} // namespace

bool bFunZapiszRekordKalibracji(const QString& path, const TRekordKalibracji& rekord)
{
    const QString temp = dataFolder().file(QStringLiteral("temp.tmp"));
    platform::RewriteOptions options;
    options.tempPath = temp;
    const platform::RewriteResult r =
        platform::rewriteFile(path, options, [&](platform::LineReader& in, platform::ReplaceFile& out) {
            QByteArray line;
            while (in.readLine(line)) {
                if (line.isEmpty())
                    continue;
                // An empty name would match every line; like the original search it matches none.
                if (!rekord.Nazwa.isEmpty() && line.contains(rekord.Nazwa))
                    out.writeLine(lineKeepingMarkers(rekord, line));
                else
                    out.writeLine(line);
            }
            return true;
        });
    reportRewrite(r, path, temp, false);
    return r.ok();
}

bool saveLayoutGroupFont(const QString& path, int group, const GroupFont& font)
{
    if (group < 0 || group > 3)
        return false;
    const QString temp = dataFolder().file(QStringLiteral("pos.tmp"));
    auto flag = [](bool on) { return on ? QByteArray("1") : QByteArray("0"); };
    const QByteArray fontPart = font.NazwaCzcionki + ',' + QByteArray::number(font.RozmiarCzcionki) + ','
                                + QByteArray::number(font.Wyrownanie) + ',' + flag(font.Pogrubienie) + ','
                                + flag(font.Kursywa) + ',' + flag(font.Podkreslenie) + ','
                                + flag(font.Przekreslenie);
    const char* marker = kZnacznikiGrup[group];
    platform::RewriteOptions options;
    options.tempPath = temp;
    options.openTempFirst = false;
    const platform::RewriteResult r =
        platform::rewriteFile(path, options, [&](platform::LineReader& in, platform::ReplaceFile& out) {
            QByteArray line;
            while (in.readLine(line)) {
                qsizetype fourth = -1;
                if (line.contains(marker)) {
                    qsizetype from = 0;
                    for (int found = 0; found < 4; ++found) {
                        fourth = line.indexOf(',', from);
                        if (fourth < 0)
                            break;
                        from = fourth + 1;
                    }
                }
                if (fourth >= 0)
                    out.writeLine(line.left(fourth + 1) + fontPart);
                else
                    out.writeLine(line);
            }
            return true;
        });
    reportRewrite(r, path, temp, true);
    return r.ok();
}
