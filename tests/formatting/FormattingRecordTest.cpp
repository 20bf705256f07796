/*
 * Tests that formatting lines are parsed into TRekordKalibracji, and that layout files are
 * rewritten either one named record at a time or for a whole marker group's font. Most writer
 * cases put a file under mainDataDir(), call bFunZapiszRekordKalibracji or saveLayoutGroupFont,
 * then compare the complete bytes and the messages shown. Both writers go through a temporary file
 * in mainDataDir(), so failures are staged at reading, at opening that file and at the final
 * rename. The cases count on starting with no formatting file left over and an empty message list.
 */
#include "TestEnvironment.h"

#include "formatting/FormattingRecord.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

// Takes the starting record by value, so a test can show which fields a line leaves alone while
// the caller's own record stays unchanged for comparison.
TRekordKalibracji parsed(const QByteArray& line, TRekordKalibracji r = {})
{
    vFunParsujRekordKalibracji(line, r);
    return r;
}

QString formattingFile() { return mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set"; }

// For text cases only; tests that pin exact line ends or raw bytes call writeFile directly.
void writeFormatting(const QString& text) { writeFile(formattingFile(), cp1250Lines(text)); }

// The name keeps its brackets because the writer matches and writes it in that form, while the
// parser returns it without them. The other values make a swapped field visible in the output:
// 5,6,7,8,Times New Roman,11,3,0,1,0,1.
TRekordKalibracji record(const QByteArray& bracketedName)
{
    TRekordKalibracji r;
    r.Nazwa = bracketedName;
    r.X1 = 5;
    r.Y1 = 6;
    r.X2 = 7;
    r.Y2 = 8;
    r.NazwaCzcionki = "Times New Roman";
    r.RozmiarCzcionki = 11;
    r.Wyrownanie = 3;
    r.Pogrubienie = 0;
    r.Kursywa = 1;
    r.Podkreslenie = 0;
    r.Przekreslenie = 1;
    return r;
}

} // namespace

TEST(FormattingParser, FillsEveryFieldFromAFullLine)
{
    const auto r = parsed("<X>10,20,30,40,Times New Roman,12,1,1,0,0,1");
    EXPECT_EQ(r.Nazwa, "X");
    EXPECT_EQ(QList<qint32>({r.X1, r.Y1, r.X2, r.Y2}), QList<qint32>({10, 20, 30, 40}));
    EXPECT_EQ(r.NazwaCzcionki, "Times New Roman");
    EXPECT_EQ(QList<qint32>({r.RozmiarCzcionki, r.Wyrownanie, r.Pogrubienie, r.Kursywa, r.Podkreslenie,
                             r.Przekreslenie}),
              QList<qint32>({12, 1, 1, 0, 0, 1}));
}

// Each earlier field needs a comma after it to be set, and the last field takes whatever text
// remains. In "<X>10,20" the only comma ends X1, so 20 lands in Przekreslenie and everything
// between keeps its old value.
TEST(FormattingParser, MissingCommasKeepThePreviousValues)
{
    const auto before = parsed("<A>1,2,3,4,Arial,9,2,1,1,1,1");
    const auto r = parsed("<X>10,20", before);
    EXPECT_EQ(r.Nazwa, "X");
    EXPECT_EQ(r.X1, 10);
    EXPECT_EQ(r.Przekreslenie, 20);
    EXPECT_EQ(QList<qint32>({r.Y1, r.X2, r.Y2, r.RozmiarCzcionki, r.Wyrownanie, r.Pogrubienie, r.Kursywa,
                             r.Podkreslenie}),
              QList<qint32>({2, 3, 4, 9, 2, 1, 1, 1}));
    EXPECT_EQ(r.NazwaCzcionki, "Arial");

    // A line without ">" changes nothing at all.
    const auto same = parsed("10,20,30,40,Tahoma,1,1,1,1,1,1", before);
    // Comparing the written form of both records covers the fields together, the name included.
    EXPECT_EQ(recordLine(same), recordLine(before));
}

TEST(FormattingParser, NamesAndNumbersFollowTheirRules)
{
    EXPECT_EQ(parsed("ABC>1").Nazwa, "BC"); // the first character is dropped whatever it is
    EXPECT_EQ(parsed(">1").Nazwa, "");

    struct Case {
        QByteArray value;
        qint64 expected;
    };
    // A number may follow spaces or a tab, takes one sign and stops at the first character that is
    // no digit, so "1180 STR1 ZMIENNA:" gives 1180. A space after the sign leaves no digits, hence
    // 0 for "- 5". Values beyond 32 bits stop at the nearest limit instead of wrapping.
    const Case cases[] = {
        {"1180 STR1 ZMIENNA:", 1180}, {"  -42abc", -42}, {"+7", 7},   {"abc", 0},       {"", 0},
        {"- 5", 0},                   {"99999999999999999999", 2147483647},
        {"-99999999999", -2147483648LL}, {"\t12", 12},
    };
    for (const Case& c : cases) {
        // The value stands both between two commas and at the end of the line, because the last
        // field is cut differently from the others.
        const auto r = parsed("<N>1," + c.value + ",3,4,Arial,12,0,0,0,0," + c.value);
        EXPECT_EQ(r.Y1, c.expected) << c.value.constData();
        EXPECT_EQ(r.Przekreslenie, c.expected) << c.value.constData();
    }
    // Text after the last value is ignored; a megabyte line parses like a short one.
    EXPECT_EQ(parsed("<N>1,2,3,4,Arial,12,0,0,0,0,1 trailing, more").Przekreslenie, 1);
    const auto huge = parsed("<" + QByteArray(2 * 1024 * 1024, 'N') + ">1,2,3,4,Arial,12,0,0,0,0,1");
    EXPECT_EQ(huge.Nazwa.size(), 2 * 1024 * 1024);
    EXPECT_EQ(huge.Y2, 4);
}

TEST(FormattingFiles, PathsOfTheTwelveTypes)
{
    // Valid types run from 0 to 11; the numbers on either side give an empty path rather than a
    // default file. Type 1 has a "_bk" file of its own, yet its form is plain TFKoniec.
    EXPECT_EQ(strFunPlikKalibracji(0), mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set");
    EXPECT_EQ(strFunPlikKalibracji(1), mainDataDir() + "/kalibracja/kalibracja_telmora_koniec_bk.set");
    EXPECT_EQ(strFunPlikKalibracji(3), mainDataDir() + "/kalibracja/kalibracja_telmora_arkusz_str1b.set");
    EXPECT_EQ(strFunPlikKalibracji(11), mainDataDir() + "/kalibracja/kalibracja_telmora_arkusz_str6b.set");
    EXPECT_TRUE(strFunPlikKalibracji(-1).isEmpty());
    EXPECT_TRUE(strFunPlikKalibracji(12).isEmpty());
    EXPECT_EQ(layoutTypeForm(1), "TFKoniec");
    EXPECT_EQ(layoutTypeForm(7), "TFArkuszStr3b");
    EXPECT_EQ(layoutTypeForm(9), "TFArkuszStr5");
    EXPECT_TRUE(layoutTypeForm(12).isEmpty());
}

// The closing bracket is part of the match, so "<A>" does not touch "<AB>". Both lines that start
// with "<A>" are replaced, even the malformed one. Other lines pass through byte for byte,
// whatever their length, but a bare LF comes out as CRLF.
TEST(FormattingWriter, ReplacesOnlyTheBracketedNameAndDropsBlankLines)
{
    const QByteArray longLine = "<LONG>" + QByteArray(600 * 1024, 'x');
    writeFile(formattingFile(), "<AB>1,2,3,4,Arial,12,0,0,0,0,0\r\n\r\n<A>1,2,3,4,Arial,12,0,0,0,0,0\n"
                                "<A> again 9,9\r\n"
                                + longLine + "\r\n<Z>ś,1\r\n");
    EXPECT_TRUE(bFunZapiszRekordKalibracji(formattingFile(), record("<A>")));
    EXPECT_EQ(readFile(formattingFile()), "<AB>1,2,3,4,Arial,12,0,0,0,0,0\r\n"
                                          "<A>5,6,7,8,Times New Roman,11,3,0,1,0,1\r\n"
                                          "<A>5,6,7,8,Times New Roman,11,3,0,1,0,1\r\n"
                                              + longLine + "\r\n<Z>ś,1\r\n");
    // The temporary file is renamed over the target, so none may remain after a success.
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/temp.tmp"));
    EXPECT_TRUE(messages().shown().isEmpty());
}

// Finding no match still counts as success, and the file is still rewritten: the blank line goes
// and the LF endings become CRLF.
TEST(FormattingWriter, AnAbsentNameLeavesTheLinesAsTheyWere)
{
    writeFile(formattingFile(), "<B>1,2\r\n\r\n<C>3,4\n");
    EXPECT_TRUE(bFunZapiszRekordKalibracji(formattingFile(), record("<A>")));
    EXPECT_EQ(readFile(formattingFile()), "<B>1,2\r\n<C>3,4\r\n");
    // An empty name matches no line rather than every line.
    EXPECT_TRUE(bFunZapiszRekordKalibracji(formattingFile(), record("")));
    EXPECT_EQ(readFile(formattingFile()), "<B>1,2\r\n<C>3,4\r\n");
}

TEST(FormattingWriter, CarriesTheGroupMarkerOfTheReplacedLine)
{
    // The three lines carry the marker in different places: after the fourth number, after the
    // last value and inside the font name. Group changes find their lines by this text, so losing
    // it on a save would drop the object from its group.
    writeFormatting("<ZMIENNA_A_STR1_DATA_EDIT>10,20,30,1180 STR1 ZMIENNA:,Times New Roman,12,0,0,0,0,0\n"
                    "<STALY_B_STR2_DATA_LABEL>1,2,3,4,Arial,12,0,0,0,0,0 STRONA2 STALY:\n"
                    "<ZMIENNA_C_STR1_DATA_EDIT>1,2,3,4,Arial STR1 ZMIENNA:,12,0,0,0,0,0");
    auto a = parsed("<ZMIENNA_A_STR1_DATA_EDIT>10,20,30,1180 STR1 ZMIENNA:,Times New Roman,12,0,0,0,0,0");
    EXPECT_EQ(a.Y2, 1180);
    // The parser stripped the brackets; without them back the writer would not find the line.
    a.Nazwa = "<ZMIENNA_A_STR1_DATA_EDIT>";
    a.Y2 = 1190;
    a.RozmiarCzcionki = 14;
    EXPECT_TRUE(bFunZapiszRekordKalibracji(formattingFile(), a));

    auto b = record("<STALY_B_STR2_DATA_LABEL>");
    EXPECT_TRUE(bFunZapiszRekordKalibracji(formattingFile(), b));
    auto c = record("<ZMIENNA_C_STR1_DATA_EDIT>"); // font name chosen anew: the marker goes to the end
    EXPECT_TRUE(bFunZapiszRekordKalibracji(formattingFile(), c));

    EXPECT_EQ(readFile(formattingFile()),
              cp1250Lines("<ZMIENNA_A_STR1_DATA_EDIT>10,20,30,1190 STR1 ZMIENNA:,Times New Roman,14,0,0,0,0,0\n"
                          "<STALY_B_STR2_DATA_LABEL>5,6,7,8,Times New Roman,11,3,0,1,0,1 STRONA2 STALY:\n"
                          "<ZMIENNA_C_STR1_DATA_EDIT>5,6,7,8,Times New Roman,11,3,0,1,0,1 STR1 ZMIENNA:\n"));
    // What was written parses back to the record.
    EXPECT_EQ(parsed("<ZMIENNA_A_STR1_DATA_EDIT>10,20,30,1190 STR1 ZMIENNA:,Times New Roman,14,0,0,0,0,0").Y2,
              1190);
}

TEST(FormattingWriter, FailuresAreReportedAndLeaveTheFile)
{
    // The formatting file is missing.
    QDir().mkpath(mainDataDir());
    EXPECT_FALSE(bFunZapiszRekordKalibracji(formattingFile(), record("<A>")));
    // A fatal assertion, since the lines below index the first message.
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              "Błąd podczas próby otwarcia pliku do odczytu\n" + formattingFile() + "\nKod błędu :2");
    EXPECT_EQ(messages().shown()[0].caption, "Błąd");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);
    EXPECT_FALSE(QFile::exists(formattingFile()));
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/temp.tmp"));
    // The searched words are plain ASCII, so the check does not depend on how the log encodes
    // Polish letters.
    EXPECT_TRUE(readFile(mainDataDir() + "/logi.txt").contains("pliku do odczytu"));

    // The temporary file cannot be opened.
    writeFormatting("<A>1,2,3,4,Arial,12,0,0,0,0,0");
    // A folder with the temporary file's name makes opening it for writing fail with Linux error
    // 21, "is a directory", whatever the user's permissions.
    QDir().mkpath(mainDataDir() + "/temp.tmp");
    messages().clear();
    EXPECT_FALSE(bFunZapiszRekordKalibracji(formattingFile(), record("<A>")));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              "Błąd podczas próby otwarcia pliku do zapisu\n" + mainDataDir() + "/temp.tmp\nKod błędu :21");
    EXPECT_EQ(readFile(formattingFile()), cp1250Lines("<A>1,2,3,4,Arial,12,0,0,0,0,0"));
}

// The two writers word and space their messages differently, and both texts are compared exactly,
// so they cannot be merged without changing this test.
TEST(FormattingWriter, AFolderInPlaceOfTheFileIsAReadFailure)
{
    QDir().mkpath(formattingFile());
    EXPECT_FALSE(bFunZapiszRekordKalibracji(formattingFile(), record("<A>")));
    EXPECT_FALSE(saveLayoutGroupFont(formattingFile(), 0, {"Arial", 10, 2, true, false, false, false}));
    EXPECT_EQ(messages().texts(),
              QStringList({"Błąd podczas próby otwarcia pliku do odczytu\n" + formattingFile() + "\nKod błędu :21",
                           "Błąd otwarcia pliku do odczytu\n" + formattingFile() + "\nKod błędu: 21"}));
    EXPECT_TRUE(QDir(formattingFile()).exists());
}

TEST(FormattingWriter, AFailedReplacementKeepsTheOldFile)
{
    // A formatting file on another file system: the rename into place cannot succeed.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/telmora-XXXXXX"));
    // Needs a writable /dev/shm on a different file system from mainDataDir(). If both were on the
    // same one, the rename would succeed and the expectations below would fail.
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = elsewhere.path() + "/k.set";
    writeFile(path, "<A>1,2,3,4,Arial,12,0,0,0,0,0 STR1 ZMIENNA:\r\n");
    // The temporary file is created here even though the target lies elsewhere, so the folder must
    // exist.
    QDir().mkpath(mainDataDir());

    EXPECT_FALSE(bFunZapiszRekordKalibracji(path, record("<A>")));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Błąd podczas próby zastąpienia pliku\nCel: " + path + "\nŹródło: "
                                              + mainDataDir() + "/temp.tmp\nKod błędu: 18");
    EXPECT_EQ(readFile(path), "<A>1,2,3,4,Arial,12,0,0,0,0,0 STR1 ZMIENNA:\r\n");

    messages().clear();
    EXPECT_FALSE(saveLayoutGroupFont(path, 0, {"Arial", 10, 2, true, false, false, false}));
    ASSERT_EQ(messages().shown().size(), 1);
    // Only the start is compared, which leaves the temporary file's path and the error code open.
    EXPECT_TRUE(messages().shown()[0].text.startsWith("Błąd podczas próby zastąpienia pliku\nCel: " + path));
    EXPECT_EQ(readFile(path), "<A>1,2,3,4,Arial,12,0,0,0,0,0 STR1 ZMIENNA:\r\n");
}

TEST(FormattingGroups, RewritesTheFontPartOfTheGroupOnly)
{
    // The marker decides membership even when it stands in the name, as in the last two lines. A
    // member's text up to the fourth comma is kept and all after it is replaced, so ",extra"
    // disappears. "<K STR1 ZMIENNA:>1,2,3" has too few commas and stays as it is. Unlike the
    // single-record writer, this one keeps blank lines.
    writeFormatting("<N>1,2,3,4 STR1 ZMIENNA:,Tahoma,12,0,0,0,0,0\n"
                    "\n"
                    "<M>1,2,3,4 STRONA1 STALY:,Tahoma,12,0,0,0,0,0\n"
                    "<K STR1 ZMIENNA:>1,2,3\n"
                    "<L STR1 ZMIENNA:>7,8,9,10,Arial,1,1,1,1,1,1,extra");
    EXPECT_TRUE(saveLayoutGroupFont(formattingFile(), 0, {"Arial", 10, 2, true, false, false, false}));
    EXPECT_EQ(readFile(formattingFile()), cp1250Lines("<N>1,2,3,4 STR1 ZMIENNA:,Arial,10,2,1,0,0,0\n"
                                                      "\n"
                                                      "<M>1,2,3,4 STRONA1 STALY:,Tahoma,12,0,0,0,0,0\n"
                                                      "<K STR1 ZMIENNA:>1,2,3\n"
                                                      "<L STR1 ZMIENNA:>7,8,9,10,Arial,10,2,1,0,0,0\n"));
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/pos.tmp"));

    // Runs on the result of the first call. Group 2 selects " STRONA1 STALY:", and the four flags
    // come out in order as 0,1,1,1.
    EXPECT_TRUE(saveLayoutGroupFont(formattingFile(), 2, {"Times New Roman", 9, 0, false, true, true, true}));
    EXPECT_TRUE(readFile(formattingFile()).contains("<M>1,2,3,4 STRONA1 STALY:,Times New Roman,9,0,0,1,1,1\r\n"));
    // Group 4 is out of range and is refused.
    EXPECT_FALSE(saveLayoutGroupFont(formattingFile(), 4, {}));
}

TEST(FormattingGroups, OpenFailuresGiveTheirMessages)
{
    QDir().mkpath(mainDataDir());
    EXPECT_FALSE(saveLayoutGroupFont(formattingFile(), 1, {"Arial", 10, 0, false, false, false, false}));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Błąd otwarcia pliku do odczytu\n" + formattingFile() + "\nKod błędu: 2");

    writeFormatting("<N>1,2,3,4 STRONA2 ZMIENNA:,Tahoma,12,0,0,0,0,0");
    // This writer uses pos.tmp, not temp.tmp, so the blocking folder needs that name.
    QDir().mkpath(mainDataDir() + "/pos.tmp");
    messages().clear();
    EXPECT_FALSE(saveLayoutGroupFont(formattingFile(), 1, {"Arial", 10, 0, false, false, false, false}));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Funkcja: vFunZastosujGrupowo()\n\nBłąd otwarcia pliku do zapisu\n"
                                              + mainDataDir() + "/pos.tmp\nKod błędu: 21");
    // The layout must survive untouched, because the failure comes before anything replaces it.
    EXPECT_EQ(readFile(formattingFile()), cp1250Lines("<N>1,2,3,4 STRONA2 ZMIENNA:,Tahoma,12,0,0,0,0,0"));
}
