// The fee confirmation rule; see FeeConfirmation.h.
#include "entry/FeeConfirmation.h"

#include "data/BatchLayouts.h"
#include "entry/FillBatchRecord.h"

namespace qvw::entry {

namespace RB = layout::RemBatch;

FeeConfirmationValues feeConfirmationValues(TitanTable& batch)
{
    FeeConfirmationValues v;
    // Numbers are read as scaled integers, so the equality tests below compare hundredths exactly
    // rather than floats.
    v.actualHours = tableField(batch, RB::ActualHours).asScaled();
    v.billableHours = tableField(batch, RB::BillableHours).asScaled();
    v.actualAmount = tableField(batch, RB::ActualAmount).asScaled();
    v.billableAmount = tableField(batch, RB::BillableAmount).asScaled();
    v.employee = tableField(batch, RB::EmployeeCode).asString();
    v.billableEmployee = tableField(batch, RB::BillableEmpCode).asString();
    v.hndr = tableField(batch, RB::HNDR).asString();
    return v;
}

namespace {

bool employeeOnly(const FeeConfirmationValues& v)
{
    // Both conditions must hold. Differing employees under "H" or blank lead to the full dialog
    // instead.
    return v.employee != v.billableEmployee
        && (v.hndr == QLatin1String("D") || v.hndr == QLatin1String("R") || v.hndr == QLatin1String("N"));
}

} // namespace

FeeConfirmationKind feeConfirmationKind(const FeeConfirmationValues& v)
{
    if (employeeOnly(v))
        return FeeConfirmationKind::EmployeeOnly;
    // Reached after the employee-only test. A "D", "R" or "N" fee with equal employees gets no
    // dialog, and so does any other non-blank, non-"H" value.
    const bool holdOrNeither = v.hndr.isEmpty() || v.hndr == QLatin1String("H");
    if (!holdOrNeither)
        return FeeConfirmationKind::None;
    // For example, actual hours 150 against billable 125 (hundredths) makes this false, so the
    // Full dialog is used.
    if (v.actualHours == v.billableHours && v.actualAmount == v.billableAmount && v.employee == v.billableEmployee)
        return FeeConfirmationKind::None;
    return FeeConfirmationKind::Full;
}

bool applyFeeConfirmation(TitanTable& batch, FeeConfirmationKind kind, FeeConfirmationAnswer answer)
{
    // Only ChangeBillable writes to the record. Return and SaveAsIs leave it untouched and report
    // no change.
    if (answer != FeeConfirmationAnswer::ChangeBillable || kind == FeeConfirmationKind::None)
        return false;
    // Values are captured before any write, so each comparison uses the record as filled from the
    // screen.
    const FeeConfirmationValues before = feeConfirmationValues(batch);
    bool changed = false;
    // The billable employee is matched in both the Full and EmployeeOnly kinds.
    if (before.billableEmployee != before.employee) {
        tableField(batch, RB::BillableEmpCode).setAsString(tableField(batch, RB::EmployeeCode).asString());
        changed = true;
    }
    // Hours and amounts are copied only for Full. They are copied as floats straight from the
    // actual fields.
    if (kind == FeeConfirmationKind::Full) {
        if (before.billableHours != before.actualHours) {
            tableField(batch, RB::BillableHours).setAsFloat(tableField(batch, RB::ActualHours).asFloat());
            changed = true;
        }
        if (before.billableAmount != before.actualAmount) {
            tableField(batch, RB::BillableAmount).setAsFloat(tableField(batch, RB::ActualAmount).asFloat());
            changed = true;
        }
    }
    return changed;
}

QString confirmationNumberText(std::int64_t hundredths)
{
    const bool negative = hundredths < 0;
    // Negating as -(h+1)+1 in unsigned arithmetic keeps INT64_MIN from overflowing.
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(hundredths + 1)) + 1
                                             : static_cast<std::uint64_t>(hundredths);
    const QString whole = QString::number(magnitude / 100);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits left, counting
        // itself. For example, "1234567" becomes "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += whole[i];
    }
    const QString cents = QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    // Worked examples: -123456 becomes "1,234.56-", and 5 becomes "0.05" followed by a blank.
    return grouped + QLatin1Char('.') + cents + (negative ? QLatin1Char('-') : QLatin1Char(' '));
}

} // namespace qvw::entry
