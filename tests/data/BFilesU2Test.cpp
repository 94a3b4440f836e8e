// The record-file layer: slots, statuses, lock retries, failure texts, file creation,
// host files and the field classes.
#include "data/BFilesU2.h"

#include "data/DateFmtu.h"
#include "data/HostLayouts.h"
#include "platform/Abort.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

using namespace qvw;
namespace L = qvw::layout;

namespace {

// The tracking file's definition: 54 bytes, key 0 autoincrement, key 1 two characters
// unique, key 2 forty characters with duplicates.
std::vector<TKeySegment> trackingKeys()
{
    // Segments read as {key number, position, length, two flags, autoincrement}. Key 0 covers
    // bytes 1-4, the record number that the record manager fills in; key 1 covers bytes 5-6; key 2
    // covers 40 bytes from byte 7.
    return {{0, 1, 4, false, false, true}, {1, 5, 2, false, false, false}, {2, 7, 40, true, true, false}};
}

// The fee files: key 0 autoincrement, key 1 client + case + transaction type.
std::vector<TKeySegment> feeKeys()
{
    // Key 1 is 15 bytes from position 5, which fee records fill with the client code (read back as
    // 7 characters), the case suffix right-aligned in 7 and the one-character type: 7 + 7 + 1 =
    // 15.
    return {{0, 1, 4, false, false, true}, {1, 5, 15, true, false, false}};
}

// Runs f and returns the Abort's message, or "<no abort>" when f returns normally, so an EXPECT_EQ
// on the text also catches a call that succeeds when it should not.
QString abortText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Abort& a) {
        return a.message();
    }
    return QStringLiteral("<no abort>");
}

class BFilesTest : public test::QvwTest {
protected:
    // Host files are opened from the validation directory, here the test's "master" folder. The
    // shutdown hook only counts its calls, so a host-file failure can be checked without the
    // program ending.
    void SetUp() override
    {
        QvwTest::SetUp();
        m_dir = env->mkdir(QStringLiteral("master"));
        setValidationDirectory(m_dir);
        setOrderlyShutdownHook([this] { ++m_shutdowns; });
        SetNamedFields(false);
    }
    // The slots, hooks and named-field switch are set through free functions and outlive the
    // fixture, so each is reset here. Without CloseAllRecordFiles, a slot opened by one test would
    // make the next test's open of the same number abort.
    void TearDown() override
    {
        CloseAllRecordFiles();
        setOrderlyShutdownHook(nullptr);
        setValidationDirectoryProvider(nullptr);
        SetNamedFields(false);
        QvwTest::TearDown();
    }

    // Creates the file in the master folder with the fifth argument true, under which an existing
    // file is refused rather than replaced. A failure is reported with its text, but the path is
    // returned anyway.
    QString create(const QString& name, int length, const std::vector<TKeySegment>& keys)
    {
        const QString path = m_dir + QLatin1Char('/') + name;
        QString err;
        EXPECT_TRUE(CreateRecordFile(path, length, static_cast<int>(keys.size()), err, true, keys)) << err.toStdString();
        return path;
    }

    // A fee record (without the autoincrement number) of the fee layout.
    static QByteArray fee(const char* client, const char* suffix, char type, double bilAmt, const char* date)
    {
        // The record starts as the whole layout length in spaces and is filled through the
        // layout's setters. The first four bytes are then dropped, because InsertRecord takes the
        // data without the record number, which the record manager assigns.
        QByteArray rec(L::Fee::file.recordLength, ' ');
        L::setFieldText(rec, L::Fee::ClientCode, QString::fromLatin1(client));
        // Right-aligns the suffix in seven characters: "1" becomes "      1", which is how
        // CaseSuffix later reads back.
        L::setFieldText(rec, L::Fee::CaseSuffix, QStringLiteral("%1").arg(QString::fromLatin1(suffix), 7));
        L::setFieldText(rec, L::Fee::TrType, QString(QLatin1Char(type)));
        L::setFieldText(rec, L::Fee::TrDate, QString::fromLatin1(date));
        L::setFieldPacked(rec, L::Fee::ActHrs, 1.5);
        L::setFieldPacked(rec, L::Fee::BilHrs, 1.25);
        L::setFieldPacked(rec, L::Fee::BilAmt, bilAmt);
        return rec.mid(4);
    }

    // Slot 40 is used only here and is closed again, so tests can open the file on another slot.
    // On key 1 the five records sort as ADAMS 1 F, JONES 1 C, JONES 1 F 250325, JONES 1 F 250326
    // and JONES 2 F, the order that the find and step tests rely on.
    QString feeFile(const QString& name)
    {
        const QString path = create(name, 80, feeKeys());
        OpenRecordFile(40, path);
        InsertRecord(40, fee("ADAMS", "1", 'F', 10, "250101"));
        InsertRecord(40, fee("JONES", "1", 'F', 100.5, "250325"));
        InsertRecord(40, fee("JONES", "1", 'F', 200, "250326"));
        InsertRecord(40, fee("JONES", "1", 'C', 300, "250327"));
        InsertRecord(40, fee("JONES", "2", 'F', 400, "250328"));
        CloseRecordFile(40);
        return path;
    }

    QString m_dir;
    int m_shutdowns = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Opening and closing

TEST_F(BFilesTest, SlotOpenedTwiceKeepsTheFirstFile)
{
    const QString path = create(QStringLiteral("WSUsers.Trk"), 54, trackingKeys());
    OpenRecordFile(1, path);
    // The second open on slot 1 aborts with the path it already holds, and the slot keeps that
    // first file.
    EXPECT_EQ(abortText([&] { OpenRecordFile(1, m_dir + QStringLiteral("/other.lf")); }),
              QStringLiteral("File already opened as number 1:\r") + path);
    EXPECT_TRUE(IsRecordFileOpen(1));
    EXPECT_EQ(RecordFileName(1), path);
    CloseRecordFile(1);
    EXPECT_FALSE(IsRecordFileOpen(1));
    CloseRecordFile(1); // closing an empty slot is no failure
    OpenRecordFile(1, path);
    EXPECT_TRUE(IsRecordFileOpen(1));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BFilesTest, StructureCodeChoosesABareStructure)
{
    // The file is opened by a name in another case with the code TB. The slot gets a structure
    // whose buffer is the 144-byte record and which has no fields, and the recorded name drops the
    // code but keeps the given case.
    create(QStringLiteral("YTable.lf"), 144, {{0, 1, 4, false, false, true}});
    // Found without regard to case; the code after ";" chooses the structure.
    OpenRecordFile(6, m_dir + QStringLiteral("/ytable.LF;TB"));
    const auto s = SlotStructure(6);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->buffer().size(), 144);
    EXPECT_EQ(s->fieldCount(), 0);
    EXPECT_EQ(s->fileNumber(), 6);
    EXPECT_EQ(RecordFileName(6), m_dir + QStringLiteral("/ytable.LF"));

    // Without a code, or with the code in lower case, the slot gets no structure.
    OpenRecordFile(7, m_dir + QStringLiteral("/YTable.lf"));
    EXPECT_EQ(SlotStructure(7), nullptr);
    OpenRecordFile(8, m_dir + QStringLiteral("/YTable.lf;tb")); // codes compare with case
    EXPECT_EQ(SlotStructure(8), nullptr);
}

TEST_F(BFilesTest, FailedOpenLeavesTheSlotEmpty)
{
    const QString missing = m_dir + QStringLiteral("/Missing.lf");
    // The message leaves the code out of the path; status 12 follows with its text from
    // recman::statusText and a closing period.
    EXPECT_EQ(abortText([&] { OpenRecordFile(3, missing + QStringLiteral(";EM")); }),
              QStringLiteral("The file ") + missing + QStringLiteral(" could not be opened.\r\rBtrieve status 12.\r") +
                  QString::fromLatin1(recman::statusText(12)) + QStringLiteral("."));
    EXPECT_FALSE(IsRecordFileOpen(3));
    EXPECT_EQ(SlotStructure(3), nullptr);

    // A file that is not a record file gives a status, never a crash.
    QFile junk(m_dir + QStringLiteral("/junk.lf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a record file");
    junk.close();
    EXPECT_TRUE(abortText([&] { OpenRecordFile(3, junk.fileName()); }).contains(QStringLiteral("could not be opened")));
    EXPECT_FALSE(IsRecordFileOpen(3));
    // Slot 256 is refused with the file-number text before any file is looked at.
    EXPECT_EQ(abortText([&] { OpenRecordFile(256, missing); }), QStringLiteral("Filenumber is not valid!"));
}

// A ";" inside a folder name must not be taken for the structure code.
TEST_F(BFilesTest, SemicolonInAFolderNameStaysPartOfThePath)
{
    // In a folder named "a;b", only the ";TB" after the file name is taken as the code, so the
    // recorded name is the full path and the structure is still chosen.
    const QString dir = env->mkdir(QStringLiteral("a;b"));
    QString err;
    ASSERT_TRUE(CreateRecordFile(dir + QStringLiteral("/YTable.lf"), 144, 1, err, true, {{0, 1, 4, false, false, true}}));
    OpenRecordFile(6, dir + QStringLiteral("/YTable.lf;TB"));
    EXPECT_EQ(RecordFileName(6), dir + QStringLiteral("/YTable.lf"));
    ASSERT_NE(SlotStructure(6), nullptr);
    OpenRecordFile(7, dir + QStringLiteral("/YTable.lf"));
    EXPECT_EQ(SlotStructure(7), nullptr);
}

// ---------------------------------------------------------------------------------------
// Keys, reads and writes

TEST_F(BFilesTest, SetRecordKeyPastTheLastKeyFailsWithStatus6)
{
    OpenRecordFile(5, create(QStringLiteral("t.lf"), 54, trackingKeys()));
    // The tracking file defines keys 0 to 2, so key 2 is accepted; key 3 aborts with status 6 and
    // the current key stays 2.
    SetRecordKey(5, 2);
    EXPECT_EQ(RecordKey(5), 2);
    EXPECT_EQ(abortText([] { SetRecordKey(5, 3); }),
              QStringLiteral("Unable to set an index for file #5.\r\rBtrieve status 6.\r") +
                  QString::fromLatin1(recman::statusText(6)));
    EXPECT_EQ(RecordKey(5), 2);
}

TEST_F(BFilesTest, InsertOf50BytesWritesA54ByteRecordNumberedByTheRecordManager)
{
    OpenRecordFile(99, create(QStringLiteral("WSUsers.Trk"), 54, trackingKeys()));
    // Two ID characters, eight characters and forty spaces make 50 bytes of data. The record
    // manager puts the four-byte record number in front of them, giving the 54-byte record.
    const QByteArray data = QByteArray("!!") + QByteArray("       1") + QByteArray(40, ' ');
    ASSERT_EQ(data.size(), 50);
    InsertRecord(99, data);
    InsertRecord(99, QByteArray("AB") + QByteArray(48, 'x'));
    EXPECT_EQ(RecordCount(99), 2);

    QByteArray buf;
    // atEnd starts true so that ReadFirstRecord is seen to clear it.
    bool atEnd = true;
    ReadFirstRecord(99, buf, atEnd);
    EXPECT_FALSE(atEnd);
    ASSERT_EQ(buf.size(), 54);
    // Record numbers run 1, 2 in insert order and are read from the first four bytes.
    EXPECT_EQ(L::recordNumber(buf), 1u);
    EXPECT_EQ(buf.mid(4), data);
    ReadNextRecord(99, buf, atEnd);
    EXPECT_EQ(L::recordNumber(buf), 2u);
    ReadNextRecord(99, buf, atEnd);
    EXPECT_TRUE(atEnd);

    // A second record with the same unique key is refused with the record manager's word.
    EXPECT_EQ(abortText([&] { InsertRecord(99, data); }),
              QStringLiteral("This record could not be written.\rBtrieve status 5.\r") +
                  QString::fromLatin1(recman::statusText(5)));
    // The refused insert leaves the count at 2.
    EXPECT_EQ(RecordCount(99), 2);
}

TEST_F(BFilesTest, UpdateKeepsTheRecordNumberAndDeleteRemovesTheCurrentRecord)
{
    OpenRecordFile(99, create(QStringLiteral("WSUsers.Trk"), 54, trackingKeys()));
    // Key 1 is the two-character ID, so FindEqualRecord below matches "BB" against bytes 5-6.
    SetRecordKey(99, 1);
    InsertRecord(99, QByteArray("AA") + QByteArray(48, 'a'));
    InsertRecord(99, QByteArray("BB") + QByteArray(48, 'b'));

    QByteArray buf;
    ASSERT_TRUE(FindEqualRecord(99, "BB", buf));
    const std::uint32_t number = L::recordNumber(buf);
    // UpdateRecord takes the buffer from the find and new data without the number, and the number
    // found before survives. buf.mid(6) skips the four number bytes and the two ID bytes.
    UpdateRecord(99, buf, QByteArray("BB") + QByteArray(48, 'z'));
    ASSERT_TRUE(FindEqualRecord(99, "BB", buf));
    EXPECT_EQ(L::recordNumber(buf), number);
    EXPECT_EQ(buf.mid(6), QByteArray(48, 'z'));

    // DeleteRecord takes no key: it removes the record last found, BB, and leaves AA.
    DeleteRecord(99);
    EXPECT_FALSE(FindEqualRecord(99, "BB", buf));
    EXPECT_EQ(RecordCount(99), 1);
}

TEST_F(BFilesTest, FindRecordGreaterOrEqualOnTheFeeKey)
{
    OpenRecordFile(10, feeFile(QStringLiteral("Fee.lf")));
    SetRecordKey(10, 1);
    QByteArray buf;
    bool atEnd = true;

    // Search type 3 lands on the first record equal to JONES 1 F, dated 250325, and stepping
    // continues along the key to 250326.
    EXPECT_TRUE(FindRecord(10, L::feeKey(QStringLiteral("JONES"), QStringLiteral("1"), QLatin1Char('F')), buf, atEnd, 3));
    EXPECT_FALSE(atEnd);
    EXPECT_EQ(L::fieldText(buf, L::Fee::TrDate), QStringLiteral("250325")); // the first of that case
    ReadNextRecord(10, buf, atEnd);
    EXPECT_EQ(L::fieldText(buf, L::Fee::TrDate), QStringLiteral("250326"));

    // Only the case key: the greater-or-equal search lands on the first record of the case.
    EXPECT_TRUE(FindRecord(10, L::caseKey(QStringLiteral("JONES"), QStringLiteral("1")), buf, atEnd, 3));
    // 'C' sorts before 'F', so the shorter case key finds JONES 1 C.
    EXPECT_EQ(L::fieldText(buf, L::Fee::TrType), QStringLiteral("C"));

    // No record lies at or past ZZZ, so the find fails and sets atEnd.
    EXPECT_FALSE(FindRecord(10, L::feeKey(QStringLiteral("ZZZ"), QStringLiteral("1"), QLatin1Char('F')), buf, atEnd, 3));
    EXPECT_TRUE(atEnd);

    // Status 4 is "not found": no box, no abort, not at the end.
    EXPECT_FALSE(FindRecord(10, L::feeKey(QStringLiteral("JONES"), QStringLiteral("3"), QLatin1Char('F')), buf, atEnd, 0));
    EXPECT_FALSE(atEnd);
    EXPECT_FALSE(FindEqualRecord(10, "NOBODY", buf));
    EXPECT_TRUE(prompts.shown().empty());

    // Other search types.
    EXPECT_TRUE(FindRecord(10, L::feeKey(QStringLiteral("JONES"), QStringLiteral("1"), QLatin1Char('F')), buf, atEnd, 2));
    EXPECT_EQ(L::fieldText(buf, L::Fee::TrType), QStringLiteral("C"));
    EXPECT_TRUE(FindRecord(10, L::feeKey(QStringLiteral("JONES"), QStringLiteral("1"), QLatin1Char('F')), buf, atEnd, 1));
    EXPECT_EQ(L::fieldTrimmed(buf, L::Fee::CaseSuffix), QStringLiteral("2"));
    EXPECT_TRUE(abortText([&] { FindRecord(10, "X", buf, atEnd, 7); })
                    .startsWith(QStringLiteral("A record could not be located in the file.\r\rBtrieve status 1.")));
}

TEST_F(BFilesTest, OperationsOnAnEmptySlotFailWithTheirTexts)
{
    QByteArray buf;
    bool atEnd = false;
    const QString notOpen = QString::fromLatin1(recman::statusText(3));
    // Step reads and RecordCount check the slot first and give the file-number text. Finds,
    // writes, updates, deletes and clones pass the empty slot on and report status 3 with its
    // text.
    EXPECT_EQ(abortText([&] { ReadFirstRecord(30, buf, atEnd); }), QStringLiteral("Filenumber is not valid!"));
    EXPECT_EQ(abortText([&] { ReadNextRecord(30, buf, atEnd); }), QStringLiteral("Filenumber is not valid!"));
    EXPECT_EQ(abortText([&] { FindRecord(30, "K", buf, atEnd, 0); }),
              QStringLiteral("A record could not be located in the file.\r\rBtrieve status 3.\r") + notOpen);
    EXPECT_EQ(abortText([&] { InsertRecord(30, "x"); }),
              QStringLiteral("This record could not be written.\rBtrieve status 3.\r") + notOpen);
    EXPECT_EQ(abortText([&] { UpdateRecord(30, buf, "x"); }),
              QStringLiteral("This record could not be updated.\rBtrieve status 3.\r") + notOpen);
    EXPECT_EQ(abortText([&] { DeleteRecord(30); }),
              QStringLiteral("This record could not be deleted.\rBtrieve status 3.\r") + notOpen);
    EXPECT_EQ(abortText([&] { CloneRecordFile(30, QStringLiteral("c.lf")); }),
              QStringLiteral("The file c.lf could not be created as a clone.\r\rBtrieve status 3.\r") + notOpen);
    EXPECT_EQ(abortText([&] { RecordCount(30); }), QStringLiteral("Filenumber is not valid!"));
    // A negative slot is simply reported as not open; it does not abort.
    EXPECT_FALSE(IsRecordFileOpen(-1));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BFilesTest, CloneCreatesAnEmptyFileWithTheSameDefinition)
{
    OpenRecordFile(99, create(QStringLiteral("WSUsers.Trk"), 54, trackingKeys()));
    InsertRecord(99, QByteArray("AA") + QByteArray(48, 'a'));
    const QString clone = m_dir + QStringLiteral("/Clone.trk");
    CloneRecordFile(99, clone);
    OpenRecordFile(98, clone);
    // The clone has no records but keeps the three keys, so key 2 is accepted and key 3 aborts.
    EXPECT_EQ(RecordCount(98), 0);
    SetRecordKey(98, 2);
    EXPECT_THROW(SetRecordKey(98, 3), Abort);
}

// ---------------------------------------------------------------------------------------
// Locks held by another station

namespace {

// A second station: opens the file through the layer, locks the first record and holds
// the lock until its standard input closes.
QVW_TEST_CHILD(holdRecordLock)
{
    try {
        OpenRecordFile(1, args.value(0));
        QByteArray buf;
        bool atEnd = false;
        // The trailing 1 asks this read to lock the first record.
        ReadFirstRecord(1, buf, atEnd, 1);
    } catch (const Abort& a) {
        // The Abort text goes to standard error and the process ends with 2, so LockHolder never
        // sees "locked".
        std::fprintf(stderr, "%s\n", a.what());
        return 2;
    }
    // "locked" is flushed at once, because the parent waits for it on standard output before the
    // test goes on.
    std::printf("locked\n");
    std::fflush(stdout);
    std::string line;
    // Blocks until the parent closes its write channel; only then are the files closed and the
    // lock released.
    std::getline(std::cin, line);
    CloseAllRecordFiles();
    return 0;
}

// Runs the child above as a separate process, so the lock belongs to another station. ready is
// true only if the child starts, writes output and that output begins with "locked", each step
// within ten seconds.
class LockHolder {
public:
    explicit LockHolder(const QString& path)
    {
        m_p.start(test::selfPath(), test::childArgs(QStringLiteral("holdRecordLock"), {path}));
        m_ready = m_p.waitForStarted(10000) && m_p.waitForReadyRead(10000) &&
                  m_p.readAllStandardOutput().startsWith("locked");
    }
    // Closing the write channel ends the child's getline, so it releases the lock and exits; a
    // child that has not finished within ten seconds is killed.
    ~LockHolder()
    {
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(10000))
            m_p.kill();
    }
    bool ready() const { return m_ready; }

private:
    QProcess m_p;
    bool m_ready = false;
};

} // namespace

TEST_F(BFilesTest, RecordLockedByAnotherStationLeadsToThePromptAndFailsOnNo)
{
    const QString path = create(QStringLiteral("WSUsers.Trk"), 54, trackingKeys());
    OpenRecordFile(99, path);
    InsertRecord(99, QByteArray("AA") + QByteArray(48, 'a'));
    // Key 1 is set so that the locking find below looks up "AA" by its ID.
    SetRecordKey(99, 1);

    LockHolder holder(path);
    ASSERT_TRUE(holder.ready());

    // Start close to the wrap of the tick counter: the deadline must still be 3000 ms.
    fakeClock.setTick(0xFFFFFFFFu - 1000);
    const std::uint32_t start = fakeClock.tickCount();
    prompts.answerAll({BtnYes, BtnNo});
    QByteArray buf;
    EXPECT_EQ(abortText([&] { FindEqualRecord(99, "AA", buf, 1); }), QStringLiteral("A record lock was encountered."));
    ASSERT_EQ(prompts.shown().size(), 2u); // Yes waited another 3000 ms, then No
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("A record lock was encountered.  Retry?"));
    EXPECT_EQ(prompts.shown()[0].buttons, kYesNo);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Confirmation);
    const std::uint32_t waited = fakeClock.tickCount() - start;
    EXPECT_GE(waited, 2 * kLockDeadlineMs);
    EXPECT_LT(waited, 2 * kLockDeadlineMs + 1000);

    // The same rule for updates and deletes of the locked record, and for step reads.
    prompts.clear();
    ASSERT_TRUE(FindEqualRecord(99, "AA", buf)); // no lock asked: reads past it
    prompts.answer(BtnNo);
    EXPECT_EQ(abortText([&] { UpdateRecord(99, buf, QByteArray("AA") + QByteArray(48, 'b')); }),
              QStringLiteral("A record lock was encountered."));
    prompts.answer(BtnNo);
    EXPECT_EQ(abortText([] { DeleteRecord(99); }), QStringLiteral("A record lock was encountered."));
    prompts.answer(BtnNo);
    bool atEnd = false;
    EXPECT_EQ(abortText([&] { ReadFirstRecord(99, buf, atEnd, 1); }), QStringLiteral("A record lock was encountered."));
    EXPECT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.unexpected(), 0);

    // Nothing was changed by the refused operations.
    ASSERT_TRUE(FindEqualRecord(99, "AA", buf));
    // mid(6) skips the number and ID; the 'a' bytes show that the refused update was not applied.
    EXPECT_EQ(buf.mid(6), QByteArray(48, 'a'));
}

// ---------------------------------------------------------------------------------------
// Creating files

TEST_F(BFilesTest, CreateRecordFileRefusalsLeaveNoFile)
{
    // autoKey is the valid first segment shared by most rows.
    const TKeySegment autoKey{0, 1, 4, false, false, true};
    struct Row {
        const char* name;
        int length;
        std::vector<TKeySegment> segs;
        int count; // -1: all of segs
        QString text;
    };
    // Fifty-one segments, all of key 1 after the autoincrement key: one more than the limit of 50.
    std::vector<TKeySegment> many(51, TKeySegment{1, 5, 1, true, false, false});
    many[0] = autoKey;
    const Row rows[] = {
        {"more than 50 segments", 100, many, -1,
         QStringLiteral("Number of key segments exceeds 50.  This is not allowed.")},
        {"record too long", 3001, {autoKey}, -1, QStringLiteral("Record length exceeds maximum of 3000")},
        {"no keys", 100, {}, -1, QStringLiteral("This function does not support non-keyed files.")},
        {"zero key length", 100, {autoKey, {1, 5, 0, false, false, false}}, -1,
         QStringLiteral("Zero key length is invalid!")},
        {"key 0 not autoincrement", 100, {{0, 1, 4, false, false, false}}, -1,
         QStringLiteral("First key (key 0) must be autoincrement")},
        {"autoincrement key with segments", 100, {autoKey, {0, 5, 2, false, false, false}}, -1,
         QStringLiteral("AutoIncrement key may not have segments.")},
        {"segment at position 0", 100, {autoKey, {1, 0, 2, false, false, false}}, -1,
         QStringLiteral("Invalid specification for keys. One or more segments undefined.\r(Key position for key 1 is "
                        "less than or equal to zero.)\r\rThe file will not be created.")},
        {"key numbers skip", 100, {autoKey, {2, 5, 2, false, false, false}}, -1,
         QStringLiteral("Unspecified error interpreting key specifications")},
        {"fewer segments than counted", 100, {autoKey}, 2,
         QStringLiteral("Unspecified error interpreting key specifications")},
        {"segment past the record", 54, {autoKey, {1, 50, 6, false, false, false}}, -1,
         QStringLiteral("Key segment 1 does not fit within record length")},
        {"second autoincrement", 100, {autoKey, {1, 5, 4, false, false, true}}, -1,
         QStringLiteral("Only the first key (key 0) may be autoincrement.")},
    };
    const QString path = m_dir + QStringLiteral("/refused.lf");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QString err;
        // A count of -1 passes segs.size(); the "fewer segments than counted" row passes 2 with
        // only one segment.
        const int count = r.count < 0 ? static_cast<int>(r.segs.size()) : r.count;
        // The fifth argument is false, and each row is refused with its text in err, without a
        // file on disk or a message box.
        EXPECT_FALSE(CreateRecordFile(path, r.length, count, err, false, r.segs));
        EXPECT_EQ(err, r.text);
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BFilesTest, CreateRecordFileReplacesOrRefusesAnExistingFile)
{
    const QString path = create(QStringLiteral("WSUsers.Trk"), 54, trackingKeys());
    OpenRecordFile(99, path);
    InsertRecord(99, QByteArray("AA") + QByteArray(48, 'a'));
    CloseRecordFile(99);

    QString err;
    // With the fifth argument true, the existing file is refused with status 59's text, and its
    // one record stays.
    EXPECT_FALSE(CreateRecordFile(path, 54, 3, err, true, trackingKeys()));
    EXPECT_EQ(err, QString::fromLatin1(recman::statusText(59)));
    OpenRecordFile(99, path);
    EXPECT_EQ(RecordCount(99), 1); // left alone
    CloseRecordFile(99);

    // Another spelling of the same name is the same file.
    err.clear();
    // With false, the file is replaced. The upper-case name reaches the same file, which keeps its
    // original spelling, and err receives status 0's text.
    EXPECT_TRUE(CreateRecordFile(m_dir + QStringLiteral("/WSUSERS.TRK"), 54, 3, err, false, trackingKeys()));
    EXPECT_EQ(err, QString::fromLatin1(recman::statusText(0)));
    OpenRecordFile(99, path);
    EXPECT_EQ(RecordCount(99), 0); // replaced
    EXPECT_FALSE(QFile::exists(m_dir + QStringLiteral("/WSUSERS.TRK")));
}

TEST_F(BFilesTest, CreateWithAPlainFirstKeyOrKeyOnly)
{
    // Key number -1 on the first segment: key 0 is a plain text key.
    QString err;
    const QString plain = m_dir + QStringLiteral("/plain.lf");
    // Key number -1 on the only segment makes key 0 the six bytes from position 5. Records
    // therefore sort by that text, and AAAAAA reads first although it was inserted second. The 16
    // data bytes fill the 20-byte record after the four leading bytes.
    ASSERT_TRUE(CreateRecordFile(plain, 20, 1, err, true, {{-1, 5, 6, false, false, false}})) << err.toStdString();
    OpenRecordFile(20, plain);
    InsertRecord(20, QByteArray("ZZZZZZ") + QByteArray(10, ' '));
    InsertRecord(20, QByteArray("AAAAAA") + QByteArray(10, ' '));
    QByteArray buf;
    bool atEnd = false;
    ReadFirstRecord(20, buf, atEnd);
    EXPECT_EQ(buf.mid(4, 6), QByteArray("AAAAAA"));

    // err holds "KeyOnly" going into the call; the create still succeeds and the file appears.
    err = QStringLiteral("KeyOnly");
    const QString keyOnly = m_dir + QStringLiteral("/keyonly.lf");
    EXPECT_TRUE(CreateRecordFile(keyOnly, 54, 3, err, true, trackingKeys())) << err.toStdString();
    EXPECT_TRUE(QFile::exists(keyOnly));
}

// ---------------------------------------------------------------------------------------
// Host files

TEST_F(BFilesTest, OpenHostFileOpensFromTheValidationDirectoryWithItsKey)
{
    // YTABLE.LF gets keys 0 to 3 because the host-file entry for HfTable opens it on key 3.
    create(QStringLiteral("YTABLE.LF"), 144,
           {{0, 1, 4, false, false, true}, {1, 7, 4, true, false, false}, {2, 11, 1, true, false, false},
            {3, 5, 6, true, false, false}});
    // The file is found in the validation directory under the upper-case name; the slot gets key 3
    // and a structure that splits fields.
    ASSERT_TRUE(OpenHostFile(L::HfTable));
    EXPECT_EQ(RecordKey(L::HfTable), 3);
    const auto s = SlotStructure(L::HfTable);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->splitFields());
    EXPECT_EQ(s->buffer().size(), 144);
    ASSERT_TRUE(OpenHostFile(L::HfTable)); // already open: nothing happens
    EXPECT_EQ(m_shutdowns, 0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BFilesTest, OpenHostFileFailureShowsItsMessageAndEndsTheProgram)
{
    // With no YCase.lf in the master folder: one error box, one call to the shutdown hook, and the
    // slot stays empty.
    EXPECT_FALSE(OpenHostFile(L::HfCase));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to open YCase.lf;CA.\r\rYou will not be able to perform this "
                                                  "operation at this time.\r\rPlease contact NVX, Inc. for assistance."));
    EXPECT_EQ(m_shutdowns, 1);
    EXPECT_FALSE(IsRecordFileOpen(L::HfCase));

    // A file without the key the list chooses is not left half open.
    create(QStringLiteral("Cal.lf"), 779, {{0, 1, 4, false, false, true}});
    EXPECT_FALSE(OpenHostFile(L::HfCalendar));
    EXPECT_FALSE(IsRecordFileOpen(L::HfCalendar));
    EXPECT_EQ(m_shutdowns, 2);
    EXPECT_FALSE(OpenHostFile(17)); // an empty entry of the list
    EXPECT_EQ(m_shutdowns, 3);
}

TEST_F(BFilesTest, NamedFeeFieldsAreReadAfterAStructureFind)
{
    feeFile(QStringLiteral("HFee.lf"));
    // With named fields on, the host-file structure gets 18 named fields over the 80-byte record.
    SetNamedFields(true);
    ASSERT_TRUE(OpenHostFile(L::HfHistoryFee)); // "HFee.lf" with ";HF" appended
    const auto s = SlotStructure(L::HfHistoryFee);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fieldCount(), 18);
    EXPECT_EQ(s->recordLength(), 80);

    // StructureFind with type 3 loads JONES 1 F 250325 into the structure's fields.
    ASSERT_TRUE(StructureFind(*s, L::feeKey(QStringLiteral("JONES"), QStringLiteral("1"), QLatin1Char('F')), 3));
    EXPECT_FALSE(s->atEnd());
    TFieldInfo* bilAmt = NamedField(QStringLiteral("BilAmt"));
    ASSERT_NE(bilAmt, nullptr);
    // BilAmt holds 100.5, which reads as the integer 10050, the value times 100.
    EXPECT_DOUBLE_EQ(bilAmt->GetAsFloat(), 100.5);
    EXPECT_EQ(bilAmt->GetAsInteger(), 10050);
    EXPECT_EQ(NamedField(QStringLiteral("ClientCode"))->GetAsString(), QStringLiteral("JONES  "));
    // TrDate "250325" reads as 2005-03-25: the two-digit year counts from 1980 (1980 + 25).
    EXPECT_EQ(NamedField(QStringLiteral("TrDate"))->GetAsDate(), QDate(2005, 3, 25));
    EXPECT_EQ(s->field(L::Fee::IxBilHrs)->GetAsFloat(), 1.25);

    StructureReadNext(*s);
    EXPECT_DOUBLE_EQ(bilAmt->GetAsFloat(), 200.0);
    StructureReadNext(*s); // JONES 2 follows along the fee key
    EXPECT_EQ(NamedField(QStringLiteral("CaseSuffix"))->GetAsString(), QStringLiteral("      2"));
    // Past the last record, atEnd is set and the fields keep JONES 2 F.
    StructureReadNext(*s);
    EXPECT_TRUE(s->atEnd());
    EXPECT_DOUBLE_EQ(bilAmt->GetAsFloat(), 400.0); // at the end the fields keep the last record

    StructureReadFirst(*s);
    EXPECT_EQ(NamedField(QStringLiteral("ClientCode"))->GetAsString(), QStringLiteral("ADAMS  "));
    // The copy holds the whole record, so layout offsets can be read from it.
    TDynCharArr copy;
    CopyRecordBuffer(*s, copy);
    EXPECT_EQ(L::fieldTrimmed(copy, L::Fee::ClientCode), QStringLiteral("ADAMS"));

    // Without named fields the same file gets a buffer only.
    CloseRecordFile(L::HfHistoryFee);
    // The file is reopened after the switch because the structure is built when the file opens.
    SetNamedFields(false);
    ASSERT_TRUE(OpenHostFile(L::HfHistoryFee));
    EXPECT_EQ(SlotStructure(L::HfHistoryFee)->fieldCount(), 0);
    EXPECT_EQ(SlotStructure(L::HfHistoryFee)->buffer().size(), 80);
}

// ---------------------------------------------------------------------------------------
// Field classes

TEST_F(BFilesTest, BaseFieldRefusesWhatItCannotDo)
{
    // The base field refuses each setter with an Abort named after the type, while its getters
    // fall back to today's date and 0. SetSize(5) resizes the value to five spaces.
    TFieldInfo base(QStringLiteral("x"), 1, 3);
    EXPECT_EQ(abortText([&] { base.SetAsFloat(1); }), QStringLiteral("float"));
    EXPECT_EQ(abortText([&] { base.SetAsString(QStringLiteral("a")); }), QStringLiteral("string"));
    EXPECT_EQ(abortText([&] { base.SetAsDate(QDate(2001, 1, 1)); }), QStringLiteral("date"));
    EXPECT_EQ(abortText([&] { base.SetAsVariant(1); }), QStringLiteral("variant"));
    EXPECT_EQ(base.GetAsDate(), fakeClock.now().date());
    EXPECT_EQ(base.GetAsInteger(), 0);
    base.SetSize(5);
    EXPECT_EQ(base.value(), QByteArray(5, ' '));

    // The string field still refuses floats, but it takes a variant as text.
    TStringFieldInfo text(QStringLiteral("t"), 1, 4);
    EXPECT_EQ(abortText([&] { text.SetAsFloat(1); }), QStringLiteral("float"));
    text.SetAsVariant(QStringLiteral("ab"));
    EXPECT_EQ(text.GetAsString(), QStringLiteral("ab"));
}

TEST_F(BFilesTest, PackedFieldKeepsItsValueWhenTheNumberIsTooLarge)
{
    // Four bytes at position 41 with 2 decimals: 12.5 is stored as the hex digits 0001250 followed
    // by f. Seven digits with two decimals reach at most 99999.99; 99999.996 rounds past that,
    // aborts, and leaves the old bytes in place.
    TPacDecFieldInfo hours(QStringLiteral("ActHrs"), 41, 4, 2);
    hours.SetAsFloat(12.5);
    EXPECT_EQ(hours.value().toHex(), QByteArray("0001250f"));
    EXPECT_EQ(abortText([&] { hours.SetAsFloat(99999.996); }), QStringLiteral("Value exceeds allowable range."));
    EXPECT_EQ(hours.value().toHex(), QByteArray("0001250f"));
    hours.SetAsVariant(-12.5);
    EXPECT_DOUBLE_EQ(hours.GetAsVariant().toDouble(), -12.5);
    // A packed field gives an empty string.
    EXPECT_EQ(hours.GetAsString(), QString());
}

TEST_F(BFilesTest, DateFieldReadsInTheSystemOrderQuietly)
{
    struct Row {
        const char* name;
        const char* format;
        const char* value;
        QDate date;
        const char* display;
    };
    const QDate today = fakeClock.now().date();
    const Row rows[] = {
        {"month first, four digits", "M/d/yyyy", "250325", QDate(2005, 3, 25), "03/25/2005"},
        {"day first, two digits", "dd.MM.yy", "250325", QDate(2005, 3, 25), "25.03.05"},
        {"year first", "yyyy-MM-dd", "000101", QDate(1980, 1, 1), "1980-01-01"},
        {"two-digit 99 is 2079", "d/M/yy", "991231", QDate(2079, 12, 31), "31/12/79"},
        {"blank reads as today", "d/M/yy", "      ", today, "        "},
        {"unreadable reads as today", "M/d/yyyy", "25AB25", today, "AB/25/2005"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The display follows QVW_SHORT_DATE_FORMAT, set for each row. The six stored characters
        // are year, month and day, with the year counted from 1980: "000101" is 1980-01-01 and
        // "991231" is 2079-12-31.
        qputenv("QVW_SHORT_DATE_FORMAT", r.format);
        TDateFieldInfo f(QStringLiteral("TrDate"), 20, 6);
        f.SetAsString(QString::fromLatin1(r.value));
        EXPECT_EQ(f.GetAsDate(), r.date);
        EXPECT_EQ(f.displayText(), QString::fromLatin1(r.display));
    }
    // Restores the month-first format for the writes below.
    qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
    TDateFieldInfo f(QStringLiteral("TrDate"), 20, 6);
    f.SetAsDate(QDate(1999, 12, 31));
    // 1999 is stored as 19 (1999 − 1980).
    EXPECT_EQ(f.value(), QByteArray("191231"));
    f.SetAsDate(QDate(2090, 1, 1)); // not representable: the value stays
    EXPECT_EQ(f.value(), QByteArray("191231"));
    // The blank and unreadable values above raised no box.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BFilesTest, SplitCopiesEveryFieldAndRegisteringReplaces)
{
    // The structure spans a 10-byte buffer; AddStringField takes an index, a position counted from
    // 1 and a size.
    TQVFileStructure s(10);
    s.buffer() = QByteArray("ABCDEFGHIJ");
    AddStringField(s, QStringLiteral("first"), 0, 1, 3);
    // Index 2 leaves index 1 empty, so fieldCount is 3 and field(1) is null; recordLength adds up
    // the sizes, 3 + 4 = 7.
    AddStringField(s, QStringLiteral("tail"), 2, 9, 4); // runs past the buffer
    EXPECT_EQ(s.fieldCount(), 3);
    EXPECT_EQ(s.recordLength(), 7);
    s.SplitRecord();
    EXPECT_EQ(s.field(0)->GetAsString(), QStringLiteral("ABC"));
    // Position 9 with size 4 reaches past the 10-byte buffer, so only "IJ" is copied and the rest
    // is spaces.
    EXPECT_EQ(s.field(2)->GetAsString(), QStringLiteral("IJ  "));
    EXPECT_EQ(s.field(1), nullptr);

    // Registering index 0 again replaces "first": lastIndex becomes 0, recordLength becomes 2 + 4
    // = 6, the name "first" is gone, and the field now reads bytes 4-5, "DE".
    AddStringField(s, QStringLiteral("second"), 0, 4, 2);
    EXPECT_EQ(s.lastIndex(), 0);
    EXPECT_EQ(s.recordLength(), 6);
    s.SplitRecord();
    EXPECT_EQ(s.field(0)->GetAsString(), QStringLiteral("DE"));
    EXPECT_EQ(s.fieldByName(QStringLiteral("first")), nullptr);
}
