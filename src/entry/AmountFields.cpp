// Amount field texts and elapsed-hours rounding; see AmountFields.h.
#include "entry/AmountFields.h"

#include "data/DateFmtu.h"
#include "platform/Prompter.h"
#include "shell/MenuOptions.h"

#include <cmath>

namespace qvw::entry {

namespace {

// The whole number of hundredths a two-decimal text stands for ("-1.25" is -125).
std::int64_t hundredthsOf(const QString& twoDecimalText)
{
    // This relies on the text having exactly two decimals: the minus and the point are dropped and
    // the digits read as a whole number, so "-1.25" becomes 125 and then -125.
    QString digits = twoDecimalText;
    const bool negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const std::int64_t n = digits.toLongLong(&ok);
    if (!ok)
        return 0;
    return negative ? -n : n;
}

} // namespace

std::int64_t fieldLimitHundredths(int fieldLength)
{
    // "99999.99" in 8 characters, "999999999.99" in 12: every character but the point
    // is a digit.
    std::int64_t limit = 1;
    // For length 8 the loop runs 7 times, giving 10^7 - 1 = 9999999 hundredths, which is 99999.99.
    for (int i = 0; i < fieldLength - 1; ++i)
        limit *= 10;
    return limit - 1;
}

double fieldValue(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    // The too-large marker text counts as zero, as does a blank field.
    if (t.isEmpty() || t == QLatin1String(kTooLargeText))
        return 0.0;
    bool negative = false;
    // A trailing minus marks a negative amount: "12.50-" gives -12.5.
    if (t.endsWith(QLatin1Char('-'))) {
        negative = true;
        t.chop(1);
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0.0;
    return negative ? -v : v;
}

bool fieldBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Two amounts are the same when they are within half a cent of each other.
bool sameAmount(double a, double b) { return std::fabs(a - b) < 0.005; }

QString twoDecimals(double value) { return formatDecimal(value, 2); }

QString fieldText(double value, int fieldLength)
{
    const QString text = twoDecimals(value);
    // A negative value too long for the field does not fit either.
    if (!std::isfinite(value) || std::llabs(hundredthsOf(text)) > fieldLimitHundredths(fieldLength)) {
        showMessage(MsgKind::Error, QStringLiteral("The computed value ") + text +
                                        QStringLiteral(" is too large.  You will have to break this "
                                                       "transaction into two smaller ones."));
        return QString::fromLatin1(kTooLargeText);
    }
    // Fitting values are padded on the left to the field's length.
    return text.rightJustified(fieldLength, QLatin1Char(' '));
}

QString reformatField(const QString& text, int fieldLength) { return fieldText(fieldValue(text), fieldLength); }

// One hundredth of an hour is 36 seconds, so an increment of 25 hundredths is 900 seconds.
int roundingStepSeconds(const QString& rndLimit) { return settings::roundingIncrementHundredths(rndLimit) * 36; }

QString RoundElapsedHours(double hours, const QString& rndLimit)
{
    const std::int64_t s = settings::roundingIncrementHundredths(rndLimit);
    if (s == 1) {
        // With a step of one hundredth, anything under 0.005 hours is raised to the minimum of
        // 0.01.
        if (hours < 0.005)
            hours = 0.01;
        return twoDecimals(hours);
    }
    const std::int64_t n = hundredthsOf(twoDecimals(hours));
    const std::int64_t q = n / s;
    const std::int64_t r = n % s;
    std::int64_t result = q * s;
    // Below one step the value always rounds up to a full step. Otherwise r*60 >= 30*s holds when
    // r is at least half a step. With s=25, 1.13 hours gives q=4 and r=13, and 780 >= 750, so the
    // result is 1.25; 0.05 gives 0.25.
    if (q == 0 || r * 60 >= 30 * s)
        result += s;
    return twoDecimals(static_cast<double>(result) / 100.0);
}

} // namespace qvw::entry
