// Creating record files on SQLite and opening them.
#include "recman/SqliteEngine.h"

#include "recman/FileLocks.h"
#include "recman/KeyLayout.h"
#include "recman/SqliteRecordFile.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qvw::recman {

namespace {


std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Removes the files SQLite keeps beside a database while it is open. Left behind by a
// process that died, they would be taken for the journal of whatever file gets the name.
void removeCompanions(const std::string& path)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        ::unlink((path + suffix).c_str());
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int execute(sqlite3* db, const std::string& sql)
{
    return statusFromSqlite(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

// Builds an empty record file at `path`, which does not exist yet.
int buildFile(const std::string& path, const FileDefinition& def)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return statusFromSqlite(rc);
    }
    const KeyLayout layout(def);
    std::string table = "CREATE TABLE qvw_records(seq INTEGER PRIMARY KEY AUTOINCREMENT, rec BLOB NOT NULL";
    std::string indexes;
    for (int k = 0; k < layout.keyCount(); ++k) {
        const std::string c = "k" + std::to_string(k);
        table += ", " + c + (layout.key(k).autoincrement ? " INTEGER NOT NULL" : " BLOB NOT NULL");
        indexes += std::string("CREATE ") + (layout.key(k).duplicates ? "" : "UNIQUE ") + "INDEX qvw_" + c
            + " ON qvw_records(" + c + ");";
    }
    table += ");";
    int st = execute(db, "PRAGMA synchronous=FULL; BEGIN; CREATE TABLE qvw_meta(magic TEXT NOT NULL,"
                         " version INTEGER NOT NULL, definition TEXT NOT NULL);"
                         + table + indexes);
    if (st == Ok) {
        sqlite3_stmt* meta = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO qvw_meta VALUES(?1, ?2, ?3)", -1, &meta, nullptr);
        if (rc == SQLITE_OK) {
            const std::string text = encodeDefinition(def);
            sqlite3_bind_text(meta, 1, kMagic, -1, SQLITE_STATIC);
            sqlite3_bind_int(meta, 2, kLayoutVersion);
            sqlite3_bind_text(meta, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(meta);
        }
        sqlite3_finalize(meta);
        st = rc == SQLITE_DONE ? Ok : statusFromSqlite(rc);
    }
    if (st == Ok)
        st = execute(db, "COMMIT; PRAGMA journal_mode=WAL;");
    // Closing the only connection folds the WAL back in and removes it: one file remains.
    if (sqlite3_close(db) != SQLITE_OK && st == Ok)
        st = IoError;
    return st;
}

} // namespace

int SqliteEngine::create(const std::string& path, const FileDefinition& def, bool failIfExists)
{
    if (const int st = checkDefinition(def); st != Ok)
        return st;
    if (path.empty() || path.back() == '/')
        return InvalidFileName;
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && failIfExists)
        return FileAlreadyExists;
    if (exists && !S_ISREG(existing.st_mode))
        return InvalidFileName;
    // A station that still has the file open would, on closing, delete the -wal file
    // by name: the new file's.
    if (exists && FileLocks::openAnywhere(path))
        return FileLocked;
    const std::string folder = folderOf(path);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return statusFromErrno(errno);

    static std::atomic<unsigned> counter{0};
    const std::string temp = path + ".qvwnew-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    ::unlink(temp.c_str());
    removeCompanions(temp);
    int st = buildFile(temp, def);
    if (st != Ok) {
        ::unlink(temp.c_str());
        removeCompanions(temp);
        return st;
    }
    if (failIfExists) {
        // link() puts the file in place only if the name is still free, atomically.
        if (::link(temp.c_str(), path.c_str()) == 0) {
            ::unlink(temp.c_str());
        } else if (errno == EEXIST) {
            ::unlink(temp.c_str());
            return FileAlreadyExists;
        } else if (::access(path.c_str(), F_OK) == 0) {
            ::unlink(temp.c_str());
            return FileAlreadyExists;
        } else if (::rename(temp.c_str(), path.c_str()) != 0) { // a file system without links
            const int err = errno;
            ::unlink(temp.c_str());
            return statusFromErrno(err);
        }
    } else {
        removeCompanions(path);
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
            return statusFromErrno(err);
        }
    }
    syncFolder(folder);
    return Ok;
}

int SqliteEngine::open(const std::string& path, std::unique_ptr<RecordFile>& out)
{
    if (path.empty())
        return InvalidFileName;
    return SqliteRecordFile::open(path, out);
}

} // namespace qvw::recman
