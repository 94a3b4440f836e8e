// The rules of the program's date spin edit, free of widgets: which typed characters
// pass, when a typed digit moves on, how digits typed without separators become a date,
// stepping by day and by month, the allowable range and the warning questions asked when
// the field is left. TQVDateSpinEdit (QVDateSpinEditU) wires keys and focus to them.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace qvw::datespin {

// What a typed character does in the field.
enum class CharAction {
    Pass,      // digits and control characters go in as typed
    Ignore,    // Enter, "+" and "-" are swallowed
    Separator, // anything else is typed as the date separator
};
CharAction classifyTypedChar(QChar c);

// The digits of the year the system short-date format shows: 4 for "yyyy", else 2.
int yearDigitsShown();

// True when a digit typed at the end of `before` (the text the digit is appended to)
// moves the focus on: it completes the year (`before` is longer than 4 characters, its
// first separator is within its first 3 characters and it ends in a separator followed by
// `yearDigits` - 1 digits) or it is the sixth digit of a date typed without separators.
// With a two-digit year that is the original rule (the last but one character is a
// separator); a four-digit year is full only at its fourth digit, so "12/1/2026" is not
// cut to "12/1/20" on the way.
bool digitMovesOn(const QString& before, int yearDigits = 2);

QDate stepDays(const QDate& date, int days);
// The same day `months` months on; a day the new month lacks becomes its last day.
QDate stepMonths(const QDate& date, int months);

// True when digits typed without separators are read month first: the system short-date
// format starts with "M".
bool monthFirstDigits();

// Digits typed without separators (blanks around them ignored) completed into a date:
// 1 or 2 digits are a day of `base`'s month, 4 digits month and day (day and month when
// `monthFirst` is false) in `base`'s year, 6 digits the same followed by a two-digit year
// (below 81 meaning 20yy, else 19yy; a year past 2079 moves back 100 years). nullopt when
// the text is not 1, 2, 4 or 6 digits; an invalid date when the digits name no day.
std::optional<QDate> completeDigits(const QString& text, const QDate& base, bool monthFirst);

// The date a field's text names: digits completed as above (against `base`, today when
// `base` is null), anything else read in the display order with two-digit years placed in
// 1980-2079. An invalid date when the text names none.
QDate readDateText(const QString& text, const QDate& base, const QDate& today);

// The text the field shows for a date: the system short-date format; "" for no date.
QString displayText(const QDate& date);
// A date in the system's long date format, as the range message names it.
QString longDateText(const QDate& date);
// The system's long weekday name of a date ("" for no date).
QString longDayName(const QDate& date);
// The weekday numbered Sunday 1 to Saturday 7, as the warning days are.
int weekdayNumber(const QDate& date);

// The weekday label of a date field's text: the long weekday name of the date it names
// (see readDateText), or "" when it names none or one outside the dates a field of
// `baseYear` accepts, so a date the field will refuse shows no weekday.
QString dayOfWeekText(const QString& text, const QDate& base, const QDate& today, int baseYear = 1981);

// The dates the field accepts: 1 January of `baseYear` to 31 December of `baseYear` + 98.
struct AllowedRange {
    QDate first;
    QDate last;
};
AllowedRange allowedRange(int baseYear);

// The warnings a field gives about an accepted date.
struct WarningSettings {
    bool warnPast = false;   // ask about dates more than numDaysPast days before today
    int numDaysPast = 30;
    bool warnFuture = false; // ask about dates more than numDaysFuture days after today
    int numDaysFuture = 30;
    unsigned daysToWarn = 0; // bit n set: ask about weekday n (Sunday 1 ... Saturday 7)
};

// The weekday set of a text of tag digits ("17": Sunday and Saturday); other characters
// are ignored.
unsigned weekdaysFromDigits(const QString& digits);
QString digitsFromWeekdays(unsigned days);

struct ExitSettings {
    int baseYear = 1981;
    bool blankOkay = false; // an empty field is accepted as no date
    WarningSettings warnings;
};

// The outcome of the checks run when the field is left.
struct ExitCheck {
    QString error;         // not empty: shown in an error box (Retry); the field is kept
    QDate date;            // the date read (null for an accepted empty field)
    QString completedText; // the text to show once the date reads (may equal the typed one)
    QStringList questions; // asked in order (Yes/No); any No keeps the field
};

// Runs the leaving checks on a field's text: completion, "A date is required.", "<text>
// is not a valid date.", the allowable range, then the past, future and weekday questions.
ExitCheck checkOnExit(const QString& text, const ExitSettings& settings, const QDate& base, const QDate& today);

} // namespace qvw::datespin
