/*
 * Table tests for reading a birth date and sex from a PESEL number and a date from the ways people
 * write it. Each parser returns whether it succeeded and fills an output object, which the tests
 * look at only after success. The last lines check the opposite direction, from day and month
 * numbers to Polish words.
 */
#include "records/BirthData.h"

#include <QList>
#include <gtest/gtest.h>

TEST(BirthData, PeselAndDatesAreRead)
{
    // In rows with valid = false the zeros are fillers and are not compared.
    struct PeselCase {
        const char* pesel;
        bool valid;
        int year, month, day;
        bool male;
    };
    // In the first row the weights 1, 3, 7, 9, repeated over ten digits, give 128, so the check
    // digit is 10 - 8 = 2; the tenth digit, 4, is even, hence a woman. The rows with an impossible
    // day or month have a correct check digit, so the date alone must reject them.
    const QList<PeselCase> pesels = {
        {"99051212342", true, 1999, 5, 12, false},
        {"01250312356", true, 2001, 5, 3, true},     // month + 20: the 2000s
        {"80921500012", true, 1880, 12, 15, true},   // month + 80: the 1800s
        {"01520112341", true, 2101, 12, 1, false},   // month + 40: the 2100s
        {"04022912389", true, 1904, 2, 29, false},   // a leap day
        {"05022912386", false, 0, 0, 0, false},      // 29 February of a common year
        {"01223012342", false, 0, 0, 0, false},      // 30 February
        {"02130512369", false, 0, 0, 0, false},      // month 13
        {"01250312340", false, 0, 0, 0, false},      // wrong check digit
        {"0125031235", false, 0, 0, 0, false},       // ten digits
        {"0125O312356", false, 0, 0, 0, false},      // a letter O
    };
    for (const PeselCase& c : pesels) {
        birth::Pesel p;
        ASSERT_EQ(birth::parsePesel(QString::fromLatin1(c.pesel), p), c.valid) << c.pesel;
        if (!c.valid)
            continue;
        EXPECT_EQ(p.date.year, c.year) << c.pesel;
        EXPECT_EQ(p.date.month, c.month) << c.pesel;
        EXPECT_EQ(p.date.day, c.day) << c.pesel;
        EXPECT_EQ(p.male, c.male) << c.pesel;
    }

    struct DateCase {
        QString text;
        bool ok;
        int year, month, day;
    };
    // A date without a year is accepted and gives year 0. A month name has to be in the genitive,
    // whatever its case: "3 maja" and "3 MAJA" pass, "3 maj" does not. Days are checked against
    // the month and year, so 31 April fails.
    const QList<DateCase> dates = {
        {u"2001-05-03"_qs, true, 2001, 5, 3},
        {u"03.05.2001"_qs, true, 2001, 5, 3},
        {u"3.5.2001"_qs, true, 2001, 5, 3},
        {u"03/05/2001"_qs, true, 2001, 5, 3},
        {u"3 maja 2001"_qs, true, 2001, 5, 3},
        {u"3 MAJA 2001 r."_qs, true, 2001, 5, 3},
        {u"03.05.2001r."_qs, true, 2001, 5, 3},
        {u"12 października 1999"_qs, true, 1999, 10, 12},
        {u"3 maja"_qs, true, 0, 5, 3},
        {u"2001-05-03 00:00:00"_qs, true, 2001, 5, 3},
        {u"31.04.2001"_qs, false, 0, 0, 0},
        {u"29.02.2001"_qs, false, 0, 0, 0},
        {u"3 maj 2001"_qs, false, 0, 0, 0},
        {u"2001"_qs, false, 0, 0, 0},
        {u"jutro"_qs, false, 0, 0, 0},
    };
    for (const DateCase& c : dates) {
        birth::Date d;
        ASSERT_EQ(birth::parseDate(c.text, d), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(d.year, c.year) << c.text.toStdString();
            EXPECT_EQ(d.month, c.month) << c.text.toStdString();
            EXPECT_EQ(d.day, c.day) << c.text.toStdString();
        }
    }
    // The day comes first and the month second: (3, 5) is 3 May.
    EXPECT_EQ(birth::dayMonth(3, 5), u"3 maja"_qs);
    EXPECT_EQ(birth::dayMonth(21, 9), u"21 września"_qs);
}
