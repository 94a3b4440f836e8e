// File "&Restore Master Validation Files" on the running program: enabled with validation,
// it restores the host's archive with the built pkunzip, and the lookups read the new set
// afterwards; a restore that died before the program started is undone before the
// validation tables open.
#include "BatchTestSupport.h"
#include "MainWindowFixture.h"
#include "ZipFixtures.h"

#include "DemoData.h"
#include "data/HostLayouts.h"
#include "data/QVWDataModU.h"
#include "data/RecordFileOps.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/ValidationFiles.h"
#include "platform/Abort.h"
#include "recman/RecordManager.h"
#include "shell/ProgramLinks.h"
#include "shell/RestoreLinks.h"
#include "shell/Startup.h"
#include "validation/RestoreSession.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Fails the operations of a restore from a given number on: the restore dies half done,
// leaving its journal for the next start.
class StoppingOps final : public validation::RestoreFileOps {
public:
    // `from` is the number of the first operation that fails. The counter is shared by all four
    // kinds of operation.
    explicit StoppingOps(int from) : m_from(from) {}
    int copy(const QString& a, const QString& b) override { return go() ? RestoreFileOps::copy(a, b) : recman::IoError; }
    int move(const QString& a, const QString& b) override { return go() ? RestoreFileOps::move(a, b) : recman::IoError; }
    int writeJournal(const QString& p, const QByteArray& c) override
    {
        return go() ? RestoreFileOps::writeJournal(p, c) : recman::IoError;
    }
    int removeJournal(const QString& p) override { return go() ? RestoreFileOps::removeJournal(p) : recman::IoError; }

private:
    // The count goes up before the comparison, so with 14 the first 13 operations succeed and
    // every one after that returns IoError. That includes removing the journal and the copies
    // back.
    bool go() { return ++m_count < m_from; }
    int m_from;
    int m_count = 0;
};

class RestoreLinksTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Validation is switched on so the restore command is enabled once the program runs.
        setUpWorkstation({{"SkipWSUsersMsg", "Y"}, {"Validate", "Y"}, {"EntryMode", "1"}});
        fakeClock.setAutoAdvance(100);
        master = env->mkdir(QStringLiteral("master"));
        qvwhost::DemoOptions demo;
        // A fixed date keeps the demo data the same on every run.
        demo.today = QDate(2026, 3, 2);
        const qvwhost::DemoResult written = qvwhost::writeDemo(master, demo);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        // The demo writes the host's transaction files too; a validation directory has none.
        for (const char* name : {"Fee.lf", "bill.lf"})
            ASSERT_EQ(deleteRecordFile(master + QLatin1Char('/') + QLatin1String(name)), recman::Ok);
        // This writes the master list with a single row: description "Master", path `master`,
        // count 1.
        RegEdit edit;
        const QString list = directoryListKey(DirectoryList::Master);
        edit.setString(list, QStringLiteral("D_0"), QStringLiteral("Master"), KeyMode::Create);
        edit.setString(list, QStringLiteral("H_0"), master, KeyMode::Create);
        edit.setString(list, QStringLiteral("Count"), QStringLiteral("1"), KeyMode::Create);
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
        for (const char* name : {"Trin", "Desc"}) {
            // The record files are copied into the data folder with the workstation suffix "AB".
            // Owner write permission is added so the program can write to the copies.
            const QString copy = dataDir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("AB.rm");
            ASSERT_TRUE(QFile::copy(binDir() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".rm"), copy));
            QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
        }
        // The built pkunzip is linked into the program folder, where the restore command runs it.
        ASSERT_TRUE(QFile::link(binDir() + QStringLiteral("/pkunzip"), programDir + QStringLiteral("/pkunzip")));

        // The new set: the client added last is gone from it.
        const QString host = env->mkdir(QStringLiteral("host"));
        // The host folder gets a copy of every file in the restore set, and its client file is
        // then changed.
        for (const QString& name : validation::restoreFileSet())
            ASSERT_TRUE(QFile::copy(master + QLatin1Char('/') + name, host + QLatin1Char('/') + name));
        std::unique_ptr<recman::RecordFile> clients;
        const std::string path = QFile::encodeName(host + QStringLiteral("/YClient.LF")).toStdString();
        ASSERT_EQ(recman::engine().open(path, clients), recman::Ok);
        recman::Bytes record;
        ASSERT_EQ(clients->getLast(0, record), recman::Ok);
        // The code field is cut from the fixed-width record at its layout offset and length, then
        // trimmed of padding.
        lastClient = QString::fromLatin1(record.data() + layout::YClient::Code.offset(), layout::YClient::Code.length)
                         .trimmed();
        // The last client record is removed. The file is then closed and settled before the zip
        // reads it.
        ASSERT_EQ(clients->remove(), recman::Ok);
        clients.reset();
        ASSERT_EQ(recman::engine().settle(path), recman::Ok);
        archive = env->file(QStringLiteral("Remmast.zip"));
        ASSERT_TRUE(writeZipOfFiles(archive, host, validation::restoreFileSet()));
        // The chooser returns the archive without a file dialog. TearDown resets it and the file
        // operations, so later tests are not affected.
        setRestoreArchiveChooser([this]() -> std::optional<QString> { return archive; });
    }
    void TearDown() override
    {
        setRestoreArchiveChooser({});
        validation::setRestoreFileOps(nullptr);
        MainWindowFixture::TearDown();
    }

    StartupOptions options()
    {
        StartupOptions o;
        o.programDir = programDir;
        // A short mutex wait keeps start-up quick in the test.
        o.mutexWaitMs = 300;
        return o;
    }

    // True when the lookups find the client that the new set no longer has.
    bool lastClientFound()
    {
        // LookupClientName throws Abort when the code is not found, and that is turned into false.
        entry::ValidationFiles files;
        try {
            files.LookupClientName(lastClient);
            return true;
        } catch (const Abort&) {
            return false;
        }
    }

    QString master, archive, lastClient;
};

} // namespace

TEST_F(RestoreLinksTest, TheCommandRestoresAndTheLookupsReadTheNewSet)
{
    Startup startup(options());
    linkProgramParts(startup);
    ASSERT_EQ(startup.start(), StartOutcome::Running) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    TForm1* main = startup.mainWindow();
    ASSERT_NE(main, nullptr);
    QAction* command = main->action(QStringLiteral("RestoreMasterValidationFiles1"));
    ASSERT_TRUE(command->isEnabled()) << "connected and enabled with validation on";
    EXPECT_TRUE(lastClientFound());
    // The employee field is given text so the test can check that the restore clears it and moves
    // the focus back to it.
    main->EmpCode->setText(QStringLiteral("ZZZ"));
    prompts.clear();

    command->trigger();
    // Both prompts are expected in this order: the success message, then the notice that the lists
    // are rebuilt.
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Quorvel Remote For Windows validation\rfiles have been successfully restored."),
                           QStringLiteral("Please wait while your validation lists are rebuilt.")}));
    EXPECT_FALSE(lastClientFound()) << "the lookups read the new set";
    EXPECT_TRUE(main->dataModule()->Codes_.active());
    EXPECT_TRUE(main->dataModule()->Emp_.active());
    EXPECT_TRUE(main->EmpCode->text().isEmpty());
    EXPECT_EQ(main->focusWidget(), main->EmpCode);
    // The replaced client file is kept in the master folder as YClient.sav.
    EXPECT_TRUE(QFileInfo::exists(master + QStringLiteral("/YClient.sav")));
    EXPECT_FALSE(programEndRequested());
    main->hide();
}

TEST_F(RestoreLinksTest, ARestoreThatDiedIsUndoneAtTheNextStart)
{
    // The restore dies after its files are in place, before it removes its journal (the
    // copies back fail too).
    {
        // The session is started on the master folder, and the real pkunzip extracts the archive
        // into its work folder, with a 60-second limit.
        validation::RestoreSession session(master);
        ASSERT_EQ(session.start(), validation::RestoreSession::Start::Ready);
        QProcess unzip;
        unzip.start(binDir() + QStringLiteral("/pkunzip"), {QStringLiteral("-o"), archive, session.workFolder()});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        // From the 14th file operation on, every one fails. The install therefore cannot finish,
        // and putting the old files back fails as well.
        StoppingOps ops(14);
        validation::setRestoreFileOps(&ops);
        EXPECT_EQ(session.install(session.checkNewSet(), true).outcome, validation::InstallResult::Outcome::UndoFailed);
        validation::setRestoreFileOps(nullptr);
    }

    Startup startup(options());
    linkProgramParts(startup);
    ASSERT_EQ(startup.start(), StartOutcome::Running) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    // The next start finds the journal that was left behind, puts back the earlier files and
    // reports it before the program runs.
    EXPECT_TRUE(prompts.texts().contains(
        QStringLiteral("A restore of validation files did not finish.\rYour previous validation files have been put back.")))
        << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(lastClientFound()) << "the old set is back and open";
    EXPECT_FALSE(QFileInfo::exists(master + QLatin1Char('/') + validation::restoreJournalName()));
    startup.mainWindow()->hide();
}
