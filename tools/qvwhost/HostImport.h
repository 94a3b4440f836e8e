// "qvwhost import": takes the exported batches in an export folder as the host takes
// them. For every pair trin<WSID>.rme / desc<WSID>.rme in the folder:
//
//   1. Both files must open as record files with the batch layouts (transactions of 127
//      bytes, description lines of 91); every transaction must have a known type and a
//      sequence number. A file without its partner, a damaged file or a bad record
//      refuses the whole import before anything is written or moved.
//   2. The transactions are counted and totalled by type (hours and amounts).
//   3. Each transaction is posted to the host's Fee.lf, numbered "R" + WSID + a five-digit
//      import number (trans/ImportMark.h), with its description lines in TrDesc.lf
//      (created when missing); both files are written in one record-manager transaction
//      each, committed only after the pairs are moved. Transactions never completed at
//      the workstation (date "-1") are left out and counted.
//   4. The pair is moved, through the record manager's move, into the host's "imported"
//      folder as trin<WSID>.<NNN> and desc<WSID>.<NNN> (NNN: three hexadecimal digits,
//      the first free from 001), so nothing there is overwritten and the next export
//      finds no previous export. A failed move puts back what was moved and posts
//      nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace qvw::qvwhost {

struct ImportTotals {
    int count = 0;
    std::int64_t hours = 0;  // ActualHours in hundredths
    std::int64_t amount = 0; // ActualAmount in cents
};

struct ImportedPair {
    QString workstationId;
    QString trinFrom, descFrom; // in the export folder
    QString trinTo, descTo;     // in the host's imported folder
    ImportTotals fees, directCosts, indirectCosts, trustCredits, trustDebits, all;
    int unfinished = 0;         // never completed at the workstation, not posted
    int descriptionLines = 0;   // posted lines
    QString firstSequence, lastSequence; // the host's numbers given ("" when none posted)
};

struct ImportResult {
    bool ok = false;
    QString message; // why nothing was imported
    std::vector<ImportedPair> pairs;
};

// Imports every pair in `exportDir` into the host files in `hostDir` (which must hold
// Fee.lf).
ImportResult importExports(const QString& exportDir, const QString& hostDir);

// The summary printed after an import.
QString importSummary(const ImportResult& result);

} // namespace qvw::qvwhost
