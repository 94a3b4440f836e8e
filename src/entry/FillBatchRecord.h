// FillBatchRecord: the transaction record (REMBATCH, data/BatchLayouts.h) as the save
// writes it from the entry screen.
//
//   field              value written
//   ClientCode         ClientCode as typed (not trimmed), left-justified in 7
//   CaseSuffix         CaseSuffix trimmed, right-justified in 7
//   Type, SubType      fee "F"/" ", direct cost "C"/"D", indirect cost "C"/"I",
//                      trust credit "T"/"C", trust debit "T"/"D"
//   StringTransDate    QV file date of the record's "TransactionDate"
//   StringEntryDate    QV file date of the working date
//   HNDR               "H" Hold, else "N" No Bill, else " "
//   GroupingCode       GroupCode left-justified in 2 (two blanks when empty)
//   EmployeeCode       EmpCode left-justified in 4 (four blanks when blank)
//   ActualHours        Hours (0 when blank)
//   ActualAmount       Amount, negated for a trust debit; 0 for a fee while rate and
//                      amount are skipped
//   BillableEmpCode    BillEmpCode left-justified in 4; when blank the employee code
//   BillableHours      BillableHours (0 when blank)
//   BillableAmount     BillableAmount (never negated); 0 for a fee while rate and amount
//                      are skipped
//   Fees, DirectCosts, IndirectCosts, FinanceCharges, SalesTaxes, Retainers   0
//   FixedBillingRate   "F" when the last group-rate hit was a fixed charge, else what the
//                      record had, or " " when it had nothing
//   Unassigned2        "+++++++"
// "AutoInc" is the record manager's, "SequenceNumber" is set by the numbering of the save,
// "TransactionDate" by the date field (bound to it), and "Unassigned" and "SubGroup" are
// never written.
#pragma once

#include "data/HostLayouts.h"
#include "data/TitanTable.h"
#include "entry/EntryScreen.h"
#include "entry/EntryState.h"
#include "entry/EntryTypes.h"

#include <QChar>
#include <QDate>
#include <QString>

namespace qvw::entry {

// The field of `table`'s current record that a layout entry names.
TitanField tableField(TitanTable& table, const layout::Field& f);

// "Type" and "SubType" of a transaction type.
struct TypeLetters {
    QChar type;
    QChar subType;
};
TypeLetters typeLettersOf(TransactionType t);

// "HNDR": "H" hold, otherwise "N" no bill, otherwise " ".
QChar hndrOf(bool hold, bool noBill);

// The QV file date the save writes for a date ("StringTransDate", "StringEntryDate"): for
// every date the date field accepts (1981-2079) it is DateToQVFileDate's.
QString saveFileDate(const QDate& date);

// Writes the fields of the table above into `batch`'s current record, which must be in
// insert or edit state. A value too large for its field raises Abort ("Value exceeds
// allowable range."), leaving the fields written before it changed in the unposted record.
void FillBatchRecord(TitanTable& batch, const EntryState& s, const EntryOptions& options, const QDate& workingDate);

} // namespace qvw::entry
