// The fee confirmation of the save: a fee whose billable values differ from the actual
// ones is shown to the user (TWUWDF, "Quorvel Transaction Confirmation") before it is
// written. This unit decides whether the dialog is needed and in which form, and applies
// the answer to the record; the dialog itself is a window (WUWDU.h) reached through
// FeeConfirmationPrompt.
//
// Decision, on the record just filled from the screen:
//   1. Employee-only case: the employee differs from the billable employee and "HNDR" is
//      "D", "R" or "N".
//   2. Otherwise no dialog for a fee whose "HNDR" is neither "H" nor blank (a No Bill fee),
//      nor when actual and billable hours, actual and billable amounts and the two
//      employees are equal.
//   3. Otherwise the full dialog.
// Answers: 0 return to the entry (nothing is written), 1 change the billable values to
// the actual ones (only the billable employee in the employee-only case), 2 save as is.
#pragma once

#include "data/TitanTable.h"

#include <QString>
#include <cstdint>

namespace qvw::entry {

enum class FeeConfirmationKind {
    None,         // no dialog
    Full,         // hours, amounts and employees
    EmployeeOnly, // the employee rows only
};

// The dialog's result.
enum class FeeConfirmationAnswer {
    Return = 0,         // " &3  Return to transaction entry/alter", or closed otherwise
    ChangeBillable = 1, // "  &1  Change Billable to match Actual"
    SaveAsIs = 2,       // "           &2  Save as is"
};

// What the decision and the dialog read from the record.
struct FeeConfirmationValues {
    std::int64_t actualHours = 0;    // hundredths
    std::int64_t billableHours = 0;  // hundredths
    std::int64_t actualAmount = 0;   // cents
    std::int64_t billableAmount = 0; // cents
    QString employee;                // "EmployeeCode" as stored (trailing blanks removed)
    QString billableEmployee;        // "BillableEmpCode"
    QString hndr;                    // "HNDR" ("" for a blank)
};

FeeConfirmationValues feeConfirmationValues(TitanTable& batch);
FeeConfirmationKind feeConfirmationKind(const FeeConfirmationValues& v);

// Applies an answer to `batch`'s current record (insert or edit state); true when it
// changed a field.
bool applyFeeConfirmation(TitanTable& batch, FeeConfirmationKind kind, FeeConfirmationAnswer answer);

// A value as the dialog shows it: thousands separators, two decimals, a trailing blank
// for zero and positive values and a trailing "-" for negative ones ("#,###,##0.00 ;
// #,###,##0.00-" for hours, "###,###,##0.00 ;###,###,##0.00-" for amounts, which give the
// same texts).
QString confirmationNumberText(std::int64_t hundredths);

// Shows the confirmation and returns the answer.
class FeeConfirmationPrompt {
public:
    virtual ~FeeConfirmationPrompt() = default;
    virtual FeeConfirmationAnswer ask(const FeeConfirmationValues& values, FeeConfirmationKind kind) = 0;
};

} // namespace qvw::entry
