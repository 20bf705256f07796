// A name a millimetre too long for its box, through the windows: the editor frames it while
// it is typed, the preview outlines its box on screen, and printing lists it in
// "Sprawdzenie przed drukiem" before anything is sent.
#include "PdfWords.h"
#include "TestEnvironment.h"
#include "TextOfWidth.h"
#include "UserSteps.h"

#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "ui/ClassPrintDialog.h"
#include "ui/EditorWindow.h"
#include "ui/FitCheckDialog.h"
#include "ui/MainWindow.h"
#include "ui/PreviewPane.h"
#include "ui/PrintDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace testenv;

namespace {

const QByteArray kNameField = "ZMIENNA_ImieNazwisko_STR1_DATA_EDIT";
// The name's box in the shipped layout: 110 to 775 across, bottom at 341; Times New Roman
// 12 points, centred.
constexpr int kNameLeft = 110, kNameRight = 775, kNameBottom = 341;

// A name wider than the name's box by a millimetre on paper (4.425 units under the shipped
// preset): the given name "Anna", then the surname.
QString longName(const QString& surname)
{
    return testenv::nameOfWidth("Times New Roman", 12, false, (kNameRight - kNameLeft) + 4.425, "Anna " + surname);
}

// A class of students "Anna <surname>"; those given long have a surname that makes the
// printed name a millimetre too long for its box.
QByteArray classFile(const QStringList& surnames, const QStringList& longOnes)
{
    QByteArray file;
    for (const QString& s : surnames) {
        CurrentRecord r;
        const QString name = longOnes.contains(s) ? longName(s) : "Anna " + s;
        r.student.setText(studentfield::Nazwisko, platform::toCp1250(name.mid(5)));
        r.student.setText(studentfield::Imie, "Anna");
        r.student.StudentKey = r.student.keyFromFields();
        // As the editor derives it from the student's data.
        EXPECT_TRUE(r.document(DocumentTable::Koniec).setText(kNameField, platform::toCp1250(name)));
        file += r.recordBytes(r.student.StudentKey);
    }
    return file;
}

// Page n of a PDF as a picture, at the given resolution.
QImage renderPdfPage(const QString& pdf, int page, int dpi)
{
    const QString prefix = pdf + "-obraz";
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                                         QString::number(page), "-png", "-singlefile", pdf, prefix});
    p.waitForFinished(60000);
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

struct FitWindows : ::testing::Test {
    std::unique_ptr<MainWindow> w;

    void open(const QByteArray& file)
    {
        provisionDataFolder();
        w = std::make_unique<MainWindow>();
        w->vFunInicjalizujProgram();
        writeFile(strFunSciezkaKopiiRoboczej(), file);
        ASSERT_TRUE(w->students().bFunWczytajListeUczniow());
        messages().clear();
    }
    void selectCertificate(int row)
    {
        w->tree()->setCurrentItem(w->tree()->topLevelItem(row)->child(0));
        clickCurrentEntry(w->tree());
    }
    // Red pixels of the preview's page 1 over the name's box (the page lies 74 pixels in).
    int redOverTheName() const
    {
        const QImage page = w->preview()->pageImage(1);
        int red = 0;
        for (int y = 74 + kNameBottom - 30; y <= 74 + kNameBottom + 2; ++y)
            for (int x = 74 + kNameLeft - 2; x <= 74 + kNameRight + 2; ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return red;
    }
    // In the print dialog: "Plik PDF", then "Drukuj"; the file's name when it is asked for.
    void printToPdf(const QString& pdf)
    {
        if (!pdf.isEmpty())
            messages().setNextFileName(pdf);
        whenShown(w.get(), [this] { return static_cast<QWidget*>(w->printDialog()); }, [](QWidget* d) {
            auto* dialog = static_cast<TFDrukuj*>(d);
            choose(dialog->printers(), dialog->printers()->findText(TFDrukuj::pdfEntry()));
            QTest::mouseClick(dialog->findChild<QPushButton*>("DrukujButton"), Qt::LeftButton);
        });
    }
    // In "Sprawdzenie przed drukiem": what it lists, then the button named.
    void answerCheck(QList<QStringList>* rows, const char* button)
    {
        auto answered = std::make_shared<bool>(false);
        whenShown(w.get(), [this] { return static_cast<QWidget*>(w->findChild<FitCheckDialog*>()); },
                  [rows, button, answered](QWidget* d) {
                      auto* check = static_cast<FitCheckDialog*>(d);
                      EXPECT_EQ(check->windowTitle(), "Sprawdzenie przed drukiem");
                      for (int i = 0; i < check->list()->topLevelItemCount(); ++i) {
                          QStringList row;
                          for (int c = 0; c < 5; ++c)
                              row << check->list()->topLevelItem(i)->text(c);
                          rows->append(row);
                      }
                      check->grab().save(root() + "/sprawdzenie.png");
                      *answered = true;
                      QTest::mouseClick(check->findChild<QPushButton*>(button), Qt::LeftButton);
                  });
        // "Anuluj" goes back to the print dialog, which the user then closes.
        if (QByteArrayView(button) == "AnulujButton")
            whenShown(w.get(),
                      [this, answered] {
                          return *answered && !w->findChild<FitCheckDialog*>() ? static_cast<QWidget*>(w->printDialog())
                                                                               : nullptr;
                      },
                      [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    }
};

} // namespace

TEST_F(FitWindows, ThePreviewOutlinesACutNameInRedAndPaperNever)
{
    open(classFile({"Krótka", "Długa"}, {"Długa"}));
    // The tree lists "Długa Anna" before "Krótka Anna".
    selectCertificate(0);
    EXPECT_GT(redOverTheName(), 300); // the box's outline, on screen
    selectCertificate(1);
    EXPECT_EQ(redOverTheName(), 0);

    // Paper: the same pages composed for printing carry no red.
    selectCertificate(0);
    const QString pdf = root() + "/jedna.pdf";
    QList<QStringList> rows;
    answerCheck(&rows, "DrukujMimoToButton");
    printToPdf(pdf);
    runCommand(w.get(), "Drukujwybranewiadectwo1");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], longName("Długa").mid(5) + " Anna");
    EXPECT_EQ(rows[0][1], "MEN-I/33/2 ukończenie szkoły");
    EXPECT_EQ(rows[0][3], longName("Długa"));
    EXPECT_TRUE(rows[0][4].startsWith("Tekst nie mieści się w polu: brakuje 1,")) << rows[0][4].toStdString();
    EXPECT_TRUE(w->printDialog()->printed());
    const QImage paper = renderPdfPage(pdf, 1, 40);
    ASSERT_FALSE(paper.isNull());
    int red = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x) {
            const QColor c = paper.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_EQ(red, 0);
}

TEST_F(FitWindows, PrintingListsWhatIsCutBeforeAnythingIsSent)
{
    open(classFile({"Adamska", "Bednarz", "Cieślak"}, {"Bednarz"}));
    // Anuluj: nothing is sent, no file is made.
    const QString pdf = root() + "/klasa.pdf";
    QList<QStringList> rows;
    whenShown(w.get(), [this] { return w->findChild<ClassPrintDialog*>(); }, [](QWidget* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("DalejButton"), Qt::LeftButton);
    });
    answerCheck(&rows, "AnulujButton");
    printToPdf(QString()); // never asked: nothing is sent
    selectCertificate(0);
    runCommand(w.get(), "DrukujDlaCalejKlasy1");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(w->printDialog()->printed());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][0].startsWith("Bednarz-")) << rows[0][0].toStdString();
    EXPECT_EQ(rows[0][2].toLower(), "imię (imiona) i nazwisko");

    // One click leaves the student out and prints the others.
    rows.clear();
    whenShown(w.get(), [this] { return w->findChild<ClassPrintDialog*>(); }, [](QWidget* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("DalejButton"), Qt::LeftButton);
    });
    answerCheck(&rows, "PominUczniowButton");
    printToPdf(pdf);
    runCommand(w.get(), "DrukujDlaCalejKlasy1");
    EXPECT_EQ(rows.size(), 1);
    EXPECT_TRUE(w->printDialog()->printed());
    const PdfText text = readPdfText(pdf);
    ASSERT_EQ(text.pages, 4);
    EXPECT_EQ(text.on(1, "Adamska").size(), 1);
    EXPECT_EQ(text.on(3, "Cieślak").size(), 1);
    for (const PdfWord& word : text.words)
        EXPECT_FALSE(word.text.startsWith("Bednarz")) << "page " << word.page;
}

// Cancelled after the cut student was left out: the message counts the students of the print,
// not of the class.
TEST_F(FitWindows, ACancelAfterLeavingStudentsOutCountsThoseOfThePrint)
{
    open(classFile({"Adamska", "Bednarz", "Cieślak"}, {"Bednarz"}));
    QList<QStringList> rows;
    whenShown(w.get(), [this] { return w->findChild<ClassPrintDialog*>(); }, [](QWidget* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("DalejButton"), Qt::LeftButton);
    });
    answerCheck(&rows, "PominUczniowButton");
    printToPdf(root() + "/klasa.pdf");
    whenShown(
        w.get(),
        [this]() -> QWidget* {
            for (auto* progress : w->findChildren<QProgressDialog*>())
                if (progress->windowTitle() == "Drukowanie dla całej klasy")
                    return progress;
            return nullptr;
        },
        [](QWidget* d) { static_cast<QProgressDialog*>(d)->cancel(); }, 0);
    selectCertificate(0);
    runCommand(w.get(), "DrukujDlaCalejKlasy1");
    EXPECT_EQ(rows.size(), 1);
    ASSERT_FALSE(messages().shown().isEmpty());
    EXPECT_EQ(messages().shown().last().text, "Drukowanie przerwano. Wysłano do wydruku uczniów: 0 z 2.");
}

TEST_F(FitWindows, NothingExtraWhenEverythingFits)
{
    open(classFile({"Adamska", "Bednarz"}, {}));
    const QString pdf = root() + "/klasa.pdf";
    whenShown(w.get(), [this] { return w->findChild<ClassPrintDialog*>(); }, [](QWidget* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("DalejButton"), Qt::LeftButton);
    });
    printToPdf(pdf);
    selectCertificate(0);
    runCommand(w.get(), "DrukujDlaCalejKlasy1");
    EXPECT_TRUE(w->printDialog()->printed());
    EXPECT_FALSE(w->findChild<FitCheckDialog*>());
    EXPECT_EQ(readPdfText(pdf).pages, 4);
}

TEST_F(FitWindows, TheEditorFramesAFieldWhileATooLongTextIsTyped)
{
    open(classFile({"Adamska"}, {}));
    selectCertificate(0);
    EditorWindow* e = w->editor(DocumentTable::Koniec);
    QTimer::singleShot(0, e, [e] {
        auto* school = qobject_cast<QLineEdit*>(e->field("ZMIENNA_Szkola1_STR1_DATA_EDIT"));
        ASSERT_TRUE(school);
        EXPECT_FALSE(e->isMarkedCut("ZMIENNA_Szkola1_STR1_DATA_EDIT"));
        school->setFocus();
        // Typed key by key until the box cannot hold it.
        int typed = 0;
        while (!e->isMarkedCut("ZMIENNA_Szkola1_STR1_DATA_EDIT") && typed < 120) {
            QTest::keyClicks(school, "W");
            ++typed;
        }
        EXPECT_TRUE(e->isMarkedCut("ZMIENNA_Szkola1_STR1_DATA_EDIT")) << typed;
        EXPECT_TRUE(school->toolTip().startsWith("Tekst nie mieści się w polu: brakuje ")) << school->toolTip().toStdString();
        EXPECT_TRUE(school->toolTip().endsWith(" mm"));
        EXPECT_EQ(school->accessibleDescription(), school->toolTip());
        e->grab().save(root() + "/edytor.png");
        // One letter less fits again: the mark goes.
        QTest::keyClick(school, Qt::Key_Backspace);
        EXPECT_FALSE(e->isMarkedCut("ZMIENNA_Szkola1_STR1_DATA_EDIT"));
        EXPECT_EQ(school->toolTip(), "");
        EXPECT_EQ(school->accessibleDescription(), "ZMIENNA_Szkola1_STR1_DATA_EDIT");
        e->done(QDialog::Rejected);
    });
    runCommand(w.get(), "Edytujwybranewiadectwo1");
}

// The first check of the page is made while the window is being made: what it finds is
// framed when the window first shows.
TEST_F(FitWindows, TheEditorOpensWithATooLongNameFramed)
{
    open(classFile({"Adamska"}, {"Adamska"}));
    selectCertificate(0);
    EditorWindow* e = w->editor(DocumentTable::Koniec);
    QTimer::singleShot(0, e, [e] {
        EXPECT_TRUE(e->isMarkedCut(kNameField));
        EXPECT_TRUE(e->field(kNameField)->toolTip().startsWith("Tekst nie mieści się w polu: brakuje "));
        EXPECT_FALSE(e->isMarkedCut("ZMIENNA_Szkola1_STR1_DATA_EDIT"));
        e->done(QDialog::Rejected);
    });
    runCommand(w.get(), "Edytujwybranewiadectwo1");
}

// A layout that is there but cannot be read: said once as the editor opens, by the window,
// however its check was begun.
TEST_F(FitWindows, ALayoutThatCannotBeReadIsSaidOnceWhenTheEditorOpens)
{
    open(classFile({"Adamska"}, {"Adamska"}));
    selectCertificate(0);
    const QString layout = mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set";
    ASSERT_TRUE(QFile::remove(layout));
    ASSERT_TRUE(QDir().mkpath(layout));
    messages().clear();
    EditorWindow* e = w->editor(DocumentTable::Koniec);
    QStringList said;
    QTimer::singleShot(0, e, [e, &said] {
        said = messages().texts();
        EXPECT_FALSE(e->isMarkedCut(kNameField));
        e->done(QDialog::Rejected);
    });
    runCommand(w.get(), "Edytujwybranewiadectwo1");
    // After the question about the school's template.
    ASSERT_EQ(said.size(), 2) << said.join("\n|").toStdString();
    EXPECT_TRUE(said[0].startsWith("Szablon danych szkoły nie został jeszcze utworzony."));
    EXPECT_TRUE(
        said[1].startsWith("Funkcja: vFunRysujSwiadectwo()\n\nBłąd podczas próby otwarcia pliku do odczytu\n" + layout));
}
