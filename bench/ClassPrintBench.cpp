// A whole class's certificate (two pages a student) exported to one PDF through the code of
// "telmora-cli pdf" (the list's keys, ClassDocuments, the PDF writer), beside drawing the same
// texts in the same fonts into a QPdfWriter with plain QPainter::drawText calls, in the same
// run: "ratio" is export time over plain time. BM_CliPeakMemory runs telmora-cli pdf on
// generated classes and reads its peak memory (max RSS).
#include "editors/Document.h"
#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "records/CurrentRecord.h"
#include "printing/ClassPrint.h"
#include "rendering/PageRenderer.h"
#include "printing/PrintJob.h"
#include "rendering/RecordingSurface.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

QByteArray keyOf(int i)
{
    return platform::toCp1250(u"Żółkiewska"_qs + QString::number(i) + u" Małgorzata"_qs + QString::number(i % 97));
}

// A student with the personal data and every field of the certificate filled with Polish
// text of a usual length.
CurrentRecord student(int i)
{
    CurrentRecord r;
    Document& s = r.student;
    for (int f = 0; f < s.schema().fields.size(); ++f)
        s.setTextAt(f, platform::toCp1250(u"Gdańsk-Śródmieście "_qs + QString::number(i)));
    r.student.StudentKey = keyOf(i);
    Document& d = r.document(DocumentTable::Koniec);
    for (int f = 0; f < d.schema().fields.size(); ++f) {
        const QByteArray text = platform::toCp1250(u"zażółć gęślą "_qs + QString::number(f) + u'/' + QString::number(i));
        if (d.schema().fields[f].kind == FieldKind::Memo)
            d.setLinesAt(f, {text, text + " dalej"});
        else
            d.setTextAt(f, text);
    }
    return r;
}

struct ClassSetup {
    QTemporaryDir dir;
    std::map<int, QString> files; // students -> class file

    ClassSetup()
    {
        useFolder();
        makeDataFolder(); // as start-up does
        const QString data = dir.path() + "/Zelvor-Telmora";
        QDir().mkpath(data + "/kalibracja");
        QDir().mkpath(data + "/grafika");
        for (const char* file : {"kalibracja/kalibracja_telmora_koniec.set", "grafika/m_p.bmp", "grafika/orzel.emf"})
            QFile::copy(strFunSciezkaProgramu() + '/' + file, data + '/' + file);
    }
    void useFolder() { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    const QString& classFile(int students)
    {
        QString& path = files[students];
        if (path.isEmpty()) {
            path = dir.path() + QStringLiteral("/klasa%1.tlmr").arg(students);
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            for (int i = 0; i < students; ++i)
                out.write(student(i).recordBytes(keyOf(i)));
        }
        return path;
    }
};

ClassSetup& setup()
{
    static ClassSetup s;
    s.useFolder();
    return s;
}

double since(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The texts a page of a few different students carries, as the renderer draws them.
struct PageTexts {
    QList<DrawOp> pages[2];
};
QList<PageTexts> sampleTexts(int count)
{
    QList<PageTexts> out;
    RenderOptions options;
    options.PrintingMode = true;
    for (int i = 0; i < count; ++i) {
        RecordingPages pages;
        vFunRysujSwiadectwo("TFKoniec", student(i).document(DocumentTable::Koniec), options, pages);
        PageTexts t;
        for (int n = 0; n < 2; ++n)
            for (const DrawOp& op : pages.recorded(n + 1).ops()) {
                if (op.kind == DrawOp::Text || op.kind == DrawOp::TextAt)
                    t.pages[n].append(op);
                // A row of dots: each dot a text of its own, as plain drawing draws it.
                for (qsizetype k = 0; op.kind == DrawOp::TextRow && k < op.row.size(); ++k) {
                    DrawOp dot = op;
                    dot.kind = DrawOp::TextAt;
                    dot.from = op.row[k];
                    t.pages[n].append(dot);
                }
            }
        out.append(t);
    }
    return out;
}

// The same texts, same fonts, drawn with plain drawText calls on A4 pages at 1200 dpi.
void plainPdf(const QString& path, const QList<PageTexts>& texts, int students)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    QPainter painter(&writer);
    // Page units (885 x 1314 across A4) onto the device.
    painter.scale(writer.width() / 885.0, writer.height() / 1314.0);
    bool first = true;
    for (int i = 0; i < students; ++i) {
        for (const QList<DrawOp>& ops : texts[i % texts.size()].pages) {
            if (!first)
                writer.newPage();
            first = false;
            for (const DrawOp& op : ops) {
                painter.setFont(op.font);
                if (op.kind == DrawOp::Text)
                    painter.drawText(op.box.rect(), op.flags, op.text);
                else
                    painter.drawText(op.from, op.text);
            }
        }
    }
}

void BM_ClassCertificateToOnePdf(benchmark::State& bm)
{
    const int students = int(bm.range(0));
    ClassSetup& s = setup();
    const QString file = s.classFile(students);
    const QList<PageTexts> texts = sampleTexts(10);
    const QString exported = s.dir.path() + "/klasa.pdf";
    const QString plain = s.dir.path() + "/samo.pdf";
    double exportTime = 0, plainTime = 0;
    for (auto _ : bm) {
        auto t = std::chrono::steady_clock::now();
        QList<ClassStudent> everyone;
        readClassInTreeOrder(file, everyone);
        PdfDevice device(exported);
        ClassDocuments documents(file, everyone, DocumentTable::Koniec, RenderOptions());
        // The whole sheet, as without a preset.
        if (!printDocuments(device, documents, {5, 205, 0, 297, 5, 205, 0, 297}, true).complete)
            bm.SkipWithError("the export failed");
        const double e = since(t);
        exportTime += e;
        bm.SetIterationTime(e);

        t = std::chrono::steady_clock::now();
        plainPdf(plain, texts, students);
        plainTime += since(t);
    }
    const double pages = 2.0 * students * bm.iterations();
    bm.counters["pages_per_s"] = pages / exportTime;
    bm.counters["plain_pages_per_s"] = pages / plainTime;
    bm.counters["ratio"] = exportTime / plainTime;
    bm.counters["pdf_MB"] = double(QFile(exported).size()) / (1 << 20);
}
BENCHMARK(BM_ClassCertificateToOnePdf)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// telmora-cli pdf on a class of the given size, as a child of /usr/bin/time -v, which reads
// the tool's own peak memory. (A child forked straight from this process would count this
// process's memory copied at the fork into its peak.)
void BM_CliPeakMemory(benchmark::State& bm)
{
    const int students = int(bm.range(0));
    ClassSetup& s = setup();
    const QString file = s.classFile(students);
    double maxrssMB = 0;
    for (auto _ : bm) {
        QProcess time;
        time.start(QStringLiteral("/usr/bin/time"),
                   {"-v", QStringLiteral(TELMORA_CLI_PATH), "pdf", file, "--document", u"MEN-I/33/2 ukończenie szkoły"_qs,
                    "-o", s.dir.path() + "/cli.pdf"});
        time.waitForFinished(-1);
        const QString report = QString::fromUtf8(time.readAllStandardError());
        if (time.exitCode() != 0)
            bm.SkipWithError("telmora-cli pdf failed");
        static const QRegularExpression peak(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"));
        const QRegularExpressionMatch m = peak.match(report);
        if (!m.hasMatch())
            bm.SkipWithError("no peak memory in the report of /usr/bin/time (package \"time\")");
        maxrssMB = std::max(maxrssMB, m.captured(1).toDouble() / 1024);
    }
    bm.counters["maxrss_MB"] = maxrssMB;
    bm.counters["file_MB"] = double(QFile(file).size()) / (1 << 20);
}
BENCHMARK(BM_CliPeakMemory)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
