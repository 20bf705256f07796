/*
 * Tests what a program start does to the user's data folder, using an install folder filled by
 * each test. Two lists drive it: "pliki_katalogi.set" creates folders and copies files that are
 * missing, while "inicjalizuj.set" overwrites files already there and is then retired. Both use
 * <FOLDER> and <PLIK> lines with paths relative to the two folders. The tests have no fixture and
 * count messages from zero, so they rely on starting with clean folders and an empty message list.
 */
#include "TestEnvironment.h"

#include "platform/FileOps.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "program/EventLog.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testenv;

namespace {
// Puts a list where the start looks for it, in the install folder, passing the text through
// cp1250Lines() first.
void writeList(const QString& name, const QString& lines)
{
    writeFile(installDir() + '/' + name, cp1250Lines(lines));
}
} // namespace

TEST(DataFolder, StartMakesTheDataFolderAndAMissingDataRoot)
{
    // The data root itself is removed, so makeDataFolder() has to create the parent as well as the
    // folder inside it.
    QDir(dataHome()).removeRecursively();
    // Only computing the path makes nothing.
    EXPECT_EQ(strFunSciezkaGlownegoKatalogu(), mainDataDir());
    EXPECT_FALSE(QDir(dataHome()).exists());
    EXPECT_TRUE(makeDataFolder());
    EXPECT_TRUE(QDir(mainDataDir()).exists());
    // A folder that already exists counts as success and shows no message.
    EXPECT_TRUE(makeDataFolder());
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(DataFolder, FirstStartCreatesFoldersAndCopiesShippedFilesSecondStartCopiesNothing)
{
    installShippedData();
    ASSERT_TRUE(bFunSprawdzPlikiKatalogi());
    const QString dir = mainDataDir();
    for (const char* sub : {"kalibracja", "grafika", "aktualizacja"})
        EXPECT_TRUE(QDir(dir + '/' + sub).exists()) << sub;
    for (const char* file : {"ustawienia.set", "lista_miast.txt", "lista_woj.txt"})
        EXPECT_EQ(readFile(dir + '/' + file), readFile(installDir() + '/' + file)) << file;

    // A file the user changed is kept.
    writeFile(dir + "/ustawienia.set", "<WYKRESKUJ PUSTE>FALSE\r\n");
    // The second start finds the target present and must not copy over it, even though its content
    // now differs from the shipped file.
    ASSERT_TRUE(bFunSprawdzPlikiKatalogi());
    EXPECT_EQ(readFile(dir + "/ustawienia.set"), "<WYKRESKUJ PUSTE>FALSE\r\n");
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(DataFolder, EveryShippedListEntryExists)
{
    // The shipped list must name only files that ship, or a new user's start fails.
    installShippedData();
    // An entry without a shipped file is noticed only when its target is missing too, so this
    // check needs a data folder without earlier copies. The messages are printed to show which
    // entry failed.
    ASSERT_TRUE(bFunSprawdzPlikiKatalogi()) << qPrintable(messages().texts().join("\n"));
}

TEST(DataFolder, MissingListEndsStartWithMessage)
{
    EXPECT_FALSE(bFunSprawdzPlikiKatalogi());
    ASSERT_EQ(messages().shown().size(), 1);
    const auto& m = messages().shown().first();
    EXPECT_EQ(m.caption, "Błąd");
    EXPECT_EQ(m.icon, platform::Icon::Error);
    EXPECT_EQ(m.text, "Funkcja: bFunSprawdzPlikiKatalogi()\n\nBłąd otwacia pliku do odczytu:\n" + installDir()
                          + "/pliki_katalogi.set\nKod błędu: 2");
    // Logged before it was shown.
    EXPECT_TRUE(platform::fromCp1250(readFile(mainDataDir() + "/logi.txt")).contains(QString(m.text).replace('\n', "\r\n")));
}

TEST(DataFolder, MissingShippedFileFailsOnlyWhenTargetIsMissing)
{
    // The folder entry comes first so that the copy has a place to go, and only the missing source
    // can fail. The list's backslash appears as a slash in the paths of the message.
    writeList("pliki_katalogi.set", "<FOLDER>kalibracja\n<PLIK>kalibracja\\brak.set\n");
    EXPECT_FALSE(bFunSprawdzPlikiKatalogi());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().first().text,
              "Funkcje: bFunSprawdzPlikiKatalogi\n\nBłąd kopiowania pliku\nz: " + installDir()
                  + "/kalibracja/brak.set\ndo: " + mainDataDir() + "/kalibracja/brak.set\nKod błędu: 2");

    // With the target in place the missing source no longer matters, so the same list now passes
    // without a message.
    writeFile(mainDataDir() + "/kalibracja/brak.set", "mine");
    messages().clear();
    EXPECT_TRUE(bFunSprawdzPlikiKatalogi());
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(DataFolder, TagMustOpenTheLine)
{
    // The path is the line minus its first characters, wherever the tag stands.
    writeList("pliki_katalogi.set", " <FOLDER>abc\n");
#ifdef Q_OS_WIN
    // '>' cannot stand in a name on Windows: the folder cannot be made, and that is said.
    EXPECT_FALSE(bFunSprawdzPlikiKatalogi());
    EXPECT_EQ(messages().shown().size(), 1);
#else
    // "<FOLDER>" has eight characters. Taking eight off " <FOLDER>abc" removes the space and
    // "<FOLDER", which leaves ">abc" as the name of the folder.
    EXPECT_TRUE(bFunSprawdzPlikiKatalogi());
    EXPECT_TRUE(QDir(mainDataDir() + "/>abc").exists());
#endif
}

TEST(DataFolder, UncreatableFolderIsReported)
{
    // A file where the folder should be: mkdir fails even for root.
    writeFile(mainDataDir() + "/kalibracja", "not a folder");
    // Something of that name exists but is not a folder, so it must not pass for one. The code 17
    // in the message is EEXIST, which mkdir gives for a name already taken.
    writeList("pliki_katalogi.set", "<FOLDER>kalibracja\n");
    EXPECT_FALSE(bFunSprawdzPlikiKatalogi());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().first().text, "Funkcja: bFunUtworzKatalog\n\nBłąd podczas tworzenia katalogu:\n"
                                                   + mainDataDir() + "/kalibracja\nKod błędu: 17");
}

TEST(DataFolder, EntriesOutsideTheDataFolderAreIgnoredInBothLists)
{
    writeFile(installDir() + "/ok.set", "ok");
    const QString outside = root() + "/outside";
    // The first three entries climb out with backslashes, name an absolute path, and climb out
    // with a slash. "a..b" holds two dots inside a plain name and must still be made, so a search
    // for ".." alone would refuse too much.
    const QString lines = "<FOLDER>..\\..\\outside\n<FOLDER>" + outside + "\n<PLIK>../ok.set\n<FOLDER>a..b\n<PLIK>ok.set\n";
    writeList("pliki_katalogi.set", lines);
    EXPECT_TRUE(bFunSprawdzPlikiKatalogi());
    writeList("inicjalizuj.set", lines);
    // The second list goes through a different function, so the same entries are tried again;
    // ignored entries give no message in either.
    vFunSprawdzZmanePlikowKatalogow();
    EXPECT_FALSE(QDir(outside).exists());
    EXPECT_FALSE(QFile::exists(dataHome() + "/ok.set"));
    EXPECT_TRUE(QDir(mainDataDir() + "/a..b").exists());
    EXPECT_EQ(readFile(mainDataDir() + "/ok.set"), "ok");
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(DataFolder, ReplacementListAppliesOnceThenIsRenamedOrDeleted)
{
    writeFile(installDir() + "/a.set", "new A");
    writeFile(mainDataDir() + "/a.set", "old A");
    writeList("inicjalizuj.set", "<FOLDER>sub\n<PLIK>a.set\n");
    vFunSprawdzZmanePlikowKatalogow();
    // Unlike the first list, this one replaces a file the user already has.
    EXPECT_EQ(readFile(mainDataDir() + "/a.set"), "new A");
    EXPECT_TRUE(QDir(mainDataDir() + "/sub").exists());
    EXPECT_FALSE(platform::fileExists(installDir() + "/inicjalizuj.set"));
    EXPECT_TRUE(platform::fileExists(installDir() + "/inicjalizuj.old"));

    // With "inicjalizuj.old" present the list is deleted instead.
    writeList("inicjalizuj.set", "<PLIK>a.set\n");
    // A rename is not possible as before, since the name "inicjalizuj.old" is taken; the list must
    // still go, or it would be applied again at the next start.
    vFunSprawdzZmanePlikowKatalogow();
    EXPECT_FALSE(platform::fileExists(installDir() + "/inicjalizuj.set"));
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(DataFolder, FailedReplacementKeepsTheListForTheNextStart)
{
    writeFile(installDir() + "/a.set", "A");
    writeFile(installDir() + "/b.set", "B");
    writeList("inicjalizuj.set", "<PLIK>a.set\n<PLIK>b.set\n<PLIK>brak.set\n");
    // The missing file stands last, so the two copies before it are already made when the failure
    // comes; they are kept and not rolled back.
    vFunSprawdzZmanePlikowKatalogow();
    EXPECT_EQ(readFile(mainDataDir() + "/b.set"), "B");
    // The list stays under its own name, so the next start goes through all of its entries again,
    // including those already copied.
    EXPECT_TRUE(platform::fileExists(installDir() + "/inicjalizuj.set"));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().first().text, "Funkcja: vFunSprawdzZmanePlikowKatalogow()\n\nBłąd kopiowania pliku\nz:\n"
                                                   + installDir() + "/brak.set\ndo:\n" + mainDataDir()
                                                   + "/brak.set\nKod błędu: 2");
}

TEST(DataFolder, WorkingCopyIsDeletedWhenPresent)
{
    // No working copy to delete is a success, so a caller need not check for one first.
    EXPECT_TRUE(bFunUsunKopieRobocza());
    writeFile(strFunSciezkaKopiiRoboczej(), "x");
    EXPECT_TRUE(strFunSciezkaKopiiRoboczej().endsWith("/Zelvor-Telmora/data_temp.tmp"));
    EXPECT_TRUE(bFunUsunKopieRobocza());
    EXPECT_FALSE(platform::fileExists(strFunSciezkaKopiiRoboczej()));
    EXPECT_TRUE(messages().shown().isEmpty());
}
