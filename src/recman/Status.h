// Status numbers of the record manager, numbered as the Btrieve engine numbers them,
// with one short English text each (statusText). Callers tell statuses apart by number.
#pragma once

namespace qvw::recman {

enum Status : int {
    Ok = 0,
    InvalidOperation = 1,
    IoError = 2,
    FileNotOpen = 3,
    KeyNotFound = 4,
    DuplicateKey = 5,
    InvalidKeyNumber = 6,
    DifferentKeyNumber = 7,
    InvalidPositioning = 8,
    EndOfFile = 9,
    KeyNotModifiable = 10,
    InvalidFileName = 11,
    FileNotFound = 12,
    DiskFull = 18,
    DataBufferTooShort = 22,
    PageSizeError = 24,
    KeyBufferTooShort = 21,
    InvalidKeyCount = 26,
    InvalidKeyPosition = 27,
    RecordLengthError = 28,
    KeyLengthError = 29,
    NotARecordFile = 30,
    TransactionError = 36,
    TransactionActive = 37,
    TransactionNotStarted = 39,
    InvalidKeyFlags = 45,
    AccessDenied = 46,
    FileAlreadyExists = 59,
    Conflict = 80,          // the record changed or vanished since it was read
    RecordLocked = 84,
    FileLocked = 85,
    IncompatibleMode = 88,
};

// The record manager's own short description of a status ("The operation encountered
// the end-of-file"); an unknown number gets a generic text naming it.
const char* statusText(int status);

// The status for a failed file operation's errno (missing file, no permission, full disk).
int statusFromErrno(int err);

} // namespace qvw::recman
