// Showing the certificate editor for a loaded student with all 90 fields filled, beside
// showing a plain widget with as many filled line edits in the same run. The "ratio"
// counter is the editor's time over the plain widget's.
#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"
#include "records/StudentList.h"
#include "ui/EditorWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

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
    EditorWindow editor(DocumentTable::Koniec, record, list);

    QWidget plain;
    QList<QLineEdit*> edits;
    auto* layout = new QVBoxLayout(&plain);
    for (int f = 0; f < fields; ++f) {
        edits << new QLineEdit(&plain);
        layout->addWidget(edits.last());
    }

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
        for (int f = 0; f < fields; ++f)
            edits[f]->setText(platform::fromCp1250(cert.textAt(f)));
        plain.show();
        QCoreApplication::processEvents();
        plain.hide();
        plainTime += seconds(t0);
        plainCpu += cpuSeconds() - c0;
    }
    state.counters["editor_ms"] = benchmark::Counter(editorTime * 1000 / state.iterations());
    state.counters["plain_ms"] = benchmark::Counter(plainTime * 1000 / state.iterations());
    state.counters["ratio"] = editorTime / plainTime;
    state.counters["cpu_ratio"] = editorCpu / plainCpu;
}
BENCHMARK(BM_ShowCertificateEditor)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
