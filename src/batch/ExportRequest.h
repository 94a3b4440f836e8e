// What the timekeeper chose for one export, handed from the export's start (the folder
// dialog and its confirmations) to the export itself, and what the export reports back.
//
// The start finds the batch's date range and employees, shows the folder dialog and asks
// its questions; the export then runs one pass (whole batch, selected transactions) or the
// two passes of a cutoff export, writes the log entry and finishes the audit report.
#pragma once

#include <QDate>
#include <QString>

namespace qvw {

struct ExportRequest {
    QString folder;        // the export folder as chosen (drive letter, colon, path)
    QDate cutoffDate;      // transactions dated on or before it; null: the whole batch
    QString employee;      // one employee's code as "%-4s"; empty: every employee
    bool audit = false;    // "Print export audit report" ticked
    QString auditPrinter;  // the printer chosen for the report, or "Print to file"
    bool selected = false; // the batch was reduced to the review's selection beforehand
    QDate earliestDate;    // the batch's earliest and latest transaction dates
    QDate latestDate;
};

// How an export ended, for its caller: whether anything left the batch, and whether
// the selection's whole batch must be put back (a selected export that did not happen).
struct ExportResult {
    // For the export log: 1 exported, 0 not exported, -1 exported but recovery needed.
    int logResult = 0;
    // A selected-transaction export that was cancelled or did not start copying: the
    // caller restores the whole batch from its copies.
    bool restoreWholeBatch = false;
};

} // namespace qvw
