#pragma once
#include <QString>

#include <optional>

// Birth data as the student dialog writes them ("3 maja", "2001") and the PESEL number that
// carries them: one set of rules for the dialog and the import.

namespace birth {
struct Date {
    int year = 0, month = 0, day = 0;
    bool isValid() const;
};
// 2001-05-03, 03.05.2001 (also with "-" or "/"), "3 maja 2001"; an optional time after a
// full date is ignored. A day and month without a year ("3 maja") gives year 0.
bool parseDate(const QString& text, Date& date);
QString dayMonth(int day, int month); // "3 maja"
// True when text has one of the forms above but names a day its month does not have
// ("32 lutego", "31.04.2001"), or 29 February of a common year, the year taken from the
// text or else from year (0: none given).
bool isImpossibleDate(const QString& text, int year);

struct Pesel {
    Date date;
    bool male = false;
};
// A valid PESEL: eleven digits, a date that exists (the century from the month digits)
// and the right check digit.
bool parsePesel(const QString& text, Pesel& pesel);

// What a student's data say against a valid PESEL. A value not given (day and month 0, an
// empty year, no sex) agrees.
struct PeselAgreement {
    bool dayMonth = true;
    bool year = true;
    bool sex = true;
    bool all() const { return dayMonth && year && sex; }
};
PeselAgreement compareWithPesel(const Pesel& pesel, int day, int month, const QString& year,
                                std::optional<bool> male);
} // namespace birth
