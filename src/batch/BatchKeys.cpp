// Rebuilding an older batch file with the template's keys.
#include "batch/BatchKeys.h"

#include "data/BatchLayouts.h"
#include "data/RecordFileOps.h"
#include "recman/RecordManager.h"

#include <QFile>
#include <memory>

namespace qvw {

namespace {

// Converts the path to the platform's 8-bit file-name encoding, because the record manager's open
// and create take a std::string.
std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Copies every record of `from` into `to` in one transaction, record numbers kept.
int copyRecords(recman::RecordFile& from, recman::RecordFile& to)
{
    // All inserts run inside one transaction on the target; if an insert fails, that transaction
    // is aborted and the insert's status is returned.
    int st = to.beginTransaction();
    if (st != recman::Ok)
        return st;
    recman::Bytes record;
    for (st = from.getFirst(0, record); st == recman::Ok; st = from.getNext(record)) {
        const int inserted = to.insert(record);
        if (inserted != recman::Ok) {
            to.abortTransaction();
            return inserted;
        }
    }
    // The loop stops on any status that is not Ok. Only EndOfFile means every record was read; any
    // other status is a read failure and aborts the transaction.
    if (st != recman::EndOfFile) {
        to.abortTransaction();
        return st;
    }
    return to.endTransaction();
}

} // namespace

int recordFileKeyCount(const QString& path)
{
    std::unique_ptr<recman::RecordFile> file;
    if (recman::engine().open(native(path), file) != recman::Ok)
        return -1;
    return file->keyCount();
}

KeyUpgrade upgradeBatchKeys(const QString& path, int* status)
{
    // The status is stored only when the caller passed a pointer. AlreadyFull and Upgraded return
    // through plain returns and keep the Ok set just below.
    auto fail = [status](KeyUpgrade result, int st) {
        if (status)
            *status = st;
        return result;
    };
    if (status)
        *status = recman::Ok;
    const QString rebuilt = path + QStringLiteral(".keys");
    {
        std::unique_ptr<recman::RecordFile> source;
        int st = recman::engine().open(native(path), source);
        if (st != recman::Ok)
            return fail(KeyUpgrade::Failed, st);
        if (source->keyCount() >= layout::RemBatch::KeyCount)
            return KeyUpgrade::AlreadyFull;
        // Records are copied byte for byte into the template's definition, so a different record
        // length is refused before anything is made.
        if (source->recordLength() != layout::RemBatch::RecordLength)
            return fail(KeyUpgrade::Failed, recman::RecordLengthError);

        // A leftover of an interrupted rebuild is replaced.
        st = recman::engine().create(native(rebuilt), layout::batchFileDefinition(), false);
        if (st != recman::Ok)
            return fail(KeyUpgrade::Failed, st);
        std::unique_ptr<recman::RecordFile> target;
        st = recman::engine().open(native(rebuilt), target);
        if (st == recman::Ok)
            st = copyRecords(*source, *target);
        if (st != recman::Ok) {
            // Both handles are released before the partial rebuilt file is deleted, so the delete
            // does not meet a file this code still holds open.
            target.reset();
            source.reset();
            deleteRecordFile(rebuilt);
            return fail(KeyUpgrade::Failed, st);
        }
    }
    const int st = moveRecordFile(rebuilt, path, true);
    if (st != recman::Ok) {
        deleteRecordFile(rebuilt);
        // Whatever the cause, the rebuilt file is removed and the original stays untouched. A lock
        // status becomes InUse; any other status becomes Failed.
        return fail(st == recman::FileLocked ? KeyUpgrade::InUse : KeyUpgrade::Failed, st);
    }
    return KeyUpgrade::Upgraded;
}

} // namespace qvw
