// The vocabulary the entry rules share with the entry screen: transaction types, the
// ways of selecting a case, the screen's controls (so a rule can say where the focus
// goes), the code text forms of keys and lists, and the grouping-code requirement.
//
// Codes are trimmed first and then placed: client codes left-justified in 7, case
// suffixes right-justified in 7 (left-justified in the in-memory lists), employee codes
// left-justified in 4, grouping codes left-justified in 2.
#pragma once

#include <QChar>
#include <QString>

namespace qvw::entry {

// The type selector's tag.
enum class TransactionType {
    Fee = 1,          // "F"
    DirectCost = 2,   // "C" with sub-type "D"
    IndirectCost = 3, // "C"
    TrustCredit = 4,  // "T"
    TrustDebit = 5,   // "T" with sub-type "D"
};

bool isFee(TransactionType t);
bool isCost(TransactionType t);  // direct or indirect cost
bool isTrust(TransactionType t); // trust credit or debit
// The transaction-type letter of the code tables: fee "F", direct cost "D", indirect cost
// "I", trust "T".
QChar typeLetter(TransactionType t);
// A code-table entry applies to a type when its letter is the type's letter or "X".
bool letterApplies(QChar letter, TransactionType t);

// "Select Case By . . .": which fields choose the case.
enum class EntryMode {
    ClientCodeCaseSuffix = 1, // "Client &Code/Case Suffix" (Select1)
    ClientNameCaseSuffix = 2, // "Client &Name/Case Suffix" (Select2)
    CaseSuffixOnly = 3,       // "Case &Suffix only" (Select3)
    AlternateIdentifier = 4,  // "&Alternate Identifier" (Select4)
};
// "1".."4"; anything else is mode 1.
EntryMode entryModeFromSetting(const QString& value);

// The controls of the entry screen a rule may name (the control receiving the focus, the
// field the focus must go to).
enum class EntryControl {
    None,                // no control: the focus moves on as the user asked
    MainWindow,          // the main window itself (start-up, the save keys)
    EmpCode,
    EmpName,
    DateEdit,
    ClientCode,
    ClientName,
    CaseSuffix,
    AltId,
    GroupCode,
    GroupDescription,
    Task,
    Activity,
    Expense,
    Hours,
    Rate,
    Amount,
    Description,
    SaveBitBtn,          // "&Save"
    ClearBitBtn,         // "&Clear"
    ExitBitBtn,          // "E&xit"
    HelpBitBtn,          // Help
    ShowBatchBitBtn,     // "&View Batch"
    OptFieldsBitBtn,     // "&Billable fields"
    BillEmpCode,
    BillEmpName,
    HoldCheckBox,
    NoBillCheckBox,
    BillableHours,
    BillableRate,
    BillableAmount,
    SaveOptFieldsBitBtn, // the billable box's "Sa&ve"
    Other,               // any other control
};

// Which of the four case-selection fields are tab stops in a mode.
struct CaseSelectionStops {
    bool ClientCode = false;
    bool CaseSuffix = false;
    bool ClientName = false;
    bool AltId = false;
};
CaseSelectionStops caseSelectionStops(EntryMode mode);
// The first case-selection field of a mode: ClientCode, ClientName, CaseSuffix or AltId.
EntryControl firstCaseSelectionField(EntryMode mode);

// Code text forms (trimmed first; a longer text is cut to the width).
QString leftJustified(const QString& text, int width);
QString rightJustified(const QString& text, int width);
QString clientCodeText(const QString& code);   // left-justified in 7
QString caseSuffixText(const QString& suffix); // right-justified in 7
QString employeeCodeText(const QString& code); // left-justified in 4
QString groupCodeText(const QString& code);    // left-justified in 2

// The grouping-code requirement of a type from "GroupsReq" (three letters for fees,
// costs, trust): the Fees letter for a fee, the Costs letter for a direct cost and the
// Trust letter for an indirect cost; trust credits and debits have none (a blank).
// 'R' required (blanks not allowed), 'Y' required if not blank, 'N' not required.
QChar groupRequirementFor(const QString& groupsReq, TransactionType t);

} // namespace qvw::entry
