// The batch data module: the 1000-transaction warning, the new-record marker, the
// calculated fields, the before-delete rule with description and day-picture lines, the
// post-error rules and the code table's index check.
#include "BatchTableSupport.h"
#include "TestSupport.h"

#include "data/BFilesU2.h"
#include "data/QVWDataModU.h"
#include "data/SegmentRecords.h"
#include "data/ValidationLayouts.h"
#include "recman/Status.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Case and client records served from memory, counting the lookups.
class FakeLookup final : public CaseClientLookup {
public:
    // Only SMITH with suffix 1 is found, and its record gets that suffix and AltID ALT-77. Each
    // call is counted before it may throw, so failing lookups are counted too.
    bool findCase(const QString& client, const QString& caseSuffix, QByteArray& record) override
    {
        ++caseLookups;
        if (failWith)
            throw Abort(QStringLiteral("Btrieve status 2"));
        if (client != QLatin1String("SMITH") || caseSuffix != QLatin1String("1"))
            return false;
        record = QByteArray(layout::YCase::file.recordLength, ' ');
        layout::setFieldText(record, layout::YCase::CaseSuffix, QStringLiteral("      1"));
        layout::setFieldText(record, layout::YCase::AltID, QStringLiteral("ALT-77"));
        return true;
    }
    // With clientFound set, the record is filled with lastName whatever the code, but only SMITH
    // reports success.
    bool findClient(const QString& client, QByteArray& record) override
    {
        if (!clientFound)
            return false;
        record = QByteArray(layout::YClient::file.recordLength, ' ');
        layout::setFieldText(record, layout::YClient::LastName, lastName);
        return client == QLatin1String("SMITH");
    }
    int caseLookups = 0;
    bool failWith = false;
    bool clientFound = true;
    // The two leading blanks and a length over 30 characters exercise the trimming and the
    // 30-character cut of ClientLastName.
    QString lastName = QStringLiteral("  Smithson-Worthington-Fairweather-Jones");
};

// BatchFilesTest supplies the batch folder `dir` and the file paths `trin` and `desc`; the fake
// lookup is installed before each test, so no validation file is needed unless a test opens one.
class QVWDataModTest : public BatchFilesTest {
protected:
    void SetUp() override
    {
        BatchFilesTest::SetUp();
        dm.setLookup(&lookup);
    }
    // The three batch tables are closed before the base teardown runs, so no open table outlives
    // the test.
    void TearDown() override
    {
        dm.Batch_.close();
        dm.BatchDesc_.close();
        dm.Batch2_.close();
        QvwTest::TearDown();
    }

    void openBatch()
    {
        // Batch code AB names the transaction file trinAB.rm and the description file descAB.rm
        // inside dir, as the name test at the end checks.
        dm.Batch_.setTableName(TQVWDataMod::batchTableName(dir, QStringLiteral("AB")));
        dm.BatchDesc_.setTableName(TQVWDataMod::descTableName(dir, QStringLiteral("AB")));
        dm.Batch_.open();
        dm.BatchDesc_.open();
    }

    // The description file's lines as "sequence/suffix".
    QStringList descKeys()
    {
        QStringList keys;
        // Records are read in key 1 order; bytes 0 to 3 hold the record number, bytes 4 to 11 the
        // eight-character sequence and byte 12 the suffix.
        for (const auto& r : readRecords(desc, 1))
            keys << QString::fromLatin1(r.mid(4, 8)) + QLatin1Char('/') + QString::fromLatin1(r.mid(12, 1));
        return keys;
    }

    FakeLookup lookup;
    TQVWDataMod dm;
};

} // namespace

// MaxBatchTransactions less one, 999 records, are stored first so the limit is reached by records
// inserted through the table itself.
TEST_F(QVWDataModTest, TheThousandthTransactionWarnsAndStillOpensANewRecord)
{
    std::vector<QByteArray> recs;
    for (int i = 1; i <= MaxBatchTransactions - 1; ++i)
        recs.push_back(transactionRecord(i, "F", " ", 1));
    insertRecords(trin, recs);
    openBatch();

    // The 1000th new record: the batch holds 999, no warning.
    dm.Batch_.insert();
    EXPECT_TRUE(prompts.shown().empty());
    // A completed record needs a real date in place of the new-record marker, since a record still
    // carrying the marker is dropped on post; the sequence is right-justified in eight characters.
    dm.Batch_.field(QStringLiteral("SequenceNumber")).setAsString(QStringLiteral("    1000"));
    dm.Batch_.field(QStringLiteral("StringTransDate")).setAsString(QStringLiteral("250325"));
    dm.Batch_.post();
    // With 1000 records stored, the next insert is past the limit.
    ASSERT_EQ(dm.Batch_.recordCount(), 1000);

    // The 1001st: the warning with OK and Help, and the record is begun all the same.
    dm.Batch_.insert();
    ASSERT_EQ(prompts.shown().size(), 1u);
    const auto& box = prompts.shown()[0];
    EXPECT_EQ(box.kind, MsgKind::Warning);
    // The warning carries OK and Help, and its lines are separated by carriage returns.
    EXPECT_EQ(box.buttons, static_cast<MsgButtons>(BtnOk | BtnHelp));
    EXPECT_EQ(box.text, QStringLiteral("You have entered 1000 remote transactions.\r"
                                       "This is the maximum number of transactions that can be entered\r"
                                       "in a remote batch.  To enter new transactions, first, copy this\r"
                                       "batch to a floppy diskette.  You may alter or print \r"
                                       "the transactions in the current batch."));
    // The warning does not stop the insert: the table is in Insert state and the fresh record
    // carries the marker.
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("StringTransDate")).asString(), QStringLiteral("-1"));

    // Each new record begun while exactly 1000 are stored warns again.
    dm.Batch_.cancel();
    // The count is checked on each insert, not once: a second insert with 1000 stored gives a
    // second warning, and cancelling keeps the count at 1000.
    dm.Batch_.insert();
    EXPECT_EQ(prompts.shown().size(), 2u);
    dm.Batch_.cancel();
    EXPECT_EQ(dm.Batch_.recordCount(), 1000);
}

// A new record starts with '-1' in StringTransDate, stored as '-1' plus four blanks in the
// six-byte field, yet it does not count as modified.
TEST_F(QVWDataModTest, ANewRecordCarriesTheMarkerAndIsNotAChange)
{
    openBatch();
    dm.Batch_.insert();
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("StringTransDate")).asString(), QStringLiteral("-1"));
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("StringTransDate")).rawBytes(), QByteArray("-1    "));
    EXPECT_FALSE(dm.Batch_.modified());
    dm.Batch_.first(); // moving drops the untouched entry buffer
    // Nothing reached the transaction file because the untouched record was discarded on the move.
    EXPECT_TRUE(readRecords(trin).empty());
}

// The type text comes from Type and SubType: F is Fee; C is Direct Cost for D and Indirect Cost
// for any other subtype; T is Trust Debit for D and Trust Credit otherwise, blank included; any
// other type gives empty text. DisplayAmount negates only the trust debit.
TEST_F(QVWDataModTest, DisplayAmountAndTypeTextFollowTypeAndSubType)
{
    const struct {
        const char* name;
        const char* type;
        const char* subType;
        double amount;
        const char* typeText;
        double display;
    } rows[] = {
        {"fee", "F", " ", 150, "Fee", 150},
        {"direct cost", "C", "D", 12.5, "Direct Cost", 12.5},
        {"indirect cost", "C", "I", 7, "Indirect Cost", 7},
        {"cost, any other subtype", "C", "X", 7, "Indirect Cost", 7},
        {"trust credit", "T", "C", 40, "Trust Credit", 40},
        {"trust debit", "T", "D", 25, "Trust Debit", -25},
        {"trust, blank subtype", "T", " ", 30, "Trust Credit", 30},
        {"unknown type", "X", "D", 5, "", 5},
    };
    std::vector<QByteArray> recs;
    int seq = 0;
    // Sequence numbers 1 to 8 follow the rows, so record numbers match row order.
    for (const auto& row : rows)
        recs.push_back(transactionRecord(++seq, row.type, row.subType, row.amount));
    insertRecords(trin, recs);
    openBatch();
    dm.Batch_.first();
    for (const auto& row : rows) {
        // The row name tags each failure inside the loop.
        SCOPED_TRACE(row.name);
        // ASSERT stops the loop instead of reading past the last record.
        ASSERT_FALSE(dm.Batch_.eof());
        EXPECT_DOUBLE_EQ(dm.Batch_.field(QStringLiteral("ActualAmount")).asFloat(), row.amount);
        EXPECT_DOUBLE_EQ(dm.Batch_.field(QStringLiteral("DisplayAmount")).asFloat(), row.display);
        EXPECT_EQ(dm.Batch_.field(QStringLiteral("TransTypeString")).asString(), QLatin1String(row.typeText));
        dm.Batch_.next();
    }
    // The trust debit as a grid shows it.
    ASSERT_TRUE(dm.Batch_.locateRecordNumber(6));
    // The sixth row, a trust debit of 25, shows as -25.00 while ActualAmount stays 25.00, both
    // with two decimals.
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("DisplayAmount")).displayText(), QStringLiteral("-25.00"));
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("ActualAmount")).displayText(), QStringLiteral("25.00"));
}

// With validation off the lookup is never called and AltID stays empty; the rest of the test turns
// it on and varies the fake's answers.
TEST_F(QVWDataModTest, AltIdAndClientNameOnlyWithValidationOn)
{
    insertRecords(trin, {transactionRecord(1, "F", " ", 10, QStringLiteral("SMITH"), QStringLiteral("1")),
                         transactionRecord(2, "F", " ", 10, QStringLiteral("JONES"), QStringLiteral("2"))});
    openBatch();

    EXPECT_EQ(dm.Batch_.field(QStringLiteral("AltID")).asString(), QString());
    EXPECT_EQ(lookup.caseLookups, 0); // validation off: no lookups at all

    // Turning validation on and then moving to the first record computes the lookup fields for it.
    dm.setValidationOn(true);
    dm.Batch_.first();
    // SMITH/1 is the one case the fake finds, giving ALT-77; the 30 characters kept of the trimmed
    // name are 'Smithson-Worthington-Fairweath', and ' (1)' adds the trimmed suffix.
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("AltID")).asString(), QStringLiteral("ALT-77"));
    // The first 30 characters of the trimmed last name, then the case suffix trimmed.
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("ClientLastName")).asString(),
              QStringLiteral("Smithson-Worthington-Fairweath (1)"));

    dm.Batch_.next(); // a case that is not found: both empty, no message
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("AltID")).asString(), QString());
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("ClientLastName")).asString(), QString());

    lookup.clientFound = false; // the case without its client: the AltID only
    dm.Batch_.first();
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("AltID")).asString(), QStringLiteral("ALT-77"));
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("ClientLastName")).asString(), QString());

    lookup.failWith = true; // a failing lookup is ignored
    // Moving off and back computes the fields again, now through the throwing lookup; the Abort is
    // swallowed, AltID is empty and TransTypeString, which needs no lookup, still reads Fee.
    dm.Batch_.next();
    dm.Batch_.first();
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("AltID")).asString(), QString());
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("TransTypeString")).asString(), QStringLiteral("Fee"));
    EXPECT_TRUE(prompts.shown().empty());
}

// Runs the real lookup against case and client files in a master folder, opened through the record
// file slots HfCase and HfClient.
TEST_F(QVWDataModTest, RawHandleLookupReadsTheValidationFiles)
{
    const QString master = env->mkdir(QStringLiteral("master"));
    createFile(master + QStringLiteral("/YCase.LF"), layout::fileDefinition(*layout::masterFile(QStringLiteral("YCase.LF"))));
    createFile(master + QStringLiteral("/YClient.LF"),
               layout::fileDefinition(*layout::masterFile(QStringLiteral("YClient.LF"))));
    QByteArray caseRec(layout::YCase::file.recordLength, ' ');
    // Each record's first four bytes, the record number, are zeroed before insertion.
    caseRec.replace(0, 4, QByteArray(4, '\0'));
    layout::setFieldText(caseRec, layout::YCase::ClientCode, QStringLiteral("SMITH"));
    layout::setFieldText(caseRec, layout::YCase::CaseSuffix, QStringLiteral("      1"));
    layout::setFieldText(caseRec, layout::YCase::AltID, QStringLiteral("ALT-9"));
    QByteArray clientRec(layout::YClient::file.recordLength, ' ');
    clientRec.replace(0, 4, QByteArray(4, '\0'));
    layout::setFieldText(clientRec, layout::YClient::Code, QStringLiteral("SMITH"));
    layout::setFieldText(clientRec, layout::YClient::LastName, QStringLiteral("Smith"));
    insertRecords(master + QStringLiteral("/YCase.LF"), {caseRec});
    insertRecords(master + QStringLiteral("/YClient.LF"), {clientRec});

    RawHandleLookup raw;
    QByteArray found;
    // With the slots still closed the lookup reports not found rather than failing.
    EXPECT_FALSE(raw.findCase(QStringLiteral("SMITH"), QStringLiteral("1"), found)); // slots not open

    // The destructor closes both slots when the test ends, even if an ASSERT returns early.
    struct Slots {
        ~Slots()
        {
            CloseRecordFile(layout::HfCase);
            CloseRecordFile(layout::HfClient);
        }
    } closeAtEnd;
    // Each name carries a structure code after ';', as in the host file list.
    OpenRecordFile(layout::HfCase, master + QStringLiteral("/ycase.lf;CA"));
    OpenRecordFile(layout::HfClient, master + QStringLiteral("/yclient.lf;CL"));
    SetRecordKey(layout::HfCase, 2); // left on another key by a lookup by suffix
    SetRecordKey(layout::HfClient, 1);
    EXPECT_TRUE(raw.findCase(QStringLiteral("SMITH"), QStringLiteral("1"), found));
    EXPECT_EQ(layout::fieldTrimmed(found, layout::YCase::AltID), QStringLiteral("ALT-9"));
    EXPECT_EQ(RecordKey(layout::HfCase), 2); // put back
    // No case record has suffix 2.
    EXPECT_FALSE(raw.findCase(QStringLiteral("SMITH"), QStringLiteral("2"), found));
    EXPECT_TRUE(raw.findClient(QStringLiteral("SMITH"), found));
    EXPECT_EQ(layout::fieldTrimmed(found, layout::YClient::LastName), QStringLiteral("Smith"));

    // With no lookup set and validation on, the module still finds ALT-9 and 'Smith (1)' from the
    // files open in the slots.
    insertRecords(trin, {transactionRecord(1, "F", " ", 10)});
    dm.setLookup(nullptr);
    dm.setValidationOn(true);
    openBatch();
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("AltID")).asString(), QStringLiteral("ALT-9"));
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("ClientLastName")).asString(), QStringLiteral("Smith (1)"));
}

// Deleting sequence 5 removes both its description lines and the two day-picture segments whose
// keys begin '005'; the line for 6 and the segments beginning '006' and '050' stay, and the table
// moves on to sequence 6.
TEST_F(QVWDataModTest, DeletingATransactionTakesItsLinesAndDayPictureWithIt)
{
    insertRecords(trin, {transactionRecord(5, "F", " ", 10), transactionRecord(6, "F", " ", 10)});
    insertRecords(desc, {
                            descRecord(QStringLiteral("       5"), QStringLiteral("0"), QStringLiteral("five a")),
                            descRecord(QStringLiteral("       5"), QStringLiteral("1"), QStringLiteral("five b")),
                            descRecord(QStringLiteral("       6"), QStringLiteral("0"), QStringLiteral("six")),
                            // day-picture segments: K + start code + stop code
                            descRecord(QStringLiteral("00539347"), QStringLiteral("0"), QStringLiteral("1")),
                            descRecord(QStringLiteral("0053934B"), QStringLiteral("0"), QStringLiteral("2")),
                            descRecord(QStringLiteral("00639347"), QStringLiteral("0"), QStringLiteral("1")),
                            descRecord(QStringLiteral("05039347"), QStringLiteral("0"), QStringLiteral("1")),
                        });
    openBatch();
    ASSERT_TRUE(dm.Batch_.locateRecordNumber(1)); // sequence 5
    dm.Batch_.remove();
    // The message texts are streamed so that a failure shows what was said.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(descKeys(), (QStringList{"       6/0", "00639347/0", "05039347/0"}));
    ASSERT_EQ(readRecords(trin).size(), 1u);
    EXPECT_EQ(dm.Batch_.field(QStringLiteral("SequenceNumber")).asString(), QStringLiteral("       6"));
}

// 0x123 and 0x1234 share the key characters "123": deleting one must leave every
// segment of the other, whichever of the two goes.
class QVWDataModSharedKeyTest : public QVWDataModTest {
protected:
    // Builds a description record from the fields segmentFields produces for a sequence, a start
    // code, a stop code and an id.
    static QByteArray segment(int seq, const char* start, const char* stop, int id)
    {
        const auto f = segments::segmentFields(seq, QLatin1String(start), QLatin1String(stop), id);
        return descRecord(f->sequenceNumber, f->suffix, f->description);
    }
    // The description line key of a transaction: the sequence in decimal, right-justified in
    // eight, plus suffix 0; 0x123 gives '     291/0'.
    static QString line(int seq) { return QString::number(seq).rightJustified(8) + QStringLiteral("/0"); }
    static QStringList keysOf(const std::vector<QByteArray>& records)
    {
        QStringList keys;
        for (const QByteArray& r : records)
            keys << QString::fromLatin1(r.mid(4, 8)) + QLatin1Char('/') + QString::fromLatin1(r.mid(12, 1));
        return keys;
    }
    // Deletes the transaction with this record number and returns the description keys
    // left, sorted.
    QStringList keysAfterDeleting(std::uint32_t record)
    {
        // 0x123 is inserted first, so it is record 1 and 0x1234 is record 2.
        insertRecords(trin, {transactionRecord(0x123, "F", " ", 10), transactionRecord(0x1234, "F", " ", 10)});
        std::vector<QByteArray> lines{descRecord(QString::number(0x123).rightJustified(8), QStringLiteral("0"),
                                                 QStringLiteral("small")),
                                      descRecord(QString::number(0x1234).rightJustified(8), QStringLiteral("0"),
                                                 QStringLiteral("large"))};
        // Both transactions' segments go in alongside their lines, so each deletion must tell them
        // apart.
        lines.insert(lines.end(), small.begin(), small.end());
        lines.insert(lines.end(), large.begin(), large.end());
        insertRecords(desc, lines);
        openBatch();
        EXPECT_TRUE(dm.Batch_.locateRecordNumber(record));
        dm.Batch_.remove();
        EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        QStringList keys = descKeys();
        // Sorting makes the comparison independent of the file's key order.
        keys.sort();
        return keys;
    }

    const std::vector<QByteArray> small{
        segment(0x123, "393", "3B1", 1),
        segment(0x123, "4CE", "519", 2), // its key begins "1234"
    };
    // The third segment, with start code '003', is the one whose key also reads as a segment of
    // 0x123; it must survive deleting 0x123.
    const std::vector<QByteArray> large{
        segment(0x1234, "393", "3B1", 1),
        segment(0x1234, "393", "3BA", 2),
        segment(0x1234, "003", "3B1", 3), // reads as a segment of 0x123 too
    };
};

// Deleting record 1, 0x123, must leave all three segments of 0x1234 as well as its line.
TEST_F(QVWDataModSharedKeyTest, DeletingTheThreeDigitOneKeepsTheFourDigitOnesSegments)
{
    QStringList expected = keysOf(large) << line(0x1234);
    expected.sort();
    EXPECT_EQ(keysAfterDeleting(1), expected);
}

// Deleting record 2, 0x1234, must leave both segments of 0x123, including the one whose key begins
// '1234', as well as its line.
TEST_F(QVWDataModSharedKeyTest, DeletingTheFourDigitOneKeepsTheThreeDigitOnesSegments)
{
    QStringList expected = keysOf(small) << line(0x123);
    expected.sort();
    EXPECT_EQ(keysAfterDeleting(2), expected);
}

// Sequence 5 has no description line: one error box reports the key-not-found status with the
// sequence, yet the transaction is deleted and its day-picture segment removed.
TEST_F(QVWDataModTest, ATransactionWithoutLinesIsStillDeletedWithItsDayPicture)
{
    insertRecords(trin, {transactionRecord(5, "F", " ", 10), transactionRecord(6, "F", " ", 10)});
    insertRecords(desc, {descRecord(QStringLiteral("       6"), QStringLiteral("0"), QStringLiteral("six")),
                         descRecord(QStringLiteral("00539347"), QStringLiteral("0"), QStringLiteral("1"))});
    openBatch();
    ASSERT_TRUE(dm.Batch_.locateRecordNumber(1));
    dm.Batch_.remove();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Unable to find        5 in DESC file.\r       5\r")
                                           + QLatin1String(recman::statusText(recman::KeyNotFound)));
    // The transaction goes even though its description lookup failed.
    EXPECT_EQ(readRecords(trin).size(), 1u);
    // A timed fee without narrative kept its segments behind, where the next transaction
    // given number 5 would have inherited them.
    EXPECT_EQ(descKeys(), (QStringList{"       6/0"}));
}

// DeleteDescriptionLines(true) during an edit removes only the narrative line of sequence 5; the
// segment stays, the table remains in Edit and no message appears.
TEST_F(QVWDataModTest, ReplacingOnlyTheDescriptionKeepsTheDayPicture)
{
    insertRecords(trin, {transactionRecord(5, "F", " ", 10)});
    insertRecords(desc, {descRecord(QStringLiteral("       5"), QStringLiteral("0"), QStringLiteral("old")),
                         descRecord(QStringLiteral("00539347"), QStringLiteral("0"), QStringLiteral("1"))});
    openBatch();
    dm.Batch_.edit(); // the save of an edited transaction
    dm.DeleteDescriptionLines(true);
    EXPECT_EQ(descKeys(), (QStringList{"00539347/0"}));
    EXPECT_EQ(dm.Batch_.state(), TableState::Edit);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(QVWDataModTest, NothingToDeleteWithABlankSequenceOrAnEmptyDescriptionFile)
{
    insertRecords(trin, {transactionRecord(5, "F", " ", 10), transactionRecord(6, "F", " ", 10)});
    openBatch();
    // With the description file empty there is nothing to look up, so removing sequence 5 shows no
    // key-not-found error.
    dm.Batch_.remove(); // the description file is empty
    EXPECT_TRUE(prompts.shown().empty());

    insertRecords(desc, {descRecord(QStringLiteral("       6"), QStringLiteral("0"), QStringLiteral("six"))});
    dm.Batch_.edit();
    // Blanking the sequence of the remaining transaction, 6, means its deletion does not touch the
    // description file.
    dm.Batch_.field(QStringLiteral("SequenceNumber")).setAsString(QString());
    dm.Batch_.post();
    dm.Batch_.remove();
    EXPECT_TRUE(prompts.shown().empty());
    // The line for 6 survives because the deleted transaction no longer carried sequence 6.
    EXPECT_EQ(descKeys(), (QStringList{"       6/0"}));
    EXPECT_TRUE(readRecords(trin).empty());
}

TEST_F(QVWDataModTest, AFailingDescriptionFileIsReportedAndTheTransactionStillGoes)
{
    insertRecords(trin, {transactionRecord(5, "F", " ", 10)});
    insertRecords(desc, {descRecord(QStringLiteral("       5"), QStringLiteral("0"), QStringLiteral("five"))});
    // The faulty engine makes removals from the description table fail as record-locked.
    FaultyEngine faulty;
    dm.BatchDesc_.setEngine(&faulty);
    openBatch();
    faulty.failRemove = recman::RecordLocked;
    dm.Batch_.remove();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].text.startsWith(
        QStringLiteral("An error was encountered while attempting to erase the DESC file.\r       5\r")))
        << prompts.shown()[0].text.toStdString();
    // The message names the file and sequence and ends with the engine's status, 84 for a locked
    // record.
    EXPECT_TRUE(prompts.shown()[0].text.contains(QStringLiteral("Btrieve status 84.")));
    // The transaction is deleted all the same, and its description line stays in place.
    EXPECT_TRUE(readRecords(trin).empty());
    EXPECT_EQ(descKeys(), (QStringList{"       5/0"}));
}

TEST_F(QVWDataModTest, PostErrorsOnTheBatchTables)
{
    // Inserts fail with disk full on both batch tables.
    FaultyEngine faulty;
    dm.Batch_.setEngine(&faulty);
    dm.Batch2_.setEngine(&faulty);
    openBatch();
    faulty.failInsert = recman::DiskFull;

    // A record that still carries the marker was never completed: dropped silently.
    dm.Batch_.insert();
    try {
        dm.Batch_.post();
        ADD_FAILURE() << "posted";
    } catch (const Abort& e) {
        // The Abort carries no text, so no box is shown, and the record stays in Insert.
        EXPECT_TRUE(e.message().isEmpty());
    }
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);

    // A completed record: one error box.
    dm.Batch_.field(QStringLiteral("StringTransDate")).setAsString(QStringLiteral("250325"));
    // Once the date replaces the marker, the failure is shown as one 'Unable to save record.' box.
    EXPECT_THROW(dm.Batch_.post(), Abort);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Unable to save record."));
    // Cancel clears the failed insert before the work table is used.
    dm.Batch_.cancel();

    // The work table moving a record into the previous export.
    dm.Batch2_.setTableName(trin + QStringLiteral(";RES:Rembatch"));
    dm.Batch2_.open();
    dm.Batch2_.insert();
    // Unlike Batch_, the work table reports the failure even for a record carrying the marker.
    dm.Batch2_.field(QStringLiteral("StringTransDate")).setAsString(QStringLiteral("-1"));
    EXPECT_THROW(dm.Batch2_.post(), Abort);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].text, QStringLiteral("Unable to move record to previously exported batch."));
    // Neither failed insert wrote anything to the file.
    EXPECT_TRUE(readRecords(trin).empty());
}

// The code table file is first created with key segments for keys 0 to 2 only; opening must then
// fail with the terminate message and leave the table closed.
TEST_F(QVWDataModTest, TheCodeTableNeedsAnIndexThree)
{
    const QString master = env->mkdir(QStringLiteral("master"));
    const auto* table = layout::masterFile(QStringLiteral("YTable.LF"));
    ASSERT_NE(table, nullptr);
    recman::FileDefinition threeKeys = layout::fileDefinition(*table);
    // Keys 0 to 2 only.
    std::erase_if(threeKeys.segments, [](const recman::KeySegment& s) { return s.keyNumber >= 3; });
    createFile(master + QStringLiteral("/YTable.LF"), threeKeys);
    dm.setMasterDir(master);
    try {
        dm.OpenCodesTable();
        ADD_FAILURE() << "opened";
    } catch (const Abort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A needed index is missing for the \"Table\" file.\r"
                                              "Quorvel Remote for Windows will terminate.\r\r"
                                              "Please call NVX, Inc. for assistance."));
    }
    EXPECT_FALSE(dm.Codes_.active());

    // Recreated with its full definition, the file opens on index 3, read-only, so inserting
    // throws.
    createFile(master + QStringLiteral("/YTable.LF"), layout::fileDefinition(*table));
    ASSERT_NO_THROW(dm.OpenCodesTable());
    EXPECT_TRUE(dm.Codes_.active());
    EXPECT_EQ(dm.Codes_.indexNumber(), 3);
    EXPECT_TRUE(dm.Codes_.readOnly());
    EXPECT_THROW(dm.Codes_.insert(), Abort);
}

// Names join the folder, 'trin' or 'desc', the batch code and '.rm', then the resource suffix; a
// trailing '/' on the folder is not doubled.
TEST(QVWDataModNames, BatchTableNames)
{
    EXPECT_EQ(TQVWDataMod::batchTableName(QStringLiteral("/d/data"), QStringLiteral("AB")),
              QStringLiteral("/d/data/trinAB.rm;RES:Rembatch"));
    EXPECT_EQ(TQVWDataMod::descTableName(QStringLiteral("/d/data/"), QStringLiteral("01")),
              QStringLiteral("/d/data/desc01.rm;RES:RembatchD"));
}
