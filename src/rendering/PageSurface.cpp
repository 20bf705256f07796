#include "rendering/PageSurface.h"
#include "rendering/RenderState.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QSvgRenderer>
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
} // namespace

int iFunPikseleCzcionki(int points)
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
        f.setPixelSize(iFunPikseleCzcionki(m_points));
        f.setBold(m_bold);
        f.setItalic(m_italic);
        f.setUnderline(m_underline);
        f.setStrikeOut(m_strikeOut);
        // Widths as the layouts were measured: glyph advances without kerning pairs.
        f.setKerning(false);
        m_font = f;
        m_metrics.reset();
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

PainterSurface::PainterSurface(QPainter& painter)
    : m_painter(painter), m_toPicture(painter.device() && painter.device()->devType() == QInternal::Picture)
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
// the whole-unit ascent, then lays the text out again with the exact ascent: the text
// would land lower by the difference. Recording it that much higher cancels it.
qreal PainterSurface::textShift() const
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
    if (!m_toPicture) {
        m_painter.drawText(r, flags, text);
        return;
    }
    // Into a picture the clip is always our own: Qt's would end with a restore (see BoxClip),
    // and it would follow the shifted box rather than the box itself.
    const qreal shift = textShift();
    std::optional<BoxClip> boxClip;
    if (clip)
        boxClip.emplace(m_painter, r, m_toPicture);
    m_painter.drawText(r.translated(0, -shift), flags | Qt::TextDontClip, text);
}

void PainterSurface::drawTextAt(QPoint topLeft, const QString& text)
{
    if (text.isEmpty())
        return;
    applyFont();
    applyPen();
    const qreal baseline = topLeft.y() + QFontMetricsF(font()).ascent() - textShift();
    m_painter.drawText(QPointF(topLeft.x(), baseline), text);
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
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return;
    const QRectF r = box.rect().normalized();
    const BoxClip boxClip(m_painter, r, m_toPicture);
    renderer.render(&m_painter, r);
}

struct PagePictures::Open {
    QPainter painters[2];
    std::unique_ptr<PainterSurface> surfaces[2];
};

PagePictures::PagePictures(QPicture& page1, QPicture& page2) : m_pictures{&page1, &page2} {}

PagePictures::~PagePictures() { close(); }

void PagePictures::open()
{
    close();
    m_open = std::make_unique<Open>();
    for (int i = 0; i < 2; ++i) {
        *m_pictures[i] = QPicture();
        m_open->painters[i].begin(m_pictures[i]);
        m_open->surfaces[i] = std::make_unique<PainterSurface>(m_open->painters[i]);
    }
}

PageSurface& PagePictures::page(int n)
{
    if (!m_open)
        open();
    return *m_open->surfaces[n == 2 ? 1 : 0];
}

void PagePictures::close()
{
    if (!m_open)
        return;
    for (int i = 0; i < 2; ++i) {
        m_open->surfaces[i].reset();
        m_open->painters[i].end();
        m_pictures[i]->setBoundingRect(QRect(0, 0, kPageWidth, kPageHeight));
    }
    m_open.reset();
}

void PagePictures::drawPage(int n, QPainter& painter, const QRectF& target) const
{
    drawPageInto(painter, *m_pictures[n == 2 ? 1 : 0], target);
}

void vFunUtworzObrazyStron(RenderState& state)
{
    for (QPicture* picture : {&state.Page1Picture, &state.Page2Picture}) {
        *picture = QPicture();
        picture->setBoundingRect(QRect(0, 0, kPageWidth, kPageHeight));
    }
}

void drawPageInto(QPainter& painter, const QPicture& page, const QRectF& target)
{
    const QPaintDevice* device = painter.device();
    const qreal fx = device ? qreal(page.logicalDpiX()) / device->logicalDpiX() : 1.0;
    const qreal fy = device ? qreal(page.logicalDpiY()) / device->logicalDpiY() : 1.0;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / kPageWidth * fx, target.height() / kPageHeight * fy);
    painter.drawPicture(0, 0, page);
    painter.restore();
}
