// The register end to end: a class printed into a PDF with numbered blanks, a blank marked
// spoiled and reprinted, the CSV for a spreadsheet, telmora-cli's listing, and SIGKILLs
// during the command line's class print.
#include "TestEnvironment.h"

#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "printing/ClassPrint.h"
#include "printing/PrintJob.h"
#include "program/DataFolder.h"
#include "register/PrintRecording.h"
#include "register/PrintRegister.h"
#include "register/RegisterTable.h"
#include "rendering/RenderOptions.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <random>

using namespace testenv;

namespace {

const QString kExample = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");
const QString kCertificate = u"MEN-I/33/2 ukończenie szkoły"_qs;

struct Register : ::testing::Test {
    QList<ClassStudent> all;
    void SetUp() override
    {
        installShippedData();
        provisionDataFolder();
        ASSERT_TRUE(readClassInTreeOrder(kExample, all));
    }
    // Prints students into pdf as the print dialog does, and records the print.
    PrintOutcome print(const QList<ClassStudent>& students, const QString& pdf, const QString& first, int reprintOf = 0)
    {
        ClassDocuments documents(kExample, students, DocumentTable::Koniec, RenderOptions());
        PdfDevice device(pdf);
        const PrintOutcome outcome = printDocuments(device, documents, {12, 190, 8, 280, 3, 207, -2, 300}, true);
        PrintedJob job;
        job.certificateFile = kExample;
        job.document = kCertificate;
        job.pages = 2;
        job.toPdf = true;
        job.target = pdf;
        job.preset = "Moje";
        job.firstBlank = parseBlankNumber(first);
        job.reprintOf = reprintOf;
        QList<PrintedStudent> printed;
        for (const ClassStudent& s : students)
            printed.append({platform::fromCp1250(s.key), s.position});
        EXPECT_EQ(recordPrint(PrintRegister::ofDataFolder(), job, printed, outcome), "");
        return outcome;
    }
};

} // namespace

// A class of eight printed to "Plik PDF" from "AB 0000100": eight lines numbered 100 to 107
// in tree order; one marked spoiled with a reason and reprinted on 108; the CSV holds ten
// lines with Polish letters; telmora-cli lists the same lines and writes the same CSV.
TEST_F(Register, ClassNumberedSpoiledReprintedExportedAndListedAlike)
{
    ASSERT_EQ(all.size(), 8);
    ASSERT_TRUE(print(all, root() + "/klasa.pdf", "AB 0000100").complete);
    const PrintRegister reg = PrintRegister::ofDataFolder();
    QList<RegisterLine> lines;
    ASSERT_TRUE(reg.read(lines));
    ASSERT_EQ(lines.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i].student, platform::fromCp1250(all[i].key));
        EXPECT_EQ(lines[i].blank, QStringLiteral("AB 00001%1").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(lines[i].result, PrintResult::Sent);
        EXPECT_EQ(lines[i].certificateFile, kExample);
    }

    ASSERT_EQ(recordSpoiled(reg, 3, u"zacięty papier w drukarce"_qs), "");
    ASSERT_TRUE(print({all[2]}, root() + "/ponownie.pdf", "AB 0000108", 3).complete);
    ASSERT_TRUE(reg.read(lines));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[2].spoiledReason, u"zacięty papier w drukarce"_qs);
    EXPECT_EQ(lines[2].reprintedOn, 10);
    EXPECT_EQ(lines[9].blank, "AB 0000108");
    EXPECT_EQ(lines[9].reprintOf, 3);
    EXPECT_EQ(lines[9].student, lines[2].student);

    RegisterFilter filter;
    filter.certificateFile = kExample;
    const QList<const RegisterLine*> shown = queryRegister(lines, filter);
    const QString csv = root() + "/rejestr.csv";
    ASSERT_TRUE(writeRegisterCsv(csv, shown));
    const QByteArray bytes = readFile(csv);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_EQ(text.count("\r\n"), 10);
    EXPECT_TRUE(text.contains(u"Ćwiklińska Agnieszka"_qs));
    EXPECT_TRUE(text.contains(u"zacięty papier w drukarce"_qs));

    // The command line: the same lines through the same columns, and the same CSV.
    QString listed;
    ASSERT_EQ(cli({"register", kExample}, &listed), 0);
    QStringList expected;
    QStringList header;
    for (const RegisterColumn& c : registerColumns())
        header << c.title;
    expected << header.join('\t');
    for (const RegisterLine* l : shown) {
        QStringList cells;
        for (int c = 0; c < registerColumns().size(); ++c)
            cells << registerCell(*l, c);
        expected << cells.join('\t');
    }
    EXPECT_EQ(listed.split('\n', Qt::SkipEmptyParts), expected);
    ASSERT_EQ(cli({"register", kExample, "--csv", root() + "/cli.csv"}), 0);
    EXPECT_EQ(readFile(root() + "/cli.csv"), bytes);

    // Dates narrow it; another file has no lines; a bad date is a usage error.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    ASSERT_EQ(cli({"register", kExample, "--from", today, "--to", today}, &listed), 0);
    EXPECT_EQ(listed.split('\n', Qt::SkipEmptyParts).size(), 10);
    ASSERT_EQ(cli({"register", kExample, "--to", "2000-01-01"}, &listed), 0);
    EXPECT_EQ(listed.split('\n', Qt::SkipEmptyParts).size(), 1);
    ASSERT_EQ(cli({"register", root() + "/inny.tlmr"}, &listed), 0);
    EXPECT_EQ(listed.split('\n', Qt::SkipEmptyParts).size(), 1);
    EXPECT_EQ(cli({"register", kExample, "--from", "26.06.2026"}), 64);
    EXPECT_EQ(cli({"register"}), 64);
}

// telmora-cli pdf adds its lines, and a register that cannot be written stops nothing:
// the PDF is written, the tool says it once and logs it once, and exits 0.
TEST_F(Register, CommandLinePdfRecordsAndAnUnwritableRegisterStopsNothing)
{
    ASSERT_EQ(cli({"pdf", kExample, "--document", kCertificate, "-o", root() + "/a.pdf"}), 0);
    QList<RegisterLine> lines;
    ASSERT_TRUE(PrintRegister::ofDataFolder().read(lines));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0].target, root() + "/a.pdf");
    EXPECT_TRUE(lines[0].toPdf);
    EXPECT_EQ(lines[0].document, kCertificate);

    const QString path = dataFolder().printRegister();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    QString errors;
    ASSERT_EQ(cli({"pdf", kExample, "--document", kCertificate, "-o", root() + "/b.pdf"}, nullptr, &errors), 0);
    EXPECT_TRUE(QFile::exists(root() + "/b.pdf"));
    EXPECT_EQ(errors.count(u"Nie można zapisać rejestru wydruków"_qs), 1) << errors.toStdString();
    EXPECT_EQ(readFile(dataFolder().log()).count("rejestru"), 1);
}

// SIGKILL at random moments of a class print to PDF: the register holds only whole lines,
// a print's lines come all together, and the students named are those of a PDF that was
// put in place.
TEST_F(Register, KilledClassPrintsLeaveOnlyWholeLines)
{
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(cli({"pdf", kExample, "--document", kCertificate, "-o", root() + "/0.pdf"}), 0);
    const qint64 runMs = std::max<qint64>(timer.elapsed(), 50);
    std::mt19937 random(20261216);
    std::uniform_int_distribution<qint64> delay(0, runMs * 11 / 10);
    const int kills = 12;
    for (int k = 1; k <= kills; ++k) {
        QProcess p;
        p.start(QStringLiteral(TELMORA_CLI),
                {"pdf", kExample, "--document", kCertificate, "-o", root() + QStringLiteral("/%1.pdf").arg(k)});
        ASSERT_TRUE(p.waitForStarted());
        if (!p.waitForFinished(int(delay(random))))
            p.kill(); // SIGKILL
        p.waitForFinished();
    }
    QList<RegisterLine> lines;
    ASSERT_TRUE(PrintRegister::ofDataFolder().read(lines));
    ASSERT_EQ(lines.size() % 8, 0);
    for (int start = 0; start < lines.size(); start += 8) {
        const QString pdf = lines[start].target;
        EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        for (int i = 0; i < 8; ++i) {
            const RegisterLine& l = lines[start + i];
            ASSERT_EQ(l.kind, RegisterLine::Kind::Print) << l.damage.toStdString();
            EXPECT_EQ(l.target, pdf);
            EXPECT_EQ(l.student, platform::fromCp1250(all[i].key));
            EXPECT_EQ(l.result, PrintResult::Sent);
        }
    }
    EXPECT_GE(lines.size(), 8); // the first, unkilled run
}
