// Dates and numbers as the host's record files store them.
//
// QV file date: six ASCII digits YYMMDD where YY is the year minus 1980 (years 1980 to
// 2079; "00" is 1980, "99" is 2079). "010101" (1 January 1981) is what every failed
// conversion yields. Display date: day, month and year joined by "/", day first when the
// system short-date format starts with "D" (any case), month first otherwise; the long
// form has a four-digit year, the short form two digits. Two-digit years always lie in
// the window 1980-2079.
//
// Every conversion sets DateConversionFailed at its start and clears it only when it
// succeeds. With Quiet false a failure is shown in an error box (OK); with Quiet true it
// is silent and only the flag tells it. Callers that convert quietly test the flag right
// after the call.
//
// Packed decimal (the record manager's DECIMAL type): a field of L bytes holds 2L-1
// digits, most significant first, two per byte (high nibble first), the last byte holding
// the last digit and the sign nibble (F positive or zero, D negative; any nibble but F
// reads as negative). D implied decimals.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QDate>
#include <QString>
#include <cstdint>

namespace qvw {

// Set at the start of every date conversion, cleared when it succeeds. Process-wide.
extern bool DateConversionFailed;

// The fallbacks of failed conversions.
inline constexpr const char* kFallbackFileDate = "010101";
inline constexpr const char* kFallbackDisplayDate = "01/01/81";
QDate fallbackDate(); // 1 January 1981

QString DateToQVFileDate(const QDate& date, bool Quiet);
QDate QVFileDateToDate(const QString& text, bool Quiet);
QString QVFileDateToDisplayDate(const QString& text, bool Quiet);
QString QVFileDateToShortDisplayDate(const QString& text, bool Quiet);
QString DisplayDateToQVFileDate(const QString& text, bool Quiet);

// The date parser's two-digit-year window: a two-digit year yy is placed in the hundred
// years from the window's start year. The conversions set it to 1980 before each parse;
// every later parse of a typed date (parseDisplayDate) uses it too.
void setTwoDigitYearWindow(int startYear = 1980);
int twoDigitYearWindowStart();
// A year written with one or two digits placed in the window; longer years as written.
int windowedYear(int year, int digitsWritten);

// The order of the parts of a date text.
enum class DateOrder {
    DayMonthYear,
    MonthDayYear,
    YearMonthDay,
};
// The display order of the configured short-date format: day first for "D", month first
// for anything else.
DateOrder displayDateOrder();
// Parses a typed date: three numeric parts in `order`, separated by "/" or the system
// date separator, one or two digits for day and month, a year of two digits (windowed)
// or four. An invalid QDate when it does not parse.
QDate parseDateText(const QString& text, DateOrder order);
// parseDateText in the display order.
QDate parseDisplayDate(const QString& text);

// ---------------------------------------------------------------------------------------
// Packed decimals.

// The text "Value exceeds allowable range.", the encoder's failure.
extern const char* const kValueExceedsRange;

// Decodes a packed field. Nibbles are not checked: a nibble 10-15 in a digit position
// counts as its two-digit decimal value, as the host's reader does.
double decodePackedDecimal(QByteArrayView bytes, int decimals);
// The decoded value times 10^decimals, rounded to the nearest integer, halves to even
// (cents for two decimals). Saturates at the 64-bit range.
std::int64_t packedDecimalAsInteger(QByteArrayView bytes, int decimals);
// Encodes `value` into `length` bytes with `decimals` implied places, rounding halves away
// from zero on the decimal value. Raises Abort(kValueExceedsRange) when |value| exceeds
// 10^(2L-D-1) - 10^(-D) by more than 0.004, or when the value is not a finite number.
QByteArray encodePackedDecimal(double value, int length, int decimals);
// The largest magnitude a field of `length` bytes and `decimals` places holds.
double packedDecimalLimit(int length, int decimals);

// ---------------------------------------------------------------------------------------
// `value` with exactly `decimals` decimals ("." as separator, no grouping, "-" for
// negatives), rounding halves away from zero on the decimal value as the host's number
// formatting does: 0.125 gives "0.13", 1.005 gives "1.01". A result that rounds to zero
// has no sign.
QString formatDecimal(double value, int decimals);

} // namespace qvw
