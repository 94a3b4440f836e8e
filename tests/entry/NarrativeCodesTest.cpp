// Narrative-code expansion over a NarrativeCodeList built the way start-up builds it
// (code-table records of type "N" through LookupLists), the program-wide code source,
// and the narrative lists' lookups.
#include "NarrativeTestSupport.h"
#include "TestSupport.h"

#include "entry/LookupLists.h"
#include "entry/NarrativeCodes.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using qvw::test::codeRecord;

namespace {

// Code records are added first and then sorted in one pass, and the tests read the lists only
// after that sort.
class NarrativeCodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Five "N" records use the letters F, X and D. "AB" is a two-letter code and "MTG" has a
        // description that starts with two blanks. The "G" record below must not be treated as a
        // narrative code.
        lists.addCode(codeRecord('N', 'F', QStringLiteral("RES"), QStringLiteral("research regarding")));
        lists.addCode(codeRecord('N', 'F', QStringLiteral("CLT"), QStringLiteral("conference with client")));
        // Same letters as CLT in another case: codes compare with case.
        lists.addCode(codeRecord('N', 'X', QStringLiteral("clt"), QStringLiteral("call to local team")));
        lists.addCode(codeRecord('N', 'D', QStringLiteral("AB"), QStringLiteral("attended briefing")));
        lists.addCode(codeRecord('N', 'F', QStringLiteral("MTG"), QStringLiteral("  meeting with")));
        lists.addCode(codeRecord('G', 'F', QStringLiteral("LT"), QStringLiteral("not a narrative")));
        lists.sortCodeLists();
    }
    // setNarrativeCodeSource keeps a pointer to this fixture's list. Clearing it after each test
    // keeps later tests from reaching a destroyed list, and lets the program-wide test start with
    // no source installed.
    void TearDown() override { setNarrativeCodeSource(nullptr); }

    QString expand(const char* text) const
    {
        // Passes the list explicitly, so these expansions do not depend on the program-wide
        // source.
        return ExpandNarrativeCodes(QString::fromLatin1(text), lists.NarrativeCodeList);
    }

    LookupLists lists;
};

TEST_F(NarrativeCodesTest, ExpandsCodesWithCapitalsAndBlanksAsWritten)
{
    // "AB" is stored as "AB ", so in "+AB x" the blank after AB is read as part of the code. One
    // blank is then written back before "x", giving "Then attended briefing x".
    const struct {
        const char* name;
        const char* text;
        const char* expanded;
    } rows[] = {
        {"code opening the text takes a capital and no blank before it", "+CLT re: settlement.",
         "Conference with client re: settlement."},
        {"code after a full stop starts a sentence", "Reviewed file.+RES new issue",
         "Reviewed file. Research regarding new issue"},
        {"code between letters gets a blank on each side", "Call with+CLTtoday",
         "Call with conference with client today"},
        {"code ending the text still gets its trailing blank", "Done. +CLT", "Done.  Conference with client "},
        {"comma after the code needs no blank", "+CLT,", "Conference with client,"},
        {"closing parenthesis after the code needs no blank", "Met (+RES)", "Met ( research regarding)"},
        {"parenthesis ends a sentence", "(done)+CLT", "(done) Conference with client "},
        {"adjacent codes are separated by one blank", "+CLT+RES", "Conference with client research regarding "},
        {"lower-case code is a code of its own", "Spoke. +clt.", "Spoke.  Call to local team."},
        {"two-letter code matches with its blank", "Then +AB x", "Then attended briefing x"},
        {"two-letter code at the end of the text", "Then +AB", "Then attended briefing "},
        {"description with leading blanks keeps them", "Had+MTG them", "Had  meeting with them"},
        {"question mark then code", "Why?+RES", "Why? Research regarding "},
        {"blank after a mark keeps the sentence start", "Ok!   +res", "Ok!   +res"},
        {"unknown code stays", "See +XYZ now", "See +XYZ now"},
        {"code of another case stays", "+cLT", "+cLT"},
        {"plus at the end stays", "Total +", "Total +"},
        {"plus alone", "+", "+"},
        {"grouping codes are not narrative codes", "+LT ", "+LT "},
        {"no codes at all", "Plain text. no change", "Plain text. no change"},
        {"empty text", "", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(expand(row.text), QString::fromLatin1(row.expanded)) << row.name;
}

TEST_F(NarrativeCodesTest, UnknownCodeLeavesFollowingCharactersToBeReadNormally)
{
    // "+XY+CLT": "+XY+" is no code, so the "+" inside is read as the start of the next one.
    EXPECT_EQ(expand("a +XY+CLT"), QStringLiteral("a +XY conference with client "));
}

TEST_F(NarrativeCodesTest, ProgramWideSourceIsUsedOnceInstalled)
{
    // With no source installed, the text comes back unchanged.
    EXPECT_EQ(ExpandNarrativeCodes(QStringLiteral("+CLT re: x")), QStringLiteral("+CLT re: x"));
    setNarrativeCodeSource(&lists.NarrativeCodeList);
    EXPECT_EQ(narrativeCodeSource(), &lists.NarrativeCodeList);
    EXPECT_EQ(ExpandNarrativeCodes(QStringLiteral("+CLT re: x")), QStringLiteral("Conference with client re: x"));
}

TEST_F(NarrativeCodesTest, DescriptionListHoldsTheSameEntriesSortedByDescription)
{
    // Builds a second list holding the same entries, sorted by description.
    const FixedRows descs = buildNarrativeDescList(lists.NarrativeCodeList);
    ASSERT_EQ(descs.size(), lists.NarrativeCodeList.size());
    QStringList order;
    for (int i = 0; i < descs.size(); ++i)
        order << narrativeCodeOf(descs, NarrativeDescRow, i) + QLatin1Char('=') +
                     narrativeDescriptionOf(descs, NarrativeDescRow, i) + QLatin1Char('/') +
                     QLatin1Char(descs.at(i, NarrativeDescRow.Letter.offset));
    // "  meeting with" comes first because its leading blanks sort before letters. "AB" reads as
    // "AB " because codes are stored three wide. Each row keeps its type letter.
    EXPECT_EQ(order, (QStringList{QStringLiteral("MTG=  meeting with/F"), QStringLiteral("AB =attended briefing/D"),
                                  QStringLiteral("clt=call to local team/X"),
                                  QStringLiteral("CLT=conference with client/F"),
                                  QStringLiteral("RES=research regarding/F")}));
}

TEST_F(NarrativeCodesTest, FindsCodesPaddedToThreeAndDescriptionsPaddedTo120)
{
    const FixedRows& codes = lists.NarrativeCodeList;
    const struct {
        const char* name;
        const char* code;
        const char* found; // description found, or null
    } rows[] = {
        {"exact code", "CLT", "conference with client"},
        {"code compared with case", "clt", "call to local team"},
        {"two letters padded to three", "AB", "attended briefing"},
        {"prefix of a code is no code", "CL", nullptr},
        {"longer text is no code", "CLTX", nullptr},
        {"empty", "", nullptr},
    };
    // Codes are matched whole and with case after padding to three, so "AB" is found while "CL"
    // and "CLTX" are not.
    for (const auto& row : rows) {
        const int i = findNarrativeCode(codes, QString::fromLatin1(row.code));
        if (!row.found) {
            EXPECT_EQ(i, -1) << row.name;
            continue;
        }
        ASSERT_GE(i, 0) << row.name;
        EXPECT_EQ(narrativeDescriptionOf(codes, NarrativeCodeRow, i), QString::fromLatin1(row.found)) << row.name;
    }

    // A description must match as a whole: the prefix "research" finds nothing, and 121 characters
    // cannot fit the 120-wide field.
    const int byDescription = findNarrativeDescription(codes, QStringLiteral("research regarding"));
    ASSERT_GE(byDescription, 0);
    EXPECT_EQ(narrativeCodeOf(codes, NarrativeCodeRow, byDescription), QStringLiteral("RES"));
    EXPECT_EQ(findNarrativeDescription(codes, QStringLiteral("research")), -1);
    EXPECT_EQ(findNarrativeDescription(codes, QString(121, QLatin1Char('x'))), -1);
}

TEST(NarrativeCodesApply, TrustTransactionsHaveNoNarrativeCodes)
{
    EXPECT_TRUE(narrativeCodesApply(TransactionType::Fee));
    EXPECT_TRUE(narrativeCodesApply(TransactionType::DirectCost));
    EXPECT_TRUE(narrativeCodesApply(TransactionType::IndirectCost));
    // Trust credits and debits are the only types for which the answer is false.
    EXPECT_FALSE(narrativeCodesApply(TransactionType::TrustCredit));
    EXPECT_FALSE(narrativeCodesApply(TransactionType::TrustDebit));
}

} // namespace
