#include "TestEnvironment.h"

#include "program/DataFolder.h"
#include "register/PrintRecording.h"
#include "register/PrintRegister.h"
#include "register/RegisterTable.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

const QDateTime kNoon(QDate(2026, 6, 26), QTime(12, 0, 0));

RegisterLine printed(const QString& student, const QDateTime& time = kNoon)
{
    RegisterLine l;
    l.kind = RegisterLine::Kind::Print;
    l.time = time;
    l.certificateFile = "/szkoła/klasa 3.tlmr";
    l.student = student;
    l.position = 2;
    l.document = u"MEN-I/33/2 ukończenie szkoły"_qs;
    l.pages = 2;
    l.toPdf = true;
    l.target = "/tmp/a.pdf";
    l.preset = "Moje";
    l.blank = "AB 0000100";
    return l;
}

RegisterLine spoiledMark(int marks, const QString& reason)
{
    RegisterLine l;
    l.kind = RegisterLine::Kind::Spoiled;
    l.time = kNoon.addSecs(60);
    l.marks = marks;
    l.reason = reason;
    return l;
}

// A line's text without its seal and line end, and sealed again (the seal: CRC-16 of the
// text, four hex digits, after a TAB).
QByteArray unsealed(const RegisterLine& l) { return registerLineBytes(l).chopped(7); }
QByteArray sealed(const QByteArray& text)
{
    return text + '\t' + QByteArray::number(qChecksum(text), 16).rightJustified(4, '0');
}

QList<RegisterLine> readBack(const PrintRegister& reg)
{
    QList<RegisterLine> lines;
    EXPECT_TRUE(reg.read(lines));
    return lines;
}

} // namespace

// The line format is the file's: one golden line fixes it, and every field survives text
// that would break a separated line (TAB, CR LF, "\", letters of any script).
TEST(PrintRegister, LineFormatIsFixedAndKeepsAnyText)
{
    EXPECT_EQ(registerLineBytes(printed(u"ŻÓŁĆ Jan"_qs)),
              sealed("1\tD\t2026-06-26 12:00:00\t/szko\xc5\x82" "a/klasa 3.tlmr\t\xc5\xbb\xc3\x93\xc5\x81\xc4\x86 Jan\t2\t"
                         "MEN-I/33/2 uko\xc5\x84" "czenie szko\xc5\x82y\t2\tpdf\t/tmp/a.pdf\tMoje\tAB 0000100\twyslano\t\t")
                  + "\r\n");
    EXPECT_EQ(registerLineBytes(spoiledMark(1, "zacięty")), sealed("1\tZ\t2026-06-26 12:01:00\t1\tzaci\xc4\x99ty") + "\r\n");

    RegisterLine odd = printed(u"Tab\tNowa\r\nlinia \\ koniec\\"_qs);
    odd.target = u"/дом/wydruk\\t.pdf"_qs;
    odd.toPdf = false;
    odd.result = PrintResult::Failed;
    odd.reason = "drukarka\nnie odpowiada";
    odd.reprintOf = 7;
    const QByteArray bytes = registerLineBytes(odd);
    EXPECT_EQ(bytes.count('\n'), 1);
    const RegisterLine back = parseRegisterLine(bytes.chopped(2), 9);
    ASSERT_EQ(back.kind, RegisterLine::Kind::Print) << back.damage.toStdString();
    EXPECT_EQ(back.number, 9);
    EXPECT_EQ(back.student, odd.student);
    EXPECT_EQ(back.target, odd.target);
    EXPECT_FALSE(back.toPdf);
    EXPECT_EQ(back.result, PrintResult::Failed);
    EXPECT_EQ(back.reason, odd.reason);
    EXPECT_EQ(back.reprintOf, 7);
    EXPECT_EQ(back.time.toString("yyyy-MM-dd HH:mm:ss"), "2026-06-26 12:00:00");
    EXPECT_EQ(back.blank, "AB 0000100");
}

// A line that cannot be read is kept, shown as damaged with what it holds; the lines
// around it keep their numbers.
TEST(PrintRegister, DamagedLinesAreKeptAndShown)
{
    const QByteArray good = registerLineBytes(printed("A"));
    const QByteArray text = unsealed(printed("A"));
    const struct {
        const char* name;
        QByteArray line;
    } cases[] = {
        {"not a register line", "jakiś tekst"},
        {"a later version", sealed(QByteArray(text).replace(0, 1, "2"))},
        {"cut short", good.left(good.size() / 2)},
        {"changed by hand", QByteArray(good).replace("Moje", "Inne").chopped(2)},
        {"a field missing", sealed(text.left(text.lastIndexOf('\t')))},
        {"unknown kind", sealed(QByteArray(text).replace(2, 1, "X"))},
        {"bad time", sealed(QByteArray(text).replace("2026-06-26", "2026-13-26"))},
        {"bad outcome", sealed(QByteArray(text).replace("wyslano", "zgubiono"))},
        {"bad escape", sealed(QByteArray(text).replace("Moje", "Mo\\je"))},
        {"not UTF-8", sealed(QByteArray(text).replace("Moje", "Mo\xff"))},
        {"mark of a later line", sealed("1\tZ\t2026-06-26 12:00:00\t5\tpowód")},
        {"mark without reason", sealed("1\tZ\t2026-06-26 12:00:00\t1\t ")},
    };
    for (const auto& c : cases) {
        const RegisterLine l = parseRegisterLine(c.line, 3);
        EXPECT_EQ(l.kind, RegisterLine::Kind::Damaged) << c.name;
        EXPECT_EQ(l.number, 3) << c.name;
        EXPECT_FALSE(l.damage.isEmpty()) << c.name;
    }

    const PrintRegister reg(root() + "/rejestr.txt");
    writeFile(reg.path(), good + "jakiś tekst\r\n" + good);
    const QList<RegisterLine> lines = readBack(reg);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].kind, RegisterLine::Kind::Damaged);
    EXPECT_EQ(lines[1].raw, u"jakiś tekst"_qs);
    EXPECT_EQ(lines[2].number, 3);
    const QList<const RegisterLine*> shown = queryRegister(lines, {});
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(registerCell(*shown[1], 6), "uszkodzony wiersz");
    EXPECT_TRUE(registerCell(*shown[1], 8).endsWith(u"jakiś tekst"_qs));
}

// A write cut short leaves a last line without its line end: it reads as damaged while it
// has none, and the next append starts a line of its own, so the cut line keeps its number
// and never joins the new one. Then its seal tells: a line cut inside a field (where what
// is left would parse) stays damaged; one whose every byte made it but its line end is whole.
TEST(PrintRegister, ACutLastLineIsFlaggedAndNeverJoinsTheNext)
{
    const PrintRegister reg(root() + "/rejestr.txt");
    const QByteArray good = registerLineBytes(printed("A"));
    const QByteArray mark = registerLineBytes(spoiledMark(1, u"zacięty papier"_qs));
    const struct {
        const char* name;
        QByteArray cut;
        bool wholeOnceEnded;
    } cases[] = {
        {"inside the reason", mark.left(mark.indexOf("papier") + 3), false},
        {"inside a print line", good.left(30), false},
        {"only the line end missing", mark.chopped(2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(reg.path(), good + c.cut);
        QList<RegisterLine> lines = readBack(reg);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[1].kind, RegisterLine::Kind::Damaged);
        EXPECT_TRUE(lines[1].damage.contains("urwany"));

        ASSERT_TRUE(reg.append({printed("B")}));
        lines = readBack(reg);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1].kind, c.wholeOnceEnded ? RegisterLine::Kind::Spoiled : RegisterLine::Kind::Damaged);
        EXPECT_EQ(lines[2].kind, RegisterLine::Kind::Print);
        EXPECT_EQ(lines[2].student, "B");
    }
}

// A spoiled blank is a later line naming the printed one; a reprint names the spoiled
// line. Neither changes a line; the print line shows both. A mark of something that is
// not a print line, or a second mark of one, is damaged.
TEST(PrintRegister, SpoiledMarksAndReprintsLinkToTheirPrintLine)
{
    const PrintRegister reg(root() + "/rejestr.txt");
    RegisterLine again = printed("A");
    again.reprintOf = 1;
    again.blank = "AB 0000108";
    ASSERT_TRUE(reg.append({printed("A"), printed("B")}));
    const QByteArray before = readFile(reg.path());
    ASSERT_TRUE(reg.append({spoiledMark(1, "zacięty papier"), again, spoiledMark(3, "znowu"), spoiledMark(1, "drugi raz")}));
    EXPECT_TRUE(readFile(reg.path()).startsWith(before));

    const QList<RegisterLine> lines = readBack(reg);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].spoiledBy, 3);
    EXPECT_EQ(lines[0].spoiledReason, u"zacięty papier"_qs);
    EXPECT_EQ(lines[0].reprintedOn, 4);
    EXPECT_EQ(lines[1].spoiledBy, 0);
    EXPECT_EQ(lines[4].kind, RegisterLine::Kind::Damaged); // marks a spoiled mark
    EXPECT_EQ(lines[5].kind, RegisterLine::Kind::Damaged); // line 1 is marked already

    RegisterFilter spoiled;
    spoiled.shown = RegisterFilter::Shown::Spoiled;
    const QList<const RegisterLine*> shown = queryRegister(lines, spoiled);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(registerCell(*shown[0], 7).contains(u"zacięty papier"_qs));
    EXPECT_TRUE(registerCell(*shown[0], 8).contains("Lp. 4"));
}

// Newest first, and each filter narrows: file, student (any case), document, dates
// (inclusive), outcome. A damaged line, whose owner cannot be told, shows unless narrowed.
TEST(PrintRegister, QueryFiltersNewestFirst)
{
    QList<RegisterLine> lines;
    auto add = [&](RegisterLine l) {
        l.number = int(lines.size()) + 1;
        lines.append(l);
    };
    add(printed(u"KOWALSKI Jan"_qs, QDateTime(QDate(2026, 6, 1), QTime(8, 0))));
    add(printed(u"NOWAK Ewa"_qs, QDateTime(QDate(2026, 6, 2), QTime(8, 0))));
    RegisterLine failed = printed(u"ŁĄCKA Ola"_qs, QDateTime(QDate(2026, 6, 3), QTime(23, 59)));
    failed.result = PrintResult::Failed;
    failed.document = "MEN-I/46/2 arkusz ocen str. 1";
    add(failed);
    RegisterLine other = printed(u"NOWAK Ewa"_qs, QDateTime(QDate(2026, 6, 4), QTime(8, 0)));
    other.certificateFile = "/inny.tlmr";
    add(other);
    RegisterLine bad;
    bad.number = 5;
    lines.append(bad);

    auto numbers = [&](const RegisterFilter& f) {
        QList<int> out;
        for (const RegisterLine* l : queryRegister(lines, f))
            out << l->number;
        return out;
    };
    using Shown = RegisterFilter::Shown;
    const struct {
        const char* name;
        RegisterFilter filter;
        QList<int> expected;
    } cases[] = {
        {"all", {}, {5, 4, 3, 2, 1}},
        {"file", {"/szkoła/klasa 3.tlmr", {}, {}, {}, {}, Shown::All}, {5, 3, 2, 1}},
        {"student", {{}, u"nowak"_qs, {}, {}, {}, Shown::All}, {4, 2}},
        {"student with Polish letters", {{}, u"łąc"_qs, {}, {}, {}, Shown::All}, {3}},
        {"document", {{}, {}, "MEN-I/46/2 arkusz ocen str. 1", {}, {}, Shown::All}, {3}},
        {"dates inclusive", {{}, {}, {}, QDate(2026, 6, 2), QDate(2026, 6, 3), Shown::All}, {3, 2}},
        {"failed", {{}, {}, {}, {}, {}, Shown::Failed}, {3}},
        {"damaged", {{}, {}, {}, {}, {}, Shown::Damaged}, {5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(c.filter), c.expected) << c.name;
}

TEST(PrintRegister, BlankNumbersCountUpKeepingTheirWidth)
{
    const struct {
        QString typed;
        qint64 offset;
        QString expected; // empty: refused (or out of the width)
    } cases[] = {
        {"AB 0000100", 0, "AB 0000100"},     {"AB 0000100", 7, "AB 0000107"}, {"ab  0099 ", 1, "AB 0100"},
        {u"ŚW 0012345"_qs, 2, u"ŚW 0012347"_qs}, {"AB 9", 1, ""},                 {"AB 0000100", -101, ""},
        {"AB0000100", 0, ""},                 {"12 345", 0, ""},                {"ABCDE 1", 0, ""},
        {"AB 12a", 0, ""},                    {"", 0, ""},                      {u"AB ١٢"_qs, 0, ""},
    };
    for (const auto& c : cases) {
        QString why;
        const std::optional<BlankNumber> n = parseBlankNumber(c.typed, &why);
        EXPECT_EQ(n ? n->at(c.offset) : QString(), c.expected) << c.typed.toStdString();
        if (!n) {
            EXPECT_TRUE(why.contains("\"AB 0012345\"")) << c.typed.toStdString();
        }
    }
}

// What a print adds: a line per document once anything was handed over (or the print
// failed), blanks numbered in print order for the paper used; nothing for a print
// cancelled before anything was handed over.
TEST(PrintRegister, PrintLinesFollowWhatWasHandedOver)
{
    PrintedJob job;
    job.certificateFile = root() + "/../" + QDir(root()).dirName() + "/klasa.tlmr";
    job.document = u"MEN-I/33/2 ukończenie szkoły"_qs;
    job.pages = 2;
    job.target = "Canon";
    job.firstBlank = parseBlankNumber("AB 0000100");
    const QList<PrintedStudent> students{{"A", 0}, {"B", 1}, {"C", 2}};
    using D = DocumentSent;
    const struct {
        const char* name;
        QList<D> documents;
        bool cancelled;
        int stoppedAt;
        QString failure;
        QStringList expected; // result, blank, reason per line
    } cases[] = {
        {"sent", {D::Whole, D::Whole, D::Whole}, false, -1, {},
         {"wysłano AB 0000100 ", "wysłano AB 0000101 ", "wysłano AB 0000102 "}},
        {"cancelled before anything went", {D::Nothing, D::Nothing, D::Nothing}, true, 1, {}, {}},
        {"backs cancelled at B",
         {D::FrontOnly, D::FrontOnly, D::FrontOnly},
         true,
         1,
         {},
         {u"anulowano AB 0000100 wysłano tylko przednią stronę"_qs,
          u"anulowano AB 0000101 wysłano tylko przednią stronę; anulowano przy tym uczniu"_qs,
          u"anulowano AB 0000102 wysłano tylko przednią stronę"_qs}},
        {"failed", {D::Nothing, D::Nothing, D::Nothing}, false, 2, "Nie można przekazać", 
         {u"błąd  Nie można przekazać"_qs, u"błąd  Nie można przekazać"_qs, u"błąd  Nie można przekazać"_qs}},
    };
    for (const auto& c : cases) {
        PrintOutcome outcome;
        outcome.documents = c.documents;
        outcome.cancelled = c.cancelled;
        outcome.stoppedAt = c.stoppedAt;
        outcome.failure = c.failure;
        outcome.complete = c.documents == QList<D>(3, D::Whole);
        const QList<RegisterLine> lines = printLines(job, students, outcome, kNoon);
        QStringList got;
        for (const RegisterLine& l : lines)
            got << resultText(l.result) + " " + l.blank + " " + l.reason;
        EXPECT_EQ(got, c.expected) << c.name;
        for (const RegisterLine& l : lines)
            EXPECT_EQ(l.certificateFile, root() + "/klasa.tlmr") << c.name; // made absolute and clean
    }
}

// A register that cannot be written stops nothing: recordPrint says so once, in one
// event-log line, and the register is left as it was.
TEST(PrintRegister, AnUnwritableRegisterIsSaidOnceAndLogged)
{
    QDir().mkpath(mainDataDir());
    const PrintRegister reg = PrintRegister::ofDataFolder();
    EXPECT_EQ(reg.path(), mainDataDir() + "/rejestr_wydrukow.txt");
    ASSERT_TRUE(QDir().mkpath(reg.path())); // a folder where the file should be
    PrintedJob job;
    PrintOutcome outcome;
    outcome.documents = {DocumentSent::Whole, DocumentSent::Whole};
    outcome.complete = true;
    const QString said = recordPrint(reg, job, {{"A", 0}, {"B", 1}}, outcome);
    EXPECT_TRUE(said.startsWith(u"Nie można zapisać rejestru wydruków"_qs)) << said.toStdString();
    const QByteArray log = readFile(dataFolder().log());
    EXPECT_EQ(log.count("rejestru"), 1);
    EXPECT_TRUE(messages().shown().isEmpty()); // no message box: the print goes on

    QList<RegisterLine> lines;
    int error = 0;
    EXPECT_FALSE(reg.read(lines, &error));
    EXPECT_NE(error, 0);
}

// The CSV opens in a spreadsheet with Polish letters: UTF-8 with BOM, ";", CR LF, a header
// and a line per shown line; a field holding ";" or a quote is quoted.
TEST(PrintRegister, CsvExportForASpreadsheet)
{
    QList<RegisterLine> lines{printed(u"ŻÓŁW Ąna"_qs), printed("Dwa; \"cudzysłów\"")};
    lines[0].number = 1;
    lines[1].number = 2;
    const QString path = root() + "/rejestr.csv";
    ASSERT_TRUE(writeRegisterCsv(path, queryRegister(lines, {})));
    const QByteArray bytes = readFile(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Lp.;Data i godzina;Ucze\xc5\x84;"));
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    ASSERT_EQ(rows.size(), 4); // header, two lines, the end
    EXPECT_TRUE(rows[1].startsWith(u"2;2026-06-26 12:00:00;\"Dwa; \"\"cudzysłów\"\"\";"_qs));
    EXPECT_TRUE(rows[2].startsWith(u"1;2026-06-26 12:00:00;ŻÓŁW Ąna;MEN-I/33/2 ukończenie szkoły;AB 0000100;2;wysłano;"_qs));
    EXPECT_EQ(rows[3], "");
}
