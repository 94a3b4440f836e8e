// The export of selected transactions: before the export, the batch is reduced to the
// transactions chosen in the review window; after an export that did not take place, the
// whole batch is put back.
//
// Files (data directory; names found without regard to case, new ones spelled as here):
//   Trin<WSID>.All, Desc<WSID>.All   copies of the whole batch, made first
//   Trin<WSID>.EXP, desc<WSID>.EXP   the selected transactions with their description lines
//   Trin<WSID>.HLD, desc<WSID>.HLD   the other transactions with theirs
// The export gives the batch the .HLD files back after a successful export.
//
// Preparation:
//   1. the batch tables are closed (and opened again on every path);
//   2. the batch is copied to the .All files, and empty clones .EXP and .HLD are made;
//   3. each transaction goes to .EXP when its "SequenceNumber" is selected, else to .HLD,
//      followed by every description line of the same number (day-picture segments,
//      whose keys are no sequence numbers, go nowhere); records are copied without their
//      four-byte autoincrement number, so the target numbers them anew;
//   4. .EXP replaces the batch: the transactions first, then the descriptions. When the
//      second copy fails the first is undone from the .All copy.
// Until step 4 the batch files are only read, so every earlier failure leaves them whole.
// Every failure is shown and added to the recovery information ("LastBackup"), with "No
// recovery is necessary." when it left the batch whole.
// Every copy of a whole record file goes through the record manager (RecordFileOps.h).
#pragma once

#include "batch/BatchTables.h"
#include "data/DataLocations.h"

#include <QString>
#include <QStringList>

namespace qvw {

namespace recman {
class Engine;
}

class SelectedExport {
public:
    explicit SelectedExport(BatchTables& tables, ShellState& state = shellState());

    // Reduces the batch to the transactions whose "SequenceNumber" (trimmed) is listed.
    // Every failure is shown with its error code; false then, and the batch is whole.
    bool prepare(const QStringList& sequenceNumbers);

    enum class Restore {
        Restored,     // the .All files were copied back
        Refilled,     // the copies failed; the records were copied back one by one
        Corrupted,    // both failed; the repair steps were shown
    };
    // Puts the whole batch back from the .All copies after an export that did not take
    // place. The tables are closed for it and opened again.
    Restore restoreWholeBatch();

    // The work files of this workstation.
    QString allTrin() const;
    QString allDesc() const;
    QString expTrin() const;
    QString expDesc() const;
    QString hldTrin() const;
    QString hldDesc() const;

    // The record manager the record-by-record work uses (not owned); nullptr: the
    // program's. Tests make single writes fail through it.
    static void setEngine(recman::Engine* engine);

private:
    bool split(const QStringList& sequenceNumbers);
    bool replaceBatchWithSelection();
    bool refillFromAll();
    void reopenTables();
    QString dataFile(const QString& name) const;

    BatchTables& m_tables;
    ShellState& m_state;
};

} // namespace qvw
