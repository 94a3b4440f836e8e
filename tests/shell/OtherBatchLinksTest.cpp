// The "A&ll Users" menu on a started main window: the submenu of other users' batches,
// another station's batch viewed read-only while that station (another process) has it
// open, the refusals and the captions of the view, Clear's question and the return to the
// own batch; the users maintenance window with its refusals, its file written and read
// back, the ethical-wall violation and the submenu's columns.
#include "BatchTestSupport.h"
#include "MainWindowFixture.h"
#include "../platform/PeerProcess.h"

#include "batch/BatchListGrid.h"
#include "batch/BatchNameStore.h"
#include "data/DataLocations.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Environment.h"
#include "shell/BatchReviewLinks.h"
#include "shell/OtherBatchLinks.h"
#include "shell/ProgramLinks.h"
#include "shell/Startup.h"
#include "users/RemoteUsers.h"
#include "users/UserAddU.h"
#include "users/UsersU.h"
#include "DemoData.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Builds a users file record: four zero bytes, the workstation id, the name right-justified in 39
// characters and a one-character wall flag. For CD and Ann Lee that is four zero bytes, CD, 32
// spaces, Ann Lee and a space. The list read back later holds the id, the name and the flag,
// without the four leading bytes.
QByteArray userRecord(const char* id, const char* name, const char* wall = " ")
{
    return QByteArray(4, '\0') + id + QByteArray(name).rightJustified(39, ' ') + wall;
}

// Each test starts the whole program through Startup, as workstation AB with a demo master folder
// and its own two-fee batch named Own work. Every dialog is routed through answer, so the users
// windows can be driven from the tests.
class OtherBatchLinksTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The remote users state is global; resetting it here and in TearDown keeps a view or a
        // user name from one test out of the next.
        remoteUsers() = RemoteUsersState{};
        // These date warnings (weekdays 17, 30 days back, 5 ahead) are what the date field must
        // get back when the view of another station's batch ends.
        setUpWorkstation({{"SkipWSUsersMsg", "Y"}, {"Validate", "Y"}, {"EntryMode", "1"},
                          {"DowWarn", "17"}, {"PastDays", "30"}, {"FutureDays", "5"}});
        fakeClock.setAutoAdvance(100);
        master = env->mkdir(QStringLiteral("master"));
        qvwhost::DemoOptions demo;
        demo.today = QDate(2026, 3, 2);
        const qvwhost::DemoResult written = qvwhost::writeDemo(master, demo);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        // Registers the demo folder as the only entry in the master directory list, so the started
        // program finds its master files there.
        RegEdit edit;
        const QString list = directoryListKey(DirectoryList::Master);
        edit.setString(list, QStringLiteral("D_0"), QStringLiteral("Master"), KeyMode::Create);
        edit.setString(list, QStringLiteral("H_0"), master, KeyMode::Create);
        edit.setString(list, QStringLiteral("Count"), QStringLiteral("1"), KeyMode::Create);
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
        // AB is this station. Its two fees are why the grid's newest transaction reads 2 after the
        // return to it.
        putBatch(QStringLiteral("AB"), 2);
        ASSERT_TRUE(batchname::WriteBatchName(QStringLiteral("AB"), QStringLiteral("Own work")));
        setModalHook([this](QDialog& d) { return answer(d); });
    }

    void TearDown() override
    {
        CloseUsersFile();
        remoteUsers() = RemoteUsersState{};
        MainWindowFixture::TearDown();
    }

    // Workstation `id`'s batch from the program's templates with `count` fees.
    void putBatch(const QString& id, int count)
    {
        // A batch is a pair of files named after the workstation, copied from the templates in the
        // program's bin folder.
        const QString trin = dataDir + QStringLiteral("/Trin") + id + QStringLiteral(".rm");
        const QString desc = dataDir + QStringLiteral("/Desc") + id + QStringLiteral(".rm");
        ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/Trin.rm"), trin));
        ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/Desc.rm"), desc));
        // Owner write is added to each copy before records are inserted into it.
        for (const QString& f : {trin, desc})
            QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::WriteOwner);
        std::vector<QByteArray> records, lines;
        // Fee i has amount 100 times i and a description keyed by i right-justified in 8
        // characters. For CD and i = 1 that gives the key "       1" and the text "CD work 1",
        // which the viewing test expects at the start of the description.
        for (int i = 1; i <= count; ++i) {
            records.push_back(transactionRecord(i, "F", " ", 100.0 * i));
            lines.push_back(descRecord(QString::number(i).rightJustified(8), QStringLiteral("0"),
                                       id + QStringLiteral(" work %1").arg(i)));
        }
        // With count 0 the copied templates stay empty; the empty batch test relies on this.
        if (count > 0) {
            insertRecords(trin, records);
            insertRecords(desc, lines);
        }
    }

    // The users file is created in the program folder first, and the test fails with its error
    // text if that goes wrong. Only then are the records inserted into WSUsers.
    void putUsers(const std::vector<QByteArray>& records)
    {
        QString error;
        ASSERT_TRUE(CreateUsersFile(programDir, error)) << error.toStdString();
        insertRecords(programDir + QStringLiteral("/WSUsers"), records);
    }

    // The users window is shown rather than run modally, so onUsersWindow can click through it.
    // Its result is returned, and the window is hidden first if the callback left it open.
    int answer(QDialog& d)
    {
        if (auto* w = qobject_cast<TUsersF*>(&d)) {
            w->show();
            if (onUsersWindow)
                onUsersWindow(*w);
            const int r = w->isVisible() ? (w->hide(), w->result()) : w->result();
            return r;
        }
        // The add dialog is filled from addId, addName and addWall, and then saved; its result
        // goes back to the caller.
        if (auto* add = qobject_cast<TUserAddF*>(&d)) {
            add->show();
            add->Edit1->setText(addId);
            add->Edit2->setText(addName);
            add->Edit3->setText(addWall);
            add->SaveBitBtnClick();
            add->hide();
            return add->result();
        }
        return answerDialog(d);
    }

    // Null when the window has no child with that object name.
    OtherBatchLinks* links(TForm1& main) { return main.findChild<OtherBatchLinks*>(QStringLiteral("OtherBatchLinks")); }

    QStringList menuItems(TForm1& main)
    {
        QStringList out;
        for (QAction* a : main.menuNamed(QStringLiteral("Viewanotherusersbatch1"))->actions())
            out << a->text();
        return out;
    }

    StartupOptions options()
    {
        StartupOptions o;
        o.programDir = programDir;
        o.mutexWaitMs = 300;
        return o;
    }

    QString master;
    std::function<void(TUsersF&)> onUsersWindow;
    QString addId, addName, addWall;
};

// A submenu text: the id padded to 4 characters, then the name right-justified in 39. kCd.mid(3)
// drops the id and one space, and that is what the second workstation label is expected to show.
const QString kCd = QStringLiteral("CD  ") + QStringLiteral("Ann Lee").rightJustified(39);
const QString kEf = QStringLiteral("EF  ") + QStringLiteral("Bo").rightJustified(39);

} // namespace

// Station CD elsewhere with its batch pair in folder args[0] open until told "quit".
QVW_TEST_CHILD(otherBatchHolder)
{
    // Runs as another process. It opens CD's pair from the folder in args[0] and reports open; if
    // either open fails it reports failed and exits with 1.
    std::unique_ptr<recman::RecordFile> t, d;
    if (recman::engine().open(nativePath(args.value(0) + QStringLiteral("/TrinCD.rm")), t) != recman::Ok
        || recman::engine().open(nativePath(args.value(0) + QStringLiteral("/DescCD.rm")), d) != recman::Ok) {
        tell(QStringLiteral("failed"));
        return 1;
    }
    tell(QStringLiteral("open"));
    // Each command is ignored, so both files stay open until the parent tells the process to quit.
    serveCommands([](const QString&) {});
    return 0;
}

TEST_F(OtherBatchLinksTest, AnotherStationsBatchIsViewedReadOnlyAndLeft)
{
    // The peer holds CD's three-fee batch open. EF is in the users file but has no batch.
    putBatch(QStringLiteral("CD"), 3);
    putUsers({userRecord("AB", "Own Name"), userRecord("CD", "Ann Lee"), userRecord("EF", "Bo")});
    Peer station(QStringLiteral("otherBatchHolder"), {dataDir});
    ASSERT_EQ(station.readLine(), QStringLiteral("open"));
    // CD's records are read before the view, so the end of the test can show the view changed
    // nothing.
    const auto cdRecords = readRecords(dataDir + QStringLiteral("/TrinCD.rm"));
    {
        // Startup lives in this block so the program is gone before CD's file is compared and the
        // peer is told to quit.
        Startup startup(options());
        linkProgramParts(startup);
        ASSERT_EQ(startup.start(), StartOutcome::Running) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        TForm1& main = *startup.mainWindow();
        ASSERT_TRUE(main.BatchConnected);
        OtherBatchLinks* users = links(main);
        ASSERT_NE(users, nullptr);
        // The submenu lists every user except AB, this station, in the kCd and kEf format.
        EXPECT_EQ(menuItems(main), (QStringList{kCd, kEf})) << "built with the window, this station left out";
        EXPECT_EQ(remoteUsers().OwnUserName.trimmed(), QStringLiteral("Own Name"));
        EXPECT_FALSE(usersFileOpen());
        prompts.clear();

        // The own station does nothing; a station without a batch is reported.
        users->ViewOtherBatch(QStringLiteral("AB  Own Name"));
        // Viewing AB, this station, shows nothing. Viewing EF gives one message and opens no view.
        users->ViewOtherBatch(kEf);
        EXPECT_EQ(prompts.texts(),
                  QStringList{QStringLiteral("Nothing to do!  A batch does not currently exist for workstation EF.")});
        EXPECT_FALSE(remoteUsers().ViewingOtherBatch);
        prompts.clear();

        // The enabled state of these controls is recorded before the view and compared after the
        // return, so the return must restore what the view disabled.
        const std::initializer_list<QWidget*> fields{main.SBExport, main.SaveBitBtn, main.EmpCode, main.ClientCode,
                                                     main.DateEdit};
        std::vector<bool> enabledBefore;
        for (QWidget* w : fields)
            enabledBefore.push_back(w->isEnabled());
        EXPECT_TRUE(main.SaveBitBtn->isEnabled());
        users->ViewOtherBatch(kCd);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(remoteUsers().ViewingOtherBatch);
        EXPECT_EQ(remoteUsers().ViewedUser, kCd.trimmed());
        // The shell's workstation id becomes CD while viewing, and ownWorkstationId maps it back
        // to AB.
        EXPECT_EQ(shellState().WorkstationId, QStringLiteral("CD"));
        EXPECT_EQ(ownWorkstationId(shellState().WorkstationId), QStringLiteral("AB"));
        EXPECT_EQ(main.WSIDiS->text(), QStringLiteral(" CD  "));
        EXPECT_TRUE(main.LabelAltWSID->isVisible());
        EXPECT_EQ(main.LabelAltWSID->text(), QStringLiteral("Workstation CD"));
        EXPECT_EQ(main.LabelAltWSID2->text(), kCd.mid(3));
        EXPECT_FALSE(main.LabelBatchNameIs->isVisible());
        // The view opens on CD's first transaction of three; cell 10 of the grid's row 1 holds the
        // newest, 3.
        EXPECT_EQ(main.Label2->text(), QStringLiteral("1 of 3"));
        EXPECT_EQ(main.BatchListGrid->cellText(1, 10).trimmed(), QStringLiteral("3")) << "CD's newest transaction";
        for (QWidget* w : fields)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(main.Description->isReadOnly());
        // The first transaction is in the screen to read.
        EXPECT_EQ(main.ClientCode->text().trimmed(), QStringLiteral("SMITH"));
        EXPECT_TRUE(main.Description->toPlainText().startsWith(QStringLiteral("CD work 1")))
            << main.Description->toPlainText().toStdString();
        for (const char* command : {"ExportBatch1", "EraseBatch2", "I", "SaveTransaction1"})
            EXPECT_FALSE(main.action(QLatin1String(command))->isEnabled()) << command;
        EXPECT_TRUE(main.ClearBitBtn->isEnabled());
        // While viewing, the date field has no weekday or day-count warnings.
        EXPECT_TRUE(main.DateEdit->DaysToWarn().isEmpty());
        EXPECT_FALSE(main.DateEdit->PastWarning());
        EXPECT_FALSE(main.DateEdit->FutureWarning());
        // The tables read a private copy, never the station's files.
        TQVWDataMod& dm = *main.dataModule();
        // The tables read a copy outside the data folder. Its folder is kept so the test can check
        // that the return removes it.
        EXPECT_FALSE(dm.Batch_.filePath().startsWith(dataDir)) << dm.Batch_.filePath().toStdString();
        const QString copyFolder = QFileInfo(dm.Batch_.filePath()).path();

        // The companion started again meanwhile (its watchdog) speaks for this station, AB.
        {
            // A script named qvwrem2 in the program folder writes its arguments to a file.
            // Starting the companion through the window's hook runs the script, and its arguments
            // are expected to begin with 1 AB rather than CD.
            const QString argsFile = env->file(QStringLiteral("companion-args"));
            QFile script(programDir + QStringLiteral("/qvwrem2"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(argsFile).toUtf8());
            script.close();
            main.hooks().startCompanion();
            ASSERT_TRUE(waitUntil([&] { return QFile(argsFile).size() > 0; }));
            QFile args(argsFile);
            ASSERT_TRUE(args.open(QIODevice::ReadOnly));
            EXPECT_TRUE(args.readAll().startsWith("1 AB ")) << "not the viewed station CD";
        }

        // The review of CD's batch closed without a transaction chosen: the screen goes
        // back to CD's first transaction, still read-only.
        if (auto* review = main.findChild<BatchReviewLinks*>()) {
            review->ShowBatchBitBtnClick();
            EXPECT_FALSE(main.EmpCode->isEnabled());
            EXPECT_FALSE(main.SaveBitBtn->isEnabled());
            EXPECT_EQ(main.ClientCode->text().trimmed(), QStringLiteral("SMITH"));
            EXPECT_TRUE(remoteUsers().ViewingOtherBatch);
        } else {
            // The checks above depend on the review links, so their absence fails the test.
            ADD_FAILURE() << "no batch review";
        }

        // Clear asks first; No stays on CD's batch.
        prompts.answer(BtnNo);
        main.ClearBitBtn->click();
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Return to your own batch?")});
        EXPECT_TRUE(remoteUsers().ViewingOtherBatch);
        prompts.clear();

        prompts.answer(BtnYes);
        main.ClearBitBtn->click();
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Return to your own batch?")});
        EXPECT_FALSE(remoteUsers().ViewingOtherBatch);
        EXPECT_TRUE(remoteUsers().ViewedUser.isEmpty());
        // Yes restores everything: the shell id, the labels, the batch name Own work, AB's newest
        // transaction 2, the controls' enabled states, and the date warnings from the settings.
        EXPECT_EQ(shellState().WorkstationId, QStringLiteral("AB"));
        EXPECT_EQ(main.WSIDiS->text(), QStringLiteral(" AB  "));
        EXPECT_FALSE(main.LabelAltWSID->isVisible());
        EXPECT_FALSE(main.LabelAltWSID2->isVisible());
        EXPECT_TRUE(main.LabelBatchNameIs->isVisible());
        EXPECT_EQ(main.LabelBatchNameIs->text(), QStringLiteral(" Own work  "));
        EXPECT_EQ(main.BatchListGrid->cellText(1, 10).trimmed(), QStringLiteral("2")) << "AB's newest transaction";
        std::vector<bool> enabledAfter;
        for (QWidget* w : fields)
            enabledAfter.push_back(w->isEnabled());
        EXPECT_EQ(enabledAfter, enabledBefore);
        EXPECT_FALSE(main.Description->isReadOnly());
        EXPECT_TRUE(main.ClientCode->text().trimmed().isEmpty()) << "a new transaction on the own batch";
        EXPECT_TRUE(main.action(QStringLiteral("EraseBatch2"))->isEnabled());
        EXPECT_EQ(main.DateEdit->DaysToWarn(), QStringLiteral("17"));
        EXPECT_TRUE(main.DateEdit->PastWarning());
        EXPECT_EQ(main.DateEdit->NumDaysPast(), 30);
        EXPECT_TRUE(main.DateEdit->FutureWarning());
        EXPECT_EQ(main.DateEdit->NumDaysFuture(), 5);
        EXPECT_TRUE(dm.Batch_.filePath().startsWith(dataDir));
        EXPECT_FALSE(QFileInfo::exists(copyFolder)) << "the copy goes with the view";

        // Nothing is viewed now: the command does nothing.
        prompts.clear();
        // With no view open, Return to my batch shows nothing and changes nothing.
        main.action(QStringLiteral("Returntomybatch1"))->trigger();
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(shellState().WorkstationId, QStringLiteral("AB"));
        main.close();
    }
    // Checked after the program is closed: CD's transaction file still holds the records read
    // before the view.
    EXPECT_EQ(readRecords(dataDir + QStringLiteral("/TrinCD.rm")), cdRecords) << "CD's batch was never changed";
    // Telling the peer to quit ends serveCommands, and the process returns 0.
    EXPECT_EQ(station.quit(), 0);
}

TEST_F(OtherBatchLinksTest, AnEmptyBatchIsSaidToBeEmptyAndTheMenuReturns)
{
    // CD's batch files exist but hold no records. The view still opens, reports the empty batch
    // and leaves the newest cell blank, and Return to my batch brings back AB's two fees.
    putBatch(QStringLiteral("CD"), 0);
    putUsers({userRecord("CD", "Ann Lee")});
    Startup startup(options());
    linkProgramParts(startup);
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    TForm1& main = *startup.mainWindow();
    prompts.clear();
    links(main)->ViewOtherBatch(kCd);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("There are no records in the batch for workstation CD.")});
    EXPECT_TRUE(remoteUsers().ViewingOtherBatch);
    EXPECT_TRUE(main.BatchListGrid->cellText(1, 10).trimmed().isEmpty());
    main.action(QStringLiteral("Returntomybatch1"))->trigger();
    EXPECT_FALSE(remoteUsers().ViewingOtherBatch);
    EXPECT_EQ(main.BatchListGrid->cellText(1, 10).trimmed(), QStringLiteral("2"));
    main.close();
}

TEST_F(OtherBatchLinksTest, MaintenanceCreatesTheFileAndWritesTheUsersAdded)
{
    // No users file exists in this test, so the maintenance command first reports it missing.
    Startup startup(options());
    linkProgramParts(startup);
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    TForm1& main = *startup.mainWindow();
    QAction* maintenance = main.action(QStringLiteral("Remoteusersentryandmaintenance1"));
    ASSERT_TRUE(maintenance->isEnabled());
    prompts.clear();

    // Cancel creates nothing.
    prompts.answer(BtnCancel);
    maintenance->trigger();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The WSUsers file is missing from your program folder")));
    EXPECT_FALSE(usersFileExists(programDir));
    prompts.clear();

    QStringList messages;
    // The window opens on an empty list. Each add sets addId and addName for the add dialog and
    // clicks Add. A one-letter id, a blank name and a second CD are each refused with one message,
    // while CD and AB are added.
    onUsersWindow = [&](TUsersF& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Remote Users Entry and Maintenance"));
        EXPECT_FALSE(w.BitBtnModify->isEnabled()) << "an empty list has nothing to change";
        EXPECT_FALSE(w.BitBtnDelete->isEnabled());
        struct Add {
            const char* id;
            const char* name;
            const char* message;
        } const adds[] = {
            {"C", "Ann Lee", "Invalid workstation ID:  must be 2 characters."},
            {"CD", "", "User Name cannot be blank."},
            {"CD", "Ann Lee", nullptr},
            {"AB", "Own Name", nullptr},
            {"CD", "Someone", "CD already in use!"},
        };
        for (const Add& a : adds) {
            SCOPED_TRACE(a.id);
            prompts.clear();
            addId = QLatin1String(a.id);
            addName = QLatin1String(a.name);
            w.BitBtnAdd->click();
            EXPECT_EQ(prompts.texts(), a.message ? QStringList{QLatin1String(a.message)} : QStringList{});
        }
        // Two rows, sorted by id so AB comes first. The fourth column marks CD as added, and
        // Modify and Delete name the current row's user.
        ASSERT_EQ(w.StringGrid1->rowCount(), 2);
        EXPECT_EQ(w.StringGrid1->item(0, 0)->text(), QStringLiteral("AB")) << "sorted";
        EXPECT_EQ(w.StringGrid1->item(1, 1)->text(), QStringLiteral("Ann Lee"));
        EXPECT_EQ(w.StringGrid1->item(1, 3)->text(), QStringLiteral("add"));
        EXPECT_EQ(w.BitBtnModify->text(), QStringLiteral("Modify User AB"));
        w.selectRow(1);
        // After row 1 is selected, emitting currentCellChanged makes the Delete button name CD.
        emit w.StringGrid1->currentCellChanged(1, 0, 0, 0);
        EXPECT_EQ(w.BitBtnDelete->text(), QStringLiteral("Delete User CD"));
        prompts.clear();
        w.SaveBitBtn->click();
        messages = prompts.texts();
    };
    // OK to the missing-file error lets the command create the file and open the users window. Its
    // Save is expected to write the list without a message and then close the file.
    prompts.answer(BtnOk);
    maintenance->trigger();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(usersFileOpen()) << "closed after writing";

    QStringList list;
    ReadUsersList(list, programDir);
    CloseUsersFile();
    EXPECT_EQ(list, (QStringList{QStringLiteral("AB") + QStringLiteral("Own Name").rightJustified(39) + QLatin1Char(' '),
                                 QStringLiteral("CD") + QStringLiteral("Ann Lee").rightJustified(39) + QLatin1Char(' ')}));
    // The submenu is rebuilt from the saved list, leaving out AB, this station.
    EXPECT_EQ(menuItems(main), QStringList{kCd}) << "the submenu follows the saved list";
    EXPECT_EQ(remoteUsers().OwnUserName.trimmed(), QStringLiteral("Own Name"));

    // Deleting and cancelling writes nothing.
    onUsersWindow = [&](TUsersF& w) {
        prompts.answer(BtnYes);
        w.BitBtnDelete->click();
        EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to delete user AB?"));
        EXPECT_EQ(w.StringGrid1->rowCount(), 1);
        w.ExitBitBtn->click();
    };
    maintenance->trigger();
    list.clear();
    ReadUsersList(list, programDir);
    CloseUsersFile();
    EXPECT_EQ(list.size(), 2);
    main.close();
}

TEST_F(OtherBatchLinksTest, AnEthicalWallOnThisStationClosesTheWindowWithoutSaving)
{
    // This station's own record carries the wall flag X.
    putUsers({userRecord("AB", "Own Name", "X")});
    Startup startup(options());
    linkProgramParts(startup);
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    TForm1& main = *startup.mainWindow();
    prompts.clear();
    bool closedAtIdle = false;
    // The warning has already been shown when the users window opens. The window's idle handler
    // then closes it without a save request.
    onUsersWindow = [&](TUsersF& w) {
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Ethical wall violation.\r\rSee your administrator.")});
        EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
        main.runIdle();
        closedAtIdle = !w.isVisible();
        EXPECT_FALSE(w.saveRequested());
    };
    main.action(QStringLiteral("Remoteusersentryandmaintenance1"))->trigger();
    EXPECT_TRUE(closedAtIdle);
    EXPECT_FALSE(usersFileOpen());
    main.close();
}

TEST_F(OtherBatchLinksTest, TheSubmenuStartsANewColumnEveryFifteenItems)
{
    // AB plus twenty users, U0 to U9 and V0 to V9. With AB left out the submenu has 20 items, and
    // only index 15, the sixteenth item, carries the column break.
    std::vector<QByteArray> users{userRecord("AB", "Own Name")};
    for (const char letter : {'U', 'V'})
        for (int i = 0; i < 10; ++i)
            users.push_back(userRecord((QByteArray(1, letter) + QByteArray::number(i)).constData(), "User"));
    putUsers(users);
    Startup startup(options());
    linkProgramParts(startup);
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    TForm1& main = *startup.mainWindow();
    const QList<QAction*> items = main.menuNamed(QStringLiteral("Viewanotherusersbatch1"))->actions();
    ASSERT_EQ(items.size(), 20);
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->property("columnBreak").toBool(), i == 15) << i;
    main.close();
}

TEST_F(OtherBatchLinksTest, AnEmptyListAsksForUsersFirst)
{
    // With AB as the only user the submenu is empty, so clicking it asks for users to be added
    // first.
    putUsers({userRecord("AB", "Own Name")});
    Startup startup(options());
    linkProgramParts(startup);
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    TForm1& main = *startup.mainWindow();
    prompts.clear();
    links(main)->Viewanotherusersbatch1Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Please select Remote Users Entry and Maintenance and add one "
                                                          "or more users to access this function.")});
    main.close();
}
