// QV file dates, display dates and packed decimals: the byte rules every record file of
// the host and of the batch shares. See DateFmtu.h for the formats.
#include "data/DateFmtu.h"

#include "platform/Abort.h"
#include "platform/Environment.h"
#include "platform/Prompter.h"

#include <QStringList>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace qvw {

// Set true at the start of each conversion below and false only on its success path, so after a
// call it tells whether the returned value is the fallback.
bool DateConversionFailed = false;
const char* const kValueExceedsRange = "Value exceeds allowable range.";

namespace {

// Appended to every error text. The two fallback notices differ by the year width of the date that
// is returned.
const QString kSuffix = QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");
const QString kUse1981 = QStringLiteral("Date 01/01/1981 will be used. ");
const QString kUse81 = QStringLiteral("Date 01/01/81 will be used. ");

// Start of the hundred-year window for two-digit years. QVFileDateToDate and
// DisplayDateToQVFileDate set it back to 1980 on each call.
int g_windowStart = 1980;

void report(bool quiet, const QString& text)
{
    // Quiet callers get only the fallback value and DateConversionFailed.
    if (!quiet)
        showMessage(MsgKind::Error, text, kOk);
}

// The host trims every character up to and including the blank (zero bytes of a record
// field too).
bool isBlankChar(QChar c) { return c.unicode() <= 0x20; }

// Strips control characters and zero bytes as well as blanks from both ends; a field of only zero
// bytes becomes empty.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlankChar(s[b]))
        ++b;
    while (e > b && isBlankChar(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// An optional sign followed by at least one digit: what reads as an integer.
bool isIntegerText(const QString& s)
{
    qsizetype i = 0;
    // One leading sign is allowed, but a sign alone or empty text is not an integer.
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    if (i == s.size())
        return false;
    // isDigit also accepts non-ASCII digits; the code-point test limits them to 0-9.
    for (; i < s.size(); ++i)
        if (!s[i].isDigit() || s[i].unicode() > 0x7f)
            return false;
    return true;
}

// A two-character group of the file date as passed in, blanks ignored (" 2" is 2).
std::optional<int> readGroup(const QString& text, int start)
{
    // Blanks inside the pair are removed before the test, so " 2" and "2 " both give 2, and "  "
    // gives nothing.
    QString g = text.mid(start, 2);
    g.removeIf(isBlankChar);
    if (!isIntegerText(g))
        return std::nullopt;
    return g.toInt();
}

// Four-digit year of a file year: file year + 80 below 100 is 19xx, else 20xx.
int fullYear(int fileYear)
{
    // Offset of 80 from the file year: 5 gives 85, so 1985; 25 gives 105, so 2005; 99 gives 179,
    // so 2079.
    const int sum = fileYear + 80;
    return sum < 100 ? 1900 + sum : 2000 + sum % 100;
}

// Zero-padded to width 2, so 7 gives "07".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

enum class FileDateCheck { Ok, Length, NotInteger };

FileDateCheck checkFileDate(const QString& text)
{
    // Length is measured after trimming, so leading or trailing blanks and zero bytes do not
    // count.
    const QString t = trimBlanks(text);
    if (t.size() != 6)
        return FileDateCheck::Length;
    return isIntegerText(t) ? FileDateCheck::Ok : FileDateCheck::NotInteger;
}

// The display text of a file date whose length and digits have been checked: month
// first unless the short format starts with "D". Empty when the year cannot be read.
QString assembleDisplay(const QString& text, bool fourDigitYear)
{
    const std::optional<int> y = readGroup(text, 0);
    const std::optional<int> m = readGroup(text, 2);
    const std::optional<int> d = readGroup(text, 4);
    if (!y || !m || !d)
        return QString();
    // Example: "050312" gives 1985, month 3, day 12, so "03/12/1985", or "03/12/85" with a short
    // year; a day-first format gives "12/03/1985".
    const int year = fullYear(*y);
    const QString yearText = fourDigitYear ? QString::number(year) : twoDigits(year % 100);
    const QString mm = twoDigits(*m);
    const QString dd = twoDigits(*d);
    if (displayDateOrder() == DateOrder::DayMonthYear)
        return dd + QLatin1Char('/') + mm + QLatin1Char('/') + yearText;
    return mm + QLatin1Char('/') + dd + QLatin1Char('/') + yearText;
}

// The shortest decimal text that reads back as `v` ("1.005", "0.1", "100000"), without
// exponent and without sign.
std::string shortestDecimal(double v)
{
    // Without a precision, std::to_chars in fixed form writes the shortest text that reads back
    // exactly. 512 characters cover the largest double, whose integer part has 309 digits.
    std::array<char, 512> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                                 std::chars_format::fixed);
    return std::string(buf.data(), r.ptr);
}

} // namespace

QDate fallbackDate() { return QDate(1981, 1, 1); }

void setTwoDigitYearWindow(int startYear) { g_windowStart = startYear; }

int twoDigitYearWindowStart() { return g_windowStart; }

int windowedYear(int year, int digitsWritten)
{
    // Four-digit years and values outside 0-99 pass through. With the window starting at 1980, 45
    // gives 1945, which is below the start, so 2045; 85 gives 1985.
    if (digitsWritten > 2 || year < 0 || year > 99)
        return year;
    int y = g_windowStart / 100 * 100 + year;
    if (y < g_windowStart)
        y += 100;
    return y;
}

DateOrder displayDateOrder()
{
    // Only the first letter of the short format is looked at: D means day first, anything else
    // month first. YearMonthDay never comes from here.
    const QString fmt = env::shortDateFormat();
    return fmt.startsWith(QLatin1Char('D'), Qt::CaseInsensitive) ? DateOrder::DayMonthYear
                                                                  : DateOrder::MonthDayYear;
}

QDate parseDateText(const QString& text, DateOrder order)
{
    QString t = trimBlanks(text);
    // The system's separator is turned into "/" so one split handles both: with "-", "12-03-85"
    // becomes "12/03/85".
    const QChar sep = env::dateSeparator();
    if (sep != QLatin1Char('/'))
        t.replace(sep, QLatin1Char('/'));
    const QStringList parts = t.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    // The default positions are month, day, year.
    int yi = 2, mi = 0, di = 1;
    if (order == DateOrder::DayMonthYear) {
        di = 0;
        mi = 1;
    } else if (order == DateOrder::YearMonthDay) {
        yi = 0;
        mi = 1;
        di = 2;
    }
    const QString& ys = parts[yi];
    const QString& ms = parts[mi];
    const QString& ds = parts[di];
    auto digitsOnly = [](const QString& s, int maxLen) {
        if (s.isEmpty() || s.size() > maxLen)
            return false;
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // The year takes up to four digits and the month and day up to two, digits only, so signs or
    // blanks inside a part fail.
    if (!digitsOnly(ys, 4) || !digitsOnly(ms, 2) || !digitsOnly(ds, 2))
        return {};
    // The number of digits typed decides windowing: "85" goes through the window, while "0085"
    // stays year 85.
    const int year = windowedYear(ys.toInt(), static_cast<int>(ys.size()));
    const QDate d(year, ms.toInt(), ds.toInt());
    // QDate rejects impossible days, so 02/30/85 gives a null date.
    return d.isValid() ? d : QDate();
}

QDate parseDisplayDate(const QString& text) { return parseDateText(text, displayDateOrder()); }

QString DateToQVFileDate(const QDate& date, bool Quiet)
{
    DateConversionFailed = true;
    const QString fallback = QString::fromLatin1(kFallbackFileDate);
    // A year outside 1980-2079 has no two-digit form: it would give a longer text that
    // no reader takes back, so it fails like a date that cannot be split.
    if (!date.isValid() || date.year() < 1980 || date.year() > 2079) {
        report(Quiet, QStringLiteral("Invalid date (") + date.toString(env::shortDateFormat()) +
                          QStringLiteral(") cannot convert to QV file format. ") + kUse1981 + kSuffix);
        return fallback;
    }
    // Example: 12 March 2005 gives "25", "03", "12", so "250312"; fullYear(25) reads it back as
    // 2005.
    const QString result = twoDigits(date.year() - 1980) + twoDigits(date.month()) + twoDigits(date.day());
    DateConversionFailed = false;
    return result;
}

QDate QVFileDateToDate(const QString& text, bool Quiet)
{
    DateConversionFailed = true;
    // Resets the window, so a window set earlier no longer applies to later parsing.
    setTwoDigitYearWindow(1980);
    if (checkFileDate(text) != FileDateCheck::Ok) {
        report(Quiet, QStringLiteral("Invalid date - must be 6 integers. (") + text + QStringLiteral(") ") +
                          kUse1981 + kSuffix);
        return fallbackDate();
    }
    const std::optional<int> y = readGroup(text, 0);
    const std::optional<int> m = readGroup(text, 2);
    const std::optional<int> d = readGroup(text, 4);
    QDate date;
    // A month of 13 or a day of 32 makes an invalid QDate and falls to the second message.
    if (y && m && d)
        date = QDate(fullYear(*y), *m, *d);
    if (!date.isValid()) {
        report(Quiet, QStringLiteral("Invalid QV file date  ") + text + kUse1981 + kSuffix);
        return fallbackDate();
    }
    DateConversionFailed = false;
    return date;
}

namespace {

// The two display conversions differ in the year's width and in the wording of their
// messages.
QString fileDateToDisplay(const QString& text, bool Quiet, bool fourDigitYear)
{
    DateConversionFailed = true;
    const QString fallback = QString::fromLatin1(kFallbackDisplayDate);
    const FileDateCheck check = checkFileDate(text);
    if (check != FileDateCheck::Ok) {
        // The short-year version always uses the length wording. The four-digit version uses it
        // only for a wrong length and uses the other wording for non-digits.
        const bool lengthText = check == FileDateCheck::Length || !fourDigitYear;
        report(Quiet, (lengthText ? QStringLiteral("Invalid QV file date length - Must be 6 integers. (")
                                  : QStringLiteral("Invalid QV file date - must be 6 integers. (")) +
                          text + QStringLiteral(")  Can't convert to QV display date. ") + kUse81 + kSuffix);
        return fallback;
    }
    const QString result = assembleDisplay(text, fourDigitYear);
    if (result.isEmpty()) {
        report(Quiet, QStringLiteral("Can't convert QV file date to QV display date. DateFormat = ") +
                          env::shortDateFormat() +
                          (fourDigitYear ? QStringLiteral(". QV file date = ") : QStringLiteral(".  QV file date = ")) +
                          text + QStringLiteral(". ") + (fourDigitYear ? kUse1981 : kUse81) + kSuffix);
        return fallback;
    }
    DateConversionFailed = false;
    return result;
}

} // namespace

QString QVFileDateToDisplayDate(const QString& text, bool Quiet) { return fileDateToDisplay(text, Quiet, true); }

QString QVFileDateToShortDisplayDate(const QString& text, bool Quiet) { return fileDateToDisplay(text, Quiet, false); }

QString DisplayDateToQVFileDate(const QString& text, bool Quiet)
{
    DateConversionFailed = true;
    setTwoDigitYearWindow(1980);
    const QDate d = parseDisplayDate(text);
    if (!d.isValid()) {
        report(Quiet, QStringLiteral("Invalid QV display date - date = ") + text +
                          QStringLiteral(".  Can't convert to QV file date. ") + kUse1981 + kSuffix);
        return QString::fromLatin1(kFallbackFileDate);
    }
    // DateToQVFileDate clears DateConversionFailed on success and rejects years outside 1980-2079
    // with its own message.
    return DateToQVFileDate(d, Quiet);
}

// ---------------------------------------------------------------------------------------

double decodePackedDecimal(QByteArrayView bytes, int decimals)
{
    std::string digits;
    digits.reserve(static_cast<std::size_t>(bytes.size()) * 2 + 1);
    // Each byte gives two digits, high nibble first, except the last byte, whose low nibble is the
    // sign. Bytes 0x12 0x3D with one decimal give "123" and sign D, so -12.3.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        digits += std::to_string(b >> 4);
        if (i + 1 < bytes.size())
            digits += std::to_string(b & 0x0f);
    }
    if (digits.empty())
        return 0.0;
    // Any sign nibble other than F counts as negative; the digits are then read as one decimal
    // number.
    const bool negative = (static_cast<unsigned char>(bytes[bytes.size() - 1]) & 0x0f) != 0x0f;
    double v = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (negative)
        v = -v;
    if (decimals > 0)
        v /= std::pow(10.0, decimals);
    return v;
}

std::int64_t packedDecimalAsInteger(QByteArrayView bytes, int decimals)
{
    // Undoes the scaling, so -12.3 with one decimal gives -123.
    const double scaled = decodePackedDecimal(bytes, decimals) * std::pow(10.0, decimals);
    const double r = std::nearbyint(scaled); // the default rounding mode: halves to even
    constexpr double kMax = 9223372036854774784.0; // the largest double below 2^63
    // Values past the int64 range clamp to its ends instead of overflowing the cast.
    if (r >= kMax)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -kMax)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

double packedDecimalLimit(int length, int decimals)
{
    // The largest value that fits in 2*length-1 digits, with decimals of them after the point.
    // Length 2 with one decimal gives 10^2 - 0.1 = 99.9.
    return std::pow(10.0, 2 * length - decimals - 1) - std::pow(10.0, -decimals);
}

QByteArray encodePackedDecimal(double value, int length, int decimals)
{
    const int digitCount = 2 * length - 1;
    // Bad layouts and out-of-range values alike throw Abort instead of returning.
    if (length < 1 || decimals < 0 || decimals > digitCount)
        throw Abort(QString::fromLatin1(kValueExceedsRange));
    // A value up to 0.004 above the limit passes here; the rounding in formatDecimal and the
    // digit-count check below then decide.
    if (!std::isfinite(value) || std::fabs(value) - packedDecimalLimit(length, decimals) > 0.004)
        throw Abort(QString::fromLatin1(kValueExceedsRange));

    QString digits = formatDecimal(std::fabs(value), decimals);
    digits.remove(QLatin1Char('.'));
    digits.remove(QLatin1Char('-'));
    // Leading zeros beyond the width are dropped; a digit count still too large after that throws.
    while (digits.size() > digitCount && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > digitCount)
        throw Abort(QString::fromLatin1(kValueExceedsRange));
    // Padded on the left to the full width: 5.0 with length 2 and one decimal gives "050".
    digits = QString(digitCount - digits.size(), QLatin1Char('0')) + digits;

    bool allZero = true;
    for (QChar c : digits)
        allZero = allZero && c == QLatin1Char('0');
    // Values that round to zero get the positive sign F, so -0.001 with two decimals is stored as
    // plain zero.
    const unsigned sign = (value < 0 && !allZero) ? 0x0d : 0x0f;

    QByteArray out(length, '\0');
    // Digit pairs fill the bytes in order, and the last byte holds the final digit and the sign.
    // 12.3 with length 2 and one decimal gives "123", so 0x12, 0x3F.
    for (int i = 0; i < length; ++i) {
        const unsigned hi = static_cast<unsigned>(digits[2 * i].digitValue());
        const unsigned lo = (i + 1 < length) ? static_cast<unsigned>(digits[2 * i + 1].digitValue()) : sign;
        out[i] = static_cast<char>((hi << 4) | lo);
    }
    return out;
}

QString formatDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (decimals < 0)
        decimals = 0;
    // Rounding works on the shortest decimal text, half upward on that text: 1.005 with two
    // decimals gives "1.01", though the stored binary value lies just below 1.005.
    const std::string text = shortestDecimal(value);
    const std::size_t dot = text.find('.');
    std::string intPart = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);

    bool roundUp = false;
    if (frac.size() > static_cast<std::size_t>(decimals)) {
        roundUp = frac[static_cast<std::size_t>(decimals)] >= '5';
        frac.resize(static_cast<std::size_t>(decimals));
    }
    frac.append(static_cast<std::size_t>(decimals) - frac.size(), '0');

    // Example: 9.995 with two decimals keeps "99" and rounds up. "999" carries to "1000", which
    // splits back into "10" and "00", giving "10.00".
    if (roundUp) {
        // Carry through the kept digits, fraction first, then the integer part.
        std::string all = intPart + frac;
        std::size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
            // A carry out of the leading digit adds a new 1 in front.
            if (i == 0)
                all.insert(all.begin(), '1');
        }
        intPart = all.substr(0, all.size() - frac.size());
        frac = all.substr(all.size() - frac.size());
    }

    std::string result = intPart;
    if (decimals > 0)
        result += '.' + frac;
    // A result that shows as zero gets no minus sign, so -0.001 with two decimals gives "0.00".
    const bool zero = result.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !zero)
        result.insert(result.begin(), '-');
    return QString::fromLatin1(result.data(), static_cast<qsizetype>(result.size()));
}

} // namespace qvw
