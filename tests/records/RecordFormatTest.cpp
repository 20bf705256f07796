/*
 * Runs one table of field values through two tests, so that the rule which refuses a value and the
 * code that reads the file back cannot drift apart. The first test compares the verdict of
 * findRecordBreak() with the table. The second never calls that function: it writes each value
 * into a file of three records, reads it back and runs the file check, and holds the outcome
 * against the same expected verdict. A value added to the table is therefore tested both ways.
 */
#include "TestEnvironment.h"

#include "platform/TextCodec.h"
#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"
#include "records/FileCheck.h"
#include "records/RecordFormat.h"

#include <gtest/gtest.h>

using namespace testenv;

namespace {
// A tag is expected only with the kind Tag. For the other kinds it stays empty, and the first test
// compares it too, so a verdict without a tag must not carry one.
struct BreakCase {
    const char* name;
    QByteArray value;
    RecordBreak::Kind kind;
    QByteArray tag = {};
};

QByteArray cp(const QString& s) { return platform::toCp1250(s); }

const QList<BreakCase>& breakCases()
{
    // The header counts in its exact capitals even without the blank after the colon, but in other
    // letter case only with it: "<dane swiadectw dla: b>" is refused, "<dane swiadectw dla:x>"
    // passes. The expected tag is spelled as the format spells it, not as the value does.
    static const QList<BreakCase> cases = {
        {"school name in angle brackets", cp(u"Szkoła Policealna nr 3 <Medyk>"_qs), RecordBreak::None},
        {"a greater-than sign", cp(u"I miejsce > wojewódzkiej"_qs), RecordBreak::None},
        {"a tab", "a\tb", RecordBreak::None},
        {"a block's opening tag", "<KONIEC SZKOLY POLICEALNEJ>", RecordBreak::None},
        {"header text in lower case without its blank", "<dane swiadectw dla:x>", RecordBreak::None},
        {"record end in lower case", "</koniec danych swiadectw>", RecordBreak::None},
        {"a phantom header", "X<DANE SWIADECTW DLA: Fantom Ktos>", RecordBreak::Tag, "<DANE SWIADECTW DLA:"},
        {"header text without its blank", "a<DANE SWIADECTW DLA:b", RecordBreak::Tag, "<DANE SWIADECTW DLA:"},
        {"header in lower case", "a<dane swiadectw dla: b>", RecordBreak::Tag, "<DANE SWIADECTW DLA: "},
        {"the record end", "</KONIEC DANYCH SWIADECTW>", RecordBreak::Tag, "</KONIEC DANYCH SWIADECTW>"},
        {"the student block's end", "x</DANE UCZNIA SZKOLY POLICEALNEJ>", RecordBreak::Tag,
         "</DANE UCZNIA SZKOLY POLICEALNEJ>"},
        {"a grade page's end", "</ARKUSZ OCEN STR 6b SZKOLY POLICEALNEJ MEN-I/46b/2>", RecordBreak::Tag,
         "</ARKUSZ OCEN STR 6b SZKOLY POLICEALNEJ MEN-I/46b/2>"},
        {"a line feed", "a\nb", RecordBreak::LineBreak},
        {"a carriage return", "a\rb", RecordBreak::LineBreak},
        {"a NUL", QByteArray("a\0b", 3), RecordBreak::ControlCharacter},
        {"a byte Windows-1250 leaves undefined", "a\x90", RecordBreak::ControlCharacter},
        {"the first of two", "</KONIEC DANYCH SWIADECTW>\n", RecordBreak::Tag, "</KONIEC DANYCH SWIADECTW>"},
        {"as long as a box can print", QByteArray(kLongestPrintableField, 'a'), RecordBreak::None},
        {"longer than any box can print", QByteArray(kLongestPrintableField + 1, 'a'), RecordBreak::TooLong},
    };
    return cases;
}
} // namespace

TEST(RecordFormat, FindsWhatTheReadersWouldTakeForTheFrame)
{
    for (const BreakCase& c : breakCases()) {
        SCOPED_TRACE(c.name);
        const RecordBreak found = findRecordBreak(c.value);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.tag, c.tag);
    }
    // The text quotes the tag that matched, so it ends at the colon although the value has a blank
    // there.
    EXPECT_EQ(recordBreakText(findRecordBreak("a<DANE SWIADECTW DLA: b>")),
              u"znacznik pliku świadectw „<DANE SWIADECTW DLA:”"_qs);
    // The explicit length 2 keeps the NUL in the value; without it the array would end after "a".
    EXPECT_EQ(recordBreakText(findRecordBreak(QByteArray("a\0", 2))), u"znak sterujący o kodzie 0"_qs);
}

// Each value in a student's given name, between two other students: what the function lets
// through reads back as written and checks clean; what it refuses, the readers misread or
// the check flags.
TEST(RecordFormat, RefusesExactlyWhatTheFileWouldNotReadBack)
{
    for (const BreakCase& c : breakCases()) {
        SCOPED_TRACE(c.name);
        CurrentRecord record;
        record.student.setText(studentfield::Nazwisko, "Nowak");
        record.student.setText(studentfield::Imie, c.value);
        CurrentRecord other;
        other.student.setText(studentfield::Nazwisko, "Zych");
        // The key given to recordBytes() need not agree with the fields: "Adam Ola" and "Zych Ewa"
        // both hold the surname Zych.
        writeFile(root() + "/f.tlmr",
                  other.recordBytes("Adam Ola") + record.recordBytes("Nowak Jan") + other.recordBytes("Zych Ewa"));
        const CertificateFile file(root() + "/f.tlmr");
        QList<QByteArray> keys;
        ASSERT_TRUE(file.keys(keys));
        CurrentRecord read, last;
        // Starts as true so that the reader has to clear it.
        bool damaged = true;
        // A phantom header in the value would add a fourth key, and a false record end could spoil
        // the student after it, so the neighbour is read as well.
        const bool readBack = keys == QList<QByteArray>{"Adam Ola", "Nowak Jan", "Zych Ewa"}
                              && file.bFunWczytajDaneUcznia("Nowak Jan", read, &damaged) && !damaged
                              && read.student.text(studentfield::Imie) == c.value
                              && file.bFunWczytajDaneUcznia("Zych Ewa", last) && last.student.text(studentfield::Nazwisko) == "Zych";
        const bool clean = checkCertificateFile(file.path()).findings.isEmpty();
        if (c.kind == RecordBreak::None) {
            EXPECT_TRUE(readBack);
            EXPECT_TRUE(clean);
        } else {
            EXPECT_FALSE(readBack && clean);
            EXPECT_FALSE(clean) << "the check names it";
        }
    }
}
