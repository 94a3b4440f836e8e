// The program's engine and the parts of RecordFile every engine shares.
#include "recman/RecordManager.h"

#include "recman/SqliteEngine.h"

#include <algorithm>

namespace qvw::recman {

int RecordFile::keyCount() const
{
    int highest = -1;
    for (const KeySegment& s : definition().segments)
        highest = std::max(highest, s.keyNumber);
    return highest + 1;
}

int RecordFile::getByRank(int key, std::int64_t rank, Bytes& record, LockBias lock)
{
    if (rank < 0)
        return EndOfFile;
    int st = getFirst(key, record, rank == 0 ? lock : LockBias::None);
    for (std::int64_t i = 0; st == Ok && i < rank; ++i)
        st = getNext(record, i + 1 == rank ? lock : LockBias::None);
    return st;
}

int RecordFile::scan(const std::function<bool(std::string_view)>& visit)
{
    // Without a cheaper way through the file, key 0 visits every record once.
    Bytes record;
    int st = getFirst(0, record);
    while (st == Ok) {
        if (!visit(record))
            return Ok;
        st = getNext(record);
    }
    return st == EndOfFile ? Ok : st;
}

int RecordFile::findRank(std::int64_t&)
{
    // Without counting along a key the engine cannot tell where its position lies.
    return InvalidOperation;
}

int RecordFile::getPosition(std::int64_t&) { return InvalidOperation; }

int RecordFile::getDirect(int, std::int64_t, Bytes&, LockBias) { return InvalidOperation; }

int RecordFile::savepoint() { return InvalidOperation; }

int RecordFile::releaseSavepoint() { return InvalidOperation; }

int RecordFile::rollbackToSavepoint() { return InvalidOperation; }

Engine& engine()
{
    static SqliteEngine sqlite;
    return sqlite;
}

} // namespace qvw::recman
