/*
 * Places the objects of the printed forms and keeps them as records, in memory and in formatting
 * files. A record's name settles its kind, and the kind settles how it is drawn and whether it
 * goes when the dots go. PageBuilder turns a baseline into a box with the metrics of band() and
 * appends it to the page it was given; fileBytes() writes that list as lines which readRecords()
 * splits again. Caption texts and noDotsShift are not written, so withoutDots() can move objects
 * only on a page that was built, not on one read back.
 */
#include "LayoutKit.h"

#include "editors/DocumentSchema.h"
#include "rendering/RecordingSurface.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <cstdlib>

namespace layouts {

// The first match wins, so the longer graphic prefix is tested before the shorter one: "GRAFIKA:
// RAMKA PESEL 3" is a Frame, "GRAFIKA: ORZELEK" a Graphic. A name that matches nothing is a Value.
Kind kindOf(const QString& name)
{
    if (name.startsWith(QLatin1String("GRAFIKA: RAMKA")))
        return Kind::Frame;
    if (name.startsWith(QLatin1String("GRAFIKA: ")))
        return Kind::Graphic;
    if (name.endsWith(QLatin1String("_RAMKA")))
        return Kind::Frame;
    if (name.endsWith(QLatin1String("_LINIA_Z_KROPEK")))
        return Kind::Dots;
    if (name.contains(QLatin1String("_DATA_LABEL")))
        return Kind::Caption;
    // A memo line carries something after the suffix, as in "ZMIENNA_Ocena1_DATA_MEMO2"; a name
    // that ends in "_DATA_MEMO" falls through to Value.
    if (name.contains(QLatin1String("_DATA_MEMO")) && !name.endsWith(QLatin1String("_DATA_MEMO")))
        return Kind::MemoLine;
    return Kind::Value;
}

bool isText(Kind kind) { return kind == Kind::Caption || kind == Kind::Value || kind == Kind::MemoLine; }

const Record* Page::find(const QString& name) const
{
    for (const Record& r : records)
        if (r.name == name)
            return &r;
    return nullptr;
}

// 10 pt gives 13.33 and so 13 pixels, 8 pt gives 10.67 and so 11.
int pixelSize(int pt) { return qRound(pt * 96.0 / 72.0); }

static QFont formFont(int pt, bool bold)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(pixelSize(pt));
    f.setBold(bold);
    return f;
}

Band band(int pt, bool bold)
{
    // The cell exactly as the program's primitives measure it.
    RecordingSurface surface;
    surface.setFace(QStringLiteral("Times New Roman"));
    surface.setPointSize(pt);
    surface.setStyle(bold, false, false, false);
    // The lift drops the fraction: 2 at 10 pt, 1 at 7 pt. The painter's drawText() subtracts the
    // same size / 4, and the two must agree or texts leave their baseline.
    return Band{surface.ascent(), surface.descent(), pt / 4};
}

int textWidth(const QString& text, int pt, bool bold)
{
    return QFontMetrics(formFont(pt, bold)).horizontalAdvance(text);
}

QString schemaCaption(const Page& page, const QString& name)
{
    const CaptionSpec* caption = DocumentTable::schema(page.document).caption(name.toLatin1());
    return caption ? caption->caption : QString();
}

// A marker must hold no comma: readRecords() splits on commas and takes y2 and the marker as one
// piece.
QString groupMarker(const Page& page, const Record& record)
{
    const bool variable = record.name.startsWith(QLatin1String("ZMIENNA_"));
    const bool second = page.certificate && record.name.contains(QLatin1String("_STR2"));
    if (variable)
        return second ? QStringLiteral("STRONA2 ZMIENNA:") : QStringLiteral("STR1 ZMIENNA:");
    return second ? QStringLiteral("STRONA2 STALY:") : QStringLiteral("STRONA1 STALY:");
}

QByteArray fileBytes(const Page& page)
{
    QStringEncoder encoder("windows-1250");
    QByteArray out;
    for (const Record& r : page.records) {
        const auto n = [](int v) { return QString::number(v); };
        const QString line = '<' + r.name + '>' + n(r.x1) + ',' + n(r.y1) + ',' + n(r.x2) + ',' + n(r.y2) + ' '
                             + groupMarker(page, r) + ',' + r.font + ',' + n(r.size) + ',' + n(r.align) + ','
                             + n(r.bold) + ',' + n(r.italic) + ',' + n(r.underline) + ',' + n(r.strikeout);
        out += encoder.encode(line);
        out += "\r\n";
    }
    return out;
}

bool writePage(const Page& page, const QString& directory)
{
    // The data goes to a temporary file that replaces the old one only in commit(), so a failure
    // leaves the old file as it was. A failed write also makes commit() return false, which is why
    // write() is not checked here.
    QSaveFile file(QDir(directory).filePath(page.file));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    file.write(fileBytes(page));
    return file.commit();
}

QList<Record> readRecords(const QString& path, bool* ok)
{
    QList<Record> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return records;
    }
    if (ok)
        *ok = true;
    QStringDecoder decoder("windows-1250");
    // Declared outside the loop, so a number or font missing from a short line keeps the value of
    // the record before it.
    Record r;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const int close = line.indexOf('>');
        if (close < 0)
            continue;
        r.name = decoder.decode(line.mid(1, close - 1));
        QByteArray rest = line.mid(close + 1);
        // A null pointer marks a field the line does not have; an empty field has a pointer and
        // reads as 0.
        QByteArray* texts[10] = {};
        QByteArray parts[10];
        for (int i = 0; i < 10; ++i) {
            const int comma = rest.indexOf(',');
            if (comma < 0)
                break;
            parts[i] = rest.left(comma);
            texts[i] = &parts[i];
            rest = rest.mid(comma + 1);
        }
        // atol stops at the first character that is no digit, so "214 STR1 ZMIENNA:" gives 214 for
        // y2.
        auto number = [](const QByteArray& b) { return int(std::atol(b.constData())); };
        int* ints[] = {&r.x1, &r.y1, &r.x2, &r.y2};
        for (int i = 0; i < 4; ++i)
            if (texts[i])
                *ints[i] = number(*texts[i]);
        if (texts[4])
            r.font = decoder.decode(*texts[4]);
        if (texts[5])
            r.size = number(*texts[5]);
        if (texts[6])
            r.align = number(*texts[6]);
        if (texts[7])
            r.bold = number(*texts[7]) != 0;
        if (texts[8])
            r.italic = number(*texts[8]) != 0;
        if (texts[9])
            r.underline = number(*texts[9]) != 0;
        r.strikeout = number(rest) != 0;
        records.append(r);
    }
    return records;
}

Page withoutDots(const Page& page, const QString& file)
{
    Page out = page;
    out.file = file;
    out.records.clear();
    for (Record r : page.records) {
        if (kindOf(r.name) == Kind::Dots)
            continue;
        r.y1 += r.noDotsShift;
        r.y2 += r.noDotsShift;
        // The shift is now part of y1 and y2; clearing it keeps a second pass from moving the
        // object again.
        r.noDotsShift = 0;
        out.records.append(r);
    }
    return out;
}

Record& PageBuilder::add(Record r)
{
    page_.records.append(std::move(r));
    // The reference points into the list, and the next append may move the records; use it before
    // adding another object.
    return page_.records.last();
}

Record& PageBuilder::caption(const QString& name, const QString& text, int x1, int x2, int baseline, int pt,
                             int align, bool bold)
{
    const Band b = band(pt, bold);
    Record r;
    r.name = name;
    r.text = text;
    r.x1 = x1;
    r.x2 = x2;
    // Undoes what drawing does: the text band starts at y2 - cell - lift and the baseline lies one
    // ascent lower, which comes back to `baseline`. Since height() includes the lift, y1 is the
    // top of that band.
    r.y2 = baseline + b.descent + b.lift;
    r.y1 = r.y2 - b.height();
    r.size = pt;
    r.align = align;
    r.bold = bold;
    return add(r);
}

Record& PageBuilder::value(const QString& name, int x1, int x2, int baseline, int pt, int align)
{
    return caption(name, QString(), x1, x2, baseline, pt, align, false);
}

Record& PageBuilder::captionAfter(const QString& name, const QString& text, int gap, int baseline, int pt, bool bold)
{
    // Needs a record on the page already; last() must not be called on an empty list.
    const int x1 = page_.records.last().x2 + gap;
    return caption(name, text, x1, x1 + textWidth(text, pt, bold) + 1, baseline, pt, Left, bold);
}

Record& PageBuilder::dots(const QString& name, int x1, int x2, int y2)
{
    Record r;
    r.name = name;
    r.x1 = x1;
    r.x2 = x2;
    r.y1 = y2 - 6;
    r.y2 = y2;
    return add(r);
}

Record& PageBuilder::frame(const QString& name, int x1, int y1, int x2, int y2)
{
    Record r;
    r.name = name;
    r.x1 = x1;
    r.y1 = y1;
    // A frame asked for up to x2 = 833 is stored as 834, and drawFrame() takes the unit off again
    // to draw its line on 833.
    r.x2 = x2 + 1;
    r.y2 = y2 + 1;
    return add(r);
}

Record& PageBuilder::graphic(const QString& name, int x1, int y1, int x2, int y2)
{
    Record r;
    r.name = name;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return add(r);
}

} // namespace layouts
