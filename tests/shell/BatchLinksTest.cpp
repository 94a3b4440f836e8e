// The batch and the validation tables linked into the main window: a first activation on
// the host stand-in's demo validation files connects the workstation's batch, shows its
// stored name and date and its newest transactions, the Edit menu erases it after
// "ERASE" is typed, and the list follows the view choice and validation at once.
#include "BatchTestSupport.h"
#include "MainWindowFixture.h"

#include "batch/BatchBackup.h"
#include "batch/BatchListGrid.h"
#include "batch/RestoreBackupU.h"
#include "batch/BatchNameStore.h"
#include "batch/BatchNameU.h"
#include "batch/DestroyU.h"
#include "batch/EraseU.h"
#include "data/DataLocations.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "platform/Environment.h"
#include "shell/ProgramLinks.h"
#include "shell/RegStuffU.h"
#include "shell/Startup.h"
#include "DemoData.h"

#include <QAction>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Fixture: the host's demo validation data sits in "master", registered as the only master
// directory, and workstation AB's batch files are copied from the program's templates. Modal
// dialogs are answered by answerBatchDialog.
class BatchLinksTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Validate "Y" has the first activation open the validation tables as well as the batch.
        setUpWorkstation({{"SkipWSUsersMsg", "Y"}, {"Validate", "Y"}, {"EntryMode", "1"}});
        fakeClock.setAutoAdvance(100);

        // The master validation directory written by the host stand-in.
        master = env->mkdir(QStringLiteral("master"));
        qvwhost::DemoOptions demo;
        // A fixed "today" keeps the demo files the same on every run.
        demo.today = QDate(2026, 3, 2);
        const qvwhost::DemoResult written = qvwhost::writeDemo(master, demo);
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        RegEdit edit;
        const QString list = directoryListKey(DirectoryList::Master);
        // The master list is kept as pairs: D_0 holds the description, H_0 the folder, and Count
        // the number of pairs. All three are applied in one edit.
        edit.setString(list, QStringLiteral("D_0"), QStringLiteral("Master"), KeyMode::Create);
        edit.setString(list, QStringLiteral("H_0"), master, KeyMode::Create);
        edit.setString(list, QStringLiteral("Count"), QStringLiteral("1"), KeyMode::Create);
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);

        // Workstation AB's batch from the program's templates.
        trin = dataDir + QStringLiteral("/TrinAB.rm");
        ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/Trin.rm"), trin));
        const QString desc = dataDir + QStringLiteral("/DescAB.rm");
        ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/Desc.rm"), desc));
        // Owner write permission is added so that the copies can be changed, whatever the
        // templates' permissions are.
        for (const QString& f : {trin, desc})
            QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::WriteOwner);

        setModalHook([this](QDialog& d) { return answerBatchDialog(d); });
    }

    // Fees 1..count in the batch, each with one description line.
    void putTransactions(int count)
    {
        // Parallel records: fee i and its description line, which is keyed by i right-justified to
        // eight characters, as in "       2".
        std::vector<QByteArray> records, lines;
        for (int i = 1; i <= count; ++i) {
            records.push_back(transactionRecord(i, "F", " ", 100.0 * i));
            lines.push_back(descRecord(QString::number(i).rightJustified(8), QStringLiteral("0"),
                                       QStringLiteral("Work number %1").arg(i)));
        }
        insertRecords(trin, records);
        insertRecords(dataDir + QStringLiteral("/DescAB.rm"), lines);
    }

    // The erase guard gets `eraseWord`; the name dialog of a new batch gets `newName`.
    int answerBatchDialog(QDialog& d)
    {
        // The erase guard is typed eraseWord and confirmed, so each test decides whether the erase
        // goes ahead.
        if (auto* erase = qobject_cast<TEraseF*>(&d)) {
            ++eraseShown;
            erase->show();
            erase->Edit1->setText(eraseWord);
            erase->OKBtn->click();
            erase->hide();
            return erase->result();
        }
        // A new batch's name dialog gets newName and saves through SaveBBClick.
        if (auto* name = qobject_cast<TBatchNameForm*>(&d)) {
            ++nameShown;
            name->show();
            name->Edit1->setText(newName);
            name->SaveBBClick();
            name->hide();
            return name->result();
        }
        // Any other dialog gets the base fixture's answers.
        return answerDialog(d);
    }

    StartupOptions options()
    {
        StartupOptions o;
        o.programDir = programDir;
        o.mutexWaitMs = 300;
        return o;
    }

    QString master, trin;
    QString eraseWord = QStringLiteral("ERASE");
    QString newName = QStringLiteral("Fresh batch");
    int eraseShown = 0;
    int nameShown = 0;
};

TEST_F(BatchLinksTest, FirstActivationShowsTheBatchAndEraseEmptiesIt)
{
    putTransactions(2);
    // The name and date are stored before start, so a batch with records shows them instead of
    // asking.
    ASSERT_TRUE(batchname::WriteBatchName(QStringLiteral("AB"), QStringLiteral("March work")));
    ASSERT_TRUE(batchname::WriteBatchDate(QStringLiteral("AB"), QStringLiteral("450325")));
    {
        Startup startup(options());
        linkProgramParts(startup);
        // On failure, the shown prompt texts explain why the start stopped.
        ASSERT_EQ(startup.start(), StartOutcome::Running) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        TForm1* main = startup.mainWindow();
        ASSERT_NE(main, nullptr);
        // startup.object() finds a created part by its class name.
        EXPECT_NE(startup.object(QStringLiteral("TBatchNameForm")), nullptr);
        EXPECT_NE(qobject_cast<TDestroyF*>(startup.object(QStringLiteral("TDestroyF"))), nullptr);

        ASSERT_TRUE(main->BatchConnected) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(nameShown, 0) << "a batch with records keeps its stored name";
        // The label pads the stored name: one space before, two after.
        EXPECT_EQ(main->LabelBatchNameIs->text(), QStringLiteral(" March work  "));
        EXPECT_EQ(main->LabelBatchDateIs->text(),
                  QStringLiteral(" ") + batchname::dateLabelText(QStringLiteral("450325"), env::shortDateFormat())
                      + QStringLiteral("  "));

        // Row 1 holds the newest transaction (the last column is its sequence number).
        EXPECT_EQ(main->BatchListGrid->cellText(1, 10).trimmed(), QStringLiteral("2"));
        EXPECT_EQ(main->BatchListGrid->cellText(2, 10).trimmed(), QStringLiteral("1"));
        EXPECT_TRUE(main->BatchListGrid->cellText(3, 10).trimmed().isEmpty());

        // The tooltip count is read after runIdle(), which is where it is expected to be
        // refreshed.
        main->runIdle();
        EXPECT_EQ(main->ShowBatchBitBtn->toolTip(), QStringLiteral("There are 2 transactions in your batch."));

        // A wrong word leaves the batch as it was.
        QAction* erase = main->action(QStringLiteral("EraseBatch2"));
        ASSERT_TRUE(erase->isEnabled());
        // Lower-case "erase" is refused, so the match is case-sensitive and the batch keeps both
        // records.
        eraseWord = QStringLiteral("erase");
        erase->trigger();
        EXPECT_EQ(eraseShown, 1);
        EXPECT_EQ(main->dataModule()->Batch_.recordCount(), 2);

        // A half-typed entry is cleared away with the batch (it once stayed on the screen
        // over the new, empty batch).
        main->ClientCode->setText(QStringLiteral("1001"));
        main->Description->setPlainText(QStringLiteral("Half typed"));
        eraseWord = QStringLiteral("ERASE");
        // With the right word the batch, the entry fields and the list are emptied, and the name
        // dialog runs once for the emptied batch.
        erase->trigger();
        EXPECT_EQ(eraseShown, 2);
        EXPECT_EQ(main->dataModule()->Batch_.recordCount(), 0);
        EXPECT_TRUE(main->ClientCode->text().isEmpty());
        EXPECT_TRUE(main->Description->toPlainText().isEmpty());
        EXPECT_TRUE(main->BatchListGrid->cellText(1, 10).trimmed().isEmpty());
        EXPECT_EQ(nameShown, 1) << "the emptied batch is named anew";
        EXPECT_EQ(main->LabelBatchNameIs->text(), QStringLiteral(" Fresh batch  "));
        EXPECT_EQ(batchname::ReadBatchName(QStringLiteral("AB")), QStringLiteral("Fresh batch"));
        main->runIdle();
        EXPECT_EQ(main->ShowBatchBitBtn->toolTip(), QStringLiteral("There are 0 transactions in your batch."));

        EXPECT_TRUE(main->action(QStringLiteral("ModifyBatchNameandDate1"))->isEnabled());
        // The demo's validation files and the batch open without a complaint; the wrong
        // word was refused. (The remote users list is not part of this set-up.)
        QStringList texts = prompts.texts();
        // Complaints about the WSUsers file are dropped; the refusal is the only other box.
        texts.removeIf([](const QString& t) { return t.startsWith(QStringLiteral("Unable to open WSUsers file")); });
        EXPECT_EQ(texts, QStringList{QStringLiteral("Your batch will not be erased.")});
        main->hide();
    }
    // The block has ended and Startup is gone; no end of program was requested, and the batch file
    // on disk holds no records.
    EXPECT_FALSE(programEndRequested()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(readRecords(trin).size(), 0u);
}

TEST_F(BatchLinksTest, AnEmptyBatchIsNamedAtTheFirstActivation)
{
    {
        Startup startup(options());
        linkProgramParts(startup);
        ASSERT_EQ(startup.start(), StartOutcome::Running) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        TForm1* main = startup.mainWindow();
        ASSERT_TRUE(main->BatchConnected);
        // An empty batch has no stored name to keep, so the name dialog runs at the first
        // activation.
        EXPECT_EQ(nameShown, 1);
        EXPECT_EQ(main->LabelBatchNameIs->text(), QStringLiteral(" Fresh batch  "));
        EXPECT_TRUE(main->BatchListGrid->cellText(1, 10).trimmed().isEmpty());
        main->hide();
    }
    EXPECT_FALSE(programEndRequested());
}

// The view choice once reached the list only at the next connection, and validation
// turned off in the settings dialog left the data module and the list as they were.
TEST_F(BatchLinksTest, TheListFollowsTheViewChoiceAndValidationAtOnce)
{
    // One transaction, so the list keeps a row while its columns change.
    putTransactions(1);
    ASSERT_TRUE(batchname::WriteBatchName(QStringLiteral("AB"), QStringLiteral("March work")));
    struct Case {
        const char* name;
        // turnOff is one of the two ways to switch validation off; both must have the same effect.
        std::function<void(Startup&, TForm1&)> turnOff;
    } const cases[] = {
        {"the Validate item", [](Startup&, TForm1& main) { main.action(QStringLiteral("Validate1"))->trigger(); }},
        {"the settings dialog",
         [](Startup& startup, TForm1& main) {
             auto* dialog = qobject_cast<TRegStuffF*>(startup.object(QStringLiteral("TRegStuffF")));
             ASSERT_NE(dialog, nullptr);
             // Queued on the event loop, so it clicks and saves once the dialog opened by the "I"
             // action is handling events.
             QTimer::singleShot(0, dialog, [dialog] {
                 dialog->findChild<QRadioButton*>(QStringLiteral("ValidateRG1"))->click();
                 dialog->SaveBBClick();
             });
             main.action(QStringLiteral("I"))->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Process-wide state and the settings are reset for each case: the end-of-program flag,
        // the shell state, Validate "Y" and DefaultDisplay "1".
        clearProgramEnd();
        shellState() = ShellState{};
        ASSERT_TRUE(WriteSetting(QStringLiteral("Validate"), QStringLiteral("Y")));
        ASSERT_TRUE(WriteSetting(QStringLiteral("DefaultDisplay"), QStringLiteral("1")));
        Startup startup(options());
        linkProgramParts(startup);
        ASSERT_EQ(startup.start(), StartOutcome::Running) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        TForm1& main = *startup.mainWindow();
        BatchListGrid& grid = *main.BatchListGrid;
        ASSERT_TRUE(main.BatchConnected);
        // Columns 2 to 5 are encoded as "x" when their width is above zero and "-" otherwise.
        // DefaultDisplay "1" shows client and case.
        const auto shown = [&grid] {
            QString columns;
            for (int c : {2, 3, 4, 5})
                columns += grid.columnWidth(c) > 0 ? QLatin1Char('x') : QLatin1Char('-');
            return columns; // client, case, alternate ID, client name
        };
        EXPECT_EQ(shown(), QStringLiteral("xx--"));

        // Alternate identifier shows only column 4 and stores "2"; client name then shows only
        // column 5 and unchecks the alternate item.
        main.action(QStringLiteral("AlternateIdentifier1"))->trigger();
        EXPECT_EQ(shown(), QStringLiteral("--x-"));
        EXPECT_TRUE(main.action(QStringLiteral("AlternateIdentifier1"))->isChecked());
        EXPECT_EQ(ReadSetting(QStringLiteral("DefaultDisplay")), QStringLiteral("2"));
        main.action(QStringLiteral("ClientName1"))->trigger();
        EXPECT_EQ(shown(), QStringLiteral("---x"));
        EXPECT_FALSE(main.action(QStringLiteral("AlternateIdentifier1"))->isChecked());
        EXPECT_EQ(grid.cellText(1, 10).trimmed(), QStringLiteral("1")) << "the transaction is still listed";

        // After the switch-off, the shell state, the data module and the menu item are all off,
        // the setting reads "N", and the list shows client and case again.
        c.turnOff(startup, main);
        EXPECT_FALSE(programEndRequested()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(shellState().ValidationOn);
        EXPECT_FALSE(main.dataModule()->validationOn());
        EXPECT_FALSE(main.action(QStringLiteral("Validate1"))->isChecked());
        EXPECT_EQ(shown(), QStringLiteral("xx--")) << "client and case whatever the choice";
        EXPECT_EQ(ReadSetting(QStringLiteral("Validate")), QStringLiteral("N"));
        main.hide();
    }
}

} // namespace

// ---- backups from the running main window ------------------------------------------------

TEST_F(BatchLinksTest, BackupRestoreAndTheExitBackupWorkOnTheRunningWindow)
{
    // Two transactions are present, so the first backup, number 001, holds two.
    putTransactions(2);
    const QString backups = dataDir + QStringLiteral("/RMBACKUP");
    int restoreShown = 0;
    // The restore dialog must list one backup with "2" in column 2; the hook selects that row and
    // accepts.
    setModalHook([&](QDialog& d) {
        if (auto* restore = qobject_cast<TRestoreBackupForm*>(&d)) {
            ++restoreShown;
            EXPECT_EQ(restore->BackupGrid->rowCount(), 1);
            EXPECT_EQ(restore->BackupGrid->item(0, 2)->text(), QStringLiteral("2"));
            restore->BackupGrid->selectRow(0);
            EXPECT_TRUE(restore->RestoreBB->isEnabled());
            return int(QDialog::Accepted);
        }
        return answerBatchDialog(d);
    });
    {
        Startup startup(options());
        linkProgramParts(startup);
        ASSERT_EQ(startup.start(), StartOutcome::Running) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        TForm1* main = startup.mainWindow();
        ASSERT_TRUE(main->BatchConnected);
        ASSERT_TRUE(main->BackupBitBtn->isEnabled());

        prompts.clear();
        main->BackupBitBtn->click();
        // Backups go into RMBACKUP under lower-case names with a three-digit number. The tooltip
        // then shows the date of the last backup.
        EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/trinAB.001")));
        EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/descAB.001")));
        EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The current batch was backed up successfully:")));
        EXPECT_EQ(main->BackupBitBtn->toolTip(), QStringLiteral("Last Remote backup:  03/02/2026"));
        // The message panel is hidden again once the backup has ended.
        auto* panel = qobject_cast<QWidget*>(startup.object(QStringLiteral("TQVWMsgForm")));
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());

        // A third transaction after the backup, then back to the backup of two.
        main->dataModule()->Batch_.setActive(false);
        main->dataModule()->BatchDesc_.setActive(false);
        insertRecords(trin, {transactionRecord(3, "F", " ", 300.0)});
        main->dataModule()->Batch_.setActive(true);
        main->dataModule()->BatchDesc_.setActive(true);
        ASSERT_EQ(main->dataModule()->Batch_.recordCount(), 3);

        prompts.clear();
        // A queued Yes for the question the restore asks.
        prompts.answer(BtnYes);
        QAction* restore = main->action(QStringLiteral("RestoreBatch1"));
        ASSERT_TRUE(restore->isEnabled());
        restore->trigger();
        EXPECT_EQ(restoreShown, 1);
        EXPECT_EQ(main->dataModule()->Batch_.recordCount(), 2);
        EXPECT_EQ(main->BatchListGrid->cellText(1, 10).trimmed(), QStringLiteral("2"));
        EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The batch was restored from the backup ")));
        // The batch of three that was replaced is backup 002.
        EXPECT_EQ(backup::countRecords(backups + QStringLiteral("/trinAB.002")), 3);

        // The automatic shutdown's close: the exit backup runs without a box.
        main->action(QStringLiteral("AutoBackUp1"))->trigger();
        ASSERT_TRUE(main->optionOn(QStringLiteral("AutoBackup")));
        prompts.clear();
        main->AutoShutdownInProgress = true;
        main->close();
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(backup::countRecords(backups + QStringLiteral("/trinAB.003")), 2);
    }
}
