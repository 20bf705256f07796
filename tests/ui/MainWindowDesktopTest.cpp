// What a user of other desktop programs expects of the main window: the usual keys, the
// file in the title, the files opened last, a tree whose width she chooses.
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "platform/TextCodec.h"
#include "program/Version.h"
#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testenv;

namespace {
// Drives the main window through its keys, menu actions and splitter and checks what a user would
// see: titles, the recent-files menu, message boxes and the settings on disk. Each test provisions
// the data folder first, and a window is used only after vFunInicjalizujProgram has run on it.
// Answers and file names for dialogs are queued through messages() before the command that asks
// for them. Where a setting must outlive the program, one window dies in an inner scope and a
// later one starts from the same ustawienia.set.
QString settings() { return platform::fromCp1250(readFile(mainDataDir() + "/ustawienia.set")); }

// A certificate file of one student at path.
void writeCertificateFile(const QString& path, const QString& surname = "Nowak")
{
    CertificateFile file(path);
    CurrentRecord record;
    record.student.setText(studentfield::Nazwisko, platform::toCp1250(surname));
    record.student.setText(studentfield::Imie, platform::toCp1250("Jan"));
    // The key is built from the name fields, so they must be filled first; the default surname
    // gives "Nowak Jan".
    record.student.StudentKey = record.student.keyFromFields();
    // On failure ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling
    // test runs on.
    ASSERT_TRUE(file.bFunDopiszDaneUcznia(record.student.StudentKey, record));
}

// Returns the menu's texts with a dash for each separator, or an empty list if the menu is not
// found. Some callers ignore the result and use it only to have the menu refreshed.
QStringList recentEntries(MainWindow& w)
{
    auto* menu = w.findChild<QMenu*>("OstatnioOtwierane1");
    EXPECT_TRUE(menu);
    if (!menu)
        return {};
    // Sends the signal that really opening the menu would send, so whatever the window does on it
    // has happened before the actions are read.
    emit menu->aboutToShow();
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return out;
}

// Qt runs a window's shortcuts only while that window is active, so the key tests have to wait for
// activation and not just call show().
void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}
} // namespace

TEST(MainWindowKeys, MenuEntriesCarryTheUsualShortcuts)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    // The shortcuts are compared as an ordered list, so for Koniec1 Ctrl+Q must come before
    // Alt+F4.
    const struct {
        const char* action;
        QList<QKeySequence> keys;
    } cases[] = {
        {"Nowyplik1", {QKeySequence("Ctrl+N")}},
        {"Otwrzplik1", {QKeySequence("Ctrl+O")}},
        {"Zapisz1", {QKeySequence("Ctrl+S")}},
        {"Zapiszjako1", {QKeySequence("Ctrl+Shift+S")}},
        {"Koniec1", {QKeySequence("Ctrl+Q"), QKeySequence("Alt+F4")}},
        {"Dodajnowegoucznia1", {QKeySequence(Qt::Key_Insert)}},
        {"Edytujwybranewiadectwo1", {QKeySequence("Ctrl+E")}},
        {"Drukujwybranewiadectwo1", {QKeySequence("Ctrl+P")}},
        {"Instrukcjaobsugi1", {QKeySequence(Qt::Key_F1)}},
    };
    // Holds the keys of the rows already passed. Two enabled actions with the same key are
    // ambiguous to Qt and neither is triggered, so a key may occur once in the whole table.
    QSet<QKeySequence> all;
    for (const auto& c : cases) {
        auto* action = w.findChild<QAction*>(c.action);
        ASSERT_TRUE(action) << c.action;
        EXPECT_EQ(action->shortcuts(), c.keys) << c.action;
        for (const QKeySequence& key : c.keys)
            EXPECT_FALSE(all.contains(key)) << qPrintable(key.toString()) << " twice";
        all += QSet<QKeySequence>(c.keys.begin(), c.keys.end());
    }
}

TEST(MainWindowKeys, KeysRunTheirCommands)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    showActive(w);
    messages().clear();

    // Nothing is selected in the tree, so the print command answers with its message, which shows
    // that the key reached it.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(messages().texts(), QStringList{"Zaznacz świadectwo które chciesz wydrukować"});

    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(opener().opened().size(), 1);
    EXPECT_TRUE(opener().opened().first().toLocalFile().endsWith("pomoc/index.html"));

    // An empty file name counts as a cancelled dialog. Each of the three keys therefore gets as
    // far as its file dialog and goes no further, and the count of 3 below proves that they all
    // ran.
    for (const auto& key : {QKeyCombination(Qt::ControlModifier, Qt::Key_O), QKeyCombination(Qt::ControlModifier, Qt::Key_S),
                            QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S)}) {
        messages().setNextFileName(QString());
        QTest::keyClick(&w, key.key(), key.keyboardModifiers());
    }
    EXPECT_EQ(messages().fileDialogs().size(), 3);

    // Insert opens the student dialog for a new student.
    QString shown;
    // The dialog runs its own event loop inside keyClick, so the call that closes it must be
    // queued beforehand; otherwise keyClick would not return. If no dialog appears, shown stays
    // empty and the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = dialog->objectName();
            dialog->close();
        }
    });
    QTest::keyClick(&w, Qt::Key_Insert);
    EXPECT_EQ(shown, "TFDaneUcznia");
    // The dialog had taken the activation; without getting it back Ctrl+Q would not reach the
    // window.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    messages().clear();
    // With unsaved changes quitting asks about saving first. Clearing the flag leaves the end
    // question alone.
    w.fileState().UnsavedChanges = false;
    messages().setNextAnswer(platform::Answer::No);
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(messages().texts(), QStringList{"Czy na pewno chcesz zakończyć pracę ?"});
    EXPECT_TRUE(w.isVisible());
}

TEST(MainWindowKeys, ArrowKeysInTheTreeShowTheEntryAsAClickDoes)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    // Written after start-up, because start-up deletes a leftover working copy or asks about it.
    writeCertificateFile(CertificateFile::workingCopy().path());
    ASSERT_TRUE(w.students().bFunWczytajListeUczniow());
    showActive(w);
    // The keys act on the tree's current item, so focus and a starting row are set first; from
    // there on no mouse is involved.
    w.tree()->setFocus();
    w.tree()->setCurrentItem(w.tree()->topLevelItem(0));
    QTest::keyClick(w.tree(), Qt::Key_Right); // opens the student
    QTest::keyClick(w.tree(), Qt::Key_Down);  // onto the certificate
    EXPECT_EQ(w.strFunWybraneSwiadectwo(), "MEN-I/33/2 ukończenie szkoły");
    EXPECT_EQ(w.currentRecord().student.StudentKey, platform::toCp1250("Nowak Jan"));
    EXPECT_FALSE(w.image(1)->pixmap().isNull());
}

TEST(MainWindowTitle, NamesTheFileAndMarksUnsavedChangesAtOnce)
{
    provisionDataFolder();
    const QString path = root() + "/klasa 3B.tlmr";
    writeCertificateFile(path);
    MainWindow w;
    w.vFunInicjalizujProgram();
    const QString program = programWindowTitle();
    EXPECT_EQ(w.windowTitle(), program);

    w.openCommandLineFile(path);
    EXPECT_EQ(w.windowTitle(), "klasa 3B.tlmr — " + program);

    // A command that changes the file marks it at once.
    runCommand(&w, "Edytujwybranewiadectwo1");
    // No entry was picked and nothing was edited: running the command is enough to set the star.
    EXPECT_EQ(w.windowTitle(), "klasa 3B.tlmr* — " + program);

    // The file already has a name, so saving needs no dialog and removes the star.
    runCommand(&w, "Zapisz1");
    EXPECT_EQ(w.windowTitle(), "klasa 3B.tlmr — " + program);

    // An untouched new file shows the bare program title; "Bez nazwy" appears only once there is
    // something unsaved.
    runCommand(&w, "Nowyplik1");
    EXPECT_EQ(w.windowTitle(), program);
    runCommand(&w, "Edytujwybranewiadectwo1");
    EXPECT_EQ(w.windowTitle(), "Bez nazwy* — " + program);
}

TEST(RecentFiles, OpenedFilesAreListedNewestFirstAndKeptForTheNextStart)
{
    provisionDataFolder();
    QStringList paths;
    // Six files, one more than the list holds.
    for (int i = 1; i <= 6; ++i) {
        paths << root() + QString("/klasa %1.tlmr").arg(i);
        writeCertificateFile(paths.last());
    }
    {
        MainWindow w;
        w.vFunInicjalizujProgram();
        EXPECT_EQ(recentEntries(w), (QStringList{"(brak)", "—", "Otwieraj ostatni plik przy starcie"}));
        // A file opened from the command line enters the list just as one from the dialog does.
        w.openCommandLineFile(paths[0]);
        for (int i = 1; i < 6; ++i) {
            messages().setNextFileName(paths[i]);
            runCommand(&w, "Otwrzplik1");
        }
        // The oldest of six went; opening one again puts it first, once.
        messages().setNextFileName(paths[3]);
        runCommand(&w, "Otwrzplik1");
    }
    // Opening files 0 to 5 leaves 5, 4, 3, 2, 1, as 0 drops off the end. Opening 3 again moves it
    // to the front: 3, 5, 4, 2, 1.
    EXPECT_TRUE(settings().contains("<OSTATNIO OTWIERANE>" + QStringList{paths[3], paths[5], paths[4], paths[2], paths[1]}.join('|')
                                    + "\r\n"))
        << qPrintable(settings());

    MainWindow again;
    again.vFunInicjalizujProgram();
    const QString folder = QDir::toNativeSeparators(root());
    // File names count from 1 and paths from 0, so paths[3] is "klasa 4". The folder is shown with
    // native separators.
    EXPECT_EQ(recentEntries(again),
              (QStringList{"&1 klasa 4.tlmr (" + folder + ")", "&2 klasa 6.tlmr (" + folder + ")",
                           "&3 klasa 5.tlmr (" + folder + ")", "&4 klasa 3.tlmr (" + folder + ")",
                           "&5 klasa 2.tlmr (" + folder + ")", "—", "Otwieraj ostatni plik przy starcie"}));
    // The number in the action's name is the place in the menu: third is paths[4], "klasa 5",
    // which then moves to first place.
    runCommand(&again, "OstatnioOtwierany3");
    EXPECT_EQ(again.fileState().CurrentFile, paths[4]);
    EXPECT_EQ(again.tree()->topLevelItemCount(), 1);
    EXPECT_TRUE(recentEntries(again).first().startsWith("&1 klasa 5.tlmr"));
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
}

TEST(RecentFiles, AFileThatIsGoneIsTakenOffTheListWithAMessage)
{
    provisionDataFolder();
    const QString kept = root() + "/a.tlmr", gone = root() + "/b.tlmr";
    writeCertificateFile(kept);
    MainWindow w;
    w.vFunInicjalizujProgram();
    w.openCommandLineFile(kept);
    writeCertificateFile(gone);
    messages().setNextFileName(gone);
    runCommand(&w, "Otwrzplik1");
    ASSERT_TRUE(QFile::remove(gone));
    // Keeps the save question from coming before the warning.
    w.fileState().UnsavedChanges = false;

    // Called to refresh the menu, so that its first action stands for the file opened last, the
    // one just removed.
    recentEntries(w);
    runCommand(&w, "OstatnioOtwierany1");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              "Nie znaleziono pliku:\n" + gone + "\nUsunięto go z listy ostatnio otwieranych.");
    EXPECT_EQ(messages().shown()[0].caption, "Ostatnio otwierane");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Warning);
    // The line break directly after the kept path shows that nothing else is left in the list.
    EXPECT_TRUE(settings().contains("<OSTATNIO OTWIERANE>" + kept + "\r\n"));
    // The three are the kept file, the separator and the start option.
    EXPECT_EQ(recentEntries(w).size(), 3);
    EXPECT_TRUE(QString::fromUtf8(readFile(mainDataDir() + "/logi.txt")).contains("Nie znaleziono pliku:"));
}

TEST(RecentFiles, TheLastFileOpensAtStartOnlyWhenChosen)
{
    provisionDataFolder();
    const QString path = root() + "/klasa.tlmr";
    writeCertificateFile(path);
    {
        // This run only puts the file into the list; the option to open it at start is still off.
        MainWindow w;
        w.vFunInicjalizujProgram();
        w.openCommandLineFile(path);
    }
    {
        MainWindow w;
        w.vFunInicjalizujProgram();
        // An empty name is a start without a file argument, the case in which the last file may be
        // opened.
        w.openCommandLineFile(QString());
        EXPECT_EQ(w.fileState().CurrentFile, QString()); // off until chosen
        recentEntries(w);
        auto* option = w.findChild<QAction*>("OtwierajOstatniPlik1");
        ASSERT_TRUE(option);
        EXPECT_FALSE(option->isChecked());
        option->trigger();
    }
    EXPECT_TRUE(settings().contains("<OTWIERAJ OSTATNI PLIK>TRUE\r\n"));
    MainWindow w;
    w.vFunInicjalizujProgram();
    w.openCommandLineFile(QString());
    EXPECT_EQ(w.fileState().CurrentFile, path);
    EXPECT_EQ(w.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(w.windowTitle(), "klasa.tlmr — " + programWindowTitle());
}

TEST(MainWindowLayout, TheTreeWidthTheUserDragsIsKeptAndTitlesShowWhole)
{
    provisionDataFolder();
    {
        MainWindow w;
        w.vFunInicjalizujProgram();
        w.show();
        EXPECT_EQ(w.tree()->width(), 217);
        messages().setNextAnswer(platform::Answer::Yes);
        // Closing asks the end question, hence the Yes queued above.
        w.close();
    }
    EXPECT_FALSE(settings().contains("<SZEROKOSC DRZEWA>")) << "written without a drag";
    {
        MainWindow w;
        w.vFunInicjalizujProgram();
        w.show();
        auto* splitter = w.findChild<QSplitter*>("TreePreviewSplitter");
        ASSERT_TRUE(splitter);
        // Handle 1 lies between the first two widgets; QSplitter keeps handle 0 hidden.
        QWidget* handle = splitter->handle(1);
        const QPoint middle(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, middle);
        // Positions are relative to the handle, so the drag is 60 pixels to the right: 217 + 60 =
        // 277.
        QTest::mouseMove(handle, middle + QPoint(60, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(60, 0));
        EXPECT_EQ(w.tree()->width(), 277);
        messages().setNextAnswer(platform::Answer::Yes);
        w.close();
    }
    EXPECT_TRUE(settings().contains("<SZEROKOSC DRZEWA>277\r\n"));

    MainWindow w;
    w.vFunInicjalizujProgram();
    writeCertificateFile(CertificateFile::workingCopy().path(), "Brzęczyszczykiewicz-Wolańska");
    w.show();
    EXPECT_EQ(w.tree()->width(), 277);
    ASSERT_TRUE(w.students().bFunWczytajListeUczniow());
    QTreeWidgetItem* student = w.tree()->topLevelItem(0);
    // The tree keeps its width however long a name is, so the tool tip has to carry the full text.
    EXPECT_EQ(student->toolTip(0), "Brzęczyszczykiewicz-Wolańska Jan");
    for (int i = 0; i < student->childCount(); ++i)
        EXPECT_EQ(student->child(i)->toolTip(0), student->child(i)->text(0));
}
