// File "&Restore Master Validation Files" with the built pkunzip: a restore from the host's
// archive; the refusals that touch nothing; archives that are unsafe, damaged, incomplete
// or too slow, which leave the old set in place and the tables open; and a failed
// replacement rolled back, with the lists rebuilt on every path once the tables closed.
#include "RestoreTestSupport.h"
#include "ZipFixtures.h"

#include "data/DataLocations.h"
#include "shell/Settings.h"
#include "validation/RestoreCommand.h"
#include "validation/RestoreSession.h"

#include <set>

using namespace qvw;
using namespace qvw::test;
using namespace qvw::validation;

namespace {

// Runs RestoreMasterValidationFiles1Click with hooks that record each call in `calls` and each
// cursor change in `cursor`. Each test then checks the outcome, the prompts, the order of the hook
// calls and a fingerprint of the master folder. SetUp puts the old set in the master folder and a
// zip of the new set in a host folder, and `chosen` is what the archive hook returns. FailingOps,
// installed with setRestoreFileOps, makes numbered copies and moves fail to drive the rollback
// paths. TearDown removes it again.
const QString kRestored = QStringLiteral("Quorvel Remote For Windows validation\rfiles have been successfully restored.");
const QString kRebuild = QStringLiteral("Please wait while your validation lists are rebuilt.");
const QString kSupport = QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");

// Fails the file operations whose numbers are listed.
class FailingOps final : public RestoreFileOps {
public:
    // The set holds the numbers of the copy and move calls that should fail.
    explicit FailingOps(std::set<int> failing) : m_failing(std::move(failing)) {}
    int copy(const QString& from, const QString& to) override
    {
        // A failing call returns FileLocked without touching any file; every other call goes to
        // the real operation.
        return fails() ? recman::FileLocked : RestoreFileOps::copy(from, to);
    }
    int move(const QString& from, const QString& to) override
    {
        return fails() ? recman::FileLocked : RestoreFileOps::move(from, to);
    }

private:
    // Copies and moves share one counter, and the pre-increment makes the first call number 1. In
    // the rollback rows, calls 1 to 6 are the safety copies and moves start at 7, so {10} fails
    // the fourth file's move.
    bool fails() { return m_failing.count(++m_count) > 0; }
    std::set<int> m_failing;
    int m_count = 0;
};

class RestoreCommandTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        // The program folder holds the built unzip program; tests that remove or replace it change
        // only this fixture's copy.
        state.ProgramDir = programFolderWithUnzip(*env);
        state.MasterDir = env->mkdir(QStringLiteral("master files"));
        copySet(sharedOldSet(), state.MasterDir);
        // Both fingerprints are taken once, so each test compares the master folder against a
        // fixed expected state.
        oldSet = fingerprint(sharedOldSet());
        newSet = fingerprint(sharedNewSet());
        hostDir = env->mkdir(QStringLiteral("host files"));
        archive = hostDir + QStringLiteral("/Remmast.zip");
        ASSERT_TRUE(writeZipOfFiles(archive, sharedNewSet(), restoreFileSet()));
        // By default the archive hook returns the archive that was just written.
        chosen = archive;
    }
    void TearDown() override
    {
        setRestoreFileOps(nullptr);
        QvwTest::TearDown();
    }

    RestoreOutcome restore()
    {
        RestoreHooks h;
        h.confirmDiscardChanges = [this] {
            calls << QStringLiteral("confirm");
            // Returns false when `keepChanges` is set, and the command then stops after this one
            // call.
            return keepChanges ? false : true;
        };
        h.clearEntryScreen = [this] { calls << QStringLiteral("clear"); };
        h.chooseArchive = [this]() -> std::optional<QString> {
            calls << QStringLiteral("choose");
            // An empty `chosen` stands for a dialog closed without a choice, which gives
            // Cancelled.
            if (chosen.isEmpty())
                return std::nullopt;
            return chosen;
        };
        h.closeValidationTables = [this] {
            // The tables let go only once the new set is unzipped and checked beside them.
            const QStringList work = QDir(state.MasterDir).entryList({restoreWorkPrefix() + QLatin1Char('*')},
                                                                      QDir::Dirs | QDir::Hidden);
            const bool unzipped =
                work.size() == 1 && checkValidationSet(state.MasterDir + QLatin1Char('/') + work.first()).problem
                                        == SetCheck::Problem::None;
            calls << (unzipped ? QStringLiteral("close after unzip") : QStringLiteral("close"));
        };
        h.reopenValidationTables = [this] {
            calls << QStringLiteral("reopen");
            // Returning `reopenWorks` lets a test make the rebuild fail, which must lead to "end".
            return reopenWorks;
        };
        h.endProgram = [this] { calls << QStringLiteral("end"); };
        h.focusEntryScreen = [this] { calls << QStringLiteral("focus"); };
        h.waitCursor = [this](bool on) { cursor << (on ? QStringLiteral("wait") : QStringLiteral("normal")); };
        return RestoreCommand(h).RestoreMasterValidationFiles1Click(state);
    }

    ShellState state;
    // A started RestoreSession on the master folder stands for another station's restore; its work
    // folder is the one leftover the refusal rows allow.
    std::unique_ptr<RestoreSession> busy; // another station's restore
    QString oldSet, newSet, hostDir, archive, chosen;
    QStringList calls, cursor;
    bool keepChanges = false;
    bool reopenWorks = true;
};

// The calls logged when the command stops before closing the tables; kFullRun is a run that closed
// them, reopened them and gave focus back.
const QStringList kUntouched{QStringLiteral("confirm"), QStringLiteral("clear"), QStringLiteral("choose")};
const QStringList kFullRun{QStringLiteral("confirm"), QStringLiteral("clear"), QStringLiteral("choose"),
                           QStringLiteral("close after unzip"), QStringLiteral("reopen"), QStringLiteral("focus")};

} // namespace

TEST_F(RestoreCommandTest, RestoresTheSetFromTheHostsArchive)
{
    EXPECT_EQ(restore(), RestoreOutcome::Restored);
    EXPECT_EQ(prompts.texts(), (QStringList{kRestored, kRebuild}));
    EXPECT_EQ(calls, kFullRun);
    EXPECT_EQ(fingerprint(state.MasterDir), newSet);
    EXPECT_TRUE(restoreLeftovers(state.MasterDir).isEmpty());
    // The old files stay as the safety copies.
    for (const QString& name : restoreFileSet())
        EXPECT_TRUE(QFileInfo::exists(state.MasterDir + QLatin1Char('/') + safetyCopyName(name))) << name.toStdString();
    // Each wait cursor is paired with a normal one, three times in all.
    EXPECT_EQ(cursor, (QStringList{"wait", "normal", "wait", "normal", "wait", "normal"}));
}

TEST_F(RestoreCommandTest, ANameWithZipAnywhereInItIsAnArchiveName)
{
    // The name holds "ZIP" in upper case and not at the end, yet it is taken as an archive.
    chosen = hostDir + QStringLiteral("/Remmast.ZIP.old");
    ASSERT_TRUE(QFile::copy(archive, chosen));
    EXPECT_EQ(restore(), RestoreOutcome::Restored);
    EXPECT_EQ(fingerprint(state.MasterDir), newSet);
}

TEST_F(RestoreCommandTest, RefusalsTouchNothing)
{
    struct Row {
        const char* name;
        std::function<void()> arrange;
        RestoreOutcome outcome;
        QStringList texts;
        QStringList calls;
    };
    const QString master = state.MasterDir;
    const Row rows[] = {
        {"changes kept", [this] { keepChanges = true; }, RestoreOutcome::Cancelled, {}, {"confirm"}},
        {"no archive chosen", [this] { chosen.clear(); }, RestoreOutcome::Cancelled, {}, kUntouched},
        {"not a zip name",
         [this] { chosen = hostDir + QStringLiteral("/Remmast.arc"); },
         RestoreOutcome::Refused,
         {hostDir + QStringLiteral("/Remmast.arc is not a valid ZIP file")},
         kUntouched},
        {"no pkunzip",
         [this] { state.ProgramDir = env->mkdir(QStringLiteral("bare program")); },
         RestoreOutcome::Refused,
         {QStringLiteral("PKUNZIP.EXE is missing from your program directory.\rValidation files cannot be restored "
                         "without it.")},
         kUntouched},
        {"a fee file in the master directory",
         [master] { QFile(master + QStringLiteral("/Fee.lf")).open(QIODevice::WriteOnly); },
         RestoreOutcome::Refused,
         {QStringLiteral("Your Quorvel Remote For Windows validation directory contains\rone or more transaction "
                         "files.  It is NOT SAFE to proceed with\rrestoring validation files from another location.")
          + kSupport},
         kUntouched},
        {"a bill file in any case",
         [master] { QFile(master + QStringLiteral("/BILL.LF")).open(QIODevice::WriteOnly); },
         RestoreOutcome::Refused,
         {QStringLiteral("Your Quorvel Remote For Windows validation directory contains\rone or more transaction "
                         "files.  It is NOT SAFE to proceed with\rrestoring validation files from another location.")
          + kSupport},
         kUntouched},
        {"another station restoring",
         [this] {
             // Starting this session before the command runs makes the command find a restore
             // already in progress.
             busy = std::make_unique<RestoreSession>(state.MasterDir);
             ASSERT_EQ(busy->start(), RestoreSession::Start::Ready);
         },
         RestoreOutcome::Refused,
         {QStringLiteral("Validation files are being restored into ") + master
          + QStringLiteral("\rat another workstation.  Please try this operation again later.")},
         kUntouched},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        EXPECT_EQ(restore(), row.outcome);
        EXPECT_EQ(prompts.texts(), row.texts);
        EXPECT_EQ(calls, row.calls);
        EXPECT_EQ(fingerprint(master), oldSet);
        // A work folder may remain only when `busy` was started, and then it is the other
        // station's.
        EXPECT_EQ(restoreLeftovers(master).size(), busy ? 1 : 0) << "only the other station's work folder";
        EXPECT_FALSE(QFileInfo::exists(master + QStringLiteral("/YClient.sav")));
        // Back to the normal case.
        prompts.clear();
        calls.clear();
        keepChanges = false;
        chosen = archive;
        state.ProgramDir = env->file(QStringLiteral("program"));
        QFile::remove(master + QStringLiteral("/Fee.lf"));
        QFile::remove(master + QStringLiteral("/BILL.LF"));
        busy.reset();
    }
}

TEST_F(RestoreCommandTest, BadArchivesLeaveTheOldSetOpen)
{
    // The bad archives carry this good entry beside the bad one, so each refusal comes from the
    // bad entry alone.
    const QByteArray clients = [] {
        QFile f(sharedNewSet() + QStringLiteral("/YClient.LF"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Row {
        const char* name;
        std::function<void()> make;
        QString why;
    };
    const Row rows[] = {
        {"an entry climbing out",
         [&] { writeZip(archive, {{"YClient.LF", clients}, {"../YCase.LF", "x"}}); },
         QStringLiteral("PKUNZIP Error #3.")},
        {"an absolute entry",
         [&] { writeZip(archive, {{"YClient.LF", clients}, {QString(state.MasterDir + "/YCase.LF").toStdString(), "x"}}); },
         QStringLiteral("PKUNZIP Error #3.")},
        {"a symbolic link entry",
         [&] {
             // A link entry whose target is the master folder's own case file.
             writeZip(archive, {{"YClient.LF", clients},
                                {"YCase.LF", QFile::encodeName(state.MasterDir + "/YCase.LF"), ZipEntry::Kind::Link}});
         },
         QStringLiteral("PKUNZIP Error #3.")},
        {"a truncated archive", [&] { truncateFile(archive, QFileInfo(archive).size() / 2); },
         QStringLiteral("PKUNZIP Error #51.")},
        {"a set without its employee rates",
         [&] {
             QStringList five = restoreFileSet();
             five.removeAll(QStringLiteral("YEmrt.LF"));
             // Writes the set with YEmrt.LF left out, so the check after unzipping finds it
             // missing.
             writeZipOfFiles(archive, sharedNewSet(), five);
         },
         QStringLiteral("The archive is missing one or more of the Quorvel files needed for validation (YEmrt.LF).")},
        {"a damaged case file",
         [&] {
             QStringList five = restoreFileSet();
             five.removeAll(QStringLiteral("YCase.LF"));
             // Under the right name but with contents that are not a record file, so the check
             // rejects it by content.
             std::vector<ZipEntry> entries{{"YCase.LF", "not a record file at all"}};
             for (const QString& n : five) {
                 QFile f(sharedNewSet() + QLatin1Char('/') + n);
                 f.open(QIODevice::ReadOnly);
                 entries.push_back({n.toStdString(), f.readAll()});
             }
             writeZip(archive, entries);
         },
         QStringLiteral("YCase.LF in the archive is not a usable Quorvel validation file.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a good archive before `make` damages or replaces it.
        ASSERT_TRUE(writeZipOfFiles(archive, sharedNewSet(), restoreFileSet()));
        row.make();
        EXPECT_EQ(restore(), RestoreOutcome::NotRestored);
        EXPECT_EQ(prompts.texts(),
                  QStringList{QStringLiteral("Unable to restore validation files at this time.\r") + row.why + kSupport});
        // Every bad archive is rejected before the tables are closed, so the session never gives
        // up the old set.
        EXPECT_EQ(calls, kUntouched) << "the tables were never closed";
        EXPECT_EQ(fingerprint(state.MasterDir), oldSet);
        EXPECT_TRUE(restoreLeftovers(state.MasterDir).isEmpty());
        prompts.clear();
        calls.clear();
    }
}

TEST_F(RestoreCommandTest, AnUnzipStillRunningAfterSixtySecondsIsError259)
{
    writeUnzipScript(state.ProgramDir, QStringLiteral("exec sleep 600"));
    // The fake clock moves forward on its own, so the sixty-second limit passes without the test
    // waiting.
    fakeClock.setAutoAdvance(5000);
    EXPECT_EQ(restore(), RestoreOutcome::NotRestored);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Unable to restore validation files at this time.\rPKUNZIP "
                                                          "Error #259.")
                                           + kSupport});
    EXPECT_EQ(fingerprint(state.MasterDir), oldSet);
    EXPECT_EQ(calls, kUntouched);
}

TEST_F(RestoreCommandTest, AnUnzipProgramThatCannotRunIsReported)
{
    QFile::remove(state.ProgramDir + QStringLiteral("/pkunzip"));
    QFile f(state.ProgramDir + QStringLiteral("/pkunzip"));
    // A file is present under the unzip program's name but cannot run, which is reported
    // differently from a missing program.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // there, but not a program
    f.close();
    EXPECT_EQ(restore(), RestoreOutcome::NotRestored);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Error in calling Pkunzip.exe")});
    EXPECT_EQ(fingerprint(state.MasterDir), oldSet);
}

// Each row fails chosen copies or moves once the tables are closed. A failed safety copy gives
// NotRestored, a failed move is rolled back, and a failed move plus a failed copy back gives
// UndoFailed. In every row the tables are reopened and the lists rebuilt.
TEST_F(RestoreCommandTest, FailedReplacementsAreRolledBackAndTheListsRebuilt)
{
    const QString failure = QStringLiteral("Unable to restore validation files at this time.\r");
    struct Row {
        const char* name;
        std::set<int> failing; // copies and moves, counted from 1
        RestoreOutcome outcome;
        QStringList texts;
    };
    const Row rows[] = {
        {"a safety copy", {3}, RestoreOutcome::NotRestored,
         {QStringLiteral("Quorvel Remote For Windows was unable to make backup copies\rof your current validation "
                         "files.  Make sure that no one is currently\raccessing the files, then try this operation "
                         "again."),
          kRebuild}},
        {"the fourth file's move", {10}, RestoreOutcome::RolledBack,
         {failure + QStringLiteral("YEmpl.LF could not be replaced (Btrieve status 85).") + kSupport, kRebuild}},
        {"a move and the copy back", {7, 8}, RestoreOutcome::UndoFailed,
         {failure + QStringLiteral("YClient.LF could not be replaced (Btrieve status 85).") + kSupport,
          QStringLiteral("An error occured while returning your\rvalidation files to their original state.") + kSupport,
          kRebuild}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the old set back in case a previous row left the folder changed.
        copySet(sharedOldSet(), state.MasterDir);
        FailingOps ops(row.failing);
        setRestoreFileOps(&ops);
        EXPECT_EQ(restore(), row.outcome);
        // Removed before the checks, so the recovery below runs with real file operations.
        setRestoreFileOps(nullptr);
        EXPECT_EQ(prompts.texts(), row.texts);
        EXPECT_EQ(calls, kFullRun);
        if (row.outcome != RestoreOutcome::UndoFailed)
            EXPECT_EQ(fingerprint(state.MasterDir), oldSet);
        else
            EXPECT_EQ(recoverInterruptedRestore(state.MasterDir).outcome, Recovery::Outcome::Undone);
        EXPECT_EQ(fingerprint(state.MasterDir), oldSet);
        prompts.clear();
        calls.clear();
    }
}

TEST_F(RestoreCommandTest, ListsThatCannotBeRebuiltEndTheProgram)
{
    reopenWorks = false;
    EXPECT_EQ(restore(), RestoreOutcome::EndProgram);
    // When the tables cannot be reopened, "end" is called in place of "focus".
    EXPECT_EQ(calls, (QStringList{"confirm", "clear", "choose", "close after unzip", "reopen", "end"}));
}
