// The lookup lists as BuildLookupLists fills them: which clients and cases each list
// holds, the row forms and their order, closed cases with "Hide Closed Cases", grouping
// codes per transaction type (letter "X" for all), and the searches the exits use. Then
// the same lists over the host stand-in's demo directory.
#include "EntryTestSupport.h"

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace {

// Each test registers master-file records, builds the lookup lists from them with build(), and
// then reads lookups.lists.
class LookupListsTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The client statuses straddle the cut-off for the name list: "6", "0" and blank stay in,
        // "8" and "B" are left out. ACME carries a city so that the city lookup can be read, and
        // the lower-case "zeta" checks that sorting ignores case.
        files.client("ACME", "Acme Manufacturing, Inc.", "", '6', "555-0100", "Springfield");
        files.client("BAKER", "Baker", "Ann", '0');
        files.client("OLDCO", "Old Colony Trust", "", '8');
        files.client("CHEN", "Chen", "Wei", 'B');
        files.client("zeta", "zeta partners", "", ' ');
        // ACME's suffixes 1, 12 and 2 test suffix order. ACME 12 is the case with status1 "X", the
        // one that "Hide Closed Cases" removes. Three of the four cases carry an identifier, and
        // one of those identifiers is lower-case.
        files.matter({.client = "ACME", .suffix = "1", .description = "Patent", .rateCode = "02", .altId = "ACME-LIT"});
        files.matter({.client = "ACME", .suffix = "12", .description = "Lease", .status1 = 'X', .altId = "ACME-LEASE"});
        files.matter({.client = "ACME", .suffix = "2", .description = "Corporate", .status2 = 'R'});
        files.matter({.client = "BAKER", .suffix = "1", .description = "Will", .status1 = 'P', .altId = "bk-1"});
        // In each code record the first letter picks the table (G grouping, N narrative, T task, K
        // activity, E expense). The second letter is the transaction type the code serves, where X
        // serves every type.
        files.code('G', 'F', "L1", "Case assessment");
        files.code('G', 'D', "CF", "Court filing fees");
        files.code('G', 'X', "GN", "General");
        files.code('G', 'I', "PH", "Photocopies");
        files.code('G', 'T', "RT", "Retainer");
        files.code('N', 'F', "CLT", "conference with client");
        files.code('T', 'F', "L110", "Fact investigation");
        files.code('K', 'F', "A101", "Plan and prepare");
        files.code('E', 'D', "E101", "Copying");
    }

    // Returns whole fixed-width rows, so every column and its padding is compared at once.
    static QStringList rows(const FixedRows& list)
    {
        QStringList out;
        for (int i = 0; i < list.size(); ++i)
            out << QString(list.rowText(i));
        return out;
    }

    MasterFiles files;
};

TEST_F(LookupListsTest, ClientNameListHoldsActiveClientsOnly)
{
    build(files);
    const ClientNames& names = lookups.lists.ClientNameList;
    // fileIndexOfSorted maps a position in name order to the entry's own index, so this loop
    // collects the names in sorted order.
    QStringList sorted;
    for (int k = 0; k < names.size(); ++k)
        sorted << QString(names.entry(names.fileIndexOfSorted(k)));
    // Status "8" and above (OLDCO "8", CHEN "B") are left out; a blank status is below "8".
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("Acme Manufacturing, Inc.  ( ACME )"),
                                   QStringLiteral("Baker Ann  ( BAKER )"), QStringLiteral("zeta partners  ( zeta )")}));
    EXPECT_EQ(QString(names.city(names.findCode(QStringLiteral("ACME")))).trimmed(), QStringLiteral("Springfield"));
}

// A row of the client and suffix lists from its parts.
QString caseRow(const char* first, const char* second, const char* description, const char* s1s2rate)
{
    // Client and suffix take seven columns each, in the order the list uses. The description takes
    // fifty, followed by the fixed "JDS ". The row ends with status1, status2 and the
    // two-character rate code, so "  02" means both statuses are blank and the rate is 02.
    return QString::fromLatin1(first).leftJustified(7) + QString::fromLatin1(second).leftJustified(7) +
           QString::fromLatin1(description).leftJustified(50) + QStringLiteral("JDS ") + QLatin1String(s1s2rate);
}

TEST_F(LookupListsTest, CaseListsHoldEveryCaseInTheirOrder)
{
    build(files);
    // Suffixes left-justified, so "12" sorts between "1" and "2".
    EXPECT_EQ(rows(lookups.lists.CaseListByClient),
              (QStringList{caseRow("ACME", "1", "Patent", "  02"), caseRow("ACME", "12", "Lease", "X   "),
                           caseRow("ACME", "2", "Corporate", " R  "), caseRow("BAKER", "1", "Will", "P   ")}));
    // The suffix comes first in each row and ties are ordered by client, so "1 ACME" comes before
    // "1 BAKER".
    EXPECT_EQ(rows(lookups.lists.CaseListBySuffix),
              (QStringList{caseRow("1", "ACME", "Patent", "  02"), caseRow("1", "BAKER", "Will", "P   "),
                           caseRow("12", "ACME", "Lease", "X   "), caseRow("2", "ACME", "Corporate", " R  ")}));
    QStringList ids;
    for (int i = 0; i < lookups.lists.CaseListByAltID.size(); ++i)
        ids << lookups.lists.CaseListByAltID.trimmed(i, CaseByAltIdRow::AltId);
    // Only cases with an identifier, sorted without regard to case.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("ACME-LEASE"), QStringLiteral("ACME-LIT"), QStringLiteral("bk-1")}));
    EXPECT_EQ(lookups.lists.ClosedCaseList.size(), 0);
    // An identifier row starts with the identifier in twenty columns and has no "JDS " part before
    // the statuses and rate.
    EXPECT_EQ(QString(lookups.lists.CaseListByAltID.rowText(1)),
              QStringLiteral("ACME-LIT").leftJustified(20) + QStringLiteral("ACME").leftJustified(7) +
                  QStringLiteral("1").leftJustified(7) + QStringLiteral("Patent").leftJustified(50) +
                  QStringLiteral("  02"));
}

TEST_F(LookupListsTest, HiddenClosedCasesGoToTheClosedListOnly)
{
    // The second argument turns "Hide Closed Cases" on.
    build(files, true);
    const LookupLists& l = lookups.lists;
    EXPECT_EQ(l.CaseListByClient.size(), 3);
    EXPECT_EQ(l.CaseListBySuffix.size(), 3);
    for (int i = 0; i < l.CaseListByClient.size(); ++i)
        EXPECT_NE(l.CaseListByClient.trimmed(i, CaseByClientRow::CaseSuffix), QStringLiteral("12"));
    ASSERT_EQ(l.ClosedCaseList.size(), 1);
    EXPECT_EQ(l.ClosedCaseList.trimmed(0, CaseByAltIdRow::AltId), QStringLiteral("ACME-LEASE"));
    EXPECT_EQ(l.CaseListByAltID.size(), 2);
    // The closed case is no longer in the open identifier list. The closed list uses the same row
    // layout, and findAltId trims the text it is given, so the padded identifier still finds row
    // 0.
    EXPECT_EQ(LookupLists::findAltId(l.CaseListByAltID, QStringLiteral("ACME-LEASE")), -1);
    EXPECT_EQ(LookupLists::findAltId(l.ClosedCaseList, QStringLiteral(" ACME-LEASE ")), 0);
}

TEST_F(LookupListsTest, GroupingCodesApplyPerType)
{
    build(files);
    const LookupLists& l = lookups.lists;
    struct Case {
        const char* code;
        TransactionType type;
        bool found;
    };
    // A code with a type letter serves only that type, letter T serves both trust types, GN
    // (letter X) serves every type, and ZZ does not exist at all.
    const Case cases[] = {
        {"L1", TransactionType::Fee, true},           {"L1", TransactionType::DirectCost, false},
        {"CF", TransactionType::DirectCost, true},    {"CF", TransactionType::Fee, false},
        {"CF", TransactionType::IndirectCost, false}, {"PH", TransactionType::IndirectCost, true},
        {"RT", TransactionType::TrustCredit, true},   {"RT", TransactionType::TrustDebit, true},
        {"GN", TransactionType::Fee, true},           {"GN", TransactionType::DirectCost, true},
        {"GN", TransactionType::IndirectCost, true},  {"GN", TransactionType::TrustDebit, true},
        {"ZZ", TransactionType::Fee, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.findGroupingCode(QLatin1String(c.code), c.type) >= 0, c.found) << c.code << int(c.type);

    // The typed code is upper-cased before the lookup. The row returned is an index into
    // GroupingCodeList.
    const int row = l.findGroupingCode(QStringLiteral("cf").toUpper(), TransactionType::DirectCost);
    EXPECT_EQ(l.GroupingCodeList.trimmed(row, GroupingCodeRow.Description), QStringLiteral("Court filing fees"));
    // Descriptions follow the same type rule: "General" (X) matches a trust credit, but a
    // direct-cost description does not match a fee.
    EXPECT_GE(l.findGroupingDescription(QStringLiteral("General"), TransactionType::TrustCredit), 0);
    EXPECT_EQ(l.findGroupingDescription(QStringLiteral("Court filing fees"), TransactionType::Fee), -1);

    auto codesFor = [&](TransactionType t, bool byDescription) {
        QStringList out;
        const FixedRows& list = byDescription ? l.GroupingDescList : l.GroupingCodeList;
        const CodeRowLayout& layout = byDescription ? GroupingDescRow : GroupingCodeRow;
        // The indices point into whichever list the flag picks, so each row must be read with that
        // list's own layout.
        for (int i : l.groupingCodesFor(t, byDescription))
            out << list.trimmed(i, layout.Code);
        return out;
    };
    EXPECT_EQ(codesFor(TransactionType::Fee, false), (QStringList{QStringLiteral("GN"), QStringLiteral("L1")}));
    // In description order: "Case assessment" before "General".
    EXPECT_EQ(codesFor(TransactionType::Fee, true), (QStringList{QStringLiteral("L1"), QStringLiteral("GN")}));
}

TEST_F(LookupListsTest, CodeListsOfTheOtherTypes)
{
    build(files);
    const LookupLists& l = lookups.lists;
    // Only the "N" record reaches the narrative list, and its type letter is kept in the row's
    // Letter column.
    ASSERT_EQ(l.NarrativeCodeList.size(), 1);
    EXPECT_EQ(QString(l.NarrativeCodeList.text(0, NarrativeCodeRow.Code)), QStringLiteral("CLT"));
    EXPECT_EQ(l.NarrativeCodeList.trimmed(0, NarrativeCodeRow.Description), QStringLiteral("conference with client"));
    EXPECT_EQ(l.NarrativeCodeList.at(0, NarrativeCodeRow.Letter.offset), 'F');
    EXPECT_EQ(l.TaskCodeList.trimmed(0, BillingCodeRow.Code), QStringLiteral("L110"));
    EXPECT_EQ(l.ActivityCodeList.trimmed(0, BillingCodeRow.Code), QStringLiteral("A101"));
    EXPECT_EQ(l.ExpenseCodeList.trimmed(0, BillingCodeRow.Code), QStringLiteral("E101"));
}

TEST_F(LookupListsTest, CasesOfAClientAndClientNamesOfCases)
{
    build(files);
    const LookupLists& l = lookups.lists;
    QStringList suffixes;
    // The indices point into CaseListByClient in its own order, which puts "12" between "1" and
    // "2".
    for (int i : l.casesOfClient(QStringLiteral("ACME")))
        suffixes << l.CaseListByClient.trimmed(i, CaseByClientRow::CaseSuffix);
    EXPECT_EQ(suffixes, (QStringList{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("2")}));
    EXPECT_TRUE(l.casesOfClient(QStringLiteral("NOBODY")).empty());

    // OLDCO's status keeps it out of the name list, so its case gets the not-found text. The flag
    // decides whether the code is added in parentheses.
    EXPECT_EQ(l.clientNameForCase(QStringLiteral("BAKER"), true), QStringLiteral("Baker Ann  ( BAKER )"));
    EXPECT_EQ(l.clientNameForCase(QStringLiteral("OLDCO"), true), QStringLiteral("Client name not found  (OLDCO)"));
    EXPECT_EQ(l.clientNameForCase(QStringLiteral("OLDCO"), false), QStringLiteral("Client name not found  "));

    // Row 3 of the suffix list is "2 ACME", the only case with status2 "R".
    const CaseListEntry e = LookupLists::caseBySuffixEntry(l.CaseListBySuffix, 3);
    EXPECT_EQ(e.clientCode, QStringLiteral("ACME"));
    EXPECT_EQ(e.caseSuffix, QStringLiteral("2"));
    EXPECT_EQ(e.status2, QLatin1Char('R'));
}

TEST_F(LookupListsTest, FindAltIdStartsAtTheCurrentRowWhenItMatches)
{
    // Two clients whose only cases share one identifier, so the identifier list holds two equal
    // rows.
    MasterFiles twins;
    twins.client("A", "A");
    twins.client("B", "B");
    twins.matter({.client = "A", .suffix = "1", .altId = "SAME"});
    twins.matter({.client = "B", .suffix = "1", .altId = "SAME"});
    build(twins);
    const FixedRows& ids = lookups.lists.CaseListByAltID;
    // Without a start row the first match is returned. Given start 1, which matches, the search
    // returns 1 rather than going back to row 0.
    EXPECT_EQ(LookupLists::findAltId(ids, QStringLiteral("SAME")), 0);
    EXPECT_EQ(LookupLists::findAltId(ids, QStringLiteral("SAME"), 1), 1);
    EXPECT_EQ(LookupLists::caseByAltIdEntry(ids, 1).clientCode, QStringLiteral("B"));
}

TEST_F(LookupListsTest, DemoDirectoryLists)
{
    build(demoDir());
    const LookupLists& l = lookups.lists;
    const ClientNames& names = l.ClientNameList;
    // The demo's inactive clients are not in the name list.
    EXPECT_EQ(names.findCode(QStringLiteral("OLDCO")), -1);
    EXPECT_EQ(names.findCode(QStringLiteral("CHEN")), -1);
    ASSERT_GE(names.findCode(QStringLiteral("JONES")), 0);
    EXPECT_EQ(QString(names.entry(names.findCode(QStringLiteral("JONES")))), QStringLiteral("Jones Robert  ( JONES )"));
    // Each neighbouring pair, taken in sorted-name order, must compare as not greater under
    // FixedRows::compareAlphabetically.
    for (int k = 1; k < names.size(); ++k) {
        const QLatin1StringView a = names.entry(names.fileIndexOfSorted(k - 1));
        const QLatin1StringView b = names.entry(names.fileIndexOfSorted(k));
        EXPECT_LE(FixedRows::compareAlphabetically(QByteArrayView(a.data(), a.size()),
                                                   QByteArrayView(b.data(), b.size())),
                  0);
    }
    for (int i = 1; i < l.CaseListByClient.size(); ++i)
        EXPECT_LE(FixedRows::compareAlphabetically(l.CaseListByClient.row(i - 1), l.CaseListByClient.row(i)), 0);
    // Without hiding closed cases, both case lists hold every case, so their sizes match.
    EXPECT_EQ(l.CaseListByClient.size(), l.CaseListBySuffix.size());
    EXPECT_GE(LookupLists::findAltId(l.CaseListByAltID, QStringLiteral("ACME-LIT-0417")), 0);
    EXPECT_GE(l.findGroupingCode(QStringLiteral("L1"), TransactionType::Fee), 0);
    EXPECT_EQ(l.findGroupingCode(QStringLiteral("CF"), TransactionType::Fee), -1);
    EXPECT_GE(l.findGroupingCode(QStringLiteral("CF"), TransactionType::DirectCost), 0);
}

} // namespace
