// Record layouts of the workstation's batch files and the keys of their empty templates.
//
// A batch is a pair of record files in the data directory: Trin<WSID>.rm with one
// transaction record (resource REMBATCH, 127 bytes) per transaction, and Desc<WSID>.rm
// with the description lines (resource REMBATCHD, 91 bytes), linked by "SequenceNumber".
// Positions count from 1, as in HostLayouts.h, whose Field and FileLayout types these
// tables share; the table-definition resources and the templates are generated from them.
//
// Transaction record (REMBATCH):
//   pos len field             kind
//     1   4 AutoInc           autoincrement (key 0)
//     5   7 ClientCode        text, left-justified
//    12   7 CaseSuffix        text, right-justified
//    19   1 Type              "F" fee, "C" cost, "T" trust
//    20   6 StringTransDate   QV file date; "-1" while a new record is not yet saved
//    26   1 SubType           fee " "; cost "D"/"I"; trust "C"/"D"
//    27   6 StringEntryDate   QV file date
//    33   1 HNDR              "H" hold, "N" no bill, " " neither
//    34   4 GroupingCode      written as 2 characters
//    38   2 Unassigned
//    40   4 EmployeeCode
//    44   4 ActualHours       packed, 2 decimals
//    48   6 ActualAmount      packed, 2 decimals (trust debits stored negated)
//    54   4 BillableEmpCode
//    58   4 BillableHours     packed, 2 decimals
//    62   6 BillableAmount    packed, 2 decimals
//    68   6 Fees              packed, 2 decimals: elapsed seconds of a timed fee
//    74..103 DirectCosts, IndirectCosts, FinanceCharges, SalesTaxes, Retainers (6 each, 0)
//   104   8 SequenceNumber    decimal, right-justified ("%8s")
//   112   1 FixedBillingRate  "F" or " "
//   113   4 SubGroup
//   117   4 TransactionDate   record-manager date
//   121   7 Unassigned2       "+++++++"
//
// Description record (REMBATCHD) is the host's TrDesc.lf record: AutoIncr 1-4,
// SequenceNumber 5-12, SequenceSuffix 13 ("0".."9", "A".."Z"), Description 14-91.
#pragma once

#include "data/HostLayouts.h"
#include "recman/RecordManager.h"

#include <QString>
#include <array>

namespace qvw::layout {

namespace RemBatch {
inline constexpr Field AutoInc{1, 4, Kind::AutoInc, "AutoInc", "AutoInc"};
inline constexpr Field ClientCode{5, 7, Kind::Text, "ClientCode", "ClientCode"};
inline constexpr Field CaseSuffix{12, 7, Kind::Text, "CaseSuffix", "CaseSuffix"};
inline constexpr Field Type{19, 1, Kind::Text, "Type", "Type"};
inline constexpr Field StringTransDate{20, 6, Kind::Date, "StringTransDate", "StringTransDate"};
inline constexpr Field SubType{26, 1, Kind::Text, "SubType", "SubType"};
inline constexpr Field StringEntryDate{27, 6, Kind::Date, "StringEntryDate", "StringEntryDate"};
inline constexpr Field HNDR{33, 1, Kind::Text, "HNDR", "HNDR"};
inline constexpr Field GroupingCode{34, 4, Kind::Text, "GroupingCode", "GroupingCode"};
inline constexpr Field Unassigned{38, 2, Kind::Text, "Unassigned", "Unassigned"};
inline constexpr Field EmployeeCode{40, 4, Kind::Text, "EmployeeCode", "EmployeeCode"};
inline constexpr Field ActualHours{44, 4, Kind::Packed, "ActualHours", "ActualHours", 2};
inline constexpr Field ActualAmount{48, 6, Kind::Packed, "ActualAmount", "ActualAmount", 2};
inline constexpr Field BillableEmpCode{54, 4, Kind::Text, "BillableEmpCode", "BillableEmpCode"};
inline constexpr Field BillableHours{58, 4, Kind::Packed, "BillableHours", "BillableHours", 2};
inline constexpr Field BillableAmount{62, 6, Kind::Packed, "BillableAmount", "BillableAmount", 2};
inline constexpr Field Fees{68, 6, Kind::Packed, "Fees", "Fees", 2};
inline constexpr Field DirectCosts{74, 6, Kind::Packed, "DirectCosts", "DirectCosts", 2};
inline constexpr Field IndirectCosts{80, 6, Kind::Packed, "IndirectCosts", "IndirectCosts", 2};
inline constexpr Field FinanceCharges{86, 6, Kind::Packed, "FinanceCharges", "FinanceCharges", 2};
inline constexpr Field SalesTaxes{92, 6, Kind::Packed, "SalesTaxes", "SalesTaxes", 2};
inline constexpr Field Retainers{98, 6, Kind::Packed, "Retainers", "Retainers", 2};
inline constexpr Field SequenceNumber{104, 8, Kind::Text, "SequenceNumber", "SequenceNumber"};
inline constexpr Field FixedBillingRate{112, 1, Kind::Text, "FixedBillingRate", "FixedBillingRate"};
inline constexpr Field SubGroup{113, 4, Kind::Text, "SubGroup", "SubGroup"};
inline constexpr Field TransactionDate{117, 4, Kind::BtrDate, "TransactionDate", "TransactionDate"};
inline constexpr Field Unassigned2{121, 7, Kind::Text, "Unassigned2", "Unassigned2"};

inline constexpr int RecordLength = 127;

inline constexpr std::array<Field, 27> fields{
    AutoInc, ClientCode, CaseSuffix, Type, StringTransDate, SubType, StringEntryDate, HNDR,
    GroupingCode, Unassigned, EmployeeCode, ActualHours, ActualAmount, BillableEmpCode,
    BillableHours, BillableAmount, Fees, DirectCosts, IndirectCosts, FinanceCharges, SalesTaxes,
    Retainers, SequenceNumber, FixedBillingRate, SubGroup, TransactionDate, Unassigned2};
// The template in the program folder carries the record and its keys.
inline constexpr FileLayout file{"Trin.rm", "", "REMBATCH", RecordLength, fields, fields};

// Key 0: the autoincrement number. The other keys allow duplicates and change with the
// record (an edited transaction may get another employee, date or case):
//   1 SequenceNumber                             the append reads the last number
//   2 EmployeeCode + StringTransDate             one timekeeper's work by date
//   3 ClientCode + CaseSuffix + StringTransDate  one case's work by date
//   4 Type + SubType + EmployeeCode + StringTransDate  print order
// QV file dates sort as text in date order (the year counts from 1980 in two digits).
inline constexpr int PrintIndex = 4;
inline constexpr int KeyCount = 5;
inline constexpr std::array<recman::KeySegment, 11> keys{{
    {0, AutoInc.position, AutoInc.length, false, false, true},
    {1, SequenceNumber.position, SequenceNumber.length, true, true, false},
    {2, EmployeeCode.position, EmployeeCode.length, true, true, false},
    {2, StringTransDate.position, StringTransDate.length, true, true, false},
    {3, ClientCode.position, ClientCode.length, true, true, false},
    {3, CaseSuffix.position, CaseSuffix.length, true, true, false},
    {3, StringTransDate.position, StringTransDate.length, true, true, false},
    {4, Type.position, Type.length, true, true, false},
    {4, SubType.position, SubType.length, true, true, false},
    {4, EmployeeCode.position, EmployeeCode.length, true, true, false},
    {4, StringTransDate.position, StringTransDate.length, true, true, false},
}};
} // namespace RemBatch

// The description record is the host's TrDesc.lf record; one set of names serves both.
namespace RemBatchD {
inline constexpr const Field& AutoIncr = TrDesc::Auto;
inline constexpr const Field& SequenceNumber = TrDesc::SequenceNumber;
inline constexpr const Field& SequenceSuffix = TrDesc::SequenceSuffix;
inline constexpr const Field& Description = TrDesc::Description;

inline constexpr int RecordLength = 91;
inline constexpr int DescriptionLength = 78;

inline constexpr FileLayout file{"Desc.rm", "", "REMBATCHD", RecordLength, TrDesc::fields, TrDesc::fields};

// Key 0: the autoincrement number. Key 1: SequenceNumber + SequenceSuffix; it allows
// duplicates because files cloned from this one (the export log) repeat the pair.
inline constexpr std::array<recman::KeySegment, 3> keys{{
    {0, TrDesc::Auto.position, TrDesc::Auto.length, false, false, true},
    {1, TrDesc::SequenceNumber.position, TrDesc::SequenceNumber.length, true, true, false},
    {1, TrDesc::SequenceSuffix.position, TrDesc::SequenceSuffix.length, true, true, false},
}};
} // namespace RemBatchD

// The record-manager definitions of the two empty batch templates ("Trin.rm", "Desc.rm").
recman::FileDefinition batchFileDefinition();
recman::FileDefinition descFileDefinition();

// Creates the two templates in `dir`, replacing existing ones. Returns the failing status
// (0 on success) and names the file in `failedFile`.
int createBatchTemplates(const QString& dir, QString* failedFile = nullptr);

} // namespace qvw::layout
