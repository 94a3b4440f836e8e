// The batch on disk: creating it from the templates (and refusing to leave half a batch),
// the connection's steps and messages, the table operations, the next sequence number,
// the start-up repair (leftover "-1" record, rejected batch, damaged batch) and the erase.
#include "BatchTestSupport.h"

#include "batch/BatchKeys.h"
#include "batch/BatchTables.h"
#include "data/RecordFileOps.h"
#include "data/BatchLayouts.h"
#include "data/SegmentRecords.h"
#include "shell/Settings.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Message lines are separated by "\r\r", which the prompt comparisons match exactly.
const QString kCreateQuestion = QStringLiteral(
    "A batch does not currently exist for workstation AB.\r\rWould you like to create a new empty batch?");
const QString kCreateFailed =
    QStringLiteral("Unable to create a new empty batch.\r\rPlease contact NVX, Inc. for assistance.");

// The record manager's date in a record: day, month, 16-bit little-endian year.
QDate recordDate(const QByteArray& record, const layout::Field& f)
{
    // Day and month are single bytes. The year is two bytes, low byte first, so bytes 25, 3, 0xE9,
    // 0x07 give 2025-03-25.
    const auto* b = reinterpret_cast<const unsigned char*>(record.constData() + f.offset());
    return QDate(b[2] | (b[3] << 8), b[1], b[0]);
}

QStringList filesIn(const QString& dir)
{
    // Hidden files are listed too, so a leftover temporary or journal file would show up. The list
    // is sorted by name, case-sensitively.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// ---------------------------------------------------------------------------------------
// Creation and connection

class ConnectTest : public BatchTest {
protected:
    ConnectResult connect(ConnectSteps steps = {})
    {
        // A fixed working date keeps the date checks in every connection test stable.
        return tables->ConnectToBatchTables(steps, QDate(2026, 3, 2));
    }
    // While open, a record file has its journal files beside it.
    void closeTables()
    {
        tables->CloseBatchTable();
        tables->CloseDescTable();
    }
};

TEST_F(ConnectTest, MissingBatchIsCreatedFromTheTemplatesOnYes)
{
    // The queued answer is returned for the first prompt, which is the create question.
    prompts.answer(BtnYes);
    EXPECT_EQ(connect(), ConnectResult::Connected);
    ASSERT_EQ(prompts.texts(), QStringList{kCreateQuestion});
    EXPECT_EQ(prompts.last().kind, MsgKind::Confirmation);
    EXPECT_EQ(prompts.last().buttons, kYesNo);
    EXPECT_TRUE(dm->Batch_.active());
    EXPECT_TRUE(dm->BatchDesc_.active());
    // The batch table opens on index "0" and the description table on index "1".
    EXPECT_EQ(dm->Batch_.indexName(), QStringLiteral("0"));
    EXPECT_EQ(dm->BatchDesc_.indexName(), QStringLiteral("1"));
    // The entry buffer: a new record dated with the working date, and the description
    // table in insert state too.
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
    EXPECT_EQ(dm->BatchDesc_.state(), TableState::Insert);
    EXPECT_EQ(dm->Batch_.field(QStringLiteral("TransactionDate")).asDate(), QDate(2026, 3, 2));
    // "-1" in the string date marks the fresh entry record.
    EXPECT_EQ(dm->Batch_.field(QStringLiteral("StringTransDate")).asString(), QStringLiteral("-1"));
    EXPECT_FALSE(dm->Batch_.controlsDisabled());
    // An empty new batch numbers its first transaction 1.
    EXPECT_EQ(tables->nextSequenceNumber(), 1);
    EXPECT_EQ(terminations, 0);
    closeTables();
    // Exactly the two batch files exist, named after workstation AB. The uppercase "D" sorts
    // before "T".
    EXPECT_EQ(filesIn(dataDir), (QStringList{QStringLiteral("DescAB.rm"), QStringLiteral("TrinAB.rm")}));
}

TEST_F(ConnectTest, ABatchFromTheOlderTemplateGetsEveryKey)
{
    // The older template had the autoincrement key only.
    makeBatch();
    ASSERT_EQ(deleteRecordFile(trin), recman::Ok);
    recman::FileDefinition old;
    old.recordLength = layout::RemBatch::RecordLength;
    // A file definition with a single key segment.
    old.segments = {{0, 1, 4, false, false, true}};
    createFile(trin, old);
    // Two transactions numbered 1 and 2, so the next number after connecting is 3.
    insertRecords(trin, {transactionRecord(1, "F", " ", 100), transactionRecord(2, "C", "D", 5)});
    ASSERT_EQ(recordFileKeyCount(trin), 1);

    EXPECT_EQ(connect(), ConnectResult::Connected);
    // Connecting rebuilt the file with every key of the current layout.
    EXPECT_EQ(dm->Batch_.indexCount(), layout::RemBatch::KeyCount);
    EXPECT_EQ(tables->nextSequenceNumber(), 3);
    closeTables();
    // The rebuild kept both records.
    EXPECT_EQ(readRecords(trin).size(), 2u);
    EXPECT_EQ(filesIn(dataDir), (QStringList{QStringLiteral("DescAB.rm"), QStringLiteral("TrinAB.rm")}))
        << "no rebuilt file is left beside the batch";
}

TEST_F(ConnectTest, StrayDescriptionFileIsReplacedByTheEmptyTemplate)
{
    // A batch with two transactions whose description lines stay once the transaction file is
    // removed.
    makeBatchWith(2);
    QFile::remove(trin);
    ASSERT_EQ(readRecords(desc).size(), 2u);
    prompts.answer(BtnYes);
    EXPECT_EQ(connect(), ConnectResult::Connected);
    EXPECT_EQ(prompts.texts(), QStringList{kCreateQuestion});
    // The created batch starts from the empty template, so the two old description lines are gone.
    EXPECT_TRUE(readRecords(desc).empty());
    closeTables();
    EXPECT_EQ(filesIn(dataDir), (QStringList{QStringLiteral("DescAB.rm"), QStringLiteral("TrinAB.rm")}));
}

TEST_F(ConnectTest, StrayDescriptionFileOfOtherCaseIsReplacedWhereItIs)
{
    makeBatch();
    QFile::remove(trin);
    ASSERT_TRUE(QFile::rename(desc, dataDir + QStringLiteral("/descab.RM")));
    prompts.answer(BtnYes);
    EXPECT_EQ(connect(), ConnectResult::Connected);
    closeTables();
    // The existing file is reused under its own spelling. Case-sensitive sorting puts "TrinAB.rm"
    // before "descab.RM".
    EXPECT_EQ(filesIn(dataDir), (QStringList{QStringLiteral("TrinAB.rm"), QStringLiteral("descab.RM")}));
}

TEST_F(ConnectTest, NoEndsTheProgramWithoutCreatingAnything)
{
    // Answering No ends the program and requests termination once. No file is created and the
    // controls are not left disabled.
    prompts.answer(BtnNo);
    EXPECT_EQ(connect(), ConnectResult::EndProgram);
    EXPECT_EQ(prompts.texts(), QStringList{kCreateQuestion});
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(filesIn(dataDir).isEmpty());
    EXPECT_FALSE(dm->Batch_.active());
    EXPECT_FALSE(dm->Batch_.controlsDisabled());
}

struct MissingTemplate {
    const char* name;
    // Only this template is copied into the program folder, so the other one is missing.
    const char* present; // the one template the program folder still holds
};

class MissingTemplateTest : public ConnectTest, public ::testing::WithParamInterface<MissingTemplate> {};

// Whichever template is missing, creation fails after the Yes answer. The user then gets the
// create question followed by the failure error.
TEST_P(MissingTemplateTest, GivesItsMessageAndNoHalfMadeBatch)
{
    const QString program = env->mkdir(QStringLiteral("program-folder"));
    const QString present = QLatin1String(GetParam().present);
    ASSERT_TRUE(QFile::copy(binDir() + QLatin1Char('/') + present, program + QLatin1Char('/') + present));
    // Pointing the program directory at the new folder makes the templates be looked for there.
    shellState().ProgramDir = program;
    prompts.answer(BtnYes);
    EXPECT_EQ(connect(), ConnectResult::EndProgram);
    EXPECT_EQ(prompts.texts(), (QStringList{kCreateQuestion, kCreateFailed}));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(terminations, 1);
    // Neither batch file nor a temporary copy is left behind.
    EXPECT_TRUE(filesIn(dataDir).isEmpty()) << filesIn(dataDir).join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingTemplateTest,
                         ::testing::Values(MissingTemplate{"trin_missing", "Desc.rm"},
                                           MissingTemplate{"desc_missing", "Trin.rm"}),
                         [](const auto& info) { return std::string(info.param.name); });

// When creation cannot start, an existing description file keeps its one record and no transaction
// file appears.
TEST_F(ConnectTest, MissingTemplateLeavesAStrayDescriptionFileAlone)
{
    makeBatchWith(1);
    QFile::remove(trin);
    shellState().ProgramDir = env->mkdir(QStringLiteral("empty-program-folder"));
    prompts.answer(BtnYes);
    EXPECT_EQ(connect(), ConnectResult::EndProgram);
    EXPECT_EQ(readRecords(desc).size(), 1u);
    EXPECT_EQ(filesIn(dataDir), QStringList{QStringLiteral("DescAB.rm")});
}

TEST_F(ConnectTest, ExistingBatchOpensWithTheNextSequenceNumberAndRunsTheSteps)
{
    makeBatchWith(3);
    QStringList order;
    ConnectSteps steps;
    // This step runs while the table's controls are disabled, and it sets up the next sequence
    // number itself.
    steps.setUpBatchList = [&] {
        order << QStringLiteral("list");
        EXPECT_TRUE(dm->Batch_.controlsDisabled());
        tables->setUpNextSequenceNumber();
    };
    steps.putWorkingDate = [&](const QDate& d) { order << QStringLiteral("date ") + d.toString(Qt::ISODate); };
    steps.clearPendingTimer = [&] { order << QStringLiteral("timer"); };
    EXPECT_EQ(connect(steps), ConnectResult::Connected);
    EXPECT_TRUE(prompts.shown().empty());
    // The steps run in the order list, working date, timer.
    EXPECT_EQ(order, (QStringList{QStringLiteral("list"), QStringLiteral("date 2026-03-02"), QStringLiteral("timer")}));
    EXPECT_EQ(tables->nextSequenceNumber(), 4);
    // takeNextSequenceNumber returns the number right-aligned in 8 characters and advances it, so
    // two calls give 4 and then 5.
    EXPECT_EQ(tables->takeNextSequenceNumber(), QStringLiteral("       4"));
    EXPECT_EQ(tables->takeNextSequenceNumber(), QStringLiteral("       5"));
}

TEST_F(ConnectTest, ReadFailureOfTheListEndsTheProgram)
{
    makeBatch();
    ConnectSteps steps;
    // An Abort thrown while the list is set up is treated as a read failure of the batch file.
    steps.setUpBatchList = [] { throw Abort(QStringLiteral("Btrieve status 2")); };
    EXPECT_EQ(connect(steps), ConnectResult::EndProgram);
    // The message names the table, including its ";RES:" suffix, and appends the Abort text after
    // a blank line.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Unable to read from the file ") + dataDir
                          + QStringLiteral("/trinAB.rm;RES:Rembatch.\r\rBtrieve status 2")});
    EXPECT_EQ(terminations, 1);
}

TEST_F(ConnectTest, OtherFailuresNameTheirStepAndTheProgramGoesOn)
{
    makeBatch();
    ConnectSteps steps;
    // A failure in any other step leaves the program running.
    steps.putWorkingDate = [](const QDate&) { throw Abort(QStringLiteral("no date field")); };
    EXPECT_EQ(connect(steps), ConnectResult::NotConnected);
    // The message carries an error code, the Abort text and the support suffix.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Unable to access batch.\r\rError = 8\r\rno date field")
                                           + supportSuffix()});
    EXPECT_EQ(terminations, 0);
    // The disabled controls are enabled again before the result is returned.
    EXPECT_FALSE(dm->Batch_.controlsDisabled());
}

TEST_F(ConnectTest, UnreadableBatchFileReportsTheOpenAndEndsTheProgram)
{
    makeBatch();
    QFile f(trin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the record file with plain text, so the open fails.
    f.write("this is no record file");
    f.close();
    EXPECT_EQ(connect(), ConnectResult::EndProgram);
    // Two messages follow: the failed open, then the failed read.
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("Unable to open the file ") + dataDir
                                              + QStringLiteral("/trinAB.rm;RES:Rembatch.\r\r")));
    EXPECT_TRUE(prompts.texts()[1].startsWith(QStringLiteral("Unable to read from the file ")));
    EXPECT_EQ(terminations, 1);
    // Nothing was written into the damaged file.
    QFile check(trin);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // The damaged file was only read, never written.
    EXPECT_EQ(check.readAll(), QByteArray("this is no record file"));
}

// ---------------------------------------------------------------------------------------
// Table operations

TEST_F(BatchTest, OpenKeepsAGivenNameAndCloseClearsIt)
{
    makeBatch();
    // A name set before opening is kept, together with its ";RES:" suffix.
    dm->Batch_.setTableName(trin + QStringLiteral(";RES:Rembatch"));
    tables->OpenBatchTable();
    EXPECT_EQ(dm->Batch_.tableName(), trin + QStringLiteral(";RES:Rembatch"));
    tables->OpenBatchTable(); // already open: nothing happens
    tables->CloseBatchTable();
    EXPECT_FALSE(dm->Batch_.active());
    // Closing clears the name, so the next open builds the default name from the data directory
    // and workstation.
    EXPECT_TRUE(dm->Batch_.tableName().isEmpty());
    tables->OpenBatchTable();
    EXPECT_EQ(dm->Batch_.tableName(), dataDir + QStringLiteral("/trinAB.rm;RES:Rembatch"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BatchTest, WorkTablesOpenWithTheGivenNamesOnIndexZero)
{
    makeBatchWith(2);
    // Work tables take the names given to them rather than the default ones.
    tables->OpenWorkTable(trin + QStringLiteral(";RES:Rembatch"));
    tables->OpenWorkDescTable(desc + QStringLiteral(";RES:RembatchD"));
    EXPECT_TRUE(dm->Batch2_.active());
    EXPECT_EQ(dm->Batch2_.recordCount(), 2);
    // The work description table opens on index "0", not on the "1" the main description table
    // uses.
    EXPECT_EQ(dm->BatchDesc2_.indexName(), QStringLiteral("0"));
    tables->CloseWorkTable();
    tables->CloseWorkDescTable();
    EXPECT_FALSE(dm->Batch2_.active());
    EXPECT_TRUE(dm->BatchDesc2_.tableName().isEmpty());
}

TEST_F(BatchTest, OpenFailureShowsTheTableNameAndReturns)
{
    // No batch exists here, so the open fails. It reports the failure with the full table name and
    // returns without throwing.
    tables->OpenDescTable();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("Unable to open the file ") + dataDir
                                              + QStringLiteral("/descAB.rm;RES:RembatchD.\r\r")));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_FALSE(dm->BatchDesc_.active());
}

// A leftover that never got a sequence number must not restart the numbering at 1.
TEST_F(BatchTest, NextSequenceNumberFollowsTheHighestNumber)
{
    makeBatch();
    QByteArray leftover = transactionRecord(1, "F", " ", 0.0);
    layout::setFieldText(leftover, layout::RemBatch::StringTransDate, QStringLiteral("-1"));
    // A leftover with no sequence number must be skipped, not counted.
    layout::setFieldText(leftover, layout::RemBatch::SequenceNumber, QString());
    insertRecords(trin, {transactionRecord(7, "F", " ", 1.0), transactionRecord(12, "F", " ", 1.0), leftover});
    openTables();
    tables->setUpNextSequenceNumber();
    // The highest existing number is 12, so the next one is 13.
    EXPECT_EQ(tables->nextSequenceNumber(), 13);
}

// ---------------------------------------------------------------------------------------
// Repair

class RepairTest : public BatchTest {
protected:
    // A rejected batch starts with a header record: a transaction record with no sequence number
    // and these two marker texts.
    static QByteArray rejectedHeader()
    {
        QByteArray r = transactionRecord(0, "F", " ", 0.0, QStringLiteral("ABCDEF."), QStringLiteral("RM- REJ"));
        layout::setFieldText(r, layout::RemBatch::SequenceNumber, QString());
        return r;
    }
    // This puts a record in the state the repair finds it in. It gets a six-digit text date,
    // dashes in Unassigned2 and a zeroed binary date.
    static QByteArray withDate(QByteArray r, const QString& fileDate)
    {
        layout::setFieldText(r, layout::RemBatch::StringTransDate, fileDate);
        layout::setFieldText(r, layout::RemBatch::Unassigned2, QStringLiteral("-------"));
        r.replace(layout::RemBatch::TransactionDate.offset(), 4, QByteArray(4, '\0'));
        return r;
    }
};

TEST_F(RepairTest, LeftoverFirstRecordIsDeletedOnTheFirstRefreshOnly)
{
    makeBatch();
    QByteArray leftover = transactionRecord(1, "F", " ", 0.0);
    layout::setFieldText(leftover, layout::RemBatch::StringTransDate, QStringLiteral("-1"));
    // The "-1" record comes first, followed by a real transaction numbered 2.
    insertRecords(trin, {leftover, transactionRecord(2, "F", " ", 5.0)});
    openTables();
    EXPECT_TRUE(tables->repairPending());
    // The repair deletes the "-1" record and still reports true, with no prompt.
    EXPECT_TRUE(tables->repairOnFirstRefresh());
    EXPECT_EQ(sequenceNumbers(), QStringList{QStringLiteral("2")});
    // Not again in the same run.
    insertRecords(trin, {leftover});
    dm->Batch_.close();
    dm->Batch_.open();
    EXPECT_TRUE(tables->repairOnFirstRefresh());
    EXPECT_EQ(sequenceNumbers().size(), 2);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RepairTest, NoRepairOnceATransactionWasTakenIntoEditing)
{
    makeBatch();
    QByteArray leftover = transactionRecord(1, "F", " ", 0.0);
    layout::setFieldText(leftover, layout::RemBatch::StringTransDate, QStringLiteral("-1"));
    insertRecords(trin, {leftover});
    openTables();
    // Once editing has started, the repair does nothing and the leftover stays.
    tables->noteEditingStarted();
    EXPECT_TRUE(tables->repairOnFirstRefresh());
    EXPECT_EQ(readRecords(trin).size(), 1u);
}

TEST_F(RepairTest, RejectedBatchLosesItsHeaderAndGetsItsDatesRebuilt)
{
    makeBatch();
    // One header and two dated transactions: a fee and a cost.
    insertRecords(trin, {rejectedHeader(), withDate(transactionRecord(1, "F", " ", 10.0), QStringLiteral("450325")),
                         withDate(transactionRecord(2, "C", "D", 20.0), QStringLiteral("000229"))});
    insertRecords(desc, {descRecord(QStringLiteral("       1"), QStringLiteral("0"), QStringLiteral("kept"))});
    openTables();
    EXPECT_TRUE(tables->RepairBatch());
    EXPECT_TRUE(prompts.shown().empty());
    const auto records = readRecords(trin);
    ASSERT_EQ(records.size(), 2u);
    // The text dates "450325" and "000229" are rebuilt as 2025-03-25 and 1980-02-29.
    const QDate expected[] = {QDate(2025, 3, 25), QDate(1980, 2, 29)};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(recordDate(records[i], layout::RemBatch::TransactionDate), expected[i]) << i;
        // Rebuilt records have pluses in place of the dashes.
        EXPECT_EQ(layout::fieldText(records[i], layout::RemBatch::Unassigned2), QStringLiteral("+++++++"));
        EXPECT_EQ(layout::fieldTrimmed(records[i], layout::RemBatch::SequenceNumber), QString::number(i + 1));
    }
    // Description lines are not touched by the repair.
    EXPECT_EQ(readRecords(desc).size(), 1u);
}

TEST_F(RepairTest, OrdinaryBatchIsLeftAlone)
{
    makeBatchWith(2);
    const auto before = readRecords(trin);
    openTables();
    EXPECT_TRUE(tables->RepairBatch());
    // A batch without the header is not written at all.
    EXPECT_EQ(readRecords(trin), before);
}

TEST_F(RepairTest, DamagedRejectedBatchIsReportedUnchangedAndEndsTheProgram)
{
    makeBatch();
    insertRecords(trin, {rejectedHeader(), withDate(transactionRecord(1, "F", " ", 10.0), QStringLiteral("450325")),
                         withDate(transactionRecord(2, "F", " ", 20.0), QStringLiteral("45xx25"))});
    const auto before = readRecords(trin);
    openTables();
    // The repair returns false and requests termination once.
    EXPECT_FALSE(tables->RepairBatch());
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("The files ") + trin + QStringLiteral(" and ") + desc
                          + QStringLiteral(" are damaged beyond Quorvel's ability to repair them. Please delete them. "
                                           "If you have a backup, then restore these two files. Otherwise, the "
                                           "transactions in the batch have been lost.")});
    // Even the first record, whose date was valid, is unchanged, so nothing is written when any
    // record fails.
    EXPECT_EQ(readRecords(trin), before);
}

// ---------------------------------------------------------------------------------------
// Erase

class EraseTest : public BatchTest {
protected:
    void SetUp() override
    {
        // Transaction 2's time segment is added after the three transactions. Both tables are left
        // in insert state, as in data entry.
        BatchTest::SetUp();
        makeBatchWith(3);
        // A time segment of transaction 2 (key "002"), 9:15 to 9:45 AM.
        const auto segment = segments::segmentFields(2, QStringLiteral("393"), QStringLiteral("3B1"), 1);
        insertRecords(desc, {descRecord(segment->sequenceNumber, segment->suffix, segment->description)});
        openTables();
        dm->BatchDesc_.insert();
        dm->Batch_.insert();
    }

    // This stands in for the erase dialog. It counts how often it is asked and returns a fixed OK
    // flag and typed text.
    std::function<EraseConfirmation()> answer(bool ok, const char* text)
    {
        return [this, ok, text] {
            ++confirmations;
            return EraseConfirmation{ok, QLatin1String(text)};
        };
    }
    int confirmations = 0;
};

TEST_F(EraseTest, ErasesEveryTransactionWithItsLinesOnOkAndErase)
{
    // OK with the exact text "ERASE" erases the batch.
    EXPECT_TRUE(tables->EraseBatch(answer(true, "ERASE")));
    EXPECT_EQ(confirmations, 1);
    EXPECT_TRUE(prompts.shown().empty());
    // Every record in both files is removed, including the segment line.
    EXPECT_TRUE(readRecords(trin).empty());
    EXPECT_TRUE(readRecords(desc).empty());
    EXPECT_FALSE(dm->Batch_.controlsDisabled());
    // The files themselves stay in place, now empty.
    EXPECT_TRUE(QFileInfo::exists(trin));
    EXPECT_TRUE(QFileInfo::exists(desc));
}

struct Refusal {
    const char* name;
    bool ok;
    const char* text;
    // An empty string means no message is expected.
    const char* message; // "" when none
};

class EraseRefusedTest : public EraseTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(EraseRefusedTest, LeavesTheBatchUntouched)
{
    const Refusal& r = GetParam();
    const auto before = readRecords(trin);
    const auto linesBefore = readRecords(desc);
    EXPECT_FALSE(tables->EraseBatch(answer(r.ok, r.text)));
    // A first character of zero marks the empty message.
    if (*r.message) {
        EXPECT_EQ(prompts.texts(), QStringList{QLatin1String(r.message)});
    } else {
        EXPECT_TRUE(prompts.shown().empty());
    }
    EXPECT_EQ(readRecords(trin), before);
    EXPECT_EQ(readRecords(desc), linesBefore);
    // A refused erase leaves the entry record in insert state.
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
}

INSTANTIATE_TEST_SUITE_P(Cases, EraseRefusedTest,
                         ::testing::Values(Refusal{"cancel", false, "ERASE", ""},
                                           Refusal{"ok_lower_case", true, "erase", "Your batch will not be erased."},
                                           Refusal{"ok_empty", true, "", "Your batch will not be erased."},
                                           Refusal{"ok_partial", true, "ERAS", "Your batch will not be erased."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EraseTest, EmptyBatchIsReportedWithoutAsking)
{
    // The first erase empties the batch so the second call finds it empty.
    ASSERT_TRUE(tables->EraseBatch(answer(true, "ERASE")));
    prompts.clear();
    EXPECT_TRUE(tables->EraseBatch(answer(true, "ERASE")));
    // The count is still 1, so the empty batch was reported without asking.
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Batch is empty!")});
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
}

TEST_F(EraseTest, DiagnosticModeSaysWhatComes)
{
    // In diagnostic mode a message is shown before disabling the controls and before the delete.
    tables->setDiagnostics(true);
    EXPECT_TRUE(tables->EraseBatch(answer(true, "ERASE")));
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("About to execute DisableControls"),
                                            QStringLiteral("About to execute Delete")}));
}

TEST_F(EraseTest, DatabaseErrorRaisesTheEraseAbort)
{
    // The batch file disappears under the open table's feet: the deletes fail.
    FaultyEngine faulty;
    // The table is closed and reopened so it uses the failing engine.
    dm->Batch_.cancel();
    dm->Batch_.close();
    dm->Batch_.setEngine(&faulty);
    dm->Batch_.open();
    // Removing a record now fails with this status.
    faulty.failRemove = 80;
    try {
        tables->EraseBatch(answer(true, "ERASE"));
        FAIL() << "no abort";
    } catch (const Abort& e) {
        // The engine failure is rethrown as an Abort with the erase message and the support line.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("There was an error while attempting to erase your batch.\r")));
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\rPlease contact NVX, Inc. for assistance.")));
    }
    // The controls are enabled again after the failure, and all three records remain.
    EXPECT_FALSE(dm->Batch_.controlsDisabled());
    EXPECT_EQ(readRecords(trin).size(), 3u);
    dm->Batch_.close();
    // The normal engine is restored so teardown does not use the failing one.
    dm->Batch_.setEngine(nullptr);
}

} // namespace
