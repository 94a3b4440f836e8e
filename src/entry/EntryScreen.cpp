// The entry screen as the rules see it; see EntryScreen.h.
#include "entry/EntryScreen.h"

namespace qvw::entry {

void EntryScreen::rememberAll()
{
    RememberedValues& r = remembered();
    r.EmpCode = EmpCode.trimmed();
    r.EmpName = EmpName.trimmed();
    r.BillEmpCode = BillEmpCode.trimmed();
    r.ClientCode = ClientCode.trimmed();
    r.ClientName = ClientName.trimmed();
    r.CaseSuffix = CaseSuffix.trimmed();
    r.AltId = AltId.trimmed();
    r.GroupCode = GroupCode.trimmed();
    r.Hours = Hours.trimmed();
    r.Rate = Rate.trimmed();
    r.Amount = Amount.trimmed();
    r.BillableHours = BillableHours.trimmed();
    r.BillableRate = BillableRate.trimmed();
    r.BillableAmount = BillableAmount.trimmed();
    // The amount fields' "changed" tests start from the same values.
    hoursOnEnter = Hours;
    rateOnEnter = Rate;
    amountOnEnter = Amount;
}

} // namespace qvw::entry
