#pragma once
#include "rendering/PageSurface.h"

#include <QList>

// One drawing call as a surface received it, with the font and pen in force.
struct DrawOp {
    enum Kind { Text, TextAt, TextRow, Stroke, Outline, Image, Svg };
    Kind kind = Text;
    Box box;          // Text, Outline, Image, Svg
    QPointF from, to; // TextAt (from = top-left of the cell), Stroke
    QList<QPointF> row; // TextRow: the top-left of the cell of each copy of the text
    QString text;     // Text, TextAt, TextRow
    int flags = 0;    // Text
    QString face;
    int pointSize = 0;
    QFont font;       // the font as drawn: family, pixel size, style
    QColor color;
    int penWidth = 1;
    QImage image;     // Image
    QByteArray svg;   // Svg
};

// A surface that keeps what was drawn instead of drawing it, for reading back
// (tests) and for drawing it later on another surface.
class RecordingSurface : public PageSurface {
public:
    void drawText(const Box& box, int flags, const QString& text) override;
    void drawTextAt(QPointF topLeft, const QString& text) override;
    // One call for the row (a row of dots is hundreds of copies).
    void drawTextAtEach(const QList<QPointF>& topLefts, const QString& text) override;
    void drawStroke(QPoint from, QPoint to) override;
    void drawOutline(const Box& box) override;
    void drawImage(const Box& box, const QImage& image) override;
    void drawSvg(const Box& box, const QByteArray& svg) override;

    const QList<DrawOp>& ops() const { return m_ops; }
    void clear() { m_ops.clear(); }
    // Draws every recorded call again on another surface, in order.
    void replay(PageSurface& target) const;

private:
    DrawOp& add(DrawOp::Kind kind);
    QList<DrawOp> m_ops;
};

// Two recording pages; drawPage() draws what was recorded through a PainterSurface.
class RecordingPages : public PageSurfaces {
public:
    void open() override;
    PageSurface& page(int n) override;
    void close() override { m_open = false; }
    void drawPage(int n, QPainter& painter, const QRectF& target) const override;

    bool isOpen() const { return m_open; }
    int openCount() const { return m_openCount; }
    const RecordingSurface& recorded(int n) const { return m_pages[n == 2 ? 1 : 0]; }

private:
    RecordingSurface m_pages[2];
    bool m_open = false;
    int m_openCount = 0;
};
