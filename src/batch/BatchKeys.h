// Bringing a batch's transaction file up to the keys of the current template.
//
// Batches made from an older template carry only the autoincrement key; printing walks
// the batch along key 4 and later work reads key 1. Such a file is rebuilt: a new file
// with the full definition is made beside it, every record copied with its own record
// number, and the new file put in place of the old one through the record manager's file
// operations. The old file is never changed in place, so a failure leaves it as it was.
// A file that any station (this one included) holds open cannot be replaced; it is left
// as it is and reported as in use.
#pragma once

#include <QString>

namespace qvw {

enum class KeyUpgrade {
    AlreadyFull, // the file has every key of the template
    Upgraded,    // the file was rebuilt with every key
    InUse,       // a station holds the file open: left as it was
    Failed,      // the file could not be read or the new one not made: left as it was
};

// Rebuilds the transaction file at `path` when it lacks keys of the template. `status`
// receives the record manager's status of a failure (0 otherwise).
KeyUpgrade upgradeBatchKeys(const QString& path, int* status = nullptr);

// The number of keys of the record file at `path`; -1 when it cannot be opened.
int recordFileKeyCount(const QString& path);

} // namespace qvw
