// Settling record files into one file and putting new files in place; see FileOps.h.
#include "recman/FileOps.h"

#include "platform/FileSystem.h"
#include "recman/FileLocks.h"
#include "recman/SqliteRecordFile.h"
#include "recman/Status.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qvw::recman {

const char* const kLeftoverSuffixes[3] = {"-wal", "-shm", "-journal"};

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int execute(sqlite3* db, const char* sql)
{
    return statusFromSqlite(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

// Lets SQLite recover the file and fold its log in, then switches it to a rollback
// journal. In exclusive locking mode SQLite keeps the log's index in its own memory and
// never touches a -shm file that a dead process left behind.
int recoverIntoOneFile(const std::string& path)
{
    sqlite3* db = nullptr;
    if (const int opened = openConnection(path, db); opened != Ok)
        return opened;
    sqlite3_busy_timeout(db, kShortWriteWaitMs);
    int rc = SQLITE_OK;
    // The read runs the recovery: a hot journal is rolled back, a log is read in.
    int st = execute(db, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM sqlite_master;");
    if (st == Ok) {
        sqlite3_stmt* mode = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &mode, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(mode);
        const auto* text = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)) : nullptr;
        st = text != nullptr && std::strcmp(text, "delete") == 0 ? Ok
            : rc == SQLITE_ROW                                   ? IoError
                                                                 : statusFromSqlite(rc);
        sqlite3_finalize(mode);
    }
    if (sqlite3_close(db) != SQLITE_OK && st == Ok)
        st = IoError;
    return st == NotARecordFile ? NotARecordFile : st;
}

} // namespace

int openConnection(const std::string& path, sqlite3*& db)
{
    db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX
                                       | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    if (rc == SQLITE_OK)
        return Ok;
    sqlite3_close(db);
    db = nullptr;
    return rc == SQLITE_CANTOPEN_SYMLINK ? InvalidFileName : statusFromSqlite(rc);
}

int holdSource(const std::string& from, const std::string& to, bool replace, FileHold& source, bool& toExists,
               bool& sameFile)
{
    toExists = sameFile = false;
    if (const int st = source.acquire(from); st != Ok)
        return st;
    if (const int st = settleHeld(from, source); st != Ok)
        return st;
    struct stat target {};
    if (::lstat(to.c_str(), &target) != 0)
        return Ok;
    toExists = true;
    if (!replace)
        return FileAlreadyExists;
    struct stat held {};
    sameFile = ::fstat(source.fd(), &held) == 0 && held.st_dev == target.st_dev && held.st_ino == target.st_ino;
    return Ok;
}

bool hasLeftovers(const std::string& path)
{
    return exists(path + "-wal") || exists(path + "-journal");
}

int removeLeftovers(const std::string& path)
{
    int status = Ok;
    for (const char* suffix : kLeftoverSuffixes) {
        if (::unlink((path + suffix).c_str()) != 0 && errno != ENOENT && status == Ok)
            status = statusFromErrno(errno);
    }
    return status;
}

int settleHeld(const std::string& path, FileHold& hold)
{
    unsigned char header[100];
    if (::pread(hold.fd(), header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)
        || std::memcmp(header, "SQLite format 3", 16) != 0)
        return NotARecordFile;
    // Bytes 18 and 19 are 2 in write-ahead-log mode, 1 with a rollback journal.
    const bool logMode = header[18] == 2 || header[19] == 2;
    const bool leftovers = hasLeftovers(path);
    if (logMode || leftovers) {
        if (!hold.writable())
            return leftovers ? AccessDenied : Ok; // complete as it is, and not ours to change
        if (const int st = recoverIntoOneFile(path); st != Ok)
            return st;
    }
    const int st = removeLeftovers(path);
    syncFolder(folderOf(path));
    return st;
}

int createTemporary(const std::string& target, std::string& temp, int& status)
{
    static std::atomic<unsigned> counter{0};
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = target + ".qvwnew-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
            + std::to_string(random() % 1000000007u);
        // A name that is new now has no leftovers of its own; stale ones from a process
        // that died with that very name go before the file exists.
        removeLeftovers(temp);
        const int fd = createSharedFile(temp);
        if (fd >= 0) {
            status = Ok;
            return fd;
        }
        if (errno != EEXIST) {
            status = statusFromErrno(errno);
            return -1;
        }
    }
    status = FileAlreadyExists;
    return -1;
}

int putInPlace(const std::string& temp, const std::string& target, bool replace)
{
    auto discard = [&](int status) {
        ::unlink(temp.c_str());
        removeLeftovers(temp);
        return status;
    };
    FileHold targetHold;
    if (exists(target)) {
        if (!replace)
            return discard(FileAlreadyExists);
        if (const int st = targetHold.acquire(target); st != Ok && st != FileNotFound)
            return discard(st == NotARecordFile ? InvalidFileName : st);
    }
    // The old file's log or journal must never meet the new one.
    if (const int st = removeLeftovers(target); st != Ok)
        return discard(st);
    if (replace) {
        if (::rename(temp.c_str(), target.c_str()) != 0)
            return discard(statusFromErrno(errno));
    } else {
        // link() puts the file in place only if the name is still free, atomically.
        if (::link(temp.c_str(), target.c_str()) != 0) {
            const int err = errno;
            if (err == EEXIST || exists(target))
                return discard(FileAlreadyExists);
            if (::rename(temp.c_str(), target.c_str()) != 0) // a file system without links
                return discard(statusFromErrno(errno));
        } else {
            ::unlink(temp.c_str());
        }
    }
    syncFolder(folderOf(target));
    return Ok;
}

} // namespace qvw::recman
