// The workstation's batch on disk: finding, creating and opening the pair of batch files
// at start-up, opening and closing the batch and work tables of the data module, the next
// sequence number, the repair of a batch on the first list refresh, and erasing the batch.
//
// Files (data directory, names found without regard to case):
//   Trin<WSID>.rm  transactions, table "<data>/trin<WSID>.rm;RES:Rembatch", index "0"
//   Desc<WSID>.rm  description lines, table "<data>/desc<WSID>.rm;RES:RembatchD", index "1"
// A missing batch is made by copying the empty templates "Trin.rm" and "Desc.rm" from the
// program folder.
//
// Batch states:
//   1. Absent: no Trin<WSID>.rm; start-up offers to create it, refusing ends the program.
//   2. Open and empty: both tables open, Batch_ holds the entry buffer in insert state.
//   3. Open with records.
//   4. Erased: all records deleted, both files remain.
// Leftover records still marked "-1" in "StringTransDate" were never saved; they are
// removed on the first refresh and never given out as transactions.
//
// Operations that must end the program (refusing or failing to create the batch, a batch
// damaged beyond repair) show their message and call the terminate hook; the caller stops
// what it was doing when told so by the result.
#pragma once

#include "data/DataLocations.h"
#include "data/QVWDataModU.h"

#include <QDate>
#include <QString>
#include <functional>

namespace qvw {

// The outcome of ConnectToBatchTables.
enum class ConnectResult {
    Connected,    // both tables open; Batch_ holds the entry buffer
    NotConnected, // "Unable to access batch." was shown; the program goes on
    EndProgram,   // the program must end (its message was shown)
};

// The main window's shares of the connection, run at their step (any may be empty).
struct ConnectSteps {
    // Step 5: lays out the batch list, sets the next sequence number and refreshes the
    // list; a failure is raised. Empty: only the next sequence number is set.
    std::function<void()> setUpBatchList;
    // Steps 8-10: the working date into the entry screen's date field, its month and
    // two-digit year remembered for the entry screen.
    std::function<void(const QDate&)> putWorkingDate;
    // Step 11: forgets a pending timed fee.
    std::function<void()> clearPendingTimer;
};

// What the erase confirmation dialog returned.
struct EraseConfirmation {
    bool ok = false; // closed with OK
    QString text;    // what its edit held
};

class BatchTables {
public:
    explicit BatchTables(TQVWDataMod& dataMod, ShellState& state = shellState());

    TQVWDataMod& dataMod() { return m_dm; }
    const QString& workstationId() const { return m_state.WorkstationId; }

    // Called whenever the program has to end; the program's main routine wires it.
    void setTerminateHook(std::function<void()> hook) { m_terminate = std::move(hook); }
    // The start-up switch "D": the erase shows what it is about to do.
    void setDiagnostics(bool on) { m_diagnostics = on; }

    // The batch files of this workstation (existing spelling, else the one created).
    QString batchFilePath() const;
    QString descFilePath() const;

    // ---- tables
    // Open when not active: the standard name (only when it has none), then index "0"
    // (Batch_) or "1" (BatchDesc_). A failure shows "Unable to open the file ..." and
    // returns normally.
    void OpenBatchTable();
    void OpenDescTable();
    void CloseBatchTable();
    void CloseDescTable();
    // The work tables Batch2_ / BatchDesc2_ with a given table name (only when they have
    // none), index "0".
    void OpenWorkTable(const QString& tableName);
    void OpenWorkDescTable(const QString& tableName);
    void CloseWorkTable();
    void CloseWorkDescTable();

    // ---- start-up
    // Finds, creates if needed and opens the batch; see ConnectResult.
    ConnectResult ConnectToBatchTables(const ConnectSteps& steps, const QDate& workingDate);
    // Copies the two templates of the program folder into the data directory, replacing
    // a stray description file. Both copies are made to temporary files first, so a
    // missing or unreadable template leaves no half-made batch. False on failure.
    bool createBatchFromTemplates();

    // ---- sequence numbers
    // The number after the highest "SequenceNumber" of the batch (1 for an empty batch);
    // Batch_ is moved to its last record when it is browsing.
    void setUpNextSequenceNumber();
    int nextSequenceNumber() const { return m_nextSequence; }
    // The next number as a transaction gets it (right-aligned in 8), then advanced.
    QString takeNextSequenceNumber();

    // ---- repair on the first refresh
    // Runs RepairBatch when this is the first list refresh since start-up and no
    // transaction has been taken into editing; false when the batch was found damaged
    // (the program is ending).
    bool repairOnFirstRefresh();
    // A transaction was taken into editing: the start-up repair no longer applies.
    void noteEditingStarted() { m_repairPending = false; }
    bool repairPending() const { return m_repairPending; }
    // Deletes a leftover first record still marked "-1" and, for a rejected batch
    // returned by the host (first record's client code with "." as 7th character and
    // case suffix "RM- REJ"), deletes that header and rebuilds every other record's
    // "TransactionDate" from its "StringTransDate" with "Unassigned2" "+++++++". Every
    // date is checked before anything changes. On failure shows the damaged-files message,
    // calls the terminate hook and returns false.
    bool RepairBatch();

    // ---- erase
    // Deletes every transaction (with its description lines) when `confirm` returns OK
    // with exactly "ERASE". True when erased or found empty ("Batch is empty!"). A
    // database error raises Abort("There was an error while attempting to erase your
    // batch." ...).
    bool EraseBatch(const std::function<EraseConfirmation()>& confirm);

    // True once the program was told to end from here.
    bool endRequested() const { return m_endRequested; }

private:
    // Debug builds: checks the invariants of a connected batch (both tables open on
    // their indexes, the next number positive).
    void assertConnected() const;
    void openTable(TitanTable& table, const QString& standardName, const QString& index);
    void closeTable(TitanTable& table);
    void terminate();
    QString dataFile(const QString& prefix) const;

    TQVWDataMod& m_dm;
    ShellState& m_state;
    std::function<void()> m_terminate;
    bool m_diagnostics = false;
    bool m_endRequested = false;
    bool m_repairPending = true;
    int m_nextSequence = 1;
};

// The text of any failure a table operation raised.
QString failureText(const std::exception& e);

} // namespace qvw
