// The case field's drop-down rows read from the lookup lists: every case with its client's
// name, one client's cases in the order of that client's own list, the stored description
// as the lists hold it, and reads out of range.
#include "EntryTestSupport.h"

#include "entry/CaseListRows.h"

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace {

class CaseListRowsTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        files.client("ACME", "Acme Manufacturing, Inc.", "", '6');
        files.client("BAKER", "Baker", "Ann", '0');
        files.matter({.client = "ACME", .suffix = "2", .description = "Corporate"});
        files.matter({.client = "ACME", .suffix = "12", .description = "+CLT lease"});
        files.matter({.client = "ACME", .suffix = "1", .description = "Patent"});
        files.matter({.client = "BAKER", .suffix = "1", .description = "Will"});
        files.matter({.client = "GONE", .suffix = "3", .description = "Orphan"});
        files.code('N', 'F', "CLT", "conference with client");
        build(files);
    }

    static QStringList shown(const CaseListRows& rows, const std::vector<int>& which)
    {
        QStringList out;
        for (const int r : which) {
            QStringList cells;
            for (int c = 0; c < rows.columns(); ++c)
                cells << rows.cell(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    MasterFiles files;
};

} // namespace

TEST_F(CaseListRowsTest, EveryCaseWithItsClientInSuffixOrder)
{
    const CaseListRows rows(lookups.lists);
    ASSERT_EQ(rows.rows(), 5);
    std::vector<int> all(5);
    for (int i = 0; i < 5; ++i)
        all[static_cast<std::size_t>(i)] = i;
    // The description line as stored: the case list does not expand narrative codes.
    EXPECT_EQ(shown(rows, all), (QStringList{QStringLiteral("1|ACME|Acme Manufacturing, Inc.  ( ACME )|Patent"),
                                             QStringLiteral("1|BAKER|Baker Ann  ( BAKER )|Will"),
                                             QStringLiteral("12|ACME|Acme Manufacturing, Inc.  ( ACME )|+CLT lease"),
                                             QStringLiteral("2|ACME|Acme Manufacturing, Inc.  ( ACME )|Corporate"),
                                             QStringLiteral("3|GONE|Client name not found  (GONE)|Orphan")}));
    EXPECT_TRUE(rows.sortedBy(CaseListRows::Suffix));
    // Out of range: nothing, never a crash.
    EXPECT_TRUE(rows.cell(5, 0).isEmpty());
    EXPECT_TRUE(rows.cell(-1, 0).isEmpty());
    EXPECT_TRUE(rows.cell(0, 4).isEmpty());
}

TEST_F(CaseListRowsTest, OneClientsCasesComeInTheOrderOfItsOwnList)
{
    const CaseListRows rows(lookups.lists);
    const LookupLists& l = lookups.lists;
    for (const char* client : {"ACME", "BAKER", " acme", "GONE", "NONE", ""}) {
        SCOPED_TRACE(client);
        QStringList fromOwnList;
        for (const int r : l.casesOfClient(QLatin1String(client)))
            fromOwnList << LookupLists::caseByClientEntry(l.CaseListByClient, r).caseSuffix;
        QStringList filtered;
        for (const int r : rows.rowsOfClient(QLatin1String(client)))
            filtered << rows.entry(r).caseSuffix;
        EXPECT_EQ(filtered, fromOwnList);
    }
    const std::vector<int> acme = rows.rowsOfClient(QStringLiteral("ACME"));
    ASSERT_EQ(acme.size(), 3u);
    const CaseListEntry lease = rows.entry(acme[1]);
    EXPECT_EQ(lease.clientCode, QStringLiteral("ACME"));
    EXPECT_EQ(lease.caseSuffix, QStringLiteral("12"));
    EXPECT_EQ(lease.description, QStringLiteral("+CLT lease"));
}
