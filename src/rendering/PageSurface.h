#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

// A page is composed in page units: one unit is one pixel of a 96 dpi display, the page
// is 885 x 1314 units, origin top left, y downwards.
constexpr int kPageWidth = 885;
constexpr int kPageHeight = 1314;

// A font of the given size in points, in page units: round(points * 96 / 72). Fonts are
// always set by pixel size, so a page comes out the same whatever the display reports.
int fontPixels(int points);

// A box of a formatting record: left, top, right, bottom. Like the platform the files
// were made on, the right and bottom edges lie outside what an outline covers.
struct Box {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    QRectF rect() const { return QRectF(x1, y1, qreal(x2) - x1, qreal(y2) - y1); }
    bool operator==(const Box&) const = default;
};

// The drawing surface of one page. It keeps a font (face, size in points, style) and a pen
// (colour, width) from one primitive to the next; the brush is always hollow, so outlines
// stay outlines and text has no background. Implementations draw (PainterSurface) or
// record (RecordingSurface).
class PageSurface {
public:
    virtual ~PageSurface() = default;

    void setFace(const QString& face);
    const QString& face() const { return m_face; }
    void setPointSize(int points);
    int pointSize() const { return m_points; }
    void setStyle(bool bold, bool italic, bool underline, bool strikeOut);
    // The current font, sized in page units.
    const QFont& font() const;
    const QFontMetrics& metrics() const;
    // The font's cell in whole page units as the layouts were measured: the font's ascent
    // and descent each rounded up, the cell their sum. A line of text has the top of its
    // cell where it is drawn and its baseline `ascent` units lower.
    int ascent() const;
    int descent() const;
    int cellHeight() const { return ascent() + descent(); }
    // The advance of a text in the current font, in page units (not rounded).
    qreal textWidth(const QString& text) const;

    void setPenColor(const QColor& color) { m_penColor = color; }
    const QColor& penColor() const { return m_penColor; }
    void setPenWidth(int width) { m_penWidth = width; }
    int penWidth() const { return m_penWidth; }

    // Text laid out in the box by Qt alignment flags (and Qt::TextShowMnemonic,
    // Qt::TextSingleLine); clipped to the box unless Qt::TextDontClip is given. The first
    // line's cell starts at the top of the box (or is centred in it with Qt::AlignVCenter),
    // each further line one cell lower.
    virtual void drawText(const Box& box, int flags, const QString& text) = 0;
    // Text as it stands, the top-left corner of its cell at the point, not clipped.
    virtual void drawTextAt(QPointF topLeft, const QString& text) = 0;
    // The same text at each point in turn (a row of dots): drawTextAt at each.
    virtual void drawTextAtEach(const QList<QPointF>& topLefts, const QString& text);
    // A stroke with the current pen; the end point itself is not covered.
    virtual void drawStroke(QPoint from, QPoint to) = 0;
    // The outline of the box with the current pen.
    virtual void drawOutline(const Box& box) = 0;
    // A picture stretched to fill the box.
    virtual void drawImage(const Box& box, const QImage& image) = 0;
    // A metafile in the system's drawable form (platform::metafileDrawable; an SVG document
    // on Linux) stretched to fill the box and clipped to it. On paper (a printer or a PDF)
    // it goes as a picture drawn once at the paper's resolution (at most 600 dpi): the
    // same picture on every page is one image in the job, not its vectors again.
    virtual void drawSvg(const Box& box, const QByteArray& svg) = 0;

private:
    QString m_face = QStringLiteral("Arial");
    int m_points = 8;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
    mutable std::optional<QFont> m_font;
    mutable std::optional<QFontMetrics> m_metrics;
    mutable int m_ascent = -1;
    mutable int m_descent = -1;
};

// Draws with a QPainter whose coordinates are page units (a printer's or a PDF's page, a
// preview image, a QPicture).
class PainterSurface : public PageSurface {
public:
    explicit PainterSurface(QPainter& painter);

    void drawText(const Box& box, int flags, const QString& text) override;
    void drawTextAt(QPointF topLeft, const QString& text) override;
    void drawTextAtEach(const QList<QPointF>& topLefts, const QString& text) override;
    void drawStroke(QPoint from, QPoint to) override;
    void drawOutline(const Box& box) override;
    void drawImage(const Box& box, const QImage& image) override;
    void drawSvg(const Box& box, const QByteArray& svg) override;

private:
    void applyPen();
    void applyFont();
    qreal pictureShift() const;
    // Whether the ink of the lines, drawn from top in the box, lies inside the box.
    bool inkInside(const QRectF& box, qreal top, int flags, const QStringList& lines) const;

    QPainter& m_painter;
    bool m_toPicture;
    bool m_toPaper;
    std::optional<QFont> m_applied;
};

// The two page surfaces of one composition.
class PageSurfaces {
public:
    virtual ~PageSurfaces() = default;
    // Starts both pages afresh, empty.
    virtual void open() = 0;
    // Page 1 or 2 (anything else is page 1); only between open() and close().
    virtual PageSurface& page(int n) = 0;
    // Completes both pages; harmless when already closed.
    virtual void close() = 0;
    // Draws the completed page n stretched into the target rectangle of the painter.
    virtual void drawPage(int n, QPainter& painter, const QRectF& target) const = 0;
};
