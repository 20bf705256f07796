#pragma once
#include "printing/MarginPresets.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

class PrintDevice;

// The printer calibration: a page with four crosses at known places near the corners of
// the printable area, the user's ruler measurements of where they landed, and from them
// the printer's own offset and stretch across and down, which a preset then corrects.

// The crosses in millimetres from the paper's top-left corner: 1 top left, 2 top right,
// 3 bottom left, 4 bottom right; 10 mm inside the corners of the printable area, on whole
// millimetres, so that they are easy to read off a ruler.
std::array<QPointF, 4> calibrationCrosses(const QRectF& printableMillimetres);

// Prints the calibration page on the device, exactly where the crosses are meant to be
// (no preset, no correction): page 1 alone, or with page 2 on the back of the same sheet
// (duplex). False after a reported failure.
bool printCalibrationPage(PrintDevice& device, bool withBack);

// A measurement as typed: millimetres with a decimal comma or point.
std::optional<double> typedMillimetres(const QString& typed);

// The printer's error on one page and how far each measured cross stays from where that
// error puts it (mm): what the offset and stretch cannot explain (a skew, a misread ruler).
struct CalibrationResult {
    PageError error;
    std::array<double, 4> residual{};
};

// From the crosses' places and where they were measured (mm from the left and top edges of
// the paper): the offset and stretch across and down that fit best. Refused, with *why a
// message for the user, when a cross is measured off the paper, crosses are swapped, or a
// stretch goes beyond 5%. page names the page in the messages.
std::optional<CalibrationResult> computeCalibration(const std::array<QPointF, 4>& crosses,
                                                    const std::array<QPointF, 4>& measured, int page, QString* why);

// "Przesunięcie w poziomie: +2,50 mm, rozciągnięcie: +1,20%" and the like, for the window.
QString errorSummary(const PageError& error);
