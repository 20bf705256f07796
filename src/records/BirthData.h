#pragma once
#include <QString>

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

struct Pesel {
    Date date;
    bool male = false;
};
// A valid PESEL: eleven digits, a date that exists (the century from the month digits)
// and the right check digit.
bool parsePesel(const QString& text, Pesel& pesel);
} // namespace birth
