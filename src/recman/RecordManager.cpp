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

Engine& engine()
{
    static SqliteEngine sqlite;
    return sqlite;
}

} // namespace qvw::recman
