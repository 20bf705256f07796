// Record operations on a large working copy, each measured beside a plain sequential pass over
// the same file in the same run: a read (and for the rewriting operations a read plus a write
// of the same size, synced). The "ratio" counter is the operation's time over the reference's.
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentList.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStudents = 2000;

QByteArray keyOf(int i) { return "Nazwisko" + QByteArray::number(i) + " Imie" + QByteArray::number(i % 97); }

CurrentRecord filledRecord(int i)
{
    CurrentRecord r;
    auto value = [&](int n) {
        return platform::toCp1250(u"wartość "_qs + QString::number(n) + u'/' + QString::number(i));
    };
    Document& s = r.student;
    for (int f = 0; f < s.schema().fields.size(); ++f)
        s.setTextAt(f, value(f));
    r.student.StudentKey = keyOf(i);
    for (int e = 0; e < DocumentTable::Count; ++e) {
        Document& d = r.document(e);
        for (int f = 0; f < d.schema().fields.size(); ++f) {
            const FieldSpec& spec = d.schema().fields[f];
            if (spec.kind == FieldKind::Memo)
                d.setLinesAt(f, {value(f)});
            else
                d.setTextAt(f, value(f));
        }
    }
    return r;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
    Fixture()
    {
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        makeDataFolder(); // as start-up does
        path = strFunSciezkaKopiiRoboczej();
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int i = 0; i < kStudents; ++i) {
            const QByteArray bytes = filledRecord(i).recordBytes(keyOf(i));
            size += ::write(fd, bytes.constData(), bytes.size());
        }
        ::fsync(fd);
        ::close(fd);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// read() into a buffer, counting line ends.
qint64 plainRead(const QString& path)
{
    static char buf[1 << 20];
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    qint64 lines = 0;
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        for (ssize_t i = 0; i < n; ++i)
            lines += buf[i] == '\n';
    ::close(fd);
    return lines;
}

// The read and a synced write of the same size beside the file, renamed into place.
void plainReadWrite(const QString& path)
{
    static char buf[1 << 20];
    const QByteArray out = (path + ".ref").toLocal8Bit();
    const int in = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    qint64 lines = 0;
    for (ssize_t n; (n = ::read(in, buf, sizeof buf)) > 0;) {
        for (ssize_t i = 0; i < n; ++i)
            lines += buf[i] == '\n';
        if (::write(fd, buf, n) != n)
            break;
    }
    benchmark::DoNotOptimize(lines);
    ::fsync(fd);
    ::close(fd);
    ::close(in);
    ::unlink(out.constData());
}

// Each iteration times the operation and the reference once, in turns (which goes first
// alternates), each after the disk has written out what was pending, so that neither pays
// for the other's write-back. The ratio is the median of the iterations' own ratios: the
// disk of a shared machine stalls now and then, and one stall would otherwise decide it.
template <typename Op, typename Reference>
void measure(benchmark::State& state, Op op, Reference reference)
{
    Fixture& f = fixture();
    std::vector<double> ratios;
    auto timed = [](auto&& run) {
        ::sync();
        const auto t = std::chrono::steady_clock::now();
        run();
        return seconds(t);
    };
    for (auto _ : state) {
        double o = 0, r = 0;
        if (ratios.size() % 2 == 0) {
            o = timed(op);
            r = timed([&] { reference(f.path); });
        } else {
            r = timed([&] { reference(f.path); });
            o = timed(op);
        }
        ratios.push_back(o / r);
        state.SetIterationTime(o);
    }
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    state.counters["ratio"] = n == 0 ? 0 : n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    state.counters["file_MB"] = double(f.size) / (1 << 20);
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    state.counters["maxrss_MB"] = double(u.ru_maxrss) / 1024;
}

void BM_PlainRead(benchmark::State& state)
{
    measure(state, [] { benchmark::DoNotOptimize(plainRead(fixture().path)); }, plainRead);
}

void BM_LoadList(benchmark::State& state)
{
    fixture(); // the data folder of the file, before the list names its working copy
    StudentList list{CertificateFile::workingCopy()};
    measure(state, [&] { list.bFunWczytajListeUczniow(); }, plainRead);
    if (list.count() != kStudents)
        state.SkipWithError("wrong list");
}

void BM_ReadLastStudent(benchmark::State& state)
{
    CurrentRecord r;
    bool ok = true;
    measure(state, [&] { ok = ok && CertificateFile::workingCopy().bFunWczytajDaneUcznia(keyOf(kStudents - 1), r); }, plainRead);
    if (!ok)
        state.SkipWithError("not found");
}

void BM_ExistenceCheck(benchmark::State& state)
{
    bool found = true;
    measure(state, [&] { found = found && CertificateFile::workingCopy().bFunSprawdzCzyInstnieje(keyOf(kStudents - 1)); }, plainRead);
    if (!found)
        state.SkipWithError("not found");
}

void BM_ReplaceRecord(benchmark::State& state)
{
    // The middle student each time: it moves to the end, the file keeps its size.
    static const CurrentRecord record = filledRecord(kStudents / 2);
    bool ok = true;
    measure(state, [&] { ok = ok && CertificateFile::workingCopy().replaceRecord(keyOf(kStudents / 2), keyOf(kStudents / 2), record); },
            plainReadWrite);
    if (!ok)
        state.SkipWithError("replace failed");
}

void BM_DeleteRecord(benchmark::State& state)
{
    static const CurrentRecord record = filledRecord(kStudents / 3);
    bool ok = true;
    measure(state,
            [&] {
                ok = ok && CertificateFile::workingCopy().bFunUsunDaneUcznia(keyOf(kStudents / 3));
                ok = ok && CertificateFile::workingCopy().bFunDopiszDaneUcznia(keyOf(kStudents / 3), record); // put back, small next to the pass
            },
            plainReadWrite);
    if (!ok)
        state.SkipWithError("delete failed");
}

} // namespace

BENCHMARK(BM_PlainRead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadList)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadLastStudent)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ExistenceCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
// A rewrite writes and syncs the whole file: enough turns that the median holds still.
BENCHMARK(BM_ReplaceRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(BM_DeleteRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
