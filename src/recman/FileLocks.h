// Record locks and transaction marks of one record file, shared by every RecordFile of
// this process on that file and, through the kernel, with every other process.
//
// Locks between processes are Linux open-file-description locks (F_OFD_SETLK) on single
// bytes far above anything SQLite locks (kLockBase + record sequence; kLockBase - 1 marks a
// file held in a transaction). They live on one descriptor per file per process: POSIX
// locks belong to the process and a close() of ANY descriptor of the file would drop
// SQLite's own locks, so that descriptor is closed only when no RecordFile of this process
// has the file open any more (after SQLite closed its connections). OFD locks vanish with
// the process that holds them, so a station that dies leaves no lock. kLockBase - 2 is
// held shared by every process that has the file open, and exclusively by a FileHold.
//
// Inside the process all RecordFiles share that descriptor, so the table below tells
// which RecordFile (the `owner`) holds what: two RecordFiles exclude each other's record
// locks just as two processes do.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvw::recman {

// Holds a record file for a file operation (settle, copy, move, replace, delete): an
// exclusive lock on the "open" byte, so the operation is refused while anybody has the
// file open and nobody can open it until the hold ends.
class FileHold {
public:
    FileHold() = default;
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    ~FileHold();

    // Ok; FileNotFound; FileLocked while a RecordFile of any process has the file open or
    // another operation holds it; NotARecordFile for something other than a plain file;
    // another status when it cannot be opened. A file this process may only read is held
    // with a shared lock: other operations stay out, but readers are not kept out.
    int acquire(const std::string& path);
    // Ends the hold (the destructor does it too).
    void release();

    int fd() const { return m_fd; }
    bool writable() const { return m_writable; }

private:
    int m_fd = -1;
    bool m_writable = false;
};

class FileLocks {
public:
    // The shared lock state of the file at `path`, opened if needed; nullptr with a status
    // when the file cannot be opened (FileLocked while a file operation holds it).
    static std::shared_ptr<FileLocks> attach(const std::string& path, int& status);
    // True when a RecordFile of this process has the file at `path` open.
    static bool openInProcess(const std::string& path);
    // True when a RecordFile of any process has the file at `path` open: each process
    // holds a shared lock on an "open" byte while it has the file open.
    static bool openAnywhere(const std::string& path);

    FileLocks(const FileLocks&) = delete;
    FileLocks& operator=(const FileLocks&) = delete;
    ~FileLocks();

    // Locks record `seq` for `owner` without waiting. Ok (with `acquired` telling whether
    // it is new) or RecordLocked when another RecordFile or process holds it.
    int lockRecord(std::int64_t seq, const void* owner, bool& acquired);
    void unlockRecord(std::int64_t seq, const void* owner);
    // True when anyone but `owner` holds the lock of record `seq`.
    bool lockedByOther(std::int64_t seq, const void* owner) const;

    // Marks the file as held in `owner`'s transaction; FileLocked when someone else does.
    int markTransaction(const void* owner);
    void unmarkTransaction(const void* owner);
    // True when anyone but `owner` holds the file in a transaction.
    bool transactionByOther(const void* owner) const;

    // Reads the start of the file and its size through the lock descriptor (opening and
    // closing another descriptor would drop SQLite's locks); false when it cannot.
    bool readStart(void* buffer, std::size_t length, std::uint64_t& fileSize);

private:
    FileLocks(dev_t dev, ino_t ino, int fd, bool writable);
    bool tryLockByte(std::int64_t offset);
    void unlockByte(std::int64_t offset);
    bool byteLockedElsewhere(std::int64_t offset) const;

    dev_t m_dev;
    ino_t m_ino;
    int m_fd;
    bool m_writable;          // read-only descriptors can take shared locks only
    std::vector<int> m_spareFds; // descriptors opened in a race, closed with m_fd
    mutable std::mutex m_mutex;
    std::unordered_map<std::int64_t, const void*> m_recordOwners;
    const void* m_transactionOwner = nullptr;
};

} // namespace qvw::recman
