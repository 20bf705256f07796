/*
 * Checks how delimited text becomes records and how StudentImport turns raw bytes into rows. The
 * parser is fed QString text and a separator, while detection, decoding and the import get bytes
 * made by the two small encoders below. Cases sit in tables walked by a loop, with the case name
 * attached to a failure so that the entry at fault can be found. An import is driven by setBytes,
 * which has to come before its rows, columns or limits are read.
 */
#include "records/CsvReader.h"
#include "records/StudentImport.h"
#include "platform/TextCodec.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {
QByteArray cp(const QString& s) { return platform::toCp1250(s); }
QByteArray utf8(const QString& s) { return s.toUtf8(); }
} // namespace

TEST(Csv, RecordsAreSplitAsTheConventionHasIt)
{
    struct Case {
        const char* name;
        QString text;
        QChar sep;
        QList<QStringList> cells;
        QList<int> lines;
    };
    const QList<Case> cases = {
        {"plain, CR LF", u"a;b;c\r\nd;e;f\r\n"_qs, u';', {{"a", "b", "c"}, {"d", "e", "f"}}, {1, 2}},
        {"LF alone, no end", u"a,b\nc,d"_qs, u',', {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"CR alone", u"a\tb\rc\td\r"_qs, u'\t', {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"empty cells", u";x;\r\n"_qs, u';', {{"", "x", ""}}, {1}},
        {"quoted separator and quotes", u"\"Kowalska; Anna\";\"powiedział \"\"tak\"\"\"\n"_qs, u';',
         {{"Kowalska; Anna", "powiedział \"tak\""}}, {1}},
        {"line break inside quotes", u"\"ul. Długa 1\r\nKraków\";x\r\nnext;y\r\n"_qs, u';',
         {{"ul. Długa 1\r\nKraków", "x"}, {"next", "y"}}, {1, 3}},
        {"blank lines between", u"a;b\n\n\nc;d\n"_qs, u';', {{"a", "b"}, {"c", "d"}}, {1, 4}},
        {"quote inside an unquoted cell stays", u"O\"Brien;x\n"_qs, u';', {{"O\"Brien", "x"}}, {1}},
        {"unclosed quote takes the rest", u"a;\"b\nc"_qs, u';', {{"a", "b\nc"}}, {1}},
        {"other separators are text", u"a,b;c\n"_qs, u';', {{"a,b", "c"}}, {1}},
    };
    for (const Case& c : cases) {
        const QList<csv::Record> records = csv::parse(c.text, c.sep);
        // The loop below indexes the expected lists by the parsed count, so a wrong count has to
        // end the test here.
        ASSERT_EQ(records.size(), c.cells.size()) << c.name;
        for (int i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].cells, c.cells[i]) << c.name << " record " << i;
            EXPECT_EQ(records[i].line, c.lines[i]) << c.name << " record " << i;
        }
    }
}

TEST(Csv, EncodingAndSeparatorAreDetected)
{
    // One cell holds a comma, which must not be taken for the separator when the table is joined
    // by semicolons.
    const QString table = u"Nazwisko;Imię;Miejsce urodzenia\nŻółć;Łucja;Gdańsk, pomorskie\nNowak;Jan;Łódź\n"_qs;
    auto withSep = [&](QChar sep) {
        QString t = table;
        // The semicolons are parked as U+001F while the commas inside cells become blanks. Turning
        // them straight into commas first would let the second step wipe out the new separators.
        t.replace(u';', QChar(0x1F)).replace(u',', u' ').replace(QChar(0x1F), sep);
        return t;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        csv::Encoding encoding;
        bool bom;
        QChar sep;
    };
    const QList<Case> cases = {
        {"Windows-1250, semicolon", cp(table), csv::Encoding::Cp1250, false, u';'},
        {"UTF-8 with BOM, comma", "\xEF\xBB\xBF" + utf8(withSep(u',')), csv::Encoding::Utf8, true, u','},
        {"UTF-8 without BOM, tab", utf8(withSep(u'\t')), csv::Encoding::Utf8, false, u'\t'},
        {"plain ASCII, comma", "a,b,c\n1,2,3\n", csv::Encoding::Utf8, false, u','},
    };
    for (const Case& c : cases) {
        const csv::Format f = csv::detectFormat(c.bytes);
        EXPECT_EQ(f.encoding, c.encoding) << c.name;
        EXPECT_EQ(f.bom, c.bom) << c.name;
        EXPECT_EQ(f.separator, c.sep) << c.name;
        StudentImport im;
        im.setBytes(c.bytes);
        // first() needs a list that is not empty, so the test stops here if no row was read.
        ASSERT_FALSE(im.rows().isEmpty()) << c.name;
        EXPECT_NE(im.rows().first().cells.first(), u"\uFEFFNazwisko"_qs) << c.name;
    }
    // Decoding follows the choice: the same bytes read the other way give other letters.
    EXPECT_EQ(csv::decode(cp(u"Łódź"_qs), csv::Encoding::Cp1250), u"Łódź"_qs);
    EXPECT_EQ(csv::decode("\xEF\xBB\xBF" + utf8(u"Łódź"_qs), csv::Encoding::Utf8), u"Łódź"_qs);
}

// FAULT: a spreadsheet's "Unicode text" (UTF-16) was called no CSV file. With its mark or
// without, it reads as the same list as UTF-8.
TEST(Csv, Utf16ReadsAsTheSameList)
{
    const QString table = u"Nazwisko;Imię;Płeć\r\nŻółć;Łucja;K\r\nNowak;Jan;M\r\n"_qs;
    // Encodes the same table in the given byte order, with U+FEFF in front only when mark is set.
    // ASCII letters then carry a zero byte, N being 4E 00 in little-endian, and looksBinary must
    // still answer false.
    const auto utf16 = [&](QStringConverter::Encoding e, bool mark) {
        QStringEncoder encoder(e, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        return QByteArray(encoder.encode(table));
    };
    StudentImport expected;
    expected.setBytes(utf8(table));
    // Three lines give two rows because the heading line is not counted. This UTF-8 reading is the
    // reference for the UTF-16 ones.
    ASSERT_EQ(expected.rows().size(), 2);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"little-endian with mark", utf16(QStringConverter::Utf16LE, true)},
        {"big-endian with mark", utf16(QStringConverter::Utf16BE, true)},
        {"little-endian without mark", utf16(QStringConverter::Utf16LE, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StudentImport im;
        im.setBytes(c.bytes);
        EXPECT_FALSE(im.looksBinary());
        ASSERT_EQ(im.rows().size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(im.rows()[i].values, expected.rows()[i].values);
    }
    // Windows-1250 with no NUL stays as it is.
    EXPECT_EQ(csv::utf16AsUtf8(cp(table)), cp(table));
}

// FAULT: a quote never closed swallowed the rest of the file into one cell, and the row
// could be imported. It is named with the line where the quote opened, and never imported.
TEST(Csv, AnUnclosedQuoteIsNamedWhereItOpenedAndNotImported)
{
    const QString text = u"Nazwisko;Imię;Płeć;PESEL\nKowal;Ewa;K;99051212342\nNowak;\"Jan;M;01250312356\n"
                         "Zych;Ola;K;99051212342\n"_qs;
    const QList<csv::Record> records = csv::parse(text, u';');
    ASSERT_EQ(records.size(), 3);
    // Zero stands for a record without an unclosed quote; otherwise the field holds the 1-based
    // line where the quote opened.
    EXPECT_EQ(records[1].unclosedQuoteLine, 0);
    EXPECT_EQ(records[2].unclosedQuoteLine, 3);
    StudentImport im;
    im.setBytes(utf8(text));
    // The heading is record 0 of the parser but no row of the import, so Nowak is records[2] above
    // and rows()[1] here.
    ASSERT_EQ(im.rows().size(), 2);
    EXPECT_EQ(im.rows()[1].problems & UnclosedQuote, unsigned(UnclosedQuote));
    EXPECT_TRUE(im.rows()[1].notes.first().startsWith(u"cudzysłów otwarty w wierszu 3 nie jest zamknięty"_qs));
    // Waiving the other two problems as well leaves the unclosed quote as what keeps Nowak out.
    // Its own waiver must have no effect, and Kowal is the one row still chosen.
    im.setImportAnyway(Incomplete, true);
    im.setImportAnyway(BadPesel, true);
    im.setImportAnyway(UnclosedQuote, true);
    EXPECT_FALSE(im.isChosen(im.rows()[1]));
    EXPECT_EQ(im.chosenCount(), 1);
}

TEST(Csv, ARecordWiderThanTheLimitEndsTheReadingAndIsCounted)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype max;
        int records; // read before the wide one
        // Start line and full cell count of the record that broke the limit, or {0, 0} if none
        // did. With a limit of 3, c;d;e;f gives {2, 4}: a;b is kept and g is not read. The count
        // goes on past the limit, so 1048576 separators give 1048577 cells.
        csv::TooWide wide;
    };
    const QList<Case> cases = {
        {"exactly the limit", u"a;b;c\nd;e;f\n"_qs, 3, 2, {0, 0}},
        {"second record one too many", u"a;b\nc;d;e;f\ng\n"_qs, 3, 1, {2, 4}},
        {"separators in quotes are text", u"\"a;b;c;d\";e\n"_qs, 2, 1, {0, 0}},
        {"starts after a quoted line break", u"\"x\ny\";z\na;b;c\n"_qs, 2, 1, {3, 3}},
        {"no line end", u"a;b;c"_qs, 2, 0, {1, 3}},
        {"a million separators on one line", QString(1 << 20, u';'), 200, 0, {1, (1 << 20) + 1}},
    };
    for (const Case& c : cases) {
        // Starting from 7 shows that parse itself writes the zeros when no record is too wide.
        csv::TooWide wide{7, 7};
        const QList<csv::Record> records = csv::parse(c.text, u';', c.max, wide);
        EXPECT_EQ(records.size(), c.records) << c.name;
        EXPECT_EQ(wide.line, c.wide.line) << c.name;
        EXPECT_EQ(wide.cells, c.wide.cells) << c.name;
    }

    // The import keeps nothing of such a file; 200 columns are still a list.
    QByteArray ok = "Nazwisko;Imię" + QByteArray(198, ';') + "\nNowak;Jan\n";
    StudentImport im;
    im.setBytes(ok);
    EXPECT_EQ(im.tooWide().line, 0);
    EXPECT_EQ(im.columnCount(), 200);
    EXPECT_EQ(im.rows().size(), 1);
    // The wide line is the third and has 10000 separators, hence 10001 cells, the last one empty.
    // The same import object is used again, so the 200 columns and the row of the earlier bytes
    // must be gone afterwards.
    QByteArray wide = "Nazwisko;Imię\nNowak;Jan\n";
    for (int i = 0; i < 10000; ++i)
        wide += "x;";
    im.setBytes(wide + "\n");
    EXPECT_EQ(im.tooWide().line, 3);
    EXPECT_EQ(im.tooWide().cells, 10001);
    EXPECT_EQ(im.columnCount(), 0);
    EXPECT_TRUE(im.rows().isEmpty());
}
