/*
 * Runs the command line on sound, damaged, foreign and missing input and compares its exit status
 * and what it writes. Findings about records are expected in the normal output, while complaints
 * about the input as a whole go to the error output. Damaged files are built under root() from raw
 * bytes, so a test controls exactly where a record breaks off.
 */
#include "TestEnvironment.h"

#include "records/CurrentRecord.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace testenv;


TEST(Cli, ListsCheckAndExitStatuses)
{
    const QString example = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");
    const CliRun list = runCli({"list", example});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out.split('\n', Qt::SkipEmptyParts).first(), u"Ćwiklińska Agnieszka"_qs);
    // Counts line ends, so the last name must be terminated too: eight names merely joined by line
    // breaks would give 7.
    EXPECT_EQ(list.out.count('\n'), 8);

    EXPECT_EQ(runCli({"check", example}).code, 0);
    writeFile(root() + "/urwany.tlmr", "<DANE SWIADECTW DLA: Nowak Jan>\r\n");
    const CliRun damaged = runCli({"check", root() + "/urwany.tlmr"});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.out.startsWith(u"Nowak Jan: wiersz 1: rekord bez znacznika końca"_qs)) << qPrintable(damaged.out);

    // Status 2 covers a path that cannot be read as a file, a folder included; 64 covers a missing
    // or unknown command and a command without its file.
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{"list", root() + "/brak.tlmr"}, 2},
        {{"check", root()}, 2},
        {{}, 64},
        {{"zrob"}, 64},
        {{"list"}, 64},
        {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, c.code) << qPrintable(c.args.join(' '));
        if (c.code == 2) {
            EXPECT_TRUE(r.err.startsWith(u"Nie można odczytać pliku"_qs)) << qPrintable(r.err);
        }
    }
}

TEST(Cli, AFileThatIsNoCertificateFileIsRefusedWithExitTwo)
{
    static const char kPdf[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n\0\0\0";
    // The explicit size keeps the three NULs at the end and drops only the literal's own
    // terminator; without it the copy would stop at the first NUL.
    const QByteArray pdfBytes(kPdf, sizeof kPdf - 1);
    const QString pdf = root() + "/swiadectwo.pdf";
    writeFile(pdf, pdfBytes);
    const QStringList commands[] = {
        {"list", pdf},
        {"check", pdf},
        {"pdf", pdf, "--document", u"MEN-I/33/2 ukończenie szkoły"_qs, "-o", root() + "/out.pdf"},
    };
    for (const QStringList& args : commands) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, 2) << qPrintable(args.first());
        EXPECT_TRUE(r.err.contains(u"Plik "_qs + pdf + u" nie jest plikiem świadectw."_qs)) << qPrintable(r.err);
    }
    EXPECT_EQ(readFile(pdf), pdfBytes);
    EXPECT_FALSE(QFile::exists(root() + "/out.pdf"));
}

// FAULT: a NUL in a damaged line cut check's message short and ran the next one into it,
// and a header cut short gave an empty name. Every message is whole, one a line, with the
// NUL shown; a record without a name is named by its place.
TEST(Cli, MessagesSayAllTheyKnow)
{
    // After a whole record: a NUL at the very start marks a file of another kind.
    const QByteArray first = CurrentRecord().recordBytes("Adamczyk Ola");
    // With n line ends in the first record, the damaged header is line n + 1 and the bad block
    // line n + 2.
    const QString line = QString::number(first.count('\n') + 2);
    // 74 is 33 bytes of header, 13 of block line with its NUL, and 28 of end marker, line ends
    // included.
    writeFile(root() + "/bajt_zero.tlmr", first
                                        + QByteArray("<DANE SWIADECTW DLA: Nowak Jan>\r\n\t<ZLY\0BLOK>\r\n"
                                                     "</KONIEC DANYCH SWIADECTW>\r\n",
                                                     74));
    const CliRun zero = runCli({"check", root() + "/bajt_zero.tlmr"});
    EXPECT_EQ(zero.code, 1);
    EXPECT_EQ(zero.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{u"Nowak Jan: wiersz %1: bajty, które nie są tekstem Windows-1250"_qs.arg(line),
                           u"Nowak Jan: wiersz %1: nieznany blok: ZLY\\x00BLOK"_qs.arg(line)}))
        << zero.out.toStdString();

    writeFile(root() + "/urwany.tlmr", "<DANE SWIADECTW DLA: Nowak Jan>\r\n</KONIEC DANYCH SWIADECTW>\r\n"
                                       "<DANE SWIADECTW DLA: ");
    // A nameless record does not fail the listing: the status stays 0 and the warning goes to the
    // error output.
    const CliRun list = runCli({"list", root() + "/urwany.tlmr"});
    EXPECT_EQ(list.code, 0);
    EXPECT_TRUE(list.err.contains(u"uczeń nr 2 w pliku ma nagłówek bez nazwiska i imienia"_qs)) << list.err.toStdString();
    const CliRun check = runCli({"check", root() + "/urwany.tlmr"});
    EXPECT_TRUE(check.out.startsWith(u"(uczeń nr 2 w pliku, nagłówek bez nazwiska): wiersz 3: nagłówek rekordu urwany"_qs))
        << check.out.toStdString();
}
