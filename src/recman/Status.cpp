// The status texts of the record manager, one table beside the numbers in Status.h.
#include "recman/Status.h"

#include <cerrno>

namespace qvw::recman {

// Each status number maps to a fixed English text through one switch, so adding a status to the
// enum also needs a case here; any number with no case, such as 13 or a negative value, returns
// the same generic text.
const char* statusText(int status)
{
    switch (status) {
    case Ok: return "The operation was successful";
    case InvalidOperation: return "The operation parameter is invalid";
    case IoError: return "The application encountered an I/O error";
    case FileNotOpen: return "The file is not open";
    case KeyNotFound: return "The application cannot find the key value";
    case DuplicateKey: return "The record has a key field containing a duplicate key value";
    case InvalidKeyNumber: return "The key number parameter is invalid";
    case DifferentKeyNumber: return "The key number has changed";
    case InvalidPositioning: return "The current positioning is invalid";
    case EndOfFile: return "The operation encountered the end-of-file";
    case KeyNotModifiable: return "The key field is not modifiable";
    case InvalidFileName: return "The specified filename is invalid";
    case FileNotFound: return "The MicroKernel cannot find the specified file";
    case DiskFull: return "The disk is full";
    case KeyBufferTooShort: return "The key buffer parameter is too short";
    case DataBufferTooShort: return "The data buffer parameter is too short";
    case PageSizeError: return "The page size is invalid";
    case InvalidKeyCount: return "The number of keys specified is invalid";
    case InvalidKeyPosition: return "The key position is invalid";
    case RecordLengthError: return "The record length is invalid";
    case KeyLengthError: return "The key length is invalid";
    case NotARecordFile: return "The file specified is not a MicroKernel file";
    case TransactionError: return "The application encountered a transaction error";
    case TransactionActive: return "Another transaction is active";
    case TransactionNotStarted: return "The application issued an End or Abort Transaction without a Begin";
    case InvalidKeyFlags: return "The specified key flags are invalid";
    case AccessDenied: return "Access to the requested file is denied";
    case FileAlreadyExists: return "The specified file already exists";
    case RecordLocked: return "The record or page is locked";
    case Conflict: return "The MicroKernel encountered a record-level conflict";
    case FileLocked: return "The file is locked";
    case IncompatibleMode: return "The application encountered an incompatible mode error";
    default: return "The record manager returned an unknown status";
    }
}

// Sorts errno values into four families and sends everything else to IoError, 0 included; for
// example statusFromErrno(ENOENT) gives FileNotFound (12) and statusFromErrno(EIO) gives IoError
// (2).
int statusFromErrno(int err)
{
    switch (err) {
    // ENOTDIR means a component of the path is not a directory, so the file cannot be found along
    // that path and gets the same status as a missing file.
    case ENOENT:
    case ENOTDIR: return FileNotFound;
    // EROFS is a read-only file system: the file may exist but cannot be opened as asked, which is
    // reported as a permission problem rather than an I/O failure.
    case EACCES:
    case EPERM:
    case EROFS: return AccessDenied;
    // EDQUOT, a quota running out, is reported as DiskFull because to the caller the effect is the
    // same: no more room to write.
    case ENOSPC:
    case EDQUOT: return DiskFull;
    case ENAMETOOLONG:
    case ELOOP: return InvalidFileName; // a symlink where a record file was expected
    default: return IoError;
    }
}

} // namespace qvw::recman
