// The date spin edit's rules (see DateSpinRules.h).
#include "entry/DateSpinRules.h"

#include "data/DateFmtu.h"
#include "platform/Environment.h"

#include <QLocale>
#include <algorithm>

namespace qvw::datespin {

namespace {

// Any character that is not a digit counts as a separator, so "12/1", "12-1" and "12 1" all split
// at the same place.
bool isSeparator(QChar c) { return !c.isDigit(); }

// True only for a non-empty text of ASCII digits 0-9; an empty text reads as no digits typed.
bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

// The digit groups of a text typed without separators.
int number(const QString& s, int from, int count) { return s.mid(from, count).toInt(); }

} // namespace

// The order of the tests matters: Return and line feed are control characters too, so they are
// checked first, or the control-character test would let them in.
CharAction classifyTypedChar(QChar c)
{
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('+') || c == QLatin1Char('-'))
        return CharAction::Ignore;
    // Control characters such as Backspace and Delete pass so that editing keys keep working.
    if (c.isDigit() || c.unicode() < 0x20 || c.unicode() == 0x7F)
        return CharAction::Pass;
    return CharAction::Separator;
}

// For example "dd/MM/yyyy" gives a run of 4 and so 4 digits, "M/d/yy" a run of 2 and so 2; a run
// of 3 also counts as a four-digit year.
int yearDigitsShown()
{
    // The longest run of "y" in the format: "yyyy" shows four digits, "yy" two.
    int longest = 0;
    int run = 0;
    for (const QChar c : env::shortDateFormat()) {
        run = c == QLatin1Char('y') || c == QLatin1Char('Y') ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest >= 3 ? 4 : 2;
}

// Two-digit year: "12/1/2" ends in separator then one digit, so the next digit moves on.
// Four-digit year: "12/1/202" has its year start at index 5, the '/' at 4 lies after the first
// separator at 2, and "202" holds no separator, so the fourth digit moves on.
bool digitMovesOn(const QString& before, int yearDigits)
{
    // Five digits with no separator: the digit being typed is the sixth, which completes a day,
    // month and two-digit year.
    if (before.size() == 5 && allDigits(before))
        return true;
    if (before.size() <= 4)
        return false;
    int firstSeparator = -1;
    for (int i = 0; i < before.size(); ++i)
        if (isSeparator(before[i])) {
            firstSeparator = i;
            break;
        }
    // No separator at all, or a first group longer than two digits, is not a date being typed
    // field by field.
    if (firstSeparator < 0 || firstSeparator >= 3)
        return false;
    if (yearDigits <= 2)
        return isSeparator(before[before.size() - 2]);
    // A four-digit year: a separator, then the three digits typed so far.
    const int typed = yearDigits - 1;
    // The start of the trailing year digits: with a four-digit year the last three characters must
    // all be year digits.
    const qsizetype yearStart = before.size() - typed;
    // The year's separator is the second one, after month and day.
    if (yearStart - 1 <= firstSeparator || !isSeparator(before[yearStart - 1]))
        return false;
    for (qsizetype i = yearStart; i < before.size(); ++i)
        if (isSeparator(before[i]))
            return false;
    return true;
}

// Stepping by days goes across month and year ends as QDate::addDays does.
QDate stepDays(const QDate& date, int days) { return date.addDays(days); }

QDate stepMonths(const QDate& date, int months)
{
    // QDate::addMonths keeps the day and clamps it to the end of a shorter month.
    return date.addMonths(months);
}

// For example "M/d/yyyy" reads "1231" as December 31, while "dd.MM.yyyy" or "yyyy-MM-dd" read it
// day first as the 12th day of month 31, which names no date.
bool monthFirstDigits() { return env::shortDateFormat().startsWith(QLatin1Char('M'), Qt::CaseInsensitive); }

std::optional<QDate> completeDigits(const QString& text, const QDate& base, bool monthFirst)
{
    const QString t = text.trimmed();
    // Three or five digits fall through to the general parse in readDateText rather than being
    // completed here.
    if (!allDigits(t) || (t.size() != 1 && t.size() != 2 && t.size() != 4 && t.size() != 6))
        return std::nullopt;
    // One or two digits: "5" with a base of March 2024 gives 5 March 2024; "31" in a 30-day month
    // gives an invalid date.
    if (t.size() <= 2)
        return QDate(base.year(), base.month(), t.toInt());
    const int first = number(t, 0, 2);
    const int second = number(t, 2, 2);
    const int month = monthFirst ? first : second;
    const int day = monthFirst ? second : first;
    int year = base.year();
    if (t.size() == 6) {
        const int yy = number(t, 4, 2);
        // For example "311225" day first gives 31 December 2025; "010199" gives 1 January 1999;
        // "010180" gives 2080 here and 1980 after the step back.
        year = yy < 81 ? 2000 + yy : 1900 + yy;
        // Two-digit years lie in 1980-2079: 80 would be 2080.
        if (year > 2079)
            year -= 100;
    }
    return QDate(year, month, day);
}

QDate readDateText(const QString& text, const QDate& base, const QDate& today)
{
    // An invalid base falls back on today, so a bare day or month-and-day lands in the current
    // month or year.
    const QDate from = base.isValid() ? base : today;
    // Text that completes as digits never reaches the general parse, even when the digits name no
    // date; that case returns a null date.
    if (const std::optional<QDate> d = completeDigits(text, from, monthFirstDigits()))
        return d->isValid() ? *d : QDate();
    // The window is set right before each parse so the parse places two-digit years from 1980 on.
    setTwoDigitYearWindow(1980);
    return parseDisplayDate(text);
}

QString displayText(const QDate& date) { return date.isValid() ? date.toString(env::shortDateFormat()) : QString(); }

QString longDateText(const QDate& date) { return QLocale::system().toString(date, QLocale::LongFormat); }

QString longDayName(const QDate& date)
{
    return date.isValid() ? QLocale::system().dayName(date.dayOfWeek(), QLocale::LongFormat) : QString();
}

// Qt numbers Monday 1 to Sunday 7; the modulo shifts that so Sunday (7) becomes 1 and Saturday (6)
// becomes 7.
int weekdayNumber(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

QString dayOfWeekText(const QString& text, const QDate& base, const QDate& today, int baseYear)
{
    const QDate date = readDateText(text, base, today);
    const AllowedRange range = allowedRange(baseYear);
    return date.isValid() && date >= range.first && date <= range.last ? longDayName(date) : QString();
}

// With the default base year 1981 the range runs from 1 January 1981 to 31 December 2079.
AllowedRange allowedRange(int baseYear) { return {QDate(baseYear, 1, 1), QDate(baseYear + 98, 12, 31)}; }

// For example "17" sets bits 1 and 7, giving 0x82; bit 0 is never set, and a repeated digit sets
// its bit once.
unsigned weekdaysFromDigits(const QString& digits)
{
    unsigned set = 0;
    for (QChar c : digits)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('7'))
            set |= 1u << (c.unicode() - '0');
    return set;
}

// The reverse of weekdaysFromDigits: 0x82 gives "17", in ascending order whatever order the digits
// were typed.
QString digitsFromWeekdays(unsigned days)
{
    QString s;
    for (int d = 1; d <= 7; ++d)
        if (days & (1u << d))
            s += QChar(QLatin1Char('0' + d));
    return s;
}

ExitCheck checkOnExit(const QString& text, const ExitSettings& settings, const QDate& base, const QDate& today)
{
    ExitCheck out;
    // The typed text is returned as it is unless the date reads, so an error leaves the field
    // showing what was typed.
    out.completedText = text;
    if (text.trimmed().isEmpty()) {
        // A blank field is accepted when blankOkay is set, with a null date and no questions.
        if (!settings.blankOkay)
            out.error = QStringLiteral("A date is required.");
        return out;
    }
    const QDate date = readDateText(text, base, today);
    if (!date.isValid()) {
        out.error = text + QStringLiteral(" is not a valid date.");
        return out;
    }
    // Once the date reads, the field is rewritten in the short-date format, so "1231" shows as the
    // full date.
    out.completedText = displayText(date);
    const AllowedRange range = allowedRange(settings.baseYear);
    if (date < range.first || date > range.last) {
        out.error = QStringLiteral("The date you entered is not within the allowable range:\r") +
                    longDateText(range.first) + QStringLiteral(" to ") + longDateText(range.last);
        return out;
    }
    // The date is set only after the range check, so an out-of-range date returns with a null date
    // and the error.
    out.date = date;
    const WarningSettings& w = settings.warnings;
    // A strict comparison: with numDaysPast 30 a date exactly 30 days back asks nothing, 31 days
    // back asks.
    if (w.warnPast && date.daysTo(today) > w.numDaysPast)
        out.questions << QStringLiteral("The date you entered is more than \r") + QString::number(w.numDaysPast) +
                             QStringLiteral(" days in the past.  Continue?");
    if (w.warnFuture && today.daysTo(date) > w.numDaysFuture)
        out.questions << QStringLiteral("The date you entered is more than \r") + QString::number(w.numDaysFuture) +
                             QStringLiteral(" days in the future.  Continue?");
    // Each warned weekday is a bit of daysToWarn at the position weekdayNumber gives, Sunday 1 to
    // Saturday 7.
    if (w.daysToWarn & (1u << weekdayNumber(date)))
        out.questions << QStringLiteral("The date you entered falls \ron a ") + longDayName(date) +
                             QStringLiteral(".  Continue?");
    return out;
}

} // namespace qvw::datespin
