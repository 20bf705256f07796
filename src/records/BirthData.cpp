/*
 * Parses and checks dates and PESEL numbers and compares the two. Texts go through readDateForm,
 * which only recognises the form; parseDate then wants a date that exists, while isImpossibleDate
 * looks for one that is well formed but does not. Both, like parsePesel, rely on Date::isValid,
 * where year 0 means that no year was given. The parsers fill their output only on success.
 */
#include "records/BirthData.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QStringList& monthNames()
{
    static const QStringList names = {u"stycznia"_qs, u"lutego"_qs,    u"marca"_qs,    u"kwietnia"_qs,
                                      u"maja"_qs,     u"czerwca"_qs,   u"lipca"_qs,    u"sierpnia"_qs,
                                      u"września"_qs, u"października"_qs, u"listopada"_qs, u"grudnia"_qs};
    return names;
}
} // namespace

namespace birth {

bool Date::isValid() const
{
    if (month < 1 || month > 12 || day < 1 || year < 0)
        return false;
    // February has 29 here so that "29 lutego" without a year passes; the leap-year test below
    // handles known years.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > days[month - 1])
        return false;
    // 2000 and 2004 are leap years, 1900 and 2001 are not.
    if (month == 2 && day == 29 && year != 0)
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return true;
}

// The month must be 1 to 12, as it indexes the names unchecked.
QString dayMonth(int day, int month) { return QString::number(day) + u' ' + monthNames()[month - 1]; }

namespace {
// The day, month and year a text writes in one of the date forms, whether or not the day exists.
bool readDateForm(const QString& text, Date& date)
{
    QString t = text.simplified();
    // A time after the date, as spreadsheets sometimes export it, is dropped.
    static const QRegularExpression time(QStringLiteral("[ T]\\d{1,2}:\\d{2}(:\\d{2})?$"));
    // The time goes first, since the year mark is looked for at the end: "03.05.2001 r. 12:30"
    // loses " 12:30", then " r.".
    t.remove(time);
    // "03.05.2001 r." and "3 maja 2001r.": the year's abbreviation after its digits.
    static const QRegularExpression yearMark(QStringLiteral("(?<=\\d)\\s*r\\.?$"));
    t.remove(yearMark);
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})[-./](\\d{1,2})[-./](\\d{1,2})$"));
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[-./](\\d{1,2})[-./](\\d{4})$"));
    // Unicode properties let \w match Polish letters, as in "września".
    static const QRegularExpression words(QStringLiteral("^(\\d{1,2})\\s+(\\w+)(?:\\s+(\\d{4}))?$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    Date d;
    QRegularExpressionMatch m;
    if ((m = iso.match(t)).hasMatch()) {
        d = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    } else if ((m = dmy.match(t)).hasMatch()) {
        d = {m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()};
    } else if ((m = words.match(t)).hasMatch()) {
        const int month = monthNames().indexOf(m.captured(2).toLower());
        if (month < 0)
            return false;
        d = {m.captured(3).isEmpty() ? 0 : m.captured(3).toInt(), month + 1, m.captured(1).toInt()};
    } else {
        return false;
    }
    date = d;
    return true;
}
} // namespace

bool parseDate(const QString& text, Date& date)
{
    Date d;
    if (!readDateForm(text, d) || !d.isValid())
        return false;
    date = d;
    return true;
}

bool isImpossibleDate(const QString& text, int year)
{
    Date d;
    if (!readDateForm(text, d))
        return false;
    // "29 lutego" is impossible with year 2001, but not with 2004 or 0.
    if (d.year == 0)
        d.year = year;
    return !d.isValid();
}

bool parsePesel(const QString& text, Pesel& pesel)
{
    if (text.size() != 11)
        return false;
    int digit[11];
    for (int i = 0; i < 11; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        digit[i] = text[i].unicode() - u'0';
    }
    static const int weights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += digit[i] * weights[i];
    // The check digit brings the weighted sum up to a multiple of ten: a sum of 111 needs 9. For
    // 110 the outer % 10 turns 10 into 0.
    if ((10 - sum % 10) % 10 != digit[10])
        return false;
    // The century is carried in the month: +80 for 1800s, +0, +20, +40, +60 for 1900s to 2200s.
    int month = digit[2] * 10 + digit[3];
    static const int centuries[] = {1900, 2000, 2100, 2200, 1800};
    // Month digits 25 give index 1 and month 5, May of the 2000s. Even 99 stays in the table, with
    // index 4, and its month 19 fails isValid.
    const int century = centuries[month / 20];
    month %= 20;
    Date d{century + digit[0] * 10 + digit[1], month, digit[4] * 10 + digit[5]};
    if (!d.isValid())
        return false;
    pesel.date = d;
    pesel.male = digit[9] % 2 == 1;
    return true;
}

PeselAgreement compareWithPesel(const Pesel& pesel, int day, int month, const QString& year,
                                std::optional<bool> male)
{
    PeselAgreement a;
    // Only both zeros count as not given; a day without a month disagrees.
    a.dayMonth = (day == 0 && month == 0) || (day == pesel.date.day && month == pesel.date.month);
    a.year = year.isEmpty() || year == QString::number(pesel.date.year);
    a.sex = !male || *male == pesel.male;
    return a;
}

} // namespace birth
