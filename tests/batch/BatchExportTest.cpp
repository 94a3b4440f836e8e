// The batch export: the stage messages, the whole export, the three answers about a
// previous export, appending, a cutoff by date and employee, a selected export, the
// refusal when every backup number is taken, and a lone exported file left by a crash.
#include "BatchTestSupport.h"
#include "DialogScript.h"
#include "ExportTestSupport.h"

#include "batch/BatchBackup.h"
#include "batch/BatchExport.h"
#include "batch/ExportFiles.h"
#include "batch/ExportLog.h"
#include "batch/ExportOptionsU.h"
#include "batch/ExportPanelForm.h"
#include "shell/QVWMsgU.h"
#include "batch/ExportTexts.h"
#include "batch/DestroyU.h"
#include "data/RecordFileOps.h"
#include "PassThroughEngine.h"
#include "data/DateFmtu.h"

#include <QCheckBox>
#include <QSet>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qvw;
using namespace qvw::test;
using namespace qvw::exporttext;

namespace {

// Fixture for the export tests. It builds on the batch fixture's data directory, tables and prompt
// recorder, and adds an export folder and an export context wired to a recording panel and to
// scripted answers. It also keeps a scene that lists which transaction ids belong in the batch, in
// the export and in any previous export, so each test can compare file contents against those
// lists.
class BatchExportTest : public BatchTest {
protected:
    // The base setup must run first because env, tables, dataDir and binDir come from it. The
    // context then holds pointers to the fixture's own tables and panel, so the fixture has to
    // outlive every runExport call.
    void SetUp() override
    {
        BatchTest::SetUp();
        folder = env->mkdir(QStringLiteral("export"));
        ctx.tables = tables.get();
        ctx.panel = &panel;
        // The working date, batch name and batch date are fixed so that the messages and the audit
        // report that include them are the same on every run; the audit test looks for "Name of
        // Batch:  March".
        ctx.workingDate = QDate(2005, 3, 25);
        ctx.batchName = QStringLiteral("March");
        ctx.batchDate = QStringLiteral("03/25/05");
        // The previous-export hook counts how often it is asked and answers with whatever the test
        // put in choice, which is Exit unless changed; tests that expect no previous export check
        // that optionsShown stays 0.
        ctx.hooks.choosePrevious = [this] {
            ++optionsShown;
            return choice;
        };
        // The destroy hook keeps the line it was shown so the overwrite case can compare it. It
        // answers with destroy, which is false by default, so an overwrite without a test's
        // consent ends like exiting.
        ctx.hooks.confirmDestroy = [this](const QString& line) {
            destroyLine = line;
            return destroy;
        };
        // The scene carries the same data, export and program directories that the export itself
        // uses.
        scene.dataDir = dataDir;
        scene.folder = folder;
        scene.programDir = binDir();
    }

    // Writes the transactions as the current batch pair (trin and desc from the base fixture).
    // Their ids become both what the batch holds now and what a whole export should leave in the
    // folder; tests expecting another outcome compare against other scene lists.
    void makeBatch(const std::vector<ExportTx>& txs)
    {
        writeExportPair(binDir(), trin, desc, txs);
        scene.batch = ids(txs);
        scene.exported = ids(txs);
    }
    // Plants a previous export in the folder under the same two file names a new export writes,
    // which is what makes runExport find one and ask choosePrevious.
    void makePrevious(const std::vector<ExportTx>& txs)
    {
        writeExportPair(binDir(), folder + QStringLiteral("/trinAB.rme"), folder + QStringLiteral("/descAB.rme"), txs);
        scene.previous = ids(txs);
    }
    // The default request spans the 10th to the 20th of March with the cutoff equal to the latest
    // date, so a whole export results. The cutoff tests lower cutoffDate.
    ExportRequest request() const
    {
        ExportRequest r;
        r.folder = folder;
        r.earliestDate = QDate(2005, 3, 10);
        r.latestDate = QDate(2005, 3, 20);
        r.cutoffDate = r.latestDate;
        return r;
    }
    // Opens the tables immediately before exporting. Tests that loop close them at the start of
    // each round, so every round begins from the same state.
    ExportResult run(const ExportRequest& r)
    {
        openTables();
        return runExport(ctx, r);
    }
    QStringList batchNow() const { return pairContents(trin, desc).value_or(QStringList{QStringLiteral("<none>")}); }
    // Same as batchNow, for the pair in the export folder.
    QStringList exportNow() const
    {
        return pairContents(folder + QStringLiteral("/trinAB.rme"), folder + QStringLiteral("/descAB.rme"))
            .value_or(QStringList{QStringLiteral("<none>")});
    }

    QString folder;
    // Records which of the four rows were ticked and whether the panel is still visible, for the
    // whole export test to check.
    RecordingExportPanel panel;
    ExportContext ctx;
    ExportScene scene;
    PreviousExportChoice choice = PreviousExportChoice::Exit;
    bool destroy = false;
    int optionsShown = 0;
    QString destroyLine;
};

// ---- the stage table ----------------------------------------------------------------------

struct StageRow {
    const char* name;
    PassKind kind;
    int stage;
    bool workTablesFailed;
    const char* begins; // "" when the stage shows nothing of its own
    bool contact;       // ends with "Please contact NVX, Inc. for assistance."
};

TEST_F(BatchExportTest, EachFailedStageHasItsMessage)
{
    // Stage 4 of the whole pass and stages 3 and 4 of the second cutoff pass produce no message.
    // Only the whole pass's stages 0 to 3 end with the contact line. At stage 2 the first cutoff
    // pass picks its text by workTablesFailed.
    const StageRow rows[] = {
        {"whole 0", PassKind::WholeOrSelected, 0, false, "The batch was not exported because a backup copy could not be made.", true},
        {"whole 1", PassKind::WholeOrSelected, 1, false, "The batch was not exported because it could not be copied to the export folder.", true},
        {"whole 2", PassKind::WholeOrSelected, 2, false, "ERROR                  ERROR                 ERROR\r\rUnable to verify that the batch was exported.", true},
        {"whole 3", PassKind::WholeOrSelected, 3, false, "The batch was copied to the export folder, but a problem\rwas encountered", true},
        {"whole 4", PassKind::WholeOrSelected, 4, false, "", false},
        {"cutoff first 0", PassKind::CutoffFirst, 0, false, "The batch was not exported because a backup copy could not be made.", false},
        {"cutoff first 1", PassKind::CutoffFirst, 1, false, "The batch was not exported because one or more temporary files could not be created.", false},
        {"cutoff first 2 tables", PassKind::CutoffFirst, 2, true, "The batch was not exported because one or more temporary files could not be accessed.", false},
        {"cutoff first 2 moving", PassKind::CutoffFirst, 2, false, "The batch was not exported because records could not be moved to a temporary file.", false},
        {"cutoff second 3", PassKind::CutoffSecond, 3, false, "", false},
        {"cutoff second 4", PassKind::CutoffSecond, 4, false, "", false},
        {"cutoff second 5", PassKind::CutoffSecond, 5, false, "ERROR                                 ERROR                                ERROR\r\rThe transactions you specified were successfully exported", false},
        {"cutoff second 6", PassKind::CutoffSecond, 6, false, "ERROR                                 ERROR                                ERROR\r\rThe transactions you specified were successfully exported", false},
    };
    // The export folder paths come first, then the data files, then their .CLO copies. The
    // distinct /x and /d prefixes let the assertions below see which path lands in which step.
    StagePaths p{QStringLiteral("/x/descAB.rme"), QStringLiteral("/x/trinAB.rme"), QStringLiteral("/d/TrinAB.rm"),
                 QStringLiteral("/d/DescAB.rm"), QStringLiteral("/d/TrinAB.CLO"), QStringLiteral("/d/DescAB.CLO")};
    for (const StageRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row passes 7 as the error code. The contact check also runs for empty messages,
        // and those rows can pass it only with contact false.
        const QString text = stageMessage(row.kind, row.stage, p, 7, row.workTablesFailed);
        // An empty begins string means the message itself must be empty, because every string
        // starts with the empty string and a startsWith check would always pass.
        if (QLatin1String(row.begins).isEmpty())
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        else
            EXPECT_TRUE(text.startsWith(QLatin1String(row.begins))) << text.toStdString();
        EXPECT_EQ(text.endsWith(QLatin1String("\r\rPlease contact NVX, Inc. for assistance.")), row.contact);
    }
    // The verification's steps name both exported files; the second pass's steps name the
    // files to delete and rename, the descriptions only at stage 6, with the error code.
    const QString verify = stageMessage(PassKind::WholeOrSelected, 2, p);
    EXPECT_TRUE(verify.contains(QLatin1String("2)  Delete the files  /x/descAB.rme  and  /x/trinAB.rme  and attempt to export the current batch again.")));
    // Passing the stage number as the error code makes the message's ending checkable as
    // "ErrorCode=5". Stage 6 names only the description files.
    const QString five = stageMessage(PassKind::CutoffSecond, 5, p, 5);
    EXPECT_TRUE(five.contains(QLatin1String("1) Delete the file  /d/TrinAB.rm  if it exists.\r2) Delete the file  /d/DescAB.rm  if it exists.\r3) Rename the file  /d/TrinAB.CLO  to \r          /d/TrinAB.rm.")));
    EXPECT_TRUE(five.endsWith(QLatin1String("batch operations.\rErrorCode=5")));
    const QString six = stageMessage(PassKind::CutoffSecond, 6, p, 6);
    EXPECT_TRUE(six.contains(QLatin1String("1) Delete the file  /d/DescAB.rm  if it exists.\r2) Rename the file  /d/DescAB.CLO  to \r          /d/DescAB.rm.")));
    EXPECT_FALSE(six.contains(QLatin1String("TrinAB")));
    // What is stored for stages 2 and 3 is the recovery step, not the message.
    EXPECT_TRUE(stageRecovery(PassKind::WholeOrSelected, 3, p).endsWith(QLatin1String("ERASE your batch.  It has been successfully exported and is no longer needed.")));
    EXPECT_TRUE(stageRecovery(PassKind::WholeOrSelected, 2, p).startsWith(QLatin1String("Unable to verify that the data files were copied successfully.\rONE OF THE FOLLOWING")));
}

// ---- whole export ----------------------------------------------------------------------------

TEST_F(BatchExportTest, WholeExportCopiesVerifiesAndEmptiesTheBatch)
{
    // Five transactions on the default request with nothing in the folder: a plain whole export
    // with no previous-export question.
    makeBatch(exportTxs(QStringLiteral("S"), 5));
    const ExportResult r = run(request());

    // A logResult of 1 marks a completed export. The other tests expect 0 when the export is
    // refused or declined, and -1 when a stage fails after the copy.
    EXPECT_EQ(r.logResult, 1);
    EXPECT_EQ(exportNow(), scene.exported);
    EXPECT_TRUE(batchNow().isEmpty());
    // With an empty backup directory the first backup number is 001. The backup pair under
    // RMBACKUP holds the batch as it was before it was emptied.
    EXPECT_EQ(lastBackupValue(), QStringLiteral("The last export operation (001) was successful."));
    EXPECT_EQ(pairContents(dataDir + QStringLiteral("/RMBACKUP/trinAB.001"), dataDir + QStringLiteral("/RMBACKUP/descAB.001")),
              scene.batch);
    EXPECT_EQ(prompts.texts(), QStringList{success()});
    // All four panel rows are ticked and the panel is hidden once the export is over.
    EXPECT_EQ(panel.checked, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(ExportLog(dataDir, QStringLiteral("AB")).recordCount(), 3);
    // The tables are open again for the next transaction.
    EXPECT_TRUE(dm->Batch_.active());
    EXPECT_TRUE(dm->BatchDesc_.active());
    EXPECT_EQ(optionsShown, 0);
}

// While the previous-export question is open, LastBackup holds recovery information instead of a
// result: the earlier backup number taken from the old success text, the new number and the backup
// date.
TEST_F(BatchExportTest, RecoveryInformationNamesTheBackupsWhileTheExportRuns)
{
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    // Seeds LastBackup as if backup 00C had succeeded, so the recovery text has a previous number
    // to quote.
    mainKeyWith({{"LastBackup", "The last export operation (00C) was successful."}});
    QStringList seen;
    // Replaces the fixture hook, so optionsShown is not counted here. Answering Exit ends the
    // export after the snapshot is taken.
    ctx.hooks.choosePrevious = [&] {
        seen << lastBackupValue();
        return PreviousExportChoice::Exit;
    };
    makePrevious(exportTxs(QStringLiteral("P"), 1));
    run(request());
    ASSERT_EQ(seen.size(), 1);
    // The expected date is the fake clock's day passed through the same file-date and display
    // conversions, so the test does not depend on the display format.
    EXPECT_EQ(seen.first(), QStringLiteral("(Previous backup was 00C)\rCurrent backup is 001\rBackup made on ") +
                                QVFileDateToDisplayDate(DateToQVFileDate(fakeClock.now().date(), true), true));
}

// ---- the previous export ----------------------------------------------------------------------

struct PreviousRow {
    const char* name;
    PreviousExportChoice choice;
    bool destroy;
    int logResult;
    bool batchEmptied;
    // Names which scene list the export folder must match afterwards; "both" means the previous
    // transactions followed by the batch's.
    const char* exportHolds; // "previous", "batch" or "both"
    const char* lastBox;
};

TEST_F(BatchExportTest, PreviousExportAnswers)
{
    // An overwrite without the DESTROY confirmation ends like exiting: nothing is exported, the
    // batch is kept and the previous export is untouched.
    const PreviousRow rows[] = {
        {"exit", PreviousExportChoice::Exit, false, 0, false, "previous",
         "You have chosen not to export this batch.  It may still be accessed for entry/alter."},
        {"overwrite without DESTROY", PreviousExportChoice::Overwrite, false, 0, false, "previous",
         "You have chosen not to export this batch.  It may still be accessed for entry/alter."},
        {"overwrite with DESTROY", PreviousExportChoice::Overwrite, true, 1, true, "batch",
         "This batch was successfully exported."},
        {"append", PreviousExportChoice::Append, false, 1, true, "both", "This batch was successfully exported."},
    };
    for (const PreviousRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Closing the tables and removing RMBACKUP lets every row take backup 001 with a fresh
        // batch. Clearing the prompts makes last() refer to this row's final box.
        tables->CloseBatchTable();
        tables->CloseDescTable();
        QDir(dataDir + QStringLiteral("/RMBACKUP")).removeRecursively();
        prompts.clear();
        makeBatch(exportTxs(QStringLiteral("S"), 3));
        makePrevious(exportTxs(QStringLiteral("P"), 4));
        choice = row.choice;
        destroy = row.destroy;
        optionsShown = 0;
        const ExportResult r = run(request());
        // Every row plants a previous export, so the question is asked exactly once per row.
        EXPECT_EQ(optionsShown, 1);
        EXPECT_EQ(r.logResult, row.logResult);
        EXPECT_EQ(batchNow().isEmpty(), row.batchEmptied);
        if (!row.batchEmptied) {
            EXPECT_EQ(batchNow(), scene.batch);
        }
        const QString holds = QLatin1String(row.exportHolds);
        EXPECT_EQ(exportNow(), holds == QLatin1String("previous") ? scene.previous
                               : holds == QLatin1String("batch") ? scene.batch
                                                                 : joined(scene.previous, scene.batch));
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.last().text, QLatin1String(row.lastBox));
        if (row.choice == PreviousExportChoice::Overwrite) {
            // The destroy line carries the previous export's transaction count, 4, and two
            // displayed dates built the same way the code builds them.
            EXPECT_EQ(destroyLine, overwriteFirstLine(4, QVFileDateToDisplayDate(QStringLiteral("250310"), true),
                                                      QVFileDateToDisplayDate(QStringLiteral("250320"), true)));
        }
    }
}

// Appending numbers the new transactions after the previous ones. Twelve previous plus three new
// gives sequence numbers 1 to 15 in file order.
TEST_F(BatchExportTest, AppendingThreeToTwelveNumbersThemOneToFifteen)
{
    makeBatch(exportTxs(QStringLiteral("S"), 3));
    makePrevious(exportTxs(QStringLiteral("P"), 12));
    choice = PreviousExportChoice::Append;
    ASSERT_EQ(run(request()).logResult, 1);

    const auto records = readRecords(folder + QStringLiteral("/trinAB.rme"));
    QStringList numbers;
    for (const QByteArray& r : records)
        numbers << layout::fieldTrimmed(r, layout::RemBatch::SequenceNumber);
    QStringList expected;
    for (int i = 1; i <= 15; ++i)
        expected << QString::number(i);
    EXPECT_EQ(numbers, expected);
    // The new ones are 13 to 15 with their lines under the new numbers.
    const auto lines = readRecords(folder + QStringLiteral("/descAB.rme"), 1);
    QStringList thirteen;
    for (const QByteArray& l : lines)
        if (layout::fieldText(l, layout::RemBatchD::SequenceNumber) == QStringLiteral("      13"))
            thirteen << layout::fieldTrimmed(l, layout::RemBatchD::Description);
    EXPECT_EQ(thirteen, (QStringList{QStringLiteral("S-1"), QStringLiteral("more S-1")}));
    EXPECT_EQ(exportNow(), joined(scene.previous, scene.batch));
    EXPECT_TRUE(batchNow().isEmpty());
    // The P copies are gone after a successful append.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*P*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(dataDir).entryList({QStringLiteral("*P*.*")}, QDir::Files).isEmpty());
}

// When only one of the two previous files exists, the export treats it as no previous export. It
// does not ask the question, and the folder ends up holding exactly the new batch.
TEST_F(BatchExportTest, LoneExportedFileIsDeletedAndIsNoPreviousExport)
{
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    makePrevious(exportTxs(QStringLiteral("P"), 2));
    // Removing the transaction file leaves descAB.rme alone in the folder, the state an
    // interrupted earlier copy could leave.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/trinAB.rme")));
    ASSERT_EQ(run(request()).logResult, 1);
    EXPECT_EQ(optionsShown, 0);
    EXPECT_EQ(exportNow(), scene.batch);
}

TEST_F(BatchExportTest, EveryBackupNumberTakenRefusesToExport)
{
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    const QString backups = env->mkdir(QStringLiteral("data/RMBACKUP"));
    // Creates an empty transaction backup for every number the loop covers, 1 to 0xFFF, so no
    // backup suffix is free. Only the transaction file is made for each number.
    for (int n = 1; n <= 0xFFF; ++n) {
        QFile f(backups + QStringLiteral("/trinAB.") + backup::suffix(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const ExportResult r = run(request());
    // The refusal comes before anything is copied: result 0, a single prompt, the batch intact, no
    // export pair, and the tables still open.
    EXPECT_EQ(r.logResult, 0);
    EXPECT_EQ(prompts.texts(), QStringList{noBackupNumber()});
    EXPECT_TRUE(noBackupNumber().endsWith(QLatin1String("Select 'Delete Old Remote Files' from the File menu.")));
    EXPECT_EQ(batchNow(), scene.batch);
    EXPECT_EQ(exportNow(), QStringList{QStringLiteral("<none>")});
    EXPECT_TRUE(dm->Batch_.active());
}

// ---- cutoff -----------------------------------------------------------------------------------

TEST_F(BatchExportTest, CutoffByDateAndEmployeeKeepsTheRestRenumberedWithLinesAndSegments)
{
    // 1 AAA 10th, 2 BBB 10th, 3 AAA 10th, 4 BBB 20th, 5 AAA 20th, 6 BBB 20th.
    makeBatch(exportTxs(QStringLiteral("S"), 6));
    // A cutoff on the 15th with employee "AAA " (the trailing space kept as the field holds it)
    // picks AAA's transactions dated before the 15th. From the list above those are 1 and 3; the
    // 20th falls after the cutoff.
    ExportRequest r = request();
    r.cutoffDate = QDate(2005, 3, 15);
    r.employee = QStringLiteral("AAA ");
    ASSERT_EQ(run(r).logResult, 1);

    EXPECT_EQ(exportNow(), (QStringList{QStringLiteral("S-1"), QStringLiteral("S-3")}));
    // The others stay, numbered from 1 in their former order.
    const auto kept = readRecords(trin);
    QStringList numbers;
    for (const QByteArray& rec : kept)
        numbers << layout::fieldTrimmed(rec, layout::RemBatch::SequenceNumber);
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(batchNow(), (QStringList{QStringLiteral("S-2"), QStringLiteral("S-4"), QStringLiteral("S-5"), QStringLiteral("S-6")}));
    // Each kept transaction's segment follows it: S-2 (was 2) is now 1, S-6 (was 6) is 4.
    QStringList segmentKeys;
    // Picks the segment records in the kept description file by their description field of 1 and
    // collects their raw sequence keys. The keys are sorted because only which keys exist is
    // checked, not their file order.
    for (const QByteArray& l : readRecords(desc, 1))
        if (layout::fieldTrimmed(l, layout::RemBatchD::Description) == QLatin1String("1"))
            segmentKeys << layout::fieldText(l, layout::RemBatchD::SequenceNumber);
    segmentKeys.sort();
    EXPECT_EQ(segmentKeys, (QStringList{QStringLiteral("0013933E"), QStringLiteral("0023933E"),
                                        QStringLiteral("0033933E"), QStringLiteral("0043933E")}));
    EXPECT_EQ(lastBackupValue(), QStringLiteral("The last export operation (001) was successful."));
    // The log shows the cutoff's mode.
    std::vector<ExportLogRow> logRows;
    int count = 0;
    ASSERT_TRUE(ExportLog(dataDir, QStringLiteral("AB")).read(logRows, count));
    ASSERT_EQ(logRows.size(), 1u);
    // The single log row for this export starts its instructions with the cutoff mode.
    EXPECT_TRUE(logRows[0].instructions.startsWith(QLatin1String("Cutoff = ")));
}

TEST_F(BatchExportTest, CutoffBeforeEveryTransactionHasNothingToDo)
{
    // A cutoff on the 1st falls before every transaction, all dated the 10th or 20th. The export
    // stops with result 0 and one message giving the cutoff date in display form, and neither the
    // batch nor the folder changes.
    makeBatch(exportTxs(QStringLiteral("S"), 4));
    ExportRequest r = request();
    r.cutoffDate = QDate(2005, 3, 1);
    EXPECT_EQ(run(r).logResult, 0);
    EXPECT_EQ(prompts.texts(),
              QStringList{noTransactionsBefore(QVFileDateToDisplayDate(DateToQVFileDate(QDate(2005, 3, 1), true), true))});
    EXPECT_EQ(batchNow(), scene.batch);
    EXPECT_EQ(exportNow(), QStringList{QStringLiteral("<none>")});
}

// ---- selected transactions -----------------------------------------------------------------

TEST_F(BatchExportTest, SelectedExportGivesTheBatchBackTheOthers)
{
    // Sets up a selected export. The .All pair holds all ten transactions, the .HLD pair holds the
    // eight not chosen, and the batch holds only the chosen ones at indices 3 and 7.
    const auto all = exportTxs(QStringLiteral("S"), 10);
    const std::vector<ExportTx> chosen{all[3], all[7]};
    std::vector<ExportTx> rest;
    for (int i = 0; i < 10; ++i)
        if (i != 3 && i != 7)
            rest.push_back(all[i]);
    writeExportPair(binDir(), dataDir + QStringLiteral("/TrinAB.All"), dataDir + QStringLiteral("/DescAB.All"), all);
    writeExportPair(binDir(), dataDir + QStringLiteral("/TrinAB.HLD"), dataDir + QStringLiteral("/descAB.HLD"), rest);
    makeBatch(chosen);
    ExportRequest r = request();
    r.selected = true;
    const ExportResult result = run(r);
    EXPECT_EQ(result.logResult, 1);
    // restoreWholeBatch stays false because something was exported; the last fixture test shows it
    // set when a selection sends nothing.
    EXPECT_FALSE(result.restoreWholeBatch);
    EXPECT_EQ(exportNow(), ids(chosen));
    EXPECT_EQ(batchNow(), ids(rest));
}

// ---- the options dialog ------------------------------------------------------------------------

TEST_F(BatchExportTest, OptionsDialogStartsOnExitAndAsksBeforeAppending)
{
    // Each then step queued on the script is run against the next dialog executed with the
    // script's runner. The test ends by checking that unscripted is 0.
    DialogScript script;
    TExportOptionsF dialog;
    // Closed without OK: EXIT.
    script.then([](QDialog& d) { d.reject(); });
    EXPECT_EQ(dialog.Execute(script.runner()), PreviousExportChoice::Exit);
    // EXIT is preselected.
    script.then([&](QDialog&) {
        EXPECT_TRUE(dialog.ExitRB->isChecked());
        dialog.OKBtn->click();
    });
    EXPECT_EQ(dialog.Execute(script.runner()), PreviousExportChoice::Exit);
    // APPEND asks first; Cancel keeps the dialog open, Yes closes it.
    prompts.answerAll({BtnCancel, BtnYes});
    script.then([&](QDialog& d) {
        dialog.AppendRB->setChecked(true);
        dialog.OKBtn->click();
        EXPECT_EQ(d.result(), QDialog::Rejected) << "Cancel keeps the dialog open";
        dialog.OKBtn->click();
    });
    EXPECT_EQ(dialog.Execute(script.runner()), PreviousExportChoice::Append);
    EXPECT_EQ(prompts.texts(), (QStringList{appendConfirmation(), appendConfirmation()}));
    script.then([&](QDialog&) {
        dialog.OverwriteRB->setChecked(true);
        dialog.OKBtn->click();
    });
    EXPECT_EQ(dialog.Execute(script.runner()), PreviousExportChoice::Overwrite);
    // Checks the warning label's text on the same dialog object after the runs above.
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("YOUR PREVIOUS BATCH HAS NOT BEEN IMPORTED AT THE HOST.  PLEASE "
                                                    "CHOOSE CAREFULLY FROM THE THREE OPTIONS BELOW:"));
    EXPECT_EQ(script.unscripted, 0);
}

TEST_F(BatchExportTest, RealDialogsThroughTheHooks)
{
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    makePrevious(exportTxs(QStringLiteral("P"), 1));
    DialogScript script;
    // Swaps the scripted hooks for the real options and destroy dialogs, driven by the script.
    // Overwriting and typing DESTROY replaces the previous export with the batch. script.shown
    // lists the dialogs by name in the order they appeared.
    useExportDialogs(ctx.hooks, script.runner());
    TExportOptionsF* options = nullptr;
    script.then([&](QDialog& d) {
        options = qobject_cast<TExportOptionsF*>(&d);
        ASSERT_NE(options, nullptr);
        options->OverwriteRB->setChecked(true);
        options->OKBtn->click();
    });
    script.then([&](QDialog& d) {
        auto* destroyDialog = qobject_cast<TDestroyF*>(&d);
        ASSERT_NE(destroyDialog, nullptr);
        // The destroy dialog's first line reports the previous export's single transaction and its
        // displayed date.
        EXPECT_EQ(destroyDialog->FirstLine->text(),
                  QStringLiteral("The last batch you exported has not yet been imported into Quorvel at a Host "
                                 "computer. It contains 1 transaction dated ") +
                      QVFileDateToDisplayDate(QStringLiteral("250310"), true) + QStringLiteral("."));
        destroyDialog->Edit1->setText(QStringLiteral("DESTROY"));
        destroyDialog->OKBtn->click();
    });
    EXPECT_EQ(run(request()).logResult, 1);
    EXPECT_EQ(script.shown, (QStringList{QStringLiteral("ExportOptionsF"), QStringLiteral("DestroyF")}));
    EXPECT_EQ(exportNow(), scene.batch);
}

// An engine that cannot open the exported files, or cannot write the batch files once
// the batch was exported.
class StageFaultEngine final : public PassThroughEngine {
public:
    bool failExportOpen = false;
    bool failBatchRefresh = false;
    // With failExportOpen, any .rme path fails to open, so the copied files cannot be checked
    // after the copy. With failBatchRefresh, .rm paths fail to open. Every other open passes
    // through.
    int open(const std::string& path, std::unique_ptr<recman::RecordFile>& out) override
    {
        if (failExportOpen && QString::fromStdString(path).endsWith(QLatin1String(".rme")))
            return recman::IoError;
        if (failBatchRefresh && QString::fromStdString(path).endsWith(QLatin1String(".rm")))
            return recman::IoError; // the record-by-record fallback cannot open the batch
        return PassThroughEngine::open(path, out);
    }
    // With failBatchRefresh, a copy onto a .rm file under a /data/ path reports DiskFull, so the
    // batch files cannot be replaced by copying. Every other copy passes through.
    int copy(const std::string& from, const std::string& to, bool replace) override
    {
        if (failBatchRefresh && QString::fromStdString(to).contains(QLatin1String("/data/")) &&
            QString::fromStdString(to).endsWith(QLatin1String(".rm")))
            return recman::DiskFull;
        return PassThroughEngine::copy(from, to, replace);
    }
};

// Covers two failures after the copy: verification at stage 2 and refresh at stage 3. Each must
// show exactly its stage's message, leave its recovery text at the end of LastBackup and return
// -1. The batch must stay intact while the folder holds the copy.
TEST_F(BatchExportTest, VerificationAndRefreshFailuresSayWhatToDo)
{
    struct Row {
        const char* name;
        bool exportOpen, refresh;
        QString message;   // the stage's message
        QString recovery;  // what "LastBackup" ends with
    };
    // Only the export and data paths matter for these two stages, so the two .CLO paths are left
    // empty.
    const StagePaths p{folder + QStringLiteral("/descAB.rme"), folder + QStringLiteral("/trinAB.rme"), trin, desc, {}, {}};
    const Row rows[] = {
        {"verification", true, false, stageMessage(PassKind::WholeOrSelected, 2, p), verifyRecovery(p)},
        {"refresh", false, true, stageMessage(PassKind::WholeOrSelected, 3, p), refreshRecovery() + QStringLiteral("\rErrorCode=101")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tables->CloseBatchTable();
        tables->CloseDescTable();
        QDir(dataDir + QStringLiteral("/RMBACKUP")).removeRecursively();
        // Removes the previous round's export pair so that no previous export is found and only
        // this round's batch is copied.
        QFile::remove(folder + QStringLiteral("/trinAB.rme"));
        QFile::remove(folder + QStringLiteral("/descAB.rme"));
        prompts.clear();
        makeBatch(exportTxs(QStringLiteral("S"), 2));
        StageFaultEngine engine;
        engine.failExportOpen = row.exportOpen;
        engine.failBatchRefresh = row.refresh;
        // The tables are opened before the engine is installed, so the faults hit only the
        // export's own file work. The engine is removed right after, before the local engine is
        // destroyed at the end of the round.
        openTables();
        setRecordFileOpsEngine(&engine);
        const ExportResult r = runExport(ctx, request());
        setRecordFileOpsEngine(nullptr);
        EXPECT_EQ(r.logResult, -1);
        EXPECT_EQ(prompts.texts(), QStringList{row.message});
        EXPECT_TRUE(lastBackupValue().endsWith(row.recovery)) << lastBackupValue().toStdString();
        EXPECT_EQ(batchNow(), scene.batch) << "the batch is emptied only after a verified export";
        EXPECT_EQ(exportNow(), scene.batch);
        // An empty string from checkNothingLost means it found nothing to report for this scene
        // and these messages.
        EXPECT_EQ(checkNothingLost(scene, prompts.texts()), QString());
    }
}

// With audit on and "Print to file", the report goes to a single AB* file under REMAUDIT.
// Answering Exit to the previous-export question gives result 0, and the report still records the
// backup made before that answer.
TEST_F(BatchExportTest, AuditReportToFileFollowsTheStages)
{
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    makePrevious(exportTxs(QStringLiteral("P"), 1));
    choice = PreviousExportChoice::Exit;
    ExportRequest r = request();
    r.audit = true;
    r.auditPrinter = QStringLiteral("Print to file");
    EXPECT_EQ(run(r).logResult, 0);
    const QStringList files = QDir(dataDir + QStringLiteral("/REMAUDIT")).entryList({QStringLiteral("AB*")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile f(dataDir + QStringLiteral("/REMAUDIT/") + files.first());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString report = QString::fromLatin1(f.readAll());
    const QStringList inOrder{QStringLiteral("Quorvel Remote Export Audit Trail"),
                              QStringLiteral("Name of Batch:  March"),
                              QStringLiteral("Export folder:  ") + folder,
                              QStringLiteral("Backup status:  Backup operation completed.  Batch saved as:"),
                              QStringLiteral("EXPORT RESULT:  Operation terminated by user.  The batch was NOT exported.")};
    // Each part must be found at or after where the previous part was found, so the parts appear
    // in this order. A missing part gives -1 and fails EXPECT_GE, and max keeps at from moving
    // backwards.
    qsizetype at = 0;
    for (const QString& part : inOrder) {
        const qsizetype found = report.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString();
        at = std::max(at, found);
    }
}

// In diagnostic mode, plain messages mark each step, and filtering on MsgKind::Plain drops the
// other boxes. The expected list fixes the order: backup, copy with the description file first,
// verification, clones, then reactivation.
TEST_F(BatchExportTest, DiagnosticModeShowsTheExportNotes)
{
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    ctx.diagnostics = true;
    ASSERT_EQ(run(request()).logResult, 1);
    QStringList notes;
    for (const MessageRequest& m : prompts.shown())
        if (m.kind == MsgKind::Plain)
            notes << m.text;
    EXPECT_EQ(notes, (QStringList{QStringLiteral("About to make backup copies with suffix 001"),
                                  QStringLiteral("Backup copies made successfully."),
                                  QStringLiteral("About to copy files to export folder: ") + folder + QStringLiteral("/descAB.rme"),
                                  QStringLiteral("About to copy files to export folder: ") + folder + QStringLiteral("/trinAB.rme"),
                                  QStringLiteral("Successfully copied files to export folder: ") + folder + QStringLiteral("/trinAB.rme"),
                                  QStringLiteral("Verifying exported files can be accessed in their new location"),
                                  QStringLiteral("Successfully accessed exported files"),
                                  QStringLiteral("Successful in copying clones trin.rm and desc.rm"),
                                  QStringLiteral("Batch file has been activated"),
                                  QStringLiteral("Ready to accept new records")}));
}

TEST_F(BatchExportTest, FolderThatIsNoPathIsRefused)
{
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    ExportRequest r = request();
    // A folder given without a path is refused before any backup is made. The message quotes its
    // first two characters, "ex", as a drive specification, and no backup 001 exists afterwards.
    r.folder = QStringLiteral("export");
    EXPECT_EQ(run(r).logResult, 0);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("The drive specification 'ex' is not valid.")});
    EXPECT_EQ(batchNow(), scene.batch);
    EXPECT_FALSE(QFileInfo::exists(dataDir + QStringLiteral("/RMBACKUP/trinAB.001")));
}

// Uses the real panel form. Each hook checks that the form is hidden while it runs. At the
// question the backup row is ticked and the copy label ends with a full stop; at the main-window
// refresh the label lacks it.
TEST_F(BatchExportTest, ProgressPanelShowsTheExportRows)
{
    TQVWMsgForm form;
    ExportPanelForm panelForm(form, nullptr);
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    makePrevious(exportTxs(QStringLiteral("P"), 2));
    ctx.panel = &panelForm;
    bool seen = false;
    ctx.hooks.choosePrevious = [&] {
        // The panel steps aside for the dialog, its backup row ticked.
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.CheckBoxes[0]->isChecked());
        // The export's own copying text, not the panel's default ("... export drive").
        EXPECT_EQ(form.Labels[1]->text(), QStringLiteral("Copying the batch to the export folder."));
        seen = true;
        return PreviousExportChoice::Append;
    };
    ctx.hooks.refreshMainWindow = [&] {
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Labels[1]->text(), QStringLiteral("Copying the batch to the export folder"));
        // During the main-window refresh the form's cancel button is visible and its progress bar
        // is hidden.
        EXPECT_TRUE(form.CancelBtn->isVisibleTo(&form));
        EXPECT_FALSE(form.ProgressBar1->isVisibleTo(&form));
    };
    ctx.hooks.prepareEntry = [&] { EXPECT_FALSE(form.isVisible()); };
    EXPECT_EQ(run(request()).logResult, 1);
    EXPECT_TRUE(seen);
}

// A selected export with a previous export in the folder never offers append; it warns about
// overwriting instead. Answering Yes to cancel gives result 0 with restoreWholeBatch set, and
// leaves the previous export as it was.
TEST_F(BatchExportTest, SelectedExportThatSendsNothingAsksForTheWholeBatchBack)
{
    makeBatch(exportTxs(QStringLiteral("S"), 2));
    makePrevious(exportTxs(QStringLiteral("P"), 2));
    ExportRequest r = request();
    r.selected = true;
    // The single queued answer goes to the overwrite warning; the notChosen box that follows needs
    // none.
    prompts.answer(BtnYes); // "Cancel this operation?"
    const ExportResult result = run(r);
    EXPECT_EQ(result.logResult, 0);
    EXPECT_TRUE(result.restoreWholeBatch);
    EXPECT_EQ(optionsShown, 0) << "APPEND is not offered for a selection";
    EXPECT_EQ(prompts.texts(), (QStringList{selectedOverwriteWarning(), notChosen()}));
    EXPECT_EQ(exportNow(), scene.previous);
}

// A segment record moving with a cutoff is told by its key length: 0x1234's segments
// begin with 0x123's key, and a transaction renumbered below 4096 gets a three-digit key.
TEST(ExportSegmentRecords, OwnerAndRenumberingAcrossKeyLengths)
{
    // Builds a blank description record and fills its sequence, suffix and description fields from
    // segmentFields. The inputs are a transaction number, two bounds and an id, and the helper
    // also checks that segmentFields gave a value.
    auto record = [](int sequence, const char* start, const char* stop, int id) {
        const auto f = segments::segmentFields(sequence, QLatin1String(start), QLatin1String(stop), id);
        EXPECT_TRUE(f.has_value());
        QByteArray r(layout::RemBatchD::RecordLength, ' ');
        layout::setFieldText(r, layout::RemBatchD::SequenceNumber, f->sequenceNumber);
        layout::setFieldText(r, layout::RemBatchD::SequenceSuffix, f->suffix);
        layout::setFieldText(r, layout::RemBatchD::Description, f->description);
        return r;
    };
    // Both numbers are in the batch, so segmentOwner cannot stop at the first match and must tell
    // the owner by key length.
    const QSet<int> both{0x123, 0x1234};
    const segments::TransactionTest inBatch = [&both](int n) { return both.contains(n); };
    const QByteArray ofShort = record(0x123, "393", "3E8", 1);
    const QByteArray ofLong = record(0x1234, "393", "3E8", 2);
    EXPECT_EQ(segmentOwner(ofShort, inBatch), 0x123);
    EXPECT_EQ(segmentOwner(ofLong, inBatch), 0x1234);
    QByteArray line(layout::RemBatchD::RecordLength, ' ');
    // A record whose sequence field holds a right-aligned plain number is a description line, for
    // which segmentOwner returns 0.
    layout::setFieldText(line, layout::RemBatchD::SequenceNumber, QStringLiteral("     291"));
    EXPECT_EQ(segmentOwner(line, inBatch), 0) << "a description line is no segment";

    // Renumbering 0x1234's segment to 5 must give the same bytes as a segment built directly for 5
    // with the same bounds and id. Naming 0x1234 for 0x123's segment gives no value.
    const auto moved = renumberSegment(ofLong, 0x1234, 5, inBatch);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(*moved, record(5, "393", "3E8", 2));
    EXPECT_FALSE(renumberSegment(ofShort, 0x1234, 5, inBatch).has_value()) << "not that transaction's segment";
}

} // namespace
