// The fee confirmation rule: when the dialog is needed and in which form, what each
// answer does to the record, and how the dialog writes its figures.
#include "SaveTestSupport.h"

#include "entry/FeeConfirmation.h"
#include "entry/FillBatchRecord.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::test;

namespace {

namespace RB = layout::RemBatch;

// The arguments are, in order, actual hours, billable hours, actual amount, billable amount,
// employee, billable employee and mark. The figures are in hundredths, so 200 is 2.00 hours.
FeeConfirmationValues values(std::int64_t ah, std::int64_t bh, std::int64_t ad, std::int64_t bd, const char* emp,
                             const char* billEmp, const char* hndr)
{
    return {ah, bh, ad, bd, QLatin1String(emp), QLatin1String(billEmp), QLatin1String(hndr)};
}

// Any differing figure or employee gives Full. With an N, D or R mark the figures are not
// compared, and only a differing employee gives EmployeeOnly. An H mark gives Full even when just
// the employee differs.
TEST(FeeConfirmationKind, Decision)
{
    const struct {
        const char* name;
        FeeConfirmationValues v;
        FeeConfirmationKind kind;
    } rows[] = {
        {"all equal", values(200, 200, 30000, 30000, "E1", "E1", ""), FeeConfirmationKind::None},
        {"hours differ", values(200, 150, 30000, 30000, "E1", "E1", ""), FeeConfirmationKind::Full},
        {"amounts differ", values(200, 200, 30000, 22500, "E1", "E1", ""), FeeConfirmationKind::Full},
        {"employees differ", values(200, 200, 30000, 30000, "E1", "E2", ""), FeeConfirmationKind::Full},
        {"held with other values", values(200, 150, 30000, 22500, "E1", "E1", "H"), FeeConfirmationKind::Full},
        {"no bill, same employee", values(200, 0, 30000, 0, "E1", "E1", "N"), FeeConfirmationKind::None},
        {"no bill, other employee", values(200, 0, 30000, 0, "E1", "E2", "N"), FeeConfirmationKind::EmployeeOnly},
        {"mark D, other employee", values(200, 200, 30000, 30000, "E1", "E2", "D"),
         FeeConfirmationKind::EmployeeOnly},
        {"mark R, other employee", values(200, 200, 30000, 30000, "E1", "E2", "R"),
         FeeConfirmationKind::EmployeeOnly},
        {"mark D, same employee", values(200, 100, 30000, 0, "E1", "E1", "D"), FeeConfirmationKind::None},
        {"hold, other employee", values(200, 200, 30000, 30000, "E1", "E2", "H"), FeeConfirmationKind::Full},
    };
    for (const auto& row : rows)
        EXPECT_EQ(feeConfirmationKind(row.v), row.kind) << row.name;
}

// Figures are written with two decimals, commas every three digits and a trailing sign: a space
// when not negative, "-" when negative. For example, 123456789 gives "1,234,567.89 ".
TEST(FeeConfirmationText, FiguresWithSeparatorsAndTrailingSign)
{
    const struct {
        std::int64_t hundredths;
        const char* text;
    } rows[] = {
        {0, "0.00 "},      {5, "0.05 "},          {150, "1.50 "},
        {22500, "225.00 "}, {123456789, "1,234,567.89 "}, {99999999999, "999,999,999.99 "},
        {-5000, "50.00-"}, {-100000, "1,000.00-"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(confirmationNumberText(row.hundredths), QLatin1String(row.text)) << row.hundredths;
}

// fillFee builds the pending batch record through FillBatchRecord from a fee screen whose billable
// figures and billable employee differ from the actual ones.
class ApplyTest : public BatchTablesFixture {
protected:
    // A pending fee of 2.00 hours / 300.00 by E1, billable 1.50 / 225.00 by `billEmp`.
    void fillFee(const QString& billEmp, bool noBill)
    {
        EntryState s = feeScreen();
        s.BillEmpCode = billEmp;
        s.NoBill = noBill;
        s.BillableHours = fieldText(1.5, kHoursFieldLength);
        s.BillableAmount = fieldText(225, kMoneyFieldLength);
        tableField(dm.Batch_, RB::TransactionDate).setAsDate(QDate(2026, 3, 25));
        FillBatchRecord(dm.Batch_, s, EntryOptions{}, QDate(2026, 3, 2));
    }
};

// ChangeBillable in the full form copies the actual employee, hours and amount to the billable
// ones. In the employee-only form it changes only the employee. SaveAsIs and Return return false
// and leave the record unchanged. The actual figures are never changed.
TEST_F(ApplyTest, AnswersOnTheRecord)
{
    openBatch();
    const struct {
        const char* name;
        bool noBill;
        FeeConfirmationAnswer answer;
        bool changed;
        const char* billEmp;
        std::int64_t billHours, billAmount;
    } rows[] = {
        {"1 in the full form", false, FeeConfirmationAnswer::ChangeBillable, true, "E1", 200, 30000},
        {"1 in the employee-only form", true, FeeConfirmationAnswer::ChangeBillable, true, "E1", 150, 22500},
        {"2 keeps the values", false, FeeConfirmationAnswer::SaveAsIs, false, "E2", 150, 22500},
        {"0 keeps the values", false, FeeConfirmationAnswer::Return, false, "E2", 150, 22500},
    };
    // The record is refilled for each row so that an earlier answer does not carry over.
    for (const auto& row : rows) {
        fillFee(QStringLiteral("E2"), row.noBill);
        const FeeConfirmationKind kind = feeConfirmationKind(feeConfirmationValues(dm.Batch_));
        EXPECT_EQ(kind, row.noBill ? FeeConfirmationKind::EmployeeOnly : FeeConfirmationKind::Full) << row.name;
        EXPECT_EQ(applyFeeConfirmation(dm.Batch_, kind, row.answer), row.changed) << row.name;
        const FeeConfirmationValues after = feeConfirmationValues(dm.Batch_);
        EXPECT_EQ(after.billableEmployee, QLatin1String(row.billEmp)) << row.name;
        EXPECT_EQ(after.billableHours, row.billHours) << row.name;
        EXPECT_EQ(after.billableAmount, row.billAmount) << row.name;
        EXPECT_EQ(after.actualHours, 200) << row.name;
        EXPECT_EQ(after.actualAmount, 30000) << row.name;
    }
}

} // namespace
