#include "RenderingFakes.h"
#include "TestEnvironment.h"

#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "shell/ProgramState.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

using namespace testenv;

namespace {

bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The extent of the dark pixels of an image.
QRect inked(const QImage& image)
{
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
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

QList<Word> wordsOf(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Word> words;
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        words << Word{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()};
    }
    return words;
}

} // namespace

TEST(Painting, OutlinesAndStrokesCoverTheUnitsUpToTheirEnds)
{
    // Drawn into a page picture and replayed one unit to one pixel.
    ProgramState state;
    PagePictures pages(state.Page1Picture, state.Page2Picture);
    pages.open();
    pages.page(1).drawOutline({10, 20, 30, 40});
    pages.page(1).drawStroke({50, 60}, {70, 60});
    pages.page(1).drawStroke({90, 60}, {80, 60});
    pages.page(2).drawOutline({0, 0, 885, 1314});
    pages.close();
    EXPECT_EQ(state.Page1Picture.boundingRect(), QRect(0, 0, 885, 1314));

    QImage image = blank(885, 1314);
    QPainter painter(&image);
    drawPageInto(painter, state.Page1Picture, QRectF(0, 0, 885, 1314));
    painter.end();
    EXPECT_TRUE(dark(image, 10, 20) && dark(image, 29, 20) && dark(image, 29, 39) && dark(image, 10, 39));
    EXPECT_FALSE(dark(image, 30, 20) || dark(image, 10, 40) || dark(image, 9, 25) || dark(image, 20, 30));
    EXPECT_TRUE(dark(image, 50, 60) && dark(image, 69, 60));
    EXPECT_FALSE(dark(image, 70, 60) || dark(image, 49, 60) || dark(image, 60, 61) || dark(image, 60, 59));
    EXPECT_TRUE(dark(image, 90, 60) && dark(image, 81, 60));
    EXPECT_FALSE(dark(image, 80, 60));
}

TEST(Painting, ReplayFillsAnyRectangleAtAnyResolution)
{
    ProgramState state;
    PagePictures pages(state.Page1Picture, state.Page2Picture);
    pages.open();
    pages.page(1).drawOutline({0, 0, 885, 1314});
    pages.close();

    struct Case {
        int dpi;
        QRect target;
    };
    // Same scale both ways at 300 dpi; x and y scaled differently at 1200 dpi.
    for (const Case& c : {Case{300, QRect(40, 30, 1770, 2628)}, Case{1200, QRect(100, 50, 885, 2628)}}) {
        QImage image = blank(c.target.right() + 50, c.target.bottom() + 50, c.dpi);
        QPainter painter(&image);
        drawPageInto(painter, state.Page1Picture, c.target);
        painter.end();
        const QRect ink = inked(image);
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
    // without care would land 0.1 mm low.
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
    ProgramState state;
    state.PrintingMode = true;
    vFunRysujSwiadectwo("TFKoniec", document, state, true, nullptr);

    struct Expected {
        QString word;
        QString face;
        int pixels;
        bool bold;
        int x;     // left edge, or right edge when right-aligned, or centre
        int align; // 0 left, 1 centre, 2 right
        int bottom;
        int size;
    };
    const Expected expected[] = {
        {"Lewy", "Times New Roman", 16, true, 100, 0, 300, 12},
        {"Prawy", "Arial", 16, false, 800, 2, 700, 12},
        {"Środek", "Arial", 21, false, 400, 1, 1000, 16},
    };

    for (int dpi : {300, 1200}) {
        const QString pdf = root() + QString("/page%1.pdf").arg(dpi);
        // The page rectangle of a margin preset: left 10, right 200, top 5, bottom 290 mm.
        auto units = [dpi](int mm) { return std::floor(mm * 10.0 / 254.0 * dpi); };
        const QRectF target(QPointF(units(10), units(5)), QPointF(units(200), units(290)));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            drawPageInto(painter, state.Page1Picture, target);
            writer.newPage();
            drawPageInto(painter, state.Page2Picture, target);
        }
        const QList<Word> words = wordsOf(pdf);
        const double toPoints = 72.0 / dpi;
        const double sx = target.width() / 885 * toPoints, sy = target.height() / 1314 * toPoints;
        const double tolerance = 0.1 / 25.4 * 72; // 0.1 mm in points
        for (const Expected& e : expected) {
            const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == e.word; });
            ASSERT_NE(it, words.end()) << qPrintable(e.word);
            QFont font(e.face);
            font.setPixelSize(e.pixels);
            font.setBold(e.bold);
            const int top = e.bottom - (QFontMetrics(font).ascent() + QFontMetrics(font).descent()) - e.size / 4;
            const double x = e.align == 0 ? it->xMin : e.align == 2 ? it->xMax : (it->xMin + it->xMax) / 2;
            EXPECT_NEAR(x, target.left() * toPoints + e.x * sx, tolerance) << qPrintable(e.word) << " " << dpi;
            EXPECT_NEAR(it->yMin, target.top() * toPoints + top * sy, tolerance) << qPrintable(e.word) << " " << dpi;
        }
        ASSERT_EQ(words.size(), 4);
        EXPECT_EQ(words.last().text, "Drugi"); // on the second page

        QProcess fonts;
        fonts.start("pdffonts", {pdf});
        fonts.waitForFinished(60000);
        const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
        EXPECT_TRUE(list.contains("LiberationSerif-Bold")) << qPrintable(list);
        EXPECT_TRUE(list.contains("LiberationSans ")) << qPrintable(list);
        EXPECT_TRUE(list.contains(QRegularExpression("LiberationSerif\\s"))) << qPrintable(list);
        EXPECT_FALSE(list.contains("Type 3")) << qPrintable(list);
    }
}
