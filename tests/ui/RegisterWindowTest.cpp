// The register through the windows: a class print with "Numer pierwszego druku", the
// window "Rejestr wydruków" marking a blank spoiled and printing it again, its exports, and
// a register that cannot be written.
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "register/PrintRegister.h"
#include "register/RegisterModel.h"
#include "ui/ClassPrintDialog.h"
#include "ui/MainWindow.h"
#include "ui/PrintDialog.h"
#include "ui/RegisterWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace testenv;

namespace {

const QString kExample = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");

struct RegisterWindowTest : ::testing::Test {
    std::unique_ptr<MainWindow> w;
    QString file;

    void SetUp() override
    {
        provisionDataFolder();
        file = root() + "/klasa.tlmr";
        ASSERT_TRUE(QFile::copy(kExample, file));
        w = std::make_unique<MainWindow>();
        w->vFunInicjalizujProgram();
        w->openCommandLineFile(file);
        ASSERT_EQ(w->fileState().CurrentFile, file);
        w->tree()->setCurrentItem(w->tree()->topLevelItem(0)->child(0));
        clickCurrentEntry(w->tree());
        messages().clear();
    }
    // The class print: every student, into pdf, from first (typed into the dialog).
    void printClass(const QString& pdf, const QString& first)
    {
        whenShown(w.get(), [this] { return w->findChild<ClassPrintDialog*>(); }, [](QWidget* d) {
            QTest::mouseClick(d->findChild<QPushButton*>("DalejButton"), Qt::LeftButton);
        });
        printIntoPdf(pdf, first);
        runCommand(w.get(), "DrukujDlaCalejKlasy1");
    }
    // In the print dialog once it shows: "Plik PDF", the first number (null: as it stands), "Drukuj".
    void printIntoPdf(const QString& pdf, const QString& first)
    {
        messages().setNextFileName(pdf);
        whenShown(w.get(), [this] { return static_cast<QWidget*>(w->printDialog()); }, [first](QWidget* d) {
            auto* dialog = static_cast<TFDrukuj*>(d);
            choose(dialog->printers(), dialog->printers()->findText(TFDrukuj::pdfEntry()));
            if (!first.isNull()) {
                dialog->firstBlank()->clear();
                QTest::keyClicks(dialog->firstBlank(), first);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("DrukujButton"), Qt::LeftButton);
        });
    }
    RegisterWindow* openRegister()
    {
        runCommand(w.get(), "RejestrWydrukow1");
        RegisterWindow* r = w->registerWindow();
        EXPECT_TRUE(r && r->isVisible());
        return r;
    }
    static void selectLine(RegisterWindow* r, int number)
    {
        for (int row = 0; row < r->model()->rowCount(); ++row)
            if (r->model()->line(row)->number == number)
                r->table()->selectRow(row);
    }
    static void click(RegisterWindow* r, const char* button)
    {
        QTest::mouseClick(r->findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

} // namespace

// A class of eight into "Plik PDF" from "AB 0000100": eight lines 100 to 107 in tree order;
// one marked spoiled (a reason is required) and printed again on the next blank, which the
// dialog already offers; the CSV holds ten lines with Polish letters, the PDF table is a PDF.
TEST_F(RegisterWindowTest, ClassNumberedSpoiledAndReprintedThroughTheWindows)
{
    printClass(root() + "/klasa.pdf", "AB 0000100");
    EXPECT_TRUE(QFile::exists(root() + "/klasa.pdf"));
    EXPECT_EQ(w->printDialog()->firstBlank()->text(), "AB 0000108");

    RegisterWindow* r = openRegister();
    ASSERT_EQ(r->model()->rowCount(), 8);
    for (int row = 0; row < 8; ++row) {
        const RegisterLine* l = r->model()->line(row);
        EXPECT_EQ(l->number, 8 - row); // newest first
        EXPECT_EQ(l->blank, QStringLiteral("AB 00001%1").arg(7 - row, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(l->student, platform::fromCp1250(w->students().key(7 - row))) << row;
        EXPECT_EQ(l->certificateFile, file);
        EXPECT_EQ(l->preset, w->printDialog()->presets()->currentText());
    }

    // Reprinting needs a spoiled blank, and marking one needs a reason.
    selectLine(r, 3);
    click(r, "DrukujPonownieButton");
    messages().setNextInput("   ");
    click(r, "OznaczZepsutyButton");
    const QString prompt =
        u"Powód zepsucia druku AB 0000102 (%1, MEN-I/33/2 ukończenie szkoły):"_qs.arg(r->model()->line(5)->student);
    ASSERT_EQ(messages().texts().size(), 3);
    EXPECT_TRUE(messages().texts()[0].startsWith(u"Ponownie drukuje się druk zepsuty"_qs));
    EXPECT_EQ(messages().texts()[1], prompt);
    EXPECT_EQ(messages().texts()[2], u"Podaj powód zepsucia druku. Druk nie został oznaczony."_qs);
    messages().clear();
    messages().setNextInput(u"zacięty papier"_qs);
    click(r, "OznaczZepsutyButton");
    EXPECT_EQ(messages().texts(), QStringList{prompt});
    messages().clear();
    ASSERT_EQ(r->model()->rowCount(), 8);
    EXPECT_EQ(r->model()->line(5)->spoiledReason, u"zacięty papier"_qs);

    selectLine(r, 3);
    printIntoPdf(root() + "/ponownie.pdf", QString()); // the number the dialog offers
    click(r, "DrukujPonownieButton");
    EXPECT_TRUE(QFile::exists(root() + "/ponownie.pdf"));
    ASSERT_EQ(r->model()->rowCount(), 9);
    const RegisterLine* again = r->model()->line(0);
    EXPECT_EQ(again->number, 10);
    EXPECT_EQ(again->blank, "AB 0000108");
    EXPECT_EQ(again->reprintOf, 3);
    EXPECT_EQ(again->student, r->model()->line(6)->student);
    EXPECT_EQ(r->model()->line(6)->reprintedOn, 10);

    messages().setNextFileName(root() + "/rejestr.csv");
    click(r, "EksportCsvButton");
    const QByteArray csv = readFile(root() + "/rejestr.csv");
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(csv.count("\r\n"), 10);
    EXPECT_TRUE(QString::fromUtf8(csv).contains(u"zacięty papier"_qs));
    messages().setNextFileName(root() + "/rejestr.pdf");
    click(r, "EksportPdfButton");
    EXPECT_TRUE(readFile(root() + "/rejestr.pdf").startsWith("%PDF"));
    EXPECT_TRUE(messages().shown().isEmpty());

    // The filters narrow the table: a student's part of a name, the outcome.
    r->studentFilter()->setText(again->student.toLower());
    EXPECT_EQ(r->model()->rowCount(), 2);
    r->studentFilter()->clear();
    choose(r->shownFilter(), r->shownFilter()->findText("zepsute"));
    EXPECT_EQ(r->model()->rowCount(), 1);
}

// A number that is not a series and number is refused before anything is printed; an
// empty field prints and records no number.
TEST_F(RegisterWindowTest, BlankNumberIsCheckedAndOptional)
{
    whenShown(w.get(), [this] { return static_cast<QWidget*>(w->printDialog()); }, [](QWidget* d) {
        auto* dialog = static_cast<TFDrukuj*>(d);
        choose(dialog->printers(), dialog->printers()->findText(TFDrukuj::pdfEntry()));
        QTest::keyClicks(dialog->firstBlank(), "0012345");
        QTest::mouseClick(dialog->findChild<QPushButton*>("DrukujButton"), Qt::LeftButton);
        dialog->reject();
    });
    runCommand(w.get(), "Drukujwybranewiadectwo1");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].caption, "Numer pierwszego druku");
    EXPECT_TRUE(messages().texts()[0].contains("\"AB 0012345\""));
    EXPECT_FALSE(QFile::exists(dataFolder().printRegister()));

    messages().clear();
    printIntoPdf(root() + "/jeden.pdf", "");
    runCommand(w.get(), "Drukujwybranewiadectwo1");
    QList<RegisterLine> lines;
    ASSERT_TRUE(PrintRegister::ofDataFolder().read(lines));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].blank, "");
    EXPECT_EQ(lines[0].pages, 2);
    EXPECT_EQ(lines[0].target, root() + "/jeden.pdf");
    EXPECT_EQ(lines[0].student, platform::fromCp1250(w->students().key(0)));
}

// A register that cannot be written stops nothing: the PDF is written, the status bar
// says so once, nothing is asked.
TEST_F(RegisterWindowTest, AnUnwritableRegisterStopsNoPrint)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder().printRegister()));
    printClass(root() + "/klasa.pdf", "AB 0000100");
    EXPECT_TRUE(QFile::exists(root() + "/klasa.pdf"));
    EXPECT_TRUE(messages().shown().isEmpty());
    auto* label = w->findChild<QLabel*>("RejestrStatusLabel");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().startsWith(u"Nie można zapisać rejestru wydruków"_qs));
    EXPECT_EQ(readFile(dataFolder().log()).count("rejestru"), 1);
}
