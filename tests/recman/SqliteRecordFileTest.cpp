// Record files on SQLite within one process: create and open, every operation and its
// statuses, key order, lookups by key buffer, writes, transactions, locks between two
// RecordFiles, and what is left on disk.
#include "RecmanTestSupport.h"
#include "TestSupport.h"

#include "recman/KeyLayout.h"
#include "recman/RecordManager.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

using namespace qvw::recman;
using namespace qvw::recman::test;

namespace {

// Tests the SQLite record-file engine within one process through a fixture whose SetUp creates a
// fresh trinAB.rm from testDefinition() and opens it into `file`, so every test starts with one
// open, empty file. Tests drive RecordFile through its status-returning calls and compare the
// statuses, and the codes read along keys, with fixed expectations, using helpers from the support
// headers such as testRecord, codeOf, numberOf, codesAlong and openOrFail. Several tests open a
// second RecordFile on the same path to check what one sees of the other's commits, locks and
// transactions. Some write raw bytes or SQL straight into a closed file to check that damage gives
// a status and not a crash. TearDown closes `file` before the base teardown runs.
class RecordFileTest : public qvw::test::QvwTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because `env`, which makes the file path, comes from it.
        QvwTest::SetUp();
        path = env->file(QStringLiteral("trinAB.rm")).toStdString();
        // The third argument true makes create refuse an existing file, as
        // CreateFailsIfExistsOrReplacesTheFile shows. On this new path create must give Ok. A
        // failed ASSERT here ends the test, so every test body may assume `file` is open and
        // empty.
        ASSERT_EQ(engine().create(path, testDefinition(), true), Ok);
        file = openOrFail(path);
        ASSERT_TRUE(file);
    }
    void TearDown() override
    {
        // Closes the file before QvwTest::TearDown, so the engine no longer holds it while the
        // base cleans up.
        file.reset();
        QvwTest::TearDown();
    }

    // Inserts records with these codes (group G1) and returns the file's record count.
    std::int64_t insertCodes(RecordFile& f, const std::vector<std::string>& codes, std::string_view group = "G1")
    {
        for (const std::string& c : codes) {
            Bytes r = testRecord(c, group);
            // EXPECT rather than ASSERT: a failed insert is reported together with its code, and
            // the loop goes on with the remaining codes.
            EXPECT_EQ(f.insert(r), Ok) << c;
        }
        // The count comes from stat, so it is the whole file's record count, not the number
        // inserted by this call.
        return records(f);
    }

    static std::int64_t records(RecordFile& f)
    {
        // A fresh FileStat is filled by stat. If stat fails, the failure is reported and whatever
        // `records` then holds is returned.
        FileStat s;
        EXPECT_EQ(f.stat(s), Ok);
        return s.records;
    }

    std::vector<std::string> filesInFolder() const
    {
        // Lists plain files only, so any folders that tests make do not appear. Tests compare the
        // result with a one-name vector to prove that nothing else, SQLite's side files included,
        // was left on disk.
        std::vector<std::string> names;
        for (const QString& n : QDir(env->path()).entryList(QDir::Files))
            names.push_back(n.toStdString());
        return names;
    }

    // The fixture file's path, set in SetUp and reused by tests that reopen, replace, copy or
    // damage the file.
    std::string path;
    // Owns the open fixture file. Tests reset it to close the file and assign the result of
    // openOrFail to reopen it.
    std::unique_ptr<RecordFile> file;
};

TEST_F(RecordFileTest, CreateAndOpenReportTheDefinitionAndAnEmptyFile)
{
    EXPECT_EQ(file->recordLength(), kTestLength);
    EXPECT_EQ(file->keyCount(), 4);
    // ASSERT on the count, so the index 4 used on the next line is known to be in range.
    ASSERT_EQ(file->definition().segments.size(), testDefinition().segments.size());
    // Checks that a segment's position comes back from the file as it was defined, not only the
    // number of segments.
    EXPECT_EQ(file->definition().segments[4].position, 5);
    FileStat s;
    ASSERT_EQ(file->stat(s), Ok);
    EXPECT_EQ(s.records, 0);
    EXPECT_EQ(s.keys, 4);
    EXPECT_EQ(s.recordLength, kTestLength);
    Bytes r;
    // Both ends of an empty file give EndOfFile: getFirst along key 1 and getLast along key 0.
    EXPECT_EQ(file->getFirst(1, r), EndOfFile);
    EXPECT_EQ(file->getLast(0, r), EndOfFile);
    EXPECT_FALSE(file->definition().keyOnly);

    // A second file with keyOnly set checks that the flag is stored at create and read back on
    // open, since the fixture's file has it false.
    FileDefinition keyOnly = testDefinition();
    keyOnly.keyOnly = true;
    const std::string other = env->file(QStringLiteral("keys.rm")).toStdString();
    ASSERT_EQ(engine().create(other, keyOnly, true), Ok);
    auto k = openOrFail(other);
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->definition().keyOnly);
}

TEST_F(RecordFileTest, CreateFailsIfExistsOrReplacesTheFile)
{
    insertCodes(*file, {"A", "B"});
    // Closing first means the create below meets an existing file that no RecordFile has open, so
    // the only reason left to refuse is that the file exists.
    file.reset();
    EXPECT_EQ(engine().create(path, testDefinition(), true), FileAlreadyExists);
    file = openOrFail(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(records(*file), 2) << "a refused create must not touch the file";

    // Replacing a file this process has open would pull it from under its user.
    EXPECT_EQ(engine().create(path, testDefinition(), false), FileLocked);
    file.reset();

    // A different record length, 100, with false replaces the closed file. The reopened file
    // reports the new length and no records, so the two old records are gone.
    FileDefinition other = testDefinition();
    other.recordLength = 100;
    ASSERT_EQ(engine().create(path, other, false), Ok);
    file = openOrFail(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->recordLength(), 100);
    EXPECT_EQ(records(*file), 0);
}

TEST_F(RecordFileTest, CreateRefusesBadDefinitionsAndPlacesAndLeavesNothing)
{
    FileDefinition tooLong = testDefinition();
    // A record length of 3001 is refused with RecordLengthError, and no new.rm may appear.
    tooLong.recordLength = 3001;
    const std::string target = env->file(QStringLiteral("new.rm")).toStdString();
    EXPECT_EQ(engine().create(target, tooLong, false), RecordLengthError);
    // Asking for a file inside a folder that does not exist gives FileNotFound.
    EXPECT_EQ(engine().create(env->file(QStringLiteral("no/such/folder/x.rm")).toStdString(), testDefinition(), false),
              FileNotFound);
    // The test folder's own path is not a file name, so create gives InvalidFileName.
    EXPECT_EQ(engine().create(env->path().toStdString(), testDefinition(), false), InvalidFileName);
    // Closing the fixture file first keeps its SQLite side files out of the listing, so any extra
    // name must come from one of the refused creates.
    file.reset();
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"trinAB.rm"});
}

TEST_F(RecordFileTest, OpenOfAMissingFileGives12)
{
    std::unique_ptr<RecordFile> f;
    // A failed open gives FileNotFound and must leave the out-pointer empty.
    EXPECT_EQ(engine().open(env->file(QStringLiteral("missing.rm")).toStdString(), f), FileNotFound);
    EXPECT_FALSE(f);
    // The same status is expected when the folder is missing as well.
    EXPECT_EQ(engine().open(env->file(QStringLiteral("nofolder/missing.rm")).toStdString(), f), FileNotFound);
}

struct ForeignFile {
    // Shown in SCOPED_TRACE, so a failing check names the case it came from.
    const char* name;
    // Writes the file to refuse at the first path. It is also given the bytes of a good record
    // file, so damaged copies can be cut from them.
    std::function<void(const std::string& path, const std::string& goodFile)> make;
};

TEST_F(RecordFileTest, ForeignAndDamagedFilesGiveAStatusNeverACrash)
{
    // 300 records, each with a 30-byte filler, are inserted in one transaction. The ASSERT below
    // makes sure the file is over 8192 bytes, so the truncations cut into data and not only into
    // the header.
    ASSERT_EQ(file->beginTransaction(), Ok);
    for (int i = 0; i < 300; ++i) {
        Bytes r = testRecord("C" + std::to_string(i), "G1", "K", 0, std::string(30, 'x'));
        ASSERT_EQ(file->insert(r), Ok);
    }
    ASSERT_EQ(file->endTransaction(), Ok);
    // Closing first, so the bytes read next are the whole single file on disk.
    file.reset();
    std::ifstream in(path, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 8192u);

    auto write = [](const std::string& p, const std::string& bytes) {
        // A temporary stream truncates the file and writes the bytes. It is flushed and closed at
        // the end of this statement, before the case goes on.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::vector<ForeignFile> cases = {
        {"empty", [&](const std::string& p, const std::string&) { write(p, ""); }},
        {"random bytes",
         [&](const std::string& p, const std::string&) {
             // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
             std::mt19937 gen(7);
             std::string b(20000, '\0');
             for (char& c : b)
                 c = static_cast<char>(gen());
             write(p, b);
         }},
        {"text file", [&](const std::string& p, const std::string&) { write(p, "Client list\r\nJONES\r\n"); }},
        {"header only", [&](const std::string& p, const std::string& g) { write(p, g.substr(0, 100)); }},
        {"truncated copy", [&](const std::string& p, const std::string& g) { write(p, g.substr(0, g.size() / 2)); }},
        {"truncated mid-page", [&](const std::string& p, const std::string& g) { write(p, g.substr(0, g.size() - 1000)); }},
        {"plain SQLite database",
         [&](const std::string& p, const std::string&) {
             sqlite3* db = nullptr;
             // A real SQLite database holding one ordinary table and none of the tables the record
             // files use.
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE t(a); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"SQLite database with a wrong magic",
         [&](const std::string& p, const std::string&) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // The qvw_meta table has the columns the record file uses, but its magic text differs
             // from the one in the next case.
             sqlite3_exec(db, "CREATE TABLE qvw_meta(magic, version, definition);"
                              "INSERT INTO qvw_meta VALUES('other', 1, 'L=60 K=0 S=0,1,4,0,0,1');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"our magic with a damaged definition",
         [&](const std::string& p, const std::string&) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // This case has the magic text of the next case's opposite, but its definition string
             // has one field fewer than the string in the case above.
             sqlite3_exec(db, "CREATE TABLE qvw_meta(magic, version, definition);"
                              "INSERT INTO qvw_meta VALUES('QVW record file', 1, 'L=60 K=0 S=0,1,4,0,0');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    // Each case gets a fresh foreign.rm. Its bytes are captured before open, open must then give
    // NotARecordFile or IoError and no RecordFile, and the bytes must be the same afterwards.
    for (const ForeignFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = env->file(QStringLiteral("foreign.rm")).toStdString();
        // Removed first, so a maker that opens the file through SQLite starts from no file rather
        // than from the previous case's content.
        QFile::remove(QString::fromStdString(p));
        c.make(p, good);
        std::ifstream before(p, std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
        std::unique_ptr<RecordFile> f;
        const int st = engine().open(p, f);
        // Either status is accepted for every case. The status is streamed into the message so an
        // unexpected one is shown.
        EXPECT_TRUE(st == NotARecordFile || st == IoError) << st;
        EXPECT_FALSE(f);
        std::ifstream after(p, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
        EXPECT_EQ(now, original) << "opening must not change a file that is not ours";
    }
    std::unique_ptr<RecordFile> f;
    // A folder whose name ends in .rm is not a file, and opening it gives NotARecordFile.
    EXPECT_EQ(engine().open(env->mkdir(QStringLiteral("folder.rm")).toStdString(), f), NotARecordFile);
}

TEST_F(RecordFileTest, PagesOverwrittenWithGarbageGiveStatusesOnRead)
{
    ASSERT_EQ(file->beginTransaction(), Ok);
    // Codes from C1000 to C1299 with 30-byte fillers fill enough of the file for the overwrite
    // below to land on data.
    for (int i = 0; i < 300; ++i) {
        Bytes r = testRecord("C" + std::to_string(1000 + i), "G1", "K", 0, std::string(30, 'x'));
        ASSERT_EQ(file->insert(r), Ok);
    }
    ASSERT_EQ(file->endTransaction(), Ok);
    file.reset();
    {
        // Opened for both input and output, so the bytes are overwritten in place and the file's
        // length is kept.
        std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
        std::mt19937 gen(3);
        // Starts at byte 12288, past the first three pages of the default 4096 bytes, and
        // overwrites the next 8192 bytes with seeded random bytes.
        io.seekp(4096 * 3);
        for (int i = 0; i < 4096 * 2; ++i)
            io.put(static_cast<char>(gen()));
    }
    int st = Ok;
    // Open may notice the damage itself. In that case only the status is checked and the test ends
    // there.
    auto f = openOrFail(path, &st);
    if (!f) {
        EXPECT_TRUE(st == NotARecordFile || st == IoError) << st;
        return;
    }
    // Whatever the damage hit, each walk ends with a status.
    for (int key = 0; key < 4; ++key) {
        Bytes r;
        int n = 0;
        st = f->getFirst(key, r);
        while (st == Ok && n < 1000) {
            ++n;
            st = f->getNext(r);
        }
        EXPECT_NE(st, Ok);
    }
}

TEST_F(RecordFileTest, InsertAssignsTheAutoincrementNumberAndWritesItBack)
{
    Bytes a = testRecord("A");
    // A record whose number is 0 gets one assigned, 1 in an empty file, and the number is written
    // into the caller's buffer.
    ASSERT_EQ(file->insert(a), Ok);
    EXPECT_EQ(numberOf(a), 1);
    Bytes b = testRecord("B", "G1", "K", 500);
    // A number given in the record, 500, is stored unchanged.
    ASSERT_EQ(file->insert(b), Ok);
    EXPECT_EQ(numberOf(b), 500) << "a number given is kept";
    Bytes c = testRecord("C");
    // The next assigned number follows the highest number in the file, so it is 501 and not 2.
    ASSERT_EQ(file->insert(c), Ok);
    EXPECT_EQ(numberOf(c), 501) << "next after the highest";

    Bytes r;
    // numberKey builds the key-0 buffer for a number. The record read back must equal the buffer
    // that insert rewrote, byte for byte.
    ASSERT_EQ(file->getEqual(0, numberKey(501), r), Ok);
    EXPECT_EQ(codeOf(r), "C");
    EXPECT_EQ(r, c);
}

TEST_F(RecordFileTest, DuplicateOfAUniqueKeyGives5AndChangesNothing)
{
    insertCodes(*file, {"A", "B"});
    // The same code as A but in group G9. Key 1, the code, is unique, so the insert is refused
    // with DuplicateKey.
    Bytes dup = testRecord("A", "G9");
    EXPECT_EQ(file->insert(dup), DuplicateKey);
    EXPECT_EQ(numberOf(dup), 0) << "no number is written back on failure";
    Bytes dupNumber = testRecord("Z", "G1", "K", 1);
    // Number 1 already belongs to A, so key 0 refuses this record even though its code Z is new.
    EXPECT_EQ(file->insert(dupNumber), DuplicateKey);
    EXPECT_EQ(records(*file), 2);
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "B"}));
    Bytes r;
    // A's group bytes still read G1, so the refused insert of code A with G9 changed nothing.
    ASSERT_EQ(file->getEqual(1, code("A"), r), Ok);
    EXPECT_EQ(r.substr(18, 4), "G1  ");
}

TEST_F(RecordFileTest, InsertOfAWrongLengthGivesAStatus)
{
    // One byte short gives DataBufferTooShort and one byte long gives RecordLengthError. The count
    // afterwards shows that neither was stored.
    Bytes shortRecord(kTestLength - 1, ' ');
    Bytes longRecord(kTestLength + 1, ' ');
    EXPECT_EQ(file->insert(shortRecord), DataBufferTooShort);
    EXPECT_EQ(file->insert(longRecord), RecordLengthError);
    EXPECT_EQ(records(*file), 0);
}

TEST_F(RecordFileTest, StringKeysSortInByteOrderWithZeroBytesBelowBlanks)
{
    // A code with a zero byte at index 2. The padded "AB" has a blank there, so withZero sorts
    // after A and before AB.
    const std::string withZero = std::string("AB\0C", 4);
    // "AB C" sorts after "AB", because at index 2 a blank meets a blank, and at index 3 'C' meets
    // a blank. The byte 0xE9 compares above every ASCII letter, so that code comes last, as in an
    // unsigned byte comparison.
    insertCodes(*file, {"b", "AB C", "B", "AB", withZero, "A", "\xE9t\xE9", "ab"});
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", withZero, "AB", "AB C", "B", "ab", "b", "\xE9t\xE9"}));
    // With true, codesAlong walks backwards and must give the exact reverse.
    EXPECT_EQ(codesAlong(*file, 1, true),
              (std::vector<std::string>{"\xE9t\xE9", "b", "ab", "B", "AB C", "AB", withZero, "A"}));
}

TEST_F(RecordFileTest, DuplicatesComeInInsertionOrderBothWays)
{
    // D1, D2 and D3 share group G5, and X is alone in G0.
    for (const char* c : {"D1", "X", "D2", "D3"}) {
        Bytes r = testRecord(c, std::string(c) == "X" ? "G0" : "G5");
        ASSERT_EQ(file->insert(r), Ok);
    }
    Bytes r = testRecord("D0", "G5");
    // D0 is inserted last under G5. It must come after D3 even though its code sorts first, so
    // duplicates follow insertion order and not the code.
    ASSERT_EQ(file->insert(r), Ok);
    EXPECT_EQ(codesAlong(*file, 2), (std::vector<std::string>{"X", "D1", "D2", "D3", "D0"}));
    EXPECT_EQ(codesAlong(*file, 2, true), (std::vector<std::string>{"D0", "D3", "D2", "D1", "X"}));

    // Key 2's buffer is the four-byte group, hence the padding in "G5  ".
    ASSERT_EQ(file->getByKey(2, Search::LessOrEqual, "G5  ", r), Ok);
    EXPECT_EQ(codeOf(r), "D0") << "less or equal finds the last duplicate";
    ASSERT_EQ(file->getByKey(2, Search::GreaterOrEqual, "G5  ", r), Ok);
    EXPECT_EQ(codeOf(r), "D1") << "greater or equal finds the first duplicate";
    ASSERT_EQ(file->getEqual(2, "G5  ", r), Ok);
    EXPECT_EQ(codeOf(r), "D1") << "equal finds the first duplicate";
    // getEqual left the position on D1, so stepping moves within the G5 duplicates and then back
    // past them to X in G0.
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "D2");
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "D1");
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "X");
}

TEST_F(RecordFileTest, AutoincrementKeySortsNumericallyPastByteBoundaries)
{
    // Numbers on each side of 255/256 and 65535/65536 are inserted out of order, and the walk
    // along key 0 must give them in numeric order.
    for (std::int32_t n : {65536, 2, 256, 255, 70000, 1, 65535, 257}) {
        Bytes r = testRecord("N" + std::to_string(n), "G1", "K", n);
        ASSERT_EQ(file->insert(r), Ok);
    }
    std::vector<std::int32_t> seen;
    Bytes r;
    for (int st = file->getFirst(0, r); st == Ok; st = file->getNext(r))
        seen.push_back(numberOf(r));
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 255, 256, 257, 65535, 65536, 70000}));
    // Greater than 255 finds 256. Less or equal to 65537, which no record has, finds 65536.
    ASSERT_EQ(file->getByKey(0, Search::Greater, numberKey(255), r), Ok);
    EXPECT_EQ(numberOf(r), 256);
    ASSERT_EQ(file->getByKey(0, Search::LessOrEqual, numberKey(65537), r), Ok);
    EXPECT_EQ(numberOf(r), 65536);
    // A record without a number gets one past the highest number given, 70001.
    Bytes next = testRecord("NEXT");
    ASSERT_EQ(file->insert(next), Ok);
    EXPECT_EQ(numberOf(next), 70001);
}

TEST_F(RecordFileTest, MultiSegmentKeyJoinsItsSegmentsInOrder)
{
    // The third testRecord argument comes first in key 3. a and c share AA, so they are ordered by
    // code, MMM before ZZZ, and b's BB puts it last even though its code is AAA.
    Bytes a = testRecord("ZZZ", "G1", "AA");
    Bytes b = testRecord("AAA", "G1", "BB");
    Bytes c = testRecord("MMM", "G1", "AA");
    ASSERT_EQ(file->insert(a), Ok);
    ASSERT_EQ(file->insert(b), Ok);
    ASSERT_EQ(file->insert(c), Ok);
    EXPECT_EQ(codesAlong(*file, 3), (std::vector<std::string>{"MMM", "ZZZ", "AAA"}));
    Bytes r;
    // The buffer spells out key 3's bytes in segment order, AA first and then the code.
    ASSERT_EQ(file->getEqual(3, "AAZZZ    ", r), Ok);
    EXPECT_EQ(codeOf(r), "ZZZ");
    // The two-byte buffer AB falls between the AA records and the BB record, so greater or equal
    // lands on the first record with BB.
    ASSERT_EQ(file->getByKey(3, Search::GreaterOrEqual, "AB", r), Ok);
    EXPECT_EQ(codeOf(r), "AAA");
}

// One getByKey call along key 1 and what must follow it: the status, the code found and the code
// that getNext gives next.
struct LookupCase {
    const char* name;
    Search search;
    // Passed to getByKey as is. code() gives the blank-padded form of a code, while a bare string
    // stays as written.
    std::string keyBuffer;
    int status;
    std::string code; // found, when status is Ok
    std::string next; // what getNext gives afterwards ("" for end of file)
};

TEST_F(RecordFileTest, LookupsByKeyBuffer)
{
    // Codes chosen so that JONES followed by blanks and digits, JONES  10 and JONESY sort next to
    // one another, between ADAMS and KING.
    insertCodes(*file, {"JONES   1", "JONES   2", "JONES  10", "JONESY  1", "KING    1", "ADAMS   1"});
    // Along the key: ADAMS   1, JONES   1, JONES   2, JONES  10, JONESY  1, KING    1.
    const std::vector<LookupCase> cases = {
        {"equal, blank-padded key", Search::Equal, code("JONES   2"), Ok, "JONES   2", "JONES  10"},
        {"equal, buffer longer than the key", Search::Equal, code("JONES   2") + std::string(200, 'Q'), Ok,
         "JONES   2", "JONES  10"},
        {"equal, unpadded text is zero-filled and does not match", Search::Equal, "JONES   2", KeyNotFound, "", ""},
        {"equal, missing", Search::Equal, code("SMITH"), KeyNotFound, "", ""},
        {"greater or equal, prefix", Search::GreaterOrEqual, "JONES", Ok, "JONES   1", "JONES   2"},
        {"greater or equal, exact", Search::GreaterOrEqual, code("KING    1"), Ok, "KING    1", ""},
        {"greater or equal, past the end", Search::GreaterOrEqual, "ZED", EndOfFile, "", ""},
        {"greater, exact skips it", Search::Greater, code("JONES   1"), Ok, "JONES   2", "JONES  10"},
        {"greater, past the end", Search::Greater, code("KING    1"), EndOfFile, "", ""},
        {"less", Search::Less, code("JONES   1"), Ok, "ADAMS   1", "JONES   1"},
        {"less, before the start", Search::Less, "ADAMS", EndOfFile, "", ""},
        {"less or equal, exact", Search::LessOrEqual, code("JONES   1"), Ok, "JONES   1", "JONES   2"},
        {"less or equal, between", Search::LessOrEqual, code("JONES   3"), Ok, "JONES   2", "JONES  10"},
        {"less or equal, empty buffer before everything", Search::LessOrEqual, "", EndOfFile, "", ""},
    };
    // ASSERT on the status, so a wrong status stops the test before the found code is read. A case
    // that expects a failing status checks nothing more.
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes r;
        ASSERT_EQ(file->getByKey(1, c.search, c.keyBuffer, r), c.status);
        if (c.status != Ok)
            continue;
        EXPECT_EQ(codeOf(r), c.code);
        // getNext right after the lookup shows that the position is on the found record along key
        // 1.
        const int st = file->getNext(r);
        if (c.next.empty()) {
            EXPECT_EQ(st, EndOfFile);
        } else {
            ASSERT_EQ(st, Ok);
            EXPECT_EQ(codeOf(r), c.next);
        }
    }
}

TEST_F(RecordFileTest, PrefixSearchWithAShortKeyBufferReadsTheRange)
{
    insertCodes(*file, {"SMITH   1", "JONES   1", "JONESY  1", "JONES   7", "JONAS   1"});
    std::vector<std::string> found;
    Bytes r;
    // Greater or equal on the seven-byte prefix starts at the first "JONES   " record.
    // rfind(prefix, 0) == 0 tests for a prefix, so the loop ends at JONESY  1 and never takes
    // SMITH; JONAS sorts before the start.
    for (int st = file->getByKey(1, Search::GreaterOrEqual, "JONES  ", r); st == Ok && codeOf(r).rfind("JONES  ", 0) == 0;
         st = file->getNext(r))
        found.push_back(codeOf(r));
    EXPECT_EQ(found, (std::vector<std::string>{"JONES   1", "JONES   7"}));
}

TEST_F(RecordFileTest, PositioningStatuses)
{
    Bytes r;
    // With no position yet, getNext, getPrevious, update and remove give InvalidPositioning.
    EXPECT_EQ(file->getNext(r), InvalidPositioning);
    EXPECT_EQ(file->getPrevious(r), InvalidPositioning);
    // Key numbers 4, -1 and 7 all lie outside the file's four keys, numbered 0 to 3.
    EXPECT_EQ(file->getFirst(4, r), InvalidKeyNumber);
    EXPECT_EQ(file->getLast(-1, r), InvalidKeyNumber);
    EXPECT_EQ(file->getEqual(7, "A", r), InvalidKeyNumber);
    EXPECT_EQ(file->update(testRecord("A")), InvalidPositioning);
    EXPECT_EQ(file->remove(), InvalidPositioning);

    insertCodes(*file, {"A", "B"});
    // After getLast, getNext gives EndOfFile twice but keeps B as the position, so getPrevious
    // then gives A. The same holds at the start of the file.
    ASSERT_EQ(file->getLast(1, r), Ok);
    EXPECT_EQ(file->getNext(r), EndOfFile);
    EXPECT_EQ(file->getNext(r), EndOfFile) << "stays at the end";
    ASSERT_EQ(file->getPrevious(r), Ok) << "the position stayed on the last record";
    EXPECT_EQ(codeOf(r), "A");
    EXPECT_EQ(file->getPrevious(r), EndOfFile);
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "B");

    // A failed lookup keeps the position and the current record.
    EXPECT_EQ(file->getEqual(1, code("NONE"), r), KeyNotFound);
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "A");
}

TEST_F(RecordFileTest, NextFollowsTheKeyOfTheLastPositioning)
{
    // Code order A, B, C; group order C (G1), A (G2), B (G3).
    Bytes a = testRecord("A", "G2"), b = testRecord("B", "G3"), c = testRecord("C", "G1");
    for (Bytes* x : {&a, &b, &c})
        ASSERT_EQ(file->insert(*x), Ok);
    Bytes r;
    // Positioned along key 1, getNext follows code order, from A to B.
    ASSERT_EQ(file->getEqual(1, code("A"), r), Ok);
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "B");
    // Positioned along key 2 on A (G2), getNext follows group order to B (G3) and then runs out,
    // even though C follows B in code order.
    ASSERT_EQ(file->getEqual(2, "G2  ", r), Ok);
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "B");
    EXPECT_EQ(file->getNext(r), EndOfFile);
    // getFirst on key 2 gives C, because its group G1 is the lowest.
    ASSERT_EQ(file->getFirst(2, r), Ok);
    EXPECT_EQ(codeOf(r), "C");
}

TEST_F(RecordFileTest, UpdateReplacesTheCurrentRecordAndFollowsItsKey)
{
    insertCodes(*file, {"A", "B", "C"});
    Bytes r;
    // Among the G1 duplicates along key 2, A comes first because it was inserted first.
    ASSERT_EQ(file->getEqual(2, "G1  ", r), Ok);
    ASSERT_EQ(codeOf(r), "A");
    // Moves A from group G1 to G9 and changes its filler. The group key may change, unlike the
    // code key.
    putText(r, 19, 4, "G9");
    putText(r, 25, 36, "changed");
    ASSERT_EQ(file->update(r), Ok);
    EXPECT_EQ(file->getNext(r), EndOfFile) << "the position moved with the record to G9";
    ASSERT_EQ(file->getEqual(1, code("A"), r), Ok);
    EXPECT_EQ(fillerOf(r), "changed");
    EXPECT_EQ(r.substr(18, 4), "G9  ");
    // Update replaces the record in place, so the count stays at 3.
    EXPECT_EQ(records(*file), 3);
}

TEST_F(RecordFileTest, UpdateRefusesChangesItMustNotMake)
{
    insertCodes(*file, {"A", "B"});
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("A"), r), Ok);
    // Every change below starts from this copy, and the file must still hold exactly this record
    // at the end.
    const Bytes original = r;

    // One edit made to the current record and the status that update must give for it.
    struct Change {
        const char* name;
        std::function<void(Bytes&)> apply;
        int status;
    };
    const std::vector<Change> changes = {
        {"non-modifiable string key", [](Bytes& x) { putText(x, 5, 14, "A2"); }, KeyNotModifiable},
        {"non-modifiable autoincrement key", [](Bytes& x) { x[0] = 9; }, KeyNotModifiable},
        {"too short", [](Bytes& x) { x.pop_back(); }, DataBufferTooShort},
        {"too long", [](Bytes& x) { x.push_back(' '); }, RecordLengthError},
    };
    // Each refused update must leave the stored record unchanged and still current. Both are
    // checked after the loop.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Bytes changed = original;
        c.apply(changed);
        EXPECT_EQ(file->update(changed), c.status);
    }
    Bytes check;
    ASSERT_EQ(file->getEqual(1, code("A"), check), Ok);
    EXPECT_EQ(check, original);
    EXPECT_EQ(file->update(original), Ok) << "the record is still current after refusals";
}

TEST_F(RecordFileTest, UpdateMakingADuplicateGives5)
{
    FileDefinition def = testDefinition();
    // Makes key 2, the group, unique in this file only, so moving B into A's group G1 collides.
    def.segments[2].duplicates = false; // group unique
    const std::string p = env->file(QStringLiteral("unique.rm")).toStdString();
    ASSERT_EQ(engine().create(p, def, true), Ok);
    auto f = openOrFail(p);
    ASSERT_TRUE(f);
    Bytes a = testRecord("A", "G1"), b = testRecord("B", "G2");
    ASSERT_EQ(f->insert(a), Ok);
    ASSERT_EQ(f->insert(b), Ok);
    putText(b, 19, 4, "G1");
    // The update is refused with DuplicateKey, and the stored B keeps G2.
    EXPECT_EQ(f->update(b), DuplicateKey);
    Bytes r;
    ASSERT_EQ(f->getEqual(1, code("B"), r), Ok);
    EXPECT_EQ(r.substr(18, 4), "G2  ");
}

TEST_F(RecordFileTest, RemoveDeletesTheCurrentRecordAndKeepsThePosition)
{
    insertCodes(*file, {"A", "B", "C", "D"});
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("B"), r), Ok);
    // After remove there is no current record, so a second remove and an update give
    // InvalidPositioning, yet getNext goes on from B's place to C.
    ASSERT_EQ(file->remove(), Ok);
    EXPECT_EQ(file->remove(), InvalidPositioning);
    EXPECT_EQ(file->update(r), InvalidPositioning);
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "C");
    // C is removed, then getPrevious from its place skips the already removed B and lands on A.
    ASSERT_EQ(file->remove(), Ok);
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "A");
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(records(*file), 2);
}

TEST_F(RecordFileTest, InsertMakesTheNewRecordCurrent)
{
    insertCodes(*file, {"A", "C"});
    Bytes r;
    ASSERT_EQ(file->getFirst(1, r), Ok);
    Bytes b = testRecord("B");
    // Inserting B makes B current, so getNext gives C, and two steps back from C reach A.
    ASSERT_EQ(file->insert(b), Ok);
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "C");
    ASSERT_EQ(file->getPrevious(r), Ok);
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "A");
    Bytes d = testRecord("D");
    // An update right after insert acts on the new record, with no read in between.
    ASSERT_EQ(file->insert(d), Ok);
    putText(d, 25, 36, "updated right after insert");
    ASSERT_EQ(file->update(d), Ok);
    ASSERT_EQ(file->getEqual(1, code("D"), r), Ok);
    EXPECT_EQ(fillerOf(r), "updated right after insert");
}

TEST_F(RecordFileTest, TransactionsCommitOrRollBack)
{
    // Without a transaction, end and abort both give TransactionNotStarted. A second begin inside
    // a transaction gives TransactionActive.
    EXPECT_EQ(file->endTransaction(), TransactionNotStarted);
    EXPECT_EQ(file->abortTransaction(), TransactionNotStarted);
    ASSERT_EQ(file->beginTransaction(), Ok);
    EXPECT_EQ(file->beginTransaction(), TransactionActive);
    insertCodes(*file, {"A", "B"});
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "B"})) << "own changes are seen";
    // Abort drops both inserts, leaving the file empty again.
    ASSERT_EQ(file->abortTransaction(), Ok);
    EXPECT_EQ(records(*file), 0);

    ASSERT_EQ(file->beginTransaction(), Ok);
    // The inserts and the remove in one transaction are all kept by end. After a reopen, only D
    // remains on disk.
    insertCodes(*file, {"C", "D"});
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("C"), r), Ok);
    ASSERT_EQ(file->remove(), Ok);
    ASSERT_EQ(file->endTransaction(), Ok);
    file.reset();
    file = openOrFail(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"D"}));
}

TEST_F(RecordFileTest, SavepointsUndoOnePartOfATransaction)
{
    // Only inside a transaction.
    EXPECT_EQ(file->savepoint(), TransactionNotStarted);
    EXPECT_EQ(file->rollbackToSavepoint(), TransactionNotStarted);
    ASSERT_EQ(file->beginTransaction(), Ok);
    // After begin but before any savepoint, release and rollback give TransactionError rather than
    // TransactionNotStarted.
    EXPECT_EQ(file->releaseSavepoint(), TransactionError) << "no mark set";
    EXPECT_EQ(file->rollbackToSavepoint(), TransactionError) << "no mark set";

    insertCodes(*file, {"A"});
    // A part kept: its changes stay for the commit.
    ASSERT_EQ(file->savepoint(), Ok);
    insertCodes(*file, {"B"});
    // Releasing a mark keeps B's insert in the transaction.
    ASSERT_EQ(file->releaseSavepoint(), Ok);
    // A part undone, with a change to an earlier record and a nested mark inside it.
    ASSERT_EQ(file->savepoint(), Ok);
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("A"), r), Ok);
    ASSERT_EQ(file->remove(), Ok);
    insertCodes(*file, {"C"});
    ASSERT_EQ(file->savepoint(), Ok);
    insertCodes(*file, {"D"});
    // Marks nest: this rollback undoes D back to the inner mark.
    ASSERT_EQ(file->rollbackToSavepoint(), Ok);
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"B", "C"})) << "only the inner part undone";
    // The first rollback dropped the inner mark, so this one goes to the outer mark and undoes the
    // remove of A and the insert of C.
    ASSERT_EQ(file->rollbackToSavepoint(), Ok);
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(file->rollbackToSavepoint(), TransactionError) << "every mark dropped";
    // The transaction goes on after the rollback.
    insertCodes(*file, {"E"});
    // A mark left open at the end is dropped with the transaction; its changes commit.
    ASSERT_EQ(file->savepoint(), Ok);
    insertCodes(*file, {"F"});
    ASSERT_EQ(file->endTransaction(), Ok);
    file.reset();
    file = openOrFail(path);
    ASSERT_TRUE(file);
    // C and D were undone. A, B, E and F were committed, the last one under the mark still open at
    // the end.
    EXPECT_EQ(codesAlong(*file, 1), (std::vector<std::string>{"A", "B", "E", "F"}));
    // A new transaction starts without marks.
    ASSERT_EQ(file->beginTransaction(), Ok);
    EXPECT_EQ(file->releaseSavepoint(), TransactionError);
    ASSERT_EQ(file->abortTransaction(), Ok);
}

TEST_F(RecordFileTest, ATransactionLeftOpenIsRolledBackOnClose)
{
    ASSERT_EQ(file->beginTransaction(), Ok);
    insertCodes(*file, {"A"});
    // Closing while the transaction is still open discards its insert.
    file.reset();
    file = openOrFail(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(records(*file), 0);
}

TEST_F(RecordFileTest, CloneMakesAnEmptyFileWithTheSameDefinition)
{
    insertCodes(*file, {"A", "B"});
    const std::string copy = env->file(QStringLiteral("clone.rm")).toStdString();
    // The clone is made while the source has two records, which must not reach the copy.
    ASSERT_EQ(file->clone(copy), Ok);
    EXPECT_EQ(file->clone(path), FileLocked) << "cloning onto itself would destroy it";
    auto c = openOrFail(copy);
    ASSERT_TRUE(c);
    FileStat s;
    ASSERT_EQ(c->stat(s), Ok);
    EXPECT_EQ(s.records, 0);
    EXPECT_EQ(s.keys, 4);
    EXPECT_EQ(s.recordLength, kTestLength);
    // Comparing the encoded forms checks the whole definition at once.
    EXPECT_EQ(encodeDefinition(c->definition()), encodeDefinition(file->definition()));
    // The source still has its two records after both clone calls.
    EXPECT_EQ(records(*file), 2);
}

// The page size a file was created with, from its header on disk.
int pageSizeOnDisk(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The first 18 bytes of the SQLite header. If the file is shorter, the zero-initialised bytes
    // give a size of 0.
    unsigned char h[18] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // Bytes 16 and 17 hold the page size, high byte first. The value 1 stands for 65536, which
    // does not fit in 16 bits.
    const int size = h[16] << 8 | h[17];
    return size == 1 ? 65536 : size;
}

TEST_F(RecordFileTest, APageSizeChosenAtCreateHoldsTheSameRecordsAndIsKeptByClone)
{
    struct Case {
        // The pageSize put in the definition. 0 asks for the default.
        int asked;
        // What the open file must report and the header must hold, 4096 when 0 is asked.
        int onDisk;
    };
    const std::vector<std::string> codes = [] {
        // Enough records for many pages even of 64 KB, inserted out of key order.
        std::vector<std::string> c;
        // 7919 shares no factor with 3000, so i * 7919 % 3000 meets every value from 0 to 2999
        // once. This gives 3000 distinct five-digit codes, C10000 to C12999, in a scrambled order.
        for (int i = 0; i < 3000; ++i)
            c.push_back("C" + std::to_string((i * 7919) % 3000 + 10000));
        return c;
    }();
    std::vector<std::string> sorted = codes;
    // Every code is C followed by five digits, so sorting the strings gives the order along key 1.
    std::sort(sorted.begin(), sorted.end());
    for (const Case& c : {Case{0, 4096}, Case{512, 512}, Case{16384, 16384}, Case{65536, 65536}}) {
        SCOPED_TRACE(c.asked);
        FileDefinition def = testDefinition();
        def.pageSize = c.asked;
        const std::string p = env->file(QStringLiteral("paged%1.rm").arg(c.asked)).toStdString();
        ASSERT_EQ(engine().create(p, def, true), Ok);
        auto f = openOrFail(p);
        ASSERT_TRUE(f);
        // 0 is reported as 4096, and any other asked size as itself.
        EXPECT_EQ(f->definition().pageSize, c.onDisk);
        ASSERT_EQ(f->beginTransaction(), Ok);
        insertCodes(*f, codes);
        ASSERT_EQ(f->endTransaction(), Ok);

        EXPECT_EQ(codesAlong(*f, 1), sorted);
        std::vector<std::string> inFileOrder;
        // The scan order must equal the unsorted list, so scan hands records over in insertion
        // order, whatever the page size.
        ASSERT_EQ(f->scan([&](std::string_view rec) {
            inFileOrder.push_back(codeOf(Bytes(rec)));
            return true;
        }),
                  Ok);
        EXPECT_EQ(inFileOrder, codes);
        Bytes r;
        // C12999 is the highest code, so a lookup on it reaches the far end of the key.
        ASSERT_EQ(f->getEqual(1, code("C12999"), r), Ok);
        EXPECT_EQ(codeOf(r), "C12999");

        const std::string copy = p + ".clone";
        ASSERT_EQ(f->clone(copy), Ok);
        f.reset();
        // The headers are read after f is closed.
        EXPECT_EQ(pageSizeOnDisk(p), c.onDisk);
        EXPECT_EQ(pageSizeOnDisk(copy), c.onDisk) << "a clone is made like the original";
        auto reopened = openOrFail(p);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->definition().pageSize, c.onDisk);
        // After reopening, the file still reports its page size and all 3000 records.
        EXPECT_EQ(records(*reopened), 3000);
    }
}

TEST_F(RecordFileTest, CreateRefusesAPageSizeItCannotMakeAndLeavesNothing)
{
    const std::string target = env->file(QStringLiteral("new.rm")).toStdString();
    // 256 is below 512, 1000 and 4095 are not powers of two, 131072 is above 65536, and -4096 is
    // negative. checkDefinition and create must both refuse each one with PageSizeError.
    for (const int size : {256, 1000, 4095, 131072, -4096}) {
        SCOPED_TRACE(size);
        FileDefinition def = testDefinition();
        def.pageSize = size;
        EXPECT_EQ(checkDefinition(def), PageSizeError);
        EXPECT_EQ(engine().create(target, def, false), PageSizeError);
    }
    file.reset();
    // No refused create may leave new.rm or any other file behind.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"trinAB.rm"});
}

TEST_F(RecordFileTest, AClosedFileIsOneFileOnDisk)
{
    // Two RecordFiles are open on one path, one reading while the other writes, so SQLite's side
    // files exist when they are counted.
    auto second = openOrFail(path);
    ASSERT_TRUE(second);
    insertCodes(*file, {"A", "B"});
    Bytes r;
    ASSERT_EQ(second->getFirst(1, r, LockBias::Single), Ok);
    ASSERT_EQ(file->beginTransaction(), Ok);
    insertCodes(*file, {"C"});
    ASSERT_EQ(file->endTransaction(), Ok);
    ASSERT_EQ(second->getNext(r), Ok);
    EXPECT_GT(filesInFolder().size(), 1u) << "SQLite's -wal and -shm while open";
    // Once both RecordFiles are closed, only the main file may remain.
    file.reset();
    second.reset();
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"trinAB.rm"});

    // The single file holds everything: a copy of it opens with every record.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(path), env->file(QStringLiteral("copy.rm"))));
    auto copy = openOrFail(env->file(QStringLiteral("copy.rm")).toStdString());
    ASSERT_TRUE(copy);
    EXPECT_EQ(codesAlong(*copy, 1), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(RecordFileTest, ASecondRecordFileSeesCommittedChangesAtOnce)
{
    insertCodes(*file, {"A", "C", "E"});
    auto other = openOrFail(path);
    ASSERT_TRUE(other);
    Bytes r;
    ASSERT_EQ(file->getFirst(1, r), Ok);
    // The existing comment marks C; the scan is under way when the other file writes.
    ASSERT_EQ(file->getNext(r), Ok); // C, in the middle of a scan

    Bytes b = testRecord("B"), d = testRecord("D");
    // The other file inserts B, before this file's position, and D, after it.
    ASSERT_EQ(other->insert(b), Ok);
    ASSERT_EQ(other->insert(d), Ok);
    // From C, getNext sees D, committed by the other file, without a reopen.
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "D") << "a record inserted behind the position is seen";

    // The other deletes our current record; next and previous go on from its place.
    ASSERT_EQ(other->getEqual(1, code("D"), r), Ok);
    ASSERT_EQ(other->remove(), Ok);
    // D was removed elsewhere while this file was on it, and getNext goes on from D's place to E.
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "E");
    ASSERT_EQ(file->getEqual(1, code("C"), r), Ok);
    ASSERT_EQ(other->getEqual(1, code("C"), r), Ok);
    ASSERT_EQ(other->remove(), Ok);
    // The same holds backwards: with C removed elsewhere, getPrevious from C's place gives B.
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "B");
    ASSERT_EQ(file->getEqual(1, code("E"), r), Ok);
    ASSERT_EQ(other->getEqual(1, code("E"), r), Ok);
    ASSERT_EQ(other->remove(), Ok);
    // E, the last record, is gone, so getNext gives EndOfFile and remove gives Conflict.
    EXPECT_EQ(file->getNext(r), EndOfFile);
    EXPECT_EQ(file->remove(), Conflict) << "our current record is gone";
}

TEST_F(RecordFileTest, UpdateOfARecordChangedElsewhereSinceItWasReadGivesConflict)
{
    insertCodes(*file, {"A"});
    auto other = openOrFail(path);
    ASSERT_TRUE(other);
    Bytes mine, theirs;
    ASSERT_EQ(file->getEqual(1, code("A"), mine), Ok);
    ASSERT_EQ(other->getEqual(1, code("A"), theirs), Ok);
    putText(theirs, 25, 36, "theirs");
    // The other file updates A after this file read it. The update and remove of the stale copy
    // give Conflict, and the other file's filler stays.
    ASSERT_EQ(other->update(theirs), Ok);
    putText(mine, 25, 36, "mine");
    EXPECT_EQ(file->update(mine), Conflict);
    EXPECT_EQ(file->remove(), Conflict);
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("A"), r), Ok);
    EXPECT_EQ(fillerOf(r), "theirs");
    // After a fresh read, this file's update goes through.
    putText(r, 25, 36, "mine after reread");
    ASSERT_EQ(file->update(r), Ok);
}

TEST_F(RecordFileTest, RecordLocksExcludeASecondRecordFile)
{
    insertCodes(*file, {"A", "B", "C"});
    auto other = openOrFail(path);
    ASSERT_TRUE(other);
    Bytes r, o;
    // A single lock held by this file refuses the other file's locking reads of A, of either kind,
    // and its update and remove of A, but not its plain read.
    ASSERT_EQ(file->getEqual(1, code("A"), r, LockBias::Single), Ok);
    EXPECT_EQ(other->getEqual(1, code("A"), o, LockBias::Single), RecordLocked);
    EXPECT_EQ(other->getEqual(1, code("A"), o, LockBias::Multiple), RecordLocked);
    ASSERT_EQ(other->getEqual(1, code("A"), o), Ok) << "a read without a lock is not refused";
    EXPECT_EQ(other->update(o), RecordLocked);
    EXPECT_EQ(other->remove(), RecordLocked);

    // A single lock replaces the previous single lock.
    ASSERT_EQ(file->getNext(r, LockBias::Single), Ok);
    ASSERT_EQ(other->getEqual(1, code("A"), o, LockBias::Single), Ok);
    EXPECT_EQ(other->getEqual(1, code("B"), o, LockBias::Single), RecordLocked);
    // Releases the lock on A that the other file has just taken.
    ASSERT_EQ(other->unlock(), Ok);

    // Multiple locks add up and are released together.
    ASSERT_EQ(file->getEqual(1, code("A"), r, LockBias::Multiple), Ok);
    ASSERT_EQ(file->getEqual(1, code("C"), r, LockBias::Multiple), Ok);
    EXPECT_EQ(other->getEqual(1, code("A"), o, LockBias::Single), RecordLocked);
    EXPECT_EQ(other->getEqual(1, code("B"), o, LockBias::Single), RecordLocked);
    EXPECT_EQ(other->getEqual(1, code("C"), o, LockBias::Single), RecordLocked);
    ASSERT_EQ(file->unlock(false), Ok); // the single lock on B only
    ASSERT_EQ(other->getEqual(1, code("B"), o, LockBias::Single), Ok);
    EXPECT_EQ(other->getEqual(1, code("C"), o, LockBias::Single), RecordLocked);
    // true also releases the multiple locks, so the other file can then lock C.
    ASSERT_EQ(file->unlock(true), Ok);
    ASSERT_EQ(other->getEqual(1, code("C"), o, LockBias::Single), Ok);

    // A refused locking read does not move the position.
    ASSERT_EQ(other->getEqual(1, code("B"), o, LockBias::Single), Ok);
    ASSERT_EQ(file->getFirst(1, r), Ok);
    EXPECT_EQ(file->getNext(r, LockBias::Single), RecordLocked) << "B";
    ASSERT_EQ(other->unlock(), Ok);
    ASSERT_EQ(file->getNext(r, LockBias::Single), Ok);
    EXPECT_EQ(codeOf(r), "B");
}

TEST_F(RecordFileTest, LocksEndWithUpdateDeleteAndClose)
{
    insertCodes(*file, {"A", "B"});
    auto other = openOrFail(path);
    ASSERT_TRUE(other);
    Bytes r, o;
    ASSERT_EQ(file->getEqual(1, code("A"), r, LockBias::Single), Ok);
    putText(r, 25, 36, "by the holder");
    ASSERT_EQ(file->update(r), Ok) << "the holder may update its locked record";
    ASSERT_EQ(other->getEqual(1, code("A"), o, LockBias::Single), Ok) << "and the update released the lock";
    ASSERT_EQ(other->unlock(), Ok);

    // A multiple lock on B ends when B is removed. The multiple lock on A ends when the file is
    // closed.
    ASSERT_EQ(file->getEqual(1, code("B"), r, LockBias::Multiple), Ok);
    ASSERT_EQ(file->remove(), Ok);
    ASSERT_EQ(file->getEqual(1, code("A"), r, LockBias::Multiple), Ok);
    file.reset();
    ASSERT_EQ(other->getEqual(1, code("A"), o, LockBias::Single), Ok) << "close releases the locks";
}

TEST_F(RecordFileTest, ATransactionInOneRecordFileLocksWritersOfAnotherOut)
{
    insertCodes(*file, {"A"});
    auto other = openOrFail(path);
    ASSERT_TRUE(other);
    // While this file's transaction is open, the other file's insert, begin and update all give
    // FileLocked, but its reads go on.
    ASSERT_EQ(file->beginTransaction(), Ok);
    insertCodes(*file, {"B"});
    Bytes o = testRecord("C");
    EXPECT_EQ(other->insert(o), FileLocked);
    EXPECT_EQ(other->beginTransaction(), FileLocked);
    EXPECT_EQ(codesAlong(*other, 1), (std::vector<std::string>{"A"})) << "readers see the committed state";
    ASSERT_EQ(other->getEqual(1, code("A"), o), Ok);
    EXPECT_EQ(other->update(o), FileLocked);
    ASSERT_EQ(file->endTransaction(), Ok);
    // After the commit, the other file sees B and may write again.
    EXPECT_EQ(codesAlong(*other, 1), (std::vector<std::string>{"A", "B"}));
    Bytes c = testRecord("C");
    EXPECT_EQ(other->insert(c), Ok);
}

TEST(RecordManagerStatus, EveryStatusHasItsOwnText)
{
    // Every named status. Their texts, once sorted, must contain no two that are alike.
    const int known[] = {Ok, IoError, FileNotOpen, KeyNotFound, DuplicateKey, InvalidKeyNumber,
                         InvalidPositioning, EndOfFile, KeyNotModifiable, FileNotFound, RecordLengthError,
                         NotARecordFile, FileAlreadyExists, Conflict, RecordLocked, FileLocked, IncompatibleMode,
                         PageSizeError};
    std::vector<std::string> texts;
    for (int s : known)
        texts.emplace_back(statusText(s));
    // Four statuses, given by number, are checked against fixed texts.
    EXPECT_EQ(std::string(statusText(4)), "The application cannot find the key value");
    EXPECT_EQ(std::string(statusText(9)), "The operation encountered the end-of-file");
    EXPECT_EQ(std::string(statusText(84)), "The record or page is locked");
    EXPECT_EQ(std::string(statusText(85)), "The file is locked");
    std::sort(texts.begin(), texts.end());
    // unique returns the end of the range only if no two adjacent sorted texts are equal, so every
    // status text is distinct.
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
}

} // namespace

// Ranks along a key (the browse windows' scroll positions): duplicates count in insertion
// order, getNext goes on from a rank, findRank answers for every way of positioning, and
// the autoincrement key ranks by number.
TEST_F(RecordFileTest, RanksAlongAKeyCountDuplicatesInInsertionOrder)
{
    // X goes under G0, D1, D2 and D3 under G5, and A under G9, inserted in that order, so their
    // numbers are 1 to 5.
    for (const char* c : {"D1", "X", "D2", "D3", "A"}) {
        Bytes r = testRecord(c, std::string(c) == "X" ? "G0" : std::string(c) == "A" ? "G9" : "G5");
        ASSERT_EQ(file->insert(r), Ok);
    }
    // Key 2 (group): X (G0), D1, D2, D3 (G5, as inserted), A (G9).
    const std::vector<std::string> order{"X", "D1", "D2", "D3", "A"};
    Bytes r;
    // getByRank positions the file at a 0-based rank along key 2, and findRank must give that same
    // rank back for the current record.
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        ASSERT_EQ(file->getByRank(2, static_cast<std::int64_t>(rank), r), Ok) << rank;
        EXPECT_EQ(codeOf(r), order[rank]) << rank;
        std::int64_t found = -1;
        ASSERT_EQ(file->findRank(found), Ok);
        EXPECT_EQ(found, static_cast<std::int64_t>(rank));
    }
    // Rank 5 is one past the last record and rank -1 lies before the first, so both give
    // EndOfFile. Key 7 does not exist.
    EXPECT_EQ(file->getByRank(2, 5, r), EndOfFile);
    EXPECT_EQ(file->getByRank(2, -1, r), EndOfFile);
    EXPECT_EQ(file->getByRank(7, 0, r), InvalidKeyNumber);

    // Stepping on from a rank, both ways.
    ASSERT_EQ(file->getByRank(2, 1, r), Ok);
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "D2");
    ASSERT_EQ(file->getPrevious(r), Ok);
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "X");

    // The rank of a record found by key, or stepped to, along that key.
    std::int64_t rank = -1;
    ASSERT_EQ(file->getEqual(1, code("D3"), r), Ok);
    ASSERT_EQ(file->findRank(rank), Ok);
    EXPECT_EQ(rank, 3) << "along key 1 (code): A, D1, D2, D3, X";
    // getLast on key 2 is A, in group G9, at rank 4.
    ASSERT_EQ(file->getLast(2, r), Ok);
    ASSERT_EQ(file->findRank(rank), Ok);
    EXPECT_EQ(rank, 4);
    // Along key 0, rank 3 is the fourth number, which is 4.
    ASSERT_EQ(file->getByRank(0, 3, r), Ok);
    EXPECT_EQ(numberOf(r), 4) << "key 0 ranks by record number";
}

TEST_F(RecordFileTest, FindRankNeedsAPosition)
{
    std::int64_t rank = 0;
    // A fresh file has no position, so findRank gives InvalidPositioning.
    EXPECT_EQ(file->findRank(rank), InvalidPositioning);
    Bytes r;
    EXPECT_EQ(file->getByRank(1, 0, r), EndOfFile) << "an empty file has no rank 0";
}

// Places (get position, get direct): a record's place brings it back along any key, and
// next and previous go on from it among its duplicates; a deleted record's place is gone.
TEST_F(RecordFileTest, DirectReadAtAPlaceContinuesAlongTheKeyAmongDuplicates)
{
    for (const char* c : {"D1", "X", "D2", "D3", "A"}) {
        Bytes r = testRecord(c, std::string(c) == "X" ? "G0" : std::string(c) == "A" ? "G9" : "G5");
        ASSERT_EQ(file->insert(r), Ok);
    }
    Bytes r;
    std::int64_t place = -1;
    ASSERT_EQ(file->getEqual(1, code("D2"), r), Ok);
    // getPosition gives the place of D2, which was found along key 1.
    ASSERT_EQ(file->getPosition(place), Ok);

    // Along key 2 (group) the duplicates of G5 are D1, D2, D3 in insertion order.
    struct Step {
        bool forward;
        const char* expected;
    };
    // Each pass first moves elsewhere along key 1. getDirect along key 2 then puts the position
    // back on D2 among the G5 duplicates, so next gives D3 and previous gives D1.
    for (const Step& step : {Step{true, "D3"}, Step{false, "D1"}}) {
        ASSERT_EQ(file->getFirst(1, r), Ok); // somewhere else, along another key
        ASSERT_EQ(file->getDirect(2, place, r), Ok);
        EXPECT_EQ(codeOf(r), "D2");
        ASSERT_EQ(step.forward ? file->getNext(r) : file->getPrevious(r), Ok);
        EXPECT_EQ(codeOf(r), step.expected) << (step.forward ? "next" : "previous");
    }

    ASSERT_EQ(file->getDirect(2, place, r), Ok);
    // After D2 is removed, its place finds nothing along key 1, giving KeyNotFound. Key number 9
    // gives InvalidKeyNumber.
    ASSERT_EQ(file->remove(), Ok);
    EXPECT_EQ(file->getDirect(1, place, r), KeyNotFound);
    EXPECT_EQ(file->getDirect(9, place, r), InvalidKeyNumber);
}

namespace {

// A file that only forwards: its scan is the one every engine gets by default.
class KeyWalkingFile final : public RecordFile {
public:
    // Holds a reference and not ownership, so the wrapped file must outlive the wrapper.
    explicit KeyWalkingFile(RecordFile& real) : m_real(real) {}
    const FileDefinition& definition() const override { return m_real.definition(); }
    int stat(FileStat& out) override { return m_real.stat(out); }
    int getFirst(int key, Bytes& r, LockBias l) override { return m_real.getFirst(key, r, l); }
    int getLast(int key, Bytes& r, LockBias l) override { return m_real.getLast(key, r, l); }
    int getNext(Bytes& r, LockBias l) override { return m_real.getNext(r, l); }
    int getPrevious(Bytes& r, LockBias l) override { return m_real.getPrevious(r, l); }
    int getByKey(int key, Search s, std::string_view k, Bytes& r, LockBias l) override
    {
        return m_real.getByKey(key, s, k, r, l);
    }
    // scan is not overridden among these forwarding calls, so a scan through this wrapper uses
    // RecordFile's own version.
    int insert(Bytes& r) override { return m_real.insert(r); }
    int update(std::string_view r) override { return m_real.update(r); }
    int remove() override { return m_real.remove(); }
    int unlock(bool all) override { return m_real.unlock(all); }
    int beginTransaction() override { return m_real.beginTransaction(); }
    int endTransaction() override { return m_real.endTransaction(); }
    int abortTransaction() override { return m_real.abortTransaction(); }
    int clone(const std::string& path) override { return m_real.clone(path); }

private:
    // The wrapped file. Every forwarded call acts on its position, locks and transaction.
    RecordFile& m_real;
};

} // namespace

TEST_F(RecordFileTest, ScanVisitsEveryLiveRecordOnceWithItsBytesAndStopsWhenAsked)
{
    // The five records get numbers 1 to 5 in insertion order. E, number 3, is then removed.
    insertCodes(*file, {"D", "B", "E", "A", "C"});
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("E"), r), Ok);
    ASSERT_EQ(file->remove(), Ok);
    KeyWalkingFile walking(*file);
    struct Case {
        const char* engine;
        RecordFile* f;
    };
    // The same checks run on the SQLite scan and, through the wrapper, on the default scan.
    for (const Case& c : {Case{"sqlite", file.get()}, Case{"default", &walking}}) {
        SCOPED_TRACE(c.engine);
        std::vector<std::string> seen;
        std::vector<std::int32_t> numbers;
        ASSERT_EQ(c.f->scan([&](std::string_view rec) {
            // Each visit must receive exactly one record's length of bytes.
            EXPECT_EQ(rec.size(), static_cast<std::size_t>(kTestLength));
            const Bytes copy(rec);
            seen.push_back(codeOf(copy));
            numbers.push_back(numberOf(copy));
            return true;
        }),
                  Ok);
        // Insertion order, the deleted record left out, each with its own number.
        EXPECT_EQ(seen, (std::vector<std::string>{"D", "B", "A", "C"}));
        EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 4, 5}));

        int visits = 0;
        // The visit returns false on its second call, and scan must stop there and still give Ok.
        EXPECT_EQ(c.f->scan([&](std::string_view) { return ++visits < 2; }), Ok);
        EXPECT_EQ(visits, 2) << "the visit said stop";
    }

    auto emptyPath = env->file(QStringLiteral("trinAE.rm")).toStdString();
    ASSERT_EQ(engine().create(emptyPath, testDefinition(), true), Ok);
    auto empty = openOrFail(emptyPath);
    ASSERT_TRUE(empty);
    KeyWalkingFile walkingEmpty(*empty);
    // An empty file gives no visit to either scan, and both still give Ok.
    for (RecordFile* f : {empty.get(), static_cast<RecordFile*>(&walkingEmpty)}) {
        int visits = 0;
        EXPECT_EQ(f->scan([&](std::string_view) { return ++visits > 0; }), Ok);
        EXPECT_EQ(visits, 0);
    }
}

TEST_F(RecordFileTest, ScanLeavesThePositionAndTheCurrentRecordAlone)
{
    insertCodes(*file, {"A", "B", "C", "D"});
    Bytes r;
    ASSERT_EQ(file->getEqual(1, code("B"), r), Ok);
    ASSERT_EQ(file->getNext(r), Ok); // C, a stepping statement under way
    int visits = 0;
    // The scan visits all four records without moving the position off C.
    ASSERT_EQ(file->scan([&](std::string_view) { return ++visits > 0; }), Ok);
    EXPECT_EQ(visits, 4);
    putText(r, 25, 36, "changed after the scan");
    ASSERT_EQ(file->update(r), Ok) << "C is still the current record";
    ASSERT_EQ(file->getNext(r), Ok);
    EXPECT_EQ(codeOf(r), "D");
    ASSERT_EQ(file->getEqual(1, code("C"), r), Ok);
    EXPECT_EQ(fillerOf(r), "changed after the scan");

    // A visit that throws leaves the file usable.
    EXPECT_THROW(file->scan([](std::string_view) -> bool { throw std::runtime_error("visit failed"); }),
                 std::runtime_error);
    // B comes before C, so the position survived the scan that threw.
    ASSERT_EQ(file->getPrevious(r), Ok);
    EXPECT_EQ(codeOf(r), "B");
    visits = 0;
    ASSERT_EQ(file->scan([&](std::string_view) { return ++visits > 0; }), Ok);
    EXPECT_EQ(visits, 4);
}

TEST_F(RecordFileTest, ScanSeesWhatAnotherFileCommittedAndReportsADamagedRow)
{
    insertCodes(*file, {"A", "B"});
    // Collects codes in scan order and reports any scan status other than Ok.
    const auto codes = [](RecordFile& f) {
        std::vector<std::string> seen;
        EXPECT_EQ(f.scan([&](std::string_view rec) {
            seen.push_back(codeOf(Bytes(rec)));
            return true;
        }),
                  Ok);
        return seen;
    };
    ASSERT_EQ(codes(*file), (std::vector<std::string>{"A", "B"}));
    auto other = openOrFail(path);
    ASSERT_TRUE(other);
    // The record committed by the other file shows up in this file's next scan, without a reopen.
    insertCodes(*other, {"C"});
    EXPECT_EQ(codes(*file), (std::vector<std::string>{"A", "B", "C"}));
    // The other file is closed before the raw SQLite write below.
    other.reset();

    // A row whose record is not of the file's length is damage, not a short record.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Through SQLite directly, the rec column of the row with seq 2 in qvw_records is cut to two
    // bytes.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE qvw_records SET rec = x'0102' WHERE seq = 2", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::vector<std::string> before;
    EXPECT_EQ(file->scan([&](std::string_view rec) {
        before.push_back(codeOf(Bytes(rec)));
        return true;
    }),
              IoError);
    // The scan visits A, then meets the short row and gives IoError without visiting it or any
    // later row.
    EXPECT_EQ(before, (std::vector<std::string>{"A"}));
}
