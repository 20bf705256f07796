#include "../rendering/RenderingFakes.h"
#include "PlacedTexts.h"
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "program/Settings.h"
#include "rendering/PageRenderer.h"
#include "rendering/RenderOptions.h"
#include "ui/PrintDialog.h"

#ifndef _WIN32
#include "PrivateCups.h"
#endif

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

QByteArray presets() { return readFile(mainDataDir() + "/marginesy.set"); }

struct PrintDialog : ::testing::Test {
    DocumentPages composed;
    std::unique_ptr<TFDrukuj> dialog;

    void SetUp() override
    {
        installShippedData();
        provisionDataFolder();
    }
    void open(const QByteArray& presetFile, const QString& chosen)
    {
        writeFile(mainDataDir() + "/marginesy.set", presetFile);
        bFunZapiszDanaDoPlikuUstawien(kMarginPresetTag, chosen);
        dialog = std::make_unique<TFDrukuj>();
        // Showing fills the printers and the presets.
        dialog->show();
    }
    QStringList values() const
    {
        QStringList out;
        for (int i = 0; i < 8; ++i)
            out << dialog->edit(i)->text();
        return out;
    }
    void click(const char* name) { QTest::mouseClick(dialog->findChild<QAbstractButton*>(name), Qt::LeftButton); }
    void composeCertificate()
    {
        composed = composePlacedTextsCertificate();
        TFDrukuj::Job job;
        RenderOptions options;
        options.PrintingMode = true;
        job.documents = std::make_shared<ComposedDocument>("TFKoniec", options, composed);
        dialog->setJob(job);
    }
    void choosePrinter(const QString& name)
    {
        const int i = dialog->printers()->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        choose(dialog->printers(), i);
    }
};

const QByteArray kTwoPresets = "<A>1,2,3,4,5,6,7,8\r\n<B>12,190,8,280,3,207,-2,300\r\n";

} // namespace

TEST_F(PrintDialog, ControlsAreAsTabled)
{
    open(kTwoPresets, "B");
    EXPECT_EQ(dialog->windowTitle(), "Drukowanie");
    const QList<QPair<const char*, QString>> texts = {
        {"ZapiszButton", "Zapisz jako nowe ustawienia"}, {"BitBtn1", "Zapisz edycje ustawień"},
        {"BitBtn2", "Usuń ustawienia"}, {"ResetButton", "Przywróć oryginalne ustawienia"},
        {"PomocButton", "Pomoc"}, {"DrukujButton", "Drukuj"}, {"AnulujButton", "Anuluj"},
        {"WydrukProbnyButton", "Wydruk próbny"}, {"DuplexCheck", "Drukuj w trybie duplex"}};
    for (const auto& [name, text] : texts) {
        auto* b = dialog->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->text(), text) << name;
    }
    EXPECT_FALSE(dialog->duplex()->isChecked());
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(dialog->edit(i)->isReadOnly());
        EXPECT_FALSE(dialog->edit(i)->isEnabled());
    }
    for (int n = 1; n <= 16; ++n)
        EXPECT_TRUE(dialog->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(n)));
    // "Plik PDF" always ends the printer list.
    EXPECT_EQ(dialog->printers()->itemText(dialog->printers()->count() - 1), "Plik PDF");
    dialog->grab().save(root() + "/dialog.png");
}

TEST_F(PrintDialog, ShowingSelectsTheStoredPresetOrTheFirst)
{
    open(kTwoPresets, "B");
    EXPECT_EQ(dialog->presets()->count(), 2);
    EXPECT_EQ(dialog->presets()->currentText(), "B");
    EXPECT_EQ(values(), (QStringList{"12", "190", "8", "280", "3", "207", "-2", "300"}));

    open(kTwoPresets, "nieznane");
    EXPECT_EQ(dialog->presets()->currentText(), "A");
    EXPECT_EQ(values(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kMarginPresetTag), "A");

    // An empty file: an empty list, the values stay.
    open("", "A");
    EXPECT_EQ(dialog->presets()->count(), 0);
    EXPECT_EQ(values(), (QStringList{"0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(PrintDialog, SaveAsNewSaveEditsDeleteAndRestore)
{
    open(kTwoPresets, "A");
    click("SpeedButton3"); // page 1 down: top 4, bottom 5
    messages().setNextInput("C");
    click("ZapiszButton");
    EXPECT_EQ(presets(), kTwoPresets + "<C>1,2,4,5,5,6,7,8\r\n");
    // The new preset is the chosen one, with the values it was saved from, and is stored as chosen.
    EXPECT_EQ(dialog->presets()->count(), 3);
    EXPECT_EQ(dialog->presets()->currentText(), "C");
    EXPECT_EQ(values()[2], "4");
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kMarginPresetTag), "C");
    open(presets(), "A"); // the rest goes on from A

    // An existing name writes nothing; a name the file cannot hold is refused.
    for (const char* name : {"B", "x>y", "", "a,b"}) {
        messages().setNextInput(QString::fromUtf8(name));
        click("ZapiszButton");
    }
    EXPECT_EQ(presets(), kTwoPresets + "<C>1,2,4,5,5,6,7,8\r\n");
    EXPECT_EQ(messages().texts().filter("Nazwa ustawień nie może").size(), 3);
    EXPECT_EQ(messages().shown().last().caption, "Nowe ustawienia");

    // Save edits: A's line moves to the end with the values shown.
    click("SpeedButton9"); // page 1 wider: refused with the left edge at 1
    click("SpeedButton4"); // page 1 right: left 2, right 3
    click("BitBtn1");
    EXPECT_EQ(presets(), "<B>12,190,8,280,3,207,-2,300\r\n<C>1,2,4,5,5,6,7,8\r\n<A>2,3,3,4,5,6,7,8\r\n");

    // Delete: no question; the list then selects its first item.
    click("BitBtn2");
    EXPECT_EQ(presets(), "<B>12,190,8,280,3,207,-2,300\r\n<C>1,2,4,5,5,6,7,8\r\n");
    EXPECT_EQ(dialog->presets()->currentText(), "B");

    click("ResetButton");
    EXPECT_EQ(presets(), "<A4 standardowe>5,205,0,297,5,205,0,297\r\n");
    EXPECT_EQ(dialog->presets()->currentText(), "A4 standardowe");
    EXPECT_EQ(values(), (QStringList{"5", "205", "0", "297", "5", "205", "0", "297"}));
}

TEST_F(PrintDialog, PdfFileHoldsBothPagesWhereThePresetPutsThem)
{
    open(kTwoPresets, "B");
    composeCertificate();
    choosePrinter("Plik PDF");
    // Cancelling the file name prints nothing and keeps the dialog open.
    dialog->show();
    messages().setNextFileName("");
    click("DrukujButton");
    EXPECT_TRUE(dialog->isVisible());
    const QString pdf = root() + "/swiadectwo.pdf";
    messages().setNextFileName(pdf);
    click("DrukujButton");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->printed());
    EXPECT_EQ(messages().fileDialogs().last().defaultSuffix, "pdf");
    const PdfText text = readPdfText(pdf);
    EXPECT_EQ(text.pages, 2);
    expectPlacedTexts(text, {12, 190, 8, 280, 3, 207, -2, 300});
    // No turn-over prompt for a file, and the page pictures are as composed.
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(PrintDialog, PresetValueThatIsNotAWholeNumberPrintsNothing)
{
    open(cp1250Lines("<Zły>5,205,0,297,5,20.5,0,297\n"), "Zły");
    composeCertificate();
    choosePrinter("Plik PDF");
    messages().setNextFileName(root() + "/nic.pdf");
    click("DrukujButton");
    EXPECT_FALSE(dialog->printed());
    EXPECT_FALSE(QFile::exists(root() + "/nic.pdf"));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().texts()[0].contains("\"Zły\""));
    EXPECT_TRUE(messages().texts()[0].contains("\"20.5\""));
}

TEST_F(PrintDialog, CalibrationPageOutlinesEveryObjectWithItsName)
{
    open(kTwoPresets, "B");
    composeCertificate();
    choosePrinter("Plik PDF");
    const QString pdf = root() + "/proba.pdf";
    messages().setNextFileName(pdf);
    click("WydrukProbnyButton");
    const PdfText text = readPdfText(pdf);
    EXPECT_EQ(text.pages, 2);
    // Names in small type at their boxes; rulers numbered in millimetres of the paper.
    EXPECT_EQ(text.on(1, "ZMIENNA_Lewy_STR1_DATA_EDIT").size(), 1);
    EXPECT_EQ(text.on(2, "STALY_Tytul_STR2_DATA_LABEL").size(), 1);
    EXPECT_EQ(text.on(1, "22").size(), 1); // 10 mm from the left edge at 12 mm
    EXPECT_EQ(text.on(2, "13").size(), 1); // 10 mm from the left edge at 3 mm
    const QList<PdfWord> name = text.on(1, "ZMIENNA_Lewy_STR1_DATA_EDIT");
    ASSERT_EQ(name.size(), 1);
    EXPECT_NEAR(name[0].xMin, 12 + (100 + 2) * 178.0 / 885, 0.1);
    // The pages of the document are untouched.
    EXPECT_FALSE(composed.recorded(1).ops().isEmpty());
    // The calibration page leaves the dialog open for "Drukuj".
    EXPECT_TRUE(dialog->isVisible());
}

// On the shipped layouts the boxes are labelled as a person reads them, each label inside
// its own box: no two words of the page overlap.
TEST_F(PrintDialog, CalibrationPageLabelsEveryBoxReadablyWithoutOverlaps)
{
    open(kTwoPresets, "B");
    for (const char* form : {"TFKoniec", "TFArkuszStr2"}) {
        SCOPED_TRACE(form);
        TFDrukuj::Job job;
        RenderOptions options;
        options.PrintingMode = true;
        job.documents = std::make_shared<ComposedDocument>(form, options, DocumentPages());
        dialog->setJob(job);
        choosePrinter("Plik PDF");
        const QString pdf = root() + "/proba_" + form + ".pdf";
        messages().setNextFileName(pdf);
        click("WydrukProbnyButton");
        const PdfText text = readPdfText(pdf);
        ASSERT_TRUE(text.ok);
        ASSERT_GT(text.words.size(), 100);
        int overlaps = 0;
        for (int i = 0; i < text.words.size(); ++i)
            for (int j = i + 1; j < text.words.size(); ++j) {
                const PdfWord &a = text.words[i], &b = text.words[j];
                const double tolerance = 0.05;
                if (a.page == b.page && a.xMin < b.xMax - tolerance && b.xMin < a.xMax - tolerance
                    && a.yMin < b.yMax - tolerance && b.yMin < a.yMax - tolerance && overlaps++ < 5)
                    ADD_FAILURE() << a.text.toStdString() << " over " << b.text.toStdString() << " on page " << a.page;
            }
        EXPECT_EQ(overlaps, 0);
    }
    // The certificate's PESEL box: its readable name inside it. Stored names stand only
    // where there is room: beside some labels, not beside all.
    const PdfText text = readPdfText(root() + "/proba_TFKoniec.pdf");
    const QList<PdfWord> pesel = text.on(1, "PESEL");
    ASSERT_FALSE(pesel.isEmpty());
    bool inBox = false;
    for (const PdfWord& w : pesel)
        inBox = inBox || (w.xMin >= 12 + 292 * 178.0 / 885 && w.xMax <= 12 + 592 * 178.0 / 885
                          && w.yMin >= 8 + 443 * 272.0 / 1314 && w.yMax <= 8 + 465 * 272.0 / 1314 + 0.1);
    EXPECT_TRUE(inBox);
    int stored = 0;
    for (const PdfWord& w : text.words)
        stored += w.text.startsWith("ZMIENNA_") || w.text.startsWith("STALY_");
    EXPECT_GT(stored, 10);
    EXPECT_LT(stored, 150); // of about 200 objects of the certificate's two pages
    const QString keep = qEnvironmentVariable("TELMORA_CALIBRATION_PDF");
    if (!keep.isEmpty())
        QFile::copy(root() + "/proba_TFKoniec.pdf", keep);
    EXPECT_FALSE(text.on(1, "(orzeł)").isEmpty());
    EXPECT_FALSE(text.on(1, "GRAFIKA:").isEmpty()); // the emblem's box is tall: both names
}

#ifndef _WIN32
// A private CUPS scheduler with a file queue: what the queue receives is checked.
struct CupsPrinting : PrintDialog {
    std::unique_ptr<PrivateCups> cups;
    void SetUp() override
    {
        PrintDialog::SetUp();
        cups = std::make_unique<PrivateCups>();
        ASSERT_TRUE(cups->ready());
        ASSERT_TRUE(cups->addQueue("telmora_test"));
        open(kTwoPresets, "B");
        composeCertificate();
        choosePrinter("telmora_test");
    }
};

TEST_F(CupsPrinting, CertificateWithDuplexIsOneTwoSidedJobOfTwoPages)
{
    dialog->duplex()->setChecked(true);
    click("DrukujButton");
    EXPECT_TRUE(dialog->printed());
    EXPECT_TRUE(messages().shown().isEmpty());
    const QList<PrivateCups::Job> jobs = cups->waitForCompleted("telmora_test", 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].state, "completed");
    EXPECT_EQ(jobs[0].sides, "two-sided-long-edge");
    const PdfText text = readPdfText(cups->spoolFile(jobs[0].id));
    EXPECT_EQ(text.pages, 2);
    expectPlacedTexts(text, {12, 190, 8, 280, 3, 207, -2, 300});
}

TEST_F(CupsPrinting, CertificateWithoutDuplexIsTwoOneSidedJobsAroundThePrompt)
{
    click("DrukujButton");
    EXPECT_TRUE(dialog->printed());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].caption, "Alert");
    const QList<PrivateCups::Job> jobs = cups->waitForCompleted("telmora_test", 2);
    ASSERT_EQ(jobs.size(), 2);
    for (const PrivateCups::Job& job : jobs)
        EXPECT_EQ(job.sides, "one-sided");
    const PdfText front = readPdfText(cups->spoolFile(jobs[0].id));
    const PdfText back = readPdfText(cups->spoolFile(jobs[1].id));
    EXPECT_EQ(front.pages, 1);
    EXPECT_EQ(back.pages, 1);
    EXPECT_EQ(front.on(1, "Zażółć").size(), 1);
    EXPECT_EQ(back.on(1, "Strona").size(), 1);
}

TEST_F(CupsPrinting, StoppedOrVanishedPrinterGivesAMessageAndNoJob)
{
    cups->tool("cupsdisable", {"telmora_test"});
    click("DrukujButton");
    EXPECT_FALSE(dialog->printed());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().texts()[0].contains("telmora_test"));
    EXPECT_TRUE(messages().texts()[0].contains("zatrzymana"));
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);

    messages().clear();
    cups->tool("cupsenable", {"telmora_test"});
    cups->tool("lpadmin", {"-x", "telmora_test"});
    click("DrukujButton");
    EXPECT_FALSE(dialog->printed());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().texts()[0].contains("nie jest dostępna"));
    EXPECT_TRUE(cups->jobs("telmora_test").isEmpty());
}
#else
// Windows lists its own printers. Under Wine they are CUPS queues: tools/windows/run-tests.sh
// sets one up (a PostScript printer whose driver offers duplex) and names it in
// TELMORA_TEST_PRINTER, with the files it received in TELMORA_TEST_PRINTER_SPOOL.
struct WindowsPrinting : PrintDialog {
    QString queue;
    QDir spool;
    qsizetype before = 0;
    void SetUp() override
    {
        queue = qEnvironmentVariable("TELMORA_TEST_PRINTER");
        if (queue.isEmpty())
            GTEST_SKIP() << "no test printer (tools/windows/run-tests.sh sets one up)";
        PrintDialog::SetUp();
        spool.setPath(qEnvironmentVariable("TELMORA_TEST_PRINTER_SPOOL"));
        before = jobFiles().size();
        open(kTwoPresets, "B");
        composeCertificate();
        choosePrinter(queue);
    }
    QStringList jobFiles() const { return spool.entryList({"d*"}, QDir::Files, QDir::Name); }
    // The PostScript of the jobs this test sent, once count of them have arrived.
    QList<QByteArray> newJobs(qsizetype count) const
    {
        QElapsedTimer waited;
        waited.start();
        while (jobFiles().size() < before + count && waited.elapsed() < 30000)
            QTest::qWait(100);
        QList<QByteArray> jobs;
        for (const QString& name : jobFiles().mid(before))
            jobs << readFile(spool.filePath(name));
        return jobs;
    }
};

TEST_F(WindowsPrinting, ACertificateWithDuplexIsOneTwoSidedJobOfTwoPages)
{
    dialog->duplex()->setChecked(true);
    click("DrukujButton");
    EXPECT_TRUE(dialog->printed());
    EXPECT_TRUE(messages().shown().isEmpty());
    const QList<QByteArray> jobs = newJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].contains("<</Duplex true/Tumble false>>setpagedevice"));
    EXPECT_TRUE(jobs[0].contains("%%Pages: 2"));
}

TEST_F(WindowsPrinting, ACertificateWithoutDuplexIsTwoOneSidedJobsAroundThePrompt)
{
    click("DrukujButton");
    EXPECT_TRUE(dialog->printed());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].caption, "Alert");
    const QList<QByteArray> jobs = newJobs(2);
    ASSERT_EQ(jobs.size(), 2);
    for (const QByteArray& job : jobs) {
        EXPECT_FALSE(job.contains("/Duplex true"));
        EXPECT_TRUE(job.contains("%%Pages: 1"));
    }
}
#endif
