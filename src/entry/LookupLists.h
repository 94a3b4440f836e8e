// The in-memory lookup lists of the entry, built once at start-up by BuildLookupLists
// (EntryLookups.h) and used until the program ends. All lists are sorted alphabetically
// (letters without regard to case; equal rows in file order) unless said otherwise; case
// suffixes in list rows are left-justified in 7.
//
//   ClientNameList     every client whose status byte (position 385) is below "8"
//   CaseListByClient   client (7), case suffix (7), description line 1 (50), responsible
//                      attorney 1 (4), status 1, status 2, billing rate code (2)
//   CaseListBySuffix   case suffix (7), client (7), then as above
//   CaseListByAltID    alternate ID (20), client (7), case suffix (7), description (50),
//                      status 1, status 2, billing rate code (2); cases with an ID only
//   ClosedCaseList     as CaseListByAltID: with "Hide Closed Cases" on, the cases whose
//                      status 1 is "X" (left out of the three lists above)
//   GroupingCodeList   code (2), description (120), transaction-type letter: code-table
//                      type "G"; GroupingDescList holds description, code, letter
//   NarrativeCodeList  code (3), description (120), letter: type "N"
//   Task/Activity/ExpenseCodeList  code (4), description (120), letter: types "T", "K", "E"
#pragma once

#include "entry/ClientNames.h"
#include "entry/EntryTypes.h"
#include "entry/FixedRows.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace qvw::entry {

// Columns of the case lists.
namespace CaseByClientRow {
inline constexpr RowColumn ClientCode{0, 7};
inline constexpr RowColumn CaseSuffix{7, 7};
inline constexpr RowColumn Description{14, 50};
inline constexpr RowColumn RespAtty1{64, 4};
inline constexpr RowColumn Status1{68, 1};
inline constexpr RowColumn Status2{69, 1};
inline constexpr RowColumn BillRateCode{70, 2};
inline constexpr int Width = 72;
} // namespace CaseByClientRow

namespace CaseBySuffixRow {
inline constexpr RowColumn CaseSuffix{0, 7};
inline constexpr RowColumn ClientCode{7, 7};
inline constexpr RowColumn Description{14, 50};
inline constexpr RowColumn RespAtty1{64, 4};
inline constexpr RowColumn Status1{68, 1};
inline constexpr RowColumn Status2{69, 1};
inline constexpr RowColumn BillRateCode{70, 2};
inline constexpr int Width = 72;
} // namespace CaseBySuffixRow

// CaseListByAltID and ClosedCaseList.
namespace CaseByAltIdRow {
inline constexpr RowColumn AltId{0, 20};
inline constexpr RowColumn ClientCode{20, 7};
inline constexpr RowColumn CaseSuffix{27, 7};
inline constexpr RowColumn Description{34, 50};
inline constexpr RowColumn Status1{84, 1};
inline constexpr RowColumn Status2{85, 1};
inline constexpr RowColumn BillRateCode{86, 2};
inline constexpr int Width = 88;
} // namespace CaseByAltIdRow

// A code list row: code, description (120), transaction-type letter.
struct CodeRowLayout {
    RowColumn Code;
    RowColumn Description;
    RowColumn Letter;
    int Width;
};
inline constexpr CodeRowLayout GroupingCodeRow{{0, 2}, {2, 120}, {122, 1}, 123};
inline constexpr CodeRowLayout GroupingDescRow{{120, 2}, {0, 120}, {122, 1}, 123};
inline constexpr CodeRowLayout NarrativeCodeRow{{0, 3}, {3, 120}, {123, 1}, 124};
inline constexpr CodeRowLayout BillingCodeRow{{0, 4}, {4, 120}, {124, 1}, 125}; // task, activity, expense

// What a case list row holds, whichever list it comes from.
struct CaseListEntry {
    QString clientCode;  // trimmed
    QString caseSuffix;  // trimmed
    QString altId;       // trimmed; empty for the client and suffix lists
    QString description; // trimmed
    QChar status1;
    QChar status2;
    QString billRateCode; // as stored (2 characters)
};

class LookupLists {
public:
    LookupLists();

    ClientNames ClientNameList;
    FixedRows CaseListByClient{CaseByClientRow::Width};
    FixedRows CaseListBySuffix{CaseBySuffixRow::Width};
    FixedRows CaseListByAltID{CaseByAltIdRow::Width};
    FixedRows ClosedCaseList{CaseByAltIdRow::Width};
    FixedRows GroupingCodeList{GroupingCodeRow.Width};
    FixedRows GroupingDescList{GroupingDescRow.Width};
    FixedRows NarrativeCodeList{NarrativeCodeRow.Width};
    FixedRows TaskCodeList{BillingCodeRow.Width};
    FixedRows ActivityCodeList{BillingCodeRow.Width};
    FixedRows ExpenseCodeList{BillingCodeRow.Width};

    void clear();
    void clearCodeLists();
    void clearCaseLists();

    // Adds one case record (439 or 411 bytes) to the case lists; `hideClosed` sends a
    // case with status 1 "X" to ClosedCaseList only.
    void addCase(QByteArrayView record, bool hideClosed);
    // Adds one code-table record (144 bytes) to the list of its type code; other types
    // are ignored.
    void addCode(QByteArrayView record);
    // Sorts the case lists and the code lists.
    void sortCaseLists();
    void sortCodeLists();

    // FindGroupingCode: the first GroupingCodeList row whose code equals `code`
    // left-justified in 2 and whose letter applies to `type`; -1 when none.
    int findGroupingCode(const QString& code, TransactionType type) const;
    // The first GroupingDescList row whose description equals `description`
    // left-justified in 120 and whose letter applies; -1 when none.
    int findGroupingDescription(const QString& description, TransactionType type) const;
    // The grouping codes that apply to a type, in list order (the drop-downs).
    std::vector<int> groupingCodesFor(TransactionType type, bool byDescription) const;

    // The rows of CaseListByClient that belong to `clientCode`, in list order.
    std::vector<int> casesOfClient(const QString& clientCode) const;

    // The first row of `list` (CaseListByAltID or ClosedCaseList) whose trimmed
    // identifier equals the trimmed `altId`, searching from `startRow` when that row
    // matches, else from the start; -1 when none.
    static int findAltId(const FixedRows& list, const QString& altId, int startRow = -1);

    // A row of a case list as an entry.
    static CaseListEntry caseByClientEntry(const FixedRows& list, int row);
    static CaseListEntry caseBySuffixEntry(const FixedRows& list, int row);
    static CaseListEntry caseByAltIdEntry(const FixedRows& list, int row);

    // The name a case row shows for its client: the ClientNameList entry, or
    // "Client name not found  " followed by the code in parentheses when the client is
    // not in the list (with `withCode` false: "Client name not found  " alone).
    QString clientNameForCase(const QString& clientCode, bool withCode) const;
};

} // namespace qvw::entry
