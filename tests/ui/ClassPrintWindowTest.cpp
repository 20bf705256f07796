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
#include <QListWidget>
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

// Runs step on the widget find() gives once it is shown, from whatever event loop runs
// then (a dialog's exec, the progress dialog's processEvents).
void whenShown(QObject* owner, std::function<QWidget*()> find, std::function<void(QWidget*)> step)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, find, step] {
        QWidget* w = find();
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(w);
    });
    timer->start();
}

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

} // namespace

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
        });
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
        [](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton); });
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
