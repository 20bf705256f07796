#include "printing/CalibrationPage.h"

#include "formatting/FormattingRecord.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "rendering/RenderOptions.h"

#include <QPicture>

#include <cmath>

namespace {

constexpr int kNamePoints = 5;
constexpr int kRulerPoints = 6;

// Marks every millimetre of the printed area along its top edge (across) or its left edge
// (down); every tenth is long and carries its distance from the paper's edge.
void ruler(PageSurface& s, bool across, int fromMm, int toMm)
{
    const int span = toMm - fromMm;
    if (span <= 0)
        return;
    const double units = across ? kPageWidth : kPageHeight;
    s.setPointSize(kRulerPoints);
    s.setStyle(false, false, false, false);
    for (int k = 0; k <= span; ++k) {
        const int at = int(std::lround(k * units / span));
        const int length = k % 10 == 0 ? 30 : k % 5 == 0 ? 18 : 10;
        if (across)
            s.drawStroke(QPoint(at, 0), QPoint(at, length));
        else
            s.drawStroke(QPoint(0, at), QPoint(length, at));
        if (k % 10 == 0 && k > 0) {
            const QString label = QString::number(fromMm + k);
            if (across)
                s.drawTextAt(QPoint(at + 2, 30), label);
            else
                s.drawTextAt(QPoint(32, at - s.metrics().height() / 2), label);
        }
    }
}

} // namespace

DocumentPages calibrationPages(const QString& form, const RenderOptions& options, const QString& presetName,
                               const std::array<int, 8>& mm)
{
    DocumentPages result;
    PagePictures pages(result.page1, result.page2);
    pages.open();
    const bool twoPages = form == QLatin1String("TFKoniec");
    for (int n = 1; n <= (twoPages ? 2 : 1); ++n) {
        PageSurface& s = pages.page(n);
        s.setFace(QStringLiteral("Arial"));
        s.setPenColor(Qt::black);
        s.setPenWidth(1);
        const int base = n == 2 ? 4 : 0;
        ruler(s, true, mm[base], mm[base + 1]);
        ruler(s, false, mm[base + 2], mm[base + 3]);
        s.setPointSize(10);
        s.drawText(Box{100, 600, 785, 640}, Qt::AlignCenter | Qt::TextSingleLine,
                   QStringLiteral("Wydruk próbny, strona %1, ustawienia \"%2\"").arg(n).arg(presetName));
    }

    platform::LineReader in;
    if (!in.open(formattingFileOfForm(form, options))) {
        pages.close();
        return result;
    }
    QByteArray line;
    TRekordKalibracji rekord;
    while (in.readLine(line)) {
        if (!line.contains('>'))
            continue;
        vFunParsujRekordKalibracji(line, rekord);
        const int n = twoPages && rekord.Nazwa.contains("STR2") ? 2 : 1;
        PageSurface& s = pages.page(n);
        const Box box{rekord.X1, rekord.Y1, rekord.X2, rekord.Y2};
        s.drawOutline(box);
        s.setPointSize(kNamePoints);
        QByteArray name = rekord.Nazwa;
        if (name.startsWith('<') && name.endsWith('>'))
            name = name.mid(1, name.size() - 2);
        // Inside the box at its bottom, where a line of text stands.
        const int bottom = qMax(box.y1, box.y2);
        s.drawTextAt(QPoint(qMin(box.x1, box.x2) + 2, bottom - s.metrics().height() - 1), platform::fromCp1250(name));
    }
    pages.close();
    return result;
}
