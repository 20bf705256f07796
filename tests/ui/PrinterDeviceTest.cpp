#include "TestEnvironment.h"
#include "ui/PrinterDevice.h"

#ifndef _WIN32
#include "PrivateCups.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QThread>
#include <gtest/gtest.h>

namespace {
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(100);
    }
    return true;
}
} // namespace

// A print the user cancels after some pages were drawn must reach no printer, and the
// printer must take the next job as usual. On Linux a private CUPS scheduler is the printer;
// on Windows (under Wine) the Windows print engine's jobs go through Wine's spooler to a
// CUPS queue that tools/windows/run-tests.sh sets up and names in TELMORA_TEST_PRINTER, with
// the files that queue received in TELMORA_TEST_PRINTER_SPOOL.
TEST(PrinterJob, ACancelledJobReachesNoPrinterAndTheNextOneDoes)
{
#ifdef _WIN32
    const QString queue = qEnvironmentVariable("TELMORA_TEST_PRINTER");
    const QString spool = qEnvironmentVariable("TELMORA_TEST_PRINTER_SPOOL");
    if (queue.isEmpty())
        GTEST_SKIP() << "no test printer (tools/windows/run-tests.sh sets one up)";
    // The data files the queue received (d<job>-001), beyond those of earlier tests: the
    // aborted job must add none.
    const auto jobFiles = [&] { return QDir(spool).entryList({"d*"}, QDir::Files, QDir::Name); };
    const qsizetype before = jobFiles().size();
    const auto received = [&] { return jobFiles().size() - before; };
    const auto oneJobWhole = [&] { return received() == 1; };
#else
    testenv::PrivateCups cups;
    ASSERT_TRUE(cups.ready());
    const QString queue = QStringLiteral("telmora_test");
    ASSERT_TRUE(cups.addQueue(queue));
    // CUPS keeps the aborted job, held and cancelled: it must never have been printed.
    const auto received = [&] {
        int completed = 0;
        for (const testenv::PrivateCups::Job& job : cups.jobs(queue))
            completed += job.state == QLatin1String("completed");
        return completed;
    };
    const auto oneJobWhole = [&] {
        const auto jobs = cups.jobs(queue);
        for (const testenv::PrivateCups::Job& job : jobs)
            if (job.state != QLatin1String("completed") && job.state != QLatin1String("canceled"))
                return false;
        return received() == 1;
    };
#endif
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    ASSERT_EQ(printer.printerName(), queue);
    {
        PrinterDevice device(printer);
        device.vFunUstawDrukarke(false);
        ASSERT_TRUE(device.beginJob()) << device.failure().toStdString();
        device.painter().drawText(QPointF(600, 600), QStringLiteral("Strona pierwsza"));
        ASSERT_TRUE(device.newPage()) << device.failure().toStdString();
        device.painter().drawText(QPointF(600, 600), QStringLiteral("Strona druga"));
        device.abortJob();
    }
    QThread::msleep(1000);
    EXPECT_EQ(received(), 0) << "the cancelled job reached the printer";
    {
        PrinterDevice device(printer);
        device.vFunUstawDrukarke(false);
        ASSERT_TRUE(device.beginJob()) << device.failure().toStdString();
        device.painter().drawText(QPointF(600, 600), QStringLiteral("Strona cała"));
        ASSERT_TRUE(device.endJob()) << device.failure().toStdString();
    }
    EXPECT_TRUE(waitFor(oneJobWhole, 30000)) << "received " << received() << " job(s), one expected";
#ifdef _WIN32
    // And nothing of the cancelled job came out with it.
    const QStringList files = jobFiles().mid(before);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(testenv::readFile(QDir(spool).filePath(files[0])).contains("%%Pages: 1"))
        << "the cancelled job's pages came out with the next job";
#endif
}
