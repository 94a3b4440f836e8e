// The record manager: Btrieve-like files of fixed-length records with numbered keys,
// shared by several processes (stations) at once. The record-file layer, the batch
// tables, the tracking file and the tools reach record files only through this header.
//
// A file is opened into a RecordFile, which plays the part of a position block: it has a
// current key, a current position along that key and a current record. Every operation
// returns a status number (Status.h); 0 is success.
//
// Keys. A key is one or more segments (position from 1, length) of the record,
// compared byte by byte (string keys) except the autoincrement key 0, which is the
// record's first four bytes read as a little-endian number. Duplicates of a key that
// allows them come in insertion order.
//
// Key buffers. Lookups take a key buffer: the key's bytes, zero-filled to the key
// length when shorter (zero bytes sort below blanks, so a short text with
// getGreaterOrEqual finds the first record that begins with it).
//
// Sharing. Every operation sees what other processes committed before it began. A record
// locked by another process gives RecordLocked (84); a file held in another process's
// transaction gives FileLocked (85) to writers. Locks never wait; a write that meets
// another process's single operation in progress waits only for that to end. A process
// that dies holds no locks.
//
// Files on disk. A record file is one file once the engine's file operations (settle,
// copy, move, remove) have handled it. Files on a network file system are kept without
// shared memory, memory maps or a read snapshot held between calls, which do not work
// across machines; local files keep a write-ahead log while open.
#pragma once

#include "recman/Status.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvw::recman {

// Records and key buffers are byte strings.
using Bytes = std::string;

struct KeySegment {
    int keyNumber = 0;          // segments of one key follow each other
    int position = 1;           // first byte, counted from 1
    int length = 0;
    bool duplicates = false;    // the key allows duplicates
    bool modifiable = false;    // an update may change the key's value
    bool autoincrement = false; // key 0 only: 4-byte number assigned on insert when zero
};

struct FileDefinition {
    int recordLength = 0; // 1..3000
    bool keyOnly = false;
    std::vector<KeySegment> segments;
    // Bytes per page, fixed when the file is created: 0 for the engine's usual size, else a
    // power of two from 512 to 65536. Large files read from end to end go faster with large
    // pages (fewer reads); files written a record at a time with small ones. An open file
    // reports the size it has.
    int pageSize = 0;
};

struct FileStat {
    std::int64_t records = 0;
    int keys = 0;
    int recordLength = 0;
};

enum class LockBias {
    None,     // no lock
    Single,   // single-record lock without waiting (bias 200): replaces the previous one
    Multiple, // multiple-record lock without waiting (bias 400): adds to those held
};

enum class Search {
    Equal,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
};

class RecordFile {
public:
    virtual ~RecordFile() = default;

    virtual const FileDefinition& definition() const = 0;
    int recordLength() const { return definition().recordLength; }
    int keyCount() const;

    virtual int stat(FileStat& out) = 0;

    // Step operations along `key` (first, last) or along the key of the last
    // positioning (next, previous). Fill `record` with the whole record.
    virtual int getFirst(int key, Bytes& record, LockBias lock = LockBias::None) = 0;
    virtual int getLast(int key, Bytes& record, LockBias lock = LockBias::None) = 0;
    virtual int getNext(Bytes& record, LockBias lock = LockBias::None) = 0;
    virtual int getPrevious(Bytes& record, LockBias lock = LockBias::None) = 0;

    // Key operations: position on the record found by `keyBuffer` along `key`. Among
    // duplicates, Equal and GreaterOrEqual find the first, LessOrEqual the last. Not
    // found: KeyNotFound for Equal, EndOfFile for the others; the position stays.
    virtual int getByKey(int key, Search search, std::string_view keyBuffer, Bytes& record,
                         LockBias lock = LockBias::None) = 0;
    int getEqual(int key, std::string_view keyBuffer, Bytes& record, LockBias lock = LockBias::None)
    {
        return getByKey(key, Search::Equal, keyBuffer, record, lock);
    }

    // Ranks (the exact form of the original engine's get and find by percentage, which
    // browse windows use for their scroll bars): the rank of a record along a key is the
    // number of records before it in that key's order, duplicates in insertion order.
    // getByRank positions on the record of rank `rank` along `key` (EndOfFile when the key
    // has no more records); next and previous go on from there. findRank gives the rank of
    // the current position along its key (InvalidPositioning when there is none). The
    // defaults walk the key; an engine that can count along its keys does better.
    virtual int getByRank(int key, std::int64_t rank, Bytes& record, LockBias lock = LockBias::None);
    virtual int findRank(std::int64_t& rank);

    // Physical positions (the original engine's get position and get direct): getPosition
    // gives the place of the current record in the file, which stays its place while the
    // record lives; getDirect reads the record at such a place and makes it current along
    // `key`, so that next and previous go on along that key from it, also among duplicates
    // (KeyNotFound when no record is there any more). The defaults cannot tell places.
    virtual int getPosition(std::int64_t& position);
    virtual int getDirect(int key, std::int64_t position, Bytes& record, LockBias lock = LockBias::None);

    // Reads every record once in the order they lie in the file (no key's order) and hands
    // each to `visit` until it returns false: the quickest way through a whole file. The
    // bytes are valid only during the call, and `visit` must not use this file. No locks
    // are taken. Ok also for an empty file or a visit that stopped early. The default
    // walks key 0 and so moves the position; an engine that reads the file in one
    // statement leaves the position and the current record alone.
    virtual int scan(const std::function<bool(std::string_view record)>& visit);

    // Inserts `record` (recordLength bytes); when its first four bytes are zero and key 0
    // is autoincrement, the next number is assigned and written back into `record`.
    // The new record becomes the current one.
    virtual int insert(Bytes& record) = 0;
    // Replaces the current record. Conflict when another RecordFile changed or deleted
    // it since it was read (read it again, then update).
    virtual int update(std::string_view record) = 0;
    // Deletes the current record; the position stays where it was, so next and previous
    // go on from there. Conflict as for update.
    virtual int remove() = 0;

    // Releases the single-record lock, or with `all` every lock this file holds.
    virtual int unlock(bool all = true) = 0;

    virtual int beginTransaction() = 0;
    virtual int endTransaction() = 0;
    virtual int abortTransaction() = 0;

    // Savepoints inside a transaction, so that one part of a long transaction can be undone
    // while the rest goes on to be committed. savepoint marks the changes so far (marks
    // nest); rollbackToSavepoint undoes every change made after the newest mark and drops
    // the mark; releaseSavepoint drops the newest mark and keeps its changes for the
    // transaction's end. After a rollback there is no current record. Outside a transaction
    // they give TransactionNotStarted, without a mark TransactionError; an engine without
    // them gives InvalidOperation. Ending or aborting the transaction drops every mark.
    virtual int savepoint();
    virtual int releaseSavepoint();
    virtual int rollbackToSavepoint();

    // Creates an empty file at `path` with this file's definition.
    virtual int clone(const std::string& path) = 0;
};

// The storage engine; the SQLite one is the default, a client/server one may take its
// place.
class Engine {
public:
    virtual ~Engine() = default;
    // Creates a file; with failIfExists an existing file gives FileAlreadyExists (59),
    // otherwise it is replaced.
    virtual int create(const std::string& path, const FileDefinition& def, bool failIfExists) = 0;
    // Opens an existing file.
    virtual int open(const std::string& path, std::unique_ptr<RecordFile>& out) = 0;

    // File operations. While a record file is open the engine may keep files beside it
    // (a write-ahead log, a journal, shared memory), and a crash can leave them behind
    // holding committed or half-written changes. A record file is therefore copied, moved,
    // replaced or deleted only through these operations, never as a bare file. Each one
    // refuses with FileLocked while any process has a file it touches open, and holds
    // the files so that nobody can open them until it is done.

    // Makes the closed record file at `path` exactly one file on disk: what a crash left
    // beside it is recovered as the engine's own recovery would (committed changes kept,
    // half-written ones rolled back) and then removed.
    virtual int settle(const std::string& path) = 0;
    // Copies the settled file `from` to `to`; an existing `to` is replaced only with
    // `replace` (otherwise FileAlreadyExists), and whatever its own leftovers held is
    // dropped, never replayed onto the copy. The copy appears whole or not at all.
    virtual int copy(const std::string& from, const std::string& to, bool replace) = 0;
    // Renames the settled file `from` to `to` (copying across file systems), with
    // `replace` as for copy.
    virtual int move(const std::string& from, const std::string& to, bool replace) = 0;
    // Deletes the record file at `path` with whatever lies beside it.
    virtual int remove(const std::string& path) = 0;
};

// The program's engine.
Engine& engine();

// Checks a definition the way create does; Ok or the status create would give.
int checkDefinition(const FileDefinition& def);

} // namespace qvw::recman
