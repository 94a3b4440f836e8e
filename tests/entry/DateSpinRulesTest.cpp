// The date spin edit's rules: typed characters, the auto-exit digit, completing digits
// typed without separators, month steps, the year window, the range and the questions.
#include "TestSupport.h"

#include "entry/DateSpinRules.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::datespin;

namespace {

// Each test that depends on the day/month order or on the year width sets QVW_SHORT_DATE_FORMAT
// itself. The rules read the short-date format from that variable on every call, not from an
// argument.
class DateSpinRulesTest : public qvw::test::QvwTest {
protected:
    void dayFirst() { qputenv("QVW_SHORT_DATE_FORMAT", "dd/MM/yyyy"); }
    // This day is passed explicitly to readDateText, dayOfWeekText and checkOnExit. Completing
    // digits against an empty field and the past/future warnings therefore never depend on the
    // real clock.
    const QDate today{2026, 3, 2}; // the fake clock's day, a Monday
};

} // namespace

// Digits and the backspace control character reach the edit unchanged. Enter, plus and minus are
// dropped. Every other printable character, letters and blanks included, counts as a date
// separator.
TEST_F(DateSpinRulesTest, TypedCharacters)
{
    const struct {
        const char* name;
        QChar c;
        CharAction action;
    } rows[] = {
        {"digit", QLatin1Char('7'), CharAction::Pass},
        {"backspace", QChar(8), CharAction::Pass},
        {"enter", QLatin1Char('\r'), CharAction::Ignore},
        {"plus", QLatin1Char('+'), CharAction::Ignore},
        {"minus", QLatin1Char('-'), CharAction::Ignore},
        {"slash", QLatin1Char('/'), CharAction::Separator},
        {"dot", QLatin1Char('.'), CharAction::Separator},
        {"letter", QLatin1Char('x'), CharAction::Separator},
        {"blank", QLatin1Char(' '), CharAction::Separator},
    };
    for (const auto& row : rows) {
        // The row name in the trace identifies which character failed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(classifyTypedChar(row.c), row.action);
    }
}

// digitMovesOn answers whether the digit about to be appended finishes the date. With separators,
// three conditions must hold: the first separator is the second or third character, two separators
// are present, and the year already holds one digit fewer than the format shows. So "12/1/202"
// plus a digit makes four year digits, but "5/15/20" would get a third. Without separators only
// the sixth digit finishes the date, whatever the year width.
TEST_F(DateSpinRulesTest, DigitThatMovesOn)
{
    const struct {
        const char* before; // the text the digit is appended to
        int yearDigits;     // as the short-date format shows the year
        bool movesOn;
    } rows[] = {
        {"5/15/0", 2, true},    // completes 5/15/0x
        {"05/15/0", 2, true},   // first separator third character
        {"5/1/0", 2, true},     // five characters
        {"5/1/", 2, false},     // the first year digit
        {"5/15/", 2, false},
        {"5/15/20", 2, false},  // a third year digit
        {"051/5/0", 2, false},  // first separator too far in
        {"05150", 2, true},     // sixth digit without separators
        {"0515", 2, false},
        {"051506", 2, false},   // a seventh digit
        {"", 2, false},
        // A four-digit year is full at its fourth digit only: at the second, "12/1/2026"
        // used to move on as "12/1/20" and the date was saved as 2020.
        {"12/1/2", 4, false},
        {"12/1/20", 4, false},
        {"12/1/202", 4, true},
        {"1/1/197", 4, true},
        {"12/13/202", 4, true},
        {"12/1/2026", 4, false}, // a fifth digit
        {"12/120", 4, false},    // one separator: month and a long day, no year yet
        {"051/5/202", 4, false}, // first separator too far in
        {"05150", 4, true},      // sixth digit without separators, whatever the format
    };
    for (const auto& row : rows) {
        // The trace shows both the text and the year width of a failing row.
        SCOPED_TRACE(std::string(row.before) + " / " + std::to_string(row.yearDigits));
        EXPECT_EQ(digitMovesOn(QLatin1String(row.before), row.yearDigits), row.movesOn);
    }
}

// yearDigitsShown reads the variable on each call, so setting it per row is enough. Neither the
// separator nor the day/month order changes the count.
TEST_F(DateSpinRulesTest, YearDigitsTheFormatShows)
{
    const struct {
        const char* format;
        int digits;
    } rows[] = {{"M/d/yyyy", 4}, {"dd/MM/yyyy", 4}, {"M/d/yy", 2}, {"dd.MM.yy", 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        qputenv("QVW_SHORT_DATE_FORMAT", row.format);
        EXPECT_EQ(yearDigitsShown(), row.digits);
    }
}

// A month step keeps the day number and clamps it to the last day of the target month. A day 31
// stepped into February lands on 29 in a leap year and on 28 otherwise. Stepping back clamps the
// same way, and both directions roll over the year.
TEST_F(DateSpinRulesTest, MonthStepsKeepTheDayUnlessTheMonthIsShorter)
{
    const struct {
        const char* name;
        QDate from;
        int months;
        QDate to;
    } rows[] = {
        {"into a leap February", {2004, 1, 31}, 1, {2004, 2, 29}},
        {"into a common February", {2005, 1, 31}, 1, {2005, 2, 28}},
        {"back into February", {2004, 3, 31}, -1, {2004, 2, 29}},
        {"day kept", {2005, 1, 15}, 1, {2005, 2, 15}},
        {"over the year end", {2005, 12, 31}, 1, {2006, 1, 31}},
        {"back over the year start", {2006, 1, 10}, -1, {2005, 12, 10}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(stepMonths(row.from, row.months), row.to);
    }
    // Day steps follow the calendar and cross both the leap day and the year boundary.
    EXPECT_EQ(stepDays(QDate(2004, 2, 28), 1), QDate(2004, 2, 29));
    EXPECT_EQ(stepDays(QDate(2005, 1, 1), -1), QDate(2004, 12, 31));
}

// The digit count picks the reading. One or two digits are a day in the base month and year. Four
// are month and day, in the order monthFirst gives, in the base year. Six add a two-digit year,
// where 80 to 99 mean 19xx and 00 to 79 mean 20xx. Any other count, a separator or an empty text
// gives nullopt. An impossible day or month still gives a value: an invalid QDate.
TEST_F(DateSpinRulesTest, DigitsWithoutSeparatorsAreCompleted)
{
    const QDate base(2026, 3, 2);
    const struct {
        const char* name;
        const char* text;
        bool monthFirst;
        std::optional<QDate> date; // nullopt: not such digits; invalid: no such day
    } rows[] = {
        {"one digit: day of base month", "7", true, QDate(2026, 3, 7)},
        {"two digits", "15", true, QDate(2026, 3, 15)},
        {"blanks around", " 15 ", true, QDate(2026, 3, 15)},
        {"no day 32", "32", true, QDate(2026, 3, 32)},
        {"four digits month first", "0515", true, QDate(2026, 5, 15)},
        {"four digits day first", "1505", false, QDate(2026, 5, 15)},
        {"six digits 20yy", "051506", true, QDate(2006, 5, 15)},
        {"six digits 19yy", "051599", true, QDate(1999, 5, 15)},
        {"81 is 1981", "010181", true, QDate(1981, 1, 1)},
        {"80 is 1980, not 2080", "010180", true, QDate(1980, 1, 1)},
        {"79 is 2079", "123179", true, QDate(2079, 12, 31)},
        {"six digits day first", "150506", false, QDate(2006, 5, 15)},
        {"no month 13", "1315", true, QDate(2026, 13, 15)},
        {"three digits", "515", true, std::nullopt},
        {"five digits", "05152", true, std::nullopt},
        {"separators", "5/15", true, std::nullopt},
        {"empty", "", true, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Surrounding blanks are ignored, as the " 15 " row shows.
        const std::optional<QDate> d = completeDigits(QLatin1String(row.text), base, row.monthFirst);
        // This stops the row when presence differs, because the lines below dereference row.date,
        // which is empty for a nullopt row.
        ASSERT_EQ(d.has_value(), row.date.has_value());
        if (d) {
            // Expected dates that are invalid, such as day 32 or month 13, are checked for
            // invalidity only and never compared by value.
            EXPECT_EQ(d->isValid(), row.date->isValid());
            if (d->isValid()) {
                EXPECT_EQ(*d, *row.date);
            }
        }
    }
}

// readDateText splits on the format's own separator and reads the parts in the format's day/month
// order. Digits without separators are completed against base, the field's current date. A
// year-first format still reads four digits day first. A text naming no date, or with only two
// parts, gives an invalid QDate.
TEST_F(DateSpinRulesTest, ReadingTypedTextsInEitherOrder)
{
    const QDate base(2005, 7, 4);
    const struct {
        const char* name;
        const char* format;
        const char* text;
        QDate date; // invalid: names no date
    } rows[] = {
        {"two-digit year 05", "M/d/yyyy", "3/25/05", {2005, 3, 25}},
        {"two-digit year 79", "M/d/yyyy", "3/25/79", {2079, 3, 25}},
        {"two-digit year 80", "M/d/yyyy", "3/25/80", {1980, 3, 25}},
        {"four-digit year", "M/d/yyyy", "3/25/2005", {2005, 3, 25}},
        {"digits against the field's date", "M/d/yyyy", "0515", {2005, 5, 15}},
        {"day first", "dd/MM/yyyy", "25/3/05", {2005, 3, 25}},
        {"day first digits", "dd/MM/yyyy", "1505", {2005, 5, 15}},
        {"year-first format reads digits day first", "yyyy-MM-dd", "1505", {2005, 5, 15}},
        {"the format's own separator", "dd.MM.yyyy", "25.3.05", {2005, 3, 25}},
        {"no such day", "M/d/yyyy", "2/30/05", {}},
        {"two parts", "M/d/yyyy", "3/25", {}},
        {"letters", "M/d/yyyy", "abc", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row sets its own format, so no row depends on the one before.
        qputenv("QVW_SHORT_DATE_FORMAT", row.format);
        EXPECT_EQ(readDateText(QLatin1String(row.text), base, today), row.date);
    }
    // The format is reset so the checks below read month first, whatever row ran last.
    qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
    // An empty field completes against today.
    EXPECT_EQ(readDateText(QStringLiteral("15"), QDate(), today), QDate(2026, 3, 15));
    // dayOfWeekText names the weekday of a readable date and returns an empty string for an
    // impossible one, such as day 32.
    EXPECT_EQ(dayOfWeekText(QStringLiteral("3/2/26"), QDate(), today), longDayName(QDate(2026, 3, 2)));
    EXPECT_EQ(dayOfWeekText(QStringLiteral("3/32/26"), QDate(), today), QString());
    // A date the field refuses shows no weekday: the label used to name the weekday of
    // a date out of the allowable range as if it were taken.
    const struct {
        const char* text;
        bool named;
    } range[] = {{"12/31/1980", false}, {"1/1/1981", true}, {"12/31/2079", true},
                 {"1/1/2080", false},   {"1/1/1975", false}, {"1/1/197", false}, {"1/1/80", false}};
    // The last argument is the base year. With 1981 the allowed range runs from the first day of
    // 1981 to the last day of 2079. So "1/1/80" reads as 1980 and gets no weekday, and "1/1/197"
    // gets none either.
    for (const auto& row : range) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(!dayOfWeekText(QLatin1String(row.text), QDate(), today, 1981).isEmpty(), row.named);
    }
}

// weekdayNumber counts 1 for Sunday up to 7 for Saturday. weekdaysFromDigits sets bit n for each
// digit n from 1 to 7 and skips anything else, so "71x9" gives bits 7 and 1. digitsFromWeekdays
// lists the set bits in ascending order, which is why "371" comes back as "137".
TEST_F(DateSpinRulesTest, WeekdayNumbersRunFromSunday)
{
    EXPECT_EQ(weekdayNumber(QDate(2026, 3, 1)), 1); // Sunday
    EXPECT_EQ(weekdayNumber(QDate(2026, 3, 2)), 2);
    EXPECT_EQ(weekdayNumber(QDate(2026, 3, 7)), 7); // Saturday
    EXPECT_EQ(weekdaysFromDigits(QStringLiteral("71x9")), (1u << 7) | (1u << 1));
    EXPECT_EQ(digitsFromWeekdays(weekdaysFromDigits(QStringLiteral("371"))), QStringLiteral("137"));
}

// checkOnExit stops at the first failing check. A blank text is reported as required. An
// unreadable one is named as not valid, echoing the text. A date outside 1981 to 2079 gets the
// range message. Only a passing date comes back with completedText in month-first form with a
// four-digit year. Default settings never ask questions.
TEST_F(DateSpinRulesTest, LeavingChecksInOrder)
{
    ExitSettings s;
    const QString rangeMessage = QStringLiteral("The date you entered is not within the allowable range:\r") +
                                 longDateText(QDate(1981, 1, 1)) + QStringLiteral(" to ") +
                                 longDateText(QDate(2079, 12, 31));
    const struct {
        const char* name;
        const char* text;
        QString error;
        QDate date;
        const char* shown;
    } rows[] = {
        {"empty", "", QStringLiteral("A date is required."), {}, ""},
        {"blanks", "   ", QStringLiteral("A date is required."), {}, "   "},
        {"no date", "2/30/05", QStringLiteral("2/30/05 is not a valid date."), {}, "2/30/05"},
        {"three digits", "515", QStringLiteral("515 is not a valid date."), {}, "515"},
        {"before the range", "1/1/1980", rangeMessage, {}, "1/1/1980"},
        {"after the range", "1/1/2080", rangeMessage, {}, "1/1/2080"},
        {"80 typed alone is 1980", "010180", rangeMessage, {}, "010180"},
        {"first allowed", "1/1/1981", {}, {1981, 1, 1}, "1/1/1981"},
        {"last allowed", "12/31/79", {}, {2079, 12, 31}, "12/31/2079"},
        {"completed", "0515", {}, {2026, 5, 15}, "5/15/2026"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // With an invalid field date, digit completion uses today, so "0515" becomes month 5, day
        // 15 of today's year and is shown as "5/15/2026".
        const ExitCheck c = checkOnExit(QLatin1String(row.text), s, QDate(), today);
        EXPECT_EQ(c.error, row.error);
        EXPECT_EQ(c.date, row.date);
        if (row.error.isEmpty()) {
            EXPECT_EQ(c.completedText, QLatin1String(row.shown));
        }
        EXPECT_TRUE(c.questions.isEmpty());
    }
    // With blankOkay, an empty text passes with no error and with an invalid date, meaning no date
    // at all.
    s.blankOkay = true;
    const ExitCheck blank = checkOnExit(QString(), s, QDate(), today);
    EXPECT_TRUE(blank.error.isEmpty());
    EXPECT_FALSE(blank.date.isValid());
}

// A past or future warning fires only when the date lies strictly beyond its day limit from today:
// ten days back is accepted, eleven asks, two days ahead is accepted, three asks. daysToWarn from
// "17" marks Sunday and Saturday. When several warnings apply, the past question comes before the
// weekday question.
TEST_F(DateSpinRulesTest, WarningQuestions)
{
    ExitSettings s;
    s.warnings.warnPast = true;
    s.warnings.numDaysPast = 10;
    s.warnings.warnFuture = true;
    s.warnings.numDaysFuture = 2;
    s.warnings.daysToWarn = weekdaysFromDigits(QStringLiteral("17"));
    const QString past = QStringLiteral("The date you entered is more than \r10 days in the past.  Continue?");
    const QString future = QStringLiteral("The date you entered is more than \r2 days in the future.  Continue?");
    const auto weekday = [](const QDate& d) {
        return QStringLiteral("The date you entered falls \ron a ") + longDayName(d) + QStringLiteral(".  Continue?");
    };
    const struct {
        const char* name;
        QDate date;
        QStringList questions;
    } rows[] = {
        {"today", today, {}},
        {"exactly the past limit", today.addDays(-10), {}},
        {"one day past it", today.addDays(-11), {past}},
        {"exactly the future limit", today.addDays(2), {}},
        {"one day beyond it", today.addDays(3), {future}},
        {"a Sunday", QDate(2026, 3, 1), {weekday(QDate(2026, 3, 1))}},
        {"a Saturday long ago: both, past first", QDate(2026, 2, 7), {past, weekday(QDate(2026, 2, 7))}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each date goes in through displayText, so every row also exercises reading the displayed
        // form back.
        const ExitCheck c = checkOnExit(displayText(row.date), s, QDate(), today);
        // A warning never turns into an error; the date stays accepted, pending the questions.
        EXPECT_TRUE(c.error.isEmpty());
        EXPECT_EQ(c.questions, row.questions);
    }
    // Warnings off: no questions however far.
    const ExitCheck off = checkOnExit(displayText(today.addYears(-20)), ExitSettings{}, QDate(), today);
    EXPECT_TRUE(off.questions.isEmpty());
}

// allowedRange spans from the first day of the base year to the last day of the base year plus 98,
// so 1981 ends in 2079. A base year of 1990 moves the range to 1990 through 2088. So "12/31/1989"
// falls before the start, "1/1/1990" passes and "1/1/2089" falls after the end.
TEST_F(DateSpinRulesTest, RangeFollowsTheBaseYear)
{
    const AllowedRange r = allowedRange(1981);
    EXPECT_EQ(r.first, QDate(1981, 1, 1));
    EXPECT_EQ(r.last, QDate(2079, 12, 31));
    ExitSettings s;
    s.baseYear = 1990;
    EXPECT_FALSE(checkOnExit(QStringLiteral("12/31/1989"), s, QDate(), today).error.isEmpty());
    EXPECT_TRUE(checkOnExit(QStringLiteral("1/1/1990"), s, QDate(), today).error.isEmpty());
    EXPECT_FALSE(checkOnExit(QStringLiteral("1/1/2089"), s, QDate(), today).error.isEmpty());
}
