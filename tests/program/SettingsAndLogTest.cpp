/*
 * Pins down the settings file and the event log to the byte: which line a read takes, what a write
 * does to the other lines, and how text is stored as CP1250 with CRLF ends. Tests write the file
 * themselves, call the program's functions and compare the bytes and the messages shown. Failures
 * are provoked by leaving the file out or by putting a folder in its place. The log test also
 * fixes the clock, a state shared by the whole process, and has to release it again.
 */
#include "TestEnvironment.h"

#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/Settings.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <QDir>

using namespace testenv;

namespace {
QString settingsPath() { return mainDataDir() + "/ustawienia.set"; }
} // namespace

TEST(Settings, ReadTakesFirstMatchingLineAfterItsFirstBracket)
{
    writeFile(settingsPath(), cp1250Lines("# komentarz\n<MARGINESY>HP > Canon\nx<MARGINESY>drugi\n<DRUKUJ KROPKI>\n"));
    // The value runs from the first '>' to the end of the line, so the second '>' in "HP > Canon"
    // stays. The later line that also holds the tag loses to the first.
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kMarginPresetTag), "HP > Canon");
    // A tag with nothing after it and a tag that is not in the file read the same, as an empty
    // string.
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kPrintDotsTag), "");
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kCrossOutEmptyTag), "");
}

TEST(Settings, WriteReplacesEveryMatchAddsMissingAndKeepsOtherLinesWithCrLf)
{
    writeFile(settingsPath(), "# uwaga\n<WYKRESKUJ PUSTE>TRUE\r\n\r\n<INNY>1\n<WYKRESKUJ PUSTE>X\n");
    ASSERT_TRUE(bFunZapiszDanaDoPlikuUstawien(kCrossOutEmptyTag, "FALSE"));
    // Both lines of the tag get the new value; the second is not dropped. The input mixed LF and
    // CRLF, and the rewrite leaves CRLF everywhere, the blank line included.
    EXPECT_EQ(readFile(settingsPath()), "# uwaga\r\n<WYKRESKUJ PUSTE>FALSE\r\n\r\n<INNY>1\r\n<WYKRESKUJ PUSTE>FALSE\r\n");
    ASSERT_TRUE(bFunZapiszDanaDoPlikuUstawien(kMarginPresetTag, QStringLiteral("Łódź > A4")));
    ASSERT_TRUE(bFunZapiszDanaDoPlikuUstawien(kMarginPresetTag, QStringLiteral("Łódź > A5")));
    // The first save appended the line and the second replaced it, so there is one <MARGINESY>
    // line. The bytes are "Łódź" in CP1250; the d is written as \x64 because a plain d would be
    // taken into the hex escape before it.
    EXPECT_TRUE(readFile(settingsPath()).endsWith("<INNY>1\r\n<WYKRESKUJ PUSTE>FALSE\r\n<MARGINESY>\xa3\xf3\x64\x9f > A5\r\n"));
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kMarginPresetTag), QStringLiteral("Łódź > A5"));
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(Settings, MissingFileReportsReadFailureAndStoresNothing)
{
    EXPECT_FALSE(bFunZapiszDanaDoPlikuUstawien(kCrossOutEmptyTag, "TRUE"));
    ASSERT_EQ(messages().shown().size(), 1);
    // Code 2 is ENOENT: a write starts by reading the old file, so a missing file stops it and
    // none is created.
    EXPECT_EQ(messages().shown().first().text, "Funkcja: bFunZapiszDanaDoPlikuUstawien()\n\nBłąd otwarcia pliku do odczytu:\n"
                                                   + settingsPath() + "\nKod błędu: 2");
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST(Settings, AFolderInPlaceOfTheFileIsAReadFailure)
{
    QDir().mkpath(settingsPath());
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kCrossOutEmptyTag), "");
    EXPECT_FALSE(bFunZapiszDanaDoPlikuUstawien(kCrossOutEmptyTag, "TRUE"));
    // Code 21 is EISDIR. The whole list is compared, which shows that the failed read before it
    // returned "" without a message of its own.
    EXPECT_EQ(messages().texts(), QStringList{"Funkcja: bFunZapiszDanaDoPlikuUstawien()\n\nBłąd otwarcia pliku do odczytu:\n"
                                              + settingsPath() + "\nKod błędu: 21"});
    EXPECT_TRUE(QDir(settingsPath()).exists());
}

TEST(Settings, UnwritableRewriteFileKeepsOldSettings)
{
    writeFile(settingsPath(), "<WYKRESKUJ PUSTE>TRUE\r\n");
    // A folder in the place of the rewrite file cannot be opened for writing, even by root.
    QDir().mkpath(mainDataDir() + "/ustawienia.tmp");
    EXPECT_FALSE(bFunZapiszDanaDoPlikuUstawien(kCrossOutEmptyTag, "FALSE"));
    // The new contents go to ustawienia.tmp first, so a failure there comes before the old file is
    // touched.
    EXPECT_EQ(readFile(settingsPath()), "<WYKRESKUJ PUSTE>TRUE\r\n");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown().first().text.startsWith(
        "Funkcja: bFunZapiszDanaDoPlikuUstawien()\n\nBłąd otwarcia pliku do zapisu:\n"));
}

// The two print options as every part of the program reads them: "Wykreskuj puste pola"
// only on "TRUE"; dots left out for anything but "TRUE" or empty (a missing key reads empty).
TEST(Settings, PrintOptionsReadAsTheProgramReadsThem)
{
    // The comparison is exact: "true" is not "TRUE", so crossing out is off, and as it is not
    // empty either, the dots are left out. An empty value turns both options off.
    const struct {
        const char* line; // nullptr: no line of the tag
        bool crossOut;
        bool withoutDots;
    } cases[] = {
        {"TRUE", true, false}, {"FALSE", false, true}, {"", false, false},
        {nullptr, false, false}, {"tak", false, true}, {"true", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(missing)");
        const QByteArray lines = c.line ? QByteArray("<WYKRESKUJ PUSTE>") + c.line + "\r\n<DRUKUJ KROPKI>" + c.line + "\r\n"
                                        : QByteArray("<MARGINESY>A4\r\n");
        writeFile(settingsPath(), lines);
        EXPECT_EQ(crossOutEmptyFieldsSetting(), c.crossOut);
        EXPECT_EQ(printWithoutDotsSetting(), c.withoutDots);
    }
    // Written as the toolbar boxes store them, they read back the same.
    writeFile(settingsPath(), "<MARGINESY>A4\r\n");
    // "off" comes last, and that pass decides the bytes compared after the loop. The second option
    // is stored inverted: printing without dots = false is written as <DRUKUJ KROPKI>TRUE.
    for (bool on : {true, false}) {
        ASSERT_TRUE(saveCrossOutEmptyFieldsSetting(on));
        ASSERT_TRUE(savePrintWithoutDotsSetting(on));
        EXPECT_EQ(crossOutEmptyFieldsSetting(), on);
        EXPECT_EQ(printWithoutDotsSetting(), on);
    }
    EXPECT_EQ(readFile(settingsPath()), "<MARGINESY>A4\r\n<WYKRESKUJ PUSTE>FALSE\r\n<DRUKUJ KROPKI>TRUE\r\n");
}

TEST(EventLog, EntriesAreUtcStampedTwoDigitAndDashTerminated)
{
    struct Case {
        QDateTime when;
        const char* stamp;
    } cases[] = {
        {QDateTime(QDate(2013, 3, 7), QTime(9, 5, 3), Qt::UTC), "Data: 2013.03.07, Czas: 09:05:03"},
        {QDateTime(QDate(2024, 11, 30), QTime(23, 0, 0), Qt::UTC), "Data: 2024.11.30, Czas: 23:00:00"},
        // 23:30 in Warsaw (UTC+1) is 22:30 UTC
        {QDateTime(QDate(2025, 1, 2), QTime(23, 30, 0), QTimeZone("Europe/Warsaw")), "Data: 2025.01.02, Czas: 22:30:00"},
    };
    for (const auto& c : cases) {
        platform::setFixedUtcNow(c.when.toUTC());
        EXPECT_EQ(logTimeStamp(), c.stamp);
    }
    // Both calls below stamp their own entry, so one fixed moment gives both the same known
    // header.
    platform::setFixedUtcNow(QDateTime(QDate(2013, 3, 7), QTime(9, 5, 3), Qt::UTC));
    reportFailure("Funkcja: x()\n\nBłąd\nścieżka");
    vFunZapiszLog("drugi");
    // Done before the ASSERT below, which can leave the test early and would otherwise leave the
    // clock fixed for later tests.
    platform::setFixedUtcNow({});
    EXPECT_EQ(readFile(mainDataDir() + "/logi.txt"),
              cp1250Lines("Data: 2013.03.07, Czas: 09:05:03\nFunkcja: x()\n\nBłąd\nścieżka\n-----\n"
                          "Data: 2013.03.07, Czas: 09:05:03\ndrugi\n-----\n"));
    // The log has two entries but one message was shown: reportFailure both logs and shows, while
    // vFunZapiszLog just logs.
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().first().caption, "Błąd");
}

TEST(EventLog, UnwritableLogStillShowsTheMessage)
{
    QDir().mkpath(mainDataDir() + "/logi.txt");
    reportFailure("tekst");
    EXPECT_EQ(messages().texts(), QStringList{"tekst"});
}
