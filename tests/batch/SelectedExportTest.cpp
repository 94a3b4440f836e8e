// The export of selected transactions around the export: the batch reduced to two of ten
// transactions with their description lines, each failure of the preparation leaving the
// batch whole with its error code, the cleanup after the second copy fails, and the whole
// batch put back after an export that did not take place (by copy, record by record, or
// the repair steps when neither works).
#include "BatchTestSupport.h"

#include "batch/SelectedExport.h"
#include "data/BatchLayouts.h"
#include "data/RecordFileOps.h"

#include <QDir>
#include <functional>

namespace qvw::test {
namespace {

using namespace layout;

// The closing sentence appended to each failure message of the export; "\r\r" separates the
// paragraphs of a message.
const QString kSuffix = QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");

// A record manager whose file copies fail when the target's name matches.
class CopyFailEngine final : public PassThroughEngine {
public:
    std::function<bool(const QString& from, const QString& to)> fails;
    int copy(const std::string& from, const std::string& to, bool replace) override
    {
        if (fails && fails(QString::fromStdString(from), QString::fromStdString(to)))
            return recman::IoError;
        return PassThroughEngine::copy(from, to, replace);
    }
};

// A record manager whose opens fail for the files a test names.
class OpenFailEngine final : public PassThroughEngine {
public:
    std::function<bool(const QString& path)> fails;
    int open(const std::string& path, std::unique_ptr<recman::RecordFile>& out) override
    {
        if (fails && fails(QString::fromStdString(path)))
            return recman::FileNotFound;
        return PassThroughEngine::open(path, out);
    }
};

// The fixture holds ten fees with amounts 100 × i and fifteen description lines in all: ten first
// lines plus a second line for each even number. The exporter is built only after the tables are
// open.
class SelectedExportTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        // Ten fees; the even ones have a second description line.
        makeBatch();
        std::vector<QByteArray> records, lines;
        for (int i = 1; i <= 10; ++i) {
            records.push_back(transactionRecord(i, "F", " ", 100.0 * i));
            const QString number = QString::number(i).rightJustified(8);
            lines.push_back(descRecord(number, QStringLiteral("0"), QStringLiteral("Work number %1").arg(i)));
            if (i % 2 == 0)
                lines.push_back(descRecord(number, QStringLiteral("1"), QStringLiteral("more on %1").arg(i)));
        }
        insertRecords(trin, records);
        insertRecords(desc, lines);
        openTables();
        exporter = std::make_unique<SelectedExport>(*tables);
    }
    // Both engine hooks are put back to the default before the exporter goes, so no later test
    // uses an engine object from this one.
    void TearDown() override
    {
        setRecordFileOpsEngine(nullptr);
        SelectedExport::setEngine(nullptr);
        exporter.reset();
        BatchTest::TearDown();
    }

    // Sequence numbers (trimmed) of a transaction file, in file order.
    static QStringList numbersIn(const QString& path)
    {
        QStringList out;
        for (const auto& r : readRecords(path))
            out << fieldTrimmed(r, RemBatch::SequenceNumber);
        return out;
    }
    // "number/suffix text" of a descriptions file, by number and suffix.
    static QStringList linesIn(const QString& path)
    {
        QStringList out;
        for (const auto& r : readRecords(path, 1))
            out << fieldTrimmed(r, RemBatchD::SequenceNumber) + QLatin1Char('/')
                       + fieldTrimmed(r, RemBatchD::SequenceSuffix) + QLatin1Char(' ')
                       + fieldTrimmed(r, RemBatchD::Description);
        return out;
    }
    static QStringList oneToTen()
    {
        QStringList all;
        for (int i = 1; i <= 10; ++i)
            all << QString::number(i);
        return all;
    }
    // The batch holds all ten transactions with their fifteen lines, and the tables are open.
    void expectWholeBatch()
    {
        tables->CloseBatchTable();
        tables->CloseDescTable();
        EXPECT_EQ(numbersIn(trin), oneToTen());
        EXPECT_EQ(linesIn(desc).size(), 15);
        openTables();
    }

    std::unique_ptr<SelectedExport> exporter;
};

TEST_F(SelectedExportTest, TwoOfTenGoToTheBatchWithTheirDescriptions)
{
    // A padded and an unpadded sequence number both select their transaction.
    ASSERT_TRUE(exporter->prepare({QStringLiteral("       4"), QStringLiteral("7")}));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(dm->Batch_.active());
    EXPECT_TRUE(dm->BatchDesc_.active());
    EXPECT_EQ(dm->Batch_.recordCount(), 2);
    tables->CloseBatchTable();
    tables->CloseDescTable();

    EXPECT_EQ(numbersIn(trin), (QStringList{QStringLiteral("4"), QStringLiteral("7")}));
    EXPECT_EQ(linesIn(desc), (QStringList{QStringLiteral("4/0 Work number 4"), QStringLiteral("4/1 more on 4"),
                                          QStringLiteral("7/0 Work number 7")}));
    EXPECT_EQ(numbersIn(exporter->expTrin()), numbersIn(trin));
    EXPECT_EQ(numbersIn(exporter->hldTrin()),
              (QStringList{"1", "2", "3", "5", "6", "8", "9", "10"}));
    // Twelve held lines are the fifteen less transaction 4's two and transaction 7's one.
    EXPECT_EQ(linesIn(exporter->hldDesc()).size(), 12);
    EXPECT_FALSE(linesIn(exporter->hldDesc()).join(QLatin1Char(',')).contains(QLatin1String("number 4")));
    EXPECT_EQ(numbersIn(exporter->allTrin()), oneToTen());
    EXPECT_EQ(linesIn(exporter->allDesc()).size(), 15);
    // The work files are spelled as the batch's others.
    EXPECT_TRUE(QFileInfo::exists(dataDir + QStringLiteral("/TrinAB.EXP")));
    EXPECT_TRUE(QFileInfo::exists(dataDir + QStringLiteral("/descAB.HLD")));
    EXPECT_TRUE(QFileInfo::exists(dataDir + QStringLiteral("/DescAB.All")));
}

// Error codes 1 and 2 come from the backup copies into .All, and 7 from copying the selection over
// the batch's transaction file. In each case the stored recovery text adds that no recovery is
// needed.
TEST_F(SelectedExportTest, EachFailureOfTheCopiesAndClonesLeavesTheBatchWhole)
{
    const struct {
        const char* name;
        const char* failingTarget; // the copy into a file of this name fails
        QString text;
    } cases[] = {
        {"transactions to .All", "TrinAB.All",
         QStringLiteral("Unable to make backup copies before proceeding with this operation.\r\rError code = 1") + kSuffix},
        {"descriptions to .All", "DescAB.All",
         QStringLiteral("Unable to make backup copies before proceeding with this operation.\r\rError code = 2") + kSuffix},
        {"selection over the transactions", "TrinAB.rm",
         QStringLiteral("Unable to proceed with partial export operation (copy failed).\r\rError code = 7\r\r"
                        "Retrying this operation may be successful. You may continue to access your batch.")
             + kSuffix},
    };
    for (const auto& c : cases) {
        prompts.clear();
        CopyFailEngine engine;
        const QString target = QLatin1String(c.failingTarget);
        // Only the file name of the target is compared, so the folder of the path does not matter.
        engine.fails = [target](const QString&, const QString& to) { return QFileInfo(to).fileName() == target; };
        setRecordFileOpsEngine(&engine);
        EXPECT_FALSE(exporter->prepare({QStringLiteral("4"), QStringLiteral("7")})) << c.name;
        setRecordFileOpsEngine(nullptr);
        EXPECT_EQ(prompts.texts(), QStringList{c.text}) << c.name;
        EXPECT_TRUE(stored(QStringLiteral("LastBackup")).endsWith(c.text + QStringLiteral("\rNo recovery is necessary.")))
            << c.name;
        // This reopens the tables, so the next case starts from an open, whole batch.
        expectWholeBatch();
    }
}

TEST_F(SelectedExportTest, AFailedCloneLeavesTheBatchWhole)
{
    // A folder where the clone of the held transactions belongs.
    QDir(dataDir).mkdir(QStringLiteral("TrinAB.HLD"));
    EXPECT_FALSE(exporter->prepare({QStringLiteral("4")}));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Unable to make backup copies (cloning) before proceeding with this "
                                         "operation.\r\rError code = 4")
                          + kSuffix});
    expectWholeBatch();
}

TEST_F(SelectedExportTest, EachFailureOfTheRecordWorkLeavesTheBatchWhole)
{
    // Codes 11 and 15 come from failed opens of the batch and of a work file. Code 22 comes when
    // the first insert fails, which is a transaction. Code 24 comes when the second insert fails,
    // which is a description line.
    const struct {
        const char* name;
        const char* failingOpen; // opening a file of this name fails; empty: none
        int failFromInsert;      // the insert (from 1) that fails; 0: none
        QString text;
    } cases[] = {
        {"opening the batch", "TrinAB.rm", 0,
         QStringLiteral("Unable to open a temporary file necessary to implement this operation.\r\rError code = 11")},
        {"opening a work file", "descAB.EXP", 0,
         QStringLiteral("Unable to open a temporary file necessary to implement this operation.\r\rError code = 15")},
        {"writing a transaction", "", 1, QStringLiteral("Unable to process a transaction for export.\r\rError code = 22")},
        {"writing a description", "", 2,
         QStringLiteral("Unable to process a transaction description for export.\r\rError code = 24")},
    };
    for (const auto& c : cases) {
        prompts.clear();
        FaultyEngine faulty;
        OpenFailEngine opens;
        const QString name = QLatin1String(c.failingOpen);
        // An empty name never matches, so the open-failure cases alone make opens fail.
        opens.fails = [name](const QString& path) { return !name.isEmpty() && QFileInfo(path).fileName() == name; };
        // Only one of the two engines is installed for a case: the failing inserts or the failing
        // opens.
        if (c.failFromInsert) {
            faulty.failInsert = recman::DiskFull;
            faulty.failFromInsert = c.failFromInsert;
            SelectedExport::setEngine(&faulty);
        } else {
            SelectedExport::setEngine(&opens);
        }
        EXPECT_FALSE(exporter->prepare({QStringLiteral("1"), QStringLiteral("2")})) << c.name;
        SelectedExport::setEngine(nullptr);
        EXPECT_EQ(prompts.texts(), QStringList{c.text + kSuffix}) << c.name;
        expectWholeBatch();
    }
}

TEST_F(SelectedExportTest, TheSecondCopyFailingPutsTheTransactionsBack)
{
    CopyFailEngine engine;
    // The transaction copy succeeds and the description copy over DescAB.rm fails. That gives code
    // 8, then a cleanup that puts the transactions back and reports success in a second prompt.
    engine.fails = [](const QString&, const QString& to) { return QFileInfo(to).fileName() == QLatin1String("DescAB.rm"); };
    setRecordFileOpsEngine(&engine);
    EXPECT_FALSE(exporter->prepare({QStringLiteral("4")}));
    setRecordFileOpsEngine(nullptr);
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts()[0],
              QStringLiteral("Unable to proceed with partial export operation (copy failed).\r\rError code = 8\r\r"
                             "Upon exiting this message, Quorvel will implement some necessary cleanup. You will "
                             "immediately be notified if the cleanup was successful or how to proceed if it was not."));
    EXPECT_EQ(prompts.texts()[1], QStringLiteral("The cleanup operation was successful. It is suggested that you retry "
                                                 "this operation later.  You may continue to access your batch."));
    expectWholeBatch();
}

TEST_F(SelectedExportTest, AFailedCleanupSaysWhichFileToCopy)
{
    CopyFailEngine engine;
    // The selection's descriptions cannot replace the batch's, nor can the copy back.
    engine.fails = [](const QString& from, const QString& to) {
        return QFileInfo(to).fileName() == QLatin1String("DescAB.rm")
               || QFileInfo(from).fileName() == QLatin1String("TrinAB.All");
    };
    setRecordFileOpsEngine(&engine);
    EXPECT_FALSE(exporter->prepare({QStringLiteral("4")}));
    setRecordFileOpsEngine(nullptr);
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.shown()[1].kind, MsgKind::Warning);
    EXPECT_TRUE(prompts.texts()[1].contains(QStringLiteral("Copy the file ") + dataDir + QStringLiteral("/TrinAB.All to ")
                                            + trin + QStringLiteral(".")))
        << prompts.texts()[1].toStdString();
    EXPECT_TRUE(dm->Batch_.active());
}

TEST_F(SelectedExportTest, ACancelledExportGetsAllTenTransactionsBack)
{
    ASSERT_TRUE(exporter->prepare({QStringLiteral("4"), QStringLiteral("7")}));
    // After a successful prepare, copying the .All files back restores all ten transactions
    // without a prompt.
    EXPECT_EQ(exporter->restoreWholeBatch(), SelectedExport::Restore::Restored);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(dm->Batch_.recordCount(), 10);
    expectWholeBatch();
}

TEST_F(SelectedExportTest, WhenTheCopiesBackFailTheRecordsAreCopiedOneByOne)
{
    ASSERT_TRUE(exporter->prepare({QStringLiteral("4"), QStringLiteral("7")}));
    CopyFailEngine engine;
    // Every file copy fails, so the restore falls back to copying record by record, reported as
    // Refilled.
    engine.fails = [](const QString&, const QString&) { return true; };
    setRecordFileOpsEngine(&engine);
    EXPECT_EQ(exporter->restoreWholeBatch(), SelectedExport::Restore::Refilled);
    setRecordFileOpsEngine(nullptr);
    EXPECT_TRUE(prompts.shown().empty());
    tables->CloseBatchTable();
    tables->CloseDescTable();
    QStringList sorted = numbersIn(trin);
    // Record-by-record refilling need not keep the file order, so the numbers are sorted as
    // integers; as text, "10" would sort before "2".
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(sorted, oneToTen());
    EXPECT_EQ(linesIn(desc).size(), 15);
    openTables();
}

TEST_F(SelectedExportTest, WhenNothingWorksTheRepairStepsAreShown)
{
    ASSERT_TRUE(exporter->prepare({QStringLiteral("4"), QStringLiteral("7")}));
    CopyFailEngine copies;
    copies.fails = [](const QString&, const QString&) { return true; };
    OpenFailEngine opens;
    opens.fails = [](const QString&) { return true; };
    setRecordFileOpsEngine(&copies);
    SelectedExport::setEngine(&opens);
    // With copies and opens both failing, the restore gives up as Corrupted and shows a single
    // error prompt.
    EXPECT_EQ(exporter->restoreWholeBatch(), SelectedExport::Restore::Corrupted);
    setRecordFileOpsEngine(nullptr);
    SelectedExport::setEngine(nullptr);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Error);
    const QString text = prompts.texts()[0];
    EXPECT_TRUE(text.contains(QStringLiteral("YOUR BATCH IS CORRUPTED")));
    // The same repair steps are stored as the last backup text.
    EXPECT_TRUE(stored(QStringLiteral("LastBackup")).endsWith(text)) << "Batch Recovery Information shows the steps";
    EXPECT_TRUE(text.contains(QStringLiteral("2) Rename the file ") + dataDir + QStringLiteral("/TrinAB.All as ") + trin))
        << text.toStdString();
    EXPECT_TRUE(dm->Batch_.active()) << "the tables are open again";
}

} // namespace
} // namespace qvw::test
