// The export log <data directory>/REMAUDIT/EXPORT<WSID>.LOG: the last exports of this
// workstation with their result, batch, mode, backup and destination, kept for whoever
// has to repair a failed export. A record file with the descriptions file's layout,
// made as an empty clone of Desc<WSID>.RM when missing and read along index 0 (the order
// of writing). Each export, successful or not, adds three records:
//
//   SequenceNumber (8)  Suffix  Description (78)
//   working date        "X"     result code (2, right-aligned), batch name (33), batch
//   (two-digit year)            date (8), mode (8), backup name (17)
//   "ExFolder"          " "     export folder, characters 1-78
//   "ExFolder"          " "     export folder, characters 79-156 (blank when shorter)
//
// Result codes: "1" exported, "0" not exported, "-1" exported but recovery is needed.
// Modes: "All", "Selected", "Append", or a cutoff date as a day number and "A".
// After adding, the oldest exports go while the log holds more than 3 x ExportLogNum
// records. Failures of the log never touch the export: their messages say so.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace qvw {

// The result code of an export in the log.
enum class ExportLogResult {
    Exported,       // "1"
    NotExported,    // "0"
    RecoveryNeeded, // "-1": exported, but the recovery step must be followed
};

// What one export leaves in the log.
struct ExportLogEntry {
    QDate workingDate;
    ExportLogResult result = ExportLogResult::NotExported;
    QString batchName;  // the main window's labels at the start of the export
    QString batchDate;
    QString mode;       // exportModeAll() and the others below
    QString backupName; // exportLogBackupName()
    QString exportFolder;
};

QString exportModeAll();                     // "All"
QString exportModeSelected();                // "Selected"
QString exportModeAppend();                  // "Append"
QString exportModeCutoff(const QDate& date); // the day number (days from 30 December 1899) + "A"
// "[Trin|Desc]" + WSID + "." + NNN.
QString exportLogBackupName(const QString& workstationId, const QString& suffix);

// One export as the log window shows it.
struct ExportLogRow {
    bool success = false;  // result code "1"
    QString sysDate;       // "Sys Date"
    QString batchName;     // "Batch Name"
    QString batchDate;     // "Batch Date"
    QString instructions;  // "Instructions": "Export all", "Cutoff = <date>", ...
    QString backupFiles;   // "Backup Files"
    QString exportedTo;    // "Exported to:"
};

// The "Instructions" text for a mode as stored.
QString exportLogInstructions(const QString& storedMode);

class ExportLog {
public:
    ExportLog(const QString& dataDir, const QString& workstationId);

    // The log's path (an existing file of any spelling, else the one created).
    QString path() const;
    bool exists() const;

    // Adds the three records of `entry`, then drops the oldest exports beyond
    // `exportLogNum`. Makes REMAUDIT and the log when missing. Every failure is shown
    // ("Unable to create log file ..." / "Unable to access log file: ..."); false then.
    bool append(const ExportLogEntry& entry, int exportLogNum);

    // The exports in the log, newest first. `recordCount` receives the number of records
    // read; false after "Unable to access log file: ..." was shown.
    bool read(std::vector<ExportLogRow>& rows, int& recordCount) const;

    // Records in the log; 0 when there is none, -1 when it cannot be read.
    int recordCount() const;

private:
    QString m_dataDir;
    QString m_wsid;
};

} // namespace qvw
