// The entry's shared vocabulary: which grouping codes apply to which type, the
// requirement letter each type answers to, the tab stops of the Select Case By modes and
// the code text forms of keys.
#include "EntryTestSupport.h"

#include "entry/EntryTypes.h"

using namespace qvw::entry;

namespace {

TEST(EntryTypesTest, GroupingLettersApplyToTheirTypeAndXToAll)
{
    struct Case {
        char letter;
        TransactionType type;
        bool applies;
    };
    const Case cases[] = {
        {'F', TransactionType::Fee, true},          {'F', TransactionType::DirectCost, false},
        {'D', TransactionType::DirectCost, true},   {'D', TransactionType::Fee, false},
        {'I', TransactionType::IndirectCost, true}, {'I', TransactionType::DirectCost, false},
        {'T', TransactionType::TrustCredit, true},  {'T', TransactionType::TrustDebit, true},
        {'X', TransactionType::Fee, true},          {'X', TransactionType::IndirectCost, true},
        {'X', TransactionType::TrustDebit, true},   {' ', TransactionType::Fee, false},
    };
    // The failure message shows the letter and the type's number.
    for (const Case& c : cases)
        EXPECT_EQ(letterApplies(QLatin1Char(c.letter), c.type), c.applies) << c.letter << int(c.type);
}

// The requirement letter is picked by position: fees use the first letter and direct costs the
// second. Both trust types get a blank.
TEST(EntryTypesTest, RequirementLetterPerType)
{
    const QString req = QStringLiteral("RNY"); // fees R, costs N, trust Y
    EXPECT_EQ(groupRequirementFor(req, TransactionType::Fee), QLatin1Char('R'));
    EXPECT_EQ(groupRequirementFor(req, TransactionType::DirectCost), QLatin1Char('N'));
    // An indirect cost answers to the third letter, as the save's check reads it.
    EXPECT_EQ(groupRequirementFor(req, TransactionType::IndirectCost), QLatin1Char('Y'));
    EXPECT_EQ(groupRequirementFor(req, TransactionType::TrustCredit), QLatin1Char(' '));
    EXPECT_EQ(groupRequirementFor(req, TransactionType::TrustDebit), QLatin1Char(' '));
    // "R" has no second letter, so a direct cost gets a blank rather than reading past the end.
    EXPECT_EQ(groupRequirementFor(QStringLiteral("R"), TransactionType::DirectCost), QLatin1Char(' '));
}

// Settings "1" to "4" select the four modes, and any other text, "9" or empty, falls back to
// ClientCodeCaseSuffix. The case suffix is a tab stop in the first three modes, and the alternate
// identifier only in the fourth.
TEST(EntryTypesTest, SelectCaseByModes)
{
    struct Case {
        const char* setting;
        EntryMode mode;
        bool clientCode, caseSuffix, clientName, altId;
        EntryControl first;
    };
    const Case cases[] = {
        {"1", EntryMode::ClientCodeCaseSuffix, true, true, false, false, EntryControl::ClientCode},
        {"2", EntryMode::ClientNameCaseSuffix, false, true, true, false, EntryControl::ClientName},
        {"3", EntryMode::CaseSuffixOnly, false, true, false, false, EntryControl::CaseSuffix},
        {"4", EntryMode::AlternateIdentifier, false, false, false, true, EntryControl::AltId},
        {"9", EntryMode::ClientCodeCaseSuffix, true, true, false, false, EntryControl::ClientCode},
        {"", EntryMode::ClientCodeCaseSuffix, true, true, false, false, EntryControl::ClientCode},
    };
    for (const Case& c : cases) {
        const EntryMode mode = entryModeFromSetting(QLatin1String(c.setting));
        EXPECT_EQ(mode, c.mode) << c.setting;
        const CaseSelectionStops stops = caseSelectionStops(mode);
        EXPECT_EQ(stops.ClientCode, c.clientCode) << c.setting;
        EXPECT_EQ(stops.CaseSuffix, c.caseSuffix) << c.setting;
        EXPECT_EQ(stops.ClientName, c.clientName) << c.setting;
        EXPECT_EQ(stops.AltId, c.altId) << c.setting;
        EXPECT_EQ(firstCaseSelectionField(mode), c.first) << c.setting;
    }
}

// Client codes are trimmed and left-justified to 7, case suffixes are trimmed and right-justified
// to 7, and employee codes are padded to 4. Group codes lose their trailing spaces, and
// leftJustified cuts longer text to the width.
TEST(EntryTypesTest, CodeTextForms)
{
    EXPECT_EQ(clientCodeText(QStringLiteral(" ACME ")), QStringLiteral("ACME   "));
    EXPECT_EQ(clientCodeText(QStringLiteral("ACME")), QStringLiteral("ACME   "));
    EXPECT_EQ(caseSuffixText(QStringLiteral(" 12")), QStringLiteral("     12"));
    EXPECT_EQ(employeeCodeText(QStringLiteral("JDS")), QStringLiteral("JDS "));
    EXPECT_EQ(groupCodeText(QStringLiteral("L1  ")), QStringLiteral("L1"));
    EXPECT_EQ(leftJustified(QStringLiteral("TOOLONGCODE"), 7), QStringLiteral("TOOLONG"));
}

} // namespace
