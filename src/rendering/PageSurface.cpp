#include "rendering/PageSurface.h"

#include "platform/Metafile.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QtEndian>
#include <QtMath>

#include <cmath>
#include <cstdlib>

namespace {
// Face names longer than this are cut, as the platform the files come from cuts them.
constexpr int kMaxFaceLength = 31;
constexpr int kMaxPixelSize = 10000;

// Clips a painter to a box for as long as it lives.
//
// A page picture records no save() and restore(): QPainter hands it the state a restore
// brings back as changes, and a clip so ended becomes "clip on, empty region, no clip".
// Qt's raster engine replays that (one unit to one pixel, at least) as clipping off for
// text but keeps the old clip for outlines and lines: every later frame and stroke outside
// the box is lost. Switching the clip off outright is recorded as just that and replayed
// faithfully; a page picture is begun without a clip, so there is nothing else to restore.
class BoxClip {
public:
    BoxClip(QPainter& painter, const QRectF& box, bool toPicture)
        : m_painter(painter), m_switchOff(toPicture && !painter.hasClipping())
    {
        if (m_switchOff) {
            m_painter.setClipRect(box, Qt::ReplaceClip);
        } else {
            m_painter.save();
            m_painter.setClipRect(box, Qt::IntersectClip);
        }
    }
    ~BoxClip()
    {
        if (m_switchOff)
            m_painter.setClipping(false);
        else
            m_painter.restore();
    }
    BoxClip(const BoxClip&) = delete;
    BoxClip& operator=(const BoxClip&) = delete;

private:
    QPainter& m_painter;
    bool m_switchOff;
};
// Ascent and descent in whole units, each rounded up, as the platform the layouts were made
// on measures a font: from the font's own Windows ascent and descent, scaled to the pixel
// size. Qt's metrics round to the nearest unit instead (17 units of cell for Times New
// Roman at 12 points, where the layouts count 19); a font without those values falls back
// to Qt's exact metrics, rounded up as well.
struct Cell {
    int ascent = 0;
    int descent = 0;
};

// What a cell depends on among what a page's fonts differ in: underline and strike-out lines
// change neither the font's tables nor its metrics. (QFont::key() spells out every property
// as text, which cost more than the rest of a page's text measuring.)
struct CellKey {
    QString family;
    int pixels;
    int weight;
    int style;
    bool operator==(const CellKey&) const = default;
};
size_t qHash(const CellKey& k, size_t seed = 0) { return qHashMulti(seed, k.family, k.pixels, k.weight, k.style); }

// The measures below are kept for every thread: an editor checks its page on a thread of its own.
QMutex measuresKept;

Cell roundedUpCell(const QFont& font)
{
    static QHash<CellKey, Cell> cache; // the layouts use a handful of fonts
    const CellKey key{font.family(), font.pixelSize(), font.weight(), int(font.style())};
    {
        const QMutexLocker lock(&measuresKept);
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
    }
    Cell cell;
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    const qint64 pixels = font.pixelSize();
    const qint64 em = head.size() >= 20 ? qFromBigEndian<quint16>(head.constData() + 18) : 0;
    if (em > 0 && os2.size() >= 78) {
        const qint64 ascent = qFromBigEndian<quint16>(os2.constData() + 74);
        const qint64 descent = qFromBigEndian<quint16>(os2.constData() + 76);
        cell = {int((ascent * pixels + em - 1) / em), int((descent * pixels + em - 1) / em)};
    }
    if (cell.ascent + cell.descent <= 0) {
        // Qt's values are in 64ths of a unit: a whole number stays whole.
        const QFontMetricsF m(font);
        cell = {int(std::ceil(m.ascent() - 1.0 / 128)), int(std::ceil(m.descent() - 1.0 / 128))};
    }
    const QMutexLocker lock(&measuresKept);
    if (cache.size() > 256)
        cache.clear();
    cache.insert(key, cell);
    return cell;
}

// A metafile goes onto paper as a picture of at most this resolution, and at most this many
// pixels a side (a box far larger than a page must not mean gigabytes).
constexpr qreal kMetafileDpi = 600;
constexpr int kMaxMetafilePixels = 3072;

// The metafile drawn at the size asked, the last one kept: every page of a print shares
// one picture (one cache key, so one image in a PDF).
QImage metafileImage(const QByteArray& drawable, QSize size)
{
    static QMutex mutex;
    static QByteArray lastDrawable;
    static QImage last;
    const QMutexLocker lock(&mutex);
    if (last.size() == size && lastDrawable == drawable)
        return last;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    platform::drawMetafile(painter, QRectF(QPointF(0, 0), QSizeF(size)), drawable);
    painter.end();
    lastDrawable = drawable;
    last = image;
    return last;
}

} // namespace

int fontPixels(int points)
{
    const double pixels = std::abs(double(points)) * 96.0 / 72.0;
    return int(qBound(1.0, std::floor(pixels + 0.5), double(kMaxPixelSize)));
}

void PageSurface::setFace(const QString& face)
{
    const QString cut = face.left(kMaxFaceLength);
    if (cut != m_face) {
        m_face = cut;
        m_font.reset();
    }
}

void PageSurface::setPointSize(int points)
{
    if (points != m_points) {
        m_points = points;
        m_font.reset();
    }
}

void PageSurface::setStyle(bool bold, bool italic, bool underline, bool strikeOut)
{
    if (bold != m_bold || italic != m_italic || underline != m_underline || strikeOut != m_strikeOut) {
        m_bold = bold;
        m_italic = italic;
        m_underline = underline;
        m_strikeOut = strikeOut;
        m_font.reset();
    }
}

const QFont& PageSurface::font() const
{
    if (!m_font) {
        QFont f;
        f.setFamily(m_face);
        f.setPixelSize(fontPixels(m_points));
        f.setBold(m_bold);
        f.setItalic(m_italic);
        f.setUnderline(m_underline);
        f.setStrikeOut(m_strikeOut);
        // Widths as the layouts were measured: glyph advances without kerning pairs.
        f.setKerning(false);
        // Advances as the font designs them, as a printer's resolution gives them. Linux
        // lays text out so already; Windows would round every advance to a screen pixel
        // at this size (a title 0.6 mm longer) unless hinting is declined.
        f.setHintingPreference(QFont::PreferNoHinting);
        m_font = f;
        m_metrics.reset();
        m_ascent = -1;
    }
    return *m_font;
}

const QFontMetrics& PageSurface::metrics() const
{
    const QFont& f = font();
    if (!m_metrics)
        m_metrics.emplace(f);
    return *m_metrics;
}

int PageSurface::ascent() const
{
    const QFont& f = font();
    if (m_ascent < 0) {
        const Cell cell = roundedUpCell(f);
        m_ascent = cell.ascent;
        m_descent = cell.descent;
    }
    return m_ascent;
}

int PageSurface::descent() const
{
    ascent();
    return m_descent;
}

namespace {
// A text's advance in a page font depends on the same as its cell, and on the text.
struct WidthKey {
    CellKey font;
    QString text;
    bool operator==(const WidthKey&) const = default;
};
size_t qHash(const WidthKey& k, size_t seed = 0) { return qHashMulti(seed, k.font, k.text); }
constexpr qsizetype kWidthsKept = 20000;
} // namespace

qreal PageSurface::textWidth(const QString& text) const
{
    // Each check of a page measures all its texts again (an editor checks at every key), and
    // labels, grades and school data repeat from page to page: shaping a text costs some
    // forty times looking it up.
    static QHash<WidthKey, qreal> widths;
    const QFont& f = font();
    WidthKey key{CellKey{f.family(), f.pixelSize(), f.weight(), int(f.style())}, text};
    {
        const QMutexLocker lock(&measuresKept);
        if (const auto it = widths.constFind(key); it != widths.constEnd())
            return *it;
    }
    const qreal width = QFontMetricsF(f).horizontalAdvance(text);
    const QMutexLocker lock(&measuresKept);
    if (widths.size() >= kWidthsKept)
        widths.clear();
    widths.insert(std::move(key), width);
    return width;
}

void PageSurface::drawTextAtEach(const QList<QPointF>& topLefts, const QString& text)
{
    for (const QPointF& at : topLefts)
        drawTextAt(at, text);
}

PainterSurface::PainterSurface(QPainter& painter)
    : m_painter(painter), m_toPicture(painter.device() && painter.device()->devType() == QInternal::Picture),
      m_toPaper(dynamic_cast<QPagedPaintDevice*>(painter.device()) != nullptr)
{
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::applyPen()
{
    QPen pen(penColor(), qMax(1, penWidth()), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    if (m_painter.pen() != pen)
        m_painter.setPen(pen);
}

void PainterSurface::applyFont()
{
    // Only real changes go into the picture.
    if (!m_applied || *m_applied != font()) {
        m_applied = font();
        m_painter.setFont(font());
    }
}

// A QPicture keeps a text's baseline and on replay turns it back into a top edge with
// the whole-unit ascent Qt rounds to, then lays the text out again with the exact ascent:
// the text would land lower by the difference. Recording it that much higher cancels it.
qreal PainterSurface::pictureShift() const
{
    if (!m_toPicture)
        return 0;
    return QFontMetricsF(font()).ascent() - metrics().ascent();
}

void PainterSurface::drawText(const Box& box, int flags, const QString& text)
{
    const QRectF r = box.rect();
    const bool clip = !(flags & Qt::TextDontClip);
    if (text.isEmpty() || (clip && (r.width() <= 0 || r.height() <= 0)))
        return;
    applyFont();
    applyPen();
    // Line by line, one cell apart, each line's baseline `ascent` below the top of its cell:
    // Qt would space the lines by its own line height and put the baseline at the exact
    // ascent below the top of the rectangle.
    const QStringList lines =
        (flags & Qt::TextSingleLine) ? QStringList{QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))}
                                     : text.split(QLatin1Char('\n'));
    const int cell = cellHeight();
    qreal top = r.top();
    if (flags & Qt::AlignVCenter)
        top = box.y1 + (qint64(box.y2) - box.y1 - qint64(cell) * lines.size()) / 2;
    const qreal down = ascent() - QFontMetricsF(font()).ascent() - pictureShift();
    // Trailing spaces count, as they do in the layouts' measure of a right-aligned text.
    const int lineFlags = (flags & ~(Qt::AlignVertical_Mask | Qt::TextDontClip)) | Qt::AlignTop | Qt::TextSingleLine
                          | Qt::TextDontClip | Qt::TextIncludeTrailingSpaces;
    // The clip is always our own: Qt's would end with a restore (see BoxClip). On paper a
    // text whose ink lies inside the box goes without: there every clip costs a state
    // change; on an image a clip costs less than measuring the text.
    std::optional<BoxClip> boxClip;
    if (clip && !(m_toPaper && inkInside(r, top, flags, lines)))
        boxClip.emplace(m_painter, r, m_toPicture);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const qreal lineTop = top + qreal(k) * cell;
        if (clip && lineTop >= r.bottom())
            break; // nothing of it shows
        if (!lines[k].isEmpty())
            m_painter.drawText(QRectF(r.left(), lineTop + down, r.width(), cell), lineFlags, lines[k]);
    }
}

bool PainterSurface::inkInside(const QRectF& box, qreal top, int flags, const QStringList& lines) const
{
    // The cell holds the font's ink from top to bottom (the font's Windows ascent and
    // descent are its glyphs' extremes); across, the ink is the advance widened by any
    // overhang of the first and last glyphs; a twentieth of a unit over the edge (a
    // rounding, a thousandth of an inch) counts as inside.
    constexpr qreal kSpare = 0.05;
    const int cell = cellHeight();
    if (top < box.top() || top + qreal(cell) * lines.size() > box.bottom())
        return false;
    const QFontMetricsF metrics(font());
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (line.contains(QLatin1Char('&')))
            return false; // drawn otherwise than it stands
        const qreal width = metrics.horizontalAdvance(line);
        qreal left = box.left();
        if (flags & Qt::AlignRight)
            left = box.right() - width;
        else if (flags & Qt::AlignHCenter)
            left = box.left() + (box.width() - width) / 2;
        const qreal inkLeft = left + qMin<qreal>(0, metrics.leftBearing(line.front()));
        const qreal inkRight = left + width - qMin<qreal>(0, metrics.rightBearing(line.back()));
        if (inkLeft < box.left() - kSpare || inkRight > box.right() + kSpare)
            return false;
    }
    return true;
}

void PainterSurface::drawTextAt(QPointF topLeft, const QString& text)
{
    if (text.isEmpty())
        return;
    applyFont();
    applyPen();
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + ascent() - pictureShift()), text);
}

void PainterSurface::drawTextAtEach(const QList<QPointF>& topLefts, const QString& text)
{
    // A text of one glyph (a dot) goes as one run of glyphs at the same places: a PDF then
    // holds one text object for the row instead of one per dot, and nothing is laid out.
    const QFont& f = font();
    if (topLefts.size() > 1 && !m_toPicture && !f.underline() && !f.strikeOut()) {
        const QRawFont raw = QRawFont::fromFont(f);
        const QList<quint32> glyph = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>();
        if (glyph.size() == 1 && glyph[0] != 0) {
            QList<QPointF> baselines;
            baselines.reserve(topLefts.size());
            for (const QPointF& at : topLefts)
                baselines.append(QPointF(at.x(), at.y() + ascent()));
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(QList<quint32>(topLefts.size(), glyph[0]));
            run.setPositions(baselines);
            applyFont();
            applyPen();
            m_painter.drawGlyphRun(QPointF(0, 0), run);
            return;
        }
    }
    PageSurface::drawTextAtEach(topLefts, text);
}

void PainterSurface::drawStroke(QPoint from, QPoint to)
{
    if (from == to)
        return;
    applyPen();
    // Through pixel centres, one unit short of the end; the square cap adds half a unit at
    // both ends, so exactly the units from "from" up to "to" are covered.
    const QPointF a(from.x() + 0.5, from.y() + 0.5);
    const QPointF b(to.x() + 0.5, to.y() + 0.5);
    const QPointF d = b - a;
    const qreal length = std::hypot(d.x(), d.y());
    m_painter.drawLine(QLineF(a, b - d / length));
}

void PainterSurface::drawOutline(const Box& box)
{
    const int x1 = qMin(box.x1, box.x2), x2 = qMax(box.x1, box.x2);
    const int y1 = qMin(box.y1, box.y2), y2 = qMax(box.y1, box.y2);
    if (x2 == x1 || y2 == y1)
        return;
    applyPen();
    m_painter.drawRect(QRectF(x1 + 0.5, y1 + 0.5, qreal(x2) - x1 - 1, qreal(y2) - y1 - 1));
}

void PainterSurface::drawImage(const Box& box, const QImage& image)
{
    if (image.isNull())
        return;
    m_painter.drawImage(box.rect().normalized(), image);
}

void PainterSurface::drawSvg(const Box& box, const QByteArray& svg)
{
    if (svg.isEmpty())
        return;
    const QRectF r = box.rect().normalized();
    const BoxClip boxClip(m_painter, r, m_toPicture);
    if (!m_toPaper) {
        platform::drawMetafile(m_painter, r, svg);
        return;
    }
    const QPaintDevice* device = m_painter.device();
    const QRectF onPaper = m_painter.deviceTransform().mapRect(r);
    const qreal scale = qMin(1.0, kMetafileDpi / qMax(1, device->logicalDpiX()));
    // Bounded before it becomes a whole number: a damaged layout's box may be any size.
    auto pixels = [scale](qreal length) {
        return int(qBound(1.0, std::ceil(length * scale), qreal(kMaxMetafilePixels)));
    };
    const QSize size(pixels(onPaper.width()), pixels(onPaper.height()));
    const QImage image = metafileImage(svg, size);
    const bool lossless = m_painter.testRenderHint(QPainter::LosslessImageRendering);
    // Lossless: an emblem is line art, which JPEG would smear.
    m_painter.setRenderHint(QPainter::LosslessImageRendering);
    m_painter.drawImage(r, image);
    m_painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
}
