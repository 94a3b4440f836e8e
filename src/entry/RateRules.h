// Hours, rates and amounts of the entry: the fee rate search and the cost charge search
// over the rate files, the amount calculations, the exits of the hours, rate and amount
// fields, the billable fields with Hold and No Bill, the write-up/down label and the data
// of the rate information window.
//
// Fee rate search (DetermineFeeRate), fees only:
//   with a grouping code: group-rate keys "E" + employee (4) + "G" + group (4), then
//   "D" + department (4) + "G" + group (4), then "M" + class (4) + "G" + group (4);
//   otherwise (or without a group hit), with a case whose billing rate code is not blank:
//   the employee rate (employee + rate code), then "D" + department (4) + "R" + rate code
//   (2) + two blanks, then "M" + class (4) + "R" + rate code + two blanks; none: 0.00
//   (a new record whose case has no rate code too), and the amount follows it.
//   The department and class are the employee record's 2 characters at positions 47 and
//   49. A group-rate kind "H" or "M" is an hourly rate; anything else a fixed amount,
//   which goes into the billable amount (the fixed-charge flag).
// Cost charge search (DetermineCostCharge): "R" (direct) or "I" (indirect) + grouping
//   code (9). A fixed kind is a unit charge (hours become units); "H" or "M" a markup
//   factor on the amount (hours and rate unused); none: factor 1.00.
// Amounts are products computed in floating point and placed in their fields with two
// decimals (AmountFields.h); the billable amount follows the amount until the billable
// values are written up or down.
#pragma once

#include "entry/EntryHooks.h"
#include "entry/EntryScreen.h"
#include "entry/EntryTypes.h"
#include "entry/RateFiles.h"

#include <QString>

namespace qvw::entry {

class EntryLookups;

// What the screen does after a rule: where the focus must go (None leaves it where the
// user moved it), and whether the entry must be cleared as the "&Clear" button clears it
// (after the screen has taken the rule's values).
struct FieldExit {
    EntryControl focus = EntryControl::None;
    bool clearEntry = false;
};

// What the rate information window (TRateInfoForm, "Rate Calculation Information")
// shows of the last fee rate found.
struct RateInfo {
    bool valid = false;
    QString source;  // "Employee", "Employee Class", "Employee Dept" or "Case Billing Rate"
    QString second;  // "Group", "Case Billing Rate" or "Employee"
    QString kind;    // "Fixed Amount" or "Hourly Amount"
    QString code1;   // the first code of the key
    QString code2;   // the second code of the key
    QString rate;    // the rate as "0.00"
};

// Which amount RecalculateAmount computes.
enum class AmountTarget {
    Amount,         // Amount (and, for markup costs, the billable amount from it)
    BillableAmount, // BillableAmount
};

class RateRules {
public:
    RateRules(EntryLookups& lookups, const EntryOptions& options, const EntryHooks& hooks);

    // DetermineFeeRate: the fee rate search above, applied to the screen. For an edited
    // record the new values are asked about first (see askApply). `next` is the control
    // receiving the focus. True when a rate was found and applied.
    bool DetermineFeeRate(EntryScreen& s, EntryControl next);
    // DetermineCostCharge: the cost charge search, when the grouping code of a cost is
    // accepted.
    FieldExit DetermineCostCharge(EntryScreen& s, EntryControl next);
    // RecalculateAmount (fees and costs; trust transactions have no rate).
    void RecalculateAmount(EntryScreen& s, AmountTarget target);

    // Entering Hours, Rate or Amount: remembers the text for the "changed" tests.
    void AmountFieldEntered(EntryScreen& s, EntryControl field);
    // AmountEnter: the exit of Hours or Rate (`sender`), or the entry of Amount.
    FieldExit AmountEnter(EntryScreen& s, EntryControl sender, EntryControl next);
    // AmountExit: leaving Amount.
    void AmountExit(EntryScreen& s);
    // BillableAmountEnter: leaving BillableHours or BillableRate.
    void BillableAmountEnter(EntryScreen& s);
    // RateChange / AmountChange: the "info" button stays only while the text is the rate
    // set by the last calculation, and only for fees.
    void RateChange(EntryScreen& s, const QString& text);

    // The billable box: "&Billable fields" (false for trust transactions, which have
    // none), its "Sa&ve" and its "Cancel".
    bool OptFieldsBitBtnClick(EntryScreen& s);
    void SaveOptFieldsBitBtnClick(EntryScreen& s);
    void ExitOptFieldsBitBtnClick(EntryScreen& s);
    // Hold and No Bill, after the click changed the box (`s.Hold`, `s.NoBill` hold the new
    // states); they exclude each other. Returns the focus (into the billable box when it
    // is showing).
    EntryControl HoldCheckBoxClick(EntryScreen& s);
    EntryControl NoBillCheckBoxClick(EntryScreen& s);

    // A case with status 2 "N": billable hours and amount 0.00, the billable rate
    // reformatted, No Bill checked.
    void applyNoBillCase(EntryScreen& s);
    // LabelWUWD: shown whenever a billable value differs from its actual one or Hold or
    // No Bill is checked.
    void updateWriteUpDownLabel(EntryScreen& s) const;

    // The data of the rate information window.
    const RateInfo& rateInfo() const { return m_info; }

private:
    struct FeeHit;
    bool applyFeeHit(EntryScreen& s, const FeeHit& hit, EntryControl next);
    // No fee rate applies: the rate becomes 0.00 and the amount is recalculated with it.
    void clearFeeRate(EntryScreen& s);
    // The question before new values replace those of an edited record; true to apply.
    bool askApply(EntryScreen& s, double newRate, bool cost, bool fixed, EntryControl next) const;
    // Follows the amount with the billable amount, or warns it was written up or down.
    void followAmount(EntryScreen& s, double oldAmount, double newAmount, const QString& warning) const;
    bool noBill(const EntryScreen& s) const { return s.noBillCase || s.NoBill; }
    QString caseRateCode(EntryScreen& s);

    EntryLookups& m_lookups;
    const EntryOptions& m_options;
    const EntryHooks& m_hooks;
    RateInfo m_info;
};

} // namespace qvw::entry
