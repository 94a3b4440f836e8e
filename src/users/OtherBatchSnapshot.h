// A private copy of another workstation's batch for viewing. The other station may have
// its batch open and be saving into it, so its two files are never opened for writing
// here nor copied as bare files: both are read in one pass under record-manager
// transactions (which keep that station's writes out for the few milliseconds of the
// read, so no half-written change is seen) and their records written into new files of
// the same definition in a private temporary folder. The entry screen's tables then open
// the copies, and the other station's files are closed again at once.
//
// Transactions reach the transaction file after their description lines, so a copy
// never holds a transaction without its lines.
#pragma once

#include <QString>

namespace qvw {

class OtherBatchSnapshot {
public:
    OtherBatchSnapshot() = default;
    OtherBatchSnapshot(const OtherBatchSnapshot&) = delete;
    OtherBatchSnapshot& operator=(const OtherBatchSnapshot&) = delete;
    ~OtherBatchSnapshot();

    // Copies "Trin" + ID + ".rm" and "Desc" + ID + ".rm" of `dataDir`. False with the
    // message to show in `error` (the files stay untouched and nothing is kept).
    bool take(const QString& dataDir, const QString& workstationId, QString& error);
    // The copies ("<folder>/Trin<ID>.rm", "<folder>/Desc<ID>.rm"); empty without a copy.
    const QString& batchPath() const { return m_batch; }
    const QString& descPath() const { return m_desc; }
    bool taken() const { return !m_folder.isEmpty(); }
    // Deletes the copies and their folder; their tables must be closed first.
    void discard();

private:
    QString m_folder;
    QString m_batch;
    QString m_desc;
};

} // namespace qvw
