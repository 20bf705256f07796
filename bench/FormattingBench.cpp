// One step of formatting as an arrow key in the formatting dialog makes it: the selected
// object's record written into the certificate's formatting file and the preview composed
// again with the object outlined, beside the preview composition alone in the same run.
// The "ratio" counter is step time over composition time.
#include "editors/Document.h"
#include "editors/DocumentSchema.h"
#include "formatting/FormattingRecord.h"
#include "formatting/SampleTexts.h"
#include "program/DataFolder.h"
#include "rendering/PageRenderer.h"
#include "rendering/PreviewSink.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

namespace {

// The certificate document and the temporary data folder the benchmark works in. The shipped files
// are copied there, so the records written during the run go into the copy.
struct FormattingSetup {
    QTemporaryDir dir;
    Document document{DocumentTable::schema(DocumentTable::Koniec)};
    bool ready = false;

    FormattingSetup()
    {
        // Set before any path is asked for, so that the paths below lead into the temporary
        // folder.
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        const QString data = strFunSciezkaGlownegoKatalogu();
        QDir().mkpath(data + "/kalibracja");
        QDir().mkpath(data + "/grafika");
        const QString shipped = strFunSciezkaProgramu();
        for (const char* file : {"kalibracja/kalibracja_telmora_koniec.set", "grafika/sw_str1_prw.bmp",
                                 "grafika/sw_str2_prw.bmp"})
            QFile::copy(shipped + '/' + file, data + '/' + file);
        // The results of the copies are not looked at; this check stands for the layout file
        // alone, not for the two page pictures.
        ready = QFile::exists(strFunPlikKalibracji(0));
        fillWithSamples(document);
    }
};

FormattingSetup& formattingSetup()
{
    // Built on the first call and kept until the process ends, when the temporary folder is
    // removed too.
    static FormattingSetup s;
    return s;
}

void BM_FormattingStoreAndRedraw(benchmark::State& bm)
{
    FormattingSetup& setup = formattingSetup();
    if (!setup.ready) {
        bm.SkipWithError("the shipped certificate layout is missing (build the data first)");
        return;
    }
    const QString path = strFunPlikKalibracji(0);
    RenderOptions options;
    options.FormattingMode = true;
    options.FormattingSelection = QStringLiteral("ZMIENNA_NrPesel_STR1_DATA_EDIT");
    TRekordKalibracji record;
    // The record carries the selected object's name in angle brackets, the selection above the
    // same name without them.
    record.Nazwa = "<ZMIENNA_NrPesel_STR1_DATA_EDIT>";
    record.X1 = 292;
    record.Y1 = 444;
    record.X2 = 592;
    record.Y2 = 464;
    record.NazwaCzcionki = "Times New Roman";
    record.RozmiarCzcionki = 12;
    record.Wyrownanie = 1;
    PreviewImages preview;
    // One composition before the clock starts, so what only the first one costs is in neither sum.
    drawPreview("TFKoniec", setup.document, options, preview);

    qint64 step = 0, compose = 0;
    int shift = 1;
    QElapsedTimer t;
    for (auto _ : bm) {
        // Both edges move together and the sign flips each time: X1 goes 292, 293, 292 and X2 592,
        // 593, 592. The width stays 300, and the object never drifts however many iterations run.
        record.X1 += shift;
        record.X2 += shift;
        shift = -shift;
        t.start();
        bFunZapiszRekordKalibracji(path, record);
        drawPreview("TFKoniec", setup.document, options, preview);
        step += t.nsecsElapsed();

        t.start();
        // The file already holds this step's record, so the same picture is composed without the
        // write.
        drawPreview("TFKoniec", setup.document, options, preview);
        compose += t.nsecsElapsed();
    }
    bm.counters["step_ms"] = benchmark::Counter(step / 1e6 / bm.iterations());
    bm.counters["compose_ms"] = benchmark::Counter(compose / 1e6 / bm.iterations());
    // A step contains a composition itself, so the part above 1 is what storing adds: 12 ms
    // against 10 ms gives 1.2.
    bm.counters["ratio"] = benchmark::Counter(double(step) / double(compose));
}
BENCHMARK(BM_FormattingStoreAndRedraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
