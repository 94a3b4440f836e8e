// Backups of the batch: numbering, the one-time move, crash safety of a pair, restoring a
// pair over the batch, the recovery information and the old-file deletion.
#include "BatchTestSupport.h"
#include "PassThroughEngine.h"

#include "batch/BatchBackup.h"
#include "data/RecordFileOps.h"
#include "recman/RecordManager.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

// Fails the n-th file operation (copy or move) with a status, passing the others on.
class BackupFaultEngine final : public PassThroughEngine {
public:
    int failAt = 0;     // 1-based count of copy/move calls; 0 never
    int status = recman::DiskFull;
    // One counter for copies and moves together, incremented before the check, so failAt = 3 fails
    // the third file operation of either kind; the failing call never reaches the real engine, so
    // nothing changes on disk.
    int calls = 0;
    int copy(const std::string& from, const std::string& to, bool replace) override
    {
        return ++calls == failAt ? status : PassThroughEngine::copy(from, to, replace);
    }
    int move(const std::string& from, const std::string& to, bool replace) override
    {
        return ++calls == failAt ? status : PassThroughEngine::move(from, to, replace);
    }
};

// Fixture: backups go to RMBACKUP under the data directory, and the clock is fixed at 17:00 on 2
// March 2026 so the stored date and the hint text are known; hint keeps the last text passed to
// the hint callback.
class BatchBackupTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        backupDir = dataDir + QStringLiteral("/RMBACKUP");
        fakeClock.setNow(QDateTime(QDate(2026, 3, 2), QTime(17, 0)));
        backup = std::make_unique<BatchBackup>(*tables);
        backup->setHintChanged([this](const QString& h) { hint = h; });
    }
    void TearDown() override
    {
        // Detaches any fault engine first, so a failed assertion cannot leave later tests on it.
        setRecordFileOpsEngine(nullptr);
        backup.reset();
        BatchTest::TearDown();
    }

    void touch(const QString& path)
    {
        // Creates an empty file, or truncates an existing one; used where only the file name
        // matters, since such a file is not a record file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    // A real backup pair `n` of `records` transactions in `folder`.
    void makePair(const QString& folder, int n, int records)
    {
        const QString t = folder + QStringLiteral("/trinAB.") + backup::suffix(n);
        const QString d = folder + QStringLiteral("/descAB.") + backup::suffix(n);
        // Trin.rm and Desc.rm in binDir are copied as the starting files, then filled with
        // records.
        ASSERT_EQ(copyRecordFile(binDir() + QStringLiteral("/Trin.rm"), t, true), 0);
        ASSERT_EQ(copyRecordFile(binDir() + QStringLiteral("/Desc.rm"), d, true), 0);
        std::vector<QByteArray> rs, ls;
        for (int i = 1; i <= records; ++i) {
            rs.push_back(transactionRecord(i, "F", " ", 10.0 * i));
            // Description keys are the record numbers right-justified to eight characters, e.g. 1
            // becomes "       1".
            ls.push_back(descRecord(QString::number(i).rightJustified(8), QStringLiteral("0"), QStringLiteral("Old")));
        }
        insertRecords(t, rs);
        insertRecords(d, ls);
    }
    // Plain file names, sorted by name, so lists can be compared directly.
    QStringList backupFolderFiles() const { return QDir(backupDir).entryList(QDir::Files, QDir::Name); }
    // The data directory's files, without what the record manager keeps beside an open file.
    QStringList dataFiles() const
    {
        QStringList out;
        for (const QString& name : QDir(dataDir).entryList(QDir::Files, QDir::Name))
            if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")))
                out << name;
        return out;
    }

    QString backupDir;
    QString hint;
    std::unique_ptr<BatchBackup> backup;
};

TEST_F(BatchBackupTest, AnEmptyBatchIsNotBackedUp)
{
    makeBatch();
    openTables();
    EXPECT_EQ(backup->BackupBitBtnClick(), BatchBackup::Result::Empty);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Nothing to do. There are no records in the batch.")});
    // An empty batch does not even create the backup folder.
    EXPECT_FALSE(QFileInfo::exists(backupDir));
    EXPECT_TRUE(dm->Batch_.active());
}

TEST_F(BatchBackupTest, TheFirstBackupMakesTheFolderAndPairOne)
{
    makeBatchWith(3);
    openTables();
    ASSERT_EQ(backup->BackupBitBtnClick(), BatchBackup::Result::Done);

    EXPECT_EQ(backupFolderFiles(), (QStringList{QStringLiteral("descAB.001"), QStringLiteral("trinAB.001")}));
    EXPECT_EQ(backup::countRecords(backupDir + QStringLiteral("/trinAB.001")), 3);
    EXPECT_EQ(backup::countRecords(backupDir + QStringLiteral("/descAB.001")), 3);
    EXPECT_EQ(prompts.last().text, QStringLiteral("The current batch was backed up successfully:\r\r") + backupDir +
                                       QStringLiteral("/trinAB.001\r\r") + backupDir + QStringLiteral("/descAB.001"));
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
    // Date taken from the fixed clock, as month/day/four-digit year.
    EXPECT_EQ(ReadSetting(QStringLiteral("LastBackupDate")), QStringLiteral("03/02/2026"));
    EXPECT_EQ(hint, QStringLiteral("Last Remote backup:  03/02/2026"));
    // The tables are open again for the entry screen.
    EXPECT_TRUE(dm->Batch_.active());
    EXPECT_TRUE(dm->BatchDesc_.active());
}

// The first free financial copy wins; a descriptions copy alone does not take a number.
TEST_F(BatchBackupTest, NumberingTakesTheFirstFreeFinancialCopy)
{
    struct Case {
        const char* name;
        std::vector<const char*> present;
        int expected;
    };
    // Expected numbers are written in hex because suffixes are three hex digits. Case-insensitive
    // names make TRINAB.001 and TrinAb.002 take 1 and 2, so 3 is free; number 000 is never handed
    // out, and a descriptions copy alone does not occupy a number.
    const Case cases[] = {
        {"empty folder", {}, 0x001},
        {"gap at two", {"trinAB.001", "descAB.001", "trinAB.003", "descAB.003"}, 0x002},
        {"old zero does not count", {"trinAB.000"}, 0x001},
        {"orphan descriptions copy", {"trinAB.001", "descAB.002"}, 0x002},
        {"other case of the name", {"TRINAB.001", "TrinAb.002"}, 0x003},
        {"other workstation", {"trinCD.001"}, 0x001},
        {"hexadecimal after 009", {"trinAB.001", "trinAB.002", "trinAB.003", "trinAB.004", "trinAB.005", "trinAB.006",
                                   "trinAB.007", "trinAB.008", "trinAB.009"}, 0x00A},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder so files of one case cannot affect another.
        const QString folder = env->mkdir(QStringLiteral("n_") + QString::fromLatin1(c.name).replace(' ', '_'));
        for (const char* name : c.present)
            touch(folder + QLatin1Char('/') + QString::fromLatin1(name));
        EXPECT_EQ(backup::firstFreeNumber(folder, QStringLiteral("AB")), c.expected) << c.name;
    }
    // Suffixes are padded to three uppercase hex digits: 0xAB gives "0AB", 0xFFF gives "FFF".
    EXPECT_EQ(backup::suffix(0xFFF), QStringLiteral("FFF"));
    EXPECT_EQ(backup::suffix(0x0AB), QStringLiteral("0AB"));
}

TEST_F(BatchBackupTest, ADeletedBackupsNumberIsTakenAgain)
{
    makeBatchWith(1);
    openTables();
    // Three backups take 001 to 003; with the 002 pair deleted, the next backup fills 002 rather
    // than taking 004.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(backup->BackupBitBtnClick(), BatchBackup::Result::Done);
    ASSERT_EQ(deleteRecordFile(backupDir + QStringLiteral("/trinAB.002")), 0);
    ASSERT_EQ(deleteRecordFile(backupDir + QStringLiteral("/descAB.002")), 0);
    ASSERT_EQ(backup->BackupBitBtnClick(), BatchBackup::Result::Done);
    EXPECT_EQ(backup->lastFinancialCopy(), backupDir + QStringLiteral("/trinAB.002"));
}

TEST_F(BatchBackupTest, WithAllNumbersTakenTheWarningNamesTheDeleteCommand)
{
    makeBatchWith(1);
    QDir().mkpath(backupDir);
    // Takes every number from 001 to FFF (4095 names); 000 is not counted, so none is free.
    for (int n = 1; n <= 0xFFF; ++n)
        touch(backupDir + QStringLiteral("/trinAB.") + backup::suffix(n));
    openTables();
    EXPECT_EQ(backup->BackupBitBtnClick(), BatchBackup::Result::NoFreeNumber);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to backup this batch.\r\rQuorvel Remote for Windows is unable to make a backup copy "
                             "of\rthe current batch until one or more previously saved batches are deleted.\rSelect "
                             "'Delete Old Remote Files' from the File menu."));
    // No descriptions copy is left behind at the last number either.
    EXPECT_FALSE(QFileInfo::exists(backupDir + QStringLiteral("/descAB.FFF")));
    EXPECT_TRUE(dm->Batch_.active());
}

TEST_F(BatchBackupTest, OldBackupsMoveIntoTheFolderKeepingTheirNumbers)
{
    makeBatchWith(2);
    // Pairs 000 to 005 lie in the data directory; they move with their numbers, 000 included, and
    // the new backup takes 006, the first free number after the moved ones.
    for (int n = 0; n <= 5; ++n)
        makePair(dataDir, n, 1);
    int movingShown = 0, restored = 0;
    BackupPanel panel;
    // Counts the panel callbacks: the moving notice is expected once and the texts are restored
    // once.
    panel.showMovingOldBackups = [&] { ++movingShown; };
    panel.restoreTexts = [&] { ++restored; };
    backup->setPanel(panel);
    openTables();
    ASSERT_EQ(backup->BackupBitBtnClick(), BatchBackup::Result::Done);

    QStringList expected;
    for (int n = 0; n <= 6; ++n)
        expected << QStringLiteral("descAB.00%1").arg(n) << QStringLiteral("trinAB.00%1").arg(n);
    expected.sort();
    EXPECT_EQ(backupFolderFiles(), expected);
    // Nothing of the old backups is left in the data directory; the batch stays.
    EXPECT_EQ(dataFiles(),
              (QStringList{QStringLiteral("DescAB.rm"), QStringLiteral("TrinAB.rm")}));
    EXPECT_EQ(backup->lastFinancialCopy(), backupDir + QStringLiteral("/trinAB.006"));
    EXPECT_EQ(movingShown, 1);
    EXPECT_EQ(restored, 1);
}

TEST_F(BatchBackupTest, AFolderThatCannotBeMadeLeavesBackupsInTheDataDirectory)
{
    makeBatchWith(1);
    // A plain file named RMBACKUP blocks the folder, so the backup falls back to the data
    // directory and takes 001 there; the first message joins the path with a backslash.
    touch(dataDir + QStringLiteral("/RMBACKUP")); // a file where the folder should be
    openTables();
    ASSERT_EQ(backup->BackupBitBtnClick(), BatchBackup::Result::Done);
    ASSERT_GE(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.shown()[0].text.startsWith(QStringLiteral("Unable to create the folder ") + dataDir +
                                                   QStringLiteral("\\RMBACKUP.  Quorvel will store")));
    EXPECT_EQ(backup->lastFinancialCopy(), dataDir + QStringLiteral("/trinAB.001"));
}

// A backup stopped at any of its file steps leaves no financial copy (so no pair is
// listed or counted as taken), no temporary file, and the batch as it was.
TEST_F(BatchBackupTest, AnInterruptedBackupLeavesNoPartialPair)
{
    makeBatchWith(2);
    QDir().mkpath(backupDir);
    struct Step {
        const char* name;
        int failAt;
        const char* source;
        const char* target;
    };
    const Step steps[] = {
        {"financial copy", 1, "TrinAB.rm", "trinAB.001"},
        {"descriptions copy", 2, "DescAB.rm", "descAB.001"},
        {"descriptions rename", 3, "DescAB.rm", "descAB.001"},
        {"financial rename", 4, "TrinAB.rm", "trinAB.001"},
    };
    for (const Step& s : steps) {
        BackupFaultEngine faults;
        faults.failAt = s.failAt;
        setRecordFileOpsEngine(&faults);
        prompts.clear();
        // Reopened each round so every step starts from open tables.
        openTables();
        EXPECT_EQ(backup->BackupBitBtnClick(), BatchBackup::Result::Failed) << s.name;
        setRecordFileOpsEngine(nullptr);
        EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to copy ") + dataDir + QLatin1Char('/') +
                                           QString::fromLatin1(s.source) + QStringLiteral(" to ") + backupDir +
                                           QLatin1Char('/') + QString::fromLatin1(s.target) + QLatin1Char('.'))
            << s.name;
        EXPECT_EQ(backupFolderFiles(), QStringList()) << s.name;
        EXPECT_TRUE(dm->Batch_.active()) << s.name;
        EXPECT_EQ(sequenceNumbers(), (QStringList{QStringLiteral("1"), QStringLiteral("2")})) << s.name;
        EXPECT_TRUE(backup::listBackups(backupDir, QStringLiteral("AB")).isEmpty()) << s.name;
    }
    // No backup date is recorded after any of the failures.
    EXPECT_EQ(ReadSetting(QStringLiteral("LastBackupDate")), QString());
}

TEST_F(BatchBackupTest, TheExitBackupReadsTheClosedBatch)
{
    makeBatch();
    // The tables were never opened here; the exit backup works on the closed files.
    EXPECT_EQ(backup->backupAtExit(), BatchBackup::Result::Empty);
    EXPECT_TRUE(prompts.texts().isEmpty()) << "an empty batch at exit is left alone without a word";

    // Tables and data module are destroyed before the files are removed, then rebuilt over a fresh
    // batch of four records without opening the tables.
    tables.reset();
    dm.reset();
    QFile::remove(trin);
    QFile::remove(desc);
    makeBatchWith(4);
    dm = std::make_unique<TQVWDataMod>();
    tables = std::make_unique<BatchTables>(*dm);
    backup = std::make_unique<BatchBackup>(*tables);
    EXPECT_EQ(backup->backupAtExit(), BatchBackup::Result::Done);
    EXPECT_EQ(backup::countRecords(backupDir + QStringLiteral("/trinAB.001")), 4);
    EXPECT_FALSE(dm->Batch_.active()) << "the exit backup leaves the tables closed";
}

TEST_F(BatchBackupTest, ARestoreReplacesTheBatchWithThePair)
{
    makeBatchWith(2);
    QDir().mkpath(backupDir);
    makePair(backupDir, 7, 5);
    openTables();
    // Pair 7 holds five records; they replace the batch's two.
    ASSERT_EQ(backup->restoreBackup(backupDir, 7), BatchBackup::RestoreResult::Restored);
    EXPECT_TRUE(dm->Batch_.active());
    EXPECT_EQ(dm->Batch_.recordCount(), 5);
    EXPECT_EQ(backup::countRecords(desc), 5);
    EXPECT_EQ(dataFiles(),
              (QStringList{QStringLiteral("DescAB.rm"), QStringLiteral("TrinAB.rm")}))
        << "no kept or temporary file is left";
    // The pair itself is still there.
    EXPECT_EQ(backup::countRecords(backupDir + QStringLiteral("/trinAB.007")), 5);
}

TEST_F(BatchBackupTest, ARestoreIsRefusedWhileAnotherStationHasTheBatchOpen)
{
    makeBatchWith(2);
    QDir().mkpath(backupDir);
    makePair(backupDir, 1, 5);
    openTables();
    std::unique_ptr<recman::RecordFile> otherStation;
    // A second handle opened straight through the record manager stands for the other workstation;
    // it is released right after the call, before the checks.
    ASSERT_EQ(recman::engine().open(nativePath(trin), otherStation), 0);
    EXPECT_EQ(backup->restoreBackup(backupDir, 1), BatchBackup::RestoreResult::Failed);
    otherStation.reset();
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("The batch cannot be restored while another workstation has ") + trin +
                  QStringLiteral(" open.  Please try again when it has been closed there."));
    EXPECT_TRUE(dm->Batch_.active());
    EXPECT_EQ(sequenceNumbers(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// Whichever step of a restore fails, the batch is the old one, whole.
TEST_F(BatchBackupTest, AFailedRestoreLeavesTheBatchAsItWas)
{
    makeBatchWith(2);
    QDir().mkpath(backupDir);
    makePair(backupDir, 1, 5);
    // Fails each of the first six copy or move calls of a restore in turn, with a fresh engine and
    // reopened tables every round.
    for (int failAt = 1; failAt <= 6; ++failAt) {
        BackupFaultEngine faults;
        faults.failAt = failAt;
        setRecordFileOpsEngine(&faults);
        openTables();
        EXPECT_EQ(backup->restoreBackup(backupDir, 1), BatchBackup::RestoreResult::Failed) << failAt;
        setRecordFileOpsEngine(nullptr);
        EXPECT_TRUE(dm->Batch_.active()) << failAt;
        EXPECT_EQ(backup::countRecords(trin), 2) << failAt;
        EXPECT_EQ(backup::countRecords(desc), 2) << failAt;
        // Only the two batch files: no kept or temporary file remains.
        EXPECT_EQ(dataFiles().size(), 2) << failAt;
        EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("The batch was not changed."))) << failAt;
    }
}

TEST_F(BatchBackupTest, ARestoreOfAPairWithoutDescriptionsIsRefused)
{
    makeBatchWith(2);
    QDir().mkpath(backupDir);
    makePair(backupDir, 1, 5);
    ASSERT_EQ(deleteRecordFile(backupDir + QStringLiteral("/descAB.001")), 0);
    openTables();
    EXPECT_EQ(backup->restoreBackup(backupDir, 1), BatchBackup::RestoreResult::Failed);
    EXPECT_EQ(backup::countRecords(trin), 2);
    EXPECT_TRUE(dm->Batch_.active());
}

TEST_F(BatchBackupTest, ListingsShowPairsAndOldFiles)
{
    QDir().mkpath(backupDir);
    // Pairs are made out of order; the listing comes back sorted by number.
    makePair(backupDir, 2, 3);
    makePair(backupDir, 1, 1);
    // Listed anyway, with -1 transactions and no descriptions path, since it is not a record file
    // and has no partner.
    touch(backupDir + QStringLiteral("/trinAB.00C")); // not a record file
    const QList<backup::BackupEntry> list = backup::listBackups(backupDir, QStringLiteral("AB"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].number, 1);
    EXPECT_EQ(list[0].transactions, 1);
    EXPECT_EQ(list[1].transactions, 3);
    EXPECT_EQ(list[2].transactions, -1);
    EXPECT_TRUE(list[2].descriptionsPath.isEmpty());

    // The data directory of an older version: the batch and its ".pre" are not listed.
    makeBatch();
    touch(dataDir + QStringLiteral("/trinAB.pre"));
    touch(dataDir + QStringLiteral("/trinAB.rme"));
    touch(dataDir + QStringLiteral("/trinAB.01F"));
    touch(dataDir + QStringLiteral("/trinAB.001.new"));
    // Of these files only trinAB.01F counts as an old backup; the ".pre", ".rme" and ".001.new"
    // names and the batch itself are left out. Each entry starts with the file name and two
    // spaces.
    const QStringList entries = backup::oldFileEntries(dataDir, QStringLiteral("AB"), QStringLiteral("yyyy"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("trinAB.01F  "))) << entries[0].toStdString();
}

TEST_F(BatchBackupTest, DeletingOldBackupsTakesBothFilesOfEachEntry)
{
    QDir().mkpath(backupDir);
    makePair(backupDir, 1, 1);
    makePair(backupDir, 2, 1);
    // An entry is the financial file name followed by its date; deleting it removes the matching
    // descriptions copy too, leaving pair 002.
    EXPECT_TRUE(BatchBackup::deleteOldBackups(backupDir, {QStringLiteral("trinAB.001  03/02/2026 17:00")}));
    EXPECT_EQ(backupFolderFiles(), (QStringList{QStringLiteral("descAB.002"), QStringLiteral("trinAB.002")}));
    EXPECT_EQ(prompts.last().text, QStringLiteral("All selected files were successfully deleted."));

    prompts.clear();
    // An empty selection still reports success.
    EXPECT_TRUE(BatchBackup::deleteOldBackups(backupDir, {}));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("All selected files were successfully deleted.")});
}

TEST_F(BatchBackupTest, RecoveryInformationShowsTheStoredTextOrSaysThereIsNone)
{
    // Called without an instance, before any LastBackup setting is written.
    BatchBackup::BatchRecoveryInformation1Click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("No recovery information is available."));
    WriteSetting(QStringLiteral("LastBackup"), QStringLiteral("Export of 03/02/2026: trinAB.004"));
    BatchBackup::BatchRecoveryInformation1Click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Export of 03/02/2026: trinAB.004"));
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
}

} // namespace
} // namespace qvw::test
