// Delinquent accounts: the days setting, the rule's boundaries (the age that makes an
// invoice overdue, credits applied to the oldest bills, unreadable dates) and the client's
// invoices read from Bill.lf over all its cases.
#include "ViewsTestSupport.h"

#include "data/DateFmtu.h"
#include "data/QVWDatModU.h"
#include "views/Delinquency.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::views;
using namespace qvw::views::test;

namespace {

// A fixed today keeps every invoice's age the same on every run.
const QDate kToday(2026, 3, 2);

// Returns an invoice billed daysAgo days before today and numbered from that age. For example,
// billed(90, 50000) is 500.00 billed 90 days ago under invoice 00000090.
InvoiceBalance billed(int daysAgo, std::int64_t cents)
{
    return InvoiceBalance{QStringLiteral("0000%1").arg(daysAgo, 4, 10, QLatin1Char('0')),
                          DateToQVFileDate(kToday.addDays(-daysAgo), true), cents};
}

} // namespace

TEST(DelinquentDays, TheSettingOrTheDefault)
{
    // Only whole numbers from 1 to 999 are taken, with surrounding spaces allowed. Blank, zero,
    // negative, too large or non-numeric settings give 90.
    const std::pair<const char*, int> cases[] = {
        {"", 90}, {"60", 60}, {" 45 ", 45}, {"1", 1}, {"999", 999}, {"0", 90}, {"-30", 90}, {"1000", 90}, {"abc", 90}, {"30d", 90},
    };
    for (const auto& [setting, days] : cases)
        EXPECT_EQ(delinquentDays(QLatin1String(setting)), days) << '"' << setting << '"';
}

TEST(AssessDelinquency, Boundaries)
{
    struct Case {
        const char* name;
        std::vector<InvoiceBalance> invoices;
        int days;
        bool delinquent;
        std::int64_t overdue;
    };
    // An invoice is overdue only when it is older than days, and a future date counts as one day
    // old. Credits offset the oldest balances first, while newer bills never add to the overdue
    // amount. For example, 500.00 billed 120 days ago less a 200.00 credit from 20 days ago leaves
    // 300.00 overdue.
    const Case cases[] = {
        {"no invoices", {}, 90, false, 0},
        {"exactly the days old is not yet overdue", {billed(90, 50000)}, 90, false, 0},
        {"one day more is", {billed(91, 50000)}, 90, true, 50000},
        {"a shorter setting", {billed(31, 50000)}, 30, true, 50000},
        {"a future bill counts as one day old", {billed(-10, 50000)}, 1, false, 0},
        {"one day old with days 1 is not overdue", {billed(1, 50000)}, 1, false, 0},
        {"two days old with days 1 is", {billed(2, 50000)}, 1, true, 50000},
        {"an old bill paid in full", {billed(200, 0)}, 90, false, 0},
        {"an overpaid old bill", {billed(200, -1000)}, 90, false, 0},
        {"one cent overdue", {billed(200, 1)}, 90, true, 1},
        {"only new bills owed", {billed(10, 90000), billed(60, 90000)}, 90, false, 0},
        {"a newer credit covers part of the old bill", {billed(120, 50000), billed(20, -20000)}, 90, true, 30000},
        {"a newer credit covers the old bill", {billed(120, 50000), billed(20, -50000)}, 90, false, 0},
        {"new bills owed do not add to the overdue amount", {billed(120, 50000), billed(20, 70000)}, 90, true, 50000},
        {"old credits offset old bills", {billed(150, 50000), billed(100, -50000), billed(5, 10000)}, 90, false, 0},
        {"an unreadable bill date is left out",
         {InvoiceBalance{QStringLiteral("00000001"), QStringLiteral("ABCDEF"), 50000}}, 90, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Delinquency d = assessDelinquency(c.invoices, kToday, c.days);
        EXPECT_EQ(d.delinquent, c.delinquent);
        EXPECT_EQ(d.overdueCents, c.overdue);
        EXPECT_EQ(d.days, c.days);
        EXPECT_FALSE(DateConversionFailed) << "the flag is left clear";
    }
}

// The fixture for reading Bill.lf through the data module's Bill table, with ages counted back
// from the fixed today.
class ClientInvoicesTest : public qvw::test::QvwTest {
protected:
    QDate ago(int days) const { return kToday.addDays(-days); }
    TDM dm;
};

// The whole client: every case's invoices with payments netted; another client's bills,
// a record without a bill and a bill of the future (above "999999") stay out.
TEST_F(ClientInvoicesTest, EveryCaseOfTheClientNetOfPayments)
{
    HostFiles f;
    using B = HostFiles::Bill;
    // JONES 1's invoice 00000001 is billed 1000.00 and paid 400.00, so it nets to 600.00. JONES 3
    // has only a payment, and SMITH is another client.
    f.bill(B{"JONES", "1", 'B', ago(120), "00000001", 100000, 0, 0, 'B'});
    f.bill(B{"JONES", "1", 'P', ago(60), "00000001", -40000});
    f.bill(B{"JONES", "2", 'B', ago(10), "00000002", 25000, 0, 0, 'B'});
    f.bill(B{"JONES", "3", 'P', ago(5), "00000003", -5000});
    f.bill(B{"SMITH", "1", 'B', ago(300), "00000004", 90000, 0, 0, 'B'});
    const QString master = env->mkdir(QStringLiteral("master"));
    f.write(master, {"bill.lf"});

    // The client code is passed with surrounding spaces and still matches.
    const ClientInvoices read = readClientInvoices(dm.Bill, master, QStringLiteral(" JONES "));
    ASSERT_EQ(read.outcome, AgingResult::Outcome::Computed) << read.message.toStdString();
    ASSERT_EQ(read.invoices.size(), 2u);
    EXPECT_EQ(read.invoices[0].invoice, QStringLiteral("00000001"));
    EXPECT_EQ(read.invoices[0].cents, 60000);
    EXPECT_EQ(read.invoices[0].billDate, DateToQVFileDate(ago(120), true));
    EXPECT_EQ(read.invoices[1].cents, 25000);
    EXPECT_FALSE(dm.Bill.active()) << "closed after the read";

    // The 600.00 invoice is older than 90 days and overdue. The balance adds the newer 250.00:
    // 600.00 + 250.00 = 850.00.
    const Delinquency d = assessDelinquency(read.invoices, kToday, 90);
    EXPECT_TRUE(d.delinquent);
    EXPECT_EQ(d.overdueCents, 60000);
    EXPECT_EQ(d.balanceCents, 85000);

    // An unknown client yields no invoices, an empty code gives NoCase, and a directory without
    // the file gives MissingFile.
    EXPECT_TRUE(readClientInvoices(dm.Bill, master, QStringLiteral("NOBODY")).invoices.empty());
    EXPECT_EQ(readClientInvoices(dm.Bill, master, QString()).outcome, AgingResult::Outcome::NoCase);
    EXPECT_EQ(readClientInvoices(dm.Bill, env->mkdir(QStringLiteral("empty")), QStringLiteral("JONES")).outcome,
              AgingResult::Outcome::MissingFile);
}

// A damaged billing file is an error to report, not an account in good standing.
TEST_F(ClientInvoicesTest, ADamagedFileIsReported)
{
    const QString master = env->mkdir(QStringLiteral("master"));
    // Bill.lf exists but holds plain text instead of records.
    QFile bad(master + QStringLiteral("/Bill.lf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a record file");
    bad.close();
    // Opening fails, so the outcome is OpenFailed with a message and no invoices, not a computed
    // result.
    const ClientInvoices read = readClientInvoices(dm.Bill, master, QStringLiteral("JONES"));
    EXPECT_EQ(read.outcome, AgingResult::Outcome::OpenFailed);
    EXPECT_TRUE(read.message.startsWith(QStringLiteral("Unable to open the current period billing file."))) << read.message.toStdString();
    EXPECT_TRUE(read.invoices.empty());
}
