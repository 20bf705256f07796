/*
 * Prints a sheet with four crosses, then works out from ruler readings how far the printer shifts
 * and stretches each page. Printing and measuring share calibrationCrosses: the positions drawn
 * must also be the ones passed to computeCalibration, in the same order. Typed readings go through
 * typedMillimetres first, which checks only that they are numbers; computeCalibration then tests
 * range, order and stretch before it returns a result. errorSummary turns that result into text.
 * Nothing is kept between calls.
 */
#include "printing/PrinterCalibration.h"

#include "printing/PrintJob.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

constexpr double kPaperWidth = 210;
constexpr double kPaperHeight = 297;
constexpr double kInset = 10;      // mm from the printable area's corners
constexpr double kArm = 6;         // mm of each arm of a cross
constexpr double kLine = 0.15;     // mm, the width of the cross lines
// Largest accepted distance of a stretch from 1, so fitted values from 0.95 to 1.05 pass.
constexpr double kMostStretch = 0.05;

QString decimal(double v, int decimals, bool sign = false)
{
    QString text = QString::number(v, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
    // Zero also gets a plus, so a signed value shows its direction even when there is no error.
    if (sign && v >= 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

// One page: four crosses, their numbers, and what to do with them.
void drawCalibrationPage(PrintDevice& device, QPainter& painter, int page)
{
    const double rx = device.resolutionX(), ry = device.resolutionY();
    auto at = [&](double xmm, double ymm) {
        // paperPoint takes off the drawing origin's offset, so the coordinates used below are
        // millimetres from the paper's corner, the same edges the user measures from.
        return paperPoint(QPointF(xmm, ymm), rx, ry, device.offsetX(), device.offsetY());
    };
    const std::array<QPointF, 4> crosses = calibrationCrosses(device.printableMillimetres());
    painter.save();
    // Millimetres become device units through 25.4 mm to the inch: 0.15 mm at 1200 dpi is about 7
    // units. The flat cap keeps each arm from running past its 6 mm.
    painter.setPen(QPen(Qt::black, kLine / 25.4 * rx, Qt::SolidLine, Qt::FlatCap));
    QFont font(QStringLiteral("Arial"));
    // Ten points at 72 to the inch, given in pixels of the device: at 1200 dpi, 167.
    font.setPixelSize(int(std::lround(10.0 / 72 * ry)));
    painter.setFont(font);
    for (int i = 0; i < 4; ++i) {
        const QPointF c = crosses[i];
        painter.drawLine(at(c.x() - kArm, c.y()), at(c.x() + kArm, c.y()));
        painter.drawLine(at(c.x(), c.y() - kArm), at(c.x(), c.y() + kArm));
        // The number in the quarter towards the page's middle.
        const double nx = c.x() + (i % 2 == 0 ? 2 : -6), ny = c.y() + (i < 2 ? 6 : -2);
        // The point is the left end of the text's baseline and the digit rises above it, hence 6
        // mm down from the top crosses but only 2 mm up from the bottom ones.
        painter.drawText(at(nx, ny), QString::number(i + 1));
    }
    const QString lines[] = {
        QStringLiteral("Kalibracja drukarki: %1, strona %2").arg(device.name()).arg(page),
        QStringLiteral("Zmierz linijką środek każdego krzyżyka: od lewej krawędzi kartki"),
        QStringLiteral("i od górnej krawędzi kartki, w milimetrach (np. 12,5)."),
        page == 2 ? QStringLiteral("To tył kartki: mierz, patrząc na tę stronę, od jej lewej i górnej krawędzi.")
                  : QStringLiteral("Wpisz pomiary w oknie \"Kalibracja drukarki\"."),
    };
    for (int k = 0; k < 4; ++k)
        painter.drawText(at(40, 120 + 7 * k), lines[k]);
    painter.restore();
}

} // namespace

std::array<QPointF, 4> calibrationCrosses(const QRectF& printable)
{
    // An invalid rectangle counts as the whole sheet; a valid one is cut to the sheet, so an area
    // reported larger than A4 cannot push a cross off the paper.
    const QRectF area = printable.isValid() ? printable.intersected(QRectF(0, 0, kPaperWidth, kPaperHeight))
                                            : QRectF(0, 0, kPaperWidth, kPaperHeight);
    // Rounding goes inwards, so a cross never comes closer than 10 mm to the area's edge: a left
    // edge at 4.2 gives 14.2, then 15, and a right edge at 205.8 gives 195.8, then 195.
    const double left = std::ceil(area.left() + kInset), right = std::floor(area.right() - kInset);
    const double top = std::ceil(area.top() + kInset), bottom = std::floor(area.bottom() - kInset);
    // This order is relied on elsewhere: the drawing places its numbers by index, and
    // computeCalibration checks neighbours by index.
    return {QPointF(left, top), QPointF(right, top), QPointF(left, bottom), QPointF(right, bottom)};
}

bool printCalibrationPage(PrintDevice& device, bool withBack)
{
    // Must come before beginJob and before any drawing, because the resolution and offsets read
    // while drawing depend on this setup.
    device.vFunUstawDrukarke(withBack);
    if (!device.beginJob()) {
        reportPrintFailure(device, QStringLiteral("Nie można rozpocząć wydruku na:"));
        return false;
    }
    // beginJob already provides the first page; newPage is needed only for the back.
    drawCalibrationPage(device, device.painter(), 1);
    if (withBack) {
        if (!device.newPage()) {
            device.abortJob();
            reportPrintFailure(device, QStringLiteral("Nie można dodać strony do wydruku. Wydruk został przerwany:"));
            return false;
        }
        drawCalibrationPage(device, device.painter(), 2);
    }
    if (!device.endJob()) {
        reportPrintFailure(device, QStringLiteral("Nie można przekazać wydruku do:"));
        return false;
    }
    return true;
}

std::optional<double> typedMillimetres(const QString& typed)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<CalibrationResult> computeCalibration(const std::array<QPointF, 4>& crosses,
                                                    const std::array<QPointF, 4>& measured, int page, QString* why)
{
    // Every refusal leaves through here, so each message names the page and says that nothing
    // changed. A null why drops the text but still refuses.
    auto refuse = [&](const QString& text) -> std::optional<CalibrationResult> {
        if (why)
            *why = QStringLiteral("Strona %1: ").arg(page) + text + QStringLiteral("\nNic nie zostało zmienione.");
        return std::nullopt;
    };
    for (int i = 0; i < 4; ++i) {
        const QPointF m = measured[i];
        if (m.x() < 0 || m.x() > kPaperWidth)
            return refuse(QStringLiteral("krzyżyk %1 zmierzono %2 mm od lewej krawędzi, a kartka A4 ma %3 mm "
                                         "szerokości: ten pomiar leży poza kartką.")
                              .arg(i + 1)
                              .arg(decimal(m.x(), 1))
                              .arg(int(kPaperWidth)));
        if (m.y() < 0 || m.y() > kPaperHeight)
            return refuse(QStringLiteral("krzyżyk %1 zmierzono %2 mm od górnej krawędzi, a kartka A4 ma %3 mm "
                                         "wysokości: ten pomiar leży poza kartką.")
                              .arg(i + 1)
                              .arg(decimal(m.y(), 1))
                              .arg(int(kPaperHeight)));
    }
    // Right of left, below top, as on the page.
    const struct {
        // Indexes of two crosses, the second expected further right (across) or further down than
        // the first.
        int first, second;
        bool across;
    } order[] = {{0, 1, true}, {2, 3, true}, {0, 2, false}, {1, 3, false}};
    for (const auto& o : order) {
        const double a = o.across ? measured[o.first].x() : measured[o.first].y();
        const double b = o.across ? measured[o.second].x() : measured[o.second].y();
        // Equal readings are refused as well. Past this loop both fitted stretches are sure to be
        // positive.
        if (b <= a)
            return refuse(QStringLiteral("krzyżyk %1 zmierzono %2 krzyżyka %3: krzyżyki są zamienione.\n"
                                         "Krzyżyk 1 jest w lewym górnym rogu, 2 w prawym górnym, "
                                         "3 w lewym dolnym, 4 w prawym dolnym.")
                              .arg(o.second + 1)
                              .arg(o.across ? QStringLiteral("nie na prawo od") : QStringLiteral("nie poniżej"))
                              .arg(o.first + 1));
    }
    // Least squares along each edge: the crosses stand on two columns and two rows, so the
    // fit is the line through the means of each.
    auto fit = [&](bool across) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = 0; i < 4; ++i) {
            const double p = across ? crosses[i].x() : crosses[i].y();
            const double m = across ? measured[i].x() : measured[i].y();
            sx += p;
            sy += m;
            sxx += p * p;
            sxy += p * m;
        }
        // Zero only when all four crosses share one coordinate; the stretch is then taken as 1 and
        // the offset becomes the mean difference.
        const double d = 4 * sxx - sx * sx;
        AxisError e;
        // Slope of measured against printed position. Crosses at 10 and 200 measured at 12.5 and
        // 204.4 in both rows give 145844 / 144400 = 1.01, and the offset is then (433.8 - 424.2) /
        // 4 = 2.4 mm.
        e.stretch = d != 0 ? (4 * sxy - sx * sy) / d : 1;
        e.offset = (sy - e.stretch * sx) / 4;
        return e;
    };
    CalibrationResult result;
    result.error.across = fit(true);
    result.error.down = fit(false);
    for (const bool across : {true, false}) {
        const AxisError& axis = across ? result.error.across : result.error.down;
        // Crosses at 10 and 200 read as 10 and 210 give 200 / 190, about 1.053, and are refused.
        if (std::abs(axis.stretch - 1) > kMostStretch)
            return refuse(QStringLiteral("z pomiarów wynika, że drukarka drukuje %1 o %2% %3, a więcej niż 5% "
                                         "to nie błąd drukarki, tylko pomiaru albo skalowania wydruku.\n"
                                         "Sprawdź pomiary i wyłącz w drukarce dopasowanie do strony.")
                              .arg(QString::fromUtf8(across ? (axis.stretch > 1 ? "szerzej" : "węziej")
                                                        : (axis.stretch > 1 ? "wyżej" : "niżej")))
                              .arg(decimal(std::abs(axis.stretch - 1) * 100, 1))
                              .arg(across ? QStringLiteral("w poziomie") : QStringLiteral("w pionie")));
    }
    // Residuals are only reported, never a reason to refuse. If crosses 1 and 3 read 12.5 and 13.5
    // from the left, the fit passes through 13 and each keeps 0.5 mm across.
    for (int i = 0; i < 4; ++i) {
        const double dx = measured[i].x() - (result.error.across.offset + result.error.across.stretch * crosses[i].x());
        const double dy = measured[i].y() - (result.error.down.offset + result.error.down.stretch * crosses[i].y());
        result.residual[i] = std::hypot(dx, dy);
    }
    return result;
}

QString errorSummary(const PageError& error)
{
    // Stretch is shown as its difference from 1 in percent: 1.012 becomes "+1,20".
    return QStringLiteral("w poziomie: przesunięcie %1 mm, rozciągnięcie %2%; w pionie: przesunięcie %3 mm, "
                          "rozciągnięcie %4%")
        .arg(decimal(error.across.offset, 2, true), decimal((error.across.stretch - 1) * 100, 2, true),
             decimal(error.down.offset, 2, true), decimal((error.down.stretch - 1) * 100, 2, true));
}
