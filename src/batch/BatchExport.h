// The batch export itself: from the request the export's start hands over (folder, cutoff
// date, employee, audit report) to the exported pair in the export folder, the batch
// emptied or reduced, the recovery information, the audit report and the log entry.
//
// runExport is the one entry point: it runs one pass (whole batch, selected transactions)
// or the two passes of a cutoff export, writes the export log entry and finishes the
// audit report, and returns how the export ended.
//
// The order of the work is what keeps the timekeeper's transactions safe; at every moment
// each transaction is where the stored recovery information ("LastBackup") sends the user:
//   1. The batch is copied to the next free backup pair NNN (written under temporary
//      names, the financial copy renamed last), and "LastBackup" names NNN.
//   2. A previous export in the export folder is appended to, overwritten after DESTROY
//      was typed, or left alone (EXIT). An overwrite deletes the old trin<WSID>.rme before
//      anything is copied, so the folder never holds a new descriptions file beside an old
//      financial file that the host could import.
//   3. desc<WSID>.rme, then trin<WSID>.rme: each copy appears whole or not at all, and the
//      financial file's arrival is what makes the export importable. Right after it,
//      "LastBackup" is extended with the step that finishes the job (erase the batch, put
//      back the .CLO or .HLD files) until that step is done.
//   4. The copies are opened to verify them; only then is the batch emptied or reduced.
//   5. Success replaces "LastBackup" with "The last export operation (NNN) was successful.".
// A failure stops at its stage, says what to do in the message of that stage and stores
// the same instruction; nothing is retried.
//
// An append never moves the previous export out of its names: it is copied aside (P
// files), combined in the data directory and copied back over the pair, descriptions
// first, so the folder always holds an importable previous export.
#pragma once

#include "batch/ExportAudit.h"
#include "batch/ExportFiles.h"
#include "batch/ExportLog.h"
#include "batch/ExportPanel.h"
#include "batch/ExportRequest.h"
#include "batch/ExportTexts.h"
#include "data/DataLocations.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace qvw {

class BatchTables;
class ReportPage;

// The timekeeper's answer in TExportOptionsF.
enum class PreviousExportChoice {
    Append,    // add the current batch to the export the host has not taken yet
    Overwrite, // replace it (after DESTROY is typed)
    Exit,      // export nothing now
};

// What the export asks of the windows around it. Every member may be empty: an empty
// spell check or print means the feature is not available here and is skipped. The two
// dialogs are the real ones after useExportDialogs (ExportOptionsU.h); left empty, the
// previous export is kept (EXIT) and never overwritten.
struct ExportHooks {
    // "Always spell check batch upon export": the batch spell check.
    std::function<void()> spellCheck;
    // "Always print batch upon export": prints the batch for the dates from..to; false
    // when the user stopped the printing.
    std::function<bool(const QDate& from, const QDate& to)> printBatch;
    // The entry buffer back to insert state, the entry screen cleared, the buffer cancelled.
    std::function<void()> prepareEntry;
    // After the financial table is open again: pending entry cleared, batch list and entry
    // buffer refreshed.
    std::function<void()> refreshMainWindow;
    // A successful export left the batch empty: the naming of a new batch.
    std::function<void()> nameNewBatch;
    // The focus back to the employee code (or the date).
    std::function<void()> focusEntry;
    std::function<void(bool on)> waitCursor;
    // File "B&atch Recovery Information" enabled or disabled.
    std::function<void(bool enabled)> recoveryInfoEnabled;
    // TExportOptionsF (APPEND / OVERWRITE / EXIT).
    std::function<PreviousExportChoice()> choosePrevious;
    // TDestroyF with its first line; true when DESTROY was typed.
    std::function<bool(const QString& firstLine)> confirmDestroy;
};

struct ExportContext {
    ShellState* state = nullptr;   // data, program folder, WSID; null: the program's
    BatchTables* tables = nullptr; // closed for the file work and opened again at the end
    ExportPanel* panel = nullptr;  // null: no panel
    ExportHooks hooks;
    QDate workingDate;             // invalid: today
    bool diagnostics = false;      // the start-up switch "E": the export's notes are shown
    QString batchName;             // the main window's labels at the start
    QString batchDate;
    // A printer page for the audit report when the request names a printer; null writes
    // the report to a file in REMAUDIT.
    ReportPage* auditPage = nullptr;
    // Exports the log keeps; 0 reads "ExportLogNum" (50 when unset or unreadable).
    int exportLogNum = 0;
};

// Runs the export for `request`: one pass, or a cutoff's first and second pass; then the
// log entry (when REMAUDIT exists or can be made) and the end of the audit report. The
// batch tables in `ctx` are open again afterwards whatever happened.
ExportResult runExport(ExportContext& ctx, const ExportRequest& request);

// The export core and the append, one object per export (both cutoff passes share it).
class BatchExport {
public:
    BatchExport(ExportContext& ctx, const ExportRequest& request);
    ~BatchExport();

    enum class Pass {
        Whole,        // the whole batch or the selected transactions (cutoff 0)
        CutoffFirst,  // moves the transactions that stay into the .CLO files
        CutoffSecond, // exports what is left and puts the .CLO files back (cutoff 101)
    };

    // One pass of the export core. True when a first pass finished and the second pass
    // is to follow.
    bool ExportBatchFiles(Pass pass);
    // Combines the current batch with the previous export; continues the stage counter
    // (success is stage 13).
    void AppendToPreviousExport();

    // ---- state for the caller and tests
    int stage() const { return m_stage; }
    bool succeeded() const { return m_success; }
    bool cancelled() const { return m_cancelMarker; }
    const QString& backupSuffix() const { return m_suffix; }
    ExportResult result() const;
    ExportOutcome outcome() const;
    const QString& logMode() const { return m_logMode; }

    // Writes the log entry and ends the audit report (runExport calls these).
    void finish();

private:
    friend ExportResult runExport(ExportContext&, const ExportRequest&);

    // preparation, backup, previous export, cutoff, copying, refresh, ending
    bool prepare();
    bool backUp(Pass pass);
    bool copyBackupPair(const QString& folder, int number);
    enum class Previous { Continue, Appended, Stop };
    Previous handlePrevious(Pass pass);
    bool cutoffFirstPass();
    void copyToExportFolder(Pass pass);
    bool refreshBatch(Pass pass);
    void ending(Pass pass, bool handingOver);
    void reportStageFailure(Pass pass);
    bool restoreFromBackup(const QString& originalError, bool removeOurExport);

    // append steps
    bool appendRestoreOriginals();

    // recovery information
    void writeRecoveryBase(const QString& text);
    void setPending(const QString& text);
    void clearPending();
    void logProblem(const QString& text, bool noRecoveryNeeded = false);
    void storeRecovery(const QString& text, bool warnOnFailure);

    void note(const QString& text) const; // diagnostic notes ("E")
    void pause500() const;
    void closeTables();
    void reopenTables();
    void showPanel();
    void step(int row);
    exporttext::StagePaths paths() const;
    QString displayDate(const QDate& d) const;
    bool deleteIfExists(const QString& path);

    ExportContext& m_ctx;
    ExportRequest m_req;
    ShellState& m_state;
    ExportNames m_names;

    int m_stage = 0;
    QString m_suffix;              // NNN, or "XXX" when a selected export was cancelled
    QString m_backupFolder;
    QString m_trinBackup, m_descBackup;
    bool m_overwriteConfirmed = false;
    bool m_previousExisted = false;
    bool m_appendMode = false;     // APPEND chosen (whole or cutoff)
    bool m_userDeclined = false;   // EXIT, DESTROY not typed, selected overwrite cancelled
    bool m_cancelMarker = false;
    bool m_printStopped = false;
    bool m_silentEnd = false;      // ended with its own message; nothing more is reported
    bool m_specificShown = false;  // a failure already showed its own instruction
    bool m_exportedToFolder = false; // the batch reached the export folder
    bool m_success = false;
    bool m_restored = false;       // restored from the backup
    bool m_workTablesFailed = false;
    bool m_tablesClosed = false;
    int m_exportedCount = 0;
    int m_errorCode = 0;
    QString m_logMode;
    QString m_previousRecovery;    // "LastBackup" as the export found it
    QString m_recoveryBase;        // what "LastBackup" holds apart from a pending step
    QString m_problems;            // this export's problem texts, for the audit report

    // append
    bool m_descPMade = false, m_trinPMade = false;
    bool m_descReplaced = false;
    bool m_appendStarted = false;
    Pass m_appendPass = Pass::Whole;
    Pass m_pass = Pass::Whole;

    // the audit report
    std::unique_ptr<ReportWriter> m_writer;
    std::unique_ptr<ExportAudit> m_audit;
    ExportOutcome m_outcome = ExportOutcome::NotExported;
    bool m_outcomeWritten = false;
    void auditResult(ExportOutcome o);
};

} // namespace qvw
