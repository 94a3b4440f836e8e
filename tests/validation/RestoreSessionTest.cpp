// Replacing a validation file set: the new set is checked, the old files kept as safety
// copies, and a failure of any single file operation, or a kill of the restoring process at
// any moment, leaves the directory with the old set (or, once complete, the whole new one)
// after the undo that the next start runs.
#include "RestoreTestSupport.h"

#include "validation/RestoreSession.h"

#include <QProcess>
#include <QRandomGenerator>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace qvw;
using namespace qvw::test;
using namespace qvw::validation;

namespace {

// Counts the operations and lets the Nth fail (or kill the process), for every N.
class CountingOps final : public RestoreFileOps {
public:
    enum class OnNth { Fail, Kill };
    CountingOps(int nth, OnNth what = OnNth::Fail) : m_nth(nth), m_what(what) {}
    // Operations numbered from 1; 0 for none.
    void alsoFail(int n) { m_alsoFail = n; }
    int count() const { return m_count; }

    int copy(const QString& from, const QString& to) override
    {
        return step() ? RestoreFileOps::copy(from, to) : recman::IoError;
    }
    int move(const QString& from, const QString& to) override
    {
        return step() ? RestoreFileOps::move(from, to) : recman::IoError;
    }
    int remove(const QString& path) override { return step() ? RestoreFileOps::remove(path) : recman::IoError; }
    int writeJournal(const QString& path, const QByteArray& contents) override
    {
        return step() ? RestoreFileOps::writeJournal(path, contents) : recman::IoError;
    }
    int removeJournal(const QString& path) override
    {
        return step() ? RestoreFileOps::removeJournal(path) : recman::IoError;
    }

private:
    bool step()
    {
        ++m_count;
        if (m_what == OnNth::Kill) {
            // The parent of a child it kills learns how far it got.
            std::printf("op %d\n", m_count);
            std::fflush(stdout);
            if (m_count == m_nth)
                ::kill(::getpid(), SIGKILL);
        }
        return m_count != m_nth && m_count != m_alsoFail;
    }
    int m_nth;
    OnNth m_what;
    int m_alsoFail = 0;
    int m_count = 0;
};

// A whole restore of the new set (in `newSet`) into `master` with the operations in use.
InstallResult restoreNewSet(const QString& master, const QString& newSet = sharedNewSet())
{
    RestoreSession session(master);
    if (session.start() != RestoreSession::Start::Ready)
        return {InstallResult::Outcome::EarlierNotUndone, QStringLiteral("start"), -1};
    copySet(newSet, session.workFolder());
    const SetCheck set = session.checkNewSet();
    if (set.problem != SetCheck::Problem::None)
        return {InstallResult::Outcome::EarlierNotUndone, set.fileName, -2};
    return session.install(set, true);
}

class RestoreSessionTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        master = env->mkdir(QStringLiteral("master files"));
        copySet(sharedOldSet(), master);
        oldSet = fingerprint(sharedOldSet());
        newSet = fingerprint(sharedNewSet());
        ASSERT_NE(oldSet, newSet);
    }
    void TearDown() override
    {
        setRestoreFileOps(nullptr);
        QvwTest::TearDown();
    }

    QString safetyCopies() const
    {
        const QString dir = env->mkdir(QStringLiteral("safety view"));
        for (const QString& name : restoreFileSet()) {
            QFile::remove(dir + QLatin1Char('/') + name);
            QFile::copy(master + QLatin1Char('/') + safetyCopyName(name), dir + QLatin1Char('/') + name);
        }
        return fingerprint(dir);
    }

    QString master;
    QString oldSet;
    QString newSet;
};

} // namespace

TEST_F(RestoreSessionTest, TheNewSetReplacesTheOldWhichStaysAsSafetyCopies)
{
    QString work;
    {
        RestoreSession session(master);
        ASSERT_EQ(session.start(), RestoreSession::Start::Ready);
        work = session.workFolder();
        EXPECT_TRUE(QFileInfo(work).isDir());
        EXPECT_EQ(QFileInfo(work).path(), master);
        // One restore into a directory at a time.
        RestoreSession second(master);
        EXPECT_EQ(second.start(), RestoreSession::Start::Busy);

        copySet(sharedNewSet(), work);
        const SetCheck set = session.checkNewSet();
        ASSERT_EQ(set.problem, SetCheck::Problem::None);
        const InstallResult r = session.install(set, true);
        EXPECT_EQ(r.outcome, InstallResult::Outcome::Installed) << r.fileName.toStdString() << " " << r.status;
    }
    EXPECT_EQ(fingerprint(master), newSet);
    EXPECT_EQ(safetyCopies(), oldSet);
    EXPECT_TRUE(restoreLeftovers(master).isEmpty()) << restoreLeftovers(master).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(work));
    // The lock went with the session.
    RestoreSession next(master);
    EXPECT_EQ(next.start(), RestoreSession::Start::Ready);
}

TEST_F(RestoreSessionTest, ExistingFilesKeepTheirSpelling)
{
    // A set stored in other letter case is replaced in place, not doubled.
    QDir dir(master);
    for (const QString& name : restoreFileSet())
        ASSERT_TRUE(dir.rename(name, name.toLower()));
    ASSERT_EQ(restoreNewSet(master).outcome, InstallResult::Outcome::Installed);
    const QStringList files = dir.entryList({QStringLiteral("*.lf"), QStringLiteral("*.LF")}, QDir::Files);
    EXPECT_EQ(files.size(), 6) << files.join(' ').toStdString();
    for (const QString& name : restoreFileSet())
        EXPECT_TRUE(files.contains(name.toLower())) << name.toStdString();
}

TEST_F(RestoreSessionTest, TheNewSetIsChecked)
{
    const QString dir = env->mkdir(QStringLiteral("new"));
    struct Row {
        const char* name;
        std::function<void()> spoil;
        SetCheck::Problem problem;
        const char* file;
    };
    const Row rows[] = {
        {"complete", [] {}, SetCheck::Problem::None, ""},
        {"names in lower case", [&] { QDir(dir).rename(QStringLiteral("YTable.LF"), QStringLiteral("ytable.lf")); },
         SetCheck::Problem::None, ""},
        {"rates missing", [&] { QFile::remove(dir + QStringLiteral("/YEmrt.LF")); }, SetCheck::Problem::MissingFiles,
         "YEmrt.LF"},
        {"not a record file",
         [&] {
             QFile f(dir + QStringLiteral("/YCase.LF"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("this is no record file");
         },
         SetCheck::Problem::NotAValidationFile, "YCase.LF"},
        {"a client file with too few keys",
         [&] {
             // The rate file's layout has a single key: no client list can be built on it.
             QFile::remove(dir + QStringLiteral("/YClient.LF"));
             QFile::copy(dir + QStringLiteral("/YGrate.LF"), dir + QStringLiteral("/YClient.LF"));
         },
         SetCheck::Problem::NotAValidationFile, "YClient.LF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(dir).removeRecursively();
        copySet(sharedNewSet(), dir);
        row.spoil();
        const SetCheck check = checkValidationSet(dir);
        EXPECT_EQ(check.problem, row.problem);
        EXPECT_EQ(check.fileName, QLatin1String(row.file));
        EXPECT_EQ(check.files.size(), row.problem == SetCheck::Problem::None ? 6 : 0);
    }
}

TEST_F(RestoreSessionTest, AFailingFileOperationLeavesTheOldSetWhole)
{
    // A clean run counts the operations: 6 safety copies, the journal, 6 moves, the
    // journal's removal.
    CountingOps clean(0);
    setRestoreFileOps(&clean);
    ASSERT_EQ(restoreNewSet(master).outcome, InstallResult::Outcome::Installed);
    const int total = clean.count();
    ASSERT_EQ(total, 14);

    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        setRestoreFileOps(nullptr);
        copySet(sharedOldSet(), master);
        CountingOps ops(n);
        setRestoreFileOps(&ops);
        const InstallResult r = restoreNewSet(master);
        setRestoreFileOps(nullptr);
        const auto expected = n <= 6 ? InstallResult::Outcome::SafetyCopyFailed : InstallResult::Outcome::ReplaceFailed;
        EXPECT_EQ(r.outcome, expected);
        EXPECT_EQ(r.status, recman::IoError);
        EXPECT_EQ(fingerprint(master), oldSet);
        EXPECT_TRUE(restoreLeftovers(master).isEmpty()) << restoreLeftovers(master).join(' ').toStdString();
        EXPECT_EQ(recoverInterruptedRestore(master).outcome, Recovery::Outcome::NothingToDo);
    }
}

TEST_F(RestoreSessionTest, AnUndoThatFailsIsFinishedByTheNextStart)
{
    // The third move fails (operation 10), and so does the first copy back (operation 11).
    CountingOps ops(10);
    ops.alsoFail(11);
    setRestoreFileOps(&ops);
    const InstallResult r = restoreNewSet(master);
    EXPECT_EQ(r.outcome, InstallResult::Outcome::UndoFailed);
    EXPECT_EQ(r.fileName, QStringLiteral("YTable.LF"));
    setRestoreFileOps(nullptr);
    EXPECT_NE(fingerprint(master), oldSet);
    EXPECT_TRUE(QFileInfo::exists(master + QLatin1Char('/') + restoreJournalName()));

    // A restore started meanwhile undoes it before anything else (and then goes on).
    {
        RestoreSession session(master);
        ASSERT_EQ(session.start(), RestoreSession::Start::Ready);
        // The next start finds the journal while this session holds the lock: not its turn.
        EXPECT_EQ(recoverInterruptedRestore(master).outcome, Recovery::Outcome::Busy);
    }
    const Recovery recovered = recoverInterruptedRestore(master);
    EXPECT_EQ(recovered.outcome, Recovery::Outcome::Undone);
    EXPECT_EQ(fingerprint(master), oldSet);
    EXPECT_TRUE(restoreLeftovers(master).isEmpty());
}

TEST_F(RestoreSessionTest, WithoutSafetyCopiesFilesAreMovedInOneByOne)
{
    // The folder browser's path into a directory without a set.
    const QString empty = env->mkdir(QStringLiteral("empty master"));
    RestoreSession session(empty);
    ASSERT_EQ(session.start(), RestoreSession::Start::Ready);
    copySet(sharedNewSet(), session.workFolder());
    const InstallResult r = session.install(session.checkNewSet(), false);
    EXPECT_EQ(r.outcome, InstallResult::Outcome::Installed);
    EXPECT_EQ(fingerprint(empty), newSet);
    EXPECT_FALSE(QFileInfo::exists(empty + QStringLiteral("/YClient.sav")));
}

TEST_F(RestoreSessionTest, AFileOpenAtAStationStopsTheRestoreBeforeAnythingChanges)
{
    std::unique_ptr<recman::RecordFile> open;
    ASSERT_EQ(recman::engine().open(QFile::encodeName(master + QStringLiteral("/YEmrt.LF")).toStdString(), open),
              recman::Ok);
    const InstallResult r = restoreNewSet(master);
    EXPECT_EQ(r.outcome, InstallResult::Outcome::SafetyCopyFailed);
    EXPECT_EQ(r.fileName, QStringLiteral("YEmrt.LF"));
    EXPECT_EQ(r.status, recman::FileLocked);
    open.reset();
    EXPECT_EQ(fingerprint(master), oldSet);
}

// A restoring process: argv master, the operation to die at (0 none), the new set.
QVW_TEST_CHILD(restore_session_killed)
{
    if (args.size() < 3)
        return 2;
    CountingOps ops(args[1].toInt(), CountingOps::OnNth::Kill);
    setRestoreFileOps(&ops);
    const InstallResult r = restoreNewSet(args[0], args[2]);
    return r.outcome == InstallResult::Outcome::Installed ? 0 : 1;
}

TEST_F(RestoreSessionTest, AKillAtAnyMomentLeavesAUsableSet)
{
    auto runChild = [&](int dieAt, int killAfterOp) {
        QProcess child;
        child.start(selfPath(), childArgs(QStringLiteral("restore_session_killed"),
                                                  {master, QString::number(dieAt), sharedNewSet()}));
        EXPECT_TRUE(child.waitForStarted());
        // Killed from outside once it says it began operation `killAfterOp`: somewhere in
        // that operation or shortly after.
        while (killAfterOp > 0 && child.state() == QProcess::Running) {
            if (!child.canReadLine() && !child.waitForReadyRead(10000))
                break;
            while (child.canReadLine())
                if (child.readLine().trimmed() == "op " + QByteArray::number(killAfterOp)) {
                    child.kill();
                    killAfterOp = 0;
                    break;
                }
        }
        EXPECT_TRUE(child.waitForFinished(60000));
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    };
    auto check = [&](const char* how) {
        SCOPED_TRACE(how);
        // What the next start does before it opens the tables.
        const Recovery r = recoverInterruptedRestore(master);
        EXPECT_NE(r.outcome, Recovery::Outcome::UndoFailed);
        EXPECT_NE(r.outcome, Recovery::Outcome::Busy);
        const QString now = fingerprint(master);
        EXPECT_TRUE(now == oldSet || now == newSet) << now.toStdString();
        EXPECT_TRUE(restoreLeftovers(master).isEmpty()) << restoreLeftovers(master).join(' ').toStdString();
        EXPECT_EQ(checkValidationSet(master).problem, SetCheck::Problem::None);
        return now == newSet;
    };

    // Killed at the start of each operation in turn.
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        copySet(sharedOldSet(), master);
        const int code = runChild(n, 0);
        EXPECT_EQ(code, n == 15 ? 0 : -1);
        EXPECT_EQ(check("killed at an operation"), n == 15);
    }
    // Killed from outside at random moments.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(seed);
    QRandomGenerator random(seed);
    for (int round = 0; round < 6; ++round) {
        copySet(sharedOldSet(), master);
        runChild(0, random.bounded(1, 15));
        check("killed from outside");
    }
}
