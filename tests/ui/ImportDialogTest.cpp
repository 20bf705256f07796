/*
 * Tests the import of a class list, both through the main window's menu command and on a
 * StudentImportDialog built directly over a StudentImport. A list goes in as bytes, the dialog
 * guesses or is told its format and columns, and the table notes, summary line and working copy
 * show what becomes of each row. The modal case runs its steps from a zero timer, and the file
 * prompt is answered in advance, so both must be set up before the command is triggered.
 */
#include "TestEnvironment.h"

#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentImport.h"
#include "ui/ImportDialog.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace testenv;

namespace {

// The working copy is compared as raw bytes, so expected text with Polish letters has to be
// converted to its encoding first.
QByteArray cp(const QString& s) { return platform::toCp1250(s); }

// A class list as a spreadsheet saves it: UTF-8 with BOM, commas, quotes, a column of its own.
const QString kList = u"Lp.,\"Nazwisko \",\"IMIĘ\",Płeć,PESEL,Data urodzenia,\"Miejsce urodzenia\"\r\n"
                      "1,Nowak,Jan,M,01250312356,2001-05-03,\"Nowy Sącz\"\r\n"
                      "2,Kowalska,Ewa,K,99051212340,1999-05-12,Kraków\r\n"   // wrong check digit
                      "3,\"Adamska\",Ola,K,99051212342,12.05.1999,Łódź\r\n"  // already in the file
                      "4,Kőrösi,Anna,K,99051212342,,Győr\r\n"                // ő is a Windows-1250 letter
                      "5,Søren,Ida,K,99051212342,,Oslo\r\n"_qs;              // ø is not

// Each call writes to the same klasa.csv under root(), replacing what an earlier call in the test
// left there.
QString writeList(const QByteArray& bytes)
{
    const QString path = root() + "/klasa.csv";
    writeFile(path, bytes);
    return path;
}

// Runs a command that opens the import dialog modally; steps act on the shown dialog, which
// is cancelled if they leave it open.
void withDialog(const std::function<void()>& command, const std::function<void(StudentImportDialog&)>& steps)
{
    bool reached = false;
    // The dialog is created inside the command, so it can only be found once it is the active
    // modal window. If another window or none is active, reached stays false and the expectation
    // after command() fails.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<StudentImportDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        reached = true;
        steps(*d);
        // Steps that click the import button have already closed the dialog. Otherwise it is
        // rejected here, since command() would not return while it is open.
        if (d->isVisible())
            d->reject();
    });
    command();
    EXPECT_TRUE(reached);
}

// Column 0 holds the notes. Row 0 holds the field choices, so the first student is row 1.
QString notes(QTableWidget* t, int row) { return t->item(row, 0)->text(); }

} // namespace

TEST(ImportDialog, MenuCommandPreviewsMarksAndImportsTheChosenStudents)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    // Adamska is written to the working copy beforehand so that her row in the list meets an
    // existing entry. The snapshot is taken after that, so it already includes her.
    CurrentRecord adamska;
    adamska.student.setText(studentfield::Nazwisko, "Adamska");
    adamska.student.setText(studentfield::Imie, "Ola");
    ASSERT_TRUE(CertificateFile::workingCopy().bFunDopiszDaneUcznia("Adamska Ola", adamska));
    const QByteArray before = readFile(strFunSciezkaKopiiRoboczej());
    // She was added directly to the file, so the window's student list is read again before the
    // import.
    w.students().bFunWczytajListeUczniow();

    messages().setNextFileName(writeList("\xEF\xBB\xBF" + kList.toUtf8()));
    QAction* command = w.findChild<QAction*>("Importujuczniowzpliku1");
    ASSERT_TRUE(command);
    withDialog([&] { command->trigger(); }, [&](StudentImportDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Import uczniów z pliku"_qs);
        EXPECT_EQ(d.encodingCombo()->currentText(), "UTF-8");
        EXPECT_EQ(d.separatorCombo()->currentText(), "przecinek ( , )");
        EXPECT_TRUE(d.headerCheck()->isChecked());
        QTableWidget* t = d.table();
        ASSERT_EQ(t->rowCount(), 6); // the field choices and five students
        // Two columns, the notes and the sex, precede those of the file, so "IMIĘ" is at 4
        // although it is the file's third column.
        EXPECT_EQ(t->horizontalHeaderItem(4)->text(), u"IMIĘ"_qs);
        // Headings are matched despite capitals and the trailing space in "Nazwisko ".
        // columnCombo() counts the file's own columns from 0, and the running number "Lp." is
        // skipped.
        const QStringList fields = {u"pomiń"_qs, "nazwisko", u"imię"_qs, u"płeć"_qs, "numer PESEL", "urodzony dnia",
                                    "urodzony w (miasto)"};
        for (int c = 0; c < fields.size(); ++c)
            EXPECT_EQ(d.columnCombo(c)->currentText(), fields[c]) << c;
        EXPECT_EQ(notes(t, 1), "");
        // The weighted digits of 99051212340 add up to 128, which calls for the check digit 2, but
        // the number ends in 0.
        EXPECT_TRUE(notes(t, 2).contains("PESEL")) << notes(t, 2).toStdString();
        EXPECT_TRUE(notes(t, 3).contains(u"już jest w pliku"_qs));
        // The birth date cell is empty; 99051212342 supplies 1999-05-12.
        EXPECT_EQ(notes(t, 4), "data urodzenia z numeru PESEL");
        EXPECT_TRUE(notes(t, 5).contains(u"ø"_qs));
        // Nowak and Kőrösi remain. The wrong number, the student already present and the letter ø
        // account for the three skipped rows.
        EXPECT_EQ(d.summaryLabel()->text(), u"Do zaimportowania: 2 z 5 uczniów; pominiętych: 3. Plik świadectw urośnie o około 0,1 MB."_qs);
        EXPECT_FALSE(d.choiceCombo(Unencodable)->isEnabled());
        // Three rows share one PESEL number and still do not count as repeated.
        EXPECT_FALSE(d.choiceCombo(Repeated)->isEnabled()); // no such rows

        // The student already in the file is added once more when the user says so.
        d.choiceCombo(InFile)->setCurrentIndex(1);
        EXPECT_EQ(d.summaryLabel()->text(), u"Do zaimportowania: 3 z 5 uczniów; pominiętych: 2. Plik świadectw urośnie o około 0,1 MB."_qs);
        QTest::mouseClick(d.importButton(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });

    const QByteArray after = readFile(strFunSciezkaKopiiRoboczej());
    // The import may only append: the old bytes must stay as an unchanged prefix, and the rest is
    // examined alone.
    ASSERT_TRUE(after.startsWith(before));
    const QByteArray added = after.mid(before.size());
    EXPECT_TRUE(added.startsWith("<DANE SWIADECTW DLA: Nowak Jan>\r\n"));
    EXPECT_TRUE(added.contains("<DANE SWIADECTW DLA: Adamska Ola>\r\n"));
    EXPECT_TRUE(added.contains(cp(u"<DANE SWIADECTW DLA: Kőrösi Anna>\r\n"_qs)));
    EXPECT_FALSE(added.contains("Kowalska"));
    // Søren is looked for by birthplace, because ø has no Windows-1250 form to search for.
    EXPECT_FALSE(added.contains("Oslo"));
    EXPECT_EQ(added.count("<DANE SWIADECTW DLA: "), 3);

    EXPECT_TRUE(w.fileState().UnsavedChanges);
    // Adamska's earlier entry and the three imported ones; the second Adamska gets an entry of her
    // own.
    EXPECT_EQ(w.tree()->topLevelItemCount(), 4);
    auto* label = w.findChild<QLabel*>("ImportStatusLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), u"Zaimportowano uczniów: 3, pominięto: 2"_qs);
    EXPECT_TRUE(messages().shown().isEmpty()) << messages().texts().join('|').toStdString();
}

TEST(ImportDialog, FormatAndColumnsCanBeChangedAndTheWindowLooksRight)
{
    provisionDataFolder();
    // Windows-1250 with semicolons, no heading row: nothing is guessed.
    StudentImport im;
    // The import object is declared before the dialog and so outlives it, which matters because
    // the dialog works on it and changes its format.
    im.setBytes(cp(u"Żak;Łucja;02310812425\r\nNowak;Jan;01250312356\r\n"_qs));
    StudentImportDialog d(im, root() + "/lista.csv", CertificateFile::workingCopy());
    d.show();
    EXPECT_EQ(d.encodingCombo()->currentText(), "Windows-1250");
    EXPECT_EQ(d.separatorCombo()->currentText(), u"średnik ( ; )"_qs);
    EXPECT_FALSE(d.headerCheck()->isChecked());
    EXPECT_EQ(d.table()->rowCount(), 3);
    // Without a column chosen for the names no row can be imported, so the button stays disabled.
    EXPECT_EQ(d.summaryLabel()->text(), u"Do zaimportowania: 0 z 2 uczniów; pominiętych: 2."_qs);
    EXPECT_FALSE(d.importButton()->isEnabled());

    // The enum value is used as the list index, so the choices must stay in the order of
    // ImportField.
    d.columnCombo(0)->setCurrentIndex(int(ImportField::Nazwisko));
    d.columnCombo(1)->setCurrentIndex(int(ImportField::Imie));
    d.columnCombo(2)->setCurrentIndex(int(ImportField::NrPesel));
    EXPECT_EQ(d.summaryLabel()->text(), u"Do zaimportowania: 2 z 2 uczniów; pominiętych: 0. Plik świadectw urośnie o około 0,1 MB."_qs);
    EXPECT_EQ(d.table()->item(1, 2)->text(), u"Żak"_qs);
    // No birth date column exists. In 02310812425 the month 31 means 11 in the 2000s, which gives
    // 2002-11-08.
    EXPECT_TRUE(notes(d.table(), 1).contains("z numeru PESEL"));

    // Read the other way, the Polish letters change and the separator splits nothing.
    d.encodingCombo()->setCurrentIndex(0);
    EXPECT_NE(d.table()->item(1, 2)->text(), u"Żak"_qs);
    // The encoding is put back first, so that the next change tests the separator alone.
    d.encodingCombo()->setCurrentIndex(1);
    d.separatorCombo()->setCurrentIndex(1); // comma
    EXPECT_EQ(d.table()->columnCount(), 3); // one column, the notes and the sex
    d.separatorCombo()->setCurrentIndex(0);
    // The three columns of the file and the two in front of them.
    EXPECT_EQ(d.table()->columnCount(), 5);

    // The window as the user sees it.
    StudentImport shown;
    shown.setBytes("\xEF\xBB\xBF" + kList.toUtf8());
    shown.setExistingKeys({"ADAMSKA OLA"});
    StudentImportDialog look(shown, root() + "/klasa.csv", CertificateFile::workingCopy());
    look.show();
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QImage image = look.grab().toImage();
    EXPECT_GE(image.width(), 800);
    // The picture is saved only when the variable names a path; an ordinary run just checks the
    // width.
    const QString png = qEnvironmentVariable("TELMORA_IMPORT_SCREENSHOT");
    if (!png.isEmpty()) {
        ASSERT_TRUE(image.save(png));
    }
}

TEST(ImportDialog, AFileWithTooManyColumnsIsRefusedBeforeTheWindowOpens)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    const QByteArray before = readFile(strFunSciezkaKopiiRoboczej());
    QByteArray wide = "Nazwisko;Imię;PESEL\r\n";
    for (int i = 0; i < 10000; ++i)
        wide += "Nowak;";
    const QString path = writeList(wide + "\r\n");
    messages().setNextFileName(path);
    w.findChild<QAction*>("Importujuczniowzpliku1")->trigger(); // no window: it would wait here
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              u"Plik ma za dużo kolumn: 10001 w wierszu 2, a import uczniów może użyć najwyżej 200.\n"_qs + path
                  + u"\n\nZapisz w arkuszu tylko kolumny z danymi uczniów i wybierz plik ponownie."_qs);
    EXPECT_EQ(messages().shown()[0].caption, "Import");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(readFile(strFunSciezkaKopiiRoboczej()), before);

    // A separator that would split a cell into too many columns is told and not taken.
    messages().clear();
    StudentImport im;
    im.setBytes("Nazwisko;Imię\r\nNowak;" + QByteArray(250, ',') + "\r\n");
    StudentImportDialog d(im, path, CertificateFile::workingCopy());
    ASSERT_EQ(d.separatorCombo()->currentText(), u"średnik ( ; )"_qs);
    ASSERT_EQ(d.table()->columnCount(), 4);
    d.separatorCombo()->setCurrentIndex(1); // comma
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, u"Plik ma za dużo kolumn: 251 w wierszu 2, a import uczniów może użyć "
                                          "najwyżej 200.\n\nPrzywrócono poprzednie ustawienie."_qs);
    EXPECT_EQ(d.separatorCombo()->currentText(), u"średnik ( ; )"_qs);
    // The refusal has to restore the import object as well as the list, or the two would disagree
    // about the format in use.
    EXPECT_EQ(im.format().separator, u';');
    EXPECT_EQ(d.table()->columnCount(), 4);
    // The field chosen for the column survives the refused change.
    EXPECT_EQ(d.columnCombo(1)->currentText(), u"imię"_qs);
}
