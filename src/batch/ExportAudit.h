// The export audit report: what each stage of an export did, for the timekeeper and for
// whoever has to repair a failed export. The export writes it line by line through the
// report line writer, onto printer pages or into a file report that is saved at the end
// in the folder REMAUDIT of the data directory as <WSID><date>.A<n> (<date> the working
// date as a QV file date, <n> the first free hexadecimal number from 0 to FF).
//
// The report, in order:
//   header     "WSID: AB ... Quorvel Remote Export Audit Trail ... Printed on <date> at
//              <time>   Page 1", three blank lines, the batch's name and date, and the
//              environment line when the working date is not the computer's date
//   stages     export folder, mode, backup names, count exported, overwrite answers
//   problems   the old recovery notes (unless they report success), the current errors
//              broken into lines of at most 88 characters, between lines of dashes
//   result     "EXPORT RESULT:  " and one of six sentences
// A file report keeps the page header, section title and column header that the run's
// batch print left in the writer, so its continuation pages repeat them.
#pragma once

#include "batch/ReportWriter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qvw {

// How an export ended, as the report's last line says it.
enum class ExportOutcome {
    Exported,              // "This batch was exported successfully."
    ExportedPartial,       // a cutoff or selected export: "... successfully (partial export)."
    NotExported,           // "The batch was NOT exported."
    PrintingStopped,       // the user stopped the print before the export
    StoppedByUser,         // the user stopped the export itself
    AppendedNeedsRecovery, // appended, but the recovery step must be followed
};

// The text after "EXPORT RESULT:  " for `outcome`.
QString exportOutcomeText(ExportOutcome outcome);

// Breaks `text` into lines of at most 88 characters, each at the last blank between
// positions 74 and 89 (from 1), or after 88 characters when there is none there; a CR
// in the text starts a new line. The lines are not indented.
QStringList breakProblemText(const QString& text);

// What the header names.
struct ExportAuditHeader {
    QString workstationId;
    QDate workingDate;
    QDateTime now;     // the computer's date and time
    QString batchName; // the main window's labels at the start of the export
    QString batchDate;
};

class ExportAudit {
public:
    static constexpr int Indent = 16;
    static constexpr int DashCount = 97;

    // Writes through `writer` (not owned): a printer writer prints, a file writer collects
    // the lines for saveToFile.
    explicit ExportAudit(ReportWriter& writer) : m_w(writer) {}

    // The audit output operation: one line and `blankLines` blank lines after it.
    void auditLine(const QString& text, int blankLines = 0);

    // Starts the report (page 1) with its header.
    void writeHeader(const ExportAuditHeader& header);

    // ---- stage lines
    void exportFolder(const QString& folder);
    // A cutoff export: the date and, when one was chosen, the employee; `appended` when
    // it goes onto the last exported batch.
    void cutoffMode(const QString& cutoffDate, const QString& employee, bool appended);
    // A whole-batch export appended to the previous export `file`.
    void appendingMode(const QString& file);
    void backupCompleted(const QString& trinBackup, const QString& descBackup);
    void transactionsExported(int count);
    void overwriteIgnored();
    void overwriteCancelled();
    // Any other line of a failed stage, indented to continue the stage headings.
    void errorLine(const QString& text);

    // The problems block: the old recovery information (left out when empty or when it
    // reports a successful export) and the current batch's problem text.
    void problems(const QString& previousRecoveryInfo, const QString& problemText);

    void result(ExportOutcome outcome);

    // File report: saves the collected lines in REMAUDIT (made when missing). Returns the
    // file written, or empty after showing why nothing was saved.
    QString saveToFile(const QString& dataDir, const QString& workstationId, const QDate& workingDate) const;

    const QStringList& fileLines() const { return m_w.PrintFileLines; }

private:
    ReportWriter& m_w;
};

// The folder REMAUDIT of `dataDir`, made when missing; empty after the warning that it
// cannot be made.
QString ensureAuditFolder(const QString& dataDir);

} // namespace qvw
