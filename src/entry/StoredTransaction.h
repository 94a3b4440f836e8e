// A stored transaction of the batch taken back into the entry screen (the filling of the
// fields that EnableEditing does): the type from "Type" and "SubType"; the employee,
// billable employee, client, case, alternate identifier and grouping code as stored,
// with their names and the case's description, status marks and billing rate code looked
// up quietly in the validation files while validation is on; hours, amount and their
// billable twins (a trust debit's amount shown positive again), the rates worked out
// from them; Hold and No Bill from "HNDR"; the fixed-charge mark; the description as
// stored (narrative codes and any billing-code prefix included).
//
// Nothing is asked and nothing is shown: what cannot be found stays empty, as it was
// when the transaction was saved without it.
#pragma once

#include "data/TitanTable.h"
#include "entry/EntryState.h"

#include <QString>

namespace qvw::entry {

class EntryLookups;

// The transaction type of "Type" and "SubType" ("F" fee; "C" direct cost for "D", else
// indirect; "T" trust debit for "D", else credit).
TransactionType typeOfRecord(const QString& type, const QString& subType);

// The rate shown for an amount over hours (or units): the amount divided by them, 0 when
// there are none.
double rateOf(double amount, double hours);

// Fills `s` from `record` and its stored `description`. `lookups` may be null (no lists
// built); `validating` is the Validate option. The date field is the caller's (it is
// bound to the record): once it shows the date, the caller takes the opened snapshot
// (rememberOpenedTransaction). Takes the edited set of remembered values.
void loadStoredTransaction(const TableRecord& record, const QString& description, EntryState& s,
                           EntryLookups* lookups, bool validating);

} // namespace qvw::entry
