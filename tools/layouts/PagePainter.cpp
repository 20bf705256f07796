/*
 * Paints a page's records and the blank paper beneath them with QPainter, in page units.
 * paintRecords() goes through the list in order, drops what onPage() puts on the other page, and
 * picks a drawing routine by kindOf(), so later records lie over earlier ones. Texts, emblem and
 * stamp come from PaintOptions, and each has a fallback when it is not set. paintPaper() works
 * apart from the records: tint first, then waves, rosette and border, each over the one before.
 */
#include "PagePainter.h"

#include "rendering/PageSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace layouts {

// A single-page form shows only when page 1 is asked for. On a certificate "STR2" in the name
// means page 2, but names that start with "GRAFIKA: ", frames included, stay on page 1 whatever
// else they contain.
bool onPage(const Record& record, const PaintOptions& options)
{
    if (!options.certificate)
        return options.page == 1;
    const bool second = record.name.contains(QLatin1String("STR2")) && !record.name.startsWith(QLatin1String("GRAFIKA: "));
    return (options.page == 2) == second;
}

namespace {

// Texts and dots are drawn by the program's own page surface, so that the blank and the
// layout previews place them exactly as a printout does.
void drawText(QPainter& p, const Record& r, const QString& text, bool outline)
{
    // Comes before the test for empty text, so that fields without a value show their box too.
    if (outline) {
        p.save();
        p.setPen(QPen(QColor(150, 150, 220), 0));
        p.drawRect(QRectF(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1));
        p.restore();
    }
    if (text.isEmpty())
        return;
    int flags = Qt::AlignTop | Qt::TextShowMnemonic;
    // Centre and Justify both end up as AlignHCenter.
    flags |= r.align == Left ? Qt::AlignLeft : r.align == Right ? Qt::AlignRight : Qt::AlignHCenter;
    p.save();
    PainterSurface surface(p);
    surface.setFace(r.font);
    surface.setPointSize(r.size);
    surface.setStyle(r.bold, r.italic, r.underline, r.strikeout);
    // The top is counted up from y2 and not taken from y1, so a taller box does not move its text.
    surface.drawText({r.x1, r.y2 - surface.cellHeight() - r.size / 4, r.x2, r.y2}, flags, text);
    p.restore();
}

void drawDots(QPainter& p, const Record& r)
{
    p.save();
    PainterSurface surface(p);
    surface.setFace(QStringLiteral("Times New Roman"));
    surface.setPointSize(14);
    // A line from 55 to 830 gets 130 dots, the last at 829. The record's own font and size play no
    // part.
    for (int x = r.x1; x < r.x2; x += 6)
        surface.drawTextAt(QPointF(x, r.y2 - 14), QStringLiteral("."));
    p.restore();
}

void drawFrame(QPainter& p, const Record& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(r.x1, r.y1, r.x2 - r.x1 - 1, r.y2 - r.y1 - 1));
    p.restore();
}

void drawStamp(QPainter& p, const Record& r, const PaintOptions& o)
{
    const QRectF box(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
    p.save();
    if (!o.stamp.isNull()) {
        // White paper shows through: multiply keeps what lies beneath, as ink on paper would.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(box, o.stamp);
    } else {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawEllipse(box.adjusted(2, 2, -2, -2));
    }
    p.restore();
    // The first restore() ends the multiply mode, so the letters are drawn over the picture in the
    // normal way.
    p.save();
    PainterSurface surface(p);
    surface.setFace(QStringLiteral("Times New Roman"));
    surface.setPointSize(12);
    surface.drawText({r.x1, r.y1, r.x2, r.y2}, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     QStringLiteral("m.p."));
    p.restore();
}

} // namespace

void paintRecords(QPainter& p, const QList<Record>& records, const PaintOptions& o)
{
    for (const Record& r : records) {
        if (!onPage(r, o))
            continue;
        const Kind kind = kindOf(r.name);
        switch (kind) {
        case Kind::Frame:
            drawFrame(p, r);
            break;
        case Kind::Dots:
            drawDots(p, r);
            break;
        case Kind::Graphic:
            if (r.name.startsWith(QLatin1String("GRAFIKA: PIECZATKA"))) {
                drawStamp(p, r, o);
            } else if (r.name == QLatin1String("GRAFIKA: ORZELEK")) {
                const QRectF box(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
                if (o.emblem) {
                    p.save();
                    p.setClipRect(box);
                    o.emblem(p, box);
                    p.restore();
                } else {
                    p.drawRect(box);
                }
            }
            break;
        case Kind::Caption:
        case Kind::Value:
        case Kind::MemoLine:
            // Leaves before drawText(), so a blank shows no outlines of value boxes either.
            if (kind != Kind::Caption && o.constantsOnly)
                break;
            drawText(p, r, o.text ? o.text(r) : QString(), o.outlineBoxes);
            break;
        }
    }
}

namespace {

// Fine interlaced waves, the usual background of a security print.
void paintGuilloche(QPainter& p, const QRectF& area, const QColor& colour, double spacing, double amplitude,
                    double wavelength)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 0.7));
    // The second family runs half a wave behind the first, so its main wave mirrors it and the two
    // cross. Within a family each line is 0.45 radian ahead of the one above, which makes the
    // crossings drift sideways.
    for (int family = 0; family < 2; ++family) {
        const double phase0 = family * M_PI;
        // Starts and ends one amplitude outside the area so that no bare strip is left at top or
        // bottom. The spacing must be above zero or the loop would not end.
        for (double y0 = area.top() - amplitude; y0 < area.bottom() + amplitude; y0 += spacing) {
            QPainterPath path;
            const double phase = phase0 + (y0 - area.top()) / spacing * 0.45;
            // Steps of 4 seldom meet the right edge exactly; the extra step carries the line past
            // it. Nothing is clipped here, so a caller that needs a sharp edge sets a clip.
            for (double x = area.left(); x <= area.right() + 4; x += 4) {
                const double y = y0 + amplitude * std::sin(2 * M_PI * (x - area.left()) / wavelength + phase)
                                 + amplitude * 0.35 * std::sin(2 * M_PI * (x - area.left()) / (wavelength * 3.1));
                if (x == area.left())
                    path.moveTo(x, y);
                else
                    path.lineTo(x, y);
            }
            p.drawPath(path);
        }
    }
    p.restore();
}

// A rosette of overlapping circles, faint in the middle of the certificate.
void paintRosette(QPainter& p, const QPointF& centre, double radius, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 0.8));
    p.setBrush(Qt::NoBrush);
    const int petals = 36;
    for (int i = 0; i < petals; ++i) {
        const double a = 2 * M_PI * i / petals;
        // Centres lie half the radius out and the circles have that same radius, so each passes
        // through the middle and touches the outer rim: for 250, centres 125 away and circles of
        // 125, one every 10 degrees.
        const QPointF c = centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.5;
        p.drawEllipse(c, radius * 0.5, radius * 0.5);
    }
    p.restore();
}

} // namespace

// The colours follow the field order of PaperColours: tint, pattern, border, band, rosette.
// paintPaper() uses the last two on the certificate only.
PaperColours paperColours(Paper paper)
{
    if (paper == Paper::Certificate)
        return {QColor(250, 252, 246), QColor(214, 230, 212), QColor(96, 132, 100), QColor(150, 184, 150),
                QColor(206, 224, 204)};
    return {QColor(253, 252, 248), QColor(232, 228, 216), QColor(150, 140, 120), QColor(200, 192, 176),
            QColor(232, 228, 216)};
}

// `sheet` may be larger than the page: tint and waves fill it, while rosette and border keep to
// the page.
void paintPaper(QPainter& p, Paper paper, const QRectF& sheet)
{
    const QRectF page(0, 0, kPageWidth, kPageHeight);
    const bool certificate = paper == Paper::Certificate;
    const PaperColours colours = paperColours(paper);
    p.fillRect(sheet, colours.tint);
    paintGuilloche(p, sheet, colours.pattern, certificate ? 9 : 14, certificate ? 5 : 4, certificate ? 120 : 160);
    if (certificate)
        paintRosette(p, QPointF(kPageWidth / 2.0, kPageHeight / 2.0), 250, colours.rosette);

    // The printed border: two lines with a band of pattern between them on the certificate,
    // a single rule on the grade sheets, 5 mm inside the page.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink = colours.border;
    const QRectF outer = page.adjusted(22, 22, -22, -22);
    p.setBrush(Qt::NoBrush);
    if (certificate) {
        const QRectF inner = outer.adjusted(10, 10, -10, -10);
        QPainterPath band;
        band.addRect(outer);
        band.addRect(inner);
        p.save();
        // Two nested rectangles in one path leave only the ring between them under the odd-even
        // rule, so the dense waves stay out of the middle. The inner save and restore drop this
        // clip before the lines are drawn.
        p.setClipPath(band, Qt::ReplaceClip);
        paintGuilloche(p, outer, colours.band, 3.5, 3, 24);
        p.restore();
        p.setPen(QPen(ink, 1.2));
        p.drawRect(outer);
        p.setPen(QPen(ink, 0.8));
        p.drawRect(inner);
    } else {
        p.setPen(QPen(ink, 0.8));
        p.drawRect(outer);
    }
    p.restore();
}

QImage stampPicture(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double width = size / 120.0;
    QPen pen(Qt::black, width);
    // Dashes count in pen widths: at size 480 the pen is 4 wide, so 24 on and 16 off. Flat caps
    // keep the gaps at that length.
    pen.setDashPattern({6, 4});
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawEllipse(QRectF(width, width, size - 2 * width, size - 2 * width));
    // The painter has to let go of the image before it is converted.
    p.end();
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace layouts
