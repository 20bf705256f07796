// Import of 2,000 students from a CSV list, measured beside appending the same 2,000 records
// one by one with the record writer (what adding them in the student dialog would write), in
// the same run. Both start from the same working copy of 2,000 students. The "ratio" counter
// is the import's time over the appends'.
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentImport.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kRows = 2000;
constexpr int kExisting = 2000;

// A valid PESEL for row i: born 2001-2004, the check digit computed.
QString peselOf(int i)
{
    QString s = QStringLiteral("%1%2%3%4").arg(1 + i % 4, 2, 10, QChar(u'0')).arg(21 + i % 12, 2, 10, QChar(u'0'))
                    .arg(1 + i % 28, 2, 10, QChar(u'0')).arg(i % 10000, 4, 10, QChar(u'0'));
    static const int w[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int k = 0; k < 10; ++k)
        sum += (s[k].unicode() - u'0') * w[k];
    return s + QChar(u'0' + (10 - sum % 10) % 10);
}

QByteArray csvBytes()
{
    QString text = u"Nr w dzienniku;Nazwisko;Imię;Drugie imię;PESEL;Data urodzenia;Miejsce urodzenia;Województwo\r\n"_qs;
    for (int i = 0; i < kRows; ++i)
        text += u"%1;Żółkiewska-%2;Łucja;Anna;%3;;Gdańsk;pomorskie\r\n"_qs.arg(i + 1).arg(i).arg(peselOf(i));
    return platform::toCp1250(text);
}

struct Fixture {
    QTemporaryDir dir;
    QByteArray existing;
    QByteArray csv = csvBytes();
    Fixture()
    {
        CurrentRecord r;
        for (int i = 0; i < kExisting; ++i)
            existing += r.recordBytes("Istniejacy" + QByteArray::number(i) + " Jan");
    }
    void reset() const
    {
        QFile f(strFunSciezkaKopiiRoboczej());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(existing);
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

// The whole command behind "Importuj": read and check the list, then write.
bool importAll()
{
    StudentImport im;
    im.setBytes(fixture().csv);
    QSet<QByteArray> keys;
    if (!readExistingKeys(CertificateFile::workingCopy(), keys))
        return false;
    im.setExistingKeys(keys);
    int added = 0;
    return importStudents(CertificateFile::workingCopy(), im, added) && added == kRows;
}

// The same students appended one by one, as the student dialog writes them.
bool appendAll(const StudentImport& im)
{
    CurrentRecord r;
    static const char* controls[] = {studentfield::Imie,           studentfield::UrodzonyDnia, studentfield::Plec,
                                     studentfield::UrodzonyRok,    studentfield::UrodzonyMiasto,
                                     studentfield::UrodzonyWoj,    studentfield::NrDziennika,  studentfield::Nazwisko,
                                     studentfield::NrPesel};
    for (const ImportRow& row : im.rows()) {
        for (int f = 0; f < kStudentFieldCount; ++f)
            r.student.setText(controls[f], platform::toCp1250(row.values[f]));
        if (!CertificateFile::workingCopy().bFunDopiszDaneUcznia(row.key, r))
            return false;
    }
    return true;
}

void BM_ImportStudents(benchmark::State& state)
{
    Fixture& f = fixture();
    // A data folder of its own for this benchmark only; the others keep theirs.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", f.dir.path().toLocal8Bit());
    makeDataFolder();
    StudentImport prepared;
    prepared.setBytes(f.csv);
    double importTime = 0, appendTime = 0;
    bool ok = true;
    for (auto _ : state) {
        f.reset();
        auto t = std::chrono::steady_clock::now();
        ok = ok && importAll();
        const double i = seconds(t);
        f.reset();
        t = std::chrono::steady_clock::now();
        ok = ok && appendAll(prepared);
        appendTime += seconds(t);
        importTime += i;
        state.SetIterationTime(i);
    }
    if (!ok)
        state.SkipWithError("import or append failed");
    state.counters["ratio"] = importTime / appendTime;
    state.counters["append_ms"] = 1000 * appendTime / double(state.iterations());
    qputenv("XDG_DATA_HOME", oldHome);
}

} // namespace

// The appends sync once per record, so a few rounds are enough.
BENCHMARK(BM_ImportStudents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
