// One open record file on SQLite: the position block of the original engine (current
// key, position, current record, locks) over one SQLite connection.
//
// File layout (one SQLite database; in WAL mode while a local file is open):
//
//   table          column        contents
//   qvw_meta       magic         kMagic, tells our files from other SQLite databases
//                  version       layout version, 1
//                  definition    encodeDefinition() of the FileDefinition
//   qvw_records    seq           INTEGER PRIMARY KEY AUTOINCREMENT: insertion sequence,
//                                never reused, orders duplicates
//                  rec           BLOB, the whole record (recordLength bytes)
//                  k<n>          key n's bytes (BLOB); the autoincrement key 0 as INTEGER
//   index qvw_k<n> on k<n> (UNIQUE unless the key allows duplicates); SQLite keeps the
//                  rowid (seq) at the end of every index entry, so it orders (k<n>, seq)
//                  and ranks along a key are counts of index entries (no row is read)
//   page size      the definition's pageSize at create (SQLite's default when 0), read back
//                  from the header on open; not part of the stored definition text
//
// Reading. Between calls the connection keeps a read transaction open (a local file in
// WAL mode; a network file reads with one transaction per call), and for next and
// previous a stepping statement. Each operation first compares the WAL-index header (the
// start of the -shm file, mapped by SQLite) with the copy taken when the read transaction
// began: if another connection committed since, the read transaction is ended and a new
// one begun, and the stepping statement is sought again from the remembered position (key
// value and sequence). So every operation sees what was committed before it began, and a
// step costs one sqlite3_step when nothing changed. The position never depends on the
// record still existing.
//
// Writing. A write first ends the read transaction, then runs in BEGIN IMMEDIATE ...
// COMMIT (synchronous=FULL, so a commit is on disk when it returns), or inside the
// caller's transaction. update and remove take the record's lock for the duration, so a
// record locked elsewhere gives RecordLocked, and compare the stored record with the one
// read: a record changed or deleted by someone else since gives Conflict rather than
// being overwritten.
//
// Waiting. Locks never wait. A file held in another transaction gives FileLocked at once;
// a write that meets another connection's short write (no transaction mark) waits for it
// for up to kShortWriteWaitMs, as the original engine serialises single operations.
//
// States, checked by checkInvariants() in debug builds:
//   1. m_userTransaction implies !m_readOpen (the write transaction does the reading).
//   2. m_cursor.valid implies the cursor's statement stands on (m_posKey, m_posSeq) along
//      m_cursor.key == m_key, and m_hasPosition.
//   3. m_hasCurrent implies m_hasPosition and m_current is the record at m_currentSeq as
//      last read or written by this file.
//   4. every entry of m_held is held for this file in m_locks.
#pragma once

#include "recman/FileLocks.h"
#include "recman/KeyLayout.h"
#include "recman/RecordManager.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qvw::recman {

// The magic value of our files' metadata.
inline constexpr const char* kMagic = "QVW record file";
inline constexpr int kLayoutVersion = 1;
// How long a write waits for another connection's single operation to finish.
inline constexpr int kShortWriteWaitMs = 5000;

// A record-manager status for an SQLite result code.
int statusFromSqlite(int rc);

class SqliteRecordFile final : public RecordFile {
public:
    // Opens the record file at `path`.
    static int open(const std::string& path, std::unique_ptr<RecordFile>& out);
    ~SqliteRecordFile() override;

    const FileDefinition& definition() const override { return m_def; }
    int stat(FileStat& out) override;

    int getFirst(int key, Bytes& record, LockBias lock) override;
    int getLast(int key, Bytes& record, LockBias lock) override;
    int getNext(Bytes& record, LockBias lock) override;
    int getPrevious(Bytes& record, LockBias lock) override;
    int getByKey(int key, Search search, std::string_view keyBuffer, Bytes& record,
                 LockBias lock) override;
    int getByRank(int key, std::int64_t rank, Bytes& record, LockBias lock) override;
    int findRank(std::int64_t& rank) override;
    int getPosition(std::int64_t& position) override;
    int getDirect(int key, std::int64_t position, Bytes& record, LockBias lock) override;
    int scan(const std::function<bool(std::string_view record)>& visit) override;

    int insert(Bytes& record) override;
    int update(std::string_view record) override;
    int remove() override;
    int unlock(bool all) override;

    int beginTransaction() override;
    int endTransaction() override;
    int abortTransaction() override;
    int savepoint() override;
    int releaseSavepoint() override;
    int rollbackToSavepoint() override;

    int clone(const std::string& path) override;

private:
    // The statements that walk one key, prepared on first use.
    struct KeyStatements {
        sqlite3_stmt* forwardAll = nullptr;  // whole key ascending
        sqlite3_stmt* backwardAll = nullptr; // whole key descending
        sqlite3_stmt* greaterOrEqual = nullptr;
        sqlite3_stmt* greater = nullptr;
        sqlite3_stmt* lessOrEqual = nullptr;
        sqlite3_stmt* less = nullptr;
        sqlite3_stmt* duplicatesAfter = nullptr;  // same value, later sequence
        sqlite3_stmt* duplicatesBefore = nullptr; // same value, earlier sequence
        sqlite3_stmt* byRank = nullptr;           // whole key ascending from an offset
        sqlite3_stmt* countBelow = nullptr;       // rows with a smaller value
        sqlite3_stmt* countSameBefore = nullptr;  // rows with the same value, earlier sequence
    };
    // A stepping statement; `then` takes over when `stmt` is done.
    struct Cursor {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_stmt* then = nullptr;
        int key = 0;
        bool forward = true;
        bool atEnd = false; // stepped past the last row; the position is unchanged
        bool valid = false;
    };

    SqliteRecordFile(sqlite3* db, FileDefinition def, std::shared_ptr<FileLocks> locks);

    int prepareCore();
    int prepare(const std::string& sql, sqlite3_stmt*& out);
    int keyStatements(int key, KeyStatements*& out);
    void mapWalHeader();
    static int busyHandler(void* self, int count);

    bool headerUnchanged() const;
    int beginRead();
    void endRead();
    // Ends a public read: without a held snapshot, the read transaction ends with it.
    int done(int status);
    void dropCursor();
    int startCursor(int key, bool forward, sqlite3_stmt* stmt, sqlite3_stmt* then);
    int step(std::int64_t& seq);
    int seekFromPosition(bool forward);
    void bindKey(sqlite3_stmt* stmt, int index, int key, const Bytes& value);

    template <class Locate>
    int positionRead(int key, LockBias lock, Bytes& record, Locate&& locate);
    int readEnd(int key, bool first, Bytes& record, LockBias lock);
    int stepRead(bool forward, Bytes& record, LockBias lock);
    void settle(int key, std::int64_t seq, Bytes& record);
    void noteLock(std::int64_t seq, LockBias lock, bool acquired);
    void releaseLock(std::int64_t seq);

    int checkLength(std::string_view record) const;
    int beginWrite();
    int endWrite(int status);
    int execute(sqlite3_stmt* stmt);
    // Runs a savepoint statement on the newest (`depth`) mark.
    int savepointStatement(const char* verb, int depth);
    int bindRecord(sqlite3_stmt* stmt, std::string_view record);
    int nextAutoNumber(std::int32_t& out);
    int lockForWrite(std::int64_t seq, bool& acquired);
    int readStored(std::int64_t seq, Bytes& out);

    void checkInvariants() const;

    sqlite3* m_db;
    FileDefinition m_def;
    KeyLayout m_layout;
    std::shared_ptr<FileLocks> m_locks;
    const volatile unsigned char* m_walHeader = nullptr; // null: check by refreshing
    std::uint64_t m_seenHeader[6] = {};
    std::chrono::steady_clock::time_point m_busySince;

    std::vector<sqlite3_stmt*> m_statements; // every prepared statement, for reset/finalize
    std::vector<KeyStatements> m_keyStatements;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_beginImmediate = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_bySeq = nullptr;
    sqlite3_stmt* m_count = nullptr;
    sqlite3_stmt* m_scan = nullptr; // every record in sequence order, for scan()
    sqlite3_stmt* m_maxAuto = nullptr;

    bool m_holdReads = true;     // keep the read snapshot between calls (write-ahead log only)
    bool m_readOpen = false;
    bool m_userTransaction = false;
    int m_savepoints = 0; // marks open in the user transaction

    int m_key = 0;               // key of the last positioning
    bool m_hasPosition = false;
    Bytes m_posKey;              // key value at the position
    std::int64_t m_posSeq = 0;
    bool m_hasCurrent = false;
    Bytes m_current;             // the current record as last read or written
    std::int64_t m_currentSeq = 0;
    Cursor m_cursor;
    Bytes m_row;                 // scratch record
    Bytes m_keyValue;            // scratch key value
    Bytes m_rowKey;              // scratch key value of m_row
    std::map<std::int64_t, LockBias> m_held; // our record locks
};

} // namespace qvw::recman
