// Amount field texts: two decimals rounded half away from zero, right-aligned, the
// too-large rule with its "XXXXX", reading field texts back, and RoundElapsedHours for
// each rounding limit.
#include "EntryTestSupport.h"

#include "entry/AmountFields.h"

using namespace qvw;
using namespace qvw::entry;

namespace {

class AmountFieldsTest : public qvw::test::QvwTest {};

struct RoundCase {
    const char* name;
    const char* limit;
    double hours;
    const char* expected;
};

const RoundCase kRoundCases[] = {
    {"quarter_zero_gives_one_step", "1", 0.00, "0.25"},
    {"quarter_small_gives_one_step", "1", 0.12, "0.25"},
    {"quarter_below_half_step_rounds_down", "1", 0.37, "0.25"},
    {"quarter_half_step_rounds_up", "1", 0.38, "0.50"},
    {"quarter_exact", "1", 1.00, "1.00"},
    {"tenth_small_gives_one_step", "2", 0.04, "0.10"},
    {"tenth_half_step_rounds_up", "2", 0.15, "0.20"},
    {"tenth_below_half_step", "2", 0.14, "0.10"},
    {"twentieth_half_step", "3", 1.03, "1.05"},
    {"twentieth_below_half_step", "3", 1.02, "1.00"},
    {"hundredth_tiny_becomes_one", "4", 0.004, "0.01"},
    {"hundredth_zero_becomes_one", "4", 0.0, "0.01"},
    {"hundredth_rounds_half_up", "4", 1.235, "1.24"},
    {"hundredth_keeps_value", "4", 2.5, "2.50"},
    // Formatted first, then stepped: 0.374 is 0.37, below half a quarter.
    {"quarter_formats_before_stepping", "1", 0.374, "0.25"},
    {"quarter_formatted_up_to_half", "1", 0.375, "0.50"},
    {"unknown_limit_counts_as_tenth", "7", 0.15, "0.20"},
};

class RoundElapsedHoursTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundElapsedHoursTest, RoundsToTheLimit)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(RoundElapsedHours(c.hours, QLatin1String(c.limit)), QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, RoundElapsedHoursTest, ::testing::ValuesIn(kRoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AmountFieldsTest, ValuesAreRightAlignedWithTwoDecimalsRoundedHalfAway)
{
    EXPECT_EQ(fieldText(1.5, kHoursFieldLength), QStringLiteral("    1.50"));
    EXPECT_EQ(fieldText(0.125, kMoneyFieldLength), QStringLiteral("        0.13"));
    EXPECT_EQ(fieldText(0.625, kMoneyFieldLength), QStringLiteral("        0.63"));
    EXPECT_EQ(fieldText(1.15 * 3, kMoneyFieldLength), QStringLiteral("        3.45"));
    EXPECT_EQ(fieldText(-2.5, kMoneyFieldLength), QStringLiteral("       -2.50"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(AmountFieldsTest, LargestValuesFitAndOneCentMoreIsTooLarge)
{
    EXPECT_EQ(fieldText(999999999.99, kMoneyFieldLength), QStringLiteral("999999999.99"));
    EXPECT_EQ(fieldText(99999.99, kHoursFieldLength), QStringLiteral("99999.99"));
    EXPECT_TRUE(prompts.shown().empty());

    EXPECT_EQ(fieldText(1000000000.00, kMoneyFieldLength), QStringLiteral("XXXXX"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text, QStringLiteral("The computed value 1000000000.00 is too large.  You will have to "
                                                  "break this transaction into two smaller ones."));
    // A value that rounds past the limit is too large as well.
    EXPECT_EQ(fieldText(99999.995, kHoursFieldLength), QStringLiteral("XXXXX"));
    // A negative value that does not fit the field neither.
    EXPECT_EQ(fieldText(-1000000000.0, kMoneyFieldLength), QStringLiteral("XXXXX"));
    EXPECT_EQ(prompts.shown().size(), 3u);
    EXPECT_DOUBLE_EQ(fieldValue(QStringLiteral("XXXXX")), 0.0);
}

TEST_F(AmountFieldsTest, FieldTextsReadBack)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"    1.50", 1.5}, {"", 0.0}, {"   ", 0.0}, {"XXXXX", 0.0},
                          {"  12.50-", -12.5}, {"-3.25", -3.25}, {"abc", 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fieldValue(QLatin1String(c.text)), c.value) << c.text;
    EXPECT_EQ(reformatField(QStringLiteral("2.5"), kHoursFieldLength), QStringLiteral("    2.50"));
    EXPECT_TRUE(sameAmount(0.1 + 0.2, 0.3));
    EXPECT_FALSE(sameAmount(1.00, 1.01));
}

TEST_F(AmountFieldsTest, TimerSecondsPerStep)
{
    EXPECT_EQ(roundingStepSeconds(QStringLiteral("1")), 900);
    EXPECT_EQ(roundingStepSeconds(QStringLiteral("2")), 360);
    EXPECT_EQ(roundingStepSeconds(QStringLiteral("3")), 180);
    EXPECT_EQ(roundingStepSeconds(QStringLiteral("4")), 36);
}

} // namespace
