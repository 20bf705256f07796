// Printing the certificate into a PDF file through the print job ("Drukuj" with "Plik PDF":
// preset check, device settings, the preset's rectangles, the file written beside and
// renamed into place) beside replaying the same two page pictures into a QPdfWriter alone,
// in the same run; "ratio" is print time over replay time.
#include "editors/Document.h"
#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "printing/PrintJob.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The filled certificate is composed once, here, and both sides of the benchmark draw from that
// result, so composing is in neither time.
struct PrintSetup {
    QTemporaryDir dir;
    DocumentPages composed;

    PrintSetup()
    {
        useFolder();
        const QString data = dir.path() + "/Zelvor-Telmora";
        QDir().mkpath(data + "/kalibracja");
        QDir().mkpath(data + "/grafika");
        for (const char* file : {"kalibracja/kalibracja_telmora_koniec.set", "grafika/m_p.bmp", "grafika/orzel.emf"})
            QFile::copy(strFunSciezkaProgramu() + '/' + file, data + '/' + file);
        Document document(DocumentTable::schema(DocumentTable::Koniec));
        const DocumentSchema& schema = document.schema();
        for (int i = 0; i < schema.fields.size(); ++i) {
            // Up to 14 bytes of the field's name, from the ninth on, make the texts differ; a name
            // of eight bytes or fewer adds nothing.
            const QByteArray text = platform::toCp1250(QStringLiteral("Zażółć ")) + schema.fields[i].name.mid(8, 14);
            // Memo fields take a list of lines, here two, the others a single text.
            if (schema.fields[i].kind == FieldKind::Memo)
                document.setLinesAt(i, {text, text + " 2"});
            else
                document.setTextAt(i, text);
        }
        RenderOptions options;
        options.PrintingMode = true;
        composed = composePages("TFKoniec", document, options);
    }
    // The benchmarks of the other file use a data folder of their own.
    void useFolder() { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
};

PrintSetup& printSetup()
{
    static PrintSetup s;
    // The constructor runs once only, so the variable is set again on each call, in case another
    // benchmark has pointed it elsewhere since.
    s.useFolder();
    return s;
}

void BM_CertificateToPdfFile(benchmark::State& bm)
{
    PrintSetup& s = printSetup();
    RenderOptions options;
    options.PrintingMode = true;
    ComposedDocument document("TFKoniec", options, s.composed);
    // Four edges in millimetres for each page, the same for both: 5 to 205 across and 0 to 297
    // down, which leaves 5 mm on either side of an A4 sheet 210 mm wide.
    const std::array<int, 8> mm{5, 205, 0, 297, 5, 205, 0, 297};
    const QString printed = s.dir.path() + "/wydruk.pdf";
    const QString plain = s.dir.path() + "/samo.pdf";
    qint64 print = 0, replay = 0;
    QElapsedTimer t;
    for (auto _ : bm) {
        t.start();
        PdfDevice device(printed);
        // A failure marks the run as skipped but does not leave the body: the replay below still
        // runs before the loop ends.
        if (!printDocuments(device, document, mm, false).complete)
            bm.SkipWithError("the print job failed");
        print += t.nsecsElapsed();

        t.start();
        {
            // The inner block matters: at its end the painter finishes first, then the writer,
            // then the file closes, so the time taken after it covers completing the PDF.
            QFile file(plain);
            file.open(QIODevice::WriteOnly);
            QPdfWriter writer(&file);
            // Resolution and layout are set before the painter begins, since the first page starts
            // with it. Zero margins put the origin at the corner of the sheet.
            writer.setResolution(1200);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                             QPageLayout::Millimeter));
            QPainter painter(&writer);
            for (int n = 1; n <= 2; ++n) {
                // The painter has already opened page one, so a new page is asked for only before
                // the second.
                if (n == 2)
                    writer.newPage();
                // The 1200 here has to match the writer's resolution: 5 mm is then about 236
                // device units (5 / 25.4 * 1200).
                const PageRect r = pageRect(pageEdges(mm, n), 1200, 1200, 0, 0);
                s.composed.drawPage(n, painter, r.rect());
            }
        }
        replay += t.nsecsElapsed();
    }
    bm.counters["print_ms"] = benchmark::Counter(print / 1e6 / bm.iterations());
    bm.counters["replay_ms"] = benchmark::Counter(replay / 1e6 / bm.iterations());
    // Above 1 is what the print job costs beyond drawing: 30 ms against 20 ms gives 1.5.
    bm.counters["ratio"] = benchmark::Counter(double(print) / double(replay));
}
BENCHMARK(BM_CertificateToPdfFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
