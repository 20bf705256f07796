// Showing the certificate editor for a loaded student with all 90 fields filled, beside
// showing a plain widget with as many filled line edits in the same run. The "ratio"
// counter is the editor's time over the plain widget's, shown again and again;
// "first_ratio" the same for the first showing, the window made then.
#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"
#include "records/StudentList.h"
#include "rendering/PageRenderer.h"
#include "rendering/RenderOptions.h"
#include "ui/EditorWindow.h"
#include "ui/PreviewPane.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

double seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of this process: on a busy machine the wall clock also counts others.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void BM_ShowCertificateEditor(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    makeDataFolder();
    bFunSprawdzPlikiKatalogi(); // the blanks and layouts the editor shows

    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    Document& cert = record.document(DocumentTable::Koniec);
    const int fields = cert.schema().fields.size();
    for (int f = 0; f < fields; ++f)
        cert.setTextAt(f, platform::toCp1250(u"wartość pola "_qs + QString::number(f)));
    // The plain widget: as many line edits, filled as the editor fills its fields.
    struct Plain {
        QWidget widget;
        QList<QLineEdit*> edits;
        explicit Plain(int count)
        {
            auto* layout = new QVBoxLayout(&widget);
            for (int f = 0; f < count; ++f) {
                edits << new QLineEdit(&widget);
                layout->addWidget(edits.last());
            }
        }
    };
    auto fillAndShow = [&](Plain& p) {
        for (int f = 0; f < fields; ++f)
            p.edits[f]->setText(platform::fromCp1250(cert.textAt(f)));
        p.widget.show();
        QCoreApplication::processEvents();
        p.widget.hide();
    };

    // The first showing, window made when it is first asked for, as the main window makes
    // it: a few fresh windows each, in turns. The main window is up by then. It has drawn its
    // own text, so the process's first text (loading the font database) is neither side's
    // first showing, and the preview of the document chosen in its tree, which an editor
    // always opens on: tabs and scroll bars drawn, the print's fonts loaded on this thread.
    {
        QLineEdit mainWindowText(u"Zelvor - Szkoła Telmora"_qs);
        mainWindowText.show();
        QCoreApplication::processEvents();
    }
    auto preview = std::make_unique<PreviewPane>();
    RenderOptions previewOptions;
    previewOptions.OutlineCutTexts = true; // as the main window previews
    drawPreview(QString::fromLatin1(cert.schema().formName), cert, previewOptions, *preview);
    preview->show();
    QCoreApplication::processEvents();
    double editorFirst = 0, plainFirst = 0;
    constexpr int kFirstShowings = 5;
    for (int i = 0; i < kFirstShowings; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        {
            EditorWindow first(DocumentTable::Koniec, record, list);
            first.show();
            QCoreApplication::processEvents();
            first.hide();
            editorFirst += seconds(t0);
        }
        t0 = std::chrono::steady_clock::now();
        {
            Plain first(fields);
            fillAndShow(first);
            plainFirst += seconds(t0);
        }
    }

    // The repeated showings run as they always have, so that their figures stay comparable.
    preview.reset();
    EditorWindow editor(DocumentTable::Koniec, record, list);
    Plain plain(fields);

    double editorTime = 0, plainTime = 0, editorCpu = 0, plainCpu = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpuSeconds();
        editor.show(); // fills the fields from the document and lays them out
        QCoreApplication::processEvents();
        editor.hide();
        editorTime += seconds(t0);
        editorCpu += cpuSeconds() - c0;

        t0 = std::chrono::steady_clock::now();
        c0 = cpuSeconds();
        fillAndShow(plain);
        plainTime += seconds(t0);
        plainCpu += cpuSeconds() - c0;
    }
    state.counters["editor_ms"] = benchmark::Counter(editorTime * 1000 / state.iterations());
    state.counters["plain_ms"] = benchmark::Counter(plainTime * 1000 / state.iterations());
    state.counters["ratio"] = editorTime / plainTime;
    state.counters["cpu_ratio"] = editorCpu / plainCpu;
    state.counters["first_editor_ms"] = benchmark::Counter(editorFirst * 1000 / kFirstShowings);
    state.counters["first_plain_ms"] = benchmark::Counter(plainFirst * 1000 / kFirstShowings);
    state.counters["first_ratio"] = editorFirst / plainFirst;
}
BENCHMARK(BM_ShowCertificateEditor)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
