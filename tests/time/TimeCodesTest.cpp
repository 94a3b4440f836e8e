// The timer's texts: time codes both ways, the elapsed-time text and the clock text.
#include "TestSupport.h"

#include "time/TimeCodes.h"

#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace timer;

// Each case holds a time, its expected code and the display text that decoding gives.
struct CodeCase {
    const char* name;
    QTime time;
    const char* code;
    const char* display;
};

class TimeCodesTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(TimeCodesTest, CodesAndDecodes)
{
    const CodeCase& c = GetParam();
    EXPECT_EQ(timeCode(c.time), QLatin1String(c.code));
    const DecodedTime d = decodeTimeCode(QLatin1String(c.code));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.display, QLatin1String(c.display));
    // Codes keep only hours and minutes, so 9:15:42 comes back as 9:15:00.
    EXPECT_EQ(timeOfCode(QLatin1String(c.code)), QTime(c.time.hour(), c.time.minute()));
}

// Each name becomes the test's name suffix, so it must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Times, TimeCodesTest,
    ::testing::Values(CodeCase{"TenPastMidnight", QTime(0, 10), "00A", "12:10a"},
                      CodeCase{"QuarterPastNine", QTime(9, 15, 42), "393", " 9:15a"},
                      CodeCase{"HalfPastNoon", QTime(12, 30), "4CE", "12:30p"},
                      CodeCase{"FivePastOne", QTime(13, 5), "519", " 1:05p"},
                      CodeCase{"ElevenFiftyNineAtNight", QTime(23, 59), "937", "11:59p"},
                      CodeCase{"TenAtNight", QTime(22, 0), "898", "10:00p"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeCodeTexts, PickerTextsCodeAsTheirTimes)
{
    // Short a/p forms, AM/PM with seconds and lower-case am are all read. The seconds are dropped,
    // and empty or non-time text gives an empty code.
    EXPECT_EQ(timeCodeFromText(QStringLiteral("9:15a")), QStringLiteral("393"));
    EXPECT_EQ(timeCodeFromText(QStringLiteral("12:10a")), QStringLiteral("00A"));
    EXPECT_EQ(timeCodeFromText(QStringLiteral("12:30p")), QStringLiteral("4CE"));
    EXPECT_EQ(timeCodeFromText(QStringLiteral("1:05:33 PM")), QStringLiteral("519"));
    EXPECT_EQ(timeCodeFromText(QStringLiteral("9:15 am")), QStringLiteral("393"));
    EXPECT_TRUE(timeCodeFromText(QString()).isEmpty());
    EXPECT_TRUE(timeCodeFromText(QStringLiteral("noon")).isEmpty());
}

TEST(TimeCodeTexts, UnreadableCodesShowTheFallback)
{
    // Empty, too short, too long and unreadable codes all fail, and each displays "XX:XXa" in
    // place of a time.
    for (const char* code : {"", "39", "3933", "ZZZ", "FFF"}) {
        const DecodedTime d = decodeTimeCode(QLatin1String(code));
        EXPECT_FALSE(d.ok) << code;
        EXPECT_EQ(d.display, QStringLiteral("XX:XXa")) << code;
    }
}

TEST(TimeCodeTexts, TenThousandthsOfAnHour)
{
    // tenThousandths is hours * 10000, so 9:15 is 9.25 h, or 92500. 0:10 is 0.1666 h, truncated to
    // 1666.
    EXPECT_EQ(decodeTimeCode(QStringLiteral("393")).tenThousandths, 92500); // 9:15
    EXPECT_EQ(decodeTimeCode(QStringLiteral("00A")).tenThousandths, 1666);  // 0:10
    EXPECT_EQ(decodeTimeCode(QStringLiteral("3B1")).tenThousandths, 97500); // 9:45
}

TEST(TimeCodeTexts, ElapsedAndClockTexts)
{
    // FormatElapsed takes seconds, so 4210 s is 1 h 10 min 10 s. Negative input shows as zero.
    EXPECT_EQ(FormatElapsed(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatElapsed(1800), QStringLiteral("00:30:00"));
    EXPECT_EQ(FormatElapsed(4210), QStringLiteral("01:10:10"));
    EXPECT_EQ(FormatElapsed(86399), QStringLiteral("23:59:59"));
    EXPECT_EQ(FormatElapsed(-5), QStringLiteral("00:00:00"));
    // The clock text drops the seconds and any leading zero of the hour.
    EXPECT_EQ(clockText(QTime(9, 15, 30)), QStringLiteral("9:15 AM"));
    EXPECT_EQ(clockText(QTime(13, 5, 0)), QStringLiteral("1:05 PM"));
}

} // namespace
} // namespace qvw::test
