// The numeric spin edit's rules: typing into a right-justified number, Backspace and Del,
// reading values in ten-thousandths, stepping and the form a number takes on leaving.
#include "entry/NumericSpinRules.h"

#include <gtest/gtest.h>

using namespace qvw::numspin;

namespace {

const FieldShape kHours{8, 2};

// The field after typing `keys` into `start` with the caret at its end (or, when
// `selectAll`, with the whole text selected). "<" is Backspace. Stops at the first refused
// key and reports it.
struct Typed {
    QString text;
    int refusedAt = -1; // index of the refused key, -1 when all were taken
    bool movedOn = false;
};

Typed typeKeys(const QString& start, const QString& keys, bool selectAll = false, FieldShape shape = kHours)
{
    EditState s;
    s.text = start;
    s.cursor = static_cast<int>(start.size());
    if (selectAll) {
        s.selStart = 0;
        s.selLength = static_cast<int>(start.size());
    }
    Typed out;
    for (int i = 0; i < keys.size(); ++i) {
        const TypingResult r = keys[i] == QLatin1Char('<') ? backspace(s, shape) : typeChar(s, keys[i], shape);
        if (!r.accepted) {
            out.refusedAt = i;
            break;
        }
        s = r.state;
        out.movedOn = r.movesOn;
    }
    out.text = s.text;
    return out;
}

} // namespace

TEST(NumericSpinRulesTest, TypingLikeACalculator)
{
    const struct {
        const char* name;
        const char* start;
        bool selectAll;
        const char* keys;
        const char* text;
        int refusedAt;
        bool movedOn;
    } rows[] = {
        {"over a selected zero", "    0.00", true, "12.50", "   12.50", -1, true},
        {"whole number", "    0.00", true, "7", "       7", -1, false},
        {"one decimal only so far", "", false, "3.5", "     3.5", -1, false},
        {"second point refused", "", false, "1.2.", "     1.2", 3, false},
        {"third decimal refused", "", false, "1.255", "    1.25", 4, true},
        {"other characters count as a point", "", false, "4,5", "     4.5", -1, false},
        {"letter as a point, then a second refused", "", false, "1x2y", "     1.2", 3, false},
        {"trailing minus", "", false, "12-", "     12-", -1, false},
        {"second minus refused", "", false, "-1-", "      -1", 2, false},
        // 123456 would leave the hours field as "123456.00", which it cannot hold: the
        // whole digits stop where the point and the decimals still fit.
        {"a sixth whole digit refused", "", false, "123456", "   12345", 5, false},
        {"the largest hours", "", false, "99999.99", "99999.99", -1, true},
        {"a digit into a full field refused", "99999.99", false, "9", "99999.99", 0, false},
        {"minus without room for the decimals refused", "", false, "12345-", "   12345", 5, false},
        {"minus that fits with the decimals", "", false, "1234-", "   1234-", -1, false},
        {"backspace keeps the number right", "   12.50", false, "<<", "     12.", -1, false},
        {"backspace then retype the decimals", "   12.50", false, "<5", "   12.55", -1, true},
        {"backspace on empty refused", "", false, "<", "", 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Typed t = typeKeys(QLatin1String(row.start), QLatin1String(row.keys), row.selectAll);
        EXPECT_EQ(t.text, QLatin1String(row.text));
        EXPECT_EQ(t.refusedAt, row.refusedAt);
        EXPECT_EQ(t.movedOn, row.movedOn);
    }
}

TEST(NumericSpinRulesTest, NoDecimalsField)
{
    const FieldShape days{4, 0};
    const Typed t = typeKeys(QString(), QStringLiteral("30."), false, days);
    EXPECT_EQ(t.text, QStringLiteral("  30"));
    EXPECT_EQ(t.refusedAt, 2);
    EXPECT_FALSE(t.movedOn);
}

TEST(NumericSpinRulesTest, CaretInsideTheNumber)
{
    // A digit before the point is taken even with both decimals typed; after the point it
    // is not.
    EditState s{QStringLiteral("   12.50"), 5}; // caret between "2" and "."
    TypingResult r = typeChar(s, QLatin1Char('3'), kHours);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.state.text, QStringLiteral("  123.50"));
    EXPECT_EQ(r.state.cursor, 5);
    EXPECT_FALSE(r.movesOn);
    s.cursor = 7; // between "5" and "0"
    EXPECT_FALSE(typeChar(s, QLatin1Char('3'), kHours).accepted);

    // The largest hours take no further whole digit, wherever the caret is.
    EXPECT_FALSE(typeChar(EditState{QStringLiteral("99999.99"), 0}, QLatin1Char('1'), kHours).accepted);
    EXPECT_FALSE(typeChar(EditState{QStringLiteral("   99999"), 3}, QLatin1Char('1'), kHours).accepted);

    // A caret in the leading blanks counts as before the first digit.
    s.cursor = 1;
    r = typeChar(s, QLatin1Char('9'), kHours);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.state.text, QStringLiteral("  912.50"));
    EXPECT_EQ(r.state.cursor, 3);

    // Del takes the character after the caret; the number moves right.
    s.cursor = 3;
    r = deleteForward(s, kHours);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.state.text, QStringLiteral("    2.50"));
    EXPECT_EQ(r.state.cursor, 4);
    s.cursor = 8;
    EXPECT_FALSE(deleteForward(s, kHours).accepted);

    // A selection inside the number is replaced.
    EditState sel{QStringLiteral("   12.50"), 8, 6, 2};
    r = typeChar(sel, QLatin1Char('7'), kHours);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.state.text, QStringLiteral("    12.7"));
    EXPECT_EQ(backspace(sel, kHours).state.text, QStringLiteral("     12."));
}

TEST(NumericSpinRulesTest, ReadingValues)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } rows[] = {
        {"   12.50", 125000},   {"12", 120000},         {"12.", 120000},     {".5", 5000},
        {"12.5-", -125000},     {"-12.5", -125000},     {" 1 2 . 5 ", 125000}, {"0.12345", 1235},
        {"0.12344", 1234},      {"007", 70000},          {"", std::nullopt},  {"-", std::nullopt},
        {".", std::nullopt},    {"1.2.3", std::nullopt}, {"1-2", std::nullopt}, {"--1", std::nullopt},
        {"1e3", std::nullopt},  {"XXXXX", std::nullopt}, {"123456789012345", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(readTenThousandths(QLatin1String(row.text)), row.value);
    }
}

TEST(NumericSpinRulesTest, FormOnLeaving)
{
    const struct {
        const char* text;
        std::optional<const char*> shown;
    } rows[] = {
        {"12", "   12.00"},
        {"   12.5", "   12.50"},
        {"12.50", "   12.50"},
        {"12.5-", "  12.50-"},
        {"-12.5", "  12.50-"},
        {" 1 2 ", "   12.00"},
        {".5", "     .50"},
        {"0-", "    0.00"}, // a zero keeps no sign
        {"99999.99", "99999.99"},
        {"1234-", "1234.00-"},
        {"123456", std::nullopt}, // "123456.00" does not fit the field: not valid in it
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<QString> t = exitText(QLatin1String(row.text), kHours);
        ASSERT_EQ(t.has_value(), row.shown.has_value());
        if (t) {
            EXPECT_EQ(*t, QLatin1String(*row.shown));
        }
    }
    EXPECT_EQ(exitText(QStringLiteral("30"), FieldShape{4, 0}), QStringLiteral("  30"));
    EXPECT_EQ(withoutBlanks(QStringLiteral("  1 2a ")), QStringLiteral("12a"));
}

TEST(NumericSpinRulesTest, Stepping)
{
    const FieldShape rate{12, 2};
    const struct {
        const char* name;
        const char* text;
        std::int64_t increment;
        FieldShape shape;
        std::optional<const char*> result;
    } rows[] = {
        {"small up from zero", "    0.00", 1000, kHours, "    0.10"},
        {"down below zero", "    0.05", -1000, kHours, "   -0.05"},
        {"back to zero has no sign", "    0.10", -1000, kHours, "    0.00"},
        {"trailing minus read", "   1.00-", 10000, kHours, "    0.00"},
        {"quarter hours", "    1.00", 2500, kHours, "    1.25"},
        {"half away from zero", "    0.00", 1250, kHours, "    0.13"},
        {"large on a rate", "       25.00", 100000, rate, "       35.00"},
        {"too long for the field", "99999.99", 10000, kHours, std::nullopt},
        {"no number", "   abc", 1000, kHours, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QString> t = stepText(QLatin1String(row.text), row.increment, row.shape);
        ASSERT_EQ(t.has_value(), row.result.has_value());
        if (t) {
            EXPECT_EQ(*t, QLatin1String(*row.result));
        }
    }
    EXPECT_EQ(formatTenThousandths(-5, 2), QStringLiteral("0.00"));
    EXPECT_EQ(formatTenThousandths(123456, 0), QStringLiteral("12"));
    EXPECT_EQ(formatTenThousandths(123456, 4), QStringLiteral("12.3456"));
}
