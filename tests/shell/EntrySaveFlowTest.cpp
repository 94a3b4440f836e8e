// The entry screen saving each kind of transaction, end to end: the fields typed and left
// as the user does, Save clicked (or F9 pressed), the messages answered, the fee
// confirmation's buttons pressed, and what reached the batch files read back byte by
// byte at the places the batch record layout gives them.
#include "EntryLinksFixture.h"

#include "entry/ComboBoxPlusU.h"
#include "entry/DescriptionLines.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "entry/WUWDU.h"
#include "shell/EntryLinks.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <cstring>
#include <optional>

using namespace qvw;
using namespace qvw::test;
using qvw::entry::test::MasterFiles;

namespace {

// ---- the bytes of a transaction record, as the batch file holds them ---------------------
//
// Offsets and lengths are written out here on purpose: the test states the file layout
// itself instead of asking the program's layout tables.

struct At {
    // Byte offset of the field in the record. expectBytes compares exactly bytes.size() bytes from
    // here, so the expected value also gives the field's length.
    int offset;
    QByteArray bytes;
    // Used only in the failure message, so a mismatch names the field instead of just an offset.
    const char* field;
};

// Text bytes as they are.
At text(int offset, const char* bytes, const char* field) { return {offset, QByteArray(bytes), field}; }
// Bytes given in hexadecimal (packed decimals, record-manager dates).
At hex(int offset, const char* digits, const char* field) { return {offset, QByteArray::fromHex(digits), field}; }

// Packed decimals, 2 decimals: 4 bytes (hours) and 6 bytes (money); the last nibble is F
// for zero and positive values, D for negative ones.
constexpr const char* kHours0 = "0000000F";
// Worked example of the form: 300.00 with two decimals is 30000, written as eleven digits
// "00000030000" and the sign F, giving "00000030000F". Hours work the same way in seven digits, so
// 2.00 becomes "0000200F".
constexpr const char* kMoney0 = "00000000000F";

// Both sides are compared as space-separated hex, so gtest prints a readable byte-by-byte
// difference. The failure also shows the raw slice as text, which is the readable form for text
// fields. A slice past the end of a short record comes back shorter and simply fails the
// comparison.
void expectBytes(const QByteArray& record, const std::vector<At>& fields)
{
    // Each field is checked on its own with EXPECT, so one wrong field does not hide the others in
    // the same record.
    for (const At& f : fields)
        EXPECT_EQ(record.mid(f.offset, f.bytes.size()).toHex(' '), f.bytes.toHex(' '))
            << f.field << " at " << f.offset << " (\"" << record.mid(f.offset, f.bytes.size()).toStdString() << "\")";
}

// What every transaction typed below has in common: client ACME case 1, dated 2 March 2026,
// entered on the working date 3 March 2026, nothing in the totals that are always 0, and
// the mark of a completed save.
void expectCommonBytes(const QByteArray& record)
{
    // The record is 127 bytes: the last field checked starts at 120 and runs 7 bytes to the end.
    // The ASSERT only returns from this helper, not from the calling test, but it keeps the offset
    // checks below from running on a record of the wrong size.
    ASSERT_EQ(record.size(), 127);
    // Only checked to be non-zero: the test does not fix which number the batch assigns.
    EXPECT_NE(record.left(4), QByteArray(4, '\0')) << "AutoInc is assigned";
    // The TransactionDate bytes read as day 0x02, month 0x03, then year 0x07EA = 2026 with the low
    // byte first.
    expectBytes(record, {
                            text(4, "ACME   ", "ClientCode"),
                            text(11, "      1", "CaseSuffix"),
                            text(19, "460302", "StringTransDate"),
                            text(26, "460303", "StringEntryDate"),
                            hex(67, kMoney0, "Fees"),
                            hex(73, kMoney0, "DirectCosts"),
                            hex(79, kMoney0, "IndirectCosts"),
                            hex(85, kMoney0, "FinanceCharges"),
                            hex(91, kMoney0, "SalesTaxes"),
                            hex(97, kMoney0, "Retainers"),
                            hex(116, "0203EA07", "TransactionDate"), // day, month, year 2026 little-endian
                            text(120, "+++++++", "Unassigned2"),
                        });
}

// A description record: its sequence number, suffix and 78 characters of narrative.
struct Line {
    // Bytes 4 to 11 of the description record. They are matched against bytes 103 to 110 of a
    // transaction record to find that transaction's lines.
    QByteArray sequence;
    // The line's place within its transaction: '0' to '9', then letters, as the line-limit test
    // shows.
    char suffix;
    // Always 78 bytes here, taken from offset 13: 4 + 8 + 1 + 78 = 91, the record size checked
    // below.
    QByteArray text;
};

// Reads the whole description file and splits each record into sequence, suffix and narrative.
std::vector<Line> descriptionRecords(const QString& path)
{
    std::vector<Line> out;
    for (const QByteArray& r : readRecords(path, 1)) {
        // Uses EXPECT rather than ASSERT, so a record of another size is still split. Its shorter
        // fields then fail the later comparisons instead of stopping here.
        EXPECT_EQ(r.size(), 91);
        out.push_back({r.mid(4, 8), r.at(12), r.mid(13, 78)});
    }
    return out;
}

// Keeps the file order of the lines. The tests check the i-th match against the i-th expected line
// and suffix, which relies on that order.
std::vector<Line> linesOf(const std::vector<Line>& all, const QByteArray& sequence)
{
    std::vector<Line> out;
    for (const Line& l : all)
        if (l.sequence == sequence)
            out.push_back(l);
    return out;
}

// leftJustified with truncation pads short text with spaces to 78 bytes and cuts longer text at
// 78. For example, "Postage." becomes 8 characters followed by 70 spaces.
QByteArray padded(const QByteArray& text) { return text.leftJustified(78, ' ', true); }

// What the fee confirmation showed.
struct ConfirmationSeen {
    // Copied while the dialog is still showing, because the dialog is gone by the time the test
    // body looks at what it said.
    QString title, ah, bh, ad, bd, ae, be, reset;
    // True only when hours, the hours label and the billable amount are all visible. That tells
    // the full form from the employee-only one.
    bool figuresShown = false;
    bool employeesShown = false;
    // Compared across rows: an employee-only form must be shorter than the last full form seen.
    int height = 0;
};

// One, Two and Three click the dialog's &1, &2 and &3 buttons. Close rejects the dialog as closing
// its window would.
enum class Press { One, Two, Three, Close };

// How the user asks for the save.
enum class Via { Button, F9, Menu };

// Adds, over EntryLinksFixture, helpers that type into fields as the user leaves them, ask for
// saves in three ways, and answer the fee confirmation from inside its own event loop.
class EntrySaveFlowTest : public EntryLinksFixture {
protected:
    // Sets the working date and sends every modal dialog through a hook before any test opens a
    // batch or types.
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        // This date is what every record carries as StringEntryDate. Transaction dates are typed
        // separately, as 2 March, so the two can be told apart in the bytes.
        w->WorkingDate = QDate(2026, 3, 3);
        // The fee confirmation runs as the program's modal dialogs do; it is shown for
        // real so the answerer below can look at it and click it.
        setModalHook([this](QDialog& d) {
            if (qobject_cast<entry::TWUWDF*>(&d))
                return d.exec();
            return answerDialog(d);
        });
    }

    // Drops any answerer still pending before the fixture tears down the window and batch.
    void TearDown() override
    {
        // Deleting the QObject that is the timer's context cancels a singleShot that has not fired
        // yet. Without this, a leftover answer could fire during teardown.
        answerer.reset();
        EntryLinksFixture::TearDown();
    }

    // A master directory with validation on: client ACME with its case 1, clients whose
    // electronic billing requires codes, two employees, the grouping codes of each type,
    // and the charges of the cost groups: C1 a unit charge of 12.50, C2 a markup factor of
    // 1.25, I1 none.
    void buildLists(const std::function<void(MasterFiles&)>& more = {})
    {
        // Extra entries from `more` are added first, then the standard set every test relies on.
        MasterFiles files;
        if (more)
            more(files);
        // ACME is the client of almost every row. Its fees and costs are saved in other tests
        // without any billing code, unlike the three electronic-billing clients below.
        files.client("ACME", "Acme Manufacturing, Inc.", {}, '0', {}, "Denver");
        files.client("EBT", "Ebill", "Task", '4');     // task codes required
        files.client("EBA", "Ebill", "Activity", '2'); // activity codes required
        files.client("EBX", "Ebill", "Expense", '1');  // expense codes required (costs)
        files.matter({.client = "ACME", .suffix = "1", .description = "Patent case"});
        // Case 2 carries an alternate identifier, and case 3 carries the 'N' status that makes it
        // a no-bill case for AfterAFeeOfANoBillCaseTheNextIsNoBillToo.
        files.matter({.client = "ACME", .suffix = "2", .description = "Lease review", .altId = "AC-LEASE"});
        files.matter({.client = "ACME", .suffix = "3", .description = "Pro bono", .status2 = 'N'});
        // Each electronic-billing client gets a case 1, so the refusal rows can type a valid
        // header and fail only on the missing code.
        for (const char* client : {"EBT", "EBA", "EBX"})
            files.matter({.client = client, .suffix = "1", .description = "Billed electronically"});
        files.employee("JDS", "John", "Sterling");
        files.employee("ABE", "Mary", "Abel");
        files.code('G', 'F', "L1", "Case assessment");
        files.code('G', 'D', "C1", "Copies");
        files.code('G', 'D', "C2", "Couriers");
        files.code('G', 'I', "I1", "Postage");
        // Worked numbers: 4 units at the 12.50 charge of C1 give 50.00, and 100.00 with the 1.25
        // factor of C2 gives 125.00 billable. Both figures are checked in the first test.
        files.groupRate("RC1", 'F', 1250);
        files.groupRate("RC2", 'H', 125);
        // Kept in a member because the billing-codes test passes it to EBFSetup.
        masterDir = env->mkdir(QStringLiteral("master"));
        // Wrapped so that a fatal failure inside the builder returns here before `built` is set.
        ASSERT_NO_FATAL_FAILURE(buildListsOver(files, masterDir, dm, lookups, *w, prompts));
        // Read by the failed-write test to decide whether a later row only wipes the batch instead
        // of building the lists again.
        built = true;
        // The employee table is open before the window is given the data module, so employee codes
        // typed later can be found.
        dm.OpenEmpTable();
        w->setDataModule(&dm);
    }

    // The fixture's batch, with every case of the master directory known.
    void openBatch(int stored = 0, recman::Engine* engine = nullptr)
    {
        // `stored` pre-fills the batch (1000 makes it full), and `engine` lets a test inject
        // failing inserts.
        ASSERT_NO_FATAL_FAILURE(EntryLinksFixture::openBatch(stored, engine));
        // ACME/1 is not added here. Tests that remove it put it back themselves, row by row.
        cases.known << QStringLiteral("ACME/2") << QStringLiteral("ACME/3") << QStringLiteral("EBT/1")
                    << QStringLiteral("EBA/1") << QStringLiteral("EBX/1");
    }

    // The user enters a field, types `text` and leaves it.
    void type(EntryLineEdit* field, const QString& text)
    {
        // Refuses a disabled field, such as Hours and Rate for the markup group C2, where only the
        // amount can be typed.
        ASSERT_TRUE(field->isEnabled()) << field->objectName().toStdString() << " can be typed into";
        // Emitting entered and exited around setText stands in for real focus changes, so the
        // field's exit rules run as they do when the user tabs away. Leaving Rate at 150.00, for
        // example, fills Amount with 300.00.
        emit field->entered();
        field->setText(text);
        emit field->exited();
    }
    void type(EntryLineEdit* field, const char* text) { type(field, QLatin1String(text)); }

    // A transaction type from the type button's menu.
    void chooseType(entry::TransactionType t)
    {
        // Indexed by the type's value minus one, so the types must run 1 to 5 in this order. The
        // check on links->type() below catches any mismatch.
        static const char* const items[] = {"Fee1", "DirectCost1", "IndirectCost1", "TrustCredit1", "TrustDebit1"};
        QAction* item = w->action(QLatin1String(items[static_cast<int>(t) - 1]));
        ASSERT_NE(item, nullptr);
        item->trigger();
        // Prints what was said on failure, since choosing a type can itself raise a message.
        ASSERT_EQ(links->type(), t) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    }

    // The date, then employee, client and case of a new transaction.
    void typeHeader(const char* employee = "JDS", const char* client = "ACME", const char* caseSuffix = "1")
    {
        // Set directly instead of typed: 2 March 2026 is the transaction date that
        // expectCommonBytes expects.
        w->DateEdit->setDate(QDate(2026, 3, 2));
        // nullptr leaves the employee field as it is. Trust rows and no-employee rows use this.
        if (employee)
            type(w->EmpCode, employee);
        type(w->ClientCode, client);
        type(w->CaseSuffix, caseSuffix);
    }

    // A fee of 2.00 hours at 150.00 for JDS on ACME 1, group L1.
    void typeFee(const char* description = "Reviewed the patent file.")
    {
        // Every argument is typed whole, so a fee typed after another one replaces its values
        // rather than adding to them.
        typeHeader();
        type(w->GroupCode, "L1");
        type(w->Hours, "2.00");
        type(w->Rate, "150.00");
        w->Description->setPlainText(QLatin1String(description));
        // 2.00 hours at 150.00 is 300.00. Asserting it here stops a test before a save that would
        // start from a wrong amount.
        ASSERT_EQ(w->Amount->text().trimmed(), QStringLiteral("300.00"));
    }

    // Writes the fee down to 1.50 billable hours in the billable box.
    void writeDownFee()
    {
        // Opens the billable box. BillableHours is typed there while the box shows.
        w->OptFieldsBitBtn->click();
        ASSERT_TRUE(links->state().billableBoxShowing);
        type(w->BillableHours, "1.50");
        // 1.50 at the unchanged 150.00 rate is 225.00, the written-down billable amount the
        // confirmation later shows.
        ASSERT_EQ(w->BillableAmount->text().trimmed(), QStringLiteral("225.00"));
        // Closes the box with its values kept. The check below ensures the save starts with the
        // box closed.
        w->SaveOptFieldsBitBtn->click();
        ASSERT_FALSE(links->state().billableBoxShowing);
    }

    // Save clicked with the mouse: the button takes the focus first.
    void clickSave()
    {
        // Makes sure every save runs with some answerer, so an unplanned confirmation fails the
        // test instead of blocking it.
        guardConfirmation();
        // QAbstractButton::click does not move focus by itself. Setting it with the mouse reason
        // first makes the field typed last lose focus, as a real click would.
        w->SaveBitBtn->setFocus(Qt::MouseFocusReason);
        w->SaveBitBtn->click();
        // An answer is meant for one save only. Resetting drops it, and cancels its timer if no
        // confirmation came up.
        answerer.reset();
    }

    // F9 pressed in `field`.
    void pressF9(QWidget* field)
    {
        guardConfirmation();
        // The field gets the focus before the key, because F9 is handled from wherever the user is
        // typing.
        field->setFocus(Qt::OtherFocusReason);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        // sendEvent delivers the key at once, without the event loop. The checks after pressF9
        // expect the save to have run by the time it returns.
        QApplication::sendEvent(field, &press);
        answerer.reset();
    }

    // A fee confirmation nobody expected is a failure, and is closed rather than left
    // waiting for an answer.
    void guardConfirmation()
    {
        // No answerer means no confirmation was planned for this save, so an unexpected one is
        // closed and reported.
        if (!answerer)
            answerConfirmation(Press::Close, true);
    }

    // The fee confirmation, when it comes up during the next save, is looked at and
    // answered with `press`.
    void answerConfirmation(Press press, bool unexpected = false)
    {
        // Cleared first, so `seen` describes only the confirmation of the save that follows.
        seen.reset();
        // This QObject is the timer's context. Destroying it in clickSave, pressF9 or TearDown
        // cancels the call if it has not fired yet.
        answerer = std::make_unique<QObject>();
        // A zero-delay timer fires only when an event loop runs. During a save that loop is the
        // confirmation's exec(), so the dialog is up when this runs. If no loop runs before the
        // answerer is reset, it never fires.
        QTimer::singleShot(0, answerer.get(), [this, press, unexpected] {
            entry::TWUWDF* d = nullptr;
            // Keeps the last visible confirmation among the top-level widgets; hidden leftovers
            // are skipped.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<entry::TWUWDF*>(top); c && c->isVisible())
                    d = c;
            // Only reports the failure: with no dialog there is nothing to click.
            if (!d) {
                ADD_FAILURE() << "the fee confirmation is not showing";
                return;
            }
            ConfirmationSeen s;
            s.title = d->windowTitle();
            s.ah = d->AH->text();
            s.bh = d->BH->text();
            s.ad = d->AD->text();
            s.bd = d->BD->text();
            s.ae = d->AE->text();
            s.be = d->BE->text();
            s.reset = d->BitBtnReset->text();
            // The full form shows hours and amounts; the employee-only form hides them. These
            // flags tell which form came up.
            s.figuresShown = d->AH->isVisible() && d->LabelAH->isVisible() && d->BD->isVisible();
            s.employeesShown = d->AE->isVisible() && d->BE->isVisible();
            s.height = d->height();
            seen = s;
            // Reported, but still answered by the press below, so the save does not wait on an
            // open dialog.
            if (unexpected)
                ADD_FAILURE() << "an unexpected fee confirmation: " << s.ae.toStdString() << " / " << s.be.toStdString();
            switch (press) {
            case Press::One: d->BitBtnReset->click(); break;
            case Press::Two: d->BitBtnSaveAsIs->click(); break;
            case Press::Three: d->BitBtnWUWDExit->click(); break;
            case Press::Close: d->reject(); break;
            }
        });
    }

    // The next save attempt is more than 3 seconds later.
    void later() { fakeClock.advance(3500); }

    // Joins every text shown, for failure messages only.
    QString shownTexts() const { return prompts.texts().join(QStringLiteral(" | ")); }

    // Replaced by a fresh engine for each row of the failed-write test, which resets its count of
    // inserts.
    CountingFaultEngine faults; // the tables opened through it are closed in TearDown
    QString masterDir;
    // Has a value only if a confirmation was showing when the answerer ran. Tests use has_value()
    // to check whether it came up at all.
    std::optional<ConfirmationSeen> seen;
    // Null outside a save. clickSave and pressF9 rely on that to tell a planned confirmation from
    // an unexpected one.
    std::unique_ptr<QObject> answerer;
};

} // namespace

// ---- each transaction type, saved and read back ------------------------------------------

TEST_F(EntrySaveFlowTest, EachTransactionTypeIsWrittenFieldByFieldWithItsDescriptionLines)
{
    // All six rows go into one batch in order, so their sequence numbers run from 1 to 6.
    buildLists();
    openBatch();
    // Twenty characters repeated five times. This fills one 78-character line and 22 characters of
    // the next.
    const QByteArray hundred = QByteArray("Drafted the claims. ").repeated(5); // 100 characters

    // typeIn types the fields after the type is chosen. fields holds the bytes that differ by
    // type, and expectCommonBytes covers the rest.
    struct Row {
        const char* name;
        entry::TransactionType type;
        std::function<void()> typeIn;
        std::vector<At> fields;
        std::vector<QByteArray> lines; // the 78-character description lines, "0" onwards
    };
    // Rows run in this order on one batch. The SequenceNumber of each row and the record count
    // checked below depend on it.
    const Row rows[] = {
        {"fee of 2.00 hours at 150.00",
         entry::TransactionType::Fee,
         [&] {
             typeFee();
             // Replaces typeFee's short description with the 100 characters, so the fee gets two
             // lines.
             w->Description->setPlainText(QString::fromLatin1(hundred));
         },
         {text(18, "F", "Type"), text(25, " ", "SubType"), text(32, " ", "HNDR"), text(33, "L1", "GroupingCode"),
          text(39, "JDS ", "EmployeeCode"), hex(43, "0000200F", "ActualHours"), hex(47, "00000030000F", "ActualAmount"),
          text(53, "JDS ", "BillableEmpCode"), hex(57, "0000200F", "BillableHours"),
          hex(61, "00000030000F", "BillableAmount"), text(103, "       1", "SequenceNumber"),
          text(111, " ", "FixedBillingRate")},
         {hundred.left(78), padded(hundred.mid(78))}},
        {"direct cost with a unit charge: 4 units at 12.50",
         entry::TransactionType::DirectCost,
         [&] {
             typeHeader();
             type(w->GroupCode, "C1");
             // For a unit-charge group, the hours label reads "Units", and the rate comes from the
             // group's charge.
             auto* units = w->findChild<QLabel*>(QStringLiteral("LabelHours"));
             ASSERT_NE(units, nullptr);
             EXPECT_EQ(units->text(), QStringLiteral("Units"));
             EXPECT_EQ(w->Rate->text().trimmed(), QStringLiteral("12.50"));
             type(w->Hours, "4");
             // 4 units at 12.50 is 50.00. The unit charge also sets FixedBillingRate to "F" in the
             // record.
             EXPECT_EQ(w->Amount->text().trimmed(), QStringLiteral("50.00"));
             w->Description->setPlainText(QStringLiteral("Copies of the file."));
         },
         {text(18, "C", "Type"), text(25, "D", "SubType"), text(32, " ", "HNDR"), text(33, "C1", "GroupingCode"),
          text(39, "JDS ", "EmployeeCode"), hex(43, "0000400F", "ActualHours"), hex(47, "00000005000F", "ActualAmount"),
          text(53, "JDS ", "BillableEmpCode"), hex(57, "0000400F", "BillableHours"),
          hex(61, "00000005000F", "BillableAmount"), text(103, "       2", "SequenceNumber"),
          text(111, "F", "FixedBillingRate")},
         {padded("Copies of the file.")}},
        {"direct cost with a markup factor of 1.25 on 100.00",
         entry::TransactionType::DirectCost,
         [&] {
             typeHeader();
             type(w->GroupCode, "C2");
             // A markup group disables hours and rate. Only the amount is typed, and the factor
             // lands in BillableRate.
             EXPECT_FALSE(w->Hours->isEnabled());
             EXPECT_FALSE(w->Rate->isEnabled());
             type(w->Amount, "100.00");
             EXPECT_EQ(w->BillableRate->text().trimmed(), QStringLiteral("1.25"));
             // 100.00 × 1.25 = 125.00 billable, while the actual amount stays 100.00.
             EXPECT_EQ(w->BillableAmount->text().trimmed(), QStringLiteral("125.00"));
             w->Description->setPlainText(QStringLiteral("Courier to the patent office."));
         },
         {text(18, "C", "Type"), text(25, "D", "SubType"), text(33, "C2", "GroupingCode"),
          text(39, "JDS ", "EmployeeCode"), hex(43, kHours0, "ActualHours"), hex(47, "00000010000F", "ActualAmount"),
          text(53, "JDS ", "BillableEmpCode"), hex(57, kHours0, "BillableHours"),
          hex(61, "00000012500F", "BillableAmount"), text(103, "       3", "SequenceNumber"),
          text(111, " ", "FixedBillingRate")},
         {padded("Courier to the patent office.")}},
        {"indirect cost of 80.00 without a charge for its group",
         entry::TransactionType::IndirectCost,
         [&] {
             typeHeader();
             // I1 has no charge, so the billable amount equals the 80.00 typed.
             type(w->GroupCode, "I1");
             type(w->Amount, "80.00");
             EXPECT_EQ(w->BillableAmount->text().trimmed(), QStringLiteral("80.00"));
             w->Description->setPlainText(QStringLiteral("Postage."));
         },
         {text(18, "C", "Type"), text(25, "I", "SubType"), text(33, "I1", "GroupingCode"),
          text(39, "JDS ", "EmployeeCode"), hex(43, kHours0, "ActualHours"), hex(47, "00000008000F", "ActualAmount"),
          text(53, "JDS ", "BillableEmpCode"), hex(61, "00000008000F", "BillableAmount"),
          text(103, "       4", "SequenceNumber"), text(111, " ", "FixedBillingRate")},
         {padded("Postage.")}},
        {"trust credit of 250.00 without a description",
         entry::TransactionType::TrustCredit,
         [&] {
             // A trust transaction is saved without an employee and without the employee question.
             // Both employee fields are written as four spaces.
             typeHeader(nullptr);
             // No description is typed, so this row writes no description line at all.
             type(w->Amount, "250.00");
         },
         {text(18, "T", "Type"), text(25, "C", "SubType"), text(32, " ", "HNDR"), text(33, "  ", "GroupingCode"),
          text(39, "    ", "EmployeeCode"), hex(43, kHours0, "ActualHours"), hex(47, "00000025000F", "ActualAmount"),
          text(53, "    ", "BillableEmpCode"), hex(57, kHours0, "BillableHours"), hex(61, kMoney0, "BillableAmount"),
          text(103, "       5", "SequenceNumber"), text(111, " ", "FixedBillingRate")},
         {}},
        {"trust debit of 50.00, stored negative",
         entry::TransactionType::TrustDebit,
         [&] {
             typeHeader(nullptr);
             // Typed as a positive 50.00. The record holds it with the D sign nibble,
             // "00000005000D".
             type(w->Amount, "50.00");
             w->Description->setPlainText(QStringLiteral("Filing fee paid from trust."));
         },
         {text(18, "T", "Type"), text(25, "D", "SubType"), text(32, " ", "HNDR"), text(33, "  ", "GroupingCode"),
          text(39, "    ", "EmployeeCode"), hex(43, kHours0, "ActualHours"), hex(47, "00000005000D", "ActualAmount"),
          text(53, "    ", "BillableEmpCode"), hex(57, kHours0, "BillableHours"), hex(61, kMoney0, "BillableAmount"),
          text(103, "       6", "SequenceNumber"), text(111, " ", "FixedBillingRate")},
         {padded("Filing fee paid from trust.")}},
    };

    // One batch for all rows. later() moves each save past the three-second repeat guard.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        // Cleared so that the empty-messages check below sees only what this row's typing and save
        // said.
        prompts.clear();
        chooseType(r.type);
        r.typeIn();
        clickSave();
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        const std::vector<QByteArray> records = readRecords(trin);
        // &r - rows is the row's index. For the third row, exactly 3 records must exist, so the
        // save wrote one record and nothing more.
        ASSERT_EQ(records.size(), std::size_t(&r - rows + 1));
        const QByteArray& record = records.back();
        expectCommonBytes(record);
        expectBytes(record, r.fields);

        // The record's 8-byte sequence number at offset 103 picks its own lines out of the whole
        // description file.
        const std::vector<Line> lines = linesOf(descriptionRecords(desc), record.mid(103, 8));
        ASSERT_EQ(lines.size(), r.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The rows here have at most two lines, so the suffixes are '0' and '1'.
            EXPECT_EQ(lines[i].suffix, "0123456789"[i]);
            EXPECT_EQ(lines[i].text, r.lines[i]) << "line " << i;
        }
        // The screen is ready for the next one of the same case.
        EXPECT_TRUE(w->Description->toPlainText().isEmpty());
        EXPECT_EQ(w->Amount->text().trimmed(), QStringLiteral("0.00"));
        EXPECT_EQ(w->ClientCode->text(), QStringLiteral("ACME"));
        EXPECT_EQ(w->focusWidget(), w->ClientCode);
    }
    // Counts every line in the file, so no row left a stray line behind.
    EXPECT_EQ(descriptionRecords(desc).size(), 6u) << "2 + 1 + 1 + 1 + 0 + 1 lines";
}

TEST_F(EntrySaveFlowTest, AFeeSavedWhileRatesAndAmountsAreSkippedHasNoAmounts)
{
    buildLists();
    openBatch();
    // toggle() flips the option. The assert checks that it ended up on, since the window might
    // have started with it on.
    w->option(QStringLiteral("SkipRateAmt")).toggle();
    ASSERT_TRUE(w->optionOn(QStringLiteral("SkipRateAmt")));
    typeFee();
    // F9 from Rate. With rates and amounts skipped, hours are still written, and all amounts are
    // written as zero.
    pressF9(w->Rate);
    ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
    const std::vector<QByteArray> records = readRecords(trin);
    ASSERT_EQ(records.size(), 1u);
    expectCommonBytes(records[0]);
    expectBytes(records[0], {hex(43, "0000200F", "ActualHours"), hex(47, kMoney0, "ActualAmount"),
                             hex(57, "0000200F", "BillableHours"), hex(61, kMoney0, "BillableAmount")});
}

// ---- description lines and their limit -----------------------------------------------------

TEST_F(EntrySaveFlowTest, TheLineLimitOfTheHostFormatCutsTheDescription)
{
    // Eleven full lines, each of one letter, and a twelfth part line.
    QByteArray text;
    // Eleven lines of 78 identical letters, then "end": 11 × 78 + 3 = 861 characters.
    for (char c = 'a'; c <= 'k'; ++c)
        text += QByteArray(78, c);
    text += "end";
    struct Row {
        const char* name;
        int maxLines;
        int maxChars;
        std::vector<char> suffixes;
    };
    // 2808 = 36 × 78 lets all twelve lines through, with suffixes 0 to 9, then A and B. 780 = 10 ×
    // 78 keeps only the first ten lines.
    const Row rows[] = {
        {"current format: 36 lines, the eleventh is \"A\"", 36, 2808,
         {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B'}},
        {"older format: 10 lines, the rest is not stored", 10, 780, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
    };
    buildLists();
    openBatch();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        // Set on the window for each row, so the same batch is tried under both formats.
        w->DescriptionMaxLines = r.maxLines;
        w->DescriptionMaxChars = r.maxChars;
        // The window is not shown here, so leaving the description does not refuse the 861
        // characters. The save stores only as many lines as the limit allows.
        typeFee();
        w->Description->setPlainText(QString::fromLatin1(text));
        pressF9(w->Description);
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        const QByteArray sequence = readRecords(trin).back().mid(103, 8);
        const std::vector<Line> lines = linesOf(descriptionRecords(desc), sequence);
        ASSERT_EQ(lines.size(), r.suffixes.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].suffix, r.suffixes[i]);
            // Line i is the 78 characters at i × 78. The twelfth line is "end" padded with spaces.
            EXPECT_EQ(lines[i].text, padded(text.mid(qsizetype(i) * 78, 78))) << "line " << i;
        }
    }
}

TEST_F(EntrySaveFlowTest, TheChosenBillingCodesLeadTheFirstDescriptionLine)
{
    // Adds one code for each of the task, activity and expense boxes, on top of the standard
    // lists.
    buildLists([](MasterFiles& files) {
        files.code('T', 'F', "T100", "Case assessment task");
        files.code('K', 'F', "A200", "Drafting activity");
        files.code('E', 'D', "E300", "Photocopies");
    });
    // Reads the master directory written by buildLists, so it runs after it and before the batch
    // is opened.
    ASSERT_TRUE(billing.EBFSetup(masterDir)) << shownTexts().toStdString();
    openBatch();
    const QByteArray hundred = QByteArray("Drafted the claims. ").repeated(5);
    struct Row {
        const char* name;
        entry::TransactionType type;
        const char* client;
        // Row values are indexes into each box. The rows use 1, and -1 leaves the box untouched.
        int task, activity, expense; // the item chosen in each box; -1: left as it is
        QByteArray prefix;
    };
    const Row rows[] = {
        {"fee: the task, then the activity", entry::TransactionType::Fee, "ACME", 1, 1, -1, "T100 A200 "},
        {"fee: the activity alone", entry::TransactionType::Fee, "ACME", -1, 1, -1, "A200 "},
        {"fee whose client requires activity codes", entry::TransactionType::Fee, "EBA", -1, 1, -1, "A200 "},
        {"direct cost: the expense", entry::TransactionType::DirectCost, "ACME", -1, -1, 1, "E300 "},
        {"fee without codes", entry::TransactionType::Fee, "ACME", -1, -1, -1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        chooseType(r.type);
        typeHeader("JDS", r.client, "1");
        // A fee's quantity is its hours, and a cost's is its amount.
        type(entry::isFee(r.type) ? w->Hours : w->Amount, "1.00");
        for (const auto& [box, item] : {std::pair{w->Task, r.task}, {w->Activity, r.activity}, {w->Expense, r.expense}}) {
            if (item < 0)
                continue;
            // A box must be visible to be chosen from, and must hold more than `item` entries.
            ASSERT_FALSE(box->isHidden()) << box->objectName().toStdString();
            ASSERT_GT(box->count(), item);
            box->setCurrentIndex(item);
        }
        w->Description->setPlainText(QString::fromLatin1(hundred));
        // Cleared after typing, so only the save's messages are checked.
        prompts.clear();
        clickSave();
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        const std::vector<Line> lines = linesOf(descriptionRecords(desc), readRecords(trin).back().mid(103, 8));
        // The codes take room from the first line; the narrative goes on in the next.
        const qsizetype first = 78 - r.prefix.size();
        ASSERT_EQ(lines.size(), 2u);
        // Not padded: prefix plus narrative fill exactly 78 characters.
        EXPECT_EQ(lines[0].text, r.prefix + hundred.left(first));
        EXPECT_EQ(lines[1].text, padded(hundred.mid(first)));
    }
}

// With the window in use, F9 leaves the description first: a description longer than the
// older host format allows is refused there, and the save does not go on from the
// description the focus was put back into.
TEST_F(EntrySaveFlowTest, F9InADescriptionTooLongForTheOlderFormatSaysSoAndSavesNothing)
{
    buildLists();
    openBatch();
    // The older format: 780 = 10 × 78 characters at most.
    w->DescriptionMaxLines = 10;
    w->DescriptionMaxChars = 780;
    typeFee();
    // The window is shown and made active so focus really moves and F9 is handled through the real
    // event path.
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Description->setFocus(Qt::MouseFocusReason);
    // 781 is one character over the limit.
    w->Description->setPlainText(QString(781, QLatin1Char('x')));
    prompts.clear();
    guardConfirmation();
    // keyClick goes through the event system, unlike pressF9. That lets the description's exit
    // rule run first.
    QTest::keyClick(w->Description, Qt::Key_F9);
    answerer.reset();
    // Exactly one message: the refusal. No save message follows it.
    EXPECT_EQ(prompts.texts(), QStringList{entry::descriptionTooLongMessage(780)});
    // The focus goes back to the description and the save stops there.
    EXPECT_EQ(QApplication::focusWidget(), w->Description);
    EXPECT_TRUE(readRecords(trin).empty());
    EXPECT_TRUE(readRecords(desc).empty());
    w->hide();
}

// With the window in use, the field being typed in is left before the save runs, so its
// exit rules count: a rate or hours changed just before the save give the amount saved,
// whether Save is clicked, F9 pressed or "&Save Transaction" chosen.
TEST_F(EntrySaveFlowTest, TheFieldLeftForTheSaveIsTakenIntoTheTransaction)
{
    struct Row {
        const char* name;
        TQVNumericSpinEdit* field;
        const char* typed;
        Via via;
        const char* hours;
        const char* amount;
    };
    // Shown and active for every row, so clicks and keystrokes move real focus.
    buildLists();
    openBatch();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Worked amounts: 2.00 × 200.00 = 400.00, then 3.00 × 150.00 = 450.00, then 2.00 × 250.00 =
    // 500.00. typeFee restores 2.00 hours and a 150.00 rate before each row.
    const Row rows[] = {
        {"rate changed, Save clicked", w->Rate, "200.00", Via::Button, "0000200F", "00000040000F"},
        {"hours changed, F9 pressed", w->Hours, "3.00", Via::F9, "0000300F", "00000045000F"},
        {"rate changed, \"&Save Transaction\" chosen", w->Rate, "250.00", Via::Menu, "0000200F", "00000050000F"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        typeFee();
        // Real focus and keystrokes: the new value sits in the field until it is left, unlike
        // type(), which leaves the field at once.
        r.field->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), r.field);
        // selectAll makes the keystrokes replace the shown value instead of adding to it.
        r.field->selectAll();
        QTest::keyClicks(r.field, QLatin1String(r.typed));
        prompts.clear();
        guardConfirmation();
        switch (r.via) {
        // A real mouse click moves focus to the button, which makes the edited field exit before
        // the save.
        case Via::Button: QTest::mouseClick(w->SaveBitBtn, Qt::LeftButton); break;
        case Via::F9: QTest::keyClick(r.field, Qt::Key_F9); break;
        // Triggering the menu action does not move focus. The row still expects the new rate in
        // the amount saved.
        case Via::Menu: w->action(QStringLiteral("SaveTransaction1"))->trigger(); break;
        }
        answerer.reset();
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        const std::vector<QByteArray> records = readRecords(trin);
        ASSERT_EQ(records.size(), std::size_t(&r - rows + 1));
        expectBytes(records.back(), {hex(43, r.hours, "ActualHours"), hex(47, r.amount, "ActualAmount"),
                                     hex(57, r.hours, "BillableHours"), hex(61, r.amount, "BillableAmount")});
    }
    w->hide();
}

// ---- refusals --------------------------------------------------------------------------------

TEST_F(EntrySaveFlowTest, EachRefusalSaysWhyWritesNothingAndFocusesTheFieldToCorrect)
{
    buildLists();
    openBatch();
    struct Row {
        const char* name;
        entry::TransactionType type;
        // Select1 selects by client code, Select2 by client name, Select3 by case suffix only, and
        // Select4 by alternate identifier.
        const char* mode; // the "Select &Case By" item
        std::function<void()> typeIn;
        std::vector<MsgButton> answers;
        QStringList texts;
        // Checked only when something was shown.
        MsgKind kind; // of the last box
        QWidget* focus;
    };
    // Shown once for a missing date. An unreadable date shows it twice, as the second row expects.
    const QString kDate = QStringLiteral("A date is required.");
    const Row rows[] = {
        // First, while the pending record has no date yet.
        {"date missing", entry::TransactionType::Fee, "Select1",
         [&] {
             typeHeader();
             // Emptied without leaving the field, so the date check happens only at the save.
             w->DateEdit->setText(QString());
             type(w->Hours, "1.00");
         },
         {}, {kDate}, MsgKind::Information, w->DateEdit},
        {"date unreadable: said, then the date is missing", entry::TransactionType::Fee, "Select1",
         [&] {
             typeHeader();
             w->DateEdit->setText(QStringLiteral("13/45/2026"));
             type(w->Hours, "1.00");
         },
         {}, {kDate, kDate}, MsgKind::Information, w->DateEdit},
        {"required task code missing", entry::TransactionType::Fee, "Select1",
         [&] {
             typeHeader("JDS", "EBT", "1");
             type(w->Hours, "1.00");
         },
         {}, {QStringLiteral("A task code is required.")}, MsgKind::Error, w->Task},
        {"required activity code missing", entry::TransactionType::Fee, "Select1",
         [&] {
             typeHeader("JDS", "EBA", "1");
             type(w->Hours, "1.00");
         },
         {}, {QStringLiteral("An activity code is required.")}, MsgKind::Error, w->Activity},
        {"required expense code missing", entry::TransactionType::DirectCost, "Select1",
         [&] {
             typeHeader("JDS", "EBX", "1");
             type(w->Amount, "10.00");
         },
         {}, {QStringLiteral("An expense code is required.")}, MsgKind::Error, w->Expense},
        {"fee without employee, not intended", entry::TransactionType::Fee, "Select1",
         [&] {
             typeHeader(nullptr);
             type(w->Hours, "1.00");
         },
         {BtnNo},
         {QStringLiteral("You have omitted the employee for this transaction.  Is this what you intended to do?")},
         MsgKind::Confirmation, w->EmpCode},
        {"client missing, selecting by client code", entry::TransactionType::Fee, "Select1",
         [&] {
             typeHeader();
             w->ClientCode->clear();
             type(w->Hours, "1.00");
         },
         {}, {QStringLiteral(" Client information is required.")}, MsgKind::Information, w->ClientCode},
        {"client missing, selecting by client name", entry::TransactionType::Fee, "Select2",
         [&] {
             typeHeader();
             w->ClientCode->clear();
             type(w->Hours, "1.00");
         },
         {}, {QStringLiteral(" Client information is required.")}, MsgKind::Information, w->ClientName},
        {"case missing, selecting by alternate identifier", entry::TransactionType::Fee, "Select4",
         [&] {
             typeHeader();
             w->CaseSuffix->clear();
             type(w->Hours, "1.00");
         },
         {}, {QStringLiteral(" Case information is required.")}, MsgKind::Information, w->AltId},
        {"case missing, selecting by case suffix only", entry::TransactionType::Fee, "Select3",
         [&] {
             typeHeader();
             w->CaseSuffix->clear();
             type(w->Hours, "1.00");
         },
         {}, {QStringLiteral(" Case information is required.")}, MsgKind::Information, w->CaseSuffix},
        {"case missing, selecting by client code: the focus stays", entry::TransactionType::Fee, "Select1",
         [&] {
             typeHeader();
             w->CaseSuffix->clear();
             type(w->Hours, "1.00");
         },
         {}, {QStringLiteral(" Case information is required.")}, MsgKind::Information, w->SaveBitBtn},
        {"grouping code required for fees", entry::TransactionType::Fee, "Select1",
         [&] {
             // Set for this row only. The loop writes "NNN" back before each row.
             ASSERT_TRUE(WriteSetting(QStringLiteral("GroupsReq"), QStringLiteral("RNN")));
             typeHeader();
             type(w->Hours, "1.00");
         },
         {}, {QStringLiteral("A valid grouping code is required!")}, MsgKind::Information, w->GroupCode},
        {"case not in the validation files, not saved", entry::TransactionType::Fee, "Select1",
         [&] {
             typeHeader();
             // The loop adds ACME/1 back at the start of the next row.
             cases.known.remove(QStringLiteral("ACME/1"));
             type(w->Hours, "1.00");
         },
         {BtnNo}, {QStringLiteral("Case not found! Save transaction?")}, MsgKind::Confirmation, w->ClientCode},
    };

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        cases.known << QStringLiteral("ACME/1");
        ASSERT_TRUE(WriteSetting(QStringLiteral("GroupsReq"), QStringLiteral("NNN")));
        // The selection mode is chosen before the type and the header, since it decides which
        // field a refusal focuses.
        w->action(QLatin1String(r.mode))->trigger();
        chooseType(r.type);
        prompts.clear();
        r.typeIn();
        // Typing alone must say nothing; every message checked comes from the save.
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        w->Description->setPlainText(QStringLiteral("Kept as typed."));
        // Queued before the save, for the confirmation questions that would let it go on. BtnNo
        // makes them stop it.
        for (MsgButton b : r.answers)
            prompts.answer(b);
        clickSave();
        EXPECT_EQ(prompts.texts(), r.texts);
        if (!prompts.shown().empty()) {
            EXPECT_EQ(prompts.last().kind, r.kind);
        }
        // Names the focused widget on failure, or "none".
        EXPECT_EQ(w->focusWidget(), r.focus) << (w->focusWidget() ? w->focusWidget()->objectName().toStdString() : "none");
        EXPECT_TRUE(readRecords(trin).empty());
        EXPECT_TRUE(readRecords(desc).empty());
        EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Kept as typed."));
        // Every queued answer was used, so the question was really asked.
        EXPECT_EQ(prompts.pendingAnswers(), 0);
        // Cleared for the next row: the refused transaction is abandoned.
        w->ClearBitBtn->click();
        w->action(QStringLiteral("Select1"))->trigger();
    }
}

TEST_F(EntrySaveFlowTest, AnswersThatLetTheSaveGoOnWriteTheTransaction)
{
    struct Row {
        const char* name;
        std::function<void()> before;
        MsgButton answer;
        QString text;
        QByteArray employee;
    };
    buildLists();
    openBatch();
    // Both rows go into one batch, so each compares against the count taken before it.
    const Row rows[] = {
        {"fee without employee, intended", [&] { typeHeader(nullptr); }, BtnYes,
         QStringLiteral("You have omitted the employee for this transaction.  Is this what you intended to do?"),
         "    "},
        {"case not found, saved anyway",
         [&] {
             cases.known.remove(QStringLiteral("ACME/1"));
             typeHeader();
         },
         BtnYes, QStringLiteral("Case not found! Save transaction?"), "JDS "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        prompts.clear();
        // Counted before typing, because earlier rows already wrote records.
        const std::size_t before = readRecords(trin).size();
        r.before();
        type(w->Hours, "1.00");
        type(w->Rate, "100.00");
        // Cleared again after typing, so the texts checked below come from the save alone.
        prompts.clear();
        // Yes to the question is what lets the save go on.
        prompts.answer(r.answer);
        clickSave();
        EXPECT_EQ(prompts.texts(), QStringList{r.text});
        const std::vector<QByteArray> records = readRecords(trin);
        ASSERT_EQ(records.size(), before + 1);
        expectCommonBytes(records.back());
        // An omitted employee is written as four spaces in both employee fields.
        expectBytes(records.back(), {text(39, r.employee.constData(), "EmployeeCode"),
                                     text(53, r.employee.constData(), "BillableEmpCode")});
        // Restored for the rows after this one.
        cases.known << QStringLiteral("ACME/1");
    }
}

TEST_F(EntrySaveFlowTest, AFullBatchRefusesTheNewTransactionWithTheBatchWarning)
{
    buildLists();
    // 1000 stored records make the batch full before anything is typed.
    openBatch(1000);
    // Beginning the pending record already warned once.
    ASSERT_EQ(prompts.texts(), QStringList{kBatchFullMessage});
    prompts.clear();
    typeFee();
    prompts.clear();
    // The warning repeats at the save, and the record count stays at 1000.
    clickSave();
    EXPECT_EQ(prompts.texts(), QStringList{kBatchFullMessage});
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(readRecords(trin).size(), 1000u);
    EXPECT_EQ(w->focusWidget(), w->ClientCode);
    // The typed fee is kept on the screen after the refusal.
    EXPECT_FALSE(w->Description->toPlainText().isEmpty());
}

TEST_F(EntrySaveFlowTest, AFailedWriteIsReportedLeavesTheBatchAsItWasAndCanBeRepeated)
{
    struct Row {
        const char* name;
        int failInsertAt; // the record manager's insert that fails: lines first, then the record
        QStringList before; // what is said before the warning
    };
    const Row rows[] = {
        {"the second description line", 2, {}},
        {"the transaction record: the batch table's post error first", 3, {QStringLiteral("Unable to save record.")}},
    };
    // 100 characters, written as two lines. Insert 2 is the second line, and insert 3 is the
    // transaction record after both lines.
    const QByteArray hundred = QByteArray("Drafted the claims. ").repeated(5); // two lines
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh batch for each row.
        if (!built) {
            buildLists();
        } else {
            dm.Batch_.close();
            dm.BatchDesc_.close();
            ASSERT_TRUE(QDir(env->path() + QStringLiteral("/batch")).removeRecursively());
        }
        // A new engine per row restarts its count of inserts.
        faults = CountingFaultEngine{};
        faults.failInsertAt = r.failInsertAt;
        later();
        prompts.clear();
        // The batch is opened through the faulting engine, so its inserts are counted and one of
        // them fails.
        openBatch(0, &faults);
        typeFee();
        w->Description->setPlainText(QString::fromLatin1(hundred));
        clickSave();
        // Nothing of the transaction stays, so the message counts no segment and gives the
        // whole narrative.
        ASSERT_EQ(prompts.shown().size(), r.before.size() + 1) << shownTexts().toStdString();
        EXPECT_EQ(prompts.texts().mid(0, r.before.size()), r.before);
        EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
        // Reports 0 description segments saved, sequence number 1 and the full narrative. Even the
        // line written before the failure is gone, as the empty files show.
        EXPECT_EQ(prompts.last().text,
                  QStringLiteral("Unable to save this transaction.  0description segments\rsaved.  Sequence number is: "
                                 "       1.  Description is: \r")
                      + QString::fromLatin1(hundred) + QStringLiteral(".\r\rPlease call NVX, Inc. for assistance."));
        EXPECT_TRUE(readRecords(trin).empty());
        EXPECT_TRUE(readRecords(desc).empty());
        EXPECT_EQ(w->Description->toPlainText(), QString::fromLatin1(hundred)) << "the screen keeps what was typed";

        // Saved again once the fault is gone: the record and its lines belong together.
        faults.failInsertAt = 0;
        later();
        prompts.clear();
        clickSave();
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        const std::vector<QByteArray> records = readRecords(trin);
        ASSERT_EQ(records.size(), 1u);
        expectCommonBytes(records[0]);
        const std::vector<Line> all = descriptionRecords(desc);
        // Exactly two lines: the failed attempt left none behind.
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(linesOf(all, records[0].mid(103, 8)).size(), 2u);
    }
}

// ---- the fee confirmation ----------------------------------------------------------------------

TEST_F(EntrySaveFlowTest, TheFeeConfirmationsAnswersDecideWhatIsWritten)
{
    struct Row {
        const char* name;
        std::function<void()> screen; // after the fee is typed
        // nullopt means the save must pass without any confirmation; seen.has_value() is checked
        // against it.
        std::optional<Press> press;   // none: the confirmation must not come up
        bool written;
        bool figuresShown;
        std::vector<At> fields;
    };
    buildLists();
    openBatch();
    // Billable values as typeFee left them: 2.00 hours and 300.00 for JDS.
    const std::vector<At> asTyped = {text(53, "JDS ", "BillableEmpCode"), hex(57, "0000200F", "BillableHours"),
                                     hex(61, "00000030000F", "BillableAmount")};
    // Rows that show the full form come first, so fullHeight is set before the employee-only rows
    // compare against it.
    const Row rows[] = {
        {"written down, &1 makes billable match actual", [&] { writeDownFee(); }, Press::One, true, true,
         {text(32, " ", "HNDR"), hex(43, "0000200F", "ActualHours"), hex(47, "00000030000F", "ActualAmount"),
          hex(57, "0000200F", "BillableHours"), hex(61, "00000030000F", "BillableAmount")}},
        {"written down, &2 saves as is", [&] { writeDownFee(); }, Press::Two, true, true,
         {hex(43, "0000200F", "ActualHours"), hex(47, "00000030000F", "ActualAmount"), hex(57, "0000150F", "BillableHours"),
          hex(61, "00000022500F", "BillableAmount")}},
        {"written down, &3 returns to the entry", [&] { writeDownFee(); }, Press::Three, false, true, {}},
        {"written down, the dialog closed", [&] { writeDownFee(); }, Press::Close, false, true, {}},
        {"no bill with another billable employee: &1 changes the employee only",
         [&] {
             w->OptFieldsBitBtn->click();
             type(w->BillEmpCode, "ABE");
             w->NoBillCheckBox->click();
             ASSERT_TRUE(w->NoBillCheckBox->isChecked());
             // No bill with another billable employee brings up the employee-only form. &1 sets
             // the billable employee back to JDS, and no bill zeroes both billable values.
             w->SaveOptFieldsBitBtn->click();
         },
         Press::One, true, false,
         {text(32, "N", "HNDR"), text(39, "JDS ", "EmployeeCode"), text(53, "JDS ", "BillableEmpCode"),
          hex(57, kHours0, "BillableHours"), hex(61, kMoney0, "BillableAmount")}},
        {"written down for another billable employee, &1 makes employee and values match",
         [&] {
             writeDownFee();
             w->OptFieldsBitBtn->click();
             type(w->BillEmpCode, "ABE");
             w->SaveOptFieldsBitBtn->click();
         },
         Press::One, true, true,
         {text(53, "JDS ", "BillableEmpCode"), hex(57, "0000200F", "BillableHours"),
          hex(61, "00000030000F", "BillableAmount")}},
        {"held and written down, &2 saves as is", [&] {
             writeDownFee();
             // Hold writes "H" in HNDR. The written-down values are kept by &2.
             w->HoldCheckBox->click();
             ASSERT_TRUE(w->HoldCheckBox->isChecked());
         },
         Press::Two, true, true,
         {text(32, "H", "HNDR"), hex(57, "0000150F", "BillableHours"), hex(61, "00000022500F", "BillableAmount")}},
        {"no bill with the same employee: no question", [&] {
             // No bill with the same employee asks nothing; HNDR gets "N".
             w->NoBillCheckBox->click();
             ASSERT_TRUE(w->NoBillCheckBox->isChecked());
         },
         std::nullopt, true, false, {text(32, "N", "HNDR"), text(53, "JDS ", "BillableEmpCode")}},
        {"billable equal to actual: no question", [] {}, std::nullopt, true, false, asTyped},
        {"billable employee erased: the employee is billable, no question",
         [&] {
             w->OptFieldsBitBtn->click();
             // Erasing the billable employee makes the employee billable, so the values match and
             // no question is asked.
             type(w->BillEmpCode, "");
             w->SaveOptFieldsBitBtn->click();
             ASSERT_TRUE(w->BillEmpCode->text().trimmed().isEmpty());
         },
         std::nullopt, true, false, asTyped},
    };

    // Holds the height of the last full form seen. An employee-only form must be shorter.
    int fullHeight = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        prompts.clear();
        const std::size_t before = readRecords(trin).size();
        typeFee();
        r.screen();
        // Read before the save, because a successful save resets the billable employee.
        const QString billableEmployee = w->BillEmpCode->text();
        // No answerer is set up for rows that expect no confirmation, so guardConfirmation inside
        // clickSave reports any that comes up.
        if (r.press)
            answerConfirmation(*r.press);
        clickSave();
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        EXPECT_EQ(seen.has_value(), r.press.has_value());
        if (seen) {
            EXPECT_EQ(seen->title, QStringLiteral("Quorvel Transaction Confirmation"));
            EXPECT_EQ(seen->ae, QStringLiteral("JDS"));
            EXPECT_EQ(seen->be, billableEmployee);
            EXPECT_TRUE(seen->employeesShown);
            EXPECT_EQ(seen->figuresShown, r.figuresShown);
            if (r.figuresShown) {
                EXPECT_EQ(QStringList({seen->ah, seen->bh, seen->ad, seen->bd}),
                          QStringList({QStringLiteral("2.00 "), QStringLiteral("1.50 "), QStringLiteral("300.00 "),
                                       QStringLiteral("225.00 ")}));
                EXPECT_EQ(seen->reset, QStringLiteral("  &1  Change Billable to match Actual"));
                fullHeight = seen->height;
            } else {
                EXPECT_EQ(seen->reset, QStringLiteral("&1  Change Billable emp to match Actual"));
                EXPECT_LT(seen->height, fullHeight) << "the employee-only form is shorter";
            }
        }
        const std::vector<QByteArray> records = readRecords(trin);
        ASSERT_EQ(records.size(), before + (r.written ? 1 : 0));
        if (r.written) {
            expectCommonBytes(records.back());
            expectBytes(records.back(), r.fields);
            EXPECT_TRUE(w->Description->toPlainText().isEmpty());
        } else {
            // Back in the entry as it was: the same fee can be corrected and saved.
            EXPECT_TRUE(readRecords(desc).size() == before);
            // The refused fee keeps its actual 2.00 and its written-down 1.50.
            EXPECT_EQ(w->Hours->text().trimmed(), QStringLiteral("2.00"));
            EXPECT_EQ(w->BillableHours->text().trimmed(), QStringLiteral("1.50"));
            EXPECT_FALSE(w->Description->toPlainText().isEmpty());
            later();
            // Saved again with &2, so the written-down 1.50 hours are what is stored.
            answerConfirmation(Press::Two);
            clickSave();
            EXPECT_TRUE(seen.has_value());
            ASSERT_EQ(readRecords(trin).size(), before + 1);
            expectBytes(readRecords(trin).back(), {hex(57, "0000150F", "BillableHours")});
        }
    }
}

TEST_F(EntrySaveFlowTest, AfterANoBillFeeTheNextFeeHasItsBillableValuesBack)
{
    buildLists();
    openBatch();
    typeFee();
    w->NoBillCheckBox->click();
    // No bill disables the billable fields while it is checked.
    ASSERT_FALSE(w->BillableHours->isEnabled());
    clickSave();
    ASSERT_EQ(readRecords(trin).size(), 1u);
    expectBytes(readRecords(trin).back(), {text(32, "N", "HNDR")});

    // Not a no-bill case: the next fee is billable, and can be written down.
    EXPECT_FALSE(w->NoBillCheckBox->isChecked());
    for (QWidget* f : std::initializer_list<QWidget*>{w->BillableHours, w->BillableRate, w->BillableAmount})
        EXPECT_TRUE(f->isEnabled()) << f->objectName().toStdString();
    later();
    typeFee();
    writeDownFee();
    // A written-down fee after the no-bill one asks again, and &2 keeps its 1.50 and 225.00.
    answerConfirmation(Press::Two);
    clickSave();
    ASSERT_EQ(readRecords(trin).size(), 2u);
    expectBytes(readRecords(trin).back(), {text(32, " ", "HNDR"), hex(57, "0000150F", "BillableHours"),
                                           hex(61, "00000022500F", "BillableAmount")});
}

TEST_F(EntrySaveFlowTest, TheUnitChargeMarkStaysWithTheCostItWasFoundFor)
{
    buildLists();
    openBatch();
    struct Row {
        const char* name;
        entry::TransactionType type;
        std::function<void()> typeIn;
        // The FixedBillingRate byte expected: "F" after a unit-charge hit, a space otherwise.
        const char* fixed;
    };
    // Typed in full for each unit-charge row, so group C1 is found anew each time.
    auto unitCost = [&](const char* units) {
        typeHeader();
        type(w->GroupCode, "C1");
        type(w->Hours, units);
    };
    const Row rows[] = {
        {"direct cost with a unit charge", entry::TransactionType::DirectCost, [&] { unitCost("2"); }, "F"},
        {"the next cost of the same group", entry::TransactionType::DirectCost, [&] { unitCost("3"); }, "F"},
        {"then a fee: its rate search forgets the charge", entry::TransactionType::Fee,
         [&] {
             typeHeader();
             type(w->Hours, "1.00");
             type(w->Rate, "100.00");
         },
         " "},
        {"a unit charge again", entry::TransactionType::DirectCost, [&] { unitCost("1"); }, "F"},
        {"then a trust credit, which has no rate", entry::TransactionType::TrustCredit,
         [&] {
             typeHeader(nullptr);
             type(w->Amount, "10.00");
         },
         " "},
    };
    // Rows run in order on one batch, and each depends on what the row before left on the screen.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        chooseType(r.type);
        r.typeIn();
        clickSave();
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        ASSERT_EQ(readRecords(trin).size(), std::size_t(&r - rows + 1));
        expectBytes(readRecords(trin).back(), {text(111, r.fixed, "FixedBillingRate")});
    }
}

// A cost whose hours are not used is billed by its markup factor; where none was found for
// the amount the factor is 1.00, so the cost is billed as it is, also for the next cost of
// the group after a save (which starts again from 0.00) and for a cost without a group.
TEST_F(EntrySaveFlowTest, ACostWithoutAFactorIsBilledAsItIs)
{
    buildLists();
    openBatch();
    struct Row {
        const char* name;
        entry::TransactionType type;
        // The header and type are typed only when `group` is set. The empty string keeps the
        // header but types no group.
        const char* group; // nullptr: the next cost, with the group left on the screen
        const char* typed;
        const char* amount;
        const char* billable;
    };
    const Row rows[] = {
        {"markup group: 100.00 x 1.25", entry::TransactionType::DirectCost, "C2", "100.00", "00000010000F",
         "00000012500F"},
        {"the next cost, the group left on the screen", entry::TransactionType::DirectCost, nullptr, "40.00",
         "00000004000F", "00000004000F"},
        {"no charge for the group", entry::TransactionType::IndirectCost, "I1", "100.00", "00000010000F",
         "00000010000F"},
        {"the next cost of that group", entry::TransactionType::IndirectCost, nullptr, "40.00", "00000004000F",
         "00000004000F"},
        {"a cost without a group", entry::TransactionType::IndirectCost, "", "60.00", "00000006000F", "00000006000F"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        if (r.group) {
            chooseType(r.type);
            typeHeader();
            if (*r.group != '\0')
                type(w->GroupCode, r.group);
        }
        // Only the amount is typed for nullptr rows, so the group shown on the screen is the one
        // from the row before.
        type(w->Amount, r.typed);
        clickSave();
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        ASSERT_EQ(readRecords(trin).size(), std::size_t(&r - rows + 1));
        expectBytes(readRecords(trin).back(),
                    {hex(47, r.amount, "ActualAmount"), hex(61, r.billable, "BillableAmount")});
    }
}

// The mark of a unit charge belongs to the group-rate hit of the transaction on the screen:
// clearing the screen (here by the change of type) forgets it, so an indirect cost entered
// without a grouping code after a unit-charge direct cost is not marked.
TEST_F(EntrySaveFlowTest, AClearedScreenForgetsTheUnitChargeOfTheCostBefore)
{
    buildLists();
    openBatch();
    chooseType(entry::TransactionType::DirectCost);
    typeHeader();
    type(w->GroupCode, "C1");
    // Two units at C1's charge set the unit-charge mark "F" on this record.
    type(w->Hours, "2");
    clickSave();
    ASSERT_EQ(readRecords(trin).size(), 1u);
    expectBytes(readRecords(trin).back(), {text(111, "F", "FixedBillingRate")});

    later();
    // Changing the type clears the screen, so the indirect cost below carries no group and no
    // mark.
    chooseType(entry::TransactionType::IndirectCost);
    typeHeader();
    type(w->Amount, "20.00");
    clickSave();
    ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
    ASSERT_EQ(readRecords(trin).size(), 2u);
    expectBytes(readRecords(trin).back(), {text(25, "I", "SubType"), text(33, "  ", "GroupingCode"),
                                           text(111, " ", "FixedBillingRate")});
}

// The date shown is the transaction's date, for the first transaction of the screen and
// for the ones after it, whatever the year.
TEST_F(EntrySaveFlowTest, TheDateShownIsTheDateSaved)
{
    struct Row {
        const char* name;
        QDate date;
        const char* fileDate;    // "StringTransDate"
        const char* recordDate;  // "TransactionDate": day, month, year little-endian
    };
    // Worked bytes for 31 December 1999: 0x1F = 31, 0x0C = 12, then 0x07CF = 1999 with the low
    // byte first, giving "1F0CCF07".
    const Row rows[] = {
        {"the first transaction", QDate(2026, 3, 2), "460302", "0203EA07"},
        {"the next one, another day", QDate(2026, 3, 5), "460305", "0503EA07"},
        {"the last year of the last century", QDate(1999, 12, 31), "191231", "1F0CCF07"},
        {"the first day the date field accepts", QDate(1981, 1, 1), "010101", "0101BD07"},
        {"the last day the date field accepts", QDate(2079, 12, 31), "991231", "1F0C1F08"},
    };
    buildLists();
    openBatch();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        typeHeader();
        // Typed as the user would, for example "12/31/1999", and then left, so the field's parsing
        // rules apply.
        type(w->DateEdit, r.date.toString(QStringLiteral("M/d/yyyy")));
        ASSERT_EQ(w->DateEdit->date(), r.date);
        type(w->Hours, "1.00");
        type(w->Rate, "100.00");
        clickSave();
        ASSERT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        ASSERT_EQ(readRecords(trin).size(), std::size_t(&r - rows + 1));
        expectBytes(readRecords(trin).back(), {text(19, r.fileDate, "StringTransDate"),
                                               hex(116, r.recordDate, "TransactionDate"),
                                               text(26, "460303", "StringEntryDate")});
        // A save keeps the date field, so the next transaction starts from the same date.
        EXPECT_EQ(w->DateEdit->date(), r.date) << "the date stays for the next transaction";
    }
}

TEST_F(EntrySaveFlowTest, AfterAFeeOfANoBillCaseTheNextIsNoBillToo)
{
    buildLists();
    openBatch();
    // ACME case 3 carries the 'N' status, so typing it checks no bill by itself.
    typeHeader("JDS", "ACME", "3");
    ASSERT_TRUE(w->NoBillCheckBox->isChecked()) << "a no-bill case";
    type(w->Hours, "1.00");
    type(w->Rate, "100.00");
    clickSave();
    ASSERT_EQ(readRecords(trin).size(), 1u);
    // Actual hours 1.00 are kept, while the billable values are written as zero.
    expectBytes(readRecords(trin).back(), {text(32, "N", "HNDR"), hex(43, "0000100F", "ActualHours"),
                                           hex(57, kHours0, "BillableHours"), hex(61, kMoney0, "BillableAmount")});
    // The case stays on the screen, and so does its mark.
    EXPECT_EQ(w->CaseSuffix->text(), QStringLiteral("3"));
    EXPECT_TRUE(w->NoBillCheckBox->isChecked());
    EXPECT_FALSE(w->BillableHours->isEnabled());
}

// ---- the repeat guard and the focus after a save ---------------------------------------------

TEST_F(EntrySaveFlowTest, ASecondSaveWithinThreeSecondsWritesNothingAndReturnsToTheFieldLeftLast)
{
    buildLists();
    openBatch();
    typeFee();
    // This first save starts the three-second window; there is no later() in this test.
    clickSave();
    ASSERT_EQ(readRecords(trin).size(), 1u);

    struct Row {
        const char* name;
        int afterMs;
        bool written;
    };
    // Each attempt counts from the one before, refused or not.
    const Row rows[] = {
        {"2.999 seconds after the save: refused", 2999, false},
        {"4 seconds after the save, 1 after the refused attempt: refused", 1001, false},
        {"3 seconds after the last refused attempt: saved", 3000, true},
    };
    std::size_t expected = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Retyped in each row, because a successful save resets the hours.
        type(w->Hours, "1.00");
        type(w->Rate, "100.00");
        w->Description->setPlainText(QStringLiteral("Second one."));
        fakeClock.advance(r.afterMs);
        clickSave();
        EXPECT_TRUE(prompts.shown().empty()) << shownTexts().toStdString();
        expected += r.written ? 1 : 0;
        EXPECT_EQ(readRecords(trin).size(), expected);
        // A refused attempt says nothing, puts the focus back on Rate, the control left last, and
        // keeps the typed description.
        if (!r.written) {
            EXPECT_EQ(w->focusWidget(), w->Rate) << "the control left last";
            EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Second one."));
        }
    }
}

TEST_F(EntrySaveFlowTest, AfterASaveTheFocusGoesWhereTheNextTransactionStarts)
{
    struct Row {
        const char* name;
        const char* mode;
        const char* employee;
        QWidget* focus;
        QString clientCodeAfter, clientNameAfter, caseAfter;
    };
    buildLists();
    openBatch();
    const QString name = QStringLiteral("Acme Manufacturing, Inc.");
    const QString one = QStringLiteral("1");
    // Each row saves once, in this order, on one batch. Select3 empties the client fields and
    // Select4 empties the case too.
    const Row rows[] = {
        {"client code mode: client and case stay", "Select1", "JDS", w->ClientCode, QStringLiteral("ACME"), name, one},
        {"client name mode: client and case stay", "Select2", "JDS", w->ClientName, QStringLiteral("ACME"), name, one},
        {"case suffix only: the client fields are emptied", "Select3", "JDS", w->CaseSuffix, {}, {}, one},
        {"alternate identifier: client and case are emptied", "Select4", "JDS", w->AltId, {}, {}, {}},
        {"fee saved without employee", "Select1", nullptr, w->EmpCode, QStringLiteral("ACME"), name, one},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        later();
        w->action(QLatin1String(r.mode))->trigger();
        typeHeader(r.employee);
        // The employee typed by the row before stays on the screen, so it is cleared for the
        // no-employee row.
        if (!r.employee)
            type(w->EmpCode, "");
        type(w->Hours, "1.00");
        type(w->Rate, "100.00");
        prompts.clear();
        if (!r.employee)
            prompts.answer(BtnYes);
        const std::size_t before = readRecords(trin).size();
        clickSave();
        EXPECT_EQ(prompts.pendingAnswers(), 0);
        ASSERT_EQ(readRecords(trin).size(), before + 1);
        EXPECT_EQ(w->focusWidget(), r.focus) << (w->focusWidget() ? w->focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(w->ClientCode->text(), r.clientCodeAfter);
        EXPECT_EQ(w->ClientName->text(), r.clientNameAfter);
        EXPECT_EQ(w->CaseSuffix->text(), r.caseAfter);
        // What the next transaction starts from: the rate stays, the amounts are 0.00, the
        // billable employee is the employee again.
        EXPECT_EQ(w->Rate->text().trimmed(), QStringLiteral("100.00"));
        EXPECT_EQ(w->Hours->text().trimmed(), QStringLiteral("0.00"));
        EXPECT_EQ(w->BillableAmount->text().trimmed(), QStringLiteral("0.00"));
        // After the save the billable employee is the employee again, including the empty one of
        // the last row.
        EXPECT_EQ(w->BillEmpCode->text(), w->EmpCode->text());
        EXPECT_FALSE(w->HoldCheckBox->isChecked());
    }
}

// ---- what EntryLinks still has to change ---------------------------------------------------

// The fee confirmation runs through the program's modal runner: the modal hook reaches
// it, and once the end of the program was asked for (automatic shutdown) it returns at
// once instead of waiting for an answer.
TEST_F(EntrySaveFlowTest, TheFeeConfirmationRunsAsTheProgramsOtherModalDialogs)
{
    buildLists();
    openBatch();
    int hooked = 0;
    // Replaces the fixture's hook. The confirmation is answered with &2 without exec(), and any
    // other dialog is rejected.
    setModalHook([&hooked](QDialog& d) {
        auto* c = qobject_cast<entry::TWUWDF*>(&d);
        if (!c)
            return int(QDialog::Rejected);
        ++hooked;
        c->BitBtnSaveAsIs->click();
        // Returns the result the click left on the dialog, which the save acts on as if exec() had
        // returned it.
        return c->result();
    });
    typeFee();
    writeDownFee();
    clickSave();
    // Exactly one call, so the confirmation went through the hook and was not run some other way.
    EXPECT_EQ(hooked, 1);
    ASSERT_EQ(readRecords(trin).size(), 1u);
    // &2 kept the written-down 1.50 hours.
    expectBytes(readRecords(trin).back(), {hex(57, "0000150F", "BillableHours")});

    // Once the program is to end, the confirmation returns at once and nothing is written.
    setModalHook({});
    later();
    typeFee();
    writeDownFee();
    // Once the end of the program has been asked for, the runner returns at once without showing
    // the dialog.
    requestProgramEnd();
    clickSave();
    // guardConfirmation inside clickSave reset `seen`. It stays empty because no confirmation was
    // showing while an event loop ran.
    EXPECT_FALSE(seen.has_value()) << "not shown";
    // Still the single record from the first save: the confirmation that returned at once wrote
    // nothing.
    EXPECT_EQ(readRecords(trin).size(), 1u);
}
