// One open record file on SQLite: reading with a held snapshot, writing, locks and
// transactions. The layout and the rules are described in SqliteRecordFile.h.
#include "recman/SqliteRecordFile.h"

#include "platform/FileSystem.h"
#include "recman/FileOps.h"
#include "recman/SqliteEngine.h"

#include <sqlite3.h>

#include <atomic>
#include <cassert>
#include <cstring>
#include <sys/stat.h>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace qvw::recman {

namespace {

// A locking read retries when someone committed between its read and its lock.
constexpr int kMaxLockRereads = 16;
// 8-byte words of the WAL-index header compared: its first copy (48 bytes), whose
// iChange, mxFrame, salts and checksums move with every commit.
constexpr int kWalHeaderWords = 6;

std::string column(int key) { return "k" + std::to_string(key); }

bool allZero(std::string_view bytes)
{
    for (char c : bytes) {
        if (c != '\0')
            return false;
    }
    return true;
}

// Checks the database header; NotARecordFile or IoError for a file that cannot be one of
// ours, Ok otherwise.
int checkFileHeader(FileLocks& locks, const std::string& path)
{
    unsigned char h[100];
    std::uint64_t size = 0;
    if (!locks.readStart(h, sizeof h, size) || std::memcmp(h, "SQLite format 3", 16) != 0)
        return NotARecordFile;
    const unsigned pageSize = h[16] == 0 && h[17] == 1 ? 65536u : (unsigned(h[16]) << 8 | h[17]);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return NotARecordFile;
    // The page count in the header is valid when the version-valid-for number matches
    // the change counter. Without a WAL file every page must be in the file: a shorter
    // file is a truncated copy.
    auto be32 = [&](int at) {
        return std::uint32_t(h[at]) << 24 | std::uint32_t(h[at + 1]) << 16
            | std::uint32_t(h[at + 2]) << 8 | h[at + 3];
    };
    struct stat wal {};
    const bool hasWal = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    if (!hasWal && be32(24) == be32(92) && size < std::uint64_t(be32(28)) * pageSize)
        return IoError;
    return Ok;
}

} // namespace

int statusFromSqlite(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return FileLocked;
    case SQLITE_CONSTRAINT: return DuplicateKey;
    case SQLITE_FULL: return DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return AccessDenied;
    case SQLITE_NOTADB: return NotARecordFile;
    default: return IoError;
    }
}

// ---- opening and closing --------------------------------------------------------------

SqliteRecordFile::SqliteRecordFile(sqlite3* db, FileDefinition def, std::shared_ptr<FileLocks> locks)
    : m_db(db), m_def(std::move(def)), m_layout(m_def), m_locks(std::move(locks))
{
    m_keyStatements.resize(static_cast<std::size_t>(m_layout.keyCount()));
}

int SqliteRecordFile::open(const std::string& path, std::unique_ptr<RecordFile>& out)
{
    out.reset();
    // A file on a network share works with a rollback journal only. One that a local
    // program left in write-ahead-log mode, or with leftovers of a crash, is first made one
    // file again while nobody has it open (if somebody does, it is opened as it is).
    const bool network = onNetworkFileSystem(path);
    if (network) {
        FileHold hold;
        if (hold.acquire(path) == Ok)
            settleHeld(path, hold);
    }
    int status = Ok;
    std::shared_ptr<FileLocks> locks = FileLocks::attach(path, status);
    if (!locks)
        return status;
    if (const int st = checkFileHeader(*locks, path); st != Ok)
        return st;

    const bool writable = ::access(path.c_str(), W_OK) == 0;
    sqlite3* db = nullptr;
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX
        | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        if (rc == SQLITE_CANTOPEN_SYMLINK)
            return InvalidFileName;
        return (rc & 0xFF) == SQLITE_CANTOPEN ? FileNotFound : statusFromSqlite(rc);
    }
    // Until the file's own busy handler is in place, a connection recovering the file
    // after a crash elsewhere is waited for.
    sqlite3_busy_timeout(db, kShortWriteWaitMs);

    // The metadata decides whether this is one of our files, before anything is written.
    FileDefinition def;
    {
        sqlite3_stmt* meta = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT magic, version, definition FROM qvw_meta", -1, &meta, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(db);
            const int code = rc & 0xFF;
            return code == SQLITE_ERROR || code == SQLITE_NOTADB ? NotARecordFile : statusFromSqlite(rc);
        }
        rc = sqlite3_step(meta);
        std::optional<FileDefinition> decoded;
        bool ours = false;
        if (rc == SQLITE_ROW) {
            const auto* magic = reinterpret_cast<const char*>(sqlite3_column_text(meta, 0));
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(meta, 2));
            ours = magic != nullptr && std::strcmp(magic, kMagic) == 0
                && sqlite3_column_int(meta, 1) == kLayoutVersion && text != nullptr;
            if (ours)
                decoded = decodeDefinition(text);
        }
        const int stepRc = rc;
        sqlite3_finalize(meta);
        if (stepRc != SQLITE_ROW && stepRc != SQLITE_DONE) {
            sqlite3_close(db);
            return statusFromSqlite(stepRc);
        }
        if (!ours || !decoded || checkDefinition(*decoded) != Ok) {
            sqlite3_close(db);
            return NotARecordFile;
        }
        def = std::move(*decoded);
    }
    // The page size lives in the file's header, not in the stored definition.
    {
        sqlite3_stmt* page = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &page, nullptr) == SQLITE_OK
            && sqlite3_step(page) == SQLITE_ROW)
            def.pageSize = sqlite3_column_int(page, 0);
        sqlite3_finalize(page);
    }

    // A local file works with a write-ahead log while open (closed files have a rollback
    // journal). A network file keeps its rollback journal. A read-only file keeps whatever
    // it has. Without a log, no read snapshot is held between calls: it would keep
    // writers out.
    bool wal = false;
    {
        sqlite3_stmt* mode = nullptr;
        if (sqlite3_prepare_v2(db, network ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL", -1, &mode,
                               nullptr)
                == SQLITE_OK
            && sqlite3_step(mode) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
            wal = text != nullptr && std::strcmp(text, "wal") == 0;
        }
        sqlite3_finalize(mode);
    }
    // No memory map: a file truncated or replaced under a map turns the next read into a
    // crash (SIGBUS) where a read call gives an error. The page cache holds what is read.
    sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA mmap_size=0; PRAGMA cache_size=-16384", nullptr, nullptr,
                 nullptr);

    std::unique_ptr<SqliteRecordFile> file(new SqliteRecordFile(db, std::move(def), std::move(locks)));
    file->m_holdReads = wal;
    sqlite3_busy_handler(db, &SqliteRecordFile::busyHandler, file.get());
    if (const int prepared = file->prepareCore(); prepared != Ok)
        return prepared;
    if (wal)
        file->mapWalHeader();
    out = std::move(file);
    return Ok;
}

SqliteRecordFile::~SqliteRecordFile()
{
    if (m_userTransaction) {
        dropCursor();
        execute(m_rollback);
        m_locks->unmarkTransaction(this);
    }
    endRead();
    for (const auto& [seq, bias] : m_held)
        m_locks->unlockRecord(seq, this);
    for (sqlite3_stmt* s : m_statements)
        sqlite3_finalize(s);
    // The last connection of all processes checkpoints and deletes the -wal and -shm
    // files here. m_locks (and with it the lock descriptor) goes after this.
    sqlite3_close(m_db);
}

int SqliteRecordFile::prepare(const std::string& sql, sqlite3_stmt*& out)
{
    const int rc = sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    if (rc != SQLITE_OK) {
        out = nullptr;
        // A statement on our own tables that does not compile means the file is not
        // laid out as ours.
        return (rc & 0xFF) == SQLITE_ERROR ? NotARecordFile : statusFromSqlite(rc);
    }
    m_statements.push_back(out);
    return Ok;
}

int SqliteRecordFile::prepareCore()
{
    std::string cols = "rec";
    std::string params = "?1";
    std::string sets = "rec = ?1";
    for (int k = 0; k < m_layout.keyCount(); ++k) {
        const std::string n = std::to_string(k + 2);
        cols += ", " + column(k);
        params += ", ?" + n;
        sets += ", " + column(k) + " = ?" + n;
    }
    const std::string last = std::to_string(m_layout.keyCount() + 2);
    int st = Ok;
    if ((st = prepare("BEGIN", m_begin)) != Ok || (st = prepare("BEGIN IMMEDIATE", m_beginImmediate)) != Ok
        || (st = prepare("COMMIT", m_commit)) != Ok || (st = prepare("ROLLBACK", m_rollback)) != Ok
        || (st = prepare("INSERT INTO qvw_records(" + cols + ") VALUES(" + params + ")", m_insert)) != Ok
        || (st = prepare("UPDATE qvw_records SET " + sets + " WHERE seq = ?" + last, m_update)) != Ok
        || (st = prepare("DELETE FROM qvw_records WHERE seq = ?1", m_delete)) != Ok
        || (st = prepare("SELECT rec FROM qvw_records WHERE seq = ?1", m_bySeq)) != Ok
        || (st = prepare("SELECT count(*) FROM qvw_records", m_count)) != Ok
        || (st = prepare("SELECT rec FROM qvw_records ORDER BY seq", m_scan)) != Ok)
        return st;
    if (m_layout.key(0).autoincrement)
        return prepare("SELECT max(k0) FROM qvw_records INDEXED BY qvw_k0", m_maxAuto);
    return Ok;
}

int SqliteRecordFile::keyStatements(int key, KeyStatements*& out)
{
    KeyStatements& ks = m_keyStatements[static_cast<std::size_t>(key)];
    out = &ks;
    if (ks.forwardAll != nullptr)
        return Ok;
    const std::string c = column(key);
    const std::string from = "SELECT seq, rec FROM qvw_records INDEXED BY qvw_" + c + " ";
    const std::string up = " ORDER BY " + c + ", seq";
    const std::string down = " ORDER BY " + c + " DESC, seq DESC";
    KeyStatements made;
    int st = Ok;
    if ((st = prepare(from + up, made.forwardAll)) != Ok || (st = prepare(from + down, made.backwardAll)) != Ok
        || (st = prepare(from + "WHERE " + c + " >= ?1" + up, made.greaterOrEqual)) != Ok
        || (st = prepare(from + "WHERE " + c + " > ?1" + up, made.greater)) != Ok
        || (st = prepare(from + "WHERE " + c + " <= ?1" + down, made.lessOrEqual)) != Ok
        || (st = prepare(from + "WHERE " + c + " < ?1" + down, made.less)) != Ok
        || (st = prepare(from + "WHERE " + c + " = ?1 AND seq > ?2 ORDER BY seq", made.duplicatesAfter)) != Ok
        || (st = prepare(from + "WHERE " + c + " = ?1 AND seq < ?2 ORDER BY seq DESC", made.duplicatesBefore))
            != Ok
        || (st = prepare(from + up + " LIMIT -1 OFFSET ?1", made.byRank)) != Ok
        || (st = prepare("SELECT count(*) FROM qvw_records INDEXED BY qvw_" + c + " WHERE " + c + " < ?1",
                         made.countBelow)) != Ok
        || (st = prepare("SELECT count(*) FROM qvw_records INDEXED BY qvw_" + c + " WHERE " + c
                             + " = ?1 AND seq < ?2",
                         made.countSameBefore)) != Ok)
        return st == NotARecordFile ? IoError : st;
    ks = made;
    return Ok;
}

void SqliteRecordFile::mapWalHeader()
{
    // SQLite has the -shm file mapped once a read transaction ran in WAL mode; its first
    // region starts with the WAL-index header, which every commit rewrites.
    m_walHeader = nullptr;
    if (beginRead() != Ok)
        return;
    // Any read takes the snapshot; looking up a sequence that never exists costs one seek.
    sqlite3_bind_int64(m_bySeq, 1, 0);
    const int touched = sqlite3_step(m_bySeq);
    sqlite3_reset(m_bySeq);
    if (touched != SQLITE_DONE && touched != SQLITE_ROW) {
        endRead();
        return;
    }
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK
        && file != nullptr && file->pMethods != nullptr && file->pMethods->iVersion >= 2
        && file->pMethods->xShmMap != nullptr) {
        void volatile* region = nullptr;
        const int rc = file->pMethods->xShmMap(file, 0, 32768, 0, &region);
        if ((rc == SQLITE_OK || rc == SQLITE_READONLY) && region != nullptr)
            m_walHeader = static_cast<const volatile unsigned char*>(region);
    }
    // Start over so the header copy is taken before the snapshot.
    endRead();
}

// ---- the read snapshot ----------------------------------------------------------------

bool SqliteRecordFile::headerUnchanged() const
{
    if (m_walHeader == nullptr)
        return false;
    const auto* words = reinterpret_cast<const volatile std::uint64_t*>(m_walHeader);
    std::atomic_thread_fence(std::memory_order_acquire);
    for (int i = 0; i < kWalHeaderWords; ++i) {
        if (words[i] != m_seenHeader[i])
            return false;
    }
    return true;
}

int SqliteRecordFile::beginRead()
{
    if (m_userTransaction)
        return Ok;
    if (m_readOpen) {
        if (headerUnchanged())
            return Ok;
        endRead();
    }
    // The header is copied before the snapshot is taken (at the first read): a commit in
    // between only makes the next operation refresh once more than needed.
    if (m_walHeader != nullptr) {
        const auto* words = reinterpret_cast<const volatile std::uint64_t*>(m_walHeader);
        std::atomic_thread_fence(std::memory_order_acquire);
        for (int i = 0; i < kWalHeaderWords; ++i)
            m_seenHeader[i] = words[i];
    }
    const int st = execute(m_begin);
    if (st != Ok)
        return st;
    m_readOpen = true;
    return Ok;
}

int SqliteRecordFile::done(int status)
{
    if (!m_holdReads)
        endRead();
    return status;
}

void SqliteRecordFile::endRead()
{
    dropCursor();
    if (!m_readOpen)
        return;
    for (sqlite3_stmt* s : m_statements)
        sqlite3_reset(s);
    execute(m_commit);
    m_readOpen = false;
}

void SqliteRecordFile::dropCursor()
{
    if (m_cursor.stmt != nullptr)
        sqlite3_reset(m_cursor.stmt);
    if (m_cursor.then != nullptr)
        sqlite3_reset(m_cursor.then);
    m_cursor = Cursor{};
}

int SqliteRecordFile::execute(sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? Ok : statusFromSqlite(rc);
}

// ---- positioning ------------------------------------------------------------------------

void SqliteRecordFile::bindKey(sqlite3_stmt* stmt, int index, int key, const Bytes& value)
{
    if (m_layout.key(key).autoincrement)
        sqlite3_bind_int64(stmt, index, KeyLayout::autoNumber(value));
    else
        sqlite3_bind_blob(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

int SqliteRecordFile::startCursor(int key, bool forward, sqlite3_stmt* stmt, sqlite3_stmt* then)
{
    m_cursor.stmt = stmt;
    m_cursor.then = then;
    m_cursor.key = key;
    m_cursor.forward = forward;
    m_cursor.atEnd = false;
    m_cursor.valid = true;
    return Ok;
}

int SqliteRecordFile::step(std::int64_t& seq)
{
    int rc = sqlite3_step(m_cursor.stmt);
    while (rc == SQLITE_DONE && m_cursor.then != nullptr) {
        sqlite3_reset(m_cursor.stmt);
        m_cursor.stmt = m_cursor.then;
        m_cursor.then = nullptr;
        rc = sqlite3_step(m_cursor.stmt);
    }
    if (rc == SQLITE_DONE) {
        m_cursor.atEnd = true;
        return EndOfFile;
    }
    if (rc != SQLITE_ROW) {
        dropCursor();
        return statusFromSqlite(rc);
    }
    const int length = sqlite3_column_bytes(m_cursor.stmt, 1);
    const void* data = sqlite3_column_blob(m_cursor.stmt, 1);
    if (length != m_def.recordLength || data == nullptr) {
        dropCursor();
        return IoError; // a damaged row
    }
    seq = sqlite3_column_int64(m_cursor.stmt, 0);
    m_row.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
    return Ok;
}

int SqliteRecordFile::seekFromPosition(bool forward)
{
    dropCursor();
    KeyStatements* ks = nullptr;
    if (const int st = keyStatements(m_key, ks); st != Ok)
        return st;
    sqlite3_stmt* same = forward ? ks->duplicatesAfter : ks->duplicatesBefore;
    sqlite3_stmt* beyond = forward ? ks->greater : ks->less;
    bindKey(same, 1, m_key, m_posKey);
    sqlite3_bind_int64(same, 2, m_posSeq);
    bindKey(beyond, 1, m_key, m_posKey);
    return startCursor(m_key, forward, same, beyond);
}

template <class Locate>
int SqliteRecordFile::positionRead(int key, LockBias lock, Bytes& record, Locate&& locate)
{
    for (int attempt = 0;; ++attempt) {
        if (const int st = beginRead(); st != Ok)
            return st;
        std::int64_t seq = 0;
        if (const int st = locate(seq); st != Ok)
            return st;
        if (lock != LockBias::None) {
            bool acquired = false;
            if (const int st = m_locks->lockRecord(seq, this, acquired); st != Ok) {
                dropCursor(); // it moved past the record; the position did not
                return st;
            }
            // A commit between the read and the lock may have changed the record: read
            // it again under the lock. Should commits keep landing in that gap, the
            // file is too busy to read with a lock just now.
            if (m_walHeader != nullptr && m_readOpen && !headerUnchanged()) {
                if (acquired)
                    m_locks->unlockRecord(seq, this);
                dropCursor();
                if (attempt + 1 >= kMaxLockRereads)
                    return FileLocked;
                continue;
            }
            noteLock(seq, lock, acquired);
        }
        settle(key, seq, record);
        checkInvariants();
        return Ok;
    }
}

void SqliteRecordFile::settle(int key, std::int64_t seq, Bytes& record)
{
    m_key = key;
    m_hasPosition = true;
    m_posSeq = seq;
    m_layout.extract(key, m_row, m_posKey);
    m_hasCurrent = true;
    m_currentSeq = seq;
    m_current = m_row;
    record.swap(m_row);
}

int SqliteRecordFile::readEnd(int key, bool first, Bytes& record, LockBias lock)
{
    if (key < 0 || key >= m_layout.keyCount())
        return InvalidKeyNumber;
    return positionRead(key, lock, record, [&](std::int64_t& seq) {
        dropCursor();
        KeyStatements* ks = nullptr;
        if (const int st = keyStatements(key, ks); st != Ok)
            return st;
        startCursor(key, first, first ? ks->forwardAll : ks->backwardAll, nullptr);
        const int st = step(seq);
        if (st != Ok)
            dropCursor();
        return st;
    });
}

int SqliteRecordFile::getFirst(int key, Bytes& record, LockBias lock) { return done(readEnd(key, true, record, lock)); }

int SqliteRecordFile::getLast(int key, Bytes& record, LockBias lock) { return done(readEnd(key, false, record, lock)); }

int SqliteRecordFile::stepRead(bool forward, Bytes& record, LockBias lock)
{
    if (!m_hasPosition)
        return InvalidPositioning;
    return positionRead(m_key, lock, record, [&](std::int64_t& seq) {
        if (!m_cursor.valid || m_cursor.forward != forward || m_cursor.key != m_key) {
            if (const int st = seekFromPosition(forward); st != Ok)
                return st;
        }
        if (m_cursor.atEnd)
            return static_cast<int>(EndOfFile);
        return step(seq);
    });
}

int SqliteRecordFile::getNext(Bytes& record, LockBias lock) { return done(stepRead(true, record, lock)); }

int SqliteRecordFile::getPrevious(Bytes& record, LockBias lock) { return done(stepRead(false, record, lock)); }

int SqliteRecordFile::getByKey(int key, Search search, std::string_view keyBuffer, Bytes& record,
                               LockBias lock)
{
    if (key < 0 || key >= m_layout.keyCount())
        return InvalidKeyNumber;
    m_layout.fromBuffer(key, keyBuffer, m_keyValue);
    return done(positionRead(key, lock, record, [&](std::int64_t& seq) {
        dropCursor();
        KeyStatements* ks = nullptr;
        if (const int st = keyStatements(key, ks); st != Ok)
            return st;
        sqlite3_stmt* stmt = nullptr;
        bool forward = true;
        switch (search) {
        case Search::Equal:
        case Search::GreaterOrEqual: stmt = ks->greaterOrEqual; break;
        case Search::Greater: stmt = ks->greater; break;
        case Search::Less: stmt = ks->less; forward = false; break;
        case Search::LessOrEqual: stmt = ks->lessOrEqual; forward = false; break;
        }
        bindKey(stmt, 1, key, m_keyValue);
        startCursor(key, forward, stmt, nullptr);
        int st = step(seq);
        if (st == Ok && search == Search::Equal) {
            m_layout.extract(key, m_row, m_rowKey);
            if (m_rowKey != m_keyValue)
                st = KeyNotFound;
        }
        if (st == EndOfFile && search == Search::Equal)
            st = KeyNotFound;
        if (st != Ok)
            dropCursor();
        return st;
    }));
}

int SqliteRecordFile::getByRank(int key, std::int64_t rank, Bytes& record, LockBias lock)
{
    if (key < 0 || key >= m_layout.keyCount())
        return InvalidKeyNumber;
    if (rank < 0)
        return EndOfFile;
    return done(positionRead(key, lock, record, [&](std::int64_t& seq) {
        dropCursor();
        KeyStatements* ks = nullptr;
        if (const int st = keyStatements(key, ks); st != Ok)
            return st;
        // SQLite skips the offset along the index alone; the statement then goes on as the
        // forward cursor of getNext.
        sqlite3_bind_int64(ks->byRank, 1, rank);
        startCursor(key, true, ks->byRank, nullptr);
        const int st = step(seq);
        if (st != Ok)
            dropCursor();
        return st;
    }));
}

int SqliteRecordFile::findRank(std::int64_t& rank)
{
    if (!m_hasPosition)
        return InvalidPositioning;
    if (const int st = beginRead(); st != Ok)
        return st;
    KeyStatements* ks = nullptr;
    if (const int st = keyStatements(m_key, ks); st != Ok)
        return done(st);
    // Counting shares nothing with the stepping statement, which stays where it is.
    std::int64_t counts[2] = {0, 0};
    sqlite3_stmt* stmts[2] = {ks->countBelow, ks->countSameBefore};
    for (int i = 0; i < 2; ++i) {
        bindKey(stmts[i], 1, m_key, m_posKey);
        if (i == 1)
            sqlite3_bind_int64(stmts[i], 2, m_posSeq);
        const int rc = sqlite3_step(stmts[i]);
        counts[i] = rc == SQLITE_ROW ? sqlite3_column_int64(stmts[i], 0) : 0;
        sqlite3_reset(stmts[i]);
        if (rc != SQLITE_ROW)
            return done(statusFromSqlite(rc));
    }
    rank = counts[0] + counts[1];
    return done(Ok);
}

int SqliteRecordFile::getPosition(std::int64_t& position)
{
    if (!m_hasCurrent)
        return InvalidPositioning;
    position = m_currentSeq;
    return Ok;
}

int SqliteRecordFile::getDirect(int key, std::int64_t position, Bytes& record, LockBias lock)
{
    if (key < 0 || key >= m_layout.keyCount())
        return InvalidKeyNumber;
    return done(positionRead(key, lock, record, [&](std::int64_t& seq) {
        dropCursor();
        Bytes stored;
        const int st = readStored(position, stored);
        if (st != Ok)
            return st == Conflict ? static_cast<int>(KeyNotFound) : st;
        // The next step seeks from (key value, seq) along the key: a place among duplicates.
        m_row.swap(stored);
        seq = position;
        return static_cast<int>(Ok);
    }));
}

// ---- locks ------------------------------------------------------------------------------

void SqliteRecordFile::noteLock(std::int64_t seq, LockBias lock, bool acquired)
{
    if (lock == LockBias::Multiple) {
        m_held[seq] = LockBias::Multiple;
        return;
    }
    // A single-record lock replaces the one held before.
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->second == LockBias::Single && it->first != seq) {
            m_locks->unlockRecord(it->first, this);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    if (acquired || m_held.find(seq) == m_held.end())
        m_held[seq] = LockBias::Single;
}

void SqliteRecordFile::releaseLock(std::int64_t seq)
{
    if (m_held.erase(seq) != 0)
        m_locks->unlockRecord(seq, this);
}

int SqliteRecordFile::unlock(bool all)
{
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (all || it->second == LockBias::Single) {
            m_locks->unlockRecord(it->first, this);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    return Ok;
}

int SqliteRecordFile::lockForWrite(std::int64_t seq, bool& acquired)
{
    acquired = false;
    if (m_held.find(seq) != m_held.end())
        return Ok;
    return m_locks->lockRecord(seq, this, acquired);
}

// ---- writing ----------------------------------------------------------------------------

int SqliteRecordFile::checkLength(std::string_view record) const
{
    const auto length = static_cast<std::size_t>(m_def.recordLength);
    if (record.size() < length)
        return DataBufferTooShort;
    if (record.size() > length)
        return RecordLengthError;
    return Ok;
}

int SqliteRecordFile::beginWrite()
{
    if (m_userTransaction) {
        dropCursor();
        return Ok;
    }
    endRead();
    return execute(m_beginImmediate);
}

int SqliteRecordFile::endWrite(int status)
{
    if (m_userTransaction)
        return status;
    if (status == Ok) {
        status = execute(m_commit);
        if (status == Ok)
            return Ok;
    }
    if (sqlite3_get_autocommit(m_db) == 0)
        execute(m_rollback);
    return status;
}

int SqliteRecordFile::bindRecord(sqlite3_stmt* stmt, std::string_view record)
{
    sqlite3_bind_blob(stmt, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    for (int k = 0; k < m_layout.keyCount(); ++k) {
        m_layout.extract(k, record, m_keyValue);
        bindKey(stmt, k + 2, k, m_keyValue);
    }
    return Ok;
}

int SqliteRecordFile::nextAutoNumber(std::int32_t& out)
{
    const int rc = sqlite3_step(m_maxAuto);
    const std::int64_t highest = rc == SQLITE_ROW ? sqlite3_column_int64(m_maxAuto, 0) : 0;
    sqlite3_reset(m_maxAuto);
    if (rc != SQLITE_ROW)
        return statusFromSqlite(rc);
    if (highest >= INT32_MAX)
        return DuplicateKey; // no number is left above the highest
    out = static_cast<std::int32_t>(highest < 0 ? 1 : highest + 1);
    return Ok;
}

int SqliteRecordFile::readStored(std::int64_t seq, Bytes& out)
{
    sqlite3_bind_int64(m_bySeq, 1, seq);
    const int rc = sqlite3_step(m_bySeq);
    int st = Ok;
    if (rc == SQLITE_ROW) {
        const int length = sqlite3_column_bytes(m_bySeq, 0);
        const void* data = sqlite3_column_blob(m_bySeq, 0);
        if (length != m_def.recordLength || data == nullptr)
            st = IoError;
        else
            out.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
    } else {
        st = rc == SQLITE_DONE ? Conflict : statusFromSqlite(rc);
    }
    sqlite3_reset(m_bySeq);
    return st;
}

int SqliteRecordFile::insert(Bytes& record)
{
    if (const int st = checkLength(record); st != Ok)
        return st;
    Bytes stored = record;
    int st = beginWrite();
    if (st != Ok)
        return st;
    const KeyInfo& key0 = m_layout.key(0);
    if (key0.autoincrement) {
        const KeyPart part = key0.parts[0];
        if (allZero(std::string_view(stored).substr(static_cast<std::size_t>(part.offset), 4))) {
            std::int32_t number = 0;
            st = nextAutoNumber(number);
            if (st == Ok)
                KeyLayout::putAutoNumber(stored, part.offset, number);
        }
    }
    std::int64_t seq = 0;
    if (st == Ok) {
        bindRecord(m_insert, stored);
        st = execute(m_insert);
        seq = sqlite3_last_insert_rowid(m_db);
        sqlite3_clear_bindings(m_insert);
    }
    st = endWrite(st);
    if (st != Ok)
        return st;
    record = stored;
    m_row = stored;
    Bytes ignored;
    settle(m_key, seq, ignored);
    checkInvariants();
    return Ok;
}

int SqliteRecordFile::update(std::string_view record)
{
    if (!m_hasCurrent)
        return InvalidPositioning;
    if (const int st = checkLength(record); st != Ok)
        return st;
    bool acquired = false;
    if (const int st = lockForWrite(m_currentSeq, acquired); st != Ok)
        return st;
    int st = beginWrite();
    if (st == Ok) {
        st = readStored(m_currentSeq, m_row);
        if (st == Ok && m_row != m_current)
            st = Conflict;
        for (int k = 0; st == Ok && k < m_layout.keyCount(); ++k) {
            if (!m_layout.key(k).modifiable && !m_layout.sameKey(k, m_row, record))
                st = KeyNotModifiable;
        }
        if (st == Ok) {
            bindRecord(m_update, record);
            sqlite3_bind_int64(m_update, m_layout.keyCount() + 2, m_currentSeq);
            st = execute(m_update);
            sqlite3_clear_bindings(m_update);
        }
        st = endWrite(st);
    }
    if (acquired)
        m_locks->unlockRecord(m_currentSeq, this);
    if (st != Ok)
        return st;
    // Updating the locked record releases its single-record lock.
    if (auto it = m_held.find(m_currentSeq); it != m_held.end() && it->second == LockBias::Single)
        releaseLock(m_currentSeq);
    m_row.assign(record);
    Bytes ignored;
    settle(m_key, m_currentSeq, ignored);
    checkInvariants();
    return Ok;
}

int SqliteRecordFile::remove()
{
    if (!m_hasCurrent)
        return InvalidPositioning;
    bool acquired = false;
    if (const int st = lockForWrite(m_currentSeq, acquired); st != Ok)
        return st;
    int st = beginWrite();
    if (st == Ok) {
        st = readStored(m_currentSeq, m_row);
        if (st == Ok && m_row != m_current)
            st = Conflict;
        if (st == Ok) {
            sqlite3_bind_int64(m_delete, 1, m_currentSeq);
            st = execute(m_delete);
        }
        st = endWrite(st);
    }
    if (acquired)
        m_locks->unlockRecord(m_currentSeq, this);
    if (st != Ok)
        return st;
    // The record is gone and so are its locks; the position stays for next and previous.
    releaseLock(m_currentSeq);
    m_hasCurrent = false;
    m_current.clear();
    checkInvariants();
    return Ok;
}

// ---- transactions -----------------------------------------------------------------------

int SqliteRecordFile::beginTransaction()
{
    if (m_userTransaction)
        return TransactionActive;
    if (const int st = m_locks->markTransaction(this); st != Ok)
        return st;
    endRead();
    const int st = execute(m_beginImmediate);
    if (st != Ok) {
        m_locks->unmarkTransaction(this);
        return st;
    }
    m_userTransaction = true;
    checkInvariants();
    return Ok;
}

int SqliteRecordFile::endTransaction()
{
    if (!m_userTransaction)
        return TransactionNotStarted;
    dropCursor();
    for (sqlite3_stmt* s : m_statements)
        sqlite3_reset(s);
    int st = execute(m_commit);
    if (st != Ok && sqlite3_get_autocommit(m_db) == 0)
        execute(m_rollback);
    m_userTransaction = false;
    m_savepoints = 0;
    m_locks->unmarkTransaction(this);
    return st;
}

int SqliteRecordFile::abortTransaction()
{
    if (!m_userTransaction)
        return TransactionNotStarted;
    dropCursor();
    for (sqlite3_stmt* s : m_statements)
        sqlite3_reset(s);
    const int st = execute(m_rollback);
    m_userTransaction = false;
    m_savepoints = 0;
    m_locks->unmarkTransaction(this);
    return st;
}

int SqliteRecordFile::savepointStatement(const char* verb, int depth)
{
    // The name is ours alone (a number), so nothing from outside reaches the statement.
    const std::string sql = std::string(verb) + " qvw_mark" + std::to_string(depth);
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Ok : statusFromSqlite(rc);
}

int SqliteRecordFile::savepoint()
{
    if (!m_userTransaction)
        return TransactionNotStarted;
    dropCursor();
    if (const int st = savepointStatement("SAVEPOINT", m_savepoints + 1); st != Ok)
        return st;
    ++m_savepoints;
    return Ok;
}

int SqliteRecordFile::releaseSavepoint()
{
    if (!m_userTransaction)
        return TransactionNotStarted;
    if (m_savepoints == 0)
        return TransactionError;
    dropCursor();
    if (const int st = savepointStatement("RELEASE", m_savepoints); st != Ok)
        return st;
    --m_savepoints;
    return Ok;
}

int SqliteRecordFile::rollbackToSavepoint()
{
    if (!m_userTransaction)
        return TransactionNotStarted;
    if (m_savepoints == 0)
        return TransactionError;
    // A statement still stepping would be aborted by the rollback; none may be.
    dropCursor();
    for (sqlite3_stmt* s : m_statements)
        sqlite3_reset(s);
    int st = savepointStatement("ROLLBACK TO", m_savepoints);
    if (st == Ok)
        st = savepointStatement("RELEASE", m_savepoints);
    if (st != Ok)
        return st;
    --m_savepoints;
    // The record read last may be one the rollback took away.
    m_hasCurrent = false;
    m_current.clear();
    checkInvariants();
    return Ok;
}

int SqliteRecordFile::busyHandler(void* self, int count)
{
    auto* file = static_cast<SqliteRecordFile*>(self);
    // A file held in someone's transaction: give up at once, the caller gets FileLocked.
    if (file->m_locks->transactionByOther(file))
        return 0;
    // Otherwise another connection is in the middle of a single operation: wait for it.
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        file->m_busySince = now;
    if (now - file->m_busySince > std::chrono::milliseconds(kShortWriteWaitMs))
        return 0;
    std::this_thread::sleep_for(count < 20 ? std::chrono::microseconds(100) : std::chrono::microseconds(1000));
    return 1;
}

// ---- the rest ---------------------------------------------------------------------------

int SqliteRecordFile::stat(FileStat& out)
{
    if (const int st = beginRead(); st != Ok)
        return st;
    // count(*) shares nothing with the stepping statement, which stays where it is.
    const int rc = sqlite3_step(m_count);
    const std::int64_t records = rc == SQLITE_ROW ? sqlite3_column_int64(m_count, 0) : 0;
    sqlite3_reset(m_count);
    if (rc != SQLITE_ROW)
        return done(statusFromSqlite(rc));
    done(Ok);
    out.records = records;
    out.keys = m_layout.keyCount();
    out.recordLength = m_def.recordLength;
    return Ok;
}

int SqliteRecordFile::scan(const std::function<bool(std::string_view)>& visit)
{
    if (const int st = beginRead(); st != Ok)
        return st;
    // The table in its own order, one statement for the whole pass, the records handed
    // over where SQLite holds them. Like count(*), it leaves the stepping statement and
    // the position alone. The statement is reset however the visit ends.
    struct Reset {
        sqlite3_stmt* stmt;
        ~Reset() { sqlite3_reset(stmt); }
    } reset{m_scan};
    int status = Ok;
    for (;;) {
        const int rc = sqlite3_step(m_scan);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            status = statusFromSqlite(rc);
            break;
        }
        const int length = sqlite3_column_bytes(m_scan, 0);
        const void* data = sqlite3_column_blob(m_scan, 0);
        if (length != m_def.recordLength || data == nullptr) {
            status = IoError; // a damaged row
            break;
        }
        if (!visit(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(length))))
            break;
    }
    sqlite3_reset(m_scan);
    return done(status);
}

int SqliteRecordFile::clone(const std::string& path) { return SqliteEngine().create(path, m_def, false); }

void SqliteRecordFile::checkInvariants() const
{
#ifndef NDEBUG
    assert(!(m_userTransaction && m_readOpen));
    assert(!m_cursor.valid || (m_hasPosition && m_cursor.key == m_key && m_cursor.stmt != nullptr));
    assert(!m_hasCurrent || (m_hasPosition && m_current.size() == static_cast<std::size_t>(m_def.recordLength)));
    for (const auto& [seq, bias] : m_held)
        assert(bias != LockBias::None && !m_locks->lockedByOther(seq, this));
#endif
}

} // namespace qvw::recman
