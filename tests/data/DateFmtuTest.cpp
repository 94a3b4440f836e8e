// QV file dates, display dates and packed decimals: the byte rules the host's files and
// the batch files share.
#include "data/DateFmtu.h"

#include "platform/Abort.h"
#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qvw;

namespace {

// Closing text appended to every error prompt below; the two carriage returns separate it from the
// message, so each expected text is built as message plus this suffix.
const QString kSuffix = QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");

// The base fixture supplies prompts, which records every message box a conversion shows, so a test
// can check that none appeared or read the exact text of the last one.
class DateFmtuTest : public test::QvwTest {
protected:
    // Writes the process environment, so the format stays in force for every later conversion in
    // the same test until it is set again.
    void setFormat(const char* fmt) { qputenv("QVW_SHORT_DATE_FORMAT", fmt); }
};

// Turns hex text into raw bytes, e.g. "0001250f" gives four bytes whose last nibble is the sign.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

} // namespace

// ---------------------------------------------------------------------------------------
// Calendar dates and file dates

struct RoundTrip {
    const char* name;
    QDate date;
    const char* file;
};

// A file date is six digits YYMMDD whose year pair counts from 1980: 1999 gives 19 and 2079 gives
// 99, so 1980-2079 is the whole window.
TEST_F(DateFmtuTest, FileDatesRoundTripAcrossTheWindow)
{
    // The 1981-01-01 row is the fallback date itself, and converting it must still count as
    // success and clear the flag.
    const RoundTrip rows[] = {
        {"last day of 1999", QDate(1999, 12, 31), "191231"},
        {"first day of 2000", QDate(2000, 1, 1), "200101"},
        {"first representable", QDate(1980, 1, 1), "000101"},
        {"last representable", QDate(2079, 12, 31), "991231"},
        {"the fallback itself", QDate(1981, 1, 1), "010101"},
        {"leap day", QDate(2004, 2, 29), "240229"},
    };
    for (const RoundTrip& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(DateToQVFileDate(r.date, false), QString::fromLatin1(r.file));
        // DateConversionFailed is process-wide state that every conversion rewrites, so it is
        // checked right after each call.
        EXPECT_FALSE(DateConversionFailed);
        EXPECT_EQ(QVFileDateToDate(QString::fromLatin1(r.file), false), r.date);
        EXPECT_FALSE(DateConversionFailed);
    }
    EXPECT_TRUE(prompts.shown().empty());
}

// A year outside 1980-2079 used to come out as a seven-character text reported as
// success; it now fails like any unconvertible date.
TEST_F(DateFmtuTest, YearsOutsideTheWindowFailInsteadOfGivingSevenCharacters)
{
    // 2080 is one past the window: the fallback text comes back with the flag set, and passing
    // false lets the prompt show.
    EXPECT_EQ(DateToQVFileDate(QDate(2080, 1, 1), false), QStringLiteral("010101"));
    EXPECT_TRUE(DateConversionFailed);
    // These calls pass true (quiet), so the single prompt checked below comes from the 2080 call;
    // an invalid QDate fails the same way.
    EXPECT_EQ(DateToQVFileDate(QDate(1979, 12, 31), true), QStringLiteral("010101"));
    EXPECT_TRUE(DateConversionFailed);
    EXPECT_EQ(DateToQVFileDate(QDate(), true), QStringLiteral("010101"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().buttons, kOk);
    // The date in the message is unpadded month/day/year, while the fallback is padded.
    EXPECT_EQ(prompts.last().text, QStringLiteral("Invalid date (1/1/2080) cannot convert to QV file format. "
                                                  "Date 01/01/1981 will be used. ") + kSuffix);
}

TEST_F(DateFmtuTest, ThirtiethOfFebruaryFailsAsDateButDisplaysUnchecked)
{
    // "250230" is 2005-02-30, which is not a real date, so conversion to a QDate fails and returns
    // 1981-01-01.
    EXPECT_EQ(QVFileDateToDate(QStringLiteral("250230"), false), QDate(1981, 1, 1));
    EXPECT_TRUE(DateConversionFailed);
    ASSERT_EQ(prompts.shown().size(), 1u);
    // Two blanks after "date" and none between the text and "Date".
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Invalid QV file date  250230Date 01/01/1981 will be used. ") + kSuffix);

    prompts.clear();
    // The display conversions only rearrange the digit pairs and never check the calendar, so even
    // month 13 and day 99 pass with the flag clear.
    EXPECT_EQ(QVFileDateToDisplayDate(QStringLiteral("250230"), false), QStringLiteral("02/30/2005"));
    EXPECT_FALSE(DateConversionFailed);
    EXPECT_EQ(QVFileDateToDisplayDate(QStringLiteral("251399"), false), QStringLiteral("13/99/2005"));
    EXPECT_TRUE(prompts.shown().empty());
}

// After the length test on the trimmed text, the digit pairs are read from the text as
// it was passed in, a blank in a pair ignored.
TEST_F(DateFmtuTest, PaddedTextsPassTheLengthTestButAreReadUntrimmed)
{
    // With a trailing blank the pairs at positions 0-5 are still "01","01","01", giving 1981-01-01
    // as a true success. A leading blank shifts them to " 0","10","10", so the year is 0 (1980)
    // and month and day are 10.
    EXPECT_EQ(QVFileDateToDate(QStringLiteral("010101 "), false), QDate(1981, 1, 1));
    EXPECT_EQ(QVFileDateToDate(QStringLiteral(" 010101"), false), QDate(1980, 10, 10));
    EXPECT_EQ(QVFileDateToDisplayDate(QStringLiteral(" 010101"), false), QStringLiteral("10/10/1980"));
    EXPECT_EQ(QVFileDateToShortDisplayDate(QStringLiteral(" 010101"), false), QStringLiteral("10/10/80"));
    EXPECT_TRUE(prompts.shown().empty());

    // Trimmed, this text is "0101", only four characters, so it fails the length test before any
    // pair is read.
    EXPECT_EQ(QVFileDateToDate(QStringLiteral("  0101"), false), QDate(1981, 1, 1));
    EXPECT_TRUE(DateConversionFailed);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Invalid date - must be 6 integers. (  0101) Date 01/01/1981 will be used. ") + kSuffix);
}

struct FailureText {
    const char* name;
    // Takes the text and the quiet flag; quiet suppresses the prompt but not the failure flag.
    QString (*convert)(const QString&, bool);
    const char* input;
    QString message;
};

// Wrappers give the three converters one plain function type, so each can be stored in a row and
// compared by address below.
QString longDisplay(const QString& t, bool q) { return QVFileDateToDisplayDate(t, q); }
QString shortDisplay(const QString& t, bool q) { return QVFileDateToShortDisplayDate(t, q); }
QString fromDisplay(const QString& t, bool q) { return DisplayDateToQVFileDate(t, q); }

TEST_F(DateFmtuTest, EachFailureShowsItsExactTextAndReturnsTheFallback)
{
    // The texts differ per converter and per check and are compared exactly, doubled blanks
    // included. The short form reports a non-integer as a length error, and "  012345" trims to
    // six characters but its untrimmed year pair is all blanks.
    const FailureText rows[] = {
        {"long form, length", longDisplay, "2501",
         QStringLiteral("Invalid QV file date length - Must be 6 integers. (2501)  Can't convert to QV display "
                        "date. Date 01/01/81 will be used. ") + kSuffix},
        {"long form, not an integer", longDisplay, "25a325",
         QStringLiteral("Invalid QV file date - must be 6 integers. (25a325)  Can't convert to QV display date. "
                        "Date 01/01/81 will be used. ") + kSuffix},
        {"long form, year pair blank", longDisplay, "  012345",
         QStringLiteral("Can't convert QV file date to QV display date. DateFormat = M/d/yyyy. QV file date = "
                        "  012345. Date 01/01/1981 will be used. ") + kSuffix},
        {"short form, not an integer", shortDisplay, "25a325",
         QStringLiteral("Invalid QV file date length - Must be 6 integers. (25a325)  Can't convert to QV display "
                        "date. Date 01/01/81 will be used. ") + kSuffix},
        {"short form, year pair blank", shortDisplay, "  012345",
         QStringLiteral("Can't convert QV file date to QV display date. DateFormat = M/d/yyyy.  QV file date = "
                        "  012345. Date 01/01/81 will be used. ") + kSuffix},
        {"typed date does not parse", fromDisplay, "13/45/05",
         QStringLiteral("Invalid QV display date - date = 13/45/05.  Can't convert to QV file date. "
                        "Date 01/01/1981 will be used. ") + kSuffix},
    };
    for (const FailureText& r : rows) {
        SCOPED_TRACE(r.name);
        prompts.clear();
        const QString result = r.convert(QString::fromLatin1(r.input), false);
        // Both display converters fall back to the short text "01/01/81", even the long form whose
        // message names 01/01/1981; only the typed-date converter returns a file date.
        EXPECT_EQ(result, r.convert == fromDisplay ? QStringLiteral("010101") : QStringLiteral("01/01/81"));
        EXPECT_TRUE(DateConversionFailed);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().kind, MsgKind::Error);
        EXPECT_EQ(prompts.last().text, r.message);

        // Quietly: the same fallback, no box, the flag still tells.
        prompts.clear();
        // Quiet mode must return the same fallback and still set the flag.
        EXPECT_EQ(r.convert(QString::fromLatin1(r.input), true), result);
        EXPECT_TRUE(DateConversionFailed);
        EXPECT_TRUE(prompts.shown().empty());
    }
}

TEST_F(DateFmtuTest, FlagIsSetAtTheStartAndClearedOnlyBySuccess)
{
    // The flag is set on entry, so a failure followed by a success leaves it clear, and an empty
    // text fails even quietly.
    QVFileDateToDate(QStringLiteral("abcdef"), true);
    EXPECT_TRUE(DateConversionFailed);
    QVFileDateToDate(QStringLiteral("010101"), true);
    EXPECT_FALSE(DateConversionFailed);
    QVFileDateToShortDisplayDate(QStringLiteral(""), true);
    EXPECT_TRUE(DateConversionFailed);
    EXPECT_TRUE(prompts.shown().empty());
}

struct Typed {
    const char* name;
    const char* format;
    const char* typed;
    const char* file;
};

TEST_F(DateFmtuTest, TypedDatesFollowTheOrderAndTheYearWindow)
{
    // Two-digit years fall into 1980-2079: 79 becomes 2079 (pair 99) and 80 becomes 1980 (pair
    // 00). The format's first letter picks month or day first, either case, and surrounding blanks
    // are trimmed.
    const Typed rows[] = {
        {"two-digit 05", "M/d/yyyy", "3/25/05", "250325"},
        {"two-digit 79 is 2079", "M/d/yyyy", "3/25/79", "990325"},
        {"two-digit 80 is 1980", "M/d/yyyy", "3/25/80", "000325"},
        {"four-digit year", "M/d/yyyy", "03/25/2005", "250325"},
        {"day first", "dd/MM/yyyy", "25/3/05", "250325"},
        {"day first, lower-case d", "d.M.yy", "25.3.05", "250325"},
        {"blanks around", "M/d/yyyy", " 3/25/05 ", "250325"},
    };
    for (const Typed& r : rows) {
        SCOPED_TRACE(r.name);
        setFormat(r.format);
        EXPECT_EQ(DisplayDateToQVFileDate(QString::fromLatin1(r.typed), false), QString::fromLatin1(r.file));
        EXPECT_FALSE(DateConversionFailed);
    }
    EXPECT_TRUE(prompts.shown().empty());

    // Month first reads 25/3/05 as month 25.
    setFormat("M/d/yyyy");
    // A month-first format reads 25 as the month and fails; "3/25" has no year and fails as well.
    EXPECT_EQ(DisplayDateToQVFileDate(QStringLiteral("25/3/05"), true), QStringLiteral("010101"));
    EXPECT_TRUE(DateConversionFailed);
    EXPECT_EQ(DisplayDateToQVFileDate(QStringLiteral("3/25"), true), QStringLiteral("010101"));
    EXPECT_TRUE(DateConversionFailed);
}

TEST_F(DateFmtuTest, DisplayFormsFollowTheFirstLetterOfTheFormat)
{
    struct Row {
        const char* name;
        const char* format;
        const char* longForm;
        const char* shortForm;
    };
    // An M first gives month first, and a d or D gives day first. Any other first letter, as in
    // the year-first row, also gives month first. The long form pads to two digits with a
    // four-digit year, and the short form keeps the year's last two digits.
    const Row rows[] = {
        {"month first", "M/d/yyyy", "03/25/2005", "03/25/05"},
        {"day first", "dd/MM/yyyy", "25/03/2005", "25/03/05"},
        {"day first, upper case", "DD/MM/YYYY", "25/03/2005", "25/03/05"},
        // A year-first format shows month first in both forms.
        {"year first", "yyyy-MM-dd", "03/25/2005", "03/25/05"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setFormat(r.format);
        EXPECT_EQ(QVFileDateToDisplayDate(QStringLiteral("250325"), false), QString::fromLatin1(r.longForm));
        EXPECT_EQ(QVFileDateToShortDisplayDate(QStringLiteral("250325"), false), QString::fromLatin1(r.shortForm));
    }
    setFormat("M/d/yyyy");
    EXPECT_EQ(QVFileDateToShortDisplayDate(QStringLiteral("010101"), false), QStringLiteral("01/01/81"));
    // "991231" is 2079-12-31, so its short form shows 79 and not 99.
    EXPECT_EQ(QVFileDateToShortDisplayDate(QStringLiteral("991231"), false), QStringLiteral("12/31/79"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DateFmtuTest, TwoDigitYearWindowIsProcessWideAndResetByConversions)
{
    // The window start is process-wide; from 1950 a typed 79 means 1979.
    setTwoDigitYearWindow(1950);
    EXPECT_EQ(parseDisplayDate(QStringLiteral("1/2/79")), QDate(1979, 1, 2));
    // Any typed-date conversion sets the window back to 1980, so later parses read 79 as 2079
    // again; tests relying on 1950 must set it after converting.
    DisplayDateToQVFileDate(QStringLiteral("1/2/03"), true); // sets the window back to 1980
    EXPECT_EQ(twoDigitYearWindowStart(), 1980);
    EXPECT_EQ(parseDisplayDate(QStringLiteral("1/2/79")), QDate(2079, 1, 2));
}

// ---------------------------------------------------------------------------------------
// Packed decimals

struct Encoded {
    const char* name;
    double value;
    int length;
    int decimals;
    const char* bytes;
};

TEST(PackedDecimal, EncodesDigitsAndSignNibble)
{
    const Encoded rows[] = {
        {"positive hours", 12.5, 4, 2, "0001250f"},
        {"negative hours", -12.5, 4, 2, "0001250d"},
        {"zero", 0.0, 4, 2, "0000000f"},
        {"largest hours", 99999.99, 4, 2, "9999999f"},
        {"threshold, no decimals", 99999, 3, 0, "99999f"},
        {"negative amount", -1234567.89, 6, 2, "00123456789d"},
        {"largest amount", 999999999.99, 6, 2, "99999999999f"},
        {"decimal half rounds away from zero", 1.005, 4, 2, "0000101f"},
        {"negative half rounds away from zero", -0.125, 4, 2, "0000013d"},
        {"tolerated excess is cut to the limit", 99999.993, 4, 2, "9999999f"},
        {"negative that rounds to zero is stored positive", -0.001, 4, 2, "0000000f"},
    };
    for (const Encoded& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(encodePackedDecimal(r.value, r.length, r.decimals).toHex(), QByteArray(r.bytes));
    }
}

TEST(PackedDecimal, DecodesAnySignOtherThanFAsNegative)
{
    // Only f counts as positive, so a c sign nibble decodes as negative.
    EXPECT_DOUBLE_EQ(decodePackedDecimal(hex("0001250d"), 2), -12.5);
    EXPECT_DOUBLE_EQ(decodePackedDecimal(hex("0001250f"), 2), 12.5);
    EXPECT_DOUBLE_EQ(decodePackedDecimal(hex("0001250c"), 2), -12.5);
    EXPECT_DOUBLE_EQ(decodePackedDecimal(hex("99999f"), 0), 99999.0);
    // Nibbles are not checked: 10 in a digit place counts as "10".
    EXPECT_DOUBLE_EQ(decodePackedDecimal(hex("0a0f"), 0), 100.0);

    // An all-zero field's sign nibble is 0, not f, so it decodes as negative zero.
    const double zero = decodePackedDecimal(hex("00000000"), 2); // all-zero field
    EXPECT_EQ(zero, 0.0);
    EXPECT_TRUE(std::signbit(zero));
    EXPECT_EQ(packedDecimalAsInteger(hex("00000000"), 2), 0);
}

TEST(PackedDecimal, IntegerValueIsCents)
{
    // The integer is the digit nibbles without the decimal scaling: 0001250 gives 1250, i.e. 12.50
    // as cents.
    EXPECT_EQ(packedDecimalAsInteger(hex("0001250f"), 2), 1250);
    EXPECT_EQ(packedDecimalAsInteger(hex("0000001d"), 2), -1);
    EXPECT_EQ(packedDecimalAsInteger(hex("00123456789d"), 2), -123456789);
    EXPECT_EQ(packedDecimalAsInteger(hex("0000115f"), 2), 115);
}

TEST(PackedDecimal, RangeLimitHasATolerance)
{
    // The limit at 4/2 is 99999.99; 0.003 beyond it is accepted and cut to the limit, while 0.006
    // beyond is rejected.
    EXPECT_NO_THROW(encodePackedDecimal(99999.993, 4, 2));
    EXPECT_NO_THROW(encodePackedDecimal(-99999.993, 4, 2));
    // NaN and infinity are rejected with the same Abort as out-of-range values, rather than being
    // encoded.
    for (double v : {99999.996, -99999.996, 100000.0, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(v);
        try {
            encodePackedDecimal(v, 4, 2);
            ADD_FAILURE() << "accepted";
        } catch (const Abort& a) {
            EXPECT_EQ(a.message(), QStringLiteral("Value exceeds allowable range."));
        }
    }
    // At 3/0 the field holds five digits, so the limit is 99999: 100000 is rejected, and 99999.003
    // is within the tolerance and stored as the limit.
    EXPECT_THROW(encodePackedDecimal(100000.0, 3, 0), Abort);
    EXPECT_NO_THROW(encodePackedDecimal(99999.003, 3, 0));
    EXPECT_EQ(encodePackedDecimal(99999.003, 3, 0).toHex(), QByteArray("99999f"));
}

TEST(PackedDecimal, RoundTripsEveryFieldSizeInUse)
{
    struct Size {
        int length;
        int decimals;
    };
    for (Size s : {Size{3, 0}, Size{4, 0}, Size{4, 2}, Size{5, 0}, Size{5, 2}, Size{6, 2}}) {
        // packedDecimalLimit is the largest magnitude the size holds, so both signs of it must
        // round-trip exactly.
        const double limit = packedDecimalLimit(s.length, s.decimals);
        // For zero-decimal sizes the product is negative zero, which compares equal to the
        // positive zero decoded from an f sign.
        for (double v : {limit, -limit, 1.0, -0.01 * (s.decimals > 0), 123.0}) {
            SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(s.length).arg(s.decimals).arg(v).toStdString());
            EXPECT_DOUBLE_EQ(decodePackedDecimal(encodePackedDecimal(v, s.length, s.decimals), s.decimals), v);
        }
    }
}

TEST(FormatDecimal, HalvesRoundAwayFromZeroOnTheDecimalValue)
{
    struct Row {
        double v;
        int decimals;
        const char* text;
    };
    // Rounding works on the decimal value, so 2.675 gives 2.68 even though its binary value lies
    // just below. 9.995 carries to 10.00, and -0.001 prints as 0.00 with no minus sign.
    const Row rows[] = {
        {0.125, 2, "0.13"}, {0.625, 2, "0.63"}, {1.005, 2, "1.01"},  {2.675, 2, "2.68"},
        {-2.675, 2, "-2.68"}, {9.995, 2, "10.00"}, {-0.001, 2, "0.00"}, {2.5, 0, "3"},
        {1234567.891, 2, "1234567.89"}, {0.0, 2, "0.00"}, {7.0, 2, "7.00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(formatDecimal(r.v, r.decimals), QString::fromLatin1(r.text)) << r.v;
}
