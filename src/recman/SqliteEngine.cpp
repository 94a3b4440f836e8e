// Creating record files on SQLite, opening them, and the file operations.
#include "recman/SqliteEngine.h"

#include "platform/FileSystem.h"
#include "recman/FileLocks.h"
#include "recman/FileOps.h"
#include "recman/KeyLayout.h"
#include "recman/SqliteRecordFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qvw::recman {

namespace {

int execute(sqlite3* db, const std::string& sql)
{
    // sqlite3_exec runs each statement of `sql` in turn, stops at the first error, and that
    // error's code becomes the status.
    return statusFromSqlite(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

// Builds an empty record file in the empty file at `path`, which we just created. It is
// left with a rollback journal, the form every closed record file has; opening a local
// file turns its write-ahead log on.
int buildFile(const std::string& path, const FileDefinition& def)
{
    sqlite3* db = nullptr;
    if (const int opened = openConnection(path, db); opened != Ok)
        return opened;
    int rc = SQLITE_OK;
    const KeyLayout layout(def);
    // One column per key sits beside the record. The autoincrement key is INTEGER so it sorts by
    // number; the others are BLOB, compared byte by byte. An index is UNIQUE unless the key allows
    // duplicates.
    std::string table = "CREATE TABLE qvw_records(seq INTEGER PRIMARY KEY AUTOINCREMENT, rec BLOB NOT NULL";
    std::string indexes;
    for (int k = 0; k < layout.keyCount(); ++k) {
        const std::string c = "k" + std::to_string(k);
        table += ", " + c + (layout.key(k).autoincrement ? " INTEGER NOT NULL" : " BLOB NOT NULL");
        indexes += std::string("CREATE ") + (layout.key(k).duplicates ? "" : "UNIQUE ") + "INDEX qvw_" + c
            + " ON qvw_records(" + c + ");";
    }
    table += ");";
    // The page size takes effect with the first table; the definition was checked.
    const std::string pageSize = def.pageSize != 0 ? "PRAGMA page_size=" + std::to_string(def.pageSize) + "; " : "";
    // The whole schema is built inside one transaction, and it is committed only after the meta
    // row is in.
    int st = execute(db, pageSize + "PRAGMA synchronous=FULL; BEGIN; CREATE TABLE qvw_meta(magic TEXT NOT NULL,"
                         " version INTEGER NOT NULL, definition TEXT NOT NULL);"
                         + table + indexes);
    if (st == Ok) {
        sqlite3_stmt* meta = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO qvw_meta VALUES(?1, ?2, ?3)", -1, &meta, nullptr);
        if (rc == SQLITE_OK) {
            const std::string text = encodeDefinition(def);
            // The single meta row holds the magic, the layout version and the definition's stored
            // text. The text lives in a local string, so SQLite is told to copy it.
            sqlite3_bind_text(meta, 1, kMagic, -1, SQLITE_STATIC);
            sqlite3_bind_int(meta, 2, kLayoutVersion);
            sqlite3_bind_text(meta, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(meta);
        }
        sqlite3_finalize(meta);
        // A finished insert steps to SQLITE_DONE; otherwise rc holds the failing prepare or step
        // code.
        st = rc == SQLITE_DONE ? Ok : statusFromSqlite(rc);
    }
    if (st == Ok)
        st = execute(db, "COMMIT;");
    // A failed close turns success into IoError but never hides an earlier status. On any failure,
    // create deletes the half-built file anyway.
    if (sqlite3_close(db) != SQLITE_OK && st == Ok)
        st = IoError;
    return st;
}

// Copies the whole of `fd` into `out`; Ok or the status of the failure.
int copyContents(int fd, int out)
{
    // pread reads at an explicit offset and leaves the descriptor's own offset untouched. EINTR is
    // retried, short writes loop, and fsync flushes the data before returning.
    std::vector<char> buffer(1 << 20);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return statusFromErrno(errno);
        }
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return statusFromErrno(errno);
            }
            done += put;
        }
        offset += got;
    }
    return ::fsync(out) == 0 ? Ok : statusFromErrno(errno);
}

// An empty path, or one ending in '/', names no file.
bool isFolderPath(const std::string& path) { return path.empty() || path.back() == '/'; }

} // namespace

int SqliteEngine::create(const std::string& path, const FileDefinition& def, bool failIfExists)
{
    if (const int st = checkDefinition(def); st != Ok)
        return st;
    if (isFolderPath(path))
        return InvalidFileName;
    struct stat existing {};
    // lstat sees a symlink at `path` as itself, so a link or a folder there gives InvalidFileName
    // instead of being replaced.
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && failIfExists)
        return FileAlreadyExists;
    if (exists && !S_ISREG(existing.st_mode))
        return InvalidFileName;
    // A station that still has the file open would go on working in the old one.
    if (exists && FileLocks::openAnywhere(path))
        return FileLocked;
    const std::string folder = folderOf(path);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return statusFromErrno(errno);

    std::string temp;
    int st = Ok;
    // The file is built under a temporary name in the same folder and only then put at `path`, so
    // a failed build never touches an existing file. The descriptor is closed because SQLite opens
    // the file by name.
    const int fd = createTemporary(path, temp, st);
    if (fd < 0)
        return st;
    ::close(fd);
    st = buildFile(temp, def);
    if (st != Ok) {
        ::unlink(temp.c_str());
        removeLeftovers(temp);
        return st;
    }
    return putInPlace(temp, path, !failIfExists);
}

int SqliteEngine::open(const std::string& path, std::unique_ptr<RecordFile>& out)
{
    if (path.empty())
        return InvalidFileName;
    return SqliteRecordFile::open(path, out);
}

int SqliteEngine::settle(const std::string& path)
{
    FileHold hold;
    if (const int st = hold.acquire(path); st != Ok)
        return st;
    return settleHeld(path, hold);
}

int SqliteEngine::copy(const std::string& from, const std::string& to, bool replace)
{
    if (isFolderPath(from) || isFolderPath(to))
        return InvalidFileName;
    FileHold source;
    bool toExists = false;
    bool sameFile = false;
    // holdSource settles `from` and refuses an existing `to` without `replace`. When both name one
    // file it returns Ok, leaving nothing to do.
    if (const int st = holdSource(from, to, replace, source, toExists, sameFile); st != Ok || sameFile)
        return st;
    std::string temp;
    int st = Ok;
    const int out = createTemporary(to, temp, st);
    if (out < 0)
        return st;
    // The settled source is read through the held descriptor into a temporary beside `to`. A
    // failed copy or close deletes that temporary.
    st = copyContents(source.fd(), out);
    if (::close(out) != 0 && st == Ok)
        st = statusFromErrno(errno);
    if (st != Ok) {
        ::unlink(temp.c_str());
        return st;
    }
    return putInPlace(temp, to, replace);
}

int SqliteEngine::move(const std::string& from, const std::string& to, bool replace)
{
    if (isFolderPath(from) || isFolderPath(to))
        return InvalidFileName;
    FileHold source;
    bool toExists = false;
    bool sameFile = false;
    if (const int st = holdSource(from, to, replace, source, toExists, sameFile); st != Ok || sameFile)
        return st;
    if (toExists) {
        // The target is held so nobody opens it, and its leftovers go before the rename so none
        // are replayed onto the moved file. rename then replaces the target in one step.
        FileHold targetHold;
        if (const int st = targetHold.acquire(to); st != Ok)
            return st == NotARecordFile ? InvalidFileName : st;
        if (const int st = removeLeftovers(to); st != Ok)
            return st;
        if (::rename(from.c_str(), to.c_str()) == 0)
            return Ok;
        // EXDEV means another file system, and that case falls through to the copy below.
        if (errno != EXDEV)
            return statusFromErrno(errno);
    } else {
        // Leftovers under the free name are removed first. link fails with EEXIST if the name was
        // taken meanwhile, so no file is overwritten without `replace`. When hard links are
        // unsupported or the devices differ, the code falls through to the copy.
        if (const int st = removeLeftovers(to); st != Ok)
            return st;
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return Ok;
        }
        if (errno == EEXIST)
            return FileAlreadyExists;
        if (errno != EXDEV && errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP)
            return statusFromErrno(errno);
    }
    // Another file system: copy, then delete the original.
    source.release();
    if (const int st = copy(from, to, replace); st != Ok)
        return st;
    return remove(from);
}

int SqliteEngine::remove(const std::string& path)
{
    FileHold hold;
    if (const int st = hold.acquire(path); st != Ok)
        return st;
    // The file goes first and its leftovers after, all under the hold.
    if (::unlink(path.c_str()) != 0)
        return statusFromErrno(errno);
    return removeLeftovers(path);
}

} // namespace qvw::recman
