// The files an export works with, and the raw record work on them (the host-file layer's
// way: whole records read, records written without their first four bytes so the target
// numbers them anew).
//
// Names (found without regard to case, new files spelled as below; <NNN> the backup suffix):
//   data directory   Trin<WSID>.rm / Desc<WSID>.rm       the batch
//                    Trin<WSID>.CLO / Desc<WSID>.CLO     cutoff: the transactions kept back
//                    Trin<WSID>.HLD / desc<WSID>.HLD     selected: the transactions not chosen
//                    Trin<WSID>.All / Desc<WSID>.All     selected: the whole batch
//                    trinP<WSID>.<NNN> / DescP<WSID>.<NNN>  append: the combined working copies
//   export folder    trin<WSID>.rme / desc<WSID>.rme     the exported pair
//                    trin<WSID>.rm / desc<WSID>.rm       an older version's export (warned about)
//                    trinP<WSID>.<NNN> / descP<WSID>.<NNN>  append: the previous export kept aside
//   program folder   Trin.rm / Desc.rm                   the empty templates
//
// Every record file is opened through the engine of data/RecordFileOps.h, so a test that
// puts in its own engine sees each copy, rename, deletion, record write and commit.
#pragma once

#include "data/SegmentRecords.h"
#include "recman/RecordManager.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qvw {

struct ExportNames {
    ExportNames(const QString& dataDir, const QString& programDir, const QString& wsid, const QString& folder);

    QString dataDir, programDir, wsid, folder;

    QString trinRm() const;  // the batch
    QString descRm() const;
    QString trinClo() const;
    QString descClo() const;
    QString trinHld() const;
    QString descHld() const;
    QString trinAll() const;
    QString descAll() const;
    QString trinTemplate() const;
    QString descTemplate() const;
    QString trinRme() const;  // the export folder
    QString descRme() const;
    QString trinOld() const;  // an older version's export
    QString descOld() const;
    QString trinPExport(const QString& suffix) const;
    QString descPExport(const QString& suffix) const;
    QString trinPData(const QString& suffix) const;
    QString descPData(const QString& suffix) const;

private:
    QString inData(const QString& name) const;
    QString inFolder(const QString& name) const;
};

bool recordFileExists(const QString& path);

// ---- raw record work

using RawRecords = std::vector<QByteArray>;

// Opens `path`; the status (Ok = 0) and the file.
int openRaw(const QString& path, std::unique_ptr<recman::RecordFile>& out);
// Every record of `path` along `key`; the status of the first failure.
int readRaw(const QString& path, RawRecords& out, int key = 0);
int readRaw(recman::RecordFile& file, RawRecords& out, int key = 0);
// Creates an empty file at `target` with the record structure and keys of `source`.
int cloneEmpty(const QString& source, const QString& target);
// Inserts `records` (first four bytes cleared, so the file numbers them) in one
// transaction, which is rolled back when any insert fails.
int insertRaw(recman::RecordFile& file, const RawRecords& records);
// Deletes every record in one transaction.
int deleteAllRaw(recman::RecordFile& file);
// Deletes the records along key 0 for which `which` is true, in one transaction.
int deleteRawWhere(recman::RecordFile& file, const std::function<bool(const QByteArray&)>& which);

// ---- the batch's records

// "SequenceNumber" of a transaction record or a description record, trimmed.
QString transactionSequence(const QByteArray& trinRecord);
QString descriptionSequence(const QByteArray& descRecord);
// The description lines ("0".."Z") of each sequence number: indexes into `lines`, in order.
using LinesBySequence = QHash<QString, QList<int>>;
LinesBySequence descriptionLinesBySequence(const RawRecords& lines);
// The number of a description record's line ("0".."9", "A".."Z").
bool isDescriptionLine(const QByteArray& descRecord, const QString& sequence);
// The transaction a day-picture segment record belongs to among the batch's transactions
// (`isTransaction`), or 0 when the record is no segment; three- and four-digit keys are
// told apart as the segment records' own reading does.
int segmentOwner(const QByteArray& descRecord, const segments::TransactionTest& isTransaction);
// A segment record of `oldSequence` moved to transaction `newSequence` (its key rebuilt,
// three or four digits as the new number needs); nothing when it cannot be.
std::optional<QByteArray> renumberSegment(const QByteArray& descRecord, int oldSequence, int newSequence,
                                          const segments::TransactionTest& isTransaction);
// A record with "SequenceNumber" set to `sequence` as "%8s".
QByteArray withSequence(const QByteArray& record, bool transaction, int sequence);

} // namespace qvw
