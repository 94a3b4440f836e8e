// The master validation directory as a whole: the record layouts of its files that the
// host file list does not carry (the rate files, the budget phases, the case notes), and
// the keys of every file in it, so that the host stand-in (tools/qvwhost) can build the
// directory and the program's lookups find what they look for on the key they use.
//
// Layouts follow HostLayouts.h: positions count from 1 and include the 4-byte
// autoincrement number, the file's key 0. The rate files are read by position (offsets
// 4, 10, 14 and 15 counted from 0); their record length, 24 bytes, is that of the
// structure codes YE and YG. The notes file is the host's choice of layout; this one
// uses the 97 bytes of the structure code NT.
//
// Keys. Where the program names a key, it is here as the program uses it: client key 1 by
// code and 3 by name, case key 1 client + case, key 2 case suffix and 3 to 6 the case
// view's orders (seven keys in all: a case file of exactly six keys is the older 411-byte
// format), employee key 1, code-table key 3 over type code, transaction type and code,
// rate key 1, fee key 1 (client + case + transaction type), calendar key 2 (employee +
// date), bill index 1 (client, case, type, date) and 3 (invoice, type), phase key 1.
// The keys in between are chosen to be useful to the host's own browsing.
#pragma once

#include "data/HostLayouts.h"
#include "recman/RecordManager.h"

#include <QString>
#include <array>
#include <span>

namespace qvw::layout {

// ---------------------------------------------------------------------------------------
// YEmrt.lf (employee rates, 24 bytes). Key 1: employee code (4) + billing rate code (2).
namespace YEmrt {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", ""};
inline constexpr Field EmployeeCode{5, 4, Kind::Text, "EmployeeCode", ""};
inline constexpr Field RateCode{9, 2, Kind::Text, "RateCode", ""};
inline constexpr Field Rate{11, 5, Kind::Packed, "Rate", "", 2};
inline constexpr Field Unassigned{16, 9, Kind::Text, "Unassigned", ""};
// The 6-character key text at offset 4.
inline constexpr Field RateKey{5, 6, Kind::Text, "RateKey", ""};

inline constexpr std::array<Field, 5> fields{Auto, EmployeeCode, RateCode, Rate, Unassigned};
inline constexpr FileLayout file{"YEmrt.lf", "YE", "", 24, fields, {}};
inline constexpr std::array<recman::KeySegment, 2> keys{{
    {0, Auto.position, Auto.length, false, false, true},
    {1, RateKey.position, RateKey.length, false, false, false},
}};
} // namespace YEmrt

// ---------------------------------------------------------------------------------------
// YGrate.lf (group rates, 24 bytes). Key 1: the 10-character rate key, one of
//   "E" + employee (4) + "G" + grouping code (4)
//   "D" + department (4) + "G" + grouping code (4)     "D" + department (4) + "R" + rate code (2) + 2 blanks
//   "M" + class (4) + "G" + grouping code (4)          "M" + class (4) + "R" + rate code (2) + 2 blanks
//   "R" + grouping code (9) (direct cost)              "I" + grouping code (9) (indirect cost)
// Rate kind "H" or "M": an hourly rate (for costs a markup factor); anything else a fixed
// amount (for costs a unit charge).
namespace YGrate {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", ""};
inline constexpr Field RateKey{5, 10, Kind::Text, "RateKey", ""};
inline constexpr Field RateKind{15, 1, Kind::Text, "RateKind", ""};
inline constexpr Field Rate{16, 5, Kind::Packed, "Rate", "", 2};
inline constexpr Field Unassigned{21, 4, Kind::Text, "Unassigned", ""};

inline constexpr std::array<Field, 5> fields{Auto, RateKey, RateKind, Rate, Unassigned};
inline constexpr FileLayout file{"YGrate.lf", "YG", "", 24, fields, {}};
inline constexpr std::array<recman::KeySegment, 2> keys{{
    {0, Auto.position, Auto.length, false, false, true},
    {1, RateKey.position, RateKey.length, false, false, false},
}};
} // namespace YGrate

// ---------------------------------------------------------------------------------------
// BPhases.lf (budget phases, 33 bytes), one record per case phase. The budgets are whole
// numbers as decimal text, right-aligned; a phase budgeted in dollars has hours "0".
// Key 1, the phase key: client (7, left) + case (7, right) + phase code (2, left).
namespace BPhases {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", ""};
inline constexpr Field ClientCode{5, 7, Kind::Text, "ClientCode", ""};
inline constexpr Field CaseSuffix{12, 7, Kind::Text, "CaseSuffix", ""};
inline constexpr Field PhaseCode{19, 2, Kind::Text, "PhaseCode", ""};
inline constexpr Field HoursBudget{21, 5, Kind::Text, "HoursBudget", ""};
inline constexpr Field DollarBudget{26, 8, Kind::Text, "DollarBudget", ""};
// The 16-character phase key; its first 14 characters select the case.
inline constexpr Field PhaseKey{5, 16, Kind::Text, "PhaseKey", ""};

inline constexpr std::array<Field, 6> fields{Auto, ClientCode, CaseSuffix, PhaseCode, HoursBudget,
                                             DollarBudget};
inline constexpr FileLayout file{"BPhases.lf", "", "", 33, fields, {}};
inline constexpr std::array<recman::KeySegment, 2> keys{{
    {0, Auto.position, Auto.length, false, false, true},
    {1, PhaseKey.position, PhaseKey.length, false, false, false},
}};
} // namespace BPhases

// ---------------------------------------------------------------------------------------
// note.lf (case notes, 97 bytes), one record per note line. A blank case suffix makes a
// note about the client as a whole; note type "D" marks a delinquent-account note, "N" an
// ordinary one. Key 1: client + case + line number (unique); key 2: client + note type.
namespace Note {
inline constexpr Field Auto{1, 4, Kind::AutoInc, "Auto", ""};
inline constexpr Field ClientCode{5, 7, Kind::Text, "ClientCode", ""};
inline constexpr Field CaseSuffix{12, 7, Kind::Text, "CaseSuffix", ""};
inline constexpr Field LineNumber{19, 3, Kind::Text, "LineNumber", ""};
inline constexpr Field NoteType{22, 1, Kind::Text, "NoteType", ""};
inline constexpr Field NoteDate{23, 6, Kind::Date, "NoteDate", ""};
inline constexpr Field Author{29, 4, Kind::Text, "Author", ""};
inline constexpr Field Text{33, 65, Kind::Text, "Text", ""};

inline constexpr std::array<Field, 8> fields{Auto, ClientCode, CaseSuffix, LineNumber, NoteType,
                                             NoteDate, Author, Text};
inline constexpr FileLayout file{"note.lf", "NT", "", 97, fields, {}};
inline constexpr std::array<recman::KeySegment, 6> keys{{
    {0, Auto.position, Auto.length, false, false, true},
    {1, ClientCode.position, ClientCode.length, false, false, false},
    {1, CaseSuffix.position, CaseSuffix.length, false, false, false},
    {1, LineNumber.position, LineNumber.length, false, false, false},
    {2, ClientCode.position, ClientCode.length, true, false, false},
    {2, NoteType.position, NoteType.length, true, false, false},
}};
} // namespace Note

// ---------------------------------------------------------------------------------------
// Keys of the host files in the master validation directory.
namespace HostKeys {
using recman::KeySegment;

// Key 1 code; 2 first six letters of the last name; 3 last + first name (the client
// view's name order); 4 coordinating attorney.
inline constexpr std::array<KeySegment, 6> YClient{{
    {0, 1, 4, false, false, true},
    {1, layout::YClient::Code.position, 7, false, false, false},
    {2, layout::YClient::CapLastName.position, 6, true, false, false},
    {3, layout::YClient::LastName.position, 40, true, false, false},
    {3, layout::YClient::FirstName.position, 30, true, false, false},
    {4, layout::YClient::CCACode.position, 4, true, false, false},
}};

// Key 1 client + case; 2 case suffix; and the case view's orders: 3 alternate ID,
// 4 client + left-justified suffix, 5 left-justified suffix + client, 6 right-justified
// suffix + client.
inline constexpr std::array<KeySegment, 9> YCase{{
    {0, 1, 4, false, false, true},
    {1, layout::YCase::ClientCode.position, 7, false, false, false},
    {1, layout::YCase::CaseSuffix.position, 7, false, false, false},
    {2, layout::YCase::CaseSuffix.position, 7, true, false, false},
    {3, layout::YCase::AltID.position, 20, true, false, false},
    {4, layout::YCase::ClientCode.position, 7, true, false, false},
    {4, layout::YCase::LeftJustCaseSfx.position, 7, true, false, false},
    {5, layout::YCase::LeftCaseClient.position, 14, true, false, false},
    {6, layout::YCase::RightCaseClient.position, 14, true, false, false},
}};

// Key 1 code; 2 capitals of the last name; 3 last + first name; 4 department + class.
inline constexpr std::array<KeySegment, 7> YEmpl{{
    {0, 1, 4, false, false, true},
    {1, layout::YEmpl::EmployeeCode.position, 4, false, false, false},
    {2, layout::YEmpl::CapLastName.position, 3, true, false, false},
    {3, layout::YEmpl::LastName.position, 20, true, false, false},
    {3, layout::YEmpl::FirstName.position, 15, true, false, false},
    {4, layout::YEmpl::Dept.position, 2, true, false, false},
    {4, layout::YEmpl::EmpClass.position, 2, true, false, false},
}};

// Key 1 type + code; 2 type + description; 3 type + transaction type + code (unique:
// one code may exist for several transaction types).
inline constexpr std::array<KeySegment, 8> YTable{{
    {0, 1, 4, false, false, true},
    {1, layout::YTable::TypeCode.position, 1, true, false, false},
    {1, layout::YTable::Code.position, 4, true, false, false},
    {2, layout::YTable::TypeCode.position, 1, true, false, false},
    {2, layout::YTable::Description.position, 120, true, false, false},
    {3, layout::YTable::TypeCode.position, 1, false, false, false},
    {3, layout::YTable::TransactionType.position, 1, false, false, false},
    {3, layout::YTable::Code.position, 4, false, false, false},
}};

// Key 1 client + case + line number.
inline constexpr std::array<KeySegment, 4> Cdesc{{
    {0, 1, 4, false, false, true},
    {1, layout::Cdesc::ClientCode.position, 7, false, false, false},
    {1, layout::Cdesc::CaseSuffix.position, 7, false, false, false},
    {1, layout::Cdesc::DescNum.position, 2, false, false, false},
}};

// Index 1 client, case, type, date; 2 client + invoice; 3 invoice + type. Bill.lf and
// HBill.lf alike.
inline constexpr std::array<KeySegment, 9> Bill{{
    {0, 1, 4, false, false, true},
    {1, layout::Bill::ClientCode.position, 7, true, false, false},
    {1, layout::Bill::CaseSuffix.position, 7, true, false, false},
    {1, layout::Bill::Type.position, 1, true, false, false},
    {1, layout::Bill::TransactionDate.position, 6, true, false, false},
    {2, layout::Bill::ClientCode.position, 7, true, false, false},
    {2, layout::Bill::InvoiceNumber.position, 8, true, false, false},
    {3, layout::Bill::InvoiceNumber.position, 8, true, false, false},
    {3, layout::Bill::Type.position, 1, true, false, false},
}};

// Key 1 the fee key, client + case + transaction type. Fee.lf and HFee.lf alike.
inline constexpr std::array<KeySegment, 4> Fee{{
    {0, 1, 4, false, false, true},
    {1, layout::Fee::ClientCode.position, 7, true, false, false},
    {1, layout::Fee::CaseSuffix.position, 7, true, false, false},
    {1, layout::Fee::TrType.position, 1, true, false, false},
}};

// Key 1 the 14-character case key, duplicates allowed (a case has several addresses).
inline constexpr std::array<KeySegment, 2> CaseAddr{{
    {0, 1, 4, false, false, true},
    {1, layout::CaseAddr::Code.position, layout::CaseAddr::Code.length, true, false, false},
}};

// Conflict.lc: known only by its length; the record number is its only key.
inline constexpr std::array<KeySegment, 1> Conflict{{
    {0, 1, 4, false, false, true},
}};

// Key 1 client + case + date; 2 employee + date (the reminders' key).
inline constexpr std::array<KeySegment, 6> Cal{{
    {0, 1, 4, false, false, true},
    {1, layout::Cal::Client.position, 7, true, false, false},
    {1, layout::Cal::Case.position, 7, true, false, false},
    {1, layout::Cal::Date.position, 6, true, false, false},
    {2, layout::Cal::Atty.position, 4, true, false, false},
    {2, layout::Cal::Date.position, 6, true, false, false},
}};
} // namespace HostKeys

// ---------------------------------------------------------------------------------------
// The files of a master validation directory, with the spelling the host gives them.
struct MasterFile {
    const char* fileName;                   // "YClient.LF"
    const FileLayout* layout;
    std::span<const recman::KeySegment> keys;
    bool restoreSet; // one of the six files restoring copies and the host's archive holds
};

// CaseAddr.lf and Conflict.lc are read by the conflicts check only; the host keeps the
// conflict file in its program folder ("HostDir"), the demo writes it beside the others.
inline constexpr std::array<MasterFile, 16> masterFiles{{
    {"YClient.LF", &YClient::file, HostKeys::YClient, true},
    {"YCase.LF", &YCase::file, HostKeys::YCase, true},
    {"YTable.LF", &YTable::file, HostKeys::YTable, true},
    {"YEmpl.LF", &YEmpl::file, HostKeys::YEmpl, true},
    {"YEmrt.LF", &YEmrt::file, YEmrt::keys, true},
    {"YGrate.LF", &YGrate::file, YGrate::keys, true},
    {"cdesc.lf", &Cdesc::file, HostKeys::Cdesc, false},
    {"bill.lf", &Bill::file, HostKeys::Bill, false},
    {"hbill.lf", &HBill::file, HostKeys::Bill, false},
    {"note.lf", &Note::file, Note::keys, false},
    {"BPhases.lf", &BPhases::file, BPhases::keys, false},
    {"Fee.lf", &Fee::file, HostKeys::Fee, false},
    {"HFee.lf", &HFee::file, HostKeys::Fee, false},
    {"Cal.lf", &Cal::file, HostKeys::Cal, false},
    {"CaseAddr.lf", &CaseAddr::file, HostKeys::CaseAddr, false},
    {"Conflict.lc", &Conflict::file, HostKeys::Conflict, false},
}};

// The master file of that name (ignoring case); nullptr when none.
const MasterFile* masterFile(const QString& fileName);

// The record-manager definition of a master file: its record length and keys.
recman::FileDefinition fileDefinition(const MasterFile& file);

} // namespace qvw::layout
