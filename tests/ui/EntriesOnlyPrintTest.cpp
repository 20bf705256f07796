// "Drukuj tylko wpisy" in the print dialog, as a user prints the selected certificate into
// a PDF file: the typed words only, each where the full print puts it.
#include "PdfWords.h"
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "program/DataFolder.h"
#include "ui/MainWindow.h"
#include "ui/PrintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace testenv;

namespace {

const QString kExample = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");

// The print command on the selected entry; in the dialog "Plik PDF", the box as given, "Drukuj".
void printToPdf(MainWindow& w, const QString& pdf, bool entriesOnly)
{
    whenShown(&w, [&w] { return static_cast<QWidget*>(w.printDialog()); }, [pdf, entriesOnly](QWidget* d) {
        auto* dialog = static_cast<TFDrukuj*>(d);
        choose(dialog->printers(), dialog->printers()->findText(TFDrukuj::pdfEntry()));
        auto* box = dialog->findChild<QCheckBox*>("DrukujTylkoWpisyCheckBox");
        if (!box) {
            ADD_FAILURE() << "no DrukujTylkoWpisyCheckBox";
            dialog->reject();
            return;
        }
        EXPECT_EQ(box->text(), u"Drukuj tylko wpisy"_qs);
        box->setChecked(entriesOnly);
        messages().setNextFileName(pdf);
        QTest::mouseClick(dialog->findChild<QPushButton*>("DrukujButton"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    runCommand(&w, "Drukujwybranewiadectwo1");
}

} // namespace

TEST(EntriesOnlyPrint, ThePrintDialogsOptionLeavesOnlyTheTypedWordsInTheirPlaces)
{
    installShippedData();
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    writeFile(strFunSciezkaKopiiRoboczej(), readFile(kExample));
    ASSERT_TRUE(w.students().bFunWczytajListeUczniow());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tree()->setCurrentItem(w.tree()->topLevelItem(0)->child(0));
    clickCurrentEntry(w.tree());
    messages().clear();

    printToPdf(w, root() + "/pelny.pdf", false);
    printToPdf(w, root() + "/wpisy.pdf", true);
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
    const PdfText full = readPdfText(root() + "/pelny.pdf");
    const PdfText entries = readPdfText(root() + "/wpisy.pdf");
    ASSERT_TRUE(full.ok && entries.ok);
    ASSERT_EQ(entries.pages, 2);
    ASSERT_GT(entries.words.size(), 20);
    for (const PdfWord& e : entries.words) {
        const bool same = std::any_of(full.words.cbegin(), full.words.cend(), [&](const PdfWord& f) {
            // Where a typed ending follows a printed word ("ukończył" + "a") the full print
            // reads as one word holding the typed one at the same place.
            return f.page == e.page && f.text.contains(e.text) && f.xMin <= e.xMin + 0.01 && f.xMax >= e.xMax - 0.01
                   && qAbs(f.yMin - e.yMin) < 0.01;
        });
        EXPECT_TRUE(same) << e.text.toStdString();
    }
    EXPECT_FALSE(full.on(1, u"ŚWIADECTWO"_qs).isEmpty());
    EXPECT_TRUE(entries.on(1, u"ŚWIADECTWO"_qs).isEmpty());
    // The student's own name is typed: it stays.
    const QString surname = w.tree()->topLevelItem(0)->text(0).section(' ', 0, 0);
    EXPECT_EQ(entries.on(1, surname).size(), full.on(1, surname).size());
    // The choice stays for the rest of the run, as the printer does.
    EXPECT_TRUE(w.printDialog()->entriesOnly()->isChecked());
}
