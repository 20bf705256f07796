/*
 * Pages are recorded through the drawing interface, or composed from calibration records, then
 * replayed by drawPage into a target rectangle on an image or a PDF, and the result is read back.
 * Images are judged by which pixels are dark; PDFs go through the poppler tools, as words with
 * coordinates, as a font list or as a rendered picture. A page has to be opened, drawn on and
 * closed before it is replayed, and one composed object can be replayed many times at different
 * scales. Tests that need a poppler tool skip when it is not installed.
 */
#include "PrintedPositions.h"
#include "RenderingFakes.h"
#include "TestEnvironment.h"

#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "rendering/RenderOptions.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

using namespace testenv;

namespace {

// The point must lie inside the image. A pixel that antialiasing leaves less than half black
// counts as light.
bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The extent of the dark pixels of an image.
QRect inked(const QImage& image)
{
    // Starts as a null rectangle, which a union ignores, so the first dark pixel sets the extent.
    // An image without ink gives the null rectangle back.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(image, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

QImage blank(int w, int h, int dpi = 96)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Qt keeps the resolution in dots per metre: 300 dpi becomes 300 / 0.0254 = 11811.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage has undefined contents, so without the fill stray dark pixels could pass for
    // ink.
    image.fill(Qt::white);
    return image;
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

QList<Word> wordsOf(const QString& pdf)
{
    // If the tool fails to run, the output is empty and so is the list; the caller's count of
    // words then catches it.
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Word> words;
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        // Captures 1 to 4 are the box and 5 is the text. The page is not kept, but words stay in
        // output order, so those of a later page come last.
        words << Word{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()};
    }
    return words;
}

} // namespace

// Ends are exclusive: the box 10 to 30 inks columns 10 to 29. A stroke leaves out its end point in
// either direction, so 50 to 70 inks 50 to 69, and 90 to 80 inks 90 down to 81.
TEST(Painting, OutlinesAndStrokesCoverTheUnitsUpToTheirEnds)
{
    // Composed, then drawn one unit to one pixel.
    DocumentPages composed;
    PageSurfaces& pages = composed;
    pages.open();
    pages.page(1).drawOutline({10, 20, 30, 40});
    pages.page(1).drawStroke({50, 60}, {70, 60});
    pages.page(1).drawStroke({90, 60}, {80, 60});
    pages.page(2).drawOutline({0, 0, 885, 1314});
    pages.close();

    QImage image = blank(885, 1314);
    QPainter painter(&image);
    composed.drawPage(1, painter, QRectF(0, 0, 885, 1314));
    painter.end();
    EXPECT_TRUE(dark(image, 10, 20) && dark(image, 29, 20) && dark(image, 29, 39) && dark(image, 10, 39));
    // One pixel past the right, bottom and left edges, then one inside, since an outline is not
    // filled.
    EXPECT_FALSE(dark(image, 30, 20) || dark(image, 10, 40) || dark(image, 9, 25) || dark(image, 20, 30));
    EXPECT_TRUE(dark(image, 50, 60) && dark(image, 69, 60));
    EXPECT_FALSE(dark(image, 70, 60) || dark(image, 49, 60) || dark(image, 60, 61) || dark(image, 60, 59));
    EXPECT_TRUE(dark(image, 90, 60) && dark(image, 81, 60));
    EXPECT_FALSE(dark(image, 80, 60));
}

TEST(Painting, APageFillsAnyRectangleAtAnyResolution)
{
    DocumentPages composed;
    PageSurfaces& pages = composed;
    pages.open();
    pages.page(1).drawOutline({0, 0, 885, 1314});
    pages.close();

    struct Case {
        int dpi;
        QRect target;
    };
    // Same scale both ways at 300 dpi; x and y scaled differently at 1200 dpi.
    for (const Case& c : {Case{300, QRect(40, 30, 1770, 2628)}, Case{1200, QRect(100, 50, 885, 2628)}}) {
        // The spare white border lets ink that runs past the target show up instead of being cut
        // off by the image's edge.
        QImage image = blank(c.target.right() + 50, c.target.bottom() + 50, c.dpi);
        QPainter painter(&image);
        composed.drawPage(1, painter, c.target);
        painter.end();
        const QRect ink = inked(image);
        // Both right() values are inclusive: for the first case the target ends at 40 + 1770 - 1 =
        // 1809, so ink may end anywhere from 1807 to 1811.
        EXPECT_LE(std::abs(ink.left() - c.target.left()), 1) << c.dpi;
        EXPECT_LE(std::abs(ink.top() - c.target.top()), 1) << c.dpi;
        EXPECT_LE(std::abs(ink.right() - c.target.right()), 2) << c.dpi;
        EXPECT_LE(std::abs(ink.bottom() - c.target.bottom()), 2) << c.dpi;
    }
}

TEST(Painting, AComposedPageGoesToPdfAsTextWhereItsRecordsPutIt)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdffonts").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    // Arial at 12 points has an ascent half a unit from a whole number: a text recorded
    // without the page picture's correction would land 0.1 mm low.
    writeFile(mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set",
              cp1250Lines("<STALY_Lewy_STR1_DATA_LABEL>100,0,600,300,Times New Roman,12,0,1,0,0,0\n"
                          "<ZMIENNA_Prawy_STR1_DATA_EDIT>100,0,800,700,Arial,12,2,0,0,0,0\n"
                          "<ZMIENNA_Srodek_STR1_DATA_EDIT>200,0,600,1000,Arial,16,1,0,1,0,0\n"
                          "<ZMIENNA_Drugi_STR2_DATA_EDIT>50,0,400,1200,Times New Roman,10,0,0,0,0,0"));
    FakeDocument document;
    document.set("STALY_Lewy_STR1_DATA_LABEL", "Lewy");
    document.set("ZMIENNA_Prawy_STR1_DATA_EDIT", "Prawy");
    document.set("ZMIENNA_Srodek_STR1_DATA_EDIT", "Środek");
    document.set("ZMIENNA_Drugi_STR2_DATA_EDIT", "Drugi");
    RenderOptions options;
    options.PrintingMode = true;
    const DocumentPages composed = composePages("TFKoniec", document, options);

    // Where the words must land: the fonts' own metrics (PrintedPositions.h).
    auto font = [](const char* face, int points, bool bold, bool italic = false) {
        QFont f(face);
        // FaceMetrics reads pixelSize(), which is -1 for a font sized in points, so the size must
        // be set in pixels.
        f.setPixelSize(fontPixels(points));
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    };
    QList<printed::ExpectedWord> expected;
    // The arguments repeat the record's X1, X2 and Y2. For this word the cell is 19, so its top is
    // 300 - 19 - 12 div 4 = 278, and with an ascent of 15 its baseline is 293.
    expected += printed::expectedWords(1, 100, 600, 300, font("Times New Roman", 12, true), 12, 0, "Lewy", "Lewy");
    expected += printed::expectedWords(1, 100, 800, 700, font("Arial", 12, false), 12, 2, "Prawy", "Prawy");
    expected += printed::expectedWords(1, 200, 600, 1000, font("Arial", 16, false, true), 16, 1, "Środek", "Środek");
    expected += printed::expectedWords(2, 50, 400, 1200, font("Times New Roman", 10, false), 10, 0, "Drugi", "Drugi");

    for (int dpi : {300, 1200}) {
        const QString pdf = root() + QString("/page%1.pdf").arg(dpi);
        // The page rectangle of a margin preset: left 10, right 200, top 5, bottom 290 mm.
        auto units = [dpi](int mm) { return std::floor(mm * 10.0 / 254.0 * dpi); };
        // Rounded down to whole device units: at 300 dpi, 10 mm is 118.1 and becomes 118.
        const QRectF target(QPointF(units(10), units(5)), QPointF(units(200), units(290)));
        printed::writePdf(pdf, composed, 2, dpi, target);
        const QList<Word> words = wordsOf(pdf);
        for (const printed::Landing& l : printed::land(expected, printed::printedWords(pdf), dpi, target)) {
            // Must come first: a word not found keeps dx and dy at 0 and would pass the two checks
            // below.
            ASSERT_TRUE(l.found) << qPrintable(l.expected.text) << " " << dpi;
            EXPECT_NEAR(l.dx, 0, 0.1) << qPrintable(l.expected.text) << " " << dpi;
            // The target's 285 mm over 1314 units make 0.217 mm a unit, so even half a unit of
            // error, 0.108 mm, fails.
            EXPECT_NEAR(l.dy, 0, 0.1) << qPrintable(l.expected.text) << " " << dpi;
        }
        // Landings cover expected words only; the count also catches extra or split ones.
        ASSERT_EQ(words.size(), 4);
        EXPECT_EQ(words.last().text, "Drugi"); // on the second page

        QProcess fonts;
        fonts.start("pdffonts", {pdf});
        fonts.waitForFinished(60000);
        const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
        EXPECT_TRUE(list.contains("LiberationSerif-Bold")) << qPrintable(list);
        // The trailing space tells the regular face from names that go on with a style, such as
        // the italic.
        EXPECT_TRUE(list.contains("LiberationSans ")) << qPrintable(list);
        EXPECT_TRUE(list.contains(QRegularExpression("LiberationSerif\\s"))) << qPrintable(list);
        // Type 3 would mean glyphs stored as drawings instead of an embedded outline font.
        EXPECT_FALSE(list.contains("Type 3")) << qPrintable(list);
    }
}

TEST(Painting, FramesAndStrokesAfterAClipAreDrawnWhileTheClipHolds)
{
    // A clipped text and an emblem whose drawing overflows its box, each followed by a
    // frame and a stroke.
    DocumentPages composed;
    PageSurfaces& pages = composed;
    pages.open();
    PageSurface& page = pages.page(1);
    page.setFace("Arial");
    page.setPointSize(12);
    // The box is 8 units high for a 16-pixel font, so the descenders fall below it and must be
    // clipped.
    page.drawText({100, 100, 400, 108}, Qt::AlignLeft | Qt::AlignTop, "Hgjpq");
    page.drawOutline({100, 200, 300, 260});
    page.drawStroke({100, 300}, {300, 300});
    // The square runs from -5 to 15 in a 10 by 10 view. Stretched to the 100-unit box it would
    // spill 50 units past each side if it were not clipped.
    page.drawSvg({500, 100, 600, 200}, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                       "<rect x='-5' y='-5' width='20' height='20'/></svg>");
    // Lies wholly outside the emblem's box, so a clip left in force would swallow it.
    page.drawOutline({500, 400, 700, 460});
    page.drawStroke({500, 500}, {700, 500});
    pages.close();

    // Ink in a rectangle of page units, the page having been drawn into `target` of an
    // image whose pixels are `perPixel` target units.
    auto ink = [](const QImage& image, const QRectF& target, double perPixel, const QRectF& units) {
        const double sx = target.width() / 885 / perPixel, sy = target.height() / 1314 / perPixel;
        // Rounded outwards to whole pixels, so a thin line on the edge is not missed. The areas
        // that must stay empty begin at least 2 units away from the clipped boxes to allow for
        // this.
        const QRect r = QRectF(target.left() / perPixel + units.left() * sx, target.top() / perPixel + units.top() * sy,
                               units.width() * sx, units.height() * sy)
                            .toAlignedRect();
        // The limit of 200 is looser than in dark(), so thin lines greyed by scaling still count.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 200;
        return n;
    };
    auto check = [&](const QImage& image, const QRectF& target, double perPixel, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_GT(ink(image, target, perPixel, {100, 98, 60, 10}), 0);    // the text
        EXPECT_EQ(ink(image, target, perPixel, {100, 110, 300, 15}), 0);  // its descenders
        EXPECT_GT(ink(image, target, perPixel, {95, 195, 210, 10}), 0);   // top of the first frame
        EXPECT_GT(ink(image, target, perPixel, {95, 255, 210, 10}), 0);   // its bottom
        EXPECT_GT(ink(image, target, perPixel, {95, 297, 210, 6}), 0);    // the first stroke
        EXPECT_GT(ink(image, target, perPixel, {520, 120, 60, 60}), 0);   // the emblem
        EXPECT_EQ(ink(image, target, perPixel, {480, 80, 140, 15}), 0);   // nothing of it above its box
        EXPECT_EQ(ink(image, target, perPixel, {605, 100, 15, 100}), 0);  // nor right of it
        EXPECT_GT(ink(image, target, perPixel, {495, 395, 210, 10}), 0);  // the second frame
        EXPECT_GT(ink(image, target, perPixel, {495, 497, 210, 6}), 0);   // the second stroke
    };

    // One unit to one pixel, as the composition check draws it.
    QImage image = blank(885, 1314);
    {
        QPainter painter(&image);
        composed.drawPage(1, painter, QRectF(0, 0, 885, 1314));
    }
    // Runs before pdftoppm is looked for, so this half is checked even where the tool is missing.
    check(image, QRectF(0, 0, 885, 1314), 1, "image");

    // A printer's page rectangle at 1200 dpi, looked at through pdftoppm.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    const QString pdf = root() + "/page.pdf";
    // The same margin preset as in the text test, at 1200 dpi: 10 mm gives 472 and 290 mm gives
    // 13700.
    const QRectF target(QPointF(472, 236), QPointF(9448, 13700));
    {
        // The block ends the painter, then the writer, so the PDF is complete before pdftoppm
        // opens it.
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the painter's origin is the corner of the paper, from which the target
        // is measured.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        composed.drawPage(1, painter, target);
    }
    QProcess p;
    // With -singlefile the output is page.png, with no page number in its name.
    p.start("pdftoppm", {"-r", "150", "-png", "-singlefile", pdf, root() + "/page"});
    p.waitForFinished(60000);
    const QImage printed(root() + "/page.png");
    ASSERT_FALSE(printed.isNull());
    // 1200 / 150 = 8 target units to a pixel, so the page's left edge at 472 falls on pixel 59.
    check(printed, target, 1200.0 / 150, "pdf");
}
