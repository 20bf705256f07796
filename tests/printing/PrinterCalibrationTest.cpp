// The printer calibration against a simulated printer that shifts and stretches whatever it
// is sent by a known amount: its crosses are measured as a ruler would read them, the error
// computed from them, and a document printed again lands where it must.
#include "TestEnvironment.h"

#include "printing/MarginPresets.h"
#include "printing/PrintJob.h"
#include "printing/PrinterCalibration.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QPicture>
#include <QTextItem>
#include <gtest/gtest.h>

#include <cmath>

using namespace testenv;

namespace {

// What reached the paper of one page, in device units: text runs by their baseline start,
// and lines.
struct Sheet {
    QList<QPair<QPointF, QString>> texts;
    QList<QLineF> lines;
};

// Keeps every text and line drawn, mapped through the painter's transform to device units.
class LandingEngine : public QPaintEngine {
public:
    QList<Sheet> sheets;

    LandingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override
    {
        sheets.append(Sheet{});
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            sheets.last().lines.append(m_transform.map(lines[i]));
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        sheets.last().texts.append({m_transform.map(p), item.text()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath& path) override
    {
        for (const QPolygonF& polygon : path.toSubpathPolygons(m_transform))
            for (qsizetype k = 0; k + 1 < polygon.size(); ++k)
                sheets.last().lines.append(QLineF(polygon[k], polygon[k + 1]));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        for (int k = 0; k + 1 < count; ++k)
            sheets.last().lines.append(m_transform.map(QLineF(points[k], points[k + 1])));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QPolygonF corners = m_transform.map(QPolygonF(rects[i]));
            for (int k = 0; k + 1 < corners.size(); ++k)
                sheets.last().lines.append(QLineF(corners[k], corners[k + 1]));
        }
    }
    Type type() const override { return QPaintEngine::User; }

private:
    QTransform m_transform;
};

// A4 at the printer's resolution.
class LandingPaper : public QPaintDevice {
public:
    explicit LandingPaper(int dpi) : m_dpi(dpi) {}
    LandingEngine engine;
    QPaintEngine* paintEngine() const override { return const_cast<LandingEngine*>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return int(210 / 25.4 * m_dpi);
        case PdmHeight:
            return int(297 / 25.4 * m_dpi);
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmNumColors:
            return 0xffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_dpi;
};

// A duplex printer whose pages come out shifted and stretched: a point sent to p mm from
// the paper's left edge lands at offset + stretch * p, and likewise down; the back of a
// sheet (every second page) with an error of its own. Its drawing origin sits at the edge
// of its printable area, as a real printer's does.
class SimulatedPrinter : public PrintDevice {
public:
    PageError front, back;
    LandingPaper paper{600};
    QPainter p;

    QString name() const override { return QStringLiteral("Symulowana"); }
    void vFunUstawDrukarke(bool) override {}
    double resolutionX() const override { return 600; }
    double resolutionY() const override { return 600; }
    double offsetX() const override { return 100; } // 4.23 mm
    double offsetY() const override { return 80; }
    bool beginJob() override { return p.begin(&paper); }
    QPainter& painter() override { return p; }
    bool newPage() override
    {
        paper.engine.sheets.append(Sheet{});
        return true;
    }
    bool endJob() override { return p.end(); }
    void abortJob() override { p.end(); }
    QString failure() const override { return {}; }

    const QList<Sheet>& pages() const { return paper.engine.sheets; }
    // Where a point the printer was sent (device units) on page n (from 0) lands, in mm.
    QPointF landed(QPointF device, qsizetype page) const
    {
        const PageError& e = page % 2 == 0 ? front : back;
        const double x = (device.x() + offsetX()) / resolutionX() * 25.4;
        const double y = (device.y() + offsetY()) / resolutionY() * 25.4;
        return {e.across.offset + e.across.stretch * x, e.down.offset + e.down.stretch * y};
    }
    // Every text and line end of every page, where it landed (mm), in drawing order.
    QList<QPointF> landings() const
    {
        QList<QPointF> out;
        for (qsizetype n = 0; n < pages().size(); ++n) {
            for (const auto& [at, text] : pages()[n].texts)
                out.append(landed(at, n));
            for (const QLineF& l : pages()[n].lines)
                out << landed(l.p1(), n) << landed(l.p2(), n);
        }
        return out;
    }
};

// The middle of each cross of page n: where its upright crosses its bar, read to a tenth
// of a millimetre, as a careful user reads a ruler.
std::array<QPointF, 4> measureCrosses(const SimulatedPrinter& printer, int page)
{
    std::array<QPointF, 4> out{};
    const QList<QLineF>& lines = printer.pages().at(page).lines;
    EXPECT_EQ(lines.size(), 8);
    for (int i = 0; i < 4 && 2 * i + 1 < lines.size(); ++i) {
        const QPointF m = printer.landed(QPointF(lines[2 * i + 1].x1(), lines[2 * i].y1()), page);
        out[i] = QPointF(std::round(m.x() * 10) / 10, std::round(m.y() * 10) / 10);
    }
    return out;
}

// A certificate of a few texts and a frame on both pages.
DocumentPages testDocument()
{
    DocumentPages pages;
    pages.open();
    for (int n = 1; n <= 2; ++n) {
        PageSurface& s = pages.page(n);
        s.setFace("Arial");
        s.setPointSize(12);
        s.drawTextAt(QPointF(40, 30), "lewy górny róg");
        s.drawTextAt(QPointF(700, 1250), "prawy dolny");
        s.drawText(Box{300, 600, 600, 640}, Qt::AlignHCenter | Qt::AlignTop, "Małgorzata Wiśniewska");
        s.drawOutline(Box{50, 50, 835, 1264});
    }
    pages.close();
    return pages;
}

double farthest(const QList<QPointF>& landed, const QList<QPointF>& must)
{
    EXPECT_EQ(landed.size(), must.size());
    double worst = 0;
    for (qsizetype i = 0; i < must.size() && i < landed.size(); ++i)
        worst = std::max(worst, QLineF(landed[i], must[i]).length());
    return worst;
}

} // namespace

TEST(PrinterCalibration, AShiftedAndStretchedPrinterPrintsWhereItMustAfterMeasuringItsCrosses)
{
    const std::array<int, 8> preset{5, 205, 0, 297, 7, 203, 2, 295};
    struct Case {
        const char* what;
        PageError front, back;
    } cases[] = {
        {"2.5 mm and 1.2% both ways, the back alike", {{2.5, 1.012}, {2.5, 1.012}}, {{2.5, 1.012}, {2.5, 1.012}}},
        {"each way its own, the back elsewhere", {{-1.8, 0.991}, {3.1, 1.004}}, {{0.7, 1.02}, {-2.2, 0.985}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedPrinter calibration;
        calibration.front = c.front;
        calibration.back = c.back;
        ASSERT_TRUE(printCalibrationPage(calibration, true));
        ASSERT_EQ(calibration.pages().size(), 2);
        const std::array<QPointF, 4> crosses = calibrationCrosses(calibration.printableMillimetres());
        PrinterCorrection correction;
        for (int page : {1, 2}) {
            QString why;
            const std::optional<CalibrationResult> r =
                computeCalibration(crosses, measureCrosses(calibration, page - 1), page, &why);
            ASSERT_TRUE(r) << why.toStdString();
            for (double residual : r->residual)
                EXPECT_LT(residual, 0.1);
            (page == 1 ? correction.page1 : correction.page2) = r->error;
        }

        // The same document through a perfect printer shows where everything must land.
        ComposedDocument document("TFKoniec", RenderOptions{}, testDocument());
        SimulatedPrinter perfect;
        ASSERT_TRUE(printDocuments(perfect, document, preset, true).complete);
        const QList<QPointF> must = perfect.landings();
        ASSERT_GT(must.size(), 20);

        SimulatedPrinter corrected;
        corrected.front = c.front;
        corrected.back = c.back;
        ASSERT_TRUE(printDocuments(corrected, document, preset, true, {}, correction).complete);
        EXPECT_LE(farthest(corrected.landings(), must), 0.1);

        // Without the correction the same printer misses by millimetres.
        SimulatedPrinter uncorrected;
        uncorrected.front = c.front;
        uncorrected.back = c.back;
        ASSERT_TRUE(printDocuments(uncorrected, document, preset, true).complete);
        EXPECT_GT(farthest(uncorrected.landings(), must), 1.5);
    }
}

TEST(PrinterCalibration, BadMeasurementsAreRefusedWithAClearMessage)
{
    const std::array<QPointF, 4> crosses{QPointF(10, 10), QPointF(200, 10), QPointF(10, 287), QPointF(200, 287)};
    struct Case {
        const char* what;
        std::array<QPointF, 4> measured;
        const char* says;
    } cases[] = {
        {"off the paper across", {QPointF(10, 10), QPointF(212, 10), QPointF(10, 287), QPointF(200, 287)},
         "krzyżyk 2 zmierzono 212,0 mm od lewej krawędzi"},
        {"off the paper down", {QPointF(10, -0.5), QPointF(200, 10), QPointF(10, 287), QPointF(200, 287)},
         "poza kartką"},
        {"crosses 1 and 2 swapped", {QPointF(200, 10), QPointF(10, 10), QPointF(10, 287), QPointF(200, 287)},
         "krzyżyki są zamienione"},
        {"crosses 1 and 3 swapped", {QPointF(10, 287), QPointF(200, 10), QPointF(10, 10), QPointF(200, 287)},
         "krzyżyk 3 zmierzono nie poniżej krzyżyka 1"},
        {"a shrink of 6% across", {QPointF(9.4, 10), QPointF(188, 10), QPointF(9.4, 287), QPointF(188, 287)},
         "węziej o 6,0% w poziomie"},
        {"a shrink of 5.3% down", {QPointF(10, 10), QPointF(200, 10), QPointF(10, 272.3), QPointF(200, 272.3)},
         "niżej o 5,3% w pionie"},
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_FALSE(computeCalibration(crosses, c.measured, 2, &why)) << c.what;
        EXPECT_TRUE(why.startsWith("Strona 2: ")) << c.what;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << c.what << ": " << why.toStdString();
        EXPECT_TRUE(why.endsWith("Nic nie zostało zmienione.")) << c.what;
    }
    // 4.9% is a printer's: taken, with the residual of a cross measured 0.3 mm off the rest.
    QString why;
    const auto r = computeCalibration(
        crosses, {QPointF(10, 10), QPointF(209.31, 10), QPointF(10, 287), QPointF(209.31, 287.3)}, 1, &why);
    ASSERT_TRUE(r) << why.toStdString();
    EXPECT_NEAR(r->error.across.stretch, 1.049, 1e-9);
    EXPECT_NEAR(r->residual[3], 0.15, 1e-6);
    EXPECT_EQ(typedMillimetres(" 12,5 "), 12.5);
    EXPECT_EQ(typedMillimetres("12.5"), 12.5);
    EXPECT_FALSE(typedMillimetres("12 mm"));
    EXPECT_FALSE(typedMillimetres(""));
}

TEST(PrinterCalibration, ACorrectionIsKeptOnItsPresetLineAndOldLinesStayAsTheyAre)
{
    makeDataFolder();
    const QByteArray old = "<A4 standardowe>5,205,0,297,5,205,0,297\r\n<B>1,2,3,4,5,6,7,8\r\n";
    writeFile(dataFolder().presets(), old);
    PresetValues values;
    PrinterCorrection correction{PageError{{1, 2}, {3, 4}}, {}};
    ASSERT_TRUE(bFunWczytajWybraneMarginesy("<B>", values, &correction));
    EXPECT_EQ(values[7], "8");
    EXPECT_TRUE(correction.isEmpty());

    PrinterCorrection measured;
    measured.page1 = PageError{{2.5, 1.012}, {-1.25, 0.9985}};
    ASSERT_TRUE(bFunZapiszUstawieniaMarginesow("HP LaserJet", values, measured));
    EXPECT_EQ(readFile(dataFolder().presets()),
              old + "<HP LaserJet>1,2,3,4,5,6,7,8|1:2.500;1.012000;-1.250;0.998500\r\n");
    PrinterCorrection back;
    PresetValues again;
    ASSERT_TRUE(bFunWczytajWybraneMarginesy("<HP LaserJet>", again, &back));
    EXPECT_EQ(again, values);
    EXPECT_EQ(back, measured);
    // Page 2 without its own takes page 1's.
    EXPECT_EQ(back.forPage(2), &*back.page1);
    measured.page2 = PageError{{0.5, 1.001}, {0, 1}};
    EXPECT_EQ(correctionOfText(correctionText(measured)), measured);
    // A part that does not read as a correction is left out; the values stay.
    EXPECT_TRUE(correctionOfText("|1:abc;1;0;1|3:0;1;0;1|2:0;9;0;1").isEmpty());
}
