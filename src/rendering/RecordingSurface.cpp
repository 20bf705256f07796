/*
 * Turns drawing calls into a list of operations, each with the font and pen set at that moment,
 * and issues them again later on another surface. The draw methods get the common part from add()
 * and fill in what their kind needs; replay() switches on the kind and reads the same members
 * back, so the two must change together. A page set is emptied by open(), filled through page()
 * and painted by drawPage(), which leaves the recording as it is.
 */
#include "rendering/RecordingSurface.h"

#include <QPainter>

// The reference points into m_ops and may dangle after the next append, so callers fill it at
// once.
DrawOp& RecordingSurface::add(DrawOp::Kind kind)
{
    DrawOp& op = m_ops.emplace_back();
    op.kind = kind;
    op.face = face();
    op.pointSize = pointSize();
    op.font = font();
    op.color = penColor();
    op.penWidth = penWidth();
    return op;
}

void RecordingSurface::drawText(const Box& box, int flags, const QString& text)
{
    DrawOp& op = add(DrawOp::Text);
    op.box = box;
    op.flags = flags;
    op.text = text;
}

void RecordingSurface::drawTextAt(QPointF topLeft, const QString& text)
{
    DrawOp& op = add(DrawOp::TextAt);
    op.from = topLeft;
    op.text = text;
}

void RecordingSurface::drawTextAtEach(const QList<QPointF>& topLefts, const QString& text)
{
    // An empty row leaves no operation behind, and first() below needs an element.
    if (topLefts.isEmpty())
        return;
    DrawOp& op = add(DrawOp::TextRow);
    op.from = topLefts.first();
    op.row = topLefts;
    op.text = text;
}

void RecordingSurface::drawStroke(QPoint from, QPoint to)
{
    DrawOp& op = add(DrawOp::Stroke);
    op.from = from;
    op.to = to;
}

void RecordingSurface::drawOutline(const Box& box) { add(DrawOp::Outline).box = box; }

void RecordingSurface::drawImage(const Box& box, const QImage& image)
{
    DrawOp& op = add(DrawOp::Image);
    op.box = box;
    op.image = image;
}

void RecordingSurface::drawSvg(const Box& box, const QByteArray& svg)
{
    DrawOp& op = add(DrawOp::Svg);
    op.box = box;
    op.svg = svg;
}

void RecordingSurface::replay(PageSurface& target) const
{
    for (const DrawOp& op : m_ops) {
        // Font and pen are set for each operation, so none relies on the one before it.
        target.setFace(op.face);
        target.setPointSize(op.pointSize);
        target.setStyle(op.font.bold(), op.font.italic(), op.font.underline(), op.font.strikeOut());
        target.setPenColor(op.color);
        target.setPenWidth(op.penWidth);
        switch (op.kind) {
        case DrawOp::Text:
            target.drawText(op.box, op.flags, op.text);
            break;
        case DrawOp::TextAt:
            target.drawTextAt(op.from, op.text);
            break;
        case DrawOp::TextRow:
            target.drawTextAtEach(op.row, op.text);
            break;
        case DrawOp::Stroke:
            target.drawStroke(op.from.toPoint(), op.to.toPoint());
            break;
        case DrawOp::Outline:
            target.drawOutline(op.box);
            break;
        case DrawOp::Image:
            target.drawImage(op.box, op.image);
            break;
        case DrawOp::Svg:
            target.drawSvg(op.box, op.svg);
            break;
        }
    }
}

void RecordingPages::open()
{
    for (RecordingSurface& page : m_pages)
        page = RecordingSurface();
    m_open = true;
    ++m_openCount;
}

PageSurface& RecordingPages::page(int n) { return m_pages[n == 2 ? 1 : 0]; }

void RecordingPages::drawPage(int n, QPainter& painter, const QRectF& target) const
{
    painter.save();
    painter.translate(target.topLeft());
    // Moving before scaling keeps the offset in the painter's units; a target twice kPageWidth
    // wide puts x = 10 at 20 from its left edge.
    painter.scale(target.width() / kPageWidth, target.height() / kPageHeight);
    PainterSurface surface(painter);
    recorded(n).replay(surface);
    painter.restore();
}
