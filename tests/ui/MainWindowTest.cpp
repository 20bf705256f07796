/*
 * Tests the main window from start-up to closing, and with it the log window, the instance lock,
 * Qt's Polish texts and the manual. A window test usually provisions the data folder, prepares
 * settings or files, runs vFunInicjalizujProgram, then issues commands and compares recorded
 * messages, files and widgets. Answers and file names are queued in messages() before the step
 * that asks and are taken in order. Runs are linked by the working copy data_temp.tmp and its
 * companion data_temp.stan: what one window leaves there decides whether the next start asks about
 * recovery. Two tests start the real program as a second process, to see what a killed one leaves
 * behind.
 */
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "platform/InstanceLock.h"
#include "platform/Process.h"
#include "records/FileLock.h"
#include "platform/TextCodec.h"
#include "records/CertificateFile.h"
#include "ui/LogWindow.h"
#include "ui/MainWindow.h"
#include "ui/PrintDialog.h"
#include "program/SingleInstance.h"
#include "program/WorkingCopyInfo.h"
#include "program/Translations.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testenv;

namespace {
// Separators become a dash, so one list comparison covers the labels, their order and their
// grouping.
QStringList entries(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return out;
}

// Latin-1 turns each byte into one character, which is enough for the ASCII keys and values
// compared here; Polish letters would come out wrong.
QString settings() { return QString::fromLatin1(readFile(mainDataDir() + "/ustawienia.set")); }

// Replaces the whole file, so a key missing from text is missing at the next start. Call it before
// vFunInicjalizujProgram, which reads the settings.
void setSettings(const QString& text) { writeFile(mainDataDir() + "/ustawienia.set", cp1250Lines(text)); }
} // namespace

TEST(MainWindow, MenusToolbarAndTabsAreAsTabled)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    EXPECT_EQ(w.windowTitle(), "Drukowanie świadectw - Szkoła Telmora, wersja: 1.2.0");

    QMap<QString, QStringList> menus;
    for (QAction* a : w.menuBar()->actions())
        menus[a->text()] = entries(a->menu());
    // Looking up a missing title in the map just gives an empty list, and an extra menu would not
    // be looked up at all, so the number of menus is checked separately.
    EXPECT_EQ(w.menuBar()->actions().size(), 5);
    EXPECT_EQ(menus["Plik"], (QStringList{"Nowy plik", "Otwórz plik", "Ostatnio otwierane", "—", "Zapisz", "Zapisz jako",
                                          "—", "Szablon danych szkoły", "—", "Koniec"}));
    EXPECT_EQ(menus["Uczniowie"],
              (QStringList{"Dodaj nowego ucznia", "Edytuj dane wybranego ucznia", "Usuń wybranego ucznia", "—",
                           "Importuj uczniów z pliku...", "Zastosuj szablon dla całej klasy..."}));
    EXPECT_EQ(menus["Świadectwa"],
              (QStringList{"Edytuj wybrane świadectwo / dokument", "Drukuj wybrane świadectwo",
                           "Drukuj dla całej klasy...", "—", "Rejestr wydruków"}));
    EXPECT_EQ(menus["Ustawienia"], (QStringList{"Formatowanie podstawowe ( tylko zmienne )",
                                                "Formatowanie zaawansowane ( wszystkie obiekty )"}));
    EXPECT_EQ(menus["Pomoc"], (QStringList{"O programie", "Sprawdź czy jest nowa wersja", "—", "Instrukcja obsługi",
                                           "—", "Wyślij wiadomość", "—", "Logi programu"}));
    EXPECT_EQ(entries(w.treePopupMenu()),
              (QStringList{"Dodaj ucznia", "Edytuj dane ucznia", "Usuń dane ucznia", "—", "Edytuj wybrane świadectwo",
                           "—", "Drukuj wybrane świadectwo", "Drukuj dla całej klasy..."}));

    // The table gives both the texts and the expected order of the buttons.
    const QList<QPair<QString, QString>> buttons = {
        {"NowyPlikToolButton", "Nowy plik świadectw"},
        {"OtworzPlikToolButton", "Otwórz plik z świadectwami"},
        {"SaveButton", "Zapisz"},
        {"ToolButton11", "Szablon danych szkoły"},
        {"DodajUczniaToolButton", "Dodaj nowego ucznia"},
        {"EdytujDaneUczniaToolButton", "Edytuj dane wybranego ucznia"},
        {"UsunUczniaToolButton", "Usuń dane wybranego ucznia"},
        {"EdytujSwiadectwoToolButton", "Edytuj wybrane świadectwo / dokument"},
        {"DrukujToolButton", "Drukuj świadectwo / dokument"},
        {"PomocToolButton", "Pomoc"},
        {"KontaktButton", "Wyślij wiadomość"},
    };
    QStringList order;
    // Qt adds buttons of its own to a tool bar, with names that begin with "qt_"; they are left
    // out of the order.
    for (QToolButton* b : w.findChild<QWidget*>("ToolBar1")->findChildren<QToolButton*>())
        if (!b->objectName().startsWith("qt_"))
            order << b->objectName();
    QStringList expectedOrder;
    for (const auto& [name, hint] : buttons) {
        expectedOrder << name;
        auto* b = w.findChild<QToolButton*>(name);
        ASSERT_TRUE(b) << qPrintable(name);
        EXPECT_EQ(b->toolTip(), hint);
        // The buttons are known by their icons, so a screen reader depends on this name.
        EXPECT_EQ(b->accessibleName(), hint);
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
        EXPECT_FALSE(b->icon().isNull());
    }
    EXPECT_EQ(order, expectedOrder);
    EXPECT_EQ(w.wykreskujPusteCheckBox()->text(), "Wykreskuj puste pola");
    EXPECT_EQ(w.printNoDotsCheckBox()->text(), "Druk bez kropek");

    EXPECT_EQ(w.tree()->width(), 217);
    EXPECT_EQ(w.tree()->indentation(), 19);
    EXPECT_EQ(w.pageControl()->count(), 2);
    EXPECT_EQ(w.pageControl()->tabText(0), "Strona 1");
    EXPECT_EQ(w.pageControl()->tabText(1), "Strona 2");
    // Other code and tests find these objects by name, so renaming one breaks the lookup without a
    // compile error.
    for (const char* name : {"TreeView", "StatusBar", "PageControl", "ScrollBox1", "ScrollBox2", "Image1", "Image2",
                             "TreeViewPopupMenu", "ToolBar1"})
        EXPECT_TRUE(w.findChild<QObject*>(name)) << name;
}

TEST(MainWindow, StartOptionsFollowSettingsAndAreWrittenBack)
{
    // The second option is stored the other way round: DRUKUJ KROPKI set to FALSE ticks "Druk bez
    // kropek". An absent or empty value leaves both boxes unticked, and a word other than TRUE,
    // such as "tak", counts as false and is written back as FALSE.
    struct Case {
        const char* settings;
        bool wykreskuj;
        bool noDots;
        const char* writtenWykreskuj; // the value of the key after start-up
    } cases[] = {
        {"<WYKRESKUJ PUSTE>TRUE\n<DRUKUJ KROPKI>TRUE\n", true, false, "TRUE"},
        {"# nothing\n", false, false, "FALSE"},
        {"<WYKRESKUJ PUSTE>tak\n<DRUKUJ KROPKI>FALSE\n", false, true, "FALSE"},
        {"<DRUKUJ KROPKI>\n", false, false, "FALSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        provisionDataFolder();
        setSettings(c.settings);
        MainWindow w;
        w.vFunInicjalizujProgram();
        EXPECT_EQ(w.wykreskujPusteCheckBox()->isChecked(), c.wykreskuj);
        EXPECT_EQ(w.printNoDotsCheckBox()->isChecked(), c.noDots);
        EXPECT_EQ(w.renderOptions().WykreskujPuste, c.wykreskuj);
        EXPECT_EQ(w.renderOptions().PrintNoDots, c.noDots);
        // Start-up itself writes the value, so even a file that lacked the key has it afterwards.
        EXPECT_TRUE(settings().contains(QStringLiteral("<WYKRESKUJ PUSTE>") + c.writtenWykreskuj + "\r\n"))
            << qPrintable(settings());
        // Start-up ticks the boxes from the settings, and that must not count as a change to the
        // certificates.
        EXPECT_FALSE(w.fileState().UnsavedChanges);
        EXPECT_FALSE(w.mustClose());
    }
}

TEST(MainWindow, TogglingAnOptionRewritesSettingsKeepingUnknownLines)
{
    provisionDataFolder();
    setSettings("; moje\n<WYKRESKUJ PUSTE>TRUE\n<DRUKUJ KROPKI>TRUE\n<USTAW SKOJARZENIE PLIKOW Z PROGRAMEM>FALSE\n");
    MainWindow w;
    w.vFunInicjalizujProgram();
    // The boxes move in opposite directions, yet both keys end as FALSE: the first goes from
    // ticked to unticked, the second from unticked to ticked, which means no dots.
    QTest::mouseClick(w.wykreskujPusteCheckBox(), Qt::LeftButton);
    QTest::mouseClick(w.printNoDotsCheckBox(), Qt::LeftButton);
    // The whole file is compared, so the comment line, the key that has no box here and the order
    // of the lines must all survive the rewrite.
    EXPECT_EQ(settings(), "; moje\r\n<WYKRESKUJ PUSTE>FALSE\r\n<DRUKUJ KROPKI>FALSE\r\n"
                          "<USTAW SKOJARZENIE PLIKOW Z PROGRAMEM>FALSE\r\n");
}

TEST(MainWindow, MissingProvisioningListEndsWithoutPrompts)
{
    // provisionDataFolder is not called here, so start-up finds no list of files to provision
    // from. One message and mustClose are the whole outcome.
    MainWindow w;
    w.vFunInicjalizujProgram();
    EXPECT_TRUE(w.mustClose());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown().first().text.startsWith("Funkcja: bFunSprawdzPlikiKatalogi()"));
}

TEST(MainWindow, DataFolderThatCannotBeMadeEndsStartWithItsMessage)
{
#ifdef _WIN32
    GTEST_SKIP() << "the data home here is XDG's; Windows takes Local AppData";
#endif
    // Each cause once: the start must show the message and end, not recurse through the
    // log into the folder it cannot make.
    installShippedData();
    // A plain file where a folder is needed: the second case puts its data home below it, and no
    // folder can be made there.
    writeFile(root() + "/plik", "not a folder");
    // The last case unsets HOME for the whole process, so its value is kept to be put back.
    const QByteArray home = qgetenv("HOME");
    struct Case {
        const char* cause;
        QString dataHome; // empty: XDG_DATA_HOME and HOME both unset
        QString text;
    } cases[] = {
        {"a file named like the folder", dataHome(),
         "Funkcja: bFunUtworzKatalog\n\nBłąd podczas tworzenia katalogu:\n" + dataHome()
             + "/Zelvor-Telmora\nKod błędu: 17"},
        {"a data home that cannot be written", root() + "/plik/dane",
         "Funkcja: bFunUtworzKatalog\n\nBłąd podczas tworzenia katalogu:\n" + root()
             + "/plik/dane/Zelvor-Telmora\nKod błędu: 20"},
        {"no data home at all", QString(),
         "strFunSciezkaGlownegoKatalogu()\n\nBłąd uzyskania ścieżki głównego katalagu.\nKod błędu: 2"},
    };
    // Puts a file in the place of the data folder for the first case. This must come before the
    // loop changes the environment from which the folder's path follows.
    QDir(mainDataDir()).removeRecursively();
    writeFile(mainDataDir(), "not a folder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        messages().clear();
        // Without XDG_DATA_HOME the data home is derived from HOME, so both have to go before
        // there is none.
        if (c.dataHome.isEmpty()) {
            qunsetenv("XDG_DATA_HOME");
            qunsetenv("HOME");
        } else {
            qputenv("XDG_DATA_HOME", c.dataHome.toLocal8Bit());
        }
        MainWindow w;
        w.vFunInicjalizujProgram();
        // Put back right after start-up, so only the code under test sees the missing home.
        qputenv("HOME", home);
        EXPECT_TRUE(w.mustClose());
        // Comparing the full list also proves that the message came exactly once.
        EXPECT_EQ(messages().texts(), QStringList{c.text});
        // Nothing was written anywhere: there is no folder for the log.
        EXPECT_FALSE(QFile::exists(c.dataHome + "/Zelvor-Telmora/logi.txt"));
    }
    // With an empty data home the check in the loop looks in /Zelvor-Telmora; this one covers a
    // log written straight into the file system root.
    EXPECT_FALSE(QFile::exists("/logi.txt"));
}

TEST(MainWindow, AFreshAccountStartsAndMakesItsDataHomePrivate)
{
#ifdef _WIN32
    GTEST_SKIP() << "the data home here is XDG's, with POSIX modes; Windows takes Local AppData";
#endif
    // A new user: a home folder without ~/.local, and no XDG_DATA_HOME.
    installShippedData();
    const QString home = root() + "/konto";
    ASSERT_TRUE(QDir().mkpath(home));
    // Only start-up is meant to see the new account's home; the old one returns right after it.
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", home.toLocal8Bit());
    MainWindow w;
    w.vFunInicjalizujProgram();
    qputenv("HOME", oldHome);
    EXPECT_FALSE(w.mustClose());
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
    EXPECT_TRUE(QFileInfo(home + "/.local/share/Zelvor-Telmora/ustawienia.set").isFile());
    // For a path the user owns Qt reports the owner bits and the user bits together, so mode 0700
    // shows up as both sets. The mask also keeps the group and other bits, which must be absent.
    for (const QString& made : {home + "/.local", home + "/.local/share"})
        EXPECT_EQ(QFile::permissions(made) & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)
            << qPrintable(made);
}

TEST(MainWindow, OldWorkingCopyIsDeletedAtStart)
{
    provisionDataFolder();
    // Only the copy is written, without the data_temp.stan that would mark it as unsaved work.
    writeFile(mainDataDir() + "/data_temp.tmp", "old");
    MainWindow w;
    w.vFunInicjalizujProgram();
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/data_temp.tmp"));
}

TEST(MainWindow, ClosePromptsAskToSaveThenToEnd)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    // Shown first, because isVisible() is how the test tells a refused close from a completed one.
    w.show();

    // Unsaved: save question (no caption, no icon), then the end question; No keeps running.
    w.fileState().UnsavedChanges = true;
    // The first No answers the save question, the second the end question.
    messages().setNextAnswer(platform::Answer::No);
    messages().setNextAnswer(platform::Answer::No);
    runCommand(&w, "Koniec1");
    EXPECT_TRUE(w.isVisible());
    // Stops the test here if a message is missing, since the lines below index both.
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().shown()[0].text, "Czy chcesz zapisać zmiany ?");
    EXPECT_EQ(messages().shown()[0].caption, "");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::None);
    EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(messages().shown()[1].text, "Czy na pewno chcesz zakończyć pracę ?");
    EXPECT_EQ(messages().shown()[1].caption, "Koniec");
    EXPECT_EQ(messages().shown()[1].icon, platform::Icon::Question);

    messages().clear();
    // Without unsaved changes a single question is left, so a single answer is queued.
    w.fileState().UnsavedChanges = false;
    messages().setNextAnswer(platform::Answer::Yes);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages().texts(), QStringList{"Czy na pewno chcesz zakończyć pracę ?"});

    // MustClose skips both questions.
    messages().clear();
    w.show();
    w.setMustClose(true);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(messages().shown().isEmpty());
}

namespace {
// A working copy with the given students (surname, given name), in this order.
void writeWorkingCopy(const QList<QPair<QString, QString>>& students)
{
    // Writing through workingCopy() also marks the copy as unsaved work. A window started
    // afterwards asks about recovery unless data_temp.stan is removed, so most callers write only
    // after start-up.
    for (const auto& [surname, name] : students) {
        CurrentRecord record;
        record.student.setText(studentfield::Nazwisko, platform::toCp1250(surname));
        record.student.setText(studentfield::Imie, platform::toCp1250(name));
        // Needs both names in place, as the key is made from them.
        record.student.StudentKey = record.student.keyFromFields();
        ASSERT_TRUE(CertificateFile::workingCopy().bFunDopiszDaneUcznia(record.student.StudentKey, record));
    }
}

// Without child this is the student's own row, otherwise one of the entries below it. With a child
// index the row must exist, because the student is then dereferenced.
QTreeWidgetItem* entry(MainWindow& w, int row, int child = -1)
{
    QTreeWidgetItem* top = w.tree()->topLevelItem(row);
    return child < 0 ? top : top->child(child);
}

// The helper gets only the tree and works on its current entry, so the item has to be made current
// first.
void click(MainWindow& w, QTreeWidgetItem* item)
{
    w.tree()->setCurrentItem(item);
    clickCurrentEntry(w.tree());
}
} // namespace

TEST(MainWindow, UnsavedWorkSurvivesEveryWayOfClosingButAnExplicitNie)
{
    provisionDataFolder();
    const QString copy = mainDataDir() + "/data_temp.tmp";
    // Declared outside the scope, so the bytes can be compared after the first window is gone.
    QByteArray typed;
    {
        MainWindow w;
        w.vFunInicjalizujProgram();
        w.show();
        writeWorkingCopy({{u"Zych"_qs, u"Ewa"_qs}});
        typed = readFile(copy);
        // The records were written behind the window's back, so its flag has to be set by hand.
        w.fileState().UnsavedChanges = true;

        // "Anuluj", a cancelled save dialog and a failed save all return to the program,
        // without the end question.
        struct Way {
            const char* name;
            platform::Answer answer;
            QString saveAs; // null: no save dialog
            int shown;
        };
        // The folder "brak" does not exist, so the third way fails to save and shows an error
        // after the save question: two messages instead of one.
        const QList<Way> ways = {
            {"Anuluj", platform::Answer::Cancel, {}, 1},
            {"Tak, save dialog cancelled", platform::Answer::Yes, u""_qs, 1},
            {"Tak, save failed", platform::Answer::Yes, root() + "/brak/klasa.tlmr", 2},
        };
        for (const Way& way : ways) {
            messages().clear();
            messages().setNextAnswer(way.answer);
            // Null and empty differ here: null means that no dialog is expected and nothing is
            // queued, empty is a dialog that gets cancelled.
            if (!way.saveAs.isNull())
                messages().setNextFileName(way.saveAs);
            runCommand(&w, "Koniec1");
            EXPECT_TRUE(w.isVisible()) << way.name;
            EXPECT_EQ(messages().shown().size(), way.shown) << way.name;
            EXPECT_FALSE(messages().texts().contains("Czy na pewno chcesz zakończyć pracę ?")) << way.name;
            // The flag must survive each attempt, or the next one would skip the save question.
            EXPECT_TRUE(w.fileState().UnsavedChanges) << way.name;
        }
        // Ended without the questions (as the update does): the changes wait for the next start.
        messages().clear();
        w.setMustClose(true);
        w.close();
        EXPECT_FALSE(w.isVisible());
    }
    {
        messages().clear();
        MainWindow next;
        // Queued before start-up, because the recovery question comes from inside
        // vFunInicjalizujProgram.
        messages().setNextAnswer(platform::Answer::Yes);
        next.vFunInicjalizujProgram();
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].caption, "Odzyskiwanie danych");
        // Recovery must hand back the same bytes, not a rewritten form of them.
        EXPECT_EQ(readFile(copy), typed);

        // "Nie" drops them for good.
        next.show();
        // No drops the changes, Yes then confirms the end.
        messages().setNextAnswer(platform::Answer::No);
        messages().setNextAnswer(platform::Answer::Yes);
        runCommand(&next, "Koniec1");
        EXPECT_FALSE(next.isVisible());
    }
    messages().clear();
    MainWindow last;
    last.vFunInicjalizujProgram();
    EXPECT_TRUE(messages().shown().isEmpty());
    // After an explicit No neither a question nor the working copy may turn up at the next start.
    EXPECT_FALSE(QFile::exists(copy));
}

TEST(MainWindow, TreeShowsSortedStudentsWithTwelveEntriesAndPopupFollowsSelection)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    // Gives the flags in menu order without separators: add, edit and delete the student, edit the
    // certificate, print it, print for the whole class.
    auto enabled = [&] {
        QList<bool> out;
        for (QAction* a : w.treePopupMenu()->actions())
            if (!a->isSeparator())
                out << a->isEnabled();
        return out;
    };
    // With no student selected only adding one makes sense.
    EXPECT_EQ(enabled(), (QList<bool>{true, false, false, false, false, false}));

    // Given out of order on purpose of the check below: the tree has to sort them itself.
    writeWorkingCopy({{"Żak", "Ewa"}, {"Łukasik", "Jan"}, {"Zalewski", "Piotr"}, {"Lis", "Anna"}});
    ASSERT_TRUE(w.students().bFunWczytajListeUczniow());
    QStringList order;
    for (int i = 0; i < w.tree()->topLevelItemCount(); ++i) {
        order << entry(w, i)->text(0);
        EXPECT_EQ(entry(w, i)->childCount(), 12);
    }
    // Polish letters fold onto their base letters: "ŻAK" sorts as "ZAK", before "ZALEWSKI".
    EXPECT_EQ(order, (QStringList{"Lis Anna", "Łukasik Jan", "Żak Ewa", "Zalewski Piotr"}));
    EXPECT_EQ(entry(w, 0, 0)->text(0), "MEN-I/33/2 ukończenie szkoły");

    click(w, entry(w, 1, 0));
    EXPECT_EQ(w.strFunWybranyUczen(), "Łukasik Jan");
    EXPECT_EQ(w.strFunWybraneSwiadectwo(), "MEN-I/33/2 ukończenie szkoły");
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true, true, true}));
    EXPECT_EQ(w.currentRecord().student.StudentKey, platform::toCp1250("Łukasik Jan"));

    // At least one entry under a student has no text. Choosing it selects the student but no
    // document, so the three document commands go grey.
    QTreeWidgetItem* blank = nullptr;
    for (int i = 0; i < 12; ++i)
        if (entry(w, 1, i)->text(0).isEmpty())
            blank = entry(w, 1, i);
    ASSERT_TRUE(blank);
    click(w, blank);
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, false, false, false}));
    // Clicking the student's own row must also forget the document chosen earlier.
    click(w, entry(w, 1));
    EXPECT_EQ(w.strFunWybraneSwiadectwo(), "");
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, false, false, false}));
}

TEST(MainWindow, ClickingADocumentDrawsItsPreviewAndSecondTabOnlyForTheCertificate)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    writeWorkingCopy({{"Nowak", "Jan"}});
    ASSERT_TRUE(w.students().bFunWczytajListeUczniow());

    click(w, entry(w, 0, 0));
    // Entry 0 is the certificate, the document with two pages, so both images must be filled.
    ASSERT_FALSE(w.image(1)->pixmap().isNull());
    EXPECT_FALSE(w.image(2)->pixmap().isNull());
    // Tabs count from 0, so index 1 is "Strona 2".
    EXPECT_TRUE(w.pageControl()->isTabVisible(1));
    EXPECT_EQ(w.image(1)->pixmap().size(), QSize(1031, 1462));

    // Entry 3 has no second page, so the tab has to disappear again after the certificate showed
    // it.
    click(w, entry(w, 0, 3));
    EXPECT_FALSE(w.pageControl()->isTabVisible(1));
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
}

TEST(MainWindow, DeleteStudentAsksThenRebuildsTheTree)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    // Nothing is selected yet, so the command must stop at a warning and never reach the delete
    // question.
    runCommand(&w, "Usuwybranegoucznia1");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().first().text, "Nie wybrano ucznia z listy");
    EXPECT_EQ(messages().shown().first().caption, "Brak wyboru");
    EXPECT_EQ(messages().shown().first().icon, platform::Icon::Warning);

    writeWorkingCopy({{"Nowak", "Jan"}, {"Adamska", "Ewa"}});
    ASSERT_TRUE(w.students().bFunWczytajListeUczniow());
    // Row 1 is Nowak, as the tree sorts Adamska first. A document below him is clicked, not his
    // own row, and the question still has to name him.
    click(w, entry(w, 1, 2));
    messages().clear();
    messages().setNextAnswer(platform::Answer::No);
    runCommand(&w, "Usuwybranegoucznia1");
    EXPECT_EQ(messages().shown().first().text, "Czy na pewno chcesz skasować dane ucznia:\nNowak Jan");
    EXPECT_EQ(messages().shown().first().caption, "Usuń");
    EXPECT_EQ(w.tree()->topLevelItemCount(), 2);

    // This time the student's own row is clicked, so deletion is tried from both kinds of entry.
    click(w, entry(w, 1));
    messages().setNextAnswer(platform::Answer::Yes);
    runCommand(&w, "Usuwybranegoucznia1");
    ASSERT_EQ(w.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(entry(w, 0)->text(0), "Adamska Ewa");
    EXPECT_TRUE(w.fileState().UnsavedChanges);
}

TEST(MainWindow, OneWheelNotchScrollsBothPreviewPages)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    // Much lower than the 3000 pixel pictures, so both pages have something to scroll.
    w.resize(1000, 700);
    w.show();
    QPixmap tall(900, 3000);
    tall.fill(Qt::white);
    for (int page : {1, 2}) {
        w.image(page)->setPixmap(tall);
        w.image(page)->adjustSize();
    }
    // The scroll ranges are updated while events are handled; before that the bars could not move.
    QCoreApplication::processEvents();
    QWidget* viewport = w.scrollBox(1)->viewport();
    const QPointF pos(50, 50);
    // An angle delta of 120 is one notch of a common wheel, and the minus sign means down. The
    // bars start at 0, so a notch moves them to 120.
    QWheelEvent down(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(w.scrollBox(1)->verticalScrollBar()->value(), 120);
    // The event went to page 1 alone, and page 2 must follow although its tab is not in front.
    EXPECT_EQ(w.scrollBox(2)->verticalScrollBar()->value(), 120);
    // Bringing the second tab to the front must not reset its position.
    w.pageControl()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.scrollBox(2)->verticalScrollBar()->value(), 120);
}

TEST(MainWindow, HelpThatCannotBeOpenedSaysWhereTheManualIs)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    messages().clear();
    QAction* manual = w.findChild<QAction*>("Instrukcjaobsugi1");
    ASSERT_TRUE(manual);
    const QString page = installDir() + "/pomoc/index.html";

    // No program to show web pages.
    opener().setResult(false);
    manual->trigger();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].caption, "Pomoc");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Warning);
    // The path stands on a line of its own, so the user can find or copy it.
    EXPECT_TRUE(messages().shown()[0].text.contains("\n" + page + "\n")) << qPrintable(messages().shown()[0].text);
    EXPECT_TRUE(platform::fromCp1250(readFile(mainDataDir() + "/logi.txt")).contains(page));

    // No manual where it belongs.
    opener().setResult(true);
    messages().clear();
    ASSERT_TRUE(QFile::remove(page));
    // Uses the toolbar button where the first half used the menu, so both routes to the manual are
    // covered. The opener now reports success, so the message can only come from the missing file.
    w.findChild<QToolButton*>("PomocToolButton")->click();
    EXPECT_EQ(messages().texts(), QStringList{u"Nie znaleziono pliku instrukcji obsługi:\n"_qs + page});
}

TEST(Manual, DescribesEveryMenuEntryAndEveryButtonOfThePrintDialog)
{
    provisionDataFolder();
    // Drops the tags and folds runs of blanks and line breaks into one space, so a label split
    // across source lines or partly in bold is still found.
    auto manual = [](const QString& file) {
        const QString html = QString::fromUtf8(readFile(installDir() + "/pomoc/" + file));
        return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
    };
    const QString text = manual("index.html") + ' ' + manual("drukowanie.html");

    // The window is not initialised: the menus are there once it is constructed.
    MainWindow w;
    QStringList entries;
    QList<QMenu*> menus{w.treePopupMenu()};
    for (QAction* a : w.menuBar()->actions())
        menus << a->menu();
    // Goes one level deep, so a submenu counts by its title and not by its contents.
    for (QMenu* menu : menus)
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
    TFDrukuj print;
    for (QPushButton* b : print.findChildren<QPushButton*>())
        entries << b->text();
    // Guards against an empty pass: if the lookups found nothing, the loop below would succeed
    // without checking anything.
    EXPECT_GT(entries.size(), 30);
    for (const QString& entry : entries)
        EXPECT_TRUE(text.contains(entry)) << "not in the manual: " << entry.toStdString();
}

TEST(MainWindow, AFileThatIsNoCertificateFileIsRefusedAndLeftAsItWas)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    writeWorkingCopy({{u"Zych"_qs, u"Ewa"_qs}});
    w.students().bFunWczytajListeUczniow();
    // Kept to prove that a refused file leaves the data already loaded as it was.
    const QByteArray copy = readFile(mainDataDir() + "/data_temp.tmp");
    static const char kPdf[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n\0\0\0";
    // The length is given because the array holds zero bytes, at which a plain string would end;
    // the 1 taken off is the terminator.
    const QByteArray pdfBytes(kPdf, sizeof kPdf - 1);
    const QString pdf = root() + "/swiadectwo.pdf";
    writeFile(pdf, pdfBytes);
    const QString letter = root() + "/lista.tlmr";
    // The text contains a record's opening line, but after a line that does not belong to the
    // format. Looking for the marker anywhere in a file is therefore not enough to accept it.
    writeFile(letter, "Lista uczniow klasy 3a\r\n<DANE SWIADECTW DLA: Nowak Jan>\r\n");

    for (const QString& foreign : {pdf, letter}) {
        messages().clear();
        messages().setNextFileName(foreign);
        runCommand(&w, "Otwrzplik1");
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text,
                  u"Plik\n"_qs + foreign + u"\nnie jest plikiem świadectw programu.\nDane świadectw nie zostały wczytane."_qs);
        EXPECT_EQ(messages().shown()[0].caption, u"Otwórz plik"_qs);
        EXPECT_EQ(readFile(mainDataDir() + "/data_temp.tmp"), copy);
        // The student loaded before is still listed after the refusal.
        EXPECT_EQ(w.tree()->topLevelItemCount(), 1);
    }
    EXPECT_EQ(readFile(pdf), pdfBytes);

    // "Zapisz jako" over it asks in its own words; "Nie" leaves it.
    messages().clear();
    messages().setNextFileName(pdf);
    // No answer is queued, so the question is not confirmed and the file must keep its bytes.
    runCommand(&w, "Zapiszjako1");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, u"Wybrany plik:\n"_qs + pdf
                                              + u"\nnie jest plikiem świadectw. Zapisanie zastąpi całą jego zawartość.\n"
                                                "Czy na pewno chcesz zastąpić ten plik ?"_qs);
    EXPECT_EQ(readFile(pdf), pdfBytes);

    // An empty file is an empty certificate file.
    writeFile(root() + "/pusty.tlmr", "");
    messages().clear();
    messages().setNextFileName(root() + "/pusty.tlmr");
    runCommand(&w, "Otwrzplik1");
    // An empty file is accepted without a word and replaces the student in the tree, leaving no
    // rows.
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_EQ(w.tree()->topLevelItemCount(), 0);
}

TEST(LogWindow, ShowsTheWholeLogAfreshEachTime)
{
    provisionDataFolder();
    LogWindow logs;
    // exec() blocks in its own event loop, so the call that ends it must be queued first.
    QTimer::singleShot(0, &logs, &QDialog::accept);
    logs.exec();
    EXPECT_EQ(logs.richEdit()->toPlainText(), "");
    EXPECT_EQ(logs.windowTitle(), "Logi programu");

    // The same dialog object is shown again with a log written in between, so the text has to be
    // read at each exec() and not once in the constructor.
    writeFile(mainDataDir() + "/logi.txt", cp1250Lines("Data: 2013.03.07, Czas: 09:05:03\nBłąd\n-----\n"));
    QTimer::singleShot(0, &logs, &QDialog::accept);
    logs.exec();
    EXPECT_EQ(logs.richEdit()->toPlainText(), "Data: 2013.03.07, Czas: 09:05:03\nBłąd\n-----");
}

TEST(SingleInstance, SecondCopyIsToldAndAKilledCopyNeverBlocks)
{
    platform::InstanceLock mine("ZELVOR-TELMORA");
    // The check takes the lock as it asks: the first caller is told no and holds the name from
    // then on.
    EXPECT_FALSE(bFunProgramJuzUruchomiony(mine));
    EXPECT_TRUE(messages().shown().isEmpty());

    // Two objects in one process compete like two programs. mine is still alive here, so this one
    // is refused.
    platform::InstanceLock other("ZELVOR-TELMORA");
    EXPECT_TRUE(bFunProgramJuzUruchomiony(other));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().first().text, "Ten program jest już uruchomiony.");
    EXPECT_EQ(messages().shown().first().caption, "Kopia");
    EXPECT_EQ(messages().shown().first().icon, platform::Icon::Error);
}

TEST(SingleInstance, ProgramKilledWithSigkillReleasesTheLock)
{
#ifdef _WIN32
    GTEST_SKIP() << "starts a second program on the offscreen platform with the tests' data folder, which Windows has neither of";
#endif
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the program run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(TELMORA_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted());
    // The program takes its lock before it provisions the data folder; probing earlier
    // could take the lock from under it.
    for (int i = 0; i < 400 && !QFile::exists(mainDataDir() + "/ustawienia.set"); ++i)
        QTest::qWait(50);
    {
        // In a scope of its own, so the probe is gone before the last attempt below.
        platform::InstanceLock probe("ZELVOR-TELMORA");
        ASSERT_FALSE(probe.tryAcquire());
    }
    // On Unix this is SIGKILL, which gives the program no chance to tidy up; the lock has to be
    // freed by its death alone.
    program.kill();
    // Until the process has really ended it may still hold the lock.
    program.waitForFinished();
    platform::InstanceLock next("ZELVOR-TELMORA");
    EXPECT_TRUE(next.tryAcquire());
}

TEST(Translations, QtStandardButtonsSpeakPolish)
{
    ASSERT_TRUE(loadPolishQtTranslations());
    // Qt looks up the texts of its standard buttons in this context. The ampersand marks the
    // access key, so it belongs to the compared text.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Tak");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), "&Nie");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Anuluj");
}

TEST(MainWindow, CommandsWithoutSelectionSayBrakWyboruAndStillMarkTheFileChanged)
{
    struct Case {
        const char* command;
        const char* text;
        // Printing changes no data, so it is the one command here that leaves the flag alone.
        bool changed;
    } cases[] = {
        {"Edytujdanewybranegoucznia1", "Nie wybrano ucznia z listy", true},
        {"Usuwybranegoucznia1", "Nie wybrano ucznia z listy", true},
        {"Edytujwybranewiadectwo1", "Nie wybrano świadectwa z listy", true},
        {"Drukujwybranewiadectwo1", "Zaznacz świadectwo które chciesz wydrukować", false},
    };
    provisionDataFolder();
    // Says that the school template exists; with FALSE the edit command would first offer to
    // create it and add a second message.
    setSettings("<SZABLON DANYCH SZKOLY>TRUE\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new window for each case, so a flag set by one command cannot reach the next.
        MainWindow w;
        w.vFunInicjalizujProgram();
        messages().clear();
        runCommand(&w, c.command);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown().first().text, c.text);
        EXPECT_EQ(messages().shown().first().caption, "Brak wyboru");
        EXPECT_EQ(messages().shown().first().icon, platform::Icon::Warning);
        EXPECT_EQ(w.fileState().UnsavedChanges, c.changed);
    }
}

TEST(MainWindow, EditDocumentAsksForTheTemplateFirst)
{
    provisionDataFolder();
    setSettings("<SZABLON DANYCH SZKOLY>FALSE\n");
    MainWindow w;
    w.vFunInicjalizujProgram();
    messages().clear();
    runCommand(&w, "Edytujwybranewiadectwo1");
    // No answer is queued, so the offer is not accepted, and the command goes on to its usual
    // complaint about the missing selection.
    EXPECT_EQ(messages().texts(), (QStringList{"Szablon danych szkoły nie został jeszcze utworzony.\nCzy chcesz utworzyć "
                                               "szablon teraz ?",
                                               "Nie wybrano świadectwa z listy"}));
    EXPECT_EQ(messages().shown().first().caption, "Szablon");
}

TEST(MainWindow, CommandLineFileIsOpenedWhenItExists)
{
    provisionDataFolder();
    writeWorkingCopy({{"Nowak", "Jan"}});
    // Blanks in both the folder and the file name: the argument must be taken whole and not split.
    const QString withBlanks = root() + "/moje pliki/klasa 3a.tlmr";
    writeFile(withBlanks, readFile(mainDataDir() + "/data_temp.tmp"));
    // The working copy only made the file: a program that ended normally left no changes behind.
    QFile::remove(mainDataDir() + "/data_temp.stan");

    // Only an exact existing path opens. The other two are passed over in silence, which the empty
    // message list after the loop confirms.
    struct Case {
        QString tail;
        bool opens;
    } cases[] = {
        {withBlanks, true},
        {'"' + withBlanks + '"', false}, // the quotes are part of the name
        {root() + "/brak.tlmr", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.tail));
        MainWindow w;
        w.vFunInicjalizujProgram();
        w.openCommandLineFile(c.tail);
        EXPECT_EQ(w.fileState().CurrentFile, c.opens ? c.tail : QString());
        EXPECT_EQ(w.findChild<QStatusBar*>("StatusBar")->currentMessage(), c.opens ? c.tail : QString());
        EXPECT_EQ(w.tree()->topLevelItemCount(), c.opens ? 1 : 0);
    }
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
}

TEST(MainWindow, AnOpenFileIsLockedUntilTheProgramEndsAndAKilledProgramsLockIsOffered)
{
#ifdef _WIN32
    GTEST_SKIP() << "starts a second program on the offscreen platform with a data folder of its own, which Windows has neither of";
#endif
    provisionDataFolder();
    writeWorkingCopy({{"Nowak", "Jan"}});
    const QString file = root() + "/wspolny/klasa.tlmr";
    writeFile(file, readFile(mainDataDir() + "/data_temp.tmp"));
    // Without this the next start would take the copy for unsaved work and ask about it.
    QFile::remove(mainDataDir() + "/data_temp.stan");
    const QString lock = FileLock::lockPathFor(file);
    {
        MainWindow w;
        w.vFunInicjalizujProgram();
        w.openCommandLineFile(file);
        EXPECT_TRUE(QFile::exists(lock));
        w.close();
    }
    // Checked once the window is out of scope, when the file must be free for others.
    EXPECT_FALSE(QFile::exists(lock));

    // Another program (here a second copy of it, run as a colleague's would be) has the file.
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A data folder of its own keeps the second program's settings and working copy apart from
    // those of this process.
    env.insert("XDG_DATA_HOME", root() + "/kolezanka");
    other.setProcessEnvironment(env);
    other.start(TELMORA_PROGRAM, {file});
    ASSERT_TRUE(other.waitForStarted());
    // The lock file is the sign that the other program has opened the file; the wait is limited to
    // about 20 seconds.
    for (int i = 0; i < 400 && !QFile::exists(lock); ++i)
        QTest::qWait(50);
    LockOwner owner;
    ASSERT_TRUE(LockOwner::fromBytes(readFile(lock), owner));
    // The lock names its holder by process, user and computer. The process number shows that it is
    // the program just started and not a leftover.
    EXPECT_EQ(owner.process, other.processId());
    EXPECT_EQ(owner.user, platform::userName());
    EXPECT_EQ(owner.computer, platform::computerName());

    MainWindow w;
    w.vFunInicjalizujProgram();
    messages().clear();
    w.openCommandLineFile(file); // "Anuluj"
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown()[0].text.startsWith("Plik jest otwarty przez " + platform::userName()));
    // Cancelling must leave the window without a file, not with one half opened.
    EXPECT_TRUE(w.fileState().CurrentFile.isEmpty());
    messages().clear();
    messages().setNextAnswer(platform::Answer::Yes); // "Tylko do odczytu"
    // The same question again, now answered: the file opens, and both the title and the status bar
    // must say that it is read-only.
    w.openCommandLineFile(file);
    EXPECT_EQ(w.fileState().CurrentFile, file);
    EXPECT_TRUE(w.windowTitle().startsWith("klasa.tlmr (tylko do odczytu) — ")) << qPrintable(w.windowTitle());
    EXPECT_EQ(w.findChild<QStatusBar*>("StatusBar")->currentMessage(), file + " (tylko do odczytu)");

    other.kill();
    // The holder must be truly gone before the next attempt, or the file would still count as open
    // elsewhere.
    other.waitForFinished();
    messages().clear();
    messages().setNextAnswer(platform::Answer::Yes); // "Przejmij"
    // The killed program left its lock file behind. Its holder no longer runs, so the question
    // changes and offers to take the lock over.
    w.openCommandLineFile(file);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown()[0].text.contains("nie zamknął go prawidłowo"));
    EXPECT_EQ(w.fileState().CurrentFile, file);
    EXPECT_TRUE(w.windowTitle().startsWith("klasa.tlmr — ")) << qPrintable(w.windowTitle());
    // Read again from disk: after the takeover the lock must name this process, and the title has
    // lost its read-only note.
    ASSERT_TRUE(LockOwner::fromBytes(readFile(lock), owner));
    EXPECT_EQ(owner.process, QCoreApplication::applicationPid());
}

TEST(MainWindow, AfterACrashStartUpOffersTheUnsavedChangesBack)
{
    provisionDataFolder();
    const QString user = root() + "/klasa.tlmr";
    writeFile(user, "");
    // What a crashed run left: two whole records, a third cut while it was appended.
    writeWorkingCopy({{u"Zych"_qs, u"Ewa"_qs}, {u"Adamski"_qs, u"Piotr"_qs}});
    const QByteArray whole = readFile(mainDataDir() + "/data_temp.tmp");
    // Two whole records and the start of a third, broken off in the middle of a line.
    writeFile(mainDataDir() + "/data_temp.tmp", whole + "<DANE SWIADECTW DLA: Nowak Jan>\r\n\t<DANE UCZ");
    // Notes which file the copy belongs to and that it has unsaved changes; the recovery question
    // takes the file's name from here.
    ASSERT_TRUE(writeWorkingCopyInfo({user, true}));
    writeFile(mainDataDir() + "/temp.tlmr", "a rewrite the crash cut short");

    // The middle sentence is about the third record, which cannot be brought back.
    const QString question = "Program nie został poprawnie zamknięty. Znaleziono niezapisane zmiany w pliku:\n" + user
                             + "\nOstatni zapis ucznia nie został dokończony i nie zostanie przywrócony."
                               "\nCzy przywrócić te zmiany?";
    {
        MainWindow w;
        messages().setNextAnswer(platform::Answer::Yes);
        w.vFunInicjalizujProgram();
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text, question);
        EXPECT_EQ(messages().shown()[0].caption, "Odzyskiwanie danych");
        EXPECT_EQ(w.findChild<QStatusBar*>("StatusBar")->currentMessage(), user);
        EXPECT_TRUE(w.fileState().UnsavedChanges);
        EXPECT_EQ(w.tree()->topLevelItemCount(), 2);
        // Recovery cuts the broken tail off, so the copy again equals the bytes taken before it
        // was added.
        EXPECT_EQ(readFile(mainDataDir() + "/data_temp.tmp"), whole);
        EXPECT_FALSE(QFile::exists(mainDataDir() + "/temp.tlmr"));
        // A command-line file would copy over the changes just brought back.
        w.openCommandLineFile(user);
        EXPECT_EQ(readFile(mainDataDir() + "/data_temp.tmp"), whole);

        // A normal close without saving leaves nothing to recover.
        messages().clear();
        w.show();
        // No to saving, then Yes to ending.
        messages().setNextAnswer(platform::Answer::No);
        messages().setNextAnswer(platform::Answer::Yes);
        w.close();
    }
    messages().clear();
    MainWindow next;
    next.vFunInicjalizujProgram();
    // The first window settled the matter on closing, so this start has nothing to ask.
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/data_temp.tmp"));
    EXPECT_FALSE(next.fileState().UnsavedChanges);
}

TEST(MainWindow, NoToTheRecoveryQuestionStartsClean)
{
    provisionDataFolder();
    // Stands in for a crashed run: the copy and its unsaved mark exist before the window does.
    writeWorkingCopy({{u"Zych"_qs, u"Ewa"_qs}});
    messages().setNextAnswer(platform::Answer::No);
    MainWindow w;
    w.vFunInicjalizujProgram();
    EXPECT_EQ(messages().shown().size(), 1);
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/data_temp.tmp"));
    // The mark has to go together with the copy, or it would describe data that is no longer
    // there.
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/data_temp.stan"));
    EXPECT_EQ(w.tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(w.findChild<QStatusBar*>("StatusBar")->currentMessage().isEmpty());
}

TEST(MainWindow, ADamagedRecordIsSaidInTheStatusBar)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    // The record has its opening and end lines, but its student block breaks off after the
    // surname. It still has a name to be listed under.
    writeFile(mainDataDir() + "/data_temp.tmp", "<DANE SWIADECTW DLA: Zych Ewa>\r\n\t<DANE UCZNIA SZKOLY POLICEALNEJ>\r\n"
                                                "\t\t<Nazwisko_DATA_EDIT>Zych\r\n</KONIEC DANYCH SWIADECTW>\r\n");
    // Appended behind the damaged record but sorted before it: Adamski becomes row 0 and Zych row
    // 1.
    writeWorkingCopy({{u"Adamski"_qs, u"Piotr"_qs}});
    w.students().bFunWczytajListeUczniow();
    click(w, entry(w, 1, 0));
    EXPECT_EQ(w.damagedRecordLabel()->text(), kUszkodzonyRekord);
    // The notice has a label of its own, so the status bar's normal message is not overwritten.
    EXPECT_EQ(w.findChild<QStatusBar*>("StatusBar")->currentMessage(), "");
    // Moving to a sound record must take the notice away again.
    click(w, entry(w, 0, 0));
    EXPECT_EQ(w.damagedRecordLabel()->text(), "");
}
