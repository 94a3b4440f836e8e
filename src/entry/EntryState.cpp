// The entry state of the save and the unsaved-changes rules; see EntryState.h.
#include "entry/EntryState.h"

#include "platform/Prompter.h"

namespace qvw::entry {

// Copies only the compared fields. Edits to names, the group description or the narrative-code
// fields never count as changes.
ChangeSnapshot snapshotOf(const EntryState& s)
{
    ChangeSnapshot c;
    c.EmpCode = s.EmpCode;
    c.DateEdit = s.DateEdit;
    c.ClientCode = s.ClientCode;
    c.CaseSuffix = s.CaseSuffix;
    c.AltId = s.AltId;
    c.GroupCode = s.GroupCode;
    c.Description = s.Description;
    c.BillEmpCode = s.BillEmpCode;
    c.Hours = s.Hours;
    c.Rate = s.Rate;
    c.Amount = s.Amount;
    c.BillableHours = s.BillableHours;
    c.BillableRate = s.BillableRate;
    c.BillableAmount = s.BillableAmount;
    c.Time1 = s.Time1;
    c.Time2 = s.Time2;
    c.Hold = s.Hold;
    // A no-bill case checks No Bill by itself.
    c.NoBill = s.NoBill || s.noBillCase;
    return c;
}

void rememberOpenedTransaction(EntryState& s)
{
    s.openedSnapshot = snapshotOf(s);
    s.entryClean = false;
}

bool EntryChanged(const EntryState& s)
{
    // An edited transaction without a snapshot counts as changed, so its typed values are never
    // dropped unasked.
    if (!s.openedSnapshot)
        return true;
    return !(snapshotOf(s) == *s.openedSnapshot);
}

bool hasUnsavedChanges(const EntryState& s)
{
    // A new transaction always counts as unsaved. Callers ask only while the screen is not
    // entryClean.
    if (!s.editing)
        return true;
    // When timing was declined, the transaction's saved seconds were cleared, so it must be
    // written even with no visible edit.
    return s.declinedTiming || EntryChanged(s);
}

bool ConfirmDiscardChanges(const EntryState& s)
{
    if (!hasUnsavedChanges(s))
        return true;
    // Only Yes allows the discard. No, Help or closing the dialog all return false and keep the
    // record.
    return showMessage(MsgKind::Confirmation, QStringLiteral("Cancel changes to the current record?"),
                       BtnYes | BtnNo | BtnHelp)
        == BtnYes;
}

EntryControl focusByMode(const EntryState& s, EntryMode mode)
{
    // Only ClientName and AltId are checked for focusability. ClientCode and CaseSuffix are
    // returned as they are.
    const EntryControl target = firstCaseSelectionField(mode);
    if (target == EntryControl::ClientName && !s.clientNameCanFocus)
        return EntryControl::None;
    if (target == EntryControl::AltId && !s.altIdCanFocus)
        return EntryControl::None;
    return target;
}

} // namespace qvw::entry
