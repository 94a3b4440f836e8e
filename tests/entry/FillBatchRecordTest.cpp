// FillBatchRecord: each field of the transaction record as the save fills it from the
// screen, in a pending new record and in a stored one taken into editing.
#include "SaveTestSupport.h"

#include "data/DateFmtu.h"
#include "entry/FillBatchRecord.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::test;

namespace {

namespace RB = layout::RemBatch;

class FillTest : public BatchTablesFixture {
protected:
    // Fills the pending record from `s` and returns its bytes.
    QByteArray fill(const EntryState& s)
    {
        // The transaction date is read from the record, not from the screen. Setting it here to 25
        // March 2026 gives StringTransDate "460325", while the last argument below, 2 March 2026,
        // becomes the entry date "460302".
        tableField(dm.Batch_, RB::TransactionDate).setAsDate(QDate(2026, 3, 25));
        FillBatchRecord(dm.Batch_, s, options, QDate(2026, 3, 2));
        // The bytes come back in record layout, so the tests read each field at its layout offset
        // rather than through the table.
        return dm.Batch_.current().bytes();
    }
    static QString text(const QByteArray& r, const layout::Field& f) { return layout::fieldText(r, f); }
    static double packed(const QByteArray& r, const layout::Field& f)
    {
        // Decodes the packed-decimal bytes at the field's offset and length, using the field's own
        // count of decimals, so 1.5 billable hours read back as 1.5.
        return decodePackedDecimal(QByteArrayView(r).sliced(f.offset(), f.length), f.decimals);
    }

    // The options are passed to every fill. The amounts test sets SkipRateAmt anew for each row,
    // so no row depends on the row before it.
    EntryOptions options;
};

TEST(FillBatchRecordRules, TypeLettersAndMarks)
{
    const struct {
        TransactionType type;
        char letter, sub;
    } rows[] = {{TransactionType::Fee, 'F', ' '},
                {TransactionType::DirectCost, 'C', 'D'},
                {TransactionType::IndirectCost, 'C', 'I'},
                {TransactionType::TrustCredit, 'T', 'C'},
                {TransactionType::TrustDebit, 'T', 'D'}};
    for (const auto& row : rows) {
        EXPECT_EQ(typeLettersOf(row.type).type, QLatin1Char(row.letter)) << int(row.type);
        EXPECT_EQ(typeLettersOf(row.type).subType, QLatin1Char(row.sub)) << int(row.type);
    }
    // The first flag decides on its own: when it is set the mark is "H" whatever the second flag
    // is. Only the second flag gives "N", and neither gives a blank.
    EXPECT_EQ(hndrOf(true, true), QLatin1Char('H'));
    EXPECT_EQ(hndrOf(true, false), QLatin1Char('H'));
    EXPECT_EQ(hndrOf(false, true), QLatin1Char('N'));
    EXPECT_EQ(hndrOf(false, false), QLatin1Char(' '));
}

TEST(FillBatchRecordRules, FileDatesOfTheCenturyTurn)
{
    // The two digits are the year minus 1980, so 1981 gives 01, 1999 gives 19, 2000 gives 20 and
    // 2079 gives 99. The same rule turns 2026 into the 46 of the dated fields below.
    EXPECT_EQ(saveFileDate(QDate(1981, 1, 1)), QStringLiteral("010101"));
    EXPECT_EQ(saveFileDate(QDate(1999, 12, 31)), QStringLiteral("191231"));
    EXPECT_EQ(saveFileDate(QDate(2000, 1, 1)), QStringLiteral("200101"));
    EXPECT_EQ(saveFileDate(QDate(2079, 12, 31)), QStringLiteral("991231"));
}

TEST_F(FillTest, CodesAreWrittenInTheirFieldForms)
{
    openBatch();
    // Client and case fields are seven wide. The client is left-justified and cut as typed, while
    // the suffix is trimmed and then right-justified. A grouping code keeps two characters in a
    // four-wide field and employee codes keep four. A blank billable employee takes the employee
    // code.
    const struct {
        const char* name;
        QString client, caseSuffix, group, emp, billEmp;
        QString wantClient, wantCase, wantGroup, wantEmp, wantBillEmp;
    } rows[] = {
        {"as typed", "SMITH", "1", "AB", "E1", "E2", "SMITH  ", "      1", "AB  ", "E1  ", "E2  "},
        // The client code is not trimmed; the case suffix is.
        {"blanks around", " SM", " 12 ", "A", "E1", "", " SM    ", "     12", "A   ", "E1  ", "E1  "},
        {"too long", "ABCDEFGHI", "12345678", "ABC", "EMPLO", "", "ABCDEFG", "1234567", "AB  ", "EMPL", "EMPL"},
        {"blank employee and group", "SMITH", "1", "", "", "", "SMITH  ", "      1", "    ", "    ", "    "},
    };
    // Each row starts from a fresh fee screen, so a blank field in one row shows the fill's own
    // rule and not a value left over from the row before.
    for (const auto& row : rows) {
        EntryState s = feeScreen();
        s.ClientCode = row.client;
        s.CaseSuffix = row.caseSuffix;
        s.GroupCode = row.group;
        s.EmpCode = row.emp;
        s.BillEmpCode = row.billEmp;
        const QByteArray r = fill(s);
        EXPECT_EQ(text(r, RB::ClientCode), row.wantClient) << row.name;
        EXPECT_EQ(text(r, RB::CaseSuffix), row.wantCase) << row.name;
        EXPECT_EQ(text(r, RB::GroupingCode), row.wantGroup) << row.name;
        EXPECT_EQ(text(r, RB::EmployeeCode), row.wantEmp) << row.name;
        EXPECT_EQ(text(r, RB::BillableEmpCode), row.wantBillEmp) << row.name;
    }
}

TEST_F(FillTest, DatesMarksAndFixedFields)
{
    openBatch();
    EntryState s = feeScreen();
    s.NoBill = true;
    const QByteArray r = fill(s);
    EXPECT_EQ(text(r, RB::StringTransDate), QStringLiteral("460325"));
    EXPECT_EQ(text(r, RB::StringEntryDate), QStringLiteral("460302"));
    // NoBill alone gives the "N" mark, and without a fixed charge the fixed billing rate mark
    // stays blank.
    EXPECT_EQ(text(r, RB::HNDR), QStringLiteral("N"));
    EXPECT_EQ(text(r, RB::FixedBillingRate), QStringLiteral(" "));
    EXPECT_EQ(text(r, RB::Unassigned2), QStringLiteral("+++++++"));
    EXPECT_EQ(text(r, RB::SequenceNumber), QStringLiteral("        ")); // numbered by the save
}

TEST_F(FillTest, AmountsFollowTheTypeAndTheSkipOption)
{
    openBatch();
    // The fee screen's own hours and amount read back as 2.0 and 300. SkipRateAmt zeroes both
    // amounts only for fees. A trust debit negates the actual amount but leaves the billable
    // amount positive.
    const struct {
        const char* name;
        TransactionType type;
        bool skipRateAmt;
        double amount, billAmount;
    } rows[] = {
        {"fee", TransactionType::Fee, false, 300, 225},
        {"fee with rate and amount skipped", TransactionType::Fee, true, 0, 0},
        {"cost with rate and amount skipped for fees", TransactionType::DirectCost, true, 300, 225},
        {"trust debit negated, billable not", TransactionType::TrustDebit, false, -300, 225},
        {"trust credit", TransactionType::TrustCredit, false, 300, 225},
    };
    for (const auto& row : rows) {
        options.SkipRateAmt = row.skipRateAmt;
        EntryState s = feeScreen();
        s.type = row.type;
        // The billable values are written as field-width text, so the fill parses them as it would
        // parse the screen's fields.
        s.BillableHours = fieldText(1.5, kHoursFieldLength);
        s.BillableAmount = fieldText(225, kMoneyFieldLength);
        const QByteArray r = fill(s);
        EXPECT_DOUBLE_EQ(packed(r, RB::ActualHours), 2.0) << row.name;
        EXPECT_DOUBLE_EQ(packed(r, RB::ActualAmount), row.amount) << row.name;
        EXPECT_DOUBLE_EQ(packed(r, RB::BillableHours), 1.5) << row.name;
        EXPECT_DOUBLE_EQ(packed(r, RB::BillableAmount), row.billAmount) << row.name;
    }
}

TEST_F(FillTest, BlankOrTooLargeNumberTextsReadAsZero)
{
    openBatch();
    EntryState s = feeScreen();
    s.Hours = QStringLiteral("        ");
    // The text in kTooLargeText does not fit the amount field. Like the all-blank hours and the
    // emptied billable hours, it is written as zero.
    s.Amount = QString::fromLatin1(kTooLargeText);
    s.BillableHours.clear();
    const QByteArray r = fill(s);
    EXPECT_DOUBLE_EQ(packed(r, RB::ActualHours), 0.0);
    EXPECT_DOUBLE_EQ(packed(r, RB::ActualAmount), 0.0);
    EXPECT_DOUBLE_EQ(packed(r, RB::BillableHours), 0.0);
    // Zero is written with the positive sign.
    EXPECT_EQ(r.mid(RB::ActualHours.offset(), 4), QByteArray("\x00\x00\x00\x0F", 4));
}

TEST_F(FillTest, EditedRecordKeepsWhatTheSaveDoesNotWrite)
{
    // This is a stored record with sequence number 7, given values in fields the save leaves alone
    // (Unassigned, SubGroup, FixedBillingRate) and in total fields the save clears (Fees,
    // Retainers).
    QByteArray stored = transactionRecord(7, "F", " ", 300.0);
    layout::setFieldText(stored, RB::Unassigned, QStringLiteral("UU"));
    layout::setFieldText(stored, RB::SubGroup, QStringLiteral("SGRP"));
    layout::setFieldText(stored, RB::FixedBillingRate, QStringLiteral("F"));
    layout::setFieldPacked(stored, RB::Fees, 95);
    layout::setFieldPacked(stored, RB::Retainers, 12);
    insertRecords(trin, {stored});
    openBatch();
    // openBatch() leaves a new record pending, which is the record the other tests fill.
    // Cancelling it lets first() and edit() put the stored record into editing instead.
    dm.Batch_.cancel();
    dm.Batch_.first();
    dm.Batch_.edit();

    EntryState s = feeScreen();
    s.editing = true;
    s.fixedCharge = false;
    // The fill is called directly rather than through fill(), so the transaction date the record
    // already carries is not overwritten.
    FillBatchRecord(dm.Batch_, s, options, QDate(2026, 3, 2));
    const QByteArray r = dm.Batch_.current().bytes();
    EXPECT_EQ(text(r, RB::Unassigned), QStringLiteral("UU"));
    EXPECT_EQ(text(r, RB::SubGroup), QStringLiteral("SGRP"));
    // Without a new fixed-charge hit the record's own mark stays.
    EXPECT_EQ(text(r, RB::FixedBillingRate), QStringLiteral("F"));
    // The sequence number the record already holds stays in place, right-justified in eight
    // characters.
    EXPECT_EQ(text(r, RB::SequenceNumber), QStringLiteral("       7"));
    // The date the record carries gives "StringTransDate".
    EXPECT_EQ(text(r, RB::StringTransDate), QStringLiteral("250325"));
    // Every total field is written as zero, even where the stored record held 95 and 12.
    for (const layout::Field* f : {&RB::Fees, &RB::DirectCosts, &RB::IndirectCosts, &RB::FinanceCharges,
                                   &RB::SalesTaxes, &RB::Retainers})
        EXPECT_DOUBLE_EQ(packed(r, *f), 0.0) << f->name;
    // Drops the edit so the table keeps the record as it was inserted.
    dm.Batch_.cancel();
}

TEST_F(FillTest, FixedChargeMarksTheRecord)
{
    openBatch();
    EntryState s = feeScreen();
    s.type = TransactionType::DirectCost;
    s.fixedCharge = true;
    EXPECT_EQ(text(fill(s), RB::FixedBillingRate), QStringLiteral("F"));
}

} // namespace
