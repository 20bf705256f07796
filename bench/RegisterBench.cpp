// The window "Rejestr wydruków" over a register of 100,000 lines, measured beside reading the
// same file in the same run: a plain sequential read of its bytes, and the register's own
// read (every line parsed). "ratio" is the window's time (read, filter, table shown and
// painted) over the register's read; "ratio_plain" over the plain read.
#include "program/DataFolder.h"
#include "register/PrintRegister.h"
#include "ui/RegisterWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kLines = 100000;

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

struct Fixture {
    QTemporaryDir dir;
    Fixture()
    {
        useDataFolder(DataFolder(dir.path() + "/Zelvor-Telmora"));
        QDir().mkpath(dir.path() + "/Zelvor-Telmora");
        QByteArray bytes;
        const QDateTime start(QDate(2026, 6, 1), QTime(8, 0));
        for (int i = 0; i < kLines; ++i) {
            RegisterLine l;
            l.kind = i % 50 == 49 ? RegisterLine::Kind::Spoiled : RegisterLine::Kind::Print;
            l.time = start.addSecs(i * 7);
            l.marks = i; // the line before
            l.reason = QStringLiteral("zacięty papier");
            l.certificateFile = QStringLiteral("/home/sekretariat/Świadectwa/klasa %1.tlmr").arg(i / 1000);
            l.student = QStringLiteral("ŻÓŁKIEWSKA-%1 Łucja").arg(i);
            l.position = i % 30;
            l.document = QStringLiteral("MEN-I/33/2 ukończenie szkoły");
            l.pages = 2;
            l.toPdf = i % 3 == 0;
            l.target = l.toPdf ? QStringLiteral("/home/sekretariat/wydruki/klasa.pdf") : QStringLiteral("HP_LaserJet");
            l.preset = QStringLiteral("Moje");
            l.blank = QStringLiteral("AB %1").arg(i, 7, 10, QLatin1Char('0'));
            if (l.kind == RegisterLine::Kind::Print)
                l.reason.clear();
            bytes += registerLineBytes(l);
        }
        QFile f(PrintRegister::ofDataFolder().path());
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

void BM_RegisterWindow100k(benchmark::State& state)
{
    static Fixture fixture;
    const PrintRegister reg = PrintRegister::ofDataFolder();
    double plain = 0, read = 0, window = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        QFile f(reg.path());
        f.open(QIODevice::ReadOnly);
        qint64 total = 0;
        while (!f.atEnd())
            total += f.read(1 << 16).size();
        benchmark::DoNotOptimize(total);
        plain += seconds(t);

        t = std::chrono::steady_clock::now();
        QList<RegisterLine> lines;
        if (!reg.read(lines) || lines.size() != kLines)
            state.SkipWithError("the register could not be read");
        read += seconds(t);

        t = std::chrono::steady_clock::now();
        {
            RegisterWindow w;
            w.show(); // reads the register as the user opens it
            w.table()->grab();
            QApplication::processEvents();
            benchmark::DoNotOptimize(w.table());
        }
        const double shown = seconds(t);
        window += shown;
        state.SetIterationTime(shown);
    }
    state.counters["ratio"] = window / read;
    state.counters["ratio_plain"] = window / plain;
    state.counters["read_ms"] = 1000 * read / double(state.iterations());
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
}
BENCHMARK(BM_RegisterWindow100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
