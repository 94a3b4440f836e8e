// The rules of the description search and replace: where the text occurs, what a
// replacement does to the text around it, the narrative codes kept as stored, the case
// buttons, the header labels and the row search.
#include "text/ReplaceRules.h"

#include <gtest/gtest.h>
#include <vector>

namespace qvw::text {
namespace {

struct OccurrenceCase {
    const char* name;
    const char* text;
    const char* find;
    bool wholeWords;
    bool caseSensitive;
    std::vector<int> expected;
};

class ReplaceRulesOccurrences : public ::testing::TestWithParam<OccurrenceCase> {};

TEST_P(ReplaceRulesOccurrences, FindsInTextOrder)
{
    const OccurrenceCase& c = GetParam();
    EXPECT_EQ(findOccurrences(QString::fromLatin1(c.text), QString::fromLatin1(c.find), c.wholeWords, c.caseSensitive),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceRulesOccurrences,
    ::testing::Values(
        OccurrenceCase{"WholeWordsSkipPartOfWord", "teh tehran teh", "teh", true, false, {0, 11}},
        OccurrenceCase{"AnywhereFindsPartOfWord", "teh tehran teh", "teh", false, false, {0, 4, 11}},
        OccurrenceCase{"CaseIgnoredByDefault", "Smith met smith", "smith", true, false, {0, 10}},
        OccurrenceCase{"CaseSensitive", "Smith met smith", "smith", true, true, {10}},
        // "+TEH" is a narrative code: its letters are not the word.
        OccurrenceCase{"NarrativeCodeLeftAlone", "+TEH and teh", "teh", true, false, {9}},
        OccurrenceCase{"InsideCodeAtSecondCharacter", "+XTEH teh", "teh", false, false, {6}},
        OccurrenceCase{"AfterTheCodeIsText", "+ABC teh", "teh", true, false, {5}},
        OccurrenceCase{"PunctuationIsABoundary", "(teh), teh.", "teh", true, false, {1, 7}},
        OccurrenceCase{"NoOverlap", "aaaa", "aa", false, false, {0, 2}},
        OccurrenceCase{"NotThere", "nothing here", "teh", true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplaceCase {
    const char* name;
    const char* text;
    int position;
    int length;
    const char* replacement;
    const char* expected;
    int moved;
};

class ReplaceRulesReplaceAt : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceRulesReplaceAt, ReplacesAndTellsHowFarTheRestMoved)
{
    const ReplaceCase& c = GetParam();
    QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(replaceAt(text, c.position, c.length, QString::fromLatin1(c.replacement)), c.moved);
    EXPECT_EQ(text, QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceRulesReplaceAt,
    ::testing::Values(ReplaceCase{"Longer", "saw teh file", 4, 3, "their", "saw their file", 2},
                      ReplaceCase{"Shorter", "saw teh file", 4, 3, "a", "saw a file", -2},
                      // Removing a word leaves one blank between its neighbours.
                      ReplaceCase{"RemovedWordLeavesOneBlank", "saw teh file", 4, 3, "", "saw file", -4},
                      ReplaceCase{"RemovedAtEndKeepsText", "saw teh", 4, 3, "", "saw ", -3},
                      // Only the pair the removal made is joined; an earlier pair stays.
                      ReplaceCase{"EarlierDoubleBlankStays", "a  b teh c", 5, 3, "", "a  b  c", -3}),
    [](const auto& info) { return std::string(info.param.name); });

// Every occurrence of a run is replaced where it now stands, also after an earlier
// removal joined two blanks: the positions follow what each replacement really moved.
TEST(ReplaceRules, SeveralRemovalsEachJoinTheirBlanks)
{
    QString text = QStringLiteral("a teh b teh c teh");
    int moved = 0;
    for (const int at : findOccurrences(text, QStringLiteral("teh"), true, false))
        moved += replaceAt(text, at + moved, 3, QString());
    EXPECT_EQ(text, QStringLiteral("a b c "));
}

TEST(ReplaceRules, RefusesBlankOrCodeText)
{
    EXPECT_EQ(replaceTextRefusal(QStringLiteral("   ")), QStringLiteral("Text to be replaced cannot be blank."));
    EXPECT_EQ(replaceTextRefusal(QStringLiteral("+CLT")), QStringLiteral("Text to be replaced cannot contain a '+'."));
    EXPECT_TRUE(replaceTextRefusal(QStringLiteral("teh")).isEmpty());
}

TEST(ReplaceRules, CaseButtonsLeaveNarrativeCodesAlone)
{
    const QString text = QStringLiteral("met +CLT about lease");
    EXPECT_EQ(changeSelectionCase(text, 0, 3, true), QStringLiteral("MET +CLT about lease"));
    // The selection holds the "+", or starts within the code.
    EXPECT_EQ(changeSelectionCase(text, 4, 4, false), text);
    EXPECT_EQ(changeSelectionCase(text, 6, 2, false), text);
    EXPECT_EQ(changeSelectionCase(text, 15, 5, true), QStringLiteral("met +CLT about LEASE"));
}

TEST(ReplaceRules, HeaderLabelsFromTheAssembledLine)
{
    // date(8) blank emp(4) blank client(8) blank case(7) blank group(2) blank hours(9)
    // amount(15) billable(15)
    const QString header = QStringLiteral("03/02/26  JDS ACME           1 L1 ") + QStringLiteral("      1.5")
                           + QStringLiteral("            300") + QStringLiteral("          225.5");
    ASSERT_EQ(header.size(), 73);
    const HeaderLabels l = headerLabels(header);
    EXPECT_EQ(l.date, QStringLiteral("03/02/26"));
    EXPECT_EQ(l.employee, QStringLiteral("JDS"));
    EXPECT_EQ(l.clientCase, QStringLiteral("ACME - 1"));
    EXPECT_EQ(l.group, QStringLiteral("L1"));
    EXPECT_EQ(l.hours, QStringLiteral("1.50"));
    EXPECT_EQ(l.actual, QStringLiteral("300.00"));
    EXPECT_EQ(l.billable, QStringLiteral("225.50"));
}

TEST(ReplaceRules, SearchRowsBothWaysAndByCase)
{
    const QStringList rows{QStringLiteral(" Call with Smith"), QStringLiteral(" Letter"), QStringLiteral(" smith memo")};
    struct Case {
        const char* name;
        bool caseSensitive;
        int from;
        SearchDirection direction;
        int found;
    };
    const Case cases[] = {
        {"first match from the top", false, 0, SearchDirection::Forward, 0},
        {"case sensitive skips Smith", true, 0, SearchDirection::Forward, 2},
        {"next after the first row", false, 1, SearchDirection::Forward, 2},
        {"previous from the middle", false, 1, SearchDirection::Backward, 0},
        // Next on the last row: nothing after it, even though earlier rows match.
        {"next past the last row", false, 3, SearchDirection::Forward, -1},
        // Previous on the first row: nothing before it.
        {"previous before the first row", false, -1, SearchDirection::Backward, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchRows(rows, QStringLiteral("smith"), c.caseSensitive, c.from, c.direction), c.found) << c.name;
    EXPECT_EQ(foundMessage(QStringLiteral("smith")), QStringLiteral("'smith' was found in the highlighted transaction."));
    EXPECT_EQ(notFoundMessage(QStringLiteral("x")), QStringLiteral("'x' was not found."));
}

} // namespace
} // namespace qvw::text
