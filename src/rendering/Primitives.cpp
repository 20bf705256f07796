#include "rendering/Primitives.h"

#include "formatting/FormattingRecord.h"
#include "platform/TextCodec.h"
#include "rendering/FitCheck.h"
#include "records/RecordFormat.h"
#include "rendering/Pictures.h"
#include "rendering/PreviewSink.h"
#include "rendering/RenderOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Coordinates handed to the surfaces stay within this range, so that boxes of any
// numbers can be measured and drawn without overflow; a page is under 1400 units.
constexpr qint64 kFar = 1000000;
// Rows of dots and justified words are only drawn this near to the page: nothing further
// away can show on any paper, and a huge box must not mean millions of calls.
constexpr qint64 kReach = 20000;

int near(qint64 v) { return int(qBound(-kFar, v, kFar)); }

qint32 to32(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

Box boxOf(const TRekordKalibracji& r) { return {near(r.X1), near(r.Y1), near(r.X2), near(r.Y2)}; }

bool reachable(qreal x) { return x >= -kReach && x <= kReach; }

} // namespace

bool Primitives::isSelected() const
{
    return m_options.FormattingMode
           && platform::fromCp1250(m_record.Nazwa) == m_options.FormattingSelection;
}

void Primitives::outline(PageSurface& surface, const Box& box)
{
    surface.setPenColor(Qt::red);
    surface.drawOutline(box);
    surface.setPenColor(Qt::black);
}

int Primitives::pageByName() const { return m_record.Nazwa.contains("STR2") ? 2 : 1; }

void Primitives::scrollBoth(int vertical)
{
    m_preview->setVerticalScroll(1, vertical);
    m_preview->setVerticalScroll(2, vertical);
}

void Primitives::vFunUstawStylCzcionki(PageSurface& surface)
{
    const TRekordKalibracji& r = m_record;
    surface.setStyle(r.Pogrubienie != 0, r.Kursywa != 0, r.Podkreslenie != 0, r.Przekreslenie != 0);
}

// No box shows more than kLongestPrintableField characters of a line: a longer (damaged)
// field is cut to the part its alignment shows (the start, the end or the middle), so that
// laying it out never costs memory in proportion to its length.
namespace {
QString printablePart(const QString& text, int alignment)
{
    constexpr qsizetype longest = kLongestPrintableField;
    if (text.size() <= longest)
        return text;
    switch (alignment) {
    case 0:
    case 3:
        return text.left(longest);
    case 2:
        return text.right(longest);
    default:
        return text.mid((text.size() - longest) / 2, longest);
    }
}
} // namespace

void Primitives::vFunRysujTekst(const QString& fieldText, PageSurface& surface)
{
    TRekordKalibracji& r = m_record;
    const QString text = printablePart(fieldText, r.Wyrownanie);
    if (!text.isEmpty()) {
        vFunUstawStylCzcionki(surface);
        surface.setPointSize(r.RozmiarCzcionki);
        surface.setFace(platform::fromCp1250(r.NazwaCzcionki));
        // A line stands on the bottom of its box: the top follows from the font's cell.
        r.Y1 = to32(qint64(r.Y2) - surface.cellHeight() - r.RozmiarCzcionki / 4);
        const Box box = boxOf(r);
        switch (r.Wyrownanie) {
        case 0:
            surface.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, text);
            break;
        case 2:
            surface.drawText(box, Qt::AlignRight | Qt::AlignTop | Qt::TextShowMnemonic, text);
            break;
        case 3:
            vFunTekstJustowany(surface, box, text);
            break;
        default:
            surface.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, text);
            break;
        }
    } else if (m_options.WykreskujPuste) {
        const int y = near(qint64(r.Y2) - (m_options.PrintNoDots ? 20 : 10));
        surface.drawStroke(QPoint(near(r.X1), y), QPoint(near(r.X2), y));
    }
    if (m_fit)
        m_fit->placed(r, text, surface);

    if (!isSelected())
        return;
    const qint64 height = qint64(r.Y2) - r.Y1;
    if (height <= 100)
        outline(surface, boxOf(r));
    else
        outline(surface, {near(r.X1), near(qint64(r.Y2) - 20), near(r.X2), near(r.Y2)});
    if (m_preview) {
        m_preview->showPage(pageByName());
        scrollBoth(near(height <= 100 ? qint64(r.Y2) * 2 / 3 : qint64(r.Y2) / 2));
        const int horizontal = r.X1 > 500 ? near(r.X1) : 0;
        m_preview->setHorizontalScroll(1, horizontal);
        m_preview->setHorizontalScroll(2, horizontal);
    }
}

void Primitives::vFunTekstJustowany(PageSurface& surface, const Box& box, const QString& text)
{
    const qsizetype spaces = text.count(QLatin1Char(' '));
    if (spaces < 5) {
        surface.drawTextAt(QPointF(box.x1, box.y1), text);
        return;
    }
    // Widths as the words are drawn, not rounded: a word advanced by its rounded width
    // would drift from where the spacing puts it by up to half a unit a word, and the last
    // word would not end exactly at X2.
    QString words = text;
    words.remove(QLatin1Char(' '));
    const qreal gap = std::trunc((qreal(box.x2) - box.x1 - surface.textWidth(words)) / qreal(spaces));

    qreal x = box.x1;
    qsizetype from = 0;
    for (qsizetype i = 0; i < spaces; ++i) {
        const qsizetype space = text.indexOf(QLatin1Char(' '), from);
        const QString word = text.mid(from, space - from);
        from = space + 1;
        if (!word.isEmpty() && reachable(x))
            surface.drawTextAt(QPointF(x, box.y1), word);
        x += surface.textWidth(word);
        // Shows only as the underline or strike-out of one space.
        if (reachable(x))
            surface.drawTextAt(QPointF(x, box.y1), QStringLiteral(" "));
        x += gap;
    }
    const QString last = text.mid(from);
    surface.drawTextAt(QPointF(qBound(qreal(-kFar), box.x2 - surface.textWidth(last), qreal(kFar)), box.y1), last);
}

void Primitives::vFunRysujLinieZKropek(PageSurface& surface)
{
    const TRekordKalibracji& r = m_record;
    if (isSelected()) {
        outline(surface, {near(r.X1), near(qint64(r.Y2) - 4), near(r.X2), near(qint64(r.Y2) + 4)});
        if (m_preview) {
            m_preview->showPage(pageByName());
            scrollBoth(near(qint64(r.Y2) * 2 / 3));
        }
    }
    surface.setStyle(false, false, false, false);
    const int remembered = surface.pointSize();
    surface.setPointSize(14);
    qint64 x = r.X1;
    if (x < -kReach)
        x += (-kReach - x + 5) / 6 * 6; // the first dot near the page, on the same 6-unit grid
    const int top = near(qint64(r.Y2) - 14);
    QList<QPointF> dots;
    for (; x < r.X2 && x <= kReach; x += 6)
        dots.append(QPoint(int(x), top));
    if (!dots.isEmpty())
        surface.drawTextAtEach(dots, QStringLiteral("."));
    surface.setPointSize(remembered);
}

void Primitives::vFunRysujRamke(PageSurface& surface)
{
    const int remembered = surface.penWidth();
    surface.setPenWidth(1);
    if (isSelected())
        outline(surface, boxOf(m_record)); // in place of the black one
    else
        surface.drawOutline(boxOf(m_record));
    surface.setPenWidth(remembered);
}

void Primitives::highlightGraphic(PageSurface& surface, const TRekordKalibracji& r)
{
    if (!isSelected())
        return;
    outline(surface, boxOf(r));
    if (m_preview) {
        m_preview->showPage(1);
        m_preview->setVerticalScroll(1, near(qint64(r.Y2) / 2));
    }
}

void Primitives::vFunRysujPieczatke(PageSurface& surface)
{
    const TRekordKalibracji& r = m_record;
    highlightGraphic(surface, r);
    if (!m_options.PrintingMode)
        return;
    const QImage stamp = loadPicture(stampFile());
    if (stamp.isNull())
        return;
    surface.drawImage(boxOf(r), stamp);
    surface.setPointSize(12);
    surface.drawText(boxOf(r), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("m.p."));
}

void Primitives::vFunRysujOrzelka(PageSurface& surface)
{
    const TRekordKalibracji& r = m_record;
    highlightGraphic(surface, r);
    if (!m_options.PrintingMode)
        return;
    const QByteArray emblem = loadMetafile(emblemFile());
    if (!emblem.isEmpty())
        surface.drawSvg(boxOf(r), emblem);
}
