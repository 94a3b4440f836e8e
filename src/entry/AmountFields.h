// The texts of the entry screen's amount fields and the rounding of elapsed hours.
//
// Hours and billable hours hold up to 8 characters (largest value 99999.99); rates and
// amounts up to 12 (largest value 999999999.99). A value placed in a field is formatted
// with two decimals, halves rounded away from zero on the decimal value (formatDecimal),
// and right-aligned to the field's length. A value whose two-decimal form is above the
// field's largest value is "too large": the user is told to split the transaction and the
// field gets the text "XXXXX", which every calculation reads as 0.00.
//
// Rounding limit ("RndLimit"): "1" quarter, "2" tenth, "3" twentieth, "4" hundredth of an
// hour; any other text counts as "2".
#pragma once

#include <QString>
#include <cstdint>

namespace qvw::entry {

inline constexpr int kHoursFieldLength = 8;  // Hours, BillableHours
inline constexpr int kMoneyFieldLength = 12; // Rate, Amount and their billable twins

// The text a too-large value becomes.
inline constexpr const char* kTooLargeText = "XXXXX";

// The largest value of a field of that length, in hundredths.
std::int64_t fieldLimitHundredths(int fieldLength);

// The value of a field's text: blanks removed, a trailing "-" taken as the sign. A blank
// text, "XXXXX" and anything that is not a number read as 0.
double fieldValue(const QString& text);
// True when the text holds nothing but blanks.
bool fieldBlank(const QString& text);
// Two values equal to the cent (they differ by less than 0.005).
bool sameAmount(double a, double b);

// `value` with two decimals ("0.00"), no padding.
QString twoDecimals(double value);
// The text a field of `fieldLength` characters shows for `value`: two decimals,
// right-aligned. Too large: shows "The computed value ... is too large.  You will have to
// break this transaction into two smaller ones." (error box) and returns "XXXXX".
QString fieldText(double value, int fieldLength);
// A field's own text put back in its form (EnterField's reformatting): the value of the
// text with two decimals, right-aligned.
QString reformatField(const QString& text, int fieldLength);

// The seconds a step of the rounding limit stands for (900, 360, 180, 36); the step in
// hours is settings::roundingIncrementHundredths.
int roundingStepSeconds(const QString& rndLimit);

// Hours computed from times (timer, start and stop times, day picture), rounded to the
// rounding limit; the result has two decimals. Limit "4": below 0.005 becomes 0.01.
// Otherwise the hours are formatted with two decimals and read as n hundredths; with the
// step s, the result is (n div s) x s, plus one step when n div s is 0 or the remainder
// is at least half a step (so any time, even none, gives at least one step).
QString RoundElapsedHours(double hours, const QString& rndLimit);

} // namespace qvw::entry
