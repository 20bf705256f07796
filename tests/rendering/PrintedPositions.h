#pragma once
// Where printed words must land, worked out from the fonts' own tables rather than from
// the renderer, and where they did land in a PDF (poppler's pdftotext -bbox).
//
// The metrics of a text in page units, for a face at a pixel size:
//   ascent, descent  the font's Windows ascent and descent scaled to the pixel size, each
//                    rounded up to a whole unit; the cell is their sum;
//   width            the sum of the glyphs' design advances at the pixel size.
// A line stands on the bottom of its box: its cell's top is Y2 - cell - points div 4, its
// baseline `ascent` below that, and each further line of the text one cell lower.
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"

#include <QFont>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <optional>

namespace printed {

struct FaceMetrics {
    QRawFont raw;
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
    int pixels = 0;

    static std::optional<FaceMetrics> of(const QFont& font)
    {
        FaceMetrics m;
        m.raw = QRawFont::fromFont(font);
        const QByteArray head = m.raw.fontTable("head");
        const QByteArray os2 = m.raw.fontTable("OS/2");
        if (!m.raw.isValid() || head.size() < 20 || os2.size() < 78)
            return std::nullopt;
        m.unitsPerEm = qFromBigEndian<quint16>(head.constData() + 18);
        m.winAscent = qFromBigEndian<quint16>(os2.constData() + 74);
        m.winDescent = qFromBigEndian<quint16>(os2.constData() + 76);
        m.pixels = font.pixelSize();
        m.raw.setPixelSize(m.pixels);
        return m;
    }
    int ascent() const { return (winAscent * pixels + unitsPerEm - 1) / unitsPerEm; }
    int descent() const { return (winDescent * pixels + unitsPerEm - 1) / unitsPerEm; }
    int cell() const { return ascent() + descent(); }
    // Where the baseline lies between the top and bottom of a word's box as pdftotext
    // reports it (it takes the font's ascent and descent).
    double ascentShare() const { return double(winAscent) / (winAscent + winDescent); }
    double width(const QString& text) const
    {
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        double w = 0;
        for (const QPointF& a : raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics))
            w += a.x();
        return w;
    }
};

// A word where it must land: its left edge and baseline, in page units.
struct ExpectedWord {
    int page = 1;
    QString text;
    double x = 0;
    double baseline = 0;
    double ascentShare = 0.8; // FaceMetrics::ascentShare() of its font
    QString what;             // for messages
    double width = 0;         // its advance
};

// A word as pdftotext reports it, in points.
struct PrintedWord {
    int page = 1;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The visible text of a caption under the mnemonic rule: "&&" draws one "&", a single "&"
// is not drawn.
inline QString shown(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        out += text[i];
    }
    return out;
}

// The words of one text drawn by the text primitive: box X1, X2, Y2, font, points and
// alignment code (0 left, 1 centre, 2 right, 3 justified, anything else centre).
inline QList<ExpectedWord> expectedWords(int page, int x1, int x2, int y2, const QFont& font, int points, int align,
                                         const QString& text, const QString& what)
{
    QList<ExpectedWord> out;
    const std::optional<FaceMetrics> m = FaceMetrics::of(font);
    if (!m)
        return out;
    const int top = y2 - m->cell() - points / 4;
    auto words = [&](const QString& line, double left, double baseline) {
        double x = left;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            if (!word.isEmpty())
                out.append({page, word, x, baseline, m->ascentShare(), what, m->width(word)});
            x += m->width(word + QLatin1Char(' '));
        }
    };
    if (align == 3) {
        const qsizetype n = text.count(QLatin1Char(' '));
        if (n < 5) {
            words(text, x1, top + m->ascent());
            return out;
        }
        QString joined = text;
        joined.remove(QLatin1Char(' '));
        const double gap = std::trunc((double(x2) - x1 - m->width(joined)) / double(n));
        const QStringList parts = text.split(QLatin1Char(' '));
        double x = x1;
        for (qsizetype i = 0; i < n; ++i) {
            if (!parts[i].isEmpty())
                out.append({page, parts[i], x, double(top + m->ascent()), m->ascentShare(), what, m->width(parts[i])});
            x += m->width(parts[i]) + gap;
        }
        out.append({page, parts.last(), x2 - m->width(parts.last()), double(top + m->ascent()), m->ascentShare(), what,
                    m->width(parts.last())});
        return out;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString line = shown(lines[k]);
        const double w = m->width(line);
        const double left = align == 0 ? x1 : align == 2 ? x2 - w : x1 + (double(x2) - x1 - w) / 2;
        words(line, left, top + k * m->cell() + m->ascent());
    }
    return out;
}

// Draws the first `pages` composed pages into a PDF, one page each, in `target` (page units
// of an A4 page at `dpi`), as the print job stretches them into a preset's rectangle.
inline void writePdf(const QString& path, const DocumentPages& composed, int pages, int dpi, const QRectF& target)
{
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int n = 1; n <= pages; ++n) {
        if (n > 1)
            writer.newPage();
        composed.drawPage(n, painter, target);
    }
}

inline QList<PrintedWord> printedWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PrintedWord> words;
    int page = 0;
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""));
        words.append({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

// How far each expected word landed from where it must, in millimetres on paper.
struct Landing {
    ExpectedWord expected;
    double dx = 0, dy = 0; // printed minus expected
    bool found = false;
};

// Pairs every expected word with the printed word of the same text on the same page that
// lies nearest to it, within 3 mm; each printed word serves once. Texts that touch come out of
// pdftotext as one word: an expected word not found alone is found at the start of such a
// word (its left edge compared) or at its end (its right edge compared). Copies of a word
// drawn twice in one place come out once, and are looked for once.
inline QList<Landing> land(QList<ExpectedWord> expected, const QList<PrintedWord>& printed, int dpi,
                           const QRectF& target)
{
    for (qsizetype i = expected.size() - 1; i > 0; --i) {
        for (qsizetype j = 0; j < i; ++j) {
            const ExpectedWord& a = expected[i];
            const ExpectedWord& b = expected[j];
            if (a.page == b.page && a.text == b.text && std::abs(a.x - b.x) < 0.01
                && std::abs(a.baseline - b.baseline) < 0.01) {
                expected.removeAt(i);
                break;
            }
        }
    }
    const double mmPerPoint = 25.4 / 72;
    const double searchRadius = 3 / mmPerPoint;
    const double toPoints = 72.0 / dpi;
    const double sx = target.width() / kPageWidth * toPoints, sy = target.height() / kPageHeight * toPoints;
    QList<bool> used(printed.size(), false);
    QList<Landing> out(expected.size());
    enum Part { Whole, Start, End };
    for (Part part : {Whole, Start, End}) {
        for (qsizetype k = 0; k < expected.size(); ++k) {
            Landing& l = out[k];
            const ExpectedWord& e = expected[k];
            l.expected = e;
            if (l.found)
                continue;
            const double ex = target.left() * toPoints + (part == End ? e.x + e.width : e.x) * sx;
            const double ey = target.top() * toPoints + e.baseline * sy;
            double best = searchRadius;
            qsizetype bestIndex = -1;
            double bestDx = 0, bestDy = 0;
            for (qsizetype i = 0; i < printed.size(); ++i) {
                const PrintedWord& w = printed[i];
                if (w.page != e.page)
                    continue;
                const bool fits = part == Whole ? w.text == e.text
                                : part == Start ? w.text.size() > e.text.size() && w.text.startsWith(e.text)
                                                : w.text.size() > e.text.size() && w.text.endsWith(e.text);
                if (!fits || (part == Whole && used[i]))
                    continue;
                const double dx = (part == End ? w.xMax : w.xMin) - ex;
                const double dy = w.yMin + (w.yMax - w.yMin) * e.ascentShare - ey;
                if (std::hypot(dx, dy) < best) {
                    best = std::hypot(dx, dy);
                    bestIndex = i;
                    bestDx = dx;
                    bestDy = dy;
                }
            }
            if (bestIndex >= 0) {
                used[bestIndex] = true;
                l.found = true;
                l.dx = bestDx * mmPerPoint;
                l.dy = bestDy * mmPerPoint;
            }
        }
    }
    return out;
}

} // namespace printed
