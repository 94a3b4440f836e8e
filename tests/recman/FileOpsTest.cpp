// Record files as files: what a crash leaves beside a record file (a log with committed
// records, a hot journal, a file still open at another station) against every file
// operation, a file truncated under a reader, files on a network share, new files' modes,
// and a second user working in a shared folder.
#include "RecmanTestSupport.h"
#include "Station.h"
#include "TestSupport.h"

#include "platform/FileSystem.h"
#include "recman/RecordManager.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qvw::recman;
using namespace qvw::recman::test;

namespace {

// The probe in the network test returns this value for every path, and onNetworkFileSystem then
// treats the file as one on a share.
constexpr unsigned long kNfs = 0x6969;

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// These are the names SQLite puts beside a database: -wal and -shm in write-ahead log mode, and
// -journal for a rollback journal.
bool hasAnyLeftover(const std::string& path)
{
    return exists(path + "-wal") || exists(path + "-shm") || exists(path + "-journal");
}

// The record count of a file, opened afresh; -1 with the status when it cannot be read.
std::int64_t countOf(const std::string& path)
{
    // The failure code -1000 - status keeps a failed open apart from a record count and from the
    // -1 of a failed stat.
    int status = Ok;
    auto f = openOrFail(path, &status);
    if (!f)
        return -1000 - status;
    FileStat s;
    return f->stat(s) == Ok ? s.records : -1;
}

// Codes c0..c(n-1) after `from`.
void insertNumbered(RecordFile& f, int from, int n)
{
    // For example, from = 100 and n = 20 would insert the codes c100..c119.
    for (int i = from; i < from + n; ++i) {
        Bytes r = testRecord("c" + std::to_string(i));
        ASSERT_EQ(f.insert(r), Ok);
    }
}

std::string makeFile(const std::string& path, int records)
{
    // EXPECT is used here rather than ASSERT because gtest's ASSERT only works in functions
    // returning void, and this one returns the path.
    EXPECT_EQ(engine().create(path, testDefinition(), false), Ok);
    auto f = openOrFail(path);
    EXPECT_TRUE(f);
    if (f)
        insertNumbered(*f, 0, records);
    return path;
}

// Leftover children. "log": commits 20 more records, then dies with them in the log.
// "journal": starts to empty the file and fill it with other pages, far beyond what the
// cache holds so that pages reach the file before the commit, and dies in the middle.
// "hold": keeps the file open until told.
QVW_TEST_CHILD(leftovers)
{
    const std::string path = args.value(0).toStdString();
    const QString kind = args.value(1);
    // The file already holds c0..c9. The child commits c100..c119 and is killed before the log is
    // folded into the file, so these 20 records exist only in -wal.
    if (kind == QLatin1String("log")) {
        auto f = openOrFail(path);
        if (!f)
            return 101;
        for (int i = 100; i < 120; ++i) {
            Bytes r = testRecord("c" + std::to_string(i));
            if (f->insert(r) != Ok)
                return 102;
        }
        // "ready" goes out only after all 20 inserts succeed, so the parent knows they are
        // committed before the kill.
        ready();
        ::raise(SIGKILL);
    }
    if (kind == QLatin1String("journal")) {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            return 101;
        // journal_mode=DELETE makes this transaction use a -journal file rather than a log. That
        // journal is left hot when the child is killed, and it is what undoes the pages spilled
        // into the file.
        const char* sql = "PRAGMA journal_mode=DELETE; PRAGMA cache_size=10; BEGIN; DELETE FROM qvw_records;"
                          "CREATE TABLE junk(x);"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                          " INSERT INTO junk SELECT randomblob(900) FROM n;";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return 102;
        ready();
        ::raise(SIGKILL);
    }
    // The hold child keeps its handle open until the parent sends a line, so the file counts as in
    // use at another station.
    if (kind == QLatin1String("hold")) {
        auto f = openOrFail(path);
        if (!f)
            return 101;
        ready();
        waitForLine();
        return 0;
    }
    // An unknown kind ends with 99 so the parent can tell it apart from the open and insert
    // failures (101, 102).
    return 99;
}

enum class Leftover { Log, Journal, OpenElsewhere };
enum class Operation { Copy, ReplaceByRename, RestoreOver, Delete };

struct Case {
    const char* name;
    Leftover leftover;
    Operation operation;
};

// Lets gtest print a case by its name in failure messages rather than as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LeftoversTest : public qvw::test::QvwTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        file = env->file(QStringLiteral("DescAB.rm")).toStdString();
        other = env->file(QStringLiteral("other.rm")).toStdString();
    }

    // The file with its leftovers; returns the records committed in it.
    std::int64_t prepare(Leftover kind)
    {
        // The log file gets 10 records and its child commits 20 more; the other kinds start with
        // 30. Every kind therefore ends with 30 committed records.
        makeFile(file, kind == Leftover::Log ? 10 : 30);
        const char* name = kind == Leftover::Log ? "log" : kind == Leftover::Journal ? "journal" : "hold";
        station = std::make_unique<Station>(file, name, "", QStringLiteral("leftovers"));
        EXPECT_TRUE(station->waitReady());
        if (kind != Leftover::OpenElsewhere) {
            EXPECT_EQ(station->finish(), -1) << "the child died";
            // The check confirms the child left exactly the leftover this case is about before the
            // operation runs.
            EXPECT_TRUE(exists(file + (kind == Leftover::Log ? "-wal" : "-journal")));
        }
        return 30;
    }

    std::string file;
    std::string other;
    std::unique_ptr<Station> station;
};

TEST_P(LeftoversTest, TheOperationKeepsCommittedRecordsAndNeverReplaysLeftovers)
{
    const Case c = GetParam();
    const std::int64_t committed = prepare(c.leftover);
    // Only a file still open elsewhere makes the operation fail; log and journal leftovers must be
    // handled instead.
    const bool refused = c.leftover == Leftover::OpenElsewhere;
    // The backup holds 5 records, so a file replaced from it can be told apart from the 30-record
    // original.
    const std::string backup = makeFile(env->file(QStringLiteral("backup.001")).toStdString(), 5);

    int status = -1;
    switch (c.operation) {
    case Operation::Copy:
        status = engine().copy(file, other, false);
        break;
    case Operation::ReplaceByRename:
        status = engine().move(backup, file, true);
        break;
    case Operation::RestoreOver:
        status = engine().copy(backup, file, true);
        break;
    case Operation::Delete:
        status = engine().remove(file);
        break;
    }
    if (refused) {
        EXPECT_EQ(status, FileLocked);
        // The holder is released only after the status is checked, so that when the counts are
        // read, no other station has the file open.
        station->tell("done");
        EXPECT_EQ(station->finish(), 0);
        EXPECT_EQ(countOf(file), committed) << "the refused operation changed nothing";
        EXPECT_FALSE(exists(other));
        EXPECT_EQ(countOf(backup), 5);
        return;
    }
    ASSERT_EQ(status, Ok);
    switch (c.operation) {
    case Operation::Copy:
        EXPECT_EQ(countOf(other), committed) << "the copy holds every committed record";
        EXPECT_FALSE(hasAnyLeftover(other));
        EXPECT_EQ(countOf(file), committed);
        break;
    case Operation::ReplaceByRename:
    case Operation::RestoreOver:
        EXPECT_FALSE(hasAnyLeftover(file)) << "the old file's log or journal was dropped";
        // A count of 5 rather than 30 or 35 shows that the old log or journal was dropped and not
        // applied to the new content.
        EXPECT_EQ(countOf(file), 5) << "nothing of the old file was replayed onto the new one";
        EXPECT_EQ(exists(backup), c.operation == Operation::RestoreOver);
        break;
    case Operation::Delete:
        EXPECT_FALSE(exists(file));
        EXPECT_FALSE(hasAnyLeftover(file));
        // The deleted file is made again under the same name with no records.
        makeFile(file, 0);
        EXPECT_EQ(countOf(file), 0) << "a new file of the same name starts empty";
        break;
    }
    // The file is one file again and can be used as usual.
    if (c.operation != Operation::Delete) {
        // The file takes an insert after the operation, so no leftover or lock from it remains.
        auto f = openOrFail(file);
        ASSERT_TRUE(f);
        Bytes r = testRecord("after");
        EXPECT_EQ(f->insert(r), Ok);
    }
}

const Case kCases[] = {
    {"LogCopy", Leftover::Log, Operation::Copy},
    {"LogReplaceByRename", Leftover::Log, Operation::ReplaceByRename},
    {"LogRestoreOver", Leftover::Log, Operation::RestoreOver},
    {"LogDelete", Leftover::Log, Operation::Delete},
    {"JournalCopy", Leftover::Journal, Operation::Copy},
    {"JournalReplaceByRename", Leftover::Journal, Operation::ReplaceByRename},
    {"JournalRestoreOver", Leftover::Journal, Operation::RestoreOver},
    {"JournalDelete", Leftover::Journal, Operation::Delete},
    {"OpenCopy", Leftover::OpenElsewhere, Operation::Copy},
    {"OpenReplaceByRename", Leftover::OpenElsewhere, Operation::ReplaceByRename},
    {"OpenRestoreOver", Leftover::OpenElsewhere, Operation::RestoreOver},
    {"OpenDelete", Leftover::OpenElsewhere, Operation::Delete},
};
INSTANTIATE_TEST_SUITE_P(FileOps, LeftoversTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class FileOpsTest : public qvw::test::QvwTest {
protected:
    void TearDown() override
    {
        // Restores the real file-system probe so later tests see the real file system.
        qvw::setFileSystemProbe({});
        QvwTest::TearDown();
    }
    std::string path(const char* name) const { return env->file(QString::fromLatin1(name)).toStdString(); }
};

TEST_F(FileOpsTest, SettleFoldsTheLogInAndLeavesOneFile)
{
    const std::string p = makeFile(path("TrinAB.rm"), 10);
    Station child(p, "log", "", QStringLiteral("leftovers"));
    ASSERT_TRUE(child.waitReady());
    // finish() waits for the log child to die, leaving 10 records in the file and 20 in -wal.
    child.finish();
    ASSERT_TRUE(exists(p + "-wal"));
    // settle folds the log into the file itself, so a plain byte copy with no -wal beside it still
    // counts 30.
    ASSERT_EQ(engine().settle(p), Ok);
    EXPECT_FALSE(hasAnyLeftover(p));
    // A bare copy of the settled file alone is complete.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(p), QString::fromStdString(path("bare.rm"))));
    EXPECT_EQ(countOf(path("bare.rm")), 30);
}

TEST_F(FileOpsTest, RefusalsAndMissingFiles)
{
    const std::string a = makeFile(path("a.rm"), 3);
    const std::string b = makeFile(path("b.rm"), 4);
    // With overwrite false, an existing destination is refused and b keeps its 4 records.
    EXPECT_EQ(engine().copy(a, b, false), FileAlreadyExists);
    EXPECT_EQ(engine().move(a, b, false), FileAlreadyExists);
    EXPECT_EQ(countOf(b), 4);
    EXPECT_EQ(engine().copy(path("none.rm"), b, true), FileNotFound);
    EXPECT_EQ(engine().remove(path("none.rm")), FileNotFound);
    // A destination folder that does not exist also gives FileNotFound.
    EXPECT_EQ(engine().copy(a, path("no/folder/x.rm"), false), FileNotFound);
    {
        // A handle open in this same process blocks settle and an overwrite of a. When the scope
        // closes and the handle is released, a still has its 3 records.
        auto open = openOrFail(a);
        EXPECT_EQ(engine().settle(a), FileLocked) << "open in this process";
        EXPECT_EQ(engine().copy(b, a, true), FileLocked);
    }
    EXPECT_EQ(countOf(a), 3);
    // Something that is not a record file is not treated as one.
    QFile text(QString::fromStdString(path("notes.rm")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The 200 bytes of 'x' make a file that does not start like a record file, so copying it fails
    // without making c.rm.
    text.write(QByteArray(200, 'x'));
    text.close();
    EXPECT_EQ(engine().copy(path("notes.rm"), path("c.rm"), false), NotARecordFile);
    EXPECT_FALSE(exists(path("c.rm")));
    // Nothing temporary stays behind.
    const QStringList names = QDir(env->path()).entryList(QDir::Files);
    for (const QString& n : names)
        EXPECT_FALSE(n.contains(QLatin1String("qvwnew"))) << n.toStdString();
}

TEST_F(FileOpsTest, AFileTruncatedUnderAReaderGivesAStatusNotACrash)
{
    // An administrator copying new files over the old ones with a plain tool.
    const std::string p = makeFile(path("YCase.lf"), 3000);
    auto f = openOrFail(p);
    ASSERT_TRUE(f);
    Bytes r;
    ASSERT_EQ(f->getFirst(1, r), Ok);
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The file is cut to a third of its size while f is open and positioned on the first record.
    ASSERT_EQ(::truncate(p.c_str(), st.st_size / 3), 0);
    int last = Ok;
    int steps = 0;
    // The scan runs until it gets a non-Ok status. That status has to be an error, because
    // EndOfFile would hide the lost records.
    while ((last = f->getNext(r)) == Ok)
        ++steps;
    EXPECT_NE(last, EndOfFile) << "the scan noticed the file is short, after " << steps << " records";
    // c2999 was among the last records inserted, so the lookup must not report finding it.
    EXPECT_NE(f->getEqual(1, code("c2999"), r), Ok);
}

TEST_F(FileOpsTest, ANetworkFileUsesARollbackJournalAndHoldsNoSnapshot)
{
    // A file left by a program that worked on it locally (log mode) and then copied to
    // the share as it is.
    const std::string p = makeFile(path("TrinAB.rm"), 3);
    {
        // Opening the file on a local file system switches it to log mode, as if it had been
        // copied to the share straight from a local program.
        auto f = openOrFail(p); // local: turns the log on again
        ASSERT_TRUE(f);
    }
    // Every path now counts as being on a share.
    qvw::setFileSystemProbe([](const std::string&) { return kNfs; });
    ASSERT_TRUE(qvw::onNetworkFileSystem(p));

    auto f = openOrFail(p);
    ASSERT_TRUE(f);
    Bytes r = testRecord("net");
    ASSERT_EQ(f->insert(r), Ok);
    EXPECT_FALSE(hasAnyLeftover(p)) << "no log or shared memory on a share";
    // f now holds a position in the file, which is what the second connection must not be blocked
    // by.
    ASSERT_EQ(f->getFirst(1, r), Ok);
    // Another connection writes between our reads: a snapshot held by our position would
    // keep it out (busy until it gives up).
    auto second = openOrFail(p);
    ASSERT_TRUE(second);
    Bytes added = testRecord("c0-b");
    ASSERT_EQ(second->insert(added), Ok);
    // f is positioned on c0, so the next record in code order is the c0-b that second committed
    // between the two reads.
    EXPECT_EQ(f->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "c0-b") << "the next read sees the committed record";
    EXPECT_FALSE(hasAnyLeftover(p));
    unsigned char header[20];
    QFile raw(QString::fromStdString(p));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    ASSERT_EQ(raw.read(reinterpret_cast<char*>(header), 20), 20);
    // In the SQLite header, bytes 18 and 19 are the write and read format versions. A value of 1
    // means rollback journal and 2 means WAL.
    EXPECT_EQ(header[18], 1) << "the file was turned to a rollback journal";
    EXPECT_EQ(header[19], 1);
}

TEST_F(FileOpsTest, NewFilesAreWritableByTheFoldersGroupWhenTheFolderIs)
{
    const QString shared = env->mkdir(QStringLiteral("shared"));
    const QString own = env->mkdir(QStringLiteral("own"));
    // 02775 sets the setgid bit and group write on the shared folder. The own folder, at 0755, has
    // neither.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02775), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    // A umask of 022 would normally drop group write. The 0664 checked below in the shared folder
    // shows that creation and copy widen it there, while the own folder keeps 0644.
    const mode_t old = ::umask(022);
    const std::string inShared = QFile::encodeName(shared + QStringLiteral("/WSUsers.Trk")).toStdString();
    const std::string inOwn = QFile::encodeName(own + QStringLiteral("/TrinAB.rm")).toStdString();
    makeFile(inShared, 1);
    makeFile(inOwn, 1);
    ASSERT_EQ(engine().copy(inOwn, inShared + ".copy", false), Ok);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(inShared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    ASSERT_EQ(::stat((inShared + ".copy").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u) << "a copy takes its folder's sharing, not the original's";
    ASSERT_EQ(::stat(inOwn.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileOpsTest, ASymlinkIsNotOpenedAsARecordFile)
{
    const std::string target = makeFile(path("real.rm"), 1);
    ASSERT_EQ(::symlink(target.c_str(), path("link.rm").c_str()), 0);
    std::unique_ptr<RecordFile> f;
    // Opening or creating through a symlink is refused with InvalidFileName.
    EXPECT_EQ(engine().open(path("link.rm"), f), InvalidFileName);
    EXPECT_EQ(engine().create(path("link.rm"), testDefinition(), false), InvalidFileName);
    EXPECT_EQ(countOf(target), 1) << "the file behind the link is untouched";
}

// Run as another user of the folder's group: opens the file made by the first user and
// adds a record.
QVW_TEST_CHILD(secondUser)
{
    // The arguments are the path, then the group id, then the user id to switch to.
    const gid_t group = static_cast<gid_t>(args.value(1).toUInt());
    const uid_t user = static_cast<uid_t>(args.value(2).toUInt());
    // Groups are set before the user, because once setuid drops root, setgroups and setgid would
    // fail.
    if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
        return 100;
    auto f = openOrFail(args.value(0).toStdString());
    if (!f)
        return 101;
    Bytes r = testRecord("second-user");
    // The insert status becomes the exit code, so the parent can compare it with Ok.
    return f->insert(r);
}

TEST_F(FileOpsTest, AnotherUserOfTheFoldersGroupCanWriteTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running as another user needs root to switch users";
    const group* users = ::getgrnam("users");
    if (users == nullptr)
        GTEST_SKIP() << "no group 'users' to share the folder with";
    const QString shared = env->mkdir(QStringLiteral("programs"));
    const std::string folder = QFile::encodeName(shared).toStdString();
    // The folder belongs to root with the group users and mode 0775. Only the group's write bit
    // lets the second user add to it.
    ASSERT_EQ(::chown(folder.c_str(), 0, users->gr_gid), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
    // The test folder above must be searchable by others, or the second user could not reach the
    // file.
    ASSERT_EQ(::chmod(env->path().toLocal8Bit().constData(), 0755), 0);
    const std::string p = makeFile(folder + "/WSUsers.Trk", 1);
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, users->gr_gid) << "the folder's group";
    QProcess child;
    child.start(qvw::test::selfPath(),
                qvw::test::childArgs(QStringLiteral("secondUser"),
                                     {QString::fromStdString(p), QString::number(users->gr_gid),
                                      QStringLiteral("65534")}));
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), Ok);
    // The count of 2 is the one record from makeFile plus the one the second user added.
    EXPECT_EQ(countOf(p), 2);
}

} // namespace
