// The engine's file operations on SQLite record files: what lies beside a record file,
// recovering it into one file, and putting a new file in place of an old one. Used by
// SqliteEngine; nothing outside the record manager includes this.
//
// Beside "x.rm" SQLite may keep "x.rm-wal" (the write-ahead log: committed changes not
// yet folded into the file), "x.rm-shm" (its shared-memory index) and "x.rm-journal"
// (a rollback journal: the old pages of a write in progress). After a crash each of
// them belongs to the file of that name alone: copying the file without them loses
// committed records, and a new file put under the name would have them replayed onto it.
#pragma once

#include <string>

struct sqlite3;

namespace qvw::recman {

class FileHold;

// Opens a connection on the existing file at `path` (never through a symlink) for reading
// and writing; Ok, or the status with `db` closed and null.
int openConnection(const std::string& path, sqlite3*& db);

// "-wal", "-shm" and "-journal".
extern const char* const kLeftoverSuffixes[3];

// True when a write-ahead log or a journal lies beside `path`.
bool hasLeftovers(const std::string& path);

// Removes whatever lies beside `path`; Ok, or the status of the first removal that failed
// for another reason than the file being gone already.
int removeLeftovers(const std::string& path);

// With `hold` on the file at `path`: recovers what its leftovers hold (the log
// checkpointed, a hot journal rolled back), leaves it in rollback-journal mode so the
// single file is complete wherever it is copied, and removes the leftovers.
int settleHeld(const std::string& path, FileHold& hold);

// Holds and settles `from` for a copy or move to `to`: FileAlreadyExists when `to` exists
// and may not be replaced. `sameFile` tells that `to` is `from` itself (nothing to do).
int holdSource(const std::string& from, const std::string& to, bool replace, FileHold& source, bool& toExists,
               bool& sameFile);

// Puts the finished file `temp` (in the target's folder) at `target`: with `replace`, over
// an existing target that nobody has open, whose leftovers are removed first; without
// it, only when the name is free. `temp` is gone afterwards in every case.
int putInPlace(const std::string& temp, const std::string& target, bool replace);

// A fresh temporary name beside `target`, created exclusively (see createSharedFile) and
// empty; returns its descriptor (-1 with a status in `status`).
int createTemporary(const std::string& target, std::string& temp, int& status);

} // namespace qvw::recman
