// Composing the certificate's pages and the preview, each beside the same texts drawn in
// the same fonts with plain QPainter calls in the same run; the "ratio" counter is
// composition time over reference time.
#include "editors/Document.h"
#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "rendering/Preview.h"
#include "rendering/PreviewSink.h"
#include "rendering/RecordingSurface.h"
#include "program/DataFolder.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

namespace {

// A data folder of its own with the shipped certificate layout and preview backgrounds;
// without the shipped data, a layout with a record for every control of the certificate.
struct Setup {
    QTemporaryDir dir;
    Document document{DocumentTable::schema(DocumentTable::Koniec)};

    Setup()
    {
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        const QString data = strFunSciezkaGlownegoKatalogu();
        QDir().mkpath(data + "/kalibracja");
        QDir().mkpath(data + "/grafika");
        const QString shipped = strFunSciezkaProgramu();
        // QFile::copy only returns false when its source is missing, so absent shipped files pass
        // silently here. The layout gets a substitute just below; a missing background becomes a
        // white image in the preview's reference drawing.
        for (const char* file : {"kalibracja/kalibracja_telmora_koniec.set", "grafika/sw_str1_prw.bmp",
                                 "grafika/sw_str2_prw.bmp"})
            QFile::copy(shipped + '/' + file, data + '/' + file);
        if (!QFile::exists(data + "/kalibracja/kalibracja_telmora_koniec.set"))
            writeLayout(data + "/kalibracja/kalibracja_telmora_koniec.set");

        const DocumentSchema& schema = document.schema();
        for (int i = 0; i < schema.fields.size(); ++i) {
            const FieldSpec& f = schema.fields[i];
            // At most 14 bytes of the field's name, from the ninth on, follow the 7 bytes of the
            // Polish word, so a text has 21 bytes at the most. A name of 8 bytes or fewer adds
            // nothing.
            const QByteArray text = platform::toCp1250(QStringLiteral("Zażółć ")) + f.name.mid(8, 14);
            if (f.kind == FieldKind::Memo)
                document.setLinesAt(i, {text, text + " 2"});
            else
                document.setTextAt(i, text);
        }
    }

    void writeLayout(const QString& path)
    {
        const DocumentSchema& schema = document.schema();
        QByteArray out;
        int y = 40;
        auto add = [&](const QByteArray& name, int align) {
            out += "<" + name + ">60," + QByteArray::number(y) + ",820," + QByteArray::number(y + 20)
                   + ",Times New Roman,12," + QByteArray::number(align) + ",0,0,0,0\r\n";
            // Steps 22 units down and wraps near the foot of the page: 40, 62 and so on to 1250,
            // then 22 again. The top never passes 1271, so records after a wrap may overlap
            // earlier ones.
            y = y % 1250 + 22;
        };
        for (const CaptionSpec& c : schema.captions)
            add(c.name, 1);
        for (const FieldSpec& f : schema.fields) {
            add(f.name, 0);
            // The name is copied first because replace works in place and the schema is const.
            add(QByteArray(f.name).replace("_DATA_", "_X_").append("_STR1_LINIA_Z_KROPEK"), 0);
        }
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(out);
    }
};

Setup& setup()
{
    // Built on the first call and kept until exit, so both benchmarks share one document and the
    // temporary folder outlives every composition.
    static Setup s;
    return s;
}

// The same drawing calls as plain QPainter calls, from what a composition recorded.
void drawPlain(QPainter& painter, const RecordingSurface& page)
{
    for (const DrawOp& op : page.ops()) {
        painter.setFont(op.font);
        painter.setPen(op.color);
        switch (op.kind) {
        case DrawOp::Text:
            painter.drawText(op.box.rect(), op.flags, op.text);
            break;
        case DrawOp::TextAt:
            // drawText at a point takes the baseline, while the recorded y is the top of the text.
            // With an ascent of 15, a text recorded at y 100 is drawn at 115.
            painter.drawText(QPointF(op.from.x(), op.from.y() + QFontMetrics(op.font).ascent()), op.text);
            break;
        case DrawOp::TextRow:
            for (const QPointF& at : op.row)
                painter.drawText(QPointF(at.x(), at.y() + QFontMetrics(op.font).ascent()), op.text);
            break;
        case DrawOp::Stroke:
            painter.drawLine(op.from, op.to);
            break;
        case DrawOp::Outline:
            painter.drawRect(op.box.rect());
            break;
        default:
            break;
        }
    }
}

const RecordingPages& recorded()
{
    // Composed once, on first use. Both benchmarks ask for it before their timed loops, so the
    // recording is in neither time.
    static RecordingPages pages = [] {
        RecordingPages p;
        RenderOptions options;
        options.PrintingMode = true;
        vFunRysujSwiadectwo("TFKoniec", setup().document, options, p);
        return p;
    }();
    return pages;
}

void report(benchmark::State& bm, qint64 composeNs, qint64 referenceNs)
{
    // Totals in nanoseconds become a mean in milliseconds: 60,000,000 ns over 3 iterations gives
    // 20 ms. The ratio needs no such division, since both totals cover the same iterations.
    bm.counters["compose_ms"] = benchmark::Counter(composeNs / 1e6 / bm.iterations());
    bm.counters["reference_ms"] = benchmark::Counter(referenceNs / 1e6 / bm.iterations());
    bm.counters["ratio"] = benchmark::Counter(double(composeNs) / double(referenceNs));
}

void BM_CertificatePages(benchmark::State& bm)
{
    RenderOptions options;
    options.WykreskujPuste = true;
    options.PrintingMode = true;
    const RecordingPages& plain = recorded();
    qint64 compose = 0, reference = 0;
    QElapsedTimer t;
    for (auto _ : bm) {
        t.start();
        const DocumentPages pages = composePages("TFKoniec", setup().document, options);
        benchmark::DoNotOptimize(pages.recorded(2).ops().size());
        compose += t.nsecsElapsed();

        t.start();
        QPicture pictures[2];
        for (int n = 0; n < 2; ++n) {
            // The painter ends with each turn of the loop, so both pictures are complete before
            // the clock is read.
            QPainter painter(&pictures[n]);
            drawPlain(painter, plain.recorded(n + 1));
        }
        reference += t.nsecsElapsed();
        benchmark::DoNotOptimize(pictures[1].size());
    }
    report(bm, compose, reference);
}
// The framework's own time covers composition and reference together; only the counters tell them
// apart.
BENCHMARK(BM_CertificatePages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CertificatePreview(benchmark::State& bm)
{
    RenderOptions options;
    options.WykreskujPuste = true;
    // Lives across iterations, whereas the reference below loads and converts its backgrounds anew
    // each time, within its measured time.
    PreviewImages preview;
    const RecordingPages& plain = recorded();
    const QString data = strFunSciezkaGlownegoKatalogu();
    qint64 compose = 0, reference = 0;
    QElapsedTimer t;
    for (auto _ : bm) {
        t.start();
        drawPreview("TFKoniec", setup().document, options, preview);
        compose += t.nsecsElapsed();

        t.start();
        for (int n = 0; n < 2; ++n) {
            QImage image = QImage(data + (n ? "/grafika/sw_str2_prw.bmp" : "/grafika/sw_str1_prw.bmp"))
                               .convertToFormat(QImage::Format_RGB32);
            if (image.isNull()) {
                image = QImage(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
                image.fill(Qt::white);
            }
            QPainter painter(&image);
            // Translate before scale: page point (x, y) lands at the rectangle's corner plus the
            // scaled x and y. In the other order the corner's offset would be scaled too.
            painter.translate(kPreviewPageRect.topLeft());
            painter.scale(kPreviewPageRect.width() / kPageWidth, kPreviewPageRect.height() / kPageHeight);
            drawPlain(painter, plain.recorded(n + 1));
            painter.end();
            benchmark::DoNotOptimize(image.constBits());
        }
        reference += t.nsecsElapsed();
    }
    report(bm, compose, reference);
}
BENCHMARK(BM_CertificatePreview)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
