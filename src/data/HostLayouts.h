// Record layouts of the host's files and the host file list.
//
// Every byte of a host record has a name here, so the rest of the program reads records
// by name (qvw::layout::YCase::Status1) and the table-definition resources are generated
// from the same tables. Positions count from 1 and include the 4-byte autoincrement
// number every record starts with. `name` is the field's name in the named structure of
// the record-file layer (empty where the file has none); `resourceName` is the name the
// same bytes carry in the table-definition resource (empty where the file has none).
//
// Each file namespace holds its fields as constants, `fields` (every field in record
// order, the named structure) and `file`, the FileLayout that ties them to the file name,
// structure code, resource and record length. FileLayout::resourceFields is the
// resource's view of the record: the same as `fields` except for YClient (whose resource
// sees 385-390 as one field) and empty for files without a resource.
//
// Texts are blank-padded; client codes left-justified in 7, case suffixes right-justified
// in 7. The read helpers at the end take a record buffer (TDynCharArr, a QByteArray) and
// never read outside it.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qvw::layout {

enum class Kind {
    AutoInc, // 4-byte autoincrement number (key 0 of every file)
    Text,    // blank-padded text
    Packed,  // packed decimal with `decimals` implied places
    Date,    // QV file date: six ASCII digits YYMMDD, year minus 1980
    BtrDate, // the record manager's 4-byte DATE (day, month, 16-bit year)
};

struct Field {
    int position = 0;                 // first byte, counted from 1
    int length = 0;                   // bytes
    Kind kind = Kind::Text;
    const char* name = "";            // structure field name ("" when none)
    const char* resourceName = "";    // resource field name ("" when none)
    int decimals = 0;                 // packed decimals only

    constexpr int offset() const { return position - 1; } // counted from 0
    constexpr int end() const { return position + length; } // first byte after the field
};

struct FileLayout {
    const char* fileName;      // "YCase.lf"
    const char* code;          // structure code ("CA"); "" when none
    const char* resourceName;  // table-definition resource ("YCASE"); "" when none
    int recordLength;          // bytes, including the autoincrement number
    std::span<const Field> fields;
    std::span<const Field> resourceFields;
};

namespace detail {
template <std::size_t A, std::size_t B>
constexpr std::array<Field, A + B> join(const std::array<Field, A>& a, const std::array<Field, B>& b)
{
    std::array<Field, A + B> out{};
    for (std::size_t i = 0; i < A; ++i)
        out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i)
        out[A + i] = b[i];
    return out;
}
} // namespace detail

// ---------------------------------------------------------------------------------------
// YClient.lf (code CL, 393 bytes)
namespace YClient {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", "AutoIncrement"};
inline constexpr Field Code{5, 7, Kind::Text, "Code", "Client Code"};
inline constexpr Field CapLastName{12, 6, Kind::Text, "CapLastName", "First 6 Last Name"};
inline constexpr Field FirstName{18, 30, Kind::Text, "FirstName", "Client First Name"};
inline constexpr Field LastName{48, 40, Kind::Text, "LastName", "Client Last Name"};
inline constexpr Field SecondNameLine{88, 60, Kind::Text, "SecondNameLine", "Second Name Line"};
inline constexpr Field AddLine1{148, 60, Kind::Text, "AddLine1", "Address Line 1"};
inline constexpr Field AddLine2{208, 60, Kind::Text, "AddLine2", "Address Line 2"};
inline constexpr Field City{268, 30, Kind::Text, "City", "City"};
inline constexpr Field StateZip{298, 30, Kind::Text, "StateZip", "State Zip Country"};
inline constexpr Field Phone1{328, 20, Kind::Text, "Phone1", "Phone 1"};
inline constexpr Field Phone2{348, 20, Kind::Text, "Phone2", "Phone 2"};
inline constexpr Field OfficeCode{368, 2, Kind::Text, "OfficeCode", "Office Code"};
inline constexpr Field CCACode{370, 4, Kind::Text, "CCACode", "CCA"};
inline constexpr Field Type1Code{374, 2, Kind::Text, "Type1Code", "Client Type 1"};
inline constexpr Field Type2Code{376, 2, Kind::Text, "Type2Code", "Client Type 2"};
inline constexpr Field BillRateCode{378, 2, Kind::Text, "BillRateCode", "Billing Rate Code"};
inline constexpr Field SalesTax{380, 1, Kind::Text, "SalesTax", "Sales Tax"};
inline constexpr Field FinanceCharge{381, 1, Kind::Text, "FinanceCharge", "Finance Charge"};
inline constexpr Field AltBillFmtCode{382, 3, Kind::Text, "AltBillFmtCode", "Alt Billing Format"};
// The resource sees 385-390 as one field "Unassigned"; the structure splits off Active.
inline constexpr Field Active{385, 1, Kind::Text, "Active", ""};
inline constexpr Field Unassigned{386, 5, Kind::Text, "Unassigned", ""};
inline constexpr Field ResourceUnassigned{385, 6, Kind::Text, "", "Unassigned"};
inline constexpr Field Threshhold{391, 3, Kind::Packed, "Threshhold", "Threshhold", 0};

inline constexpr std::array<Field, 23> fields{
    Auto, Code, CapLastName, FirstName, LastName, SecondNameLine, AddLine1, AddLine2,
    City, StateZip, Phone1, Phone2, OfficeCode, CCACode, Type1Code, Type2Code,
    BillRateCode, SalesTax, FinanceCharge, AltBillFmtCode, Active, Unassigned, Threshhold};
inline constexpr std::array<Field, 22> resourceFields{
    Auto, Code, CapLastName, FirstName, LastName, SecondNameLine, AddLine1, AddLine2,
    City, StateZip, Phone1, Phone2, OfficeCode, CCACode, Type1Code, Type2Code,
    BillRateCode, SalesTax, FinanceCharge, AltBillFmtCode, ResourceUnassigned, Threshhold};
inline constexpr FileLayout file{"YClient.lf", "CL", "YCLIENT", 393, fields, resourceFields};
} // namespace YClient

// ---------------------------------------------------------------------------------------
// YCase.lf (code CA, 439 bytes)
namespace YCase {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", "AutoIncrement"};
inline constexpr Field ClientCode{5, 7, Kind::Text, "ClientCode", "Client Code"};
inline constexpr Field CaseSuffix{12, 7, Kind::Text, "CaseSuffix", "Case Suffix"}; // right-justified
inline constexpr Field AltID{19, 20, Kind::Text, "AltID", "Alternate ID"};
inline constexpr Field AltFmt{39, 3, Kind::Text, "AltFmt", "Alt Billing Format"};
inline constexpr Field DescLine1{42, 50, Kind::Text, "DescLine1", "Description Line 1"};
inline constexpr Field RespAtty1{92, 4, Kind::Text, "RespAtty1", "Resp Atty 1"};
inline constexpr Field RespAtty2{96, 4, Kind::Text, "RespAtty2", "Resp Atty 2"};
inline constexpr Field RespAtty3{100, 4, Kind::Text, "RespAtty3", "Resp Atty 3"};
inline constexpr Field DeptCode{104, 2, Kind::Text, "DeptCode", "Department Code"};
inline constexpr Field Type1Code{106, 2, Kind::Text, "Type1Code", "Case Type 1"};
inline constexpr Field Type2Code{108, 2, Kind::Text, "Type2Code", "Case Type 2"};
inline constexpr Field Type3Code{110, 2, Kind::Text, "Type3Code", "Case Type 3"};
inline constexpr Field SalesTax{112, 1, Kind::Text, "SalesTax", "Sales Tax"};
inline constexpr Field FinanceCharge{113, 1, Kind::Text, "FinanceCharge", "Finance Charge"};
inline constexpr Field MsgCode{114, 2, Kind::Text, "MsgCode", "Statement Msg Code"};
inline constexpr Field FeeBCC{116, 1, Kind::Text, "FeeBCC", "Fee BCC"};
inline constexpr Field CostBCC{117, 1, Kind::Text, "CostBCC", "Cost BCC"};
inline constexpr Field Status1{118, 1, Kind::Text, "Status1", "Case Status 1"};
inline constexpr Field Status2{119, 1, Kind::Text, "Status2", "Case Status 2"};
inline constexpr Field BillRateCode{120, 2, Kind::Text, "BillRateCode", "Billing Rate Code"};
inline constexpr Field RTCode{122, 1, Kind::Text, "RTCode", "Ret Transfer Code"};
inline constexpr Field LeftJustCaseSfx{123, 7, Kind::Text, "LeftJustCaseSfx", "LeftJustCaseSuffix"};
inline constexpr Field First10LastName{130, 10, Kind::Text, "First10LastName", "First 10 Client Last"};
inline constexpr Field CCACode{140, 4, Kind::Text, "CCACode", "Client Coord Atty"};
inline constexpr Field Threshhold{144, 3, Kind::Packed, "Threshhold", "Threshhold", 0};
inline constexpr Field FeeBudget{147, 6, Kind::Packed, "FeeBudget", "Fee Budget $", 2};
inline constexpr Field CostBudget{153, 6, Kind::Packed, "CostBudget", "Cost Budget $", 2};
inline constexpr Field RetainerMin{159, 4, Kind::Packed, "RetainerMin", "Retainer Min $", 0};
inline constexpr Field DateOpened{163, 6, Kind::Date, "DateOpened", "Date Opened"};
inline constexpr Field DateLastUpdate{169, 6, Kind::Date, "DateLastUpdate", "Date Last Update"};
inline constexpr Field DateLastPmt{175, 6, Kind::Date, "DateLastPmt", "Date Last Payment"};
inline constexpr Field DateClosed{181, 6, Kind::Date, "DateClosed", "Date Closed"};

// The 35 case-to-date money totals, six bytes each from position 187 on.
inline constexpr int CTDCount = 35;
inline constexpr std::array<Field, CTDCount> CTD{{
    {187, 6, Kind::Packed, "CTD", "CTD act fees", 2},
    {193, 6, Kind::Packed, "CTD", "CTD fee wd", 2},
    {199, 6, Kind::Packed, "CTD", "CTD fee wu", 2},
    {205, 6, Kind::Packed, "CTD", "CTD dir cost", 2},
    {211, 6, Kind::Packed, "CTD", "CTD dir cost wd", 2},
    {217, 6, Kind::Packed, "CTD", "CTD dir cost wu", 2},
    {223, 6, Kind::Packed, "CTD", "CTD indirect cost", 2},
    {229, 6, Kind::Packed, "CTD", "CTD indirect cost wd", 2},
    {235, 6, Kind::Packed, "CTD", "CTD Indirect cost wu", 2},
    {241, 6, Kind::Packed, "CTD", "CTD fee billings", 2},
    {247, 6, Kind::Packed, "CTD", "CTD DC Billings", 2},
    {253, 6, Kind::Packed, "CTD", "CTD IC Billings", 2},
    {259, 6, Kind::Packed, "CTD", "CTD fc billings", 2},
    {265, 6, Kind::Packed, "CTD", "CTD st billings", 2},
    {271, 6, Kind::Packed, "CTD", "CTD ret billings", 2},
    {277, 6, Kind::Packed, "CTD", "CTD fee payments", 2},
    {283, 6, Kind::Packed, "CTD", "CTD DC Payments", 2},
    {289, 6, Kind::Packed, "CTD", "CTD IC Payments", 2},
    {295, 6, Kind::Packed, "CTD", "CTD FC Payments", 2},
    {301, 6, Kind::Packed, "CTD", "CTD ST Payments", 2},
    {307, 6, Kind::Packed, "CTDRetPmts", "CTD Ret Payments", 2},
    {313, 6, Kind::Packed, "CTD", "CTD fee adjustments", 2},
    {319, 6, Kind::Packed, "CTD", "CTD DC Adjustments", 2},
    {325, 6, Kind::Packed, "CTD", "CTD IC Adjustments", 2},
    {331, 6, Kind::Packed, "CTD", "CTD FC Adjustments", 2},
    {337, 6, Kind::Packed, "CTD", "CTD ST Adjustments", 2},
    {343, 6, Kind::Packed, "CTD", "CTD Ret Adjustments", 2},
    {349, 6, Kind::Packed, "CTD", "CTD fee Transfers", 2},
    {355, 6, Kind::Packed, "CTD", "CTD DC Transfers", 2},
    {361, 6, Kind::Packed, "CTD", "CTD IC Transfers", 2},
    {367, 6, Kind::Packed, "CTD", "CTD FC Transfers", 2},
    {373, 6, Kind::Packed, "CTD", "CTD ST Transfers", 2},
    {379, 6, Kind::Packed, "CTDRetTrans", "CTD Ret Transfers", 2},
    {385, 6, Kind::Packed, "CTD", "CTD Trust Debits", 2},
    {391, 6, Kind::Packed, "CTD", "CTD Trust Credits", 2},
}};
// Indexes into CTD, for the totals the inquiry views read by meaning.
enum CTDIndex : int {
    CtdActFees = 0, CtdFeeWd, CtdFeeWu, CtdDirCost, CtdDirCostWd, CtdDirCostWu,
    CtdIndirectCost, CtdIndirectCostWd, CtdIndirectCostWu,
    CtdFeeBillings, CtdDCBillings, CtdICBillings, CtdFCBillings, CtdSTBillings, CtdRetBillings,
    CtdFeePayments, CtdDCPayments, CtdICPayments, CtdFCPayments, CtdSTPayments, CtdRetPayments,
    CtdFeeAdjustments, CtdDCAdjustments, CtdICAdjustments, CtdFCAdjustments, CtdSTAdjustments,
    CtdRetAdjustments,
    CtdFeeTransfers, CtdDCTransfers, CtdICTransfers, CtdFCTransfers, CtdSTTransfers, CtdRetTransfers,
    CtdTrustDebits, CtdTrustCredits,
};
inline constexpr const Field& CTDRetPmts = CTD[CtdRetPayments];
inline constexpr const Field& CTDRetTrans = CTD[CtdRetTransfers];

inline constexpr Field CTDFeeHours{397, 5, Kind::Packed, "CTD", "CTD fee hours", 2};
inline constexpr Field CTDFeeWdHours{402, 5, Kind::Packed, "CTD", "CTD fee wd hours", 2};
inline constexpr Field CTDFeeWuHours{407, 5, Kind::Packed, "CTD", "CTD fee wu hours", 2};
inline constexpr Field LeftCaseClient{412, 14, Kind::Text, "LeftCaseClient", "CaseClient"};
inline constexpr Field RightCaseClient{426, 14, Kind::Text, "RightCaseClient", "RJCaseClient"};

inline constexpr std::array<Field, 33> headFields{
    Auto, ClientCode, CaseSuffix, AltID, AltFmt, DescLine1, RespAtty1, RespAtty2, RespAtty3,
    DeptCode, Type1Code, Type2Code, Type3Code, SalesTax, FinanceCharge, MsgCode, FeeBCC,
    CostBCC, Status1, Status2, BillRateCode, RTCode, LeftJustCaseSfx, First10LastName,
    CCACode, Threshhold, FeeBudget, CostBudget, RetainerMin, DateOpened, DateLastUpdate,
    DateLastPmt, DateClosed};
inline constexpr std::array<Field, 5> tailFields{CTDFeeHours, CTDFeeWdHours, CTDFeeWuHours,
                                                 LeftCaseClient, RightCaseClient};
inline constexpr auto fields = detail::join(detail::join(headFields, CTD), tailFields);
inline constexpr FileLayout file{"YCase.lf", "CA", "YCASE", 439, fields, fields};
} // namespace YCase

// ---------------------------------------------------------------------------------------
// YEmpl.lf (code EM, 74 bytes; read by position only)
namespace YEmpl {
inline constexpr Field AutoIncrement{1, 4, Kind::AutoInc, "", "AutoIncrement"};
inline constexpr Field EmployeeCode{5, 4, Kind::Text, "", "Employee Code"};
inline constexpr Field CapLastName{9, 3, Kind::Text, "", "CAP Last Name"};
inline constexpr Field FirstName{12, 15, Kind::Text, "", "Employee First Name"};
inline constexpr Field LastName{27, 20, Kind::Text, "", "Employee Last Name"};
inline constexpr Field Dept{47, 2, Kind::Text, "", "Employee Dept"};
inline constexpr Field EmpClass{49, 2, Kind::Text, "", "Employee Class"};
inline constexpr Field StringHireDate{51, 6, Kind::Date, "", "String Hire Date"};
inline constexpr Field BudgetDollars{57, 5, Kind::Packed, "", "Budget $", 0};
inline constexpr Field BudgetHours{62, 3, Kind::Packed, "", "Budget Hours", 0};
inline constexpr Field BtrieveHireDate{65, 4, Kind::BtrDate, "", "Btrieve Hire Date"};
inline constexpr Field Unassigned{69, 6, Kind::Text, "", "Unassigned"};

inline constexpr std::array<Field, 12> fields{AutoIncrement, EmployeeCode, CapLastName, FirstName,
                                              LastName, Dept, EmpClass, StringHireDate,
                                              BudgetDollars, BudgetHours, BtrieveHireDate, Unassigned};
inline constexpr FileLayout file{"YEmpl.lf", "EM", "EMP", 74, fields, fields};
} // namespace YEmpl

// ---------------------------------------------------------------------------------------
// YTable.lf (code TB, 144 bytes; read by position only). One file holds several code
// tables told apart by the type code; key 3 runs over type code, transaction type, code.
namespace YTable {
inline constexpr Field AutoIncrement{1, 4, Kind::AutoInc, "", "auto"};
inline constexpr Field TypeCode{5, 1, Kind::Text, "", "type code"};
inline constexpr Field TransactionType{6, 1, Kind::Text, "", "transaction type"};
inline constexpr Field Code{7, 4, Kind::Text, "", "code"};
inline constexpr Field StmtGroupFunction{11, 1, Kind::Text, "", "stmt group function"};
inline constexpr Field Description{12, 120, Kind::Text, "", "Description"};
inline constexpr Field Unassigned{132, 13, Kind::Text, "", "unassigned"};

inline constexpr std::array<Field, 7> fields{AutoIncrement, TypeCode, TransactionType, Code,
                                             StmtGroupFunction, Description, Unassigned};
inline constexpr FileLayout file{"YTable.lf", "TB", "SIMPLE", 144, fields, fields};
} // namespace YTable

// ---------------------------------------------------------------------------------------
// Cdesc.lf (code CD, 70 bytes): further description lines of a case.
namespace Cdesc {
inline constexpr Field AutoIncrement{1, 4, Kind::AutoInc, "", "autoincrement"};
inline constexpr Field ClientCode{5, 7, Kind::Text, "", "ClientCode"};
inline constexpr Field CaseSuffix{12, 7, Kind::Text, "", "CaseSuffix"};
inline constexpr Field DescNum{19, 2, Kind::Text, "", "DescNum"};
inline constexpr Field Descr{21, 50, Kind::Text, "", "Descr"};

inline constexpr std::array<Field, 5> fields{AutoIncrement, ClientCode, CaseSuffix, DescNum, Descr};
inline constexpr FileLayout file{"Cdesc.lf", "CD", "CASEDESC", 70, fields, fields};
} // namespace Cdesc

// ---------------------------------------------------------------------------------------
// Bill.lf (code BI, 86 bytes); HBill.lf has the same record and no code.
namespace Bill {
inline constexpr Field AutoInc{1, 4, Kind::AutoInc, "", "AutoInc"};
inline constexpr Field ClientCode{5, 7, Kind::Text, "", "Client Code"};
inline constexpr Field CaseSuffix{12, 7, Kind::Text, "", "Case Suffix"};
inline constexpr Field Type{19, 1, Kind::Text, "", "Type"};
inline constexpr Field TransactionDate{20, 6, Kind::Date, "", "Transaction Date"};
inline constexpr Field SysCutDate{26, 6, Kind::Date, "", "Sys\\Cut Date"};
inline constexpr Field Status{32, 1, Kind::Text, "", "Status"};
inline constexpr Field GroupFrozen{33, 2, Kind::Text, "", "Group\\Frozen"};
inline constexpr Field Fees{35, 6, Kind::Packed, "", "Fees", 2};
inline constexpr Field DirectCosts{41, 6, Kind::Packed, "", "Direct Costs", 2};
inline constexpr Field IndirectCosts{47, 6, Kind::Packed, "", "Indirect Costs", 2};
inline constexpr Field FinanceCharges{53, 6, Kind::Packed, "", "Finance Charges", 2};
inline constexpr Field SalesTax{59, 6, Kind::Packed, "", "Sales Tax", 2};
inline constexpr Field Retainer{65, 6, Kind::Packed, "", "Retainer", 2};
inline constexpr Field InvoiceNumber{71, 8, Kind::Text, "", "Invoice Number"};
inline constexpr Field SequenceNumber{79, 8, Kind::Text, "", "Sequence Number"};

inline constexpr std::array<Field, 16> fields{AutoInc, ClientCode, CaseSuffix, Type, TransactionDate,
                                              SysCutDate, Status, GroupFrozen, Fees, DirectCosts,
                                              IndirectCosts, FinanceCharges, SalesTax, Retainer,
                                              InvoiceNumber, SequenceNumber};
inline constexpr FileLayout file{"Bill.lf", "BI", "BILLS", 86, fields, fields};
} // namespace Bill

namespace HBill {
inline constexpr FileLayout file{"HBill.lf", "", "BILLS", 86, Bill::fields, Bill::fields};
} // namespace HBill

// ---------------------------------------------------------------------------------------
// Fee.lf and HFee.lf (codes FE and HF, 80 bytes, one layout). Key 1 is the fee key:
// client + case + transaction type.
namespace Fee {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", ""};
inline constexpr Field ClientCode{5, 7, Kind::Text, "ClientCode", ""};
inline constexpr Field CaseSuffix{12, 7, Kind::Text, "CaseSuffix", ""};
inline constexpr Field TrType{19, 1, Kind::Text, "TrType", ""};
inline constexpr Field TrDate{20, 6, Kind::Date, "TrDate", ""};
inline constexpr Field SubType{26, 1, Kind::Text, "SubType", ""};
inline constexpr Field ActEmp{27, 4, Kind::Text, "ActEmp", ""};
inline constexpr Field EntryDate{31, 6, Kind::Date, "EntryDate", ""};
inline constexpr Field HNDR{37, 1, Kind::Text, "HNDR", ""};
inline constexpr Field GroupCode{38, 2, Kind::Text, "GroupCode", ""};
inline constexpr Field FixedFee{40, 1, Kind::Text, "FixedFee", ""};
inline constexpr Field ActHrs{41, 4, Kind::Packed, "ActHrs", "", 2};
inline constexpr Field ActAmt{45, 6, Kind::Packed, "ActAmt", "", 2};
inline constexpr Field BilEmp{51, 4, Kind::Text, "BilEmp", ""};
inline constexpr Field BilHrs{55, 4, Kind::Packed, "BilHrs", "", 2};
inline constexpr Field BilAmt{59, 6, Kind::Packed, "BilAmt", "", 2};
inline constexpr Field Invoice{65, 8, Kind::Text, "Invoice", ""};
inline constexpr Field Sequence{73, 8, Kind::Text, "Sequence", ""};

inline constexpr std::array<Field, 18> fields{Auto, ClientCode, CaseSuffix, TrType, TrDate, SubType,
                                              ActEmp, EntryDate, HNDR, GroupCode, FixedFee, ActHrs,
                                              ActAmt, BilEmp, BilHrs, BilAmt, Invoice, Sequence};
inline constexpr FileLayout file{"Fee.lf", "FE", "", 80, fields, {}};
// The index of each field in the named structure (its place in `fields`).
enum Index : int {
    IxAuto = 0, IxClientCode, IxCaseSuffix, IxTrType, IxTrDate, IxSubType, IxActEmp, IxEntryDate,
    IxHNDR, IxGroupCode, IxFixedFee, IxActHrs, IxActAmt, IxBilEmp, IxBilHrs, IxBilAmt, IxInvoice,
    IxSequence,
};
} // namespace Fee

namespace HFee {
inline constexpr FileLayout file{"HFee.lf", "HF", "", 80, Fee::fields, {}};
} // namespace HFee

// ---------------------------------------------------------------------------------------
// CaseAddr.lf (code AD, 359 bytes): case addresses, keyed by the 14-character case key.
namespace CaseAddr {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", ""};
inline constexpr Field Code{5, 14, Kind::Text, "Code", ""};
inline constexpr Field AddressType{19, 1, Kind::Text, "AddressType", ""};
inline constexpr Field FullName{20, 60, Kind::Text, "FullName", ""};
inline constexpr Field SecondNameLine{80, 60, Kind::Text, "SecondNameLine", ""};
inline constexpr Field AddLine1{140, 60, Kind::Text, "AddLine1", ""};
inline constexpr Field AddLine2{200, 60, Kind::Text, "AddLine2", ""};
inline constexpr Field City{260, 30, Kind::Text, "City", ""};
inline constexpr Field StateZip{290, 30, Kind::Text, "StateZip", ""};
inline constexpr Field Phone1{320, 20, Kind::Text, "Phone1", ""};
inline constexpr Field Phone2{340, 20, Kind::Text, "Phone2", ""};

inline constexpr std::array<Field, 11> fields{Auto, Code, AddressType, FullName, SecondNameLine,
                                              AddLine1, AddLine2, City, StateZip, Phone1, Phone2};
inline constexpr FileLayout file{"CaseAddr.lf", "AD", "", 359, fields, {}};
} // namespace CaseAddr

// ---------------------------------------------------------------------------------------
// Cal.lf (code DC, 779 bytes). Key 2: employee left-justified in 4, then the QV file date.
namespace Cal {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", ""};
inline constexpr Field Client{5, 7, Kind::Text, "Client", ""};
inline constexpr Field Case{12, 7, Kind::Text, "Case", ""};
inline constexpr Field Atty{19, 4, Kind::Text, "Atty", ""};
inline constexpr Field Date{23, 6, Kind::Date, "Date", ""};
inline constexpr Field Time{29, 4, Kind::Text, "Time", ""};
inline constexpr Field JoinPrefix{33, 8, Kind::Text, "JoinPrefix", ""};
inline constexpr Field JoinSuffix{41, 5, Kind::Text, "JoinSuffix", ""};
inline constexpr Field ItemCode1{46, 2, Kind::Text, "ItemCode1", ""};
inline constexpr Field ItemCode2{48, 2, Kind::Text, "ItemCode2", ""};
inline constexpr Field PlaceCode{50, 2, Kind::Text, "PlaceCode", ""};
inline constexpr Field LastEntry{52, 6, Kind::Date, "LastEntry", ""};
inline constexpr Field ItemDesc{58, 492, Kind::Text, "ItemDesc", ""};
inline constexpr Field PlaceName{550, 60, Kind::Text, "PlaceName", ""};
inline constexpr Field ItemNote{610, 60, Kind::Text, "ItemNote", ""};
inline constexpr Field OppAtty{670, 60, Kind::Text, "OppAtty", ""};
inline constexpr Field Time2{730, 4, Kind::Text, "Time2", ""};
inline constexpr Field Unused{734, 46, Kind::Text, "Unused", ""};

inline constexpr std::array<Field, 18> fields{Auto, Client, Case, Atty, Date, Time, JoinPrefix,
                                              JoinSuffix, ItemCode1, ItemCode2, PlaceCode, LastEntry,
                                              ItemDesc, PlaceName, ItemNote, OppAtty, Time2, Unused};
inline constexpr FileLayout file{"Cal.lf", "DC", "", 779, fields, {}};
} // namespace Cal

// ---------------------------------------------------------------------------------------
// TrDesc.lf (code TD, 91 bytes): one description line; the same record as the
// workstation's description file (resource REMBATCHD).
namespace TrDesc {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", "AutoIncr"};
inline constexpr Field SequenceNumber{5, 8, Kind::Text, "SequenceNumber", "SequenceNumber"};
inline constexpr Field SequenceSuffix{13, 1, Kind::Text, "SequenceSuffix", "SequenceSuffix"};
inline constexpr Field Description{14, 78, Kind::Text, "Description", "Description"};

inline constexpr std::array<Field, 4> fields{Auto, SequenceNumber, SequenceSuffix, Description};
inline constexpr FileLayout file{"TrDesc.lf", "TD", "REMBATCHD", 91, fields, fields};
} // namespace TrDesc

// ---------------------------------------------------------------------------------------
// Files known only by their record length.
namespace FSplit { inline constexpr FileLayout file{"FSplit.lf", "FS", "", 40, {}, {}}; }
namespace TSC { inline constexpr FileLayout file{"TSC.lc", "SC", "", 2404, {}, {}}; }
namespace Sysop { inline constexpr FileLayout file{"Sysop.lc", "SO", "", 504, {}, {}}; }
namespace Conflict { inline constexpr FileLayout file{"Conflict.lc", "CF", "", 178, {}, {}}; }

// Every layout above, for lookups and for generating the table definitions.
inline constexpr std::array<const FileLayout*, 16> allFiles{
    &YClient::file, &YCase::file, &YEmpl::file, &YTable::file, &Cdesc::file, &Bill::file,
    &HBill::file, &Fee::file, &HFee::file, &CaseAddr::file, &Cal::file, &TrDesc::file,
    &FSplit::file, &TSC::file, &Sysop::file, &Conflict::file};

// ---------------------------------------------------------------------------------------
// The host file list. The number is also the slot the file is opened in.
struct HostFile {
    int number;          // 1..21
    const char* entry;   // list entry: file name and, mostly, ";" and the structure code
    const char* code;    // structure code ("" when none)
    int key;             // key chosen on opening; -1 when none
    bool opened;         // opened by some operation of this system
};

inline constexpr int HostFileCount = 21; // numbers 16-20 are empty entries
inline constexpr std::array<HostFile, 16> hostFiles{{
    {1, "YClient.lf;CL", "CL", 1, true},
    {2, "YCase.lf;CA", "CA", 1, true},
    {3, "YEmpl.lf;EM", "EM", 1, true},
    {4, "FSplit.lf;FS", "FS", 2, false},
    {5, "Cdesc.lf;CD", "CD", 1, false},
    {6, "YTable.lf;TB", "TB", 3, true},
    {7, "CaseAddr.lf;AD", "AD", 1, false},
    {8, "TSC.lc;SC", "SC", 1, false},
    {9, "Sysop.lc;SO", "SO", 0, false},
    {10, "Fee.lf;FE", "FE", 1, true},
    {11, "Bill.lf;BI", "BI", 1, false},
    {12, "HFee.lf", "HF", 1, true}, // the code is appended when opening
    {13, "HBill.lf", "", -1, false},
    {14, "Cal.lf;DC", "DC", 2, true},
    {15, "TrDesc.lf;TD", "TD", 1, false},
    {21, "Conflict.lc;CF", "CF", -1, false},
}};

// Host file numbers (and slots) the program opens.
enum HostFileNumber : int {
    HfClient = 1,
    HfCase = 2,
    HfEmployee = 3,
    HfTable = 6,
    HfFee = 10,
    HfHistoryFee = 12,
    HfCalendar = 14,
};

// The host file of that number; nullptr for an empty or unknown number.
const HostFile* hostFile(int number);

// ---------------------------------------------------------------------------------------
// Structure codes: the text after ";" in a file name chooses the field structure. The
// 29 codes in the order they are compared.
struct StructureCode {
    const char* code;
    const char* fileName;  // "" when the code names no file of this system
    int recordLength;      // length of the bare structure's buffer
    bool bare;             // a bare structure (buffer only) can be built
    bool named;            // a structure with named fields can be built
    const FileLayout* layout; // the layout of the named fields; nullptr when none
};

inline constexpr int StructureCodeCount = 29;
inline constexpr std::array<StructureCode, StructureCodeCount> structureCodes{{
    {"CL", "YClient.lf", 393, true, true, &YClient::file},
    {"FE", "Fee.lf", 80, true, true, &Fee::file},
    {"MC", "", 0, false, false, nullptr},
    {"MT", "", 0, false, false, nullptr},
    {"MR", "", 0, false, false, nullptr},
    {"CA", "YCase.lf", 439, true, true, &YCase::file},
    {"EM", "YEmpl.lf", 74, true, false, nullptr},
    {"FS", "FSplit.lf", 40, true, false, nullptr},
    {"CD", "Cdesc.lf", 70, true, false, nullptr},
    {"TB", "YTable.lf", 144, true, false, nullptr},
    {"AD", "CaseAddr.lf", 359, false, true, &CaseAddr::file},
    {"SC", "TSC.lc", 2404, true, false, nullptr},
    {"SO", "Sysop.lc", 504, true, false, nullptr},
    {"BI", "Bill.lf", 86, true, false, nullptr},
    {"MO", "", 0, true, false, nullptr},
    {"M2", "", 0, false, false, nullptr},
    {"DC", "Cal.lf", 779, true, true, &Cal::file},
    {"DI", "", 0, false, false, nullptr},
    {"TA", "", 0, false, false, nullptr},
    {"TD", "TrDesc.lf", 91, false, true, &TrDesc::file},
    {"HF", "HFee.lf", 80, false, true, &Fee::file},
    {"RD", "", 0, false, false, nullptr},
    {"LI", "", 48, true, false, nullptr},
    {"TF", "", 75, true, false, nullptr},
    {"TI", "", 127, true, false, nullptr},
    {"YE", "", 24, true, false, nullptr},
    {"NT", "", 97, true, false, nullptr},
    {"YG", "", 24, true, false, nullptr},
    {"CF", "Conflict.lc", 178, true, false, nullptr},
}};

// The structure code spelled exactly `code` (case-sensitive); nullptr when none.
const StructureCode* structureCode(std::string_view code);
// The layout of a file by name (ignoring case); nullptr when none.
const FileLayout* layoutForFile(const QString& fileName);
// The index of the field named `name` (structure name) in `layout.fields`; -1 when none.
// Names that repeat ("CTD") give the first.
int fieldIndex(const FileLayout& layout, std::string_view name);

// ---------------------------------------------------------------------------------------
// Key texts, built the way the host builds them ("%-7s%7s"): codes trimmed, client
// left-justified in 7, case suffix right-justified in 7. A longer code is kept whole, so
// it finds nothing rather than a record of another code.
QByteArray clientKey(const QString& clientCode);
QByteArray caseKey(const QString& clientCode, const QString& caseSuffix);
QByteArray feeKey(const QString& clientCode, const QString& caseSuffix, QChar trType);

// ---------------------------------------------------------------------------------------
// Reading and writing fields of a record buffer. A field that lies (partly) outside the
// buffer reads as its blank/zero value; a write outside the buffer changes nothing.

// The field's bytes (Latin-1), untrimmed; blanks when outside the buffer.
QString fieldText(const QByteArray& record, const Field& f);
// The field's bytes with blanks trimmed from both ends.
QString fieldTrimmed(const QByteArray& record, const Field& f);
// The raw bytes of the field (empty when outside the buffer).
QByteArray fieldBytes(const QByteArray& record, const Field& f);
// A QV file date field as a calendar date, converted quietly; an invalid QDate for a
// blank or unreadable date.
QDate fieldDate(const QByteArray& record, const Field& f);
// A packed field as a number (0 when outside the buffer).
double fieldPacked(const QByteArray& record, const Field& f);
// A packed field times 10^decimals, halves to even (cents for two decimals).
std::int64_t fieldPackedInteger(const QByteArray& record, const Field& f);
// The record's autoincrement number (little-endian, first four bytes).
std::uint32_t recordNumber(const QByteArray& record);

// Writes `text` into the field, blank-padded or cut to the field's length (Latin-1).
void setFieldText(QByteArray& record, const Field& f, const QString& text);
// Encodes `value` into a packed field; raises Abort "Value exceeds allowable range." and
// leaves the record unchanged when it does not fit.
void setFieldPacked(QByteArray& record, const Field& f, double value);

} // namespace qvw::layout
