#include "printing/CalibrationPage.h"

#include "editors/DocumentSchema.h"
#include "editors/FieldLabels.h"
#include "formatting/FormattingRecord.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "rendering/RenderOptions.h"

#include <QList>
#include <QRectF>

#include <cmath>

namespace {

// The readable name is as large as its box allows, within these sizes; the stored name
// goes under it in the smallest where a second line fits.
constexpr int kLabelLargest = 8;
constexpr int kLabelSmallest = 4;
constexpr int kRulerPoints = 6;

// Where the labels of a page stand already: a new one must not touch any of them.
class Taken {
public:
    void add(const QRectF& r) { m_rects << r; }
    bool free(const QRectF& r) const
    {
        // A unit of air around every label, so that no two read as one.
        const QRectF wider = r.adjusted(-1, -1, 1, 1);
        for (const QRectF& t : m_rects)
            if (t.intersects(wider))
                return false;
        return true;
    }

private:
    QList<QRectF> m_rects;
};

// Marks every millimetre of the printed area along its top edge (across) or its left edge
// (down); every tenth is long and carries its distance from the paper's edge.
void ruler(PageSurface& s, bool across, int fromMm, int toMm, Taken& taken)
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
            const QPoint corner = across ? QPoint(at + 2, 30) : QPoint(32, at - s.metrics().height() / 2);
            s.drawTextAt(corner, label);
            taken.add(QRectF(corner, QSizeF(s.textWidth(label), s.cellHeight())));
        }
    }
}

// An object of the formatting file as the page labels it.
struct LabelledBox {
    Box box;
    QString readable;
    QString stored;
};

// Labels an object's box inside it, where no other label stands: the readable name in the
// largest size that fits the box, at its bottom left (where a line of text stands), else
// at its top left, bottom right or top right; cut short with "…" only in the smallest
// size. The stored name goes in the smallest size on a line of its own next to it where
// the box has room for it. A box without a free place keeps its outline only.
void labelBox(PageSurface& s, const LabelledBox& object, Taken& taken)
{
    const Box& box = object.box;
    const int left = qMin(box.x1, box.x2) + 2, right = qMax(box.x1, box.x2) - 2;
    const int top = qMin(box.y1, box.y2) + 1, bottom = qMax(box.y1, box.y2) - 1;
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0)
        return;
    const QRectF inside(left, top, width, height);
    for (int size = kLabelLargest; size >= kLabelSmallest; --size) {
        s.setPointSize(size);
        const qreal cell = s.cellHeight();
        const bool fits = s.textWidth(object.readable) <= width;
        if (cell > height || (!fits && size > kLabelSmallest))
            continue;
        const QString text = fits ? object.readable : s.metrics().elidedText(object.readable, Qt::ElideRight, width);
        const qreal w = qMin<qreal>(s.textWidth(text), width);
        const QRectF places[] = {QRectF(left, bottom - cell, w, cell), QRectF(left, top, w, cell),
                                 QRectF(right - w, bottom - cell, w, cell), QRectF(right - w, top, w, cell)};
        for (const QRectF& place : places) {
            if (!taken.free(place))
                continue;
            s.drawText(Box{int(place.left()), int(place.top()), int(std::ceil(place.right())), int(place.bottom())},
                       Qt::AlignLeft | Qt::TextSingleLine, text);
            // The stored name right under or over its readable one (checked against the
            // others before this label counts as taken: the two may touch).
            if (object.stored != text) {
                s.setPointSize(kLabelSmallest);
                const qreal small = s.cellHeight(), sw = s.textWidth(object.stored);
                const QRectF under(place.left(), place.bottom(), sw, small);
                const QRectF over(place.left(), place.top() - small, sw, small);
                for (const QRectF& line : {under, over}) {
                    if (sw > width || !inside.contains(line) || !taken.free(line))
                        continue;
                    s.drawText(Box{int(line.left()), int(line.top()), int(std::ceil(line.right())), int(line.bottom())},
                               Qt::AlignLeft | Qt::TextSingleLine, object.stored);
                    taken.add(line);
                    break;
                }
            }
            taken.add(place);
            return;
        }
    }
}

} // namespace

DocumentPages calibrationPages(const QString& form, const RenderOptions& options, const QString& presetName,
                               const std::array<int, 8>& mm)
{
    DocumentPages result;
    PageSurfaces& pages = result;
    pages.open();
    const bool twoPages = form == QLatin1String("TFKoniec");
    Taken taken[2];
    for (int n = 1; n <= (twoPages ? 2 : 1); ++n) {
        PageSurface& s = pages.page(n);
        s.setFace(QStringLiteral("Arial"));
        s.setPenColor(Qt::black);
        s.setPenWidth(1);
        const int base = n == 2 ? 4 : 0;
        ruler(s, true, mm[base], mm[base + 1], taken[n - 1]);
        ruler(s, false, mm[base + 2], mm[base + 3], taken[n - 1]);
        s.setPointSize(10);
        const QString title = QStringLiteral("Wydruk próbny, strona %1, ustawienia \"%2\"").arg(n).arg(presetName);
        s.drawText(Box{100, 600, 785, 640}, Qt::AlignCenter | Qt::TextSingleLine, title);
        const qreal w = s.textWidth(title);
        taken[n - 1].add(QRectF(100 + (685 - w) / 2, 620 - s.cellHeight() / 2.0, w, s.cellHeight()));
    }

    const int entry = DocumentTable::indexOfFormName(form.toLatin1());
    const DocumentSchema* schema = entry >= 0 ? &DocumentTable::schema(entry) : nullptr;
    platform::LineReader in;
    if (!in.open(formattingFileOfForm(form, options))) {
        pages.close();
        return result;
    }
    // Every box outlined as it comes; the labels afterwards, those of frames last, as a
    // frame holds other objects and its label takes the room they leave.
    QList<LabelledBox> objects[2], frames[2];
    QByteArray line;
    TRekordKalibracji rekord;
    while (in.readLine(line)) {
        if (!line.contains('>'))
            continue;
        vFunParsujRekordKalibracji(line, rekord);
        const int n = twoPages && rekord.Nazwa.contains("STR2") ? 2 : 1;
        const Box box{rekord.X1, rekord.Y1, rekord.X2, rekord.Y2};
        pages.page(n).drawOutline(box);
        QByteArray name = rekord.Nazwa;
        if (name.startsWith('<') && name.endsWith('>'))
            name = name.mid(1, name.size() - 2);
        const QString stored = platform::fromCp1250(name);
        const LabelledBox object{box, schema ? objectDescription(*schema, name) : stored, stored};
        (name.contains("RAMKA") ? frames : objects)[n - 1].append(object);
    }
    for (int n = 1; n <= 2; ++n)
        for (const QList<LabelledBox>* list : {&objects[n - 1], &frames[n - 1]})
            for (const LabelledBox& object : *list)
                labelBox(pages.page(n), object, taken[n - 1]);
    pages.close();
    return result;
}
