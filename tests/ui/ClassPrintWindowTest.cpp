// "Drukuj dla całej klasy..." driven through the windows as a user does it: the student
// chooser, the print dialog, the progress dialog; what reaches the PDF file or the printer
// queue is read back.
#include "PdfWords.h"
#include "PrivateCups.h"
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "ui/ClassPrintDialog.h"
#include "ui/MainWindow.h"
#include "ui/PrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace testenv;

namespace {

const QString kExample = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");

struct ClassPrintWindow : ::testing::Test {
    std::unique_ptr<MainWindow> w;
    QStringList tree; // the students as the tree lists them

    void open(const QByteArray& file)
    {
        provisionDataFolder();
        w = std::make_unique<MainWindow>();
        w->vFunInicjalizujProgram();
        writeFile(strFunSciezkaKopiiRoboczej(), file);
        ASSERT_TRUE(w->students().bFunWczytajListeUczniow());
        for (int i = 0; i < w->tree()->topLevelItemCount(); ++i)
            tree << w->tree()->topLevelItem(i)->text(0);
        // The certificate of the first student is the selected entry.
        w->tree()->setCurrentItem(w->tree()->topLevelItem(0)->child(0));
        clickCurrentEntry(w->tree());
        messages().clear();
    }
    // In the chooser: untick the given rows with the space bar, then "Dalej".
    void chooseAllBut(const QList<int>& unticked)
    {
        whenShown(w.get(), [this] { return w->findChild<ClassPrintDialog*>(); }, [unticked](QWidget* d) {
            auto* chooser = static_cast<ClassPrintDialog*>(d);
            QListWidget* list = chooser->list();
            for (int row : unticked) {
                list->setCurrentRow(row);
                QTest::keyClick(list, Qt::Key_Space);
            }
            QTest::mouseClick(chooser->findChild<QPushButton*>("DalejButton"), Qt::LeftButton);
        });
    }
    // In the print dialog: the printer, the duplex box, then "Drukuj".
    void printOn(const QString& printer, bool duplex)
    {
        whenShown(w.get(), [this] { return static_cast<QWidget*>(w->printDialog()); }, [printer, duplex](QWidget* d) {
            auto* dialog = static_cast<TFDrukuj*>(d);
            const int i = dialog->printers()->findText(printer);
            if (i < 0) {
                ADD_FAILURE() << "no printer " << printer.toStdString();
                dialog->reject();
                return;
            }
            choose(dialog->printers(), i);
            dialog->duplex()->setChecked(duplex);
            QTest::mouseClick(dialog->findChild<QPushButton*>("DrukujButton"), Qt::LeftButton);
        });
    }
    QString surname(int row) const { return tree[row].section(' ', 0, 0); }
};

// A class whose every student's front and back carry the surname ("Tył" before it on the
// back), in an order that is not the tree's.
QByteArray generatedClass(const QStringList& surnames)
{
    QByteArray file;
    for (const QString& s : surnames) {
        CurrentRecord r;
        r.student.setText(studentfield::Nazwisko, platform::toCp1250(s));
        r.student.setText(studentfield::Imie, "Anna");
        r.student.StudentKey = r.student.keyFromFields();
        Document& d = r.document(DocumentTable::Koniec);
        EXPECT_TRUE(d.setText("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT", platform::toCp1250("Anna " + s)));
        EXPECT_TRUE(d.setText("ZMIENNA_Szczegolne1_STR2_DATA_EDIT", platform::toCp1250(u"Tył"_qs + s)));
        file += r.recordBytes(r.student.StudentKey);
    }
    return file;
}

// One student's record whose certificate back carries the given text.
QByteArray studentRecord(const QString& surname, const QString& back)
{
    CurrentRecord r;
    r.student.setText(studentfield::Nazwisko, platform::toCp1250(surname));
    r.student.setText(studentfield::Imie, "Anna");
    r.student.StudentKey = r.student.keyFromFields();
    EXPECT_TRUE(r.document(DocumentTable::Koniec).setText("ZMIENNA_Szczegolne1_STR2_DATA_EDIT", platform::toCp1250(back)));
    return r.recordBytes(r.student.StudentKey);
}

// The pages of a PDF as pictures, to compare what is drawn, strokes and dots included.
QList<QImage> pagePictures(const QString& pdf)
{
    const QString prefix = pdf + "-strona";
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, prefix});
    p.waitForFinished(60000);
    QList<QImage> pages;
    for (int i = 1;; ++i) {
        QImage page(prefix + "-" + QString::number(i) + ".png");
        if (page.isNull())
            return pages;
        pages << page.convertToFormat(QImage::Format_RGB32);
    }
}

} // namespace

// FAULT: two records with one key printed the first twice. Now the class print warns,
// naming the key, and on Yes prints each record with its own data, in tree order; on No
// nothing is printed.
TEST_F(ClassPrintWindow, RepeatedKeyPrintsEachRecordWithItsOwnDataAfterAWarning)
{
    open(studentRecord(u"Nowak"_qs, u"Pierwsza"_qs) + studentRecord(u"Adamczyk"_qs, u"Adamczyk"_qs)
         + studentRecord(u"Nowak"_qs, u"Druga"_qs));
    ASSERT_EQ(tree, (QStringList{"Adamczyk Anna", "Nowak Anna", "Nowak Anna"}));
    const QString warning = u"Ci uczniowie są zapisani w pliku więcej niż raz:\nNowak Anna\n"
                            u"Każdy zapis zostanie wydrukowany osobno, ze swoimi danymi.\nCzy drukować dalej?"_qs;

    messages().setNextAnswer(platform::Answer::No);
    chooseAllBut({});
    runCommand(w.get(), "DrukujDlaCalejKlasy1");
    EXPECT_EQ(messages().texts(), QStringList{warning});
    EXPECT_FALSE(w->printDialog()->isVisible());
    EXPECT_FALSE(w->printDialog()->printed());

    messages().clear();
    const QString pdf = root() + "/klasa.pdf";
    messages().setNextAnswer(platform::Answer::Yes);
    messages().setNextFileName(pdf);
    chooseAllBut({});
    printOn(TFDrukuj::pdfEntry(), false);
    runCommand(w.get(), "DrukujDlaCalejKlasy1");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, warning);
    EXPECT_EQ(messages().shown()[0].caption, "Drukowanie dla całej klasy");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Question);
    const PdfText text = readPdfText(pdf);
    ASSERT_EQ(text.pages, 6);
    EXPECT_EQ(text.on(2, u"Adamczyk"_qs).size(), 1);
    EXPECT_EQ(text.on(4, u"Pierwsza"_qs).size(), 1);
    EXPECT_EQ(text.on(6, u"Druga"_qs).size(), 1);
}

// FAULT: telmora-cli read the two print options otherwise than the program. For every value
// of the settings file the program's class print to PDF (the options as start-up sets
// them) and telmora-cli's PDF of the same student are the same pictures.
TEST_F(ClassPrintWindow, SameSettingsGiveTheSamePagesAsTelmoraCli)
{
    provisionDataFolder();
    const QString settings = mainDataDir() + "/ustawienia.set";
    const QByteArray shipped = readFile(settings);
    QList<QImage> crossedOut, plain;
    const char* const values[] = {"TRUE", "FALSE", "", nullptr, "tak"};
    for (const char* value : values) {
        SCOPED_TRACE(value ? value : "(missing)");
        QByteArray lines;
        for (const QByteArray& line : shipped.split('\n'))
            if (!line.startsWith("<WYKRESKUJ PUSTE>") && !line.startsWith("<DRUKUJ KROPKI>") && !line.isEmpty())
                lines += line + '\n';
        if (value)
            lines += QByteArray("<WYKRESKUJ PUSTE>") + value + "\r\n<DRUKUJ KROPKI>" + value + "\r\n";
        writeFile(settings, lines);
        tree.clear();
        open(readFile(kExample));
        const QString window = root() + "/okno.pdf", command = root() + "/cli.pdf";
        QFile::remove(window);
        messages().setNextFileName(window);
        QList<int> others;
        for (int row = 1; row < tree.size(); ++row)
            others << row;
        chooseAllBut(others);
        printOn(TFDrukuj::pdfEntry(), false);
        runCommand(w.get(), "DrukujDlaCalejKlasy1");
        w.reset();
        // The program rewrote the options as it read them; telmora-cli gets the file as it was.
        writeFile(settings, lines);
        ASSERT_EQ(cli({"pdf", kExample, "--document", u"MEN-I/33/2 ukończenie szkoły"_qs, "--student", tree[0], "-o",
                       command}),
                  0);
        const QList<QImage> fromWindow = pagePictures(window), fromCli = pagePictures(command);
        ASSERT_EQ(fromWindow.size(), 2);
        ASSERT_EQ(fromCli.size(), 2);
        EXPECT_TRUE(fromWindow[0] == fromCli[0]);
        EXPECT_TRUE(fromWindow[1] == fromCli[1]);
        if (value && QByteArray(value) == "TRUE")
            crossedOut = fromCli;
        if (value && QByteArray(value) == "FALSE")
            plain = fromCli;
    }
    // Not vacuous: the options change the pages.
    ASSERT_EQ(crossedOut.size(), 2);
    ASSERT_EQ(plain.size(), 2);
    EXPECT_FALSE(crossedOut[0] == plain[0]);
}

TEST_F(ClassPrintWindow, PdfHoldsExactlyTheTickedStudentsInTreeOrder)
{
    open(readFile(kExample));
    ASSERT_EQ(tree.size(), 8);
    const QString pdf = root() + "/klasa.pdf";
    messages().setNextFileName(pdf);
    chooseAllBut({1, 4, 6});
    printOn(TFDrukuj::pdfEntry(), false);
    runCommand(w.get(), "DrukujDlaCalejKlasy1");

    EXPECT_TRUE(w->printDialog()->printed());
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join('\n'));
    const PdfText text = readPdfText(pdf);
    const QList<int> ticked = {0, 2, 3, 5, 7};
    ASSERT_EQ(text.pages, 2 * ticked.size());
    for (int i = 0; i < ticked.size(); ++i)
        EXPECT_EQ(text.on(2 * i + 1, surname(ticked[i])).size(), 1) << surname(ticked[i]).toStdString();
    for (int row : {1, 4, 6})
        for (const PdfWord& word : text.words)
            EXPECT_NE(word.text, surname(row)) << "page " << word.page;
}

TEST_F(ClassPrintWindow, CancelHalfwayTellsHowManyWereSentAndWritesNothing)
{
    open(readFile(kExample));
    const QString pdf = root() + "/klasa.pdf";
    messages().setNextFileName(pdf);
    chooseAllBut({});
    printOn(TFDrukuj::pdfEntry(), false);
    QString shownWhenCancelled;
    whenShown(
        w.get(),
        [this]() -> QWidget* {
            auto* progress = w->findChild<QProgressDialog*>();
            return progress && progress->value() >= 4 ? progress : nullptr;
        },
        [&](QWidget* d) {
            shownWhenCancelled = static_cast<QProgressDialog*>(d)->labelText();
            QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
        },
        0); // a student takes a few milliseconds: looked at every step
    runCommand(w.get(), "DrukujDlaCalejKlasy1");

    EXPECT_TRUE(shownWhenCancelled.startsWith(u"Uczeń: "_qs)) << qPrintable(shownWhenCancelled);
    EXPECT_FALSE(w->printDialog()->printed());
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Drukowanie przerwano. Wysłano do wydruku uczniów: 0 z 8.");
    EXPECT_EQ(messages().shown()[0].caption, "Drukowanie dla całej klasy");
}

TEST_F(ClassPrintWindow, WithoutDuplexAllFrontsThePromptThenAllBacksInTheSameOrder)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.ready());
    ASSERT_TRUE(cups.addQueue("telmora_test"));
    open(generatedClass({u"Zawada"_qs, u"Adamczyk"_qs, u"Nowak"_qs, u"Bielecka"_qs}));
    ASSERT_EQ(tree, (QStringList{"Adamczyk Anna", "Bielecka Anna", "Nowak Anna", "Zawada Anna"}));
    chooseAllBut({2});
    printOn("telmora_test", false);
    runCommand(w.get(), "DrukujDlaCalejKlasy1");

    EXPECT_TRUE(w->printDialog()->printed());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              "Gdy zakończy się drukowanie przednich stron, proszę odwrócić cały stos kartek\n"
              "i włożyć go z powrotem do podajnika tak, aby pierwsza wydrukowana kartka\n"
              "została pobrana jako pierwsza, a następnie nacisnąć OK");
    EXPECT_EQ(messages().shown()[0].caption, "Alert");
    const QList<PrivateCups::Job> jobs = cups.waitForCompleted("telmora_test", 2);
    ASSERT_EQ(jobs.size(), 2);
    const PdfText fronts = readPdfText(cups.spoolFile(jobs[0].id));
    const PdfText backs = readPdfText(cups.spoolFile(jobs[1].id));
    const QStringList printed = {u"Adamczyk"_qs, u"Bielecka"_qs, u"Zawada"_qs};
    ASSERT_EQ(fronts.pages, 3);
    ASSERT_EQ(backs.pages, 3);
    for (int i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(fronts.on(i + 1, printed[i]).size(), 1) << i;
        EXPECT_EQ(backs.on(i + 1, u"Tył"_qs + printed[i]).size(), 1) << i;
    }
    for (const PrivateCups::Job& job : jobs)
        EXPECT_EQ(job.sides, "one-sided");
}

// Cancelled during the backs: the fronts' job has gone to the printer, and the message says
// so; the backs' job is not handed over.
TEST_F(ClassPrintWindow, CancelDuringTheBacksSaysTheFrontsWereSent)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.ready());
    ASSERT_TRUE(cups.addQueue("telmora_test"));
    open(generatedClass({u"Zawada"_qs, u"Adamczyk"_qs, u"Nowak"_qs}));
    chooseAllBut({});
    printOn("telmora_test", false);
    whenShown(
        w.get(),
        [this]() -> QWidget* {
            auto* progress = w->findChild<QProgressDialog*>();
            return progress && progress->value() >= 4 ? progress : nullptr; // the second back
        },
        [](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton); },
        0); // a student takes a few milliseconds: looked at every step
    runCommand(w.get(), "DrukujDlaCalejKlasy1");

    EXPECT_FALSE(w->printDialog()->printed());
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().shown()[0].caption, "Alert");
    EXPECT_EQ(messages().shown()[1].text, "Drukowanie przerwano. Wysłano do wydruku uczniów: 0 z 3.\n"
                                          "Przednie strony zostały wysłane dla wszystkich uczniów, tylne nie.");
    // Only the fronts' job is in the queue, whole; nothing of the backs was handed over.
    const QList<PrivateCups::Job> jobs = cups.waitForCompleted("telmora_test", 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].state, "completed");
    EXPECT_EQ(readPdfText(cups.spoolFile(jobs[0].id)).pages, 3);
}
