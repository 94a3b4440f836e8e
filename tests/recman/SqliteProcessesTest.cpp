// Record files shared by processes (stations): record locks, transactions, a station that
// dies holding a lock or a transaction, durability of a commit, and positions kept while
// another station deletes.
#include "RecmanTestSupport.h"
#include "Station.h"
#include "TestSupport.h"

#include "recman/RecordManager.h"

#include <sqlite3.h>

#include <QDir>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <thread>

using namespace qvw::recman;
using namespace qvw::recman::test;

namespace {

// A second station: args are the file, what to do and a code. Its exit code is the status
// of the last operation (or 100 + status when a preparatory step failed).
QVW_TEST_CHILD(station)
{
    // The arguments are the file path, the action and a code; a missing one reads as an empty
    // string.
    const std::string path = args.value(0).toStdString();
    const std::string action = args.value(1).toStdString();
    const std::string c = args.value(2).toStdString();
    std::unique_ptr<RecordFile> f;
    // A failed preparatory step returns 100 + its status, keeping it apart from the status of the
    // operation under test, which is returned as it is.
    if (const int st = engine().open(path, f); st != Ok)
        return 100 + st;
    // For insert this is the record written; delete and lock overwrite it with the record found on
    // key 1.
    Bytes r = testRecord(c);
    if (action == "insert")
        return f->insert(r);
    if (action == "delete") {
        // remove() acts on the current record, so the record is first found by its code on key 1.
        if (const int st = f->getEqual(1, code(c), r); st != Ok)
            return 100 + st;
        return f->remove();
    }
    if (action == "lock") { // holds a single-record lock until told
        // The lock is held from ready() until the parent sends a line; returning then ends the
        // process, and the tests find the lock gone after finish().
        if (const int st = f->getEqual(1, code(c), r, LockBias::Single); st != Ok)
            return 100 + st;
        ready();
        waitForLine();
        return Ok;
    }
    if (action == "transaction") { // inserts in a transaction, then commits or aborts when told
        if (const int st = f->beginTransaction(); st != Ok)
            return 100 + st;
        if (const int st = f->insert(r); st != Ok)
            return 100 + st;
        ready();
        return waitForLine() == "commit" ? f->endTransaction() : f->abortTransaction();
    }
    if (action == "commit-and-die") {
        // Exit codes 101 and 102 tell which half failed before the kill.
        if (f->beginTransaction() != Ok || f->insert(r) != Ok)
            return 101;
        Bytes second = testRecord(c + "-2");
        if (f->insert(second) != Ok || f->endTransaction() != Ok)
            return 102;
        // ready() comes only after endTransaction returned, so the parent knows the commit
        // finished; SIGKILL then ends the process without closing the file.
        ready();
        ::raise(SIGKILL);
    }
    if (action == "insert-and-die") {
        if (f->insert(r) != Ok)
            return 101;
        // This single insert is outside any transaction, and the parent expects to find it after
        // the kill.
        ready();
        ::raise(SIGKILL);
    }
    return 99;
}

// Another connection in the middle of a single operation: holds SQLite's write lock
// without the transaction mark for a moment.
QVW_TEST_CHILD(shortWrite)
{
    sqlite3* db = nullptr;
    // BEGIN IMMEDIATE takes SQLite's write lock at once through a plain connection, with no
    // transaction mark of the record manager.
    if (sqlite3_open(args.value(0).toLocal8Bit().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    ready();
    // The parent's insert has to wait out these 300 ms rather than fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 2;
}

// Each test starts from a new file holding records A, B and C under the test definition, opened
// once in this process.
class ProcessesTest : public qvw::test::QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        path = env->file(QStringLiteral("WSUsers.Trk")).toStdString();
        ASSERT_EQ(engine().create(path, testDefinition(), true), Ok);
        file = openOrFail(path);
        ASSERT_TRUE(file);
        for (const char* c : {"A", "B", "C"}) {
            Bytes r = testRecord(c);
            ASSERT_EQ(file->insert(r), Ok);
        }
    }
    void TearDown() override
    {
        file.reset();
        QvwTest::TearDown();
    }

    std::int64_t records()
    {
        FileStat s;
        EXPECT_EQ(file->stat(s), Ok);
        return s.records;
    }

    std::string path;
    std::unique_ptr<RecordFile> file;
};

TEST_F(ProcessesTest, ARecordLockedByAnotherStationGives84UntilReleased)
{
    Station other(path, "lock", "B");
    ASSERT_TRUE(other.waitReady());
    Bytes r;
    // Both lock biases are refused with RecordLocked while the other station holds B.
    EXPECT_EQ(file->getEqual(1, code("B"), r, LockBias::Single), RecordLocked);
    EXPECT_EQ(file->getEqual(1, code("B"), r, LockBias::Multiple), RecordLocked);
    ASSERT_EQ(file->getEqual(1, code("B"), r), Ok) << "reading without a lock is allowed";
    // With B made current by the plain read, update and remove are still refused because of the
    // other station's lock.
    EXPECT_EQ(file->update(r), RecordLocked);
    EXPECT_EQ(file->remove(), RecordLocked);
    ASSERT_EQ(file->getFirst(1, r, LockBias::Single), Ok);
    // From A the next record is B, which is locked; the refused call leaves both r and the
    // position on A.
    EXPECT_EQ(file->getNext(r, LockBias::Single), RecordLocked);
    EXPECT_EQ(codeOf(r), "A") << "the refused read left the position on A";
    ASSERT_EQ(file->getEqual(1, code("C"), r, LockBias::Multiple), Ok) << "other records are free";
    EXPECT_EQ(records(), 3);

    // Ending the station releases its lock, so a locked read and an update of B then succeed.
    other.tell("release");
    EXPECT_EQ(other.finish(), Ok);
    ASSERT_EQ(file->getEqual(1, code("B"), r, LockBias::Single), Ok);
    putText(r, 25, 36, "after the lock");
    ASSERT_EQ(file->update(r), Ok);
}

TEST_F(ProcessesTest, AFileOpenAtAnotherStationIsNotReplaced)
{
    // That station's close would delete the -wal file by name, taking the new file's
    // committed records with it.
    file.reset();
    // The station keeps the file open, through its lock on A, while create(..., false) is tried.
    Station other(path, "lock", "A");
    ASSERT_TRUE(other.waitReady());
    EXPECT_EQ(engine().create(path, testDefinition(), false), FileLocked);
    other.tell("release");
    EXPECT_EQ(other.finish(), Ok);
    file = openOrFail(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(records(), 3) << "the refused create left the file as it was";
    file.reset();
    // With no station holding it open, create replaces the file with an empty one.
    EXPECT_EQ(engine().create(path, testDefinition(), false), Ok);
    file = openOrFail(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(records(), 0);
}

TEST_F(ProcessesTest, AStationKilledHoldingALockLeavesNoLock)
{
    Station other(path, "lock", "A");
    ASSERT_TRUE(other.waitReady());
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("A"), r, LockBias::Single), RecordLocked);
    // After the kill the lock on A is gone, so both the locked read and the delete succeed.
    other.kill();
    ASSERT_EQ(file->getEqual(1, code("A"), r, LockBias::Single), Ok);
    ASSERT_EQ(file->remove(), Ok);
}

TEST_F(ProcessesTest, OurLockRefusesTheOtherStation)
{
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("C"), r, LockBias::Single), Ok);
    Station locker(path, "lock", "C");
    // The locker fails at its getEqual, hence 100 + RecordLocked; the deleter's plain read
    // succeeds and only its remove is refused, hence RecordLocked alone.
    EXPECT_EQ(locker.finish(), 100 + RecordLocked);
    Station deleter(path, "delete", "C");
    EXPECT_EQ(deleter.finish(), RecordLocked);
    ASSERT_EQ(file->unlock(), Ok);
    Station deleterAgain(path, "delete", "C");
    EXPECT_EQ(deleterAgain.finish(), Ok);
    EXPECT_EQ(records(), 2);
}

TEST_F(ProcessesTest, AFileInAnotherStationsTransactionGives85ToWritersOnly)
{
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("A"), r), Ok);
    // Abort comes first: after a commit, the second pass's insert of T would meet the T already on
    // the unique key 1.
    for (const char* ending : {"abort", "commit"}) {
        SCOPED_TRACE(ending);
        Station other(path, "transaction", "T");
        ASSERT_TRUE(other.waitReady());
        Bytes mine = testRecord("MINE");
        // Every write, starting a transaction included, is refused with FileLocked while the other
        // station's transaction is open.
        EXPECT_EQ(file->insert(mine), FileLocked);
        EXPECT_EQ(file->beginTransaction(), FileLocked);
        EXPECT_EQ(file->update(r), FileLocked);
        EXPECT_EQ(file->remove(), FileLocked);
        EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "B", "C"}))
            << "readers see the last committed state";
        // Record locks still work during the other transaction; unlock frees A before the next
        // pass.
        ASSERT_EQ(file->getEqual(1, code("A"), r, LockBias::Single), Ok) << "record locks still work";
        ASSERT_EQ(file->unlock(), Ok);

        other.tell(ending);
        EXPECT_EQ(other.finish(), Ok);
    }
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "B", "C", "T"}));
    Bytes mine = testRecord("MINE");
    EXPECT_EQ(file->insert(mine), Ok);
}

TEST_F(ProcessesTest, OurTransactionGives85ToTheOtherStation)
{
    ASSERT_EQ(file->beginTransaction(), Ok);
    Station inserter(path, "insert", "X");
    // The child is a writer blocked by our open transaction, so its insert exits with FileLocked.
    EXPECT_EQ(inserter.finish(), FileLocked);
    ASSERT_EQ(file->endTransaction(), Ok);
    Station again(path, "insert", "X");
    EXPECT_EQ(again.finish(), Ok);
}

TEST_F(ProcessesTest, AWriteWaitsForAnotherStationsSingleOperationInsteadOfFailing)
{
    // Two stations saving at the same instant: the later one waits for the earlier
    // one's write rather than failing with 85 (an insert is not retried by its callers).
    Station other(path, "", "", QStringLiteral("shortWrite"));
    ASSERT_TRUE(other.waitReady());
    Bytes r = testRecord("SAME TIME");
    // This insert begins inside the child's 300 ms write and has to wait for its COMMIT.
    EXPECT_EQ(file->insert(r), Ok);
    EXPECT_EQ(other.finish(), 0);
    EXPECT_EQ(records(), 4);
}

TEST_F(ProcessesTest, AStationKilledInATransactionLeavesNeitherItsChangesNorTheLock)
{
    Station other(path, "transaction", "T");
    ASSERT_TRUE(other.waitReady());
    Bytes mine = testRecord("MINE");
    ASSERT_EQ(file->insert(mine), FileLocked);
    other.kill();
    // After the kill T was never committed and the lock is gone, so MINE is inserted and follows
    // C.
    EXPECT_EQ(file->insert(mine), Ok);
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "B", "C", "MINE"}));
}

TEST_F(ProcessesTest, ACommittedChangeSurvivesTheStationBeingKilled)
{
    file.reset(); // nobody else has the file open: the dead station's WAL is all there is
    {
        Station other(path, "commit-and-die", "T");
        ASSERT_TRUE(other.waitReady());
        // The test expects -1 from finish() for a station that was killed instead of exiting.
        EXPECT_EQ(other.finish(), -1);
    }
    {
        Station other(path, "insert-and-die", "S");
        ASSERT_TRUE(other.waitReady());
        EXPECT_EQ(other.finish(), -1);
    }
    file = openOrFail(path);
    ASSERT_TRUE(file);
    // Codes are compared padded with blanks, and a blank sorts before '-', so T comes before T-2;
    // S from the single insert is there too.
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "B", "C", "S", "T", "T-2"}));
    file.reset();
    // After the last close only the data file is left, with no -wal or other side file.
    QStringList left = QDir(env->path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("WSUsers.Trk")}) << "recovered and folded back into one file";
}

TEST_F(ProcessesTest, NextAndPreviousGoOnAfterAnotherStationDeletedTheCurrentRecord)
{
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("B"), r), Ok);
    Station deleter(path, "delete", "B");
    ASSERT_EQ(deleter.finish(), Ok);
    // Next from the deleted B still goes on to C.
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "C");

    ASSERT_EQ(file->getEqual(1, code("C"), r), Ok);
    Station deleter2(path, "delete", "C");
    ASSERT_EQ(deleter2.finish(), Ok);
    // Previous from the deleted C goes back to A, passing over the B deleted earlier.
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "A");
    EXPECT_EQ(records(), 1);
}

TEST_F(ProcessesTest, AReaderInTheMiddleOfAScanDoesNotHoldUpWritersAndSeesTheirWork)
{
    Bytes r;
    ASSERT_EQ(file->getFirst(1, r), Ok); // the read snapshot stays open from here
    Station inserter(path, "insert", "BB");
    EXPECT_EQ(inserter.finish(), Ok);
    // Next from A gives B, then the BB inserted after getFirst, because "B" padded with blanks
    // sorts before "BB".
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "B");
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "BB");
    Station inserter2(path, "insert", "D");
    EXPECT_EQ(inserter2.finish(), Ok);
    ASSERT_EQ(file->getNext(r), Ok);
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "D");
    EXPECT_EQ(file->getNext(r), EndOfFile);
    Station inserter3(path, "insert", "E");
    EXPECT_EQ(inserter3.finish(), Ok);
    ASSERT_EQ(file->getNext(r), Ok) << "at the end, a record added since is found";
    EXPECT_EQ(codeOf(r), "E");
}

} // namespace
