// Nothing is lost, measured. Every kind of export (whole, overwrite, append, cutoff, cutoff
// appended, selected) is run once to count its file operations (copy, rename, delete,
// create, record write, commit), then once more for every N with the Nth operation
// failing (alternately an I/O error and a full disk); and real export processes are killed
// with SIGKILL at random operations. After each, every transaction saved before the export
// is where the stored recovery information sends the user, exactly once, readable through
// the record manager, and the message shown is the one of the stage that failed.
#include "ExportTestSupport.h"
#include "SettingsFixture.h"

#include "batch/BatchExport.h"
#include "batch/BatchTables.h"
#include "batch/ExportTexts.h"
#include "data/DataLocations.h"
#include "data/QVWDataModU.h"
#include "data/RecordFileOps.h"
#include "PassThroughEngine.h"

#include <QProcess>
#include <QDir>
#include <csignal>
#include <map>
#include <random>

using namespace qvw;
using namespace qvw::test;

namespace {

// ---- an engine that counts the file operations and fails or kills at one of them -------------

class OpCountingEngine final : public PassThroughEngine {
public:
    int ops = 0;
    int failAt = 0;       // 0: nothing fails
    int failStatus = recman::IoError;
    int killAt = 0;       // 0: nobody is killed
    QStringList log;      // what each operation was

    // True when this operation must fail.
    bool hit(const QString& what)
    {
        // Numbering starts at 1 because the count is raised before the comparisons, so operation n
        // is the one the test loop's n points at, and the name of operation n sits at log index n
        // - 1.
        ++ops;
        log << what;
        // The kill comes before the real call, so the killed operation is never done and the
        // process ends with no cleanup, leaving the files as they were between two steps.
        if (killAt && ops == killAt)
            ::raise(SIGKILL);
        // A failed operation never reaches the pass-through engine, so disk and record files stay
        // exactly as they were before that step.
        return failAt && ops == failAt;
    }

    // Each file-level override counts and logs one operation under its kind and path (copy and
    // move log only the destination). It then returns failStatus untouched or forwards to the
    // pass-through engine with the same arguments.
    int create(const std::string& path, const recman::FileDefinition& def, bool failIfExists) override
    {
        return hit(QStringLiteral("create ") + QString::fromStdString(path)) ? failStatus
                                                                             : PassThroughEngine::create(path, def, failIfExists);
    }
    int copy(const std::string& from, const std::string& to, bool replace) override
    {
        return hit(QStringLiteral("copy ") + QString::fromStdString(to)) ? failStatus : PassThroughEngine::copy(from, to, replace);
    }
    int move(const std::string& from, const std::string& to, bool replace) override
    {
        return hit(QStringLiteral("move ") + QString::fromStdString(to)) ? failStatus : PassThroughEngine::move(from, to, replace);
    }
    int remove(const std::string& path) override
    {
        return hit(QStringLiteral("delete ") + QString::fromStdString(path)) ? failStatus : PassThroughEngine::remove(path);
    }
    // Opening a file counts as no operation; the wrapping it does is defined after OpCountingFile.
    int open(const std::string& path, std::unique_ptr<recman::RecordFile>& out) override;
};

// Wraps one open record file from the engine. Reads, locks, begin and abort are forwarded
// uncounted; insert, update, record removal, commit and clone each count as one operation on the
// shared engine counter.
class OpCountingFile final : public recman::RecordFile {
public:
    OpCountingFile(std::unique_ptr<recman::RecordFile> real, OpCountingEngine& e) : m_real(std::move(real)), m_e(e) {}
    const recman::FileDefinition& definition() const override { return m_real->definition(); }
    int stat(recman::FileStat& out) override { return m_real->stat(out); }
    int getFirst(int key, recman::Bytes& r, recman::LockBias l) override { return m_real->getFirst(key, r, l); }
    int getLast(int key, recman::Bytes& r, recman::LockBias l) override { return m_real->getLast(key, r, l); }
    int getNext(recman::Bytes& r, recman::LockBias l) override { return m_real->getNext(r, l); }
    int getPrevious(recman::Bytes& r, recman::LockBias l) override { return m_real->getPrevious(r, l); }
    int getByKey(int key, recman::Search s, std::string_view k, recman::Bytes& r, recman::LockBias l) override
    {
        return m_real->getByKey(key, s, k, r, l);
    }
    int insert(recman::Bytes& r) override { return m_e.hit(QStringLiteral("insert")) ? m_e.failStatus : m_real->insert(r); }
    int update(std::string_view r) override { return m_e.hit(QStringLiteral("update")) ? m_e.failStatus : m_real->update(r); }
    int remove() override { return m_e.hit(QStringLiteral("remove record")) ? m_e.failStatus : m_real->remove(); }
    int unlock(bool all) override { return m_real->unlock(all); }
    int beginTransaction() override { return m_real->beginTransaction(); }
    int endTransaction() override
    {
        // A commit chosen to fail first aborts the real transaction, so the inserts and updates
        // made inside it are rolled back, not left in an open transaction, before the failure
        // status is returned.
        if (!m_e.hit(QStringLiteral("commit")))
            return m_real->endTransaction();
        m_real->abortTransaction();
        return m_e.failStatus;
    }
    int abortTransaction() override { return m_real->abortTransaction(); }
    int clone(const std::string& path) override
    {
        return m_e.hit(QStringLiteral("clone")) ? m_e.failStatus : m_real->clone(path);
    }

private:
    // Owns the real file; m_e is a plain reference, so the engine must outlive every file it
    // opened.
    std::unique_ptr<recman::RecordFile> m_real;
    OpCountingEngine& m_e;
};

// Opens through the pass-through engine and wraps the result only on Ok; on any other status `out`
// is left as it was and the status is passed on unchanged.
int OpCountingEngine::open(const std::string& path, std::unique_ptr<recman::RecordFile>& out)
{
    std::unique_ptr<recman::RecordFile> real;
    const int st = PassThroughEngine::open(path, real);
    if (st == recman::Ok)
        out = std::make_unique<OpCountingFile>(std::move(real), *this);
    return st;
}

// ---- the kinds of export -----------------------------------------------------------------------

struct ExportCase {
    // scene is what the nothing-lost check is told to expect; request, choice and destroy are what
    // runCase feeds the export and its two hooks.
    ExportScene scene;
    ExportRequest request;
    // Stays Exit unless the kind is overwrite, append or cutoffAppend.
    PreviousExportChoice choice = PreviousExportChoice::Exit;
    bool destroy = false;
};

// The six kind names; makeCase and the child process both pick their set-up by comparing against
// these exact strings.
const QStringList kKinds{QStringLiteral("whole"),         QStringLiteral("overwrite"), QStringLiteral("append"),
                         QStringLiteral("cutoff"),        QStringLiteral("cutoffAppend"),
                         QStringLiteral("selected")};

// Lays out export `kind` in `dataDir` and `folder` (both made fresh).
ExportCase makeCase(const QString& kind, const QString& dataDir, const QString& folder)
{
    ExportCase c;
    c.scene.dataDir = dataDir;
    c.scene.folder = folder;
    c.scene.programDir = binDir();
    c.request.folder = folder;
    c.request.earliestDate = QDate(2005, 3, 10);
    c.request.latestDate = QDate(2005, 3, 20);
    c.request.cutoffDate = c.request.latestDate;
    const QString trin = dataDir + QStringLiteral("/TrinAB.rm");
    const QString desc = dataDir + QStringLiteral("/DescAB.rm");
    // whole, overwrite and append export a batch of three; the cutoff kinds use four so that two
    // can be kept back by the cutoff.
    auto batch = exportTxs(QStringLiteral("S"), 3);
    if (kind == QLatin1String("cutoff") || kind == QLatin1String("cutoffAppend"))
        batch = exportTxs(QStringLiteral("S"), 4);
    if (kind == QLatin1String("selected")) {
        // Selected export: all four go to the .All pair, the second and fourth to the .HLD pair,
        // and only the first and third stay in the batch as the chosen ones.
        const auto all = exportTxs(QStringLiteral("S"), 4);
        const std::vector<ExportTx> chosen{all[0], all[2]};
        const std::vector<ExportTx> rest{all[1], all[3]};
        writeExportPair(binDir(), dataDir + QStringLiteral("/TrinAB.All"), dataDir + QStringLiteral("/DescAB.All"), all);
        writeExportPair(binDir(), dataDir + QStringLiteral("/TrinAB.HLD"), dataDir + QStringLiteral("/descAB.HLD"), rest);
        batch = chosen;
        c.scene.all = ids(all);
        c.scene.keptBack = ids(rest);
        c.scene.selected = true;
        c.request.selected = true;
    }
    writeExportPair(binDir(), trin, desc, batch);
    c.scene.batch = ids(batch);
    c.scene.exported = ids(batch);
    // The cutoff is set inside the span so the scene expects S-1 and S-2 exported and S-3 and S-4
    // left behind.
    if (kind == QLatin1String("cutoff") || kind == QLatin1String("cutoffAppend")) {
        c.request.cutoffDate = QDate(2005, 3, 15);
        c.scene.cutoff = true;
        c.scene.exported = QStringList{QStringLiteral("S-1"), QStringLiteral("S-2")};
        c.scene.keptBack = QStringList{QStringLiteral("S-3"), QStringLiteral("S-4")};
    }
    // Kinds that meet an earlier export find two P transactions already in the folder as a .rme
    // pair, and the scene records them as previous.
    if (kind == QLatin1String("overwrite") || kind == QLatin1String("append") || kind == QLatin1String("cutoffAppend")) {
        const auto previous = exportTxs(QStringLiteral("P"), 2);
        writeExportPair(binDir(), folder + QStringLiteral("/trinAB.rme"), folder + QStringLiteral("/descAB.rme"), previous);
        c.scene.previous = ids(previous);
    }
    // Overwrite answers the previous-export question with Overwrite and confirms the destruction;
    // the scene is flagged too.
    if (kind == QLatin1String("overwrite")) {
        c.choice = PreviousExportChoice::Overwrite;
        c.destroy = true;
        c.scene.overwrite = true;
    }
    if (kind == QLatin1String("append") || kind == QLatin1String("cutoffAppend"))
        c.choice = PreviousExportChoice::Append;
    return c;
}

// tables may be null, as in the child process. Every call gets its own recording panel and a fixed
// working date.
ExportResult runCase(const ExportCase& c, BatchTables* tables)
{
    RecordingExportPanel panel;
    ExportContext ctx;
    ctx.tables = tables;
    ctx.panel = &panel;
    ctx.workingDate = QDate(2005, 3, 25);
    const PreviousExportChoice choice = c.choice;
    const bool destroy = c.destroy;
    // Both hooks capture copies of the answers, so they never refer back to the ExportCase.
    ctx.hooks.choosePrevious = [choice] { return choice; };
    ctx.hooks.confirmDestroy = [destroy](const QString&) { return destroy; };
    return runExport(ctx, c.request);
}

// The message shown matches the stage the stored recovery information describes.
QString checkMessage(const QString& L, const QStringList& shown, bool failed)
{
    using namespace exporttext;
    // L is the stored recovery text; each branch below pairs a phrase found in it with the phrase
    // the user must have been shown, and an empty return means no problem.
    auto shownContains = [&](const QString& part) {
        return std::any_of(shown.begin(), shown.end(), [&](const QString& t) { return t.contains(part); });
    };
    // A stored success needs the success text shown and ends the check at once, so none of the
    // failure pairings are tried.
    if (L.contains(QLatin1String(") was successful."))) {
        if (!shownContains(success()))
            return QStringLiteral("success stored but not shown");
        return {};
    }
    if (L.contains(QLatin1String("ERASE your batch.  It has been successfully exported")) &&
        !shownContains(QStringLiteral("That batch must be ERASED before new transactions are entered.")))
        return QStringLiteral("the refresh failed but its message was not shown");
    if (L.contains(QLatin1String("Unable to verify that the data files were copied successfully.\rONE OF")) &&
        !shownContains(QStringLiteral("Unable to verify that the batch was exported.")))
        return QStringLiteral("the verification failed but its message was not shown");
    if (L.contains(QLatin1String("must be erased before new transactions")) &&
        !shownContains(QStringLiteral("must be erased before new transactions")))
        return QStringLiteral("the append's refill failed but its message was not shown");
    // The catch-all: any run that did not log success must have shown at least one prompt.
    if (failed && shown.isEmpty())
        return QStringLiteral("an export that did not succeed said nothing");
    return {};
}

class ExportFaultTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        // Settings start empty, and the shell state is saved so TearDown can restore it.
        // Workstation AB matches the AB in every file name the cases write, and the fallback
        // answers every prompt with OK.
        SettingsFixture::SetUp();
        mainKeyWith({});
        m_saved = shellState();
        shellState().WorkstationId = QStringLiteral("AB");
        shellState().ProgramDir = binDir();
        prompts.setFallback(BtnOk);
        fakeClock.setAutoAdvance(50);
    }
    void TearDown() override
    {
        // The engine is uninstalled first, so a failed test never leaves a counting engine in
        // place for the next one.
        setRecordFileOpsEngine(nullptr);
        shellState() = m_saved;
        SettingsFixture::TearDown();
    }

    // Fresh folders for one run: the kind's files are written once and copied for each
    // run (closed files, before any engine has them open).
    ExportCase fresh(const QString& kind)
    {
        // Each kind is laid out by makeCase once per fixture instance, in template folders; every
        // run after that only copies the closed files.
        auto it = m_templates.find(kind);
        if (it == m_templates.end()) {
            const QString base = QStringLiteral("template-") + kind;
            it = m_templates.emplace(kind, makeCase(kind, env->mkdir(base + QStringLiteral("/data")),
                                                    env->mkdir(base + QStringLiteral("/export"))))
                     .first;
        }
        // The run counter gives every run its own runN folders, so no run sees files left by an
        // earlier one.
        ++m_run;
        const QString base = QStringLiteral("run%1").arg(m_run);
        // The copied case is repointed at the new folders, request.folder included, so the export
        // writes into this run's folder and not the template's.
        ExportCase c = it->second;
        c.scene.dataDir = env->mkdir(base + QStringLiteral("/data"));
        c.scene.folder = env->mkdir(base + QStringLiteral("/export"));
        c.request.folder = c.scene.folder;
        copyFiles(it->second.scene.dataDir, c.scene.dataDir);
        copyFiles(it->second.scene.folder, c.scene.folder);
        // DataDir points the shell at this run's copy. LastBackup is emptied and the prompts
        // cleared, so the checks read only what this run stored and showed.
        shellState().DataDir = c.scene.dataDir;
        WriteSetting(QStringLiteral("LastBackup"), QString());
        prompts.clear();
        return c;
    }

    static void copyFiles(const QString& from, const QString& to)
    {
        // An ASSERT here returns only from copyFiles, not from the test; the failure is still
        // recorded.
        for (const QString& name : QDir(from).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
    }

    // Runs `kind` with operation `failAt` failing (0: none); the operations counted.
    int runWithFault(const QString& kind, int failAt, int status, QString* problem)
    {
        const ExportCase c = fresh(kind);
        OpCountingEngine engine;
        engine.failAt = failAt;
        engine.failStatus = status;
        // The batch tables are opened before the counting engine is installed.
        TQVWDataMod dm;
        BatchTables tables(dm);
        tables.OpenBatchTable();
        tables.OpenDescTable();
        // The engine is installed only around runCase, so the checks afterwards read the files
        // uncounted.
        setRecordFileOpsEngine(&engine);
        const ExportResult r = runCase(c, &tables);
        setRecordFileOpsEngine(nullptr);
        // When an operation was made to fail, the problem names its number and its log entry, for
        // example " (op 7: commit)".
        const QString where = failAt ? QStringLiteral(" (op %1: %2)").arg(failAt).arg(engine.log.value(failAt - 1))
                                     : QString();
        // The checks run in order and the first problem found is the one reported: nothing lost,
        // then the message, then the batch tables open again.
        QString p = checkNothingLost(c.scene, prompts.texts());
        if (p.isEmpty())
            p = checkMessage(lastBackupValue(), prompts.texts(), r.logResult != 1);
        if (p.isEmpty() && (!dm.Batch_.active() || !dm.BatchDesc_.active()))
            p = QStringLiteral("the batch tables were left closed");
        if (!p.isEmpty())
            *problem = kind + where + QStringLiteral(": ") + p;
        // With failAt at 0 this is the number of operations a successful run of the kind takes,
        // which the tests use as the range to fail or kill.
        return engine.ops;
    }

    ShellState m_saved;
    int m_run = 0;
    // Template case per kind, filled lazily by fresh.
    std::map<QString, ExportCase> m_templates;
};

TEST_F(ExportFaultTest, EveryFailedOperationLeavesEveryTransactionFindable)
{
    // For each kind a clean run must succeed, store the success text and take more than three
    // operations. Then operation n fails for every n up to that total; with a total of 10 that is
    // ten more runs, odd n with DiskFull and even n with IoError.
    for (const QString& kind : kKinds) {
        QString problem;
        const int total = runWithFault(kind, 0, recman::Ok, &problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        ASSERT_TRUE(lastBackupValue().contains(QLatin1String(") was successful."))) << kind.toStdString();
        ASSERT_GT(total, 3) << kind.toStdString();
        for (int n = 1; n <= total; ++n) {
            // Alternately a failed write and a full disk (SQLITE_FULL / ENOSPC).
            const int status = n % 2 ? int(recman::DiskFull) : int(recman::IoError);
            problem.clear();
            runWithFault(kind, n, status, &problem);
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        }
    }
}

// ---- killed exports ------------------------------------------------------------------------------

// An export process: args kind, data directory, export folder, the operation to die at.
QVW_TEST_CHILD(exportKilledAtOperation)
{
    // Clock and prompter are static so they are still alive for the whole export after the
    // pointers are handed over.
    static FakeClock childClock;
    childClock.setAutoAdvance(50);
    setClock(&childClock);
    static TestPrompter childPrompts;
    childPrompts.setFallback(BtnOk);
    setPrompter(&childPrompts);
    shellState().WorkstationId = QStringLiteral("AB");
    shellState().ProgramDir = binDir();
    shellState().DataDir = args.value(1);
    // The request is rebuilt from the arguments, the same way makeCase sets it; the files it reads
    // were laid out by the parent with fresh().
    ExportCase c;
    c.request.folder = args.value(2);
    c.request.earliestDate = QDate(2005, 3, 10);
    c.request.latestDate = QDate(2005, 3, 20);
    c.request.cutoffDate = c.request.latestDate;
    const QString kind = args.value(0);
    if (kind == QLatin1String("cutoff") || kind == QLatin1String("cutoffAppend"))
        c.request.cutoffDate = QDate(2005, 3, 15);
    c.request.selected = kind == QLatin1String("selected");
    if (kind == QLatin1String("overwrite")) {
        c.choice = PreviousExportChoice::Overwrite;
        c.destroy = true;
    }
    if (kind == QLatin1String("append") || kind == QLatin1String("cutoffAppend"))
        c.choice = PreviousExportChoice::Append;
    // The engine fails nothing and raises SIGKILL at operation killAt, taken from the fourth
    // argument.
    static OpCountingEngine engine;
    engine.killAt = args.value(3).toInt();
    setRecordFileOpsEngine(&engine);
    // No batch tables are passed. Returning 0 happens only if the chosen operation never came,
    // which the parent treats as an error.
    runCase(c, nullptr);
    return 0;
}

TEST_F(ExportFaultTest, KilledExportsLoseNothing)
{
    // How many operations each kind takes, from a run in this process.
    std::map<QString, int> totals;
    // The totals come from clean runs in this process and bound the operation each kill is drawn
    // at.
    for (const QString& kind : kKinds) {
        QString problem;
        totals[kind] = runWithFault(kind, 0, recman::Ok, &problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    // A fixed seed makes the plan of kill points the same on every run.
    std::mt19937 random(20261213);
    const int killsPerKind = 18; // 108 in all
    struct Kill {
        QString kind;
        int at = 0;
        ExportCase c;
    };
    std::vector<Kill> plan;
    for (const QString& kind : kKinds) {
        // Kill points are drawn uniformly from 1 to the kind's total, so any counted operation can
        // be the last one attempted.
        std::uniform_int_distribution<int> pick(1, totals[kind]);
        for (int i = 0; i < killsPerKind; ++i)
            plan.push_back({kind, pick(random), {}});
    }
    // The children wait mostly on the disk, so four run at a time.
    int kills = 0;
    const size_t parallel = 4;
    // Each group of up to four children is started together and then waited for one by one before
    // the next group starts.
    for (size_t first = 0; first < plan.size(); first += parallel) {
        const size_t end = std::min(plan.size(), first + parallel);
        std::vector<std::unique_ptr<QProcess>> children;
        for (size_t i = first; i < end; ++i) {
            // fresh() in the parent lays out the run's folders; the child gets them through its
            // arguments.
            plan[i].c = fresh(plan[i].kind);
            // Each child its own registry, so that the four do not share "LastBackup".
            ExportScene& scene = plan[i].c.scene;
            // The registry copy sits in the run folder, above the data directory. Its path is kept
            // in the scene given to the check below and passed to the child through QVW_REGISTRY.
            scene.registry = scene.dataDir + QStringLiteral("/../registry.reg");
            ASSERT_TRUE(QFile::copy(Registry().filePath(), scene.registry));
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QVW_REGISTRY"), scene.registry);
            child->setProcessEnvironment(environment);
            child->start(selfPath(), childArgs(QStringLiteral("exportKilledAtOperation"),
                                               {plan[i].kind, plan[i].c.scene.dataDir, plan[i].c.scene.folder,
                                                QString::number(plan[i].at)}));
            children.push_back(std::move(child));
        }
        for (size_t i = first; i < end; ++i) {
            QProcess& child = *children[i - first];
            const Kill& k = plan[i];
            // Each child gets up to 30 seconds. It must end in CrashExit, since SIGKILL is the
            // only way it ends other than returning normally.
            ASSERT_TRUE(child.waitForFinished(30000));
            ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << k.kind.toStdString() << " op " << k.at
                                                               << " ended without being killed";
            ++kills;
            // Only files and stored recovery information are checked here; the child's prompts are
            // not available to the parent.
            const QString problem = checkNothingLost(k.c.scene);
            EXPECT_TRUE(problem.isEmpty()) << k.kind.toStdString() << " killed at op " << k.at << ": "
                                           << problem.toStdString();
        }
    }
    // Counts the children that were killed as planned; an ASSERT above ends the test before this
    // line is reached.
    EXPECT_GE(kills, 100);
}

} // namespace
