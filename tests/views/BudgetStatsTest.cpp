// Budget and phase statistics: a phase's limit in hours or in dollars, usage summed over
// the current and history fee files and the workstation's batch, the fee budget rounded
// to whole dollars, the statistics of every phase, and the files that are not there.
#include "ViewsTestSupport.h"

#include "data/BFilesU2.h"
#include "data/BatchLayouts.h"
#include "platform/Abort.h"
#include "views/BudgetStats.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::views;
using namespace qvw::views::test;

namespace {

class BudgetStatsTest : public qvw::test::QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        master = env->mkdir(QStringLiteral("master"));
        files.phase("JONES", "1", "L1", "10", "0");
        files.phase("JONES", "1", "L3", "0", "25000");
        files.phase("MERID", "1", "L2", "3", "0");
        files.fee("Fee.lf", "JONES", "1", 'F', "L1", 200, 40000);
        files.fee("Fee.lf", "JONES", "1", 'F', "L3", 100, 30000);
        files.fee("Fee.lf", "JONES", "1", 'F', "", 150, 45000);
        files.fee("Fee.lf", "JONES", "1", 'C', "L1", 500, 5000);  // a cost: not on the fee key
        files.fee("Fee.lf", "JONES", "12", 'F', "L1", 300, 60000); // another case
        files.fee("HFee.lf", "JONES", "1", 'F', "L1", 450, 90000);
        files.fee("HFee.lf", "MERID", "1", 'F', "L2", 400, 80000);
        files.code('G', 'F', "L1", "Case assessment, development and administration");
        files.code('G', 'F', "L3", "Trial preparation and trial");
        files.code('G', 'D', "L3", "Not a fee group");
        // The batch holds a cost of JONES 1 L1 (1.00 hour, 20.00), a fee of L3 with no hours and
        // 100.00, and a fee of another client that must not be counted.
        batch.push_back(batchRecord("JONES", "1", 'C', "L1", 100, 2000));  // a cost of the phase
        batch.push_back(batchRecord("JONES", "1", 'F', "L3", 0, 10000));
        batch.push_back(batchRecord("SMITH", "1", 'F', "L1", 900, 90000)); // another client
        // Budgets are in cents: 1000.55 for JONES 1 and nothing for MERID 1. The map is keyed by
        // client/suffix.
        cases["JONES/1"] = caseRecord("JONES", "1", 100055); // 1,000.55
        cases["MERID/1"] = caseRecord("MERID", "1", 0);
    }

    void TearDown() override
    {
        stats.closePhaseFile();
        CloseAllRecordFiles();
        QvwTest::TearDown();
    }

    // By default all four master files are written; tests pass a shorter list to leave one out.
    void write(const std::vector<std::string>& names = {"BPhases.lf", "Fee.lf", "HFee.lf", "YTable.LF"})
    {
        files.write(master, names);
    }

    // Builds one batch record in the RemBatch layout, with the suffix right-aligned in its field.
    static QByteArray batchRecord(const char* client, const char* suffix, char type, const char* group,
                                  std::int64_t hours, std::int64_t amount)
    {
        namespace R = layout::RemBatch;
        RecordBuilder b(R::file);
        b.text(R::ClientCode, client);
        b.rightText(R::CaseSuffix, suffix);
        b.letter(R::Type, type);
        b.text(R::GroupingCode, group);
        b.packed(R::BillableHours, hours);
        b.packed(R::BillableAmount, amount);
        return QByteArray::fromStdString(b.record());
    }

    static QByteArray caseRecord(const char* client, const char* suffix, std::int64_t budgetCents)
    {
        RecordBuilder b(layout::YCase::file);
        b.text(layout::YCase::ClientCode, client);
        b.rightText(layout::YCase::CaseSuffix, suffix);
        b.packed(layout::YCase::FeeBudget, budgetCents);
        return QByteArray::fromStdString(b.record());
    }

    BudgetSources sources()
    {
        BudgetSources s;
        s.masterDir = [this] { return master; };
        // The visitor is called for each batch record, in the order they were pushed.
        s.forEachBatchRecord = [this](const std::function<void(const QByteArray&)>& visit) {
            for (const QByteArray& r : batch)
                visit(r);
        };
        // Both parts are trimmed before the key is built, so a suffix passed as "     1" finds the
        // same JONES/1 record.
        s.findCase = [this](const QString& client, const QString& suffix, QByteArray& record) {
            const auto it = cases.find((client.trimmed() + QLatin1Char('/') + suffix.trimmed()).toStdString());
            if (it == cases.end())
                return false;
            record = it->second;
            return true;
        };
        return s;
    }

    QString master;
    HostFiles files;
    std::vector<QByteArray> batch;
    std::map<std::string, QByteArray> cases;
    // Declared last, so it is built after the members that the lambdas from sources() read through
    // this.
    BudgetStats stats{sources()};
};

} // namespace

TEST_F(BudgetStatsTest, PhaseInHoursSumsTheFeeFilesAndTheBatchOfItsCaseAndCode)
{
    write();
    // Of JONES 1's L1 records, the Fee.lf cost of 5.00 hours and case 12's 3.00 hours are left
    // out. The batch cost of the same phase is counted.
    const std::optional<PhaseStatistics> p = stats.phase(QStringLiteral("JONES"), QStringLiteral("1"), QStringLiteral("L1"));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->inDollars);
    // PhaseInDollars keeps the unit of the last phase looked up; allPhases follows it later.
    EXPECT_FALSE(stats.PhaseInDollars);
    EXPECT_EQ(p->limit, 10);
    // 2.00 (current) + 4.50 (history) + 1.00 (a cost of the phase in the batch).
    EXPECT_DOUBLE_EQ(p->used, 7.5);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BudgetStatsTest, AZeroHoursBudgetSwitchesToDollars)
{
    write();
    // A suffix padded with spaces still finds case 1. L3's hours limit of 0 makes its dollar
    // figure the limit.
    const std::optional<PhaseStatistics> p = stats.phase(QStringLiteral("JONES"), QStringLiteral("     1"), QStringLiteral("L3"));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->inDollars);
    EXPECT_TRUE(stats.PhaseInDollars);
    EXPECT_EQ(p->limit, 25000);
    EXPECT_DOUBLE_EQ(p->used, 400.0); // 300.00 current + 100.00 batch
    // 25000 - 400 = 24600, printed with two decimals.
    EXPECT_EQ(statisticsText(static_cast<double>(p->limit) - p->used), QStringLiteral("24600.00"));
}

TEST_F(BudgetStatsTest, UsageAboveTheLimitLeavesANegativeRemainder)
{
    write();
    // MERID's only L2 record is 4.00 hours in HFee.lf against a limit of 3, so 3 - 4 = -1.00.
    const std::optional<PhaseStatistics> p = stats.phase(QStringLiteral("MERID"), QStringLiteral("1"), QStringLiteral("L2"));
    ASSERT_TRUE(p);
    EXPECT_EQ(statisticsText(static_cast<double>(p->limit) - p->used), QStringLiteral("-1.00"));
    EXPECT_EQ(limitText(p->limit), QStringLiteral("3.00"));
}

TEST_F(BudgetStatsTest, NoPhaseWithoutItsRecordOrItsFile)
{
    write();
    // An unknown code and a case without that phase both give no statistics.
    EXPECT_FALSE(stats.phase(QStringLiteral("JONES"), QStringLiteral("1"), QStringLiteral("L9")));
    EXPECT_FALSE(stats.phase(QStringLiteral("JONES"), QStringLiteral("12"), QStringLiteral("L1")));
    // With the phase file closed and then deleted, the lookup finds nothing instead of failing.
    stats.closePhaseFile();
    QFile::remove(master + QStringLiteral("/BPhases.lf"));
    EXPECT_FALSE(stats.phase(QStringLiteral("JONES"), QStringLiteral("1"), QStringLiteral("L1")));
    EXPECT_TRUE(prompts.shown().empty()) << "a missing phase file says nothing";
}

// The budget is shown rounded to whole dollars and what remains is reckoned from the
// rounded figure; every record of the case counts, in dollars.
TEST_F(BudgetStatsTest, FeeBudgetRoundedToWholeDollars)
{
    write();
    const std::optional<FeeBudgetStatistics> b = stats.feeBudget(QStringLiteral("JONES"), QStringLiteral("1"));
    ASSERT_TRUE(b);
    // 1000.55 rounds to 1001.
    EXPECT_EQ(b->limit, 1001);
    EXPECT_EQ(limitText(b->limit), QStringLiteral("1001.00"));
    // 400 + 300 + 450 (current fees) + 900 (history) + 20 + 100 (batch).
    EXPECT_DOUBLE_EQ(b->used, 2170.0);
    // The remainder is taken from the rounded limit: 1001 - 2170 = -1169.00.
    EXPECT_EQ(statisticsText(static_cast<double>(b->limit) - b->used), QStringLiteral("-1169.00"));

    EXPECT_FALSE(stats.feeBudget(QStringLiteral("MERID"), QStringLiteral("1"))) << "a budget of 0";
    EXPECT_FALSE(stats.feeBudget(QStringLiteral("NOBODY"), QStringLiteral("1"))) << "no such case";
}

// In the program the case comes from the case file the entry's lookups keep open, which
// they may leave along another key: the budget is still found along the case key, and the
// slot keeps the key it had.
TEST_F(BudgetStatsTest, FeeBudgetFromTheOpenCaseFileAlongAnyKey)
{
    // The case file gets the same budgets as the map: 1000.55 for JONES 1 and none for MERID 1.
    files.matter({.client = "JONES", .suffix = "1", .feeBudget = 100055});
    files.matter({.client = "MERID", .suffix = "1"});
    write({"BPhases.lf", "Fee.lf", "HFee.lf", "YTable.LF", "YCase.LF"});
    BudgetSources s = sources();
    // Without findCase, the budget is read from the case record file's slot, so nothing is found
    // until that file is opened.
    s.findCase = nullptr;
    BudgetStats fromSlot(std::move(s));
    EXPECT_FALSE(fromSlot.feeBudget(QStringLiteral("JONES"), QStringLiteral("1"))) << "the case file is not open";

    OpenRecordFile(layout::HfCase, master + QStringLiteral("/YCase.LF"));
    // Whichever key the slot is set to, the case is found and RecordKey reports that same key
    // afterwards.
    for (int key : {0, 1, 3}) {
        SetRecordKey(layout::HfCase, key);
        const std::optional<FeeBudgetStatistics> b = fromSlot.feeBudget(QStringLiteral("JONES"), QStringLiteral("1"));
        ASSERT_TRUE(b) << "along key " << key;
        EXPECT_EQ(b->limit, 1001);
        EXPECT_DOUBLE_EQ(b->used, 2170.0);
        EXPECT_EQ(RecordKey(layout::HfCase), key);
    }
    EXPECT_FALSE(fromSlot.feeBudget(QStringLiteral("MERID"), QStringLiteral("1"))) << "a budget of 0";
}

TEST_F(BudgetStatsTest, EveryPhaseOfTheCaseInTheUnitOfTheLastPhaseFound)
{
    write();
    std::vector<PhaseRow> rows;
    // After L1 the rows are in hours. L1 lists budget 10 and 7.5 hours used. L3 lists its hours
    // budget of 0 and 1.00 hour from Fee.lf, since its batch fee carries no hours.
    ASSERT_TRUE(stats.phase(QStringLiteral("JONES"), QStringLiteral("1"), QStringLiteral("L1")));
    ASSERT_TRUE(stats.allPhases(QStringLiteral("JONES"), QStringLiteral("1"), rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, QStringLiteral("L1"));
    EXPECT_EQ(rows[0].description, QStringLiteral("Case assessment, development and administration"));
    EXPECT_EQ(rows[0].budget, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(rows[0].used, 7.5);
    EXPECT_EQ(rows[1].code, QStringLiteral("L3"));
    EXPECT_EQ(rows[1].description, QStringLiteral("Trial preparation and trial")) << "the fee group, not the cost one";
    EXPECT_EQ(rows[1].budget, QStringLiteral("0")) << "in hours, as the last phase found";
    EXPECT_DOUBLE_EQ(rows[1].used, 1.0);

    // After L3 every row switches to dollars: L1 shows its dollar budget of 0 and L3 shows 25000.
    ASSERT_TRUE(stats.phase(QStringLiteral("JONES"), QStringLiteral("1"), QStringLiteral("L3")));
    ASSERT_TRUE(stats.allPhases(QStringLiteral("JONES"), QStringLiteral("1"), rows));
    EXPECT_EQ(rows[0].budget, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(rows[0].used, 1320.0); // 400 + 900 + 20, in dollars
    EXPECT_EQ(rows[1].budget, QStringLiteral("25000"));

    // SMITH has a batch record but no phase; the call still succeeds and returns no rows.
    ASSERT_TRUE(stats.allPhases(QStringLiteral("SMITH"), QStringLiteral("1"), rows));
    EXPECT_TRUE(rows.empty()) << "a case without phases";
}

// A fee file that cannot be opened is reported; the program goes on.
TEST_F(BudgetStatsTest, AMissingFeeFileIsAFailureToReport)
{
    // Fee.lf is left out of the master directory.
    write({"BPhases.lf", "HFee.lf", "YTable.LF"});
    // The failure is thrown as Abort, carrying the text the user would see.
    try {
        stats.phase(QStringLiteral("JONES"), QStringLiteral("1"), QStringLiteral("L1"));
        FAIL() << "no failure";
    } catch (const Abort& a) {
        EXPECT_EQ(a.message(), QStringLiteral("Unable to open Fee.lf;FE.\r\rYou will not be able to perform this "
                                              "operation at this time.\r\rPlease contact NVX, Inc. for assistance."));
    }
    // Neither fee file is left open after the failure.
    EXPECT_FALSE(IsRecordFileOpen(layout::HfFee));
    EXPECT_FALSE(IsRecordFileOpen(layout::HfHistoryFee));
}
