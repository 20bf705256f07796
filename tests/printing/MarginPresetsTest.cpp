/*
 * Exercises margin presets kept one per line as a bracketed name followed by comma-separated
 * numbers, from listing and loading through saving, deleting and restoring to stepping and
 * conversion for printing. The file tests write exact bytes into the data folder, call the preset
 * functions, then compare the resulting bytes and the messages shown to the user. Loading and
 * existence checks take the name with its brackets, while saving and deleting take it bare. The
 * eight values travel as text, so a bad number can be stored and is refused only when it has to be
 * stepped or printed.
 */
#include "TestEnvironment.h"

#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "program/Settings.h"
#include "printing/MarginPresets.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

QString presets() { return mainDataDir() + "/marginesy.set"; }
// Replaces the whole preset file. The folder is made first, since writing a file does not create
// its parent folder.
void setPresets(const QByteArray& bytes)
{
    makeDataFolder();
    writeFile(presets(), bytes);
}
// Fills the slots in order: 0 to 3 are left, right, top and bottom of page 1, and 4 to 7 the same
// for page 2. Nothing checks the count, so a list longer than PresetValues would write past its
// end.
PresetValues v(std::initializer_list<const char*> texts)
{
    PresetValues out;
    int i = 0;
    for (const char* t : texts)
        out[i++] = QString::fromUtf8(t);
    return out;
}

} // namespace

TEST(MarginPresets, ListAndLoadReadTheFileAsItStands)
{
    // Mixes CRLF and bare LF endings, and the line without a bracket must not be listed. The last
    // name is in Windows-1250; its "d" is written as \x64 because a plain d after \xf3 would be
    // read as another hex digit of that escape.
    setPresets("<A>1,2,3,4,5,6,7,8\r\n"
               "bez nawiasu\r\n"
               "x<B>10,20,30,40,50,60,70,80\n"
               "<A>11,12,13,14,15,16,17,18\r\n"
               "<C>1,2,3,4,5,6,78\r\n"
               "<\xa3\xf3\x64\x9f>9,9,9,9,9,9,9,9\r\n");
    QStringList names;
    ASSERT_TRUE(bFunWczytajListeUstawienMarginesow(names));
    // The first character is dropped whatever it is; a name on two lines shows twice.
    EXPECT_EQ(names, (QStringList{"A", "<B", "A", "C", QStringLiteral("Łódź")}));

    PresetValues values = v({"0", "0", "0", "0", "0", "0", "0", "0"});
    ASSERT_TRUE(bFunWczytajWybraneMarginesy("<A>", values));
    EXPECT_EQ(values, v({"11", "12", "13", "14", "15", "16", "17", "18"})); // the later line wins
    ASSERT_TRUE(bFunWczytajWybraneMarginesy("<C>", values));
    EXPECT_EQ(values, v({"1", "2", "3", "4", "5", "6", "78", "78"})); // a missing comma repeats the rest
    // An unknown name still returns true and leaves the values as they were, so success does not
    // mean the preset was found. The existence check below tells the two apart, and finds "<B>"
    // even behind a stray leading character.
    ASSERT_TRUE(bFunWczytajWybraneMarginesy("<nikt>", values));
    EXPECT_EQ(values, v({"1", "2", "3", "4", "5", "6", "78", "78"}));
    EXPECT_EQ(iFunSprawdzCzyIstnieje("<B>"), 1);
    EXPECT_EQ(iFunSprawdzCzyIstnieje(QStringLiteral("<Łódź>")), 1);
    EXPECT_EQ(iFunSprawdzCzyIstnieje("<D>"), 0);
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(MarginPresets, UnreadableFileIsReportedByEachOperation)
{
    // Only the folder exists, without a preset file, and none of the four operations may create
    // one.
    makeDataFolder();
    QStringList names{"stare"};
    PresetValues values = v({"1", "2", "3", "4", "5", "6", "7", "8"});
    EXPECT_FALSE(bFunWczytajListeUstawienMarginesow(names));
    // The stale entry is gone although listing failed, whereas a failed load keeps the caller's
    // values.
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(bFunWczytajWybraneMarginesy("<A>", values));
    EXPECT_EQ(values[0], "1");
    EXPECT_EQ(iFunSprawdzCzyIstnieje("<A>"), -1);
    EXPECT_FALSE(bFunSkasujWpis("A"));
    const QString tail = "\n\nBłąd otwarcia pliku do odczytu\n" + presets() + "\nKod błędu: 2";
    EXPECT_EQ(messages().texts(), (QStringList{"Funkcja: bFunWczytajListeUstawienMarginesow()" + tail,
                                               "Funkcja: bFunWczytajWybraneMarginesy()" + tail,
                                               "Funkcja: iFunSprawdzCzyIstnieje()" + tail,
                                               "Funkcja: bFunSkasujWpis()" + tail}));
    EXPECT_EQ(messages().shown().first().caption, "Błąd");
    EXPECT_FALSE(QFile::exists(presets()));
}

TEST(MarginPresets, AppendRemoveAndRewriteGiveTheExpectedBytes)
{
    setPresets("<A>1,2,3,4,5,6,7,8\r\n<B>9,9,9,9,9,9,9,9\r\n<A>0,0,0,0,0,0,0,0\r\n");
    // The "x" is stored as given: saving does not check that values are numbers.
    ASSERT_TRUE(bFunZapiszUstawieniaMarginesow(QStringLiteral("Łódź"), v({"5", "205", "-1", "297", "6", "x", "0", "296"})));
    EXPECT_EQ(readFile(presets()), "<A>1,2,3,4,5,6,7,8\r\n<B>9,9,9,9,9,9,9,9\r\n<A>0,0,0,0,0,0,0,0\r\n"
                                   "<\xa3\xf3\x64\x9f>5,205,-1,297,6,x,0,296\r\n");
    // Every line of the preset goes; the file is renamed into place, no copy stays behind.
    ASSERT_TRUE(bFunSkasujWpis("A"));
    EXPECT_EQ(readFile(presets()), "<B>9,9,9,9,9,9,9,9\r\n<\xa3\xf3\x64\x9f>5,205,-1,297,6,x,0,296\r\n");
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/marginesy.bak"));
    // Saving edits: removed, then appended at the end.
    ASSERT_TRUE(bFunSkasujWpis("B"));
    ASSERT_TRUE(bFunZapiszUstawieniaMarginesow("B", v({"1", "1", "1", "1", "1", "1", "1", "1"})));
    EXPECT_EQ(readFile(presets()), "<\xa3\xf3\x64\x9f>5,205,-1,297,6,x,0,296\r\n<B>1,1,1,1,1,1,1,1\r\n");
    // Appending to a missing file creates it.
    QFile::remove(presets());
    ASSERT_TRUE(bFunZapiszUstawieniaMarginesow("N", v({"1", "2", "3", "4", "5", "6", "7", "8"})));
    EXPECT_EQ(readFile(presets()), "<N>1,2,3,4,5,6,7,8\r\n");
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(MarginPresets, FailedRewriteLeavesTheFileWhole)
{
    const QByteArray before = "<A>1,2,3,4,5,6,7,8\r\n<B>9,9,9,9,9,9,9,9\r\n";
    setPresets(before);
    // A folder where the rewrite file goes cannot be opened for writing, even by root.
    QDir().mkpath(mainDataDir() + "/marginesy.bak");
    // Deleting writes the remaining lines to marginesy.bak first, so failing to open it leaves the
    // original untouched.
    EXPECT_FALSE(bFunSkasujWpis("A"));
    EXPECT_FALSE(bFunZapiszUstawieniaMarginesow("C", v({"1", "2", "3", "4", "5", "6", "7", "8"})));
    EXPECT_EQ(readFile(presets()), before);
    ASSERT_EQ(messages().shown().size(), 2);
    // Only the start of each text is compared, which keeps the error number out of the test. The
    // save message names the preset file, the delete message the .bak path.
    EXPECT_TRUE(messages().texts()[0].startsWith("Funkcja: bFunSkasujWpis()\n\nBłąd otwarcia pliku do zapisu\n"
                                                 + mainDataDir() + "/marginesy.bak\nKod błędu: "));
    EXPECT_TRUE(messages().texts()[1].startsWith("Funkcja: bFunZapiszUstawieniaMarginesow()\n\nBłąd otwarcia pliku do "
                                                 "zapisu\n" + presets() + "\nKod błędu :"));
}

TEST(MarginPresets, RestoreCopiesTheShippedFile)
{
    installShippedData();
    provisionDataFolder();
    // The shipped preset maps both pages onto the whole A4 sheet the layouts are drawn for.
    EXPECT_EQ(readFile(presets()), "<A4 standardowe>5,205,0,297,5,205,0,297\r\n");
    // Restoring replaces the file instead of merging, so this preset has to vanish.
    setPresets("<moje>1,2,3,4,5,6,7,8\r\n");
    ASSERT_TRUE(restoreShippedPresets());
    EXPECT_EQ(readFile(presets()), readFile(installDir() + "/marginesy.set"));

    // With the source missing, the user's own file must survive. QFile::copy never overwrites an
    // existing target, so the old file must not be lost before the copy is known to work.
    QFile::remove(installDir() + "/marginesy.set");
    setPresets("<moje>1,2,3,4,5,6,7,8\r\n");
    EXPECT_FALSE(restoreShippedPresets());
    EXPECT_EQ(readFile(presets()), "<moje>1,2,3,4,5,6,7,8\r\n");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().texts()[0], "Funkcja: ResetButtonClick()\n\nBłąd kopiowania plik z\n" + installDir()
                                         + "/marginesy.set\ndo\n" + presets() + "\nKod błędu :2");
}

TEST(MarginPresets, NamesThatWouldReadBackDifferentlyAreRefused)
{
    // Brackets and commas are the file's separators, and a line break would split the entry. In
    // the last name the check mark is what fails, as Windows-1250 has a euro sign but no check
    // mark.
    for (const QString& bad : {QString(), QStringLiteral("  "), QStringLiteral("a<b"), QStringLiteral("HP > Canon"),
                               QStringLiteral("5,5"), QStringLiteral("dwa\nwiersze"), QStringLiteral("cr\r"),
                               QStringLiteral("€uro ✓")})
        EXPECT_FALSE(presetNameProblem(bad).isEmpty()) << bad.toStdString();
    for (const QString& good : {QStringLiteral("A4 standardowe"), QStringLiteral("Łódź; drukarka (2)")})
        EXPECT_TRUE(presetNameProblem(good).isEmpty()) << good.toStdString();
}

TEST(MarginPresets, StepButtonsMoveEdgesAndRefuseAtExactlyOne)
{
    struct Case {
        int button;
        PresetValues before;
        PresetValues after;
    };
    // Buttons 1 to 8 shift a page, moving two opposite edges the same way; 9 to 16 resize it,
    // moving them apart or together. Page 2 swaps the height pair: 15 shortens and 16 lengthens,
    // against 12 and 11. A right or bottom edge at 1 is treated differently per button: 2 and 12
    // hold it and move the other edge, 10 does nothing, and 6, 14 and 15 take it to 0.
    const Case cases[] = {
        // page 1 up: top 2 -> 1 with the bottom; at 1 nothing; at 0 it goes to -1
        {1, v({"5", "205", "2", "297", "0", "0", "0", "0"}), v({"5", "205", "1", "296", "0", "0", "0", "0"})},
        {1, v({"5", "205", "1", "297", "0", "0", "0", "0"}), v({"5", "205", "1", "297", "0", "0", "0", "0"})},
        {1, v({"5", "205", "0", "297", "0", "0", "0", "0"}), v({"5", "205", "-1", "296", "0", "0", "0", "0"})},
        // page 1 left with right at 1: only the left edge moves
        {2, v({"5", "1", "0", "0", "0", "0", "0", "0"}), v({"4", "1", "0", "0", "0", "0", "0", "0"})},
        {2, v({"1", "9", "0", "0", "0", "0", "0", "0"}), v({"1", "9", "0", "0", "0", "0", "0", "0"})},
        {3, v({"0", "0", "1", "1", "0", "0", "0", "0"}), v({"0", "0", "2", "2", "0", "0", "0", "0"})},
        {4, v({"1", "1", "0", "0", "0", "0", "0", "0"}), v({"2", "2", "0", "0", "0", "0", "0", "0"})},
        {5, v({"0", "0", "0", "0", "0", "0", "1", "9"}), v({"0", "0", "0", "0", "0", "0", "1", "9"})},
        {5, v({"0", "0", "0", "0", "0", "0", "3", "9"}), v({"0", "0", "0", "0", "0", "0", "2", "8"})},
        {6, v({"0", "0", "0", "0", "3", "1", "0", "0"}), v({"0", "0", "0", "0", "2", "0", "0", "0"})},
        {7, v({"0", "0", "0", "0", "0", "0", "1", "1"}), v({"0", "0", "0", "0", "0", "0", "2", "2"})},
        {8, v({"0", "0", "0", "0", "1", "1", "0", "0"}), v({"0", "0", "0", "0", "2", "2", "0", "0"})},
        {9, v({"5", "205", "0", "0", "0", "0", "0", "0"}), v({"4", "206", "0", "0", "0", "0", "0", "0"})},
        {9, v({"1", "205", "0", "0", "0", "0", "0", "0"}), v({"1", "205", "0", "0", "0", "0", "0", "0"})},
        {10, v({"5", "205", "0", "0", "0", "0", "0", "0"}), v({"6", "204", "0", "0", "0", "0", "0", "0"})},
        {10, v({"5", "1", "0", "0", "0", "0", "0", "0"}), v({"5", "1", "0", "0", "0", "0", "0", "0"})},
        {11, v({"0", "0", "1", "297", "0", "0", "0", "0"}), v({"0", "0", "1", "297", "0", "0", "0", "0"})},
        {11, v({"0", "0", "4", "297", "0", "0", "0", "0"}), v({"0", "0", "3", "298", "0", "0", "0", "0"})},
        // page 1 shorter with the bottom at 1: only the top moves
        {12, v({"0", "0", "10", "1", "0", "0", "0", "0"}), v({"0", "0", "11", "1", "0", "0", "0", "0"})},
        {13, v({"0", "0", "0", "0", "1", "9", "0", "0"}), v({"0", "0", "0", "0", "1", "9", "0", "0"})},
        {13, v({"0", "0", "0", "0", "5", "9", "0", "0"}), v({"0", "0", "0", "0", "4", "10", "0", "0"})},
        {14, v({"0", "0", "0", "0", "5", "1", "0", "0"}), v({"0", "0", "0", "0", "6", "0", "0", "0"})},
        // page 2's second height button has no refusal
        {15, v({"0", "0", "0", "0", "0", "0", "10", "1"}), v({"0", "0", "0", "0", "0", "0", "11", "0"})},
        {16, v({"0", "0", "0", "0", "0", "0", "1", "9"}), v({"0", "0", "0", "0", "0", "0", "1", "9"})},
        {16, v({"0", "0", "0", "0", "0", "0", "2", "9"}), v({"0", "0", "0", "0", "0", "0", "1", "10"})},
    };
    for (const Case& c : cases) {
        PresetValues values = c.before;
        // A refused step also returns true; false is kept for text that is not a number.
        EXPECT_TRUE(stepPreset(c.button, values));
        EXPECT_EQ(values, c.after) << "SpeedButton" << c.button;
    }
    EXPECT_TRUE(messages().shown().isEmpty());

    // Button 4 moves left and right together. The left edge stays at 5 although it is valid, so
    // both must be parsed before either is written.
    PresetValues bad = v({"5", "2x", "0", "0", "0", "0", "0", "0"});
    EXPECT_FALSE(stepPreset(4, bad));
    EXPECT_EQ(bad, v({"5", "2x", "0", "0", "0", "0", "0", "0"}));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().texts()[0].contains("\"2x\""));
}

TEST(MarginPresets, OnlyWholeNumbersReachPrinting)
{
    EXPECT_EQ(presetMillimetres(v({"5", "205", "0", "297", "-3", " 7", "0", "296"})),
              (std::array<int, 8>{5, 205, 0, 297, -3, 7, 0, 296}));
    // The long row of nines is a whole number but overflows a 32-bit int. The offending text comes
    // back through the second argument, so the caller can show it.
    for (const char* bad : {"5.5", "", "abc", "99999999999", "1e3"}) {
        QString value;
        PresetValues values = v({"5", "205", "0", "297", "5", "205", "0", "297"});
        values[6] = QString::fromLatin1(bad);
        EXPECT_FALSE(presetMillimetres(values, &value)) << bad;
        EXPECT_EQ(value, QString::fromLatin1(bad));
    }
}
