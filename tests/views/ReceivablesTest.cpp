// Receivables aged in five buckets from Bill.lf: each bucket's edges, what an invoice's
// records add up to (payments, adjustments, retainer records, credits), the case row and
// the client row, and the files that cannot be read.
#include "ViewsTestSupport.h"

#include "data/DateFmtu.h"
#include "data/QVWDatModU.h"
#include "views/Receivables.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::views;
using namespace qvw::views::test;

namespace {

const QDate kToday(2026, 3, 2);

class ReceivablesTest : public qvw::test::QvwTest {
protected:
    QDate ago(int days) const { return kToday.addDays(-days); }

    // Bills of two Jones cases and one Smith case.
    void writeBills(const std::function<void(HostFiles&)>& more = {})
    {
        HostFiles f;
        using B = HostFiles::Bill;
        // Invoice 1: billed 10 days ago, partly paid: 600.00 in bucket 1.
        f.bill(B{"JONES", "1", 'B', ago(10), "00000001", 100000, 0, 0, 'B'});
        f.bill(B{"JONES", "1", 'P', ago(5), "00000001", -40000});
        // Invoice 2: 45 days, a retainer applied ("R" counts without its retainer): 450.00.
        f.bill(B{"JONES", "1", 'B', ago(45), "00000002", 50000, 5000, 0, 'B'});
        f.bill(B{"JONES", "1", 'R', ago(44), "00000002", -10000, 0, 10000, 'B'});
        // Invoice 3: 200 days, an adjustment; a held cost counts, an unmarked one does not.
        f.bill(B{"JONES", "1", 'B', ago(200), "00000003", 30000, 0, 0, 'H'});
        f.bill(B{"JONES", "1", 'A', ago(150), "00000003", -5000});
        f.bill(B{"JONES", "1", 'C', ago(150), "00000003", 1000, 0, 0, 'H'});
        f.bill(B{"JONES", "1", 'C', ago(150), "00000003", 99900, 0, 0, ' '});
        // Invoice 4: 70 days, overpaid: a credit of 50.00 in bucket 3.
        f.bill(B{"JONES", "1", 'B', ago(70), "00000004", 10000, 0, 0, 'B'});
        f.bill(B{"JONES", "1", 'P', ago(20), "00000004", -15000});
        // Jones' other case: 95 days, 700.00 in bucket 4.
        f.bill(B{"JONES", "2", 'B', ago(95), "00000005", 70000, 0, 0, 'B'});
        // Another client's bill.
        f.bill(B{"SMITH", "1", 'B', ago(10), "00000007", 90000, 0, 0, 'B'});
        if (more)
            more(f);
        master = env->mkdir(QStringLiteral("master"));
        f.write(master, {"bill.lf"});
    }

    AgingResult age(const QString& client, const QString& suffix)
    {
        return computeAging(dm.Bill, master, client, suffix, kToday);
    }

    static AgingRow row(std::initializer_list<std::int64_t> buckets)
    {
        AgingRow r{};
        std::size_t i = 0;
        for (std::int64_t b : buckets)
            r[i++] = b;
        r[5] = r[0] + r[1] + r[2] + r[3] + r[4];
        return r;
    }

    TDM dm;
    QString master;
};

} // namespace

// Ages of 30, 60, 90 and 120 days are the last of their buckets; a bill dated today or
// ahead counts as one day old.
TEST(BillAgeBucket, EachBucketsEdges)
{
    struct Row {
        int daysAgo;
        int bucket;
    };
    const Row rows[] = {{-5, 1}, {0, 1}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {90, 3},
                        {91, 4}, {120, 4}, {121, 5}, {400, 5}, {3000, 5}};
    for (const Row& r : rows) {
        const QDate d = kToday.addDays(-r.daysAgo);
        const QString text = QStringLiteral("%1%2%3")
                                 .arg(d.year() - 1980, 2, 10, QLatin1Char('0'))
                                 .arg(d.month(), 2, 10, QLatin1Char('0'))
                                 .arg(d.day(), 2, 10, QLatin1Char('0'));
        EXPECT_EQ(BillAgeBucket(text, kToday), r.bucket) << r.daysAgo << " days";
    }
    for (const char* unreadable : {"AB1234", "461399", "      "}) {
        EXPECT_EQ(BillAgeBucket(QLatin1String(unreadable), kToday), -1) << unreadable;
        EXPECT_FALSE(DateConversionFailed) << "the flag is cleared again";
    }
}

TEST_F(ReceivablesTest, CaseRowAndClientRowWithPaymentsAdjustmentsRetainersAndCredits)
{
    writeBills();
    const AgingResult r = age(QStringLiteral("JONES"), QStringLiteral("1"));
    ASSERT_EQ(r.outcome, AgingResult::Outcome::Computed) << r.message.toStdString();
    EXPECT_TRUE(r.caseRowComputed);
    EXPECT_EQ(r.caseRow, row({60000, 45000, -5000, 0, 26000}));
    EXPECT_EQ(r.clientRow, row({60000, 45000, -5000, 70000, 26000})) << "the other case's bill added";
    EXPECT_FALSE(dm.Bill.active()) << "the billing table is closed after each computation";
}

TEST_F(ReceivablesTest, ACaseWithoutBillsShowsZerosAndTheClientsOtherCases)
{
    writeBills();
    const AgingResult r = age(QStringLiteral("JONES"), QStringLiteral("3"));
    ASSERT_EQ(r.outcome, AgingResult::Outcome::Computed);
    EXPECT_FALSE(r.caseRowComputed);
    EXPECT_EQ(r.caseRow, AgingRow{});
    EXPECT_EQ(r.clientRow, row({60000, 45000, -5000, 70000, 26000}));
}

TEST_F(ReceivablesTest, AClientWithOneCaseHasTheSameFiguresInBothRows)
{
    writeBills();
    const AgingResult r = age(QStringLiteral("SMITH"), QStringLiteral("     1"));
    ASSERT_EQ(r.outcome, AgingResult::Outcome::Computed);
    EXPECT_EQ(r.caseRow, row({90000, 0, 0, 0, 0}));
    EXPECT_EQ(r.clientRow, r.caseRow);
}

// An invoice with two bill records is one invoice: its records are counted once, and its
// bill date is that of the bill record read last.
TEST_F(ReceivablesTest, AnInvoiceBilledTwiceIsCountedOnce)
{
    writeBills([this](HostFiles& f) {
        f.bill({"SMITH", "2", 'B', ago(40), "00000008", 10000, 0, 0, 'B'});
        f.bill({"SMITH", "2", 'B', ago(10), "00000008", 10000, 0, 0, 'B'});
    });
    const AgingResult r = age(QStringLiteral("SMITH"), QStringLiteral("2"));
    EXPECT_EQ(r.caseRow, row({20000, 0, 0, 0, 0}));
    EXPECT_EQ(r.clientRow, row({110000, 0, 0, 0, 0}));
}

// A bill whose date cannot be read, or lies above "999999", is left out without a word;
// a bill dated ahead of today is in the first bucket.
TEST_F(ReceivablesTest, UnreadableAndFutureBillDates)
{
    writeBills([this](HostFiles& f) {
        f.bill({.client = "SMITH", .suffix = "3", .invoice = "00000009", .fees = 5000, .status = 'B', .rawDate = "461399"});
        f.bill({.client = "SMITH", .suffix = "3", .invoice = "00000010", .fees = 7000, .status = 'B', .rawDate = "A00101"});
        f.bill({"SMITH", "3", 'B', kToday.addDays(3), "00000011", 2500, 0, 0, 'B'});
    });
    const AgingResult r = age(QStringLiteral("SMITH"), QStringLiteral("3"));
    ASSERT_EQ(r.outcome, AgingResult::Outcome::Computed);
    EXPECT_EQ(r.caseRow, row({2500, 0, 0, 0, 0}));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ReceivablesTest, NothingIsReadWithoutClientOrCase)
{
    master = env->file(QStringLiteral("nowhere"));
    for (const auto& [client, suffix] : {std::pair{"JONES", ""}, {"", "1"}, {"  ", "  "}}) {
        const AgingResult r = age(QLatin1String(client), QLatin1String(suffix));
        EXPECT_EQ(r.outcome, AgingResult::Outcome::NoCase);
        EXPECT_FALSE(r.caseRowComputed || r.clientRowComputed);
    }
}

TEST_F(ReceivablesTest, MissingOrUnreadableBillingFile)
{
    master = env->mkdir(QStringLiteral("master"));
    AgingResult r = age(QStringLiteral("JONES"), QStringLiteral("1"));
    EXPECT_EQ(r.outcome, AgingResult::Outcome::MissingFile);
    EXPECT_EQ(r.message, QStringLiteral("Bill.lf could not be located in ") + master +
                             QStringLiteral(".  You will not be able to access A/R Aging information at this time."
                                            "\r\rPlease call NVX, Inc. for assistance."));

    QFile junk(master + QStringLiteral("/BILL.LF"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a record file");
    junk.close();
    r = age(QStringLiteral("JONES"), QStringLiteral("1"));
    EXPECT_EQ(r.outcome, AgingResult::Outcome::OpenFailed);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Unable to open the current period billing file.  (Bill.lf;RES:BILLS)."
                                                    "\rThe following error was encountered:  \r")))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith(QStringLiteral("\r\rPlease contact NVX, Inc. for assistance.")));
    EXPECT_FALSE(r.caseRowComputed || r.clientRowComputed);
    EXPECT_FALSE(dm.Bill.active());
}
