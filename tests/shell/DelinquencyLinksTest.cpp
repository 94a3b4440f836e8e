// The "Delinquent" label on a real main window: shown after a case of a client with an
// overdue balance is accepted, hidden for a client in good standing, by a change of case
// and by Clear, the days taken from the setting, and a click on the label showing the
// overdue amount with the client's delinquent-account notes.
#include "EntryLinksFixture.h"
#include "notes/NotesTestSupport.h"

#include "data/HostLayouts.h"
#include "data/QVWDatModU.h"
#include "shell/DelinquencyLinks.h"
#include "shell/Settings.h"

#include <QLabel>
#include <QTest>

using namespace qvw;
using namespace qvw::test;
namespace nt = qvw::notes::test;

namespace {

// A fixed "today" that both the bill dates and the links' today hook use, so a bill written with
// daysAgo N is exactly N days old when judged.
const QDate kDelinquencyToday(2026, 3, 2);

class DelinquencyLinksTest : public EntryLinksFixture {
public:
    void SetUp() override
    {
        // The base setup must run first: it creates the window, the entry links and the
        // environment that the lines below use.
        EntryLinksFixture::SetUp();
        buildLists();
        billMaster = env->mkdir(QStringLiteral("billing"));
        // The links read bills through hostDm.Bill. The two hooks set below point them at this
        // test's billing directory and fixed date instead of their own.
        dl = installDelinquencyLinks(*w, *links, hostDm.Bill);
        dl->masterDir = [this] { return billMaster; };
        dl->today = [] { return kDelinquencyToday; };
    }
    void TearDown() override
    {
        // The bill table and the other record files are closed before the base teardown, so
        // nothing is still open on the billing directory.
        hostDm.Bill.close();
        CloseAllRecordFiles();
        EntryLinksFixture::TearDown();
    }
    // ACME owes 500.00 on a bill `acmeAge` days old (paid `paid` cents); ZEN owes on a new one.
    void writeBills(int acmeAge, std::int64_t paid = 0)
    {
        // Fees are given in cents: 50000 is 500.00. ZEN's bill is only 10 days old, so it is under
        // every day limit used here.
        std::vector<nt::Fill> bills{bill("ACME", "2", 'B', acmeAge, "00000001", 50000),
                                    bill("ZEN", "7", 'B', 10, "00000002", 80000)};
        // A payment is a 'P' record on the same invoice with negative fees. For example, paid
        // 10000 leaves 400.00 owed on invoice 00000001.
        if (paid)
            bills.push_back(bill("ACME", "2", 'P', 5, "00000001", -paid));
        nt::writeHostFile(billMaster, "bill.lf", bills);
    }
    static nt::Fill bill(const char* client, const char* kase, char type, int daysAgo, const char* invoice,
                         std::int64_t fees)
    {
        // The fill captures by value. Client, case and invoice are pointers to string literals, so
        // they stay valid when the fill runs later.
        return [=](QByteArray& r) {
            namespace B = qvw::layout::Bill;
            qvw::layout::setFieldText(r, B::ClientCode, QLatin1String(client));
            // The case is right-aligned in a field of 7, so "2" is written as six spaces followed
            // by 2.
            qvw::layout::setFieldText(r, B::CaseSuffix, QStringLiteral("%1").arg(QLatin1String(kase), 7));
            qvw::layout::setFieldText(r, B::Type, QString(QLatin1Char(type)));
            qvw::layout::setFieldText(r, B::TransactionDate, nt::fileDate(kDelinquencyToday.addDays(-daysAgo)));
            // Only a bill carries status 'B'; a payment's status is blank.
            qvw::layout::setFieldText(r, B::Status, QString(QLatin1Char(type == 'B' ? 'B' : ' ')));
            qvw::layout::setFieldText(r, B::InvoiceNumber, QLatin1String(invoice));
            // Only Fees gets an amount, converted from cents (50000 becomes 500.0). Every other
            // money field is zero, so a record's amount is its fees alone.
            for (const auto* f : {&B::Fees, &B::DirectCosts, &B::IndirectCosts, &B::FinanceCharges, &B::SalesTax, &B::Retainer})
                qvw::layout::setFieldPacked(r, *f, f == &B::Fees ? static_cast<double>(fees) / 100.0 : 0.0);
        };
    }
    // Typing into each field and leaving it is what accepts the case. The client must be accepted
    // before the case.
    void acceptCase(const char* client, const char* kase)
    {
        typeAndLeave(w->ClientCode, client);
        typeAndLeave(w->CaseSuffix, kase);
    }
    // isHidden rather than isVisible, because most tests never show the window, and an unshown
    // window makes every child report not visible.
    bool labelShown() const { return !w->LabelDelinquent->isHidden(); }

    TDM hostDm;
    QString billMaster;
    DelinquencyLinks* dl = nullptr;
};

} // namespace

// The account is the client's: a bill of matter 2 makes matter 1 show the label too.
TEST_F(DelinquencyLinksTest, LabelFollowsTheClientsOverdueBalance)
{
    struct Case {
        const char* name;
        int acmeAge;
        std::int64_t paid;
        const char* daysSetting;
        bool shown;
    };
    // The limit is strictly more than the days: 91 is overdue but 90 is not. A balance of one cent
    // (50000 paid 49999) still counts as overdue.
    const Case cases[] = {
        {"91 days old, default 90 days", 91, 0, "", true},
        {"90 days old is not yet overdue", 90, 0, "", false},
        {"paid in full", 200, 50000, "", false},
        {"partly paid", 200, 49999, "", true},
        {"the setting shortens the days", 45, 0, "30", true},
        {"the setting lengthens them", 100, 0, "120", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty setting means the default of 90 days. 30 makes a 45-day bill overdue, and 120
        // leaves a 100-day bill current.
        ASSERT_TRUE(WriteSetting(QStringLiteral("DelinquentDays"), QLatin1String(c.daysSetting)));
        ASSERT_NO_FATAL_FAILURE(writeBills(c.acmeAge, c.paid));
        // Clearing first hides any label left by the previous row, so each row's result comes only
        // from its own acceptance.
        links->ClearAllFields();
        acceptCase("ACME", "1");
        EXPECT_EQ(labelShown(), c.shown);
        // Judging the account never prompts; the label is the only sign.
        EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(DelinquencyLinksTest, HiddenByAnotherClientAChangeOfCaseAndClear)
{
    // ACME's bill is 150 days old, overdue under the default 90 days.
    ASSERT_NO_FATAL_FAILURE(writeBills(150));
    acceptCase("ACME", "1");
    ASSERT_TRUE(labelShown());
    acceptCase("ZEN", "7");
    EXPECT_FALSE(labelShown()) << "Zenith owes only on a new bill";

    acceptCase("ACME", "1");
    ASSERT_TRUE(labelShown());
    // setText alone does not emit textEdited, so the edit signal is raised by hand to act like the
    // user typing.
    w->CaseSuffix->setText(QStringLiteral("2"));
    emit w->CaseSuffix->textEdited(QStringLiteral("2"));
    EXPECT_FALSE(labelShown()) << "every change of the case hides it until the case is accepted";
    // Accepting case 2 of the same client shows the label again, because the balance belongs to
    // the client.
    typeAndLeave(w->CaseSuffix, "2");
    EXPECT_TRUE(labelShown());

    links->ClearAllFields();
    EXPECT_FALSE(labelShown());
}

// No billing file: no account to judge, and nothing to say about it at every case.
TEST_F(DelinquencyLinksTest, NoBillingFileShowsNothing)
{
    // No bill file has been written, so the billing directory is empty.
    acceptCase("ACME", "1");
    EXPECT_FALSE(labelShown());
    EXPECT_TRUE(prompts.shown().empty());
}

// A damaged billing file is said once per run; the cases are still entered.
TEST_F(DelinquencyLinksTest, ADamagedBillingFileIsReportedOnce)
{
    // The file's contents are not records, so reading it fails.
    QFile bad(billMaster + QStringLiteral("/Bill.lf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a record file");
    bad.close();
    acceptCase("ACME", "1");
    // The first failure gives exactly one warning.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The client's account could not be checked for delinquency.")));
    // A second case accepted in the same run adds no further warning, and the label stays hidden.
    acceptCase("ZEN", "7");
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_FALSE(labelShown());
    // The case field still holds the entered case, so the failure did not block entry.
    EXPECT_EQ(w->CaseSuffix->text().trimmed(), QStringLiteral("7"));
}

TEST_F(DelinquencyLinksTest, ClickingTheLabelShowsTheOverdueAmountAndTheDelinquentNotes)
{
    // 500.00 billed minus 100.00 paid leaves the 400.00 named in the message.
    ASSERT_NO_FATAL_FAILURE(writeBills(150, 10000));
    // Only the first note is a client-level 'D' note. The second is a client note of another type,
    // and the third belongs to case 1. Only the 'D' note may appear.
    nt::writeHostFile(billMaster, "note.lf",
                      {nt::note("ACME", "", 1, 'D', "No payment since October; refer to billing partner"),
                       nt::note("ACME", "", 2, 'N', "Client prefers e-mail"),
                       nt::note("ACME", "1", 1, 'N', "Copy general counsel on all letters")});
    // The window is shown so the mouse click reaches the label.
    w->show();
    acceptCase("ACME", "1");
    ASSERT_TRUE(labelShown());
    QTest::mouseClick(w->LabelDelinquent, Qt::LeftButton);
    ASSERT_EQ(prompts.shown().size(), 1u);
    const QString text = prompts.last().text;
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The account of client ACME is delinquent: 400.00 billed more than 90 days ago is unpaid.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("JDS: No payment since October; refer to billing partner"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("e-mail"))) << "only the delinquent-account notes";
    EXPECT_FALSE(text.contains(QStringLiteral("general counsel")));

    // With no 'D' note left, calling the click handler directly gives the message ending that says
    // there are no notes, after a blank line made of \r\r.
    nt::writeHostFile(billMaster, "note.lf", {nt::note("ACME", "", 1, 'N', "Client prefers e-mail")});
    dl->LabelDelinquentClick();
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("\r\rThere are no delinquent-account notes for this client.")));

    // After Clear the label is hidden, and a click on it must give no prompt at all.
    links->ClearAllFields();
    prompts.clear();
    QTest::mouseClick(w->LabelDelinquent, Qt::LeftButton);
    EXPECT_TRUE(prompts.shown().empty()) << "a hidden label says nothing";
}
