// Speed of the batch export on a full batch: 1,000 transactions with 10 description lines
// each, written by the host stand-in's batch command against its small demo master
// directory, once per run in a temporary folder. Targets: a whole-batch export (backup
// pair, copy to the export folder, verification, the batch emptied from the templates,
// recovery information and log entry) in under 1 second (BM_ExportWholeBatch), and the
// append of such a batch to a previous export of another 1,000 in under 2 seconds
// (BM_ExportAppendTwoBatches). Each iteration starts from fresh copies of the files (not
// timed). The export's fixed 500 ms pause before copying runs on a test clock, so the
// figures are the work alone.
#include "DemoBatch.h"
#include "DemoData.h"

#include "batch/BatchExport.h"
#include "data/BatchLayouts.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "shell/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qvw;

struct Setup {
    std::unique_ptr<QTemporaryDir> temp;
    QString root, source, programDir;
    QString error;
};

// The batch and the templates, written on first use.
const Setup& setup()
{
    static Setup s;
    if (s.temp)
        return s;
    s.temp = std::make_unique<QTemporaryDir>();
    s.root = s.temp->path();
    qputenv("QVW_REGISTRY", (s.root + QStringLiteral("/registry.reg")).toLocal8Bit());
    qputenv("QVW_WINDIR", s.root.toLocal8Bit());
    qputenv("QVW_RUNTIME_DIR", (s.root + QStringLiteral("/runtime")).toLocal8Bit());
    RegEdit edit;
    edit.createKey(mainSettingsKey());
    Registry().apply(edit);
    s.programDir = s.root + QStringLiteral("/program");
    QDir().mkpath(s.programDir);
    if (layout::createBatchTemplates(s.programDir) != 0) {
        s.error = QStringLiteral("the batch templates could not be made");
        return s;
    }
    const QString master = s.root + QStringLiteral("/master");
    const qvwhost::DemoResult demo = qvwhost::writeDemo(master, {});
    if (!demo.ok) {
        s.error = demo.message;
        return s;
    }
    qvwhost::BatchOptions o;
    o.dataDir = s.root + QStringLiteral("/source");
    o.workstationId = QStringLiteral("BM");
    o.masterDir = master;
    o.count = 1000;
    o.lines = 10;
    const qvwhost::BatchResult written = qvwhost::writeBatch(o);
    if (!written.ok)
        s.error = written.message;
    else
        s.source = o.dataDir;
    return s;
}

// A fresh data directory and export folder for one iteration; with `previous`, the
// batch also stands in the export folder as an export the host has not taken.
void freshRun(const Setup& s, int run, bool previous, QString& dataDir, QString& folder)
{
    const QString base = s.root + QStringLiteral("/run%1").arg(run);
    dataDir = base + QStringLiteral("/data");
    folder = base + QStringLiteral("/export");
    QDir().mkpath(dataDir);
    QDir().mkpath(folder);
    for (const QString& name : QDir(s.source).entryList(QDir::Files))
        QFile::copy(s.source + QLatin1Char('/') + name, dataDir + QLatin1Char('/') + name);
    if (previous) {
        QFile::copy(findNoCase(s.source, QStringLiteral("TrinBM.rm")), folder + QStringLiteral("/trinBM.rme"));
        QFile::copy(findNoCase(s.source, QStringLiteral("DescBM.rm")), folder + QStringLiteral("/descBM.rme"));
    }
}

void runExports(benchmark::State& state, bool append)
{
    const Setup& s = setup();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toStdString().c_str());
        return;
    }
    ScopedTestPrompter prompts;
    FakeClock fake;
    fake.setAutoAdvance(50);
    setClock(&fake);
    shellState().WorkstationId = QStringLiteral("BM");
    shellState().ProgramDir = s.programDir;
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString dataDir, folder;
        freshRun(s, ++run, append, dataDir, folder);
        shellState().DataDir = dataDir;
        RecordingExportPanel panel;
        ExportContext ctx;
        ctx.panel = &panel;
        ctx.workingDate = QDate(2026, 3, 2);
        ctx.hooks.choosePrevious = [] { return PreviousExportChoice::Append; };
        ExportRequest request;
        request.folder = folder;
        state.ResumeTiming();

        const ExportResult r = runExport(ctx, request);

        state.PauseTiming();
        if (r.logResult != 1)
            state.SkipWithError("the export did not succeed");
        QDir(dataDir + QStringLiteral("/..")).removeRecursively();
        state.ResumeTiming();
    }
    setClock(nullptr);
}

void BM_ExportWholeBatch(benchmark::State& state) { runExports(state, false); }
BENCHMARK(BM_ExportWholeBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportAppendTwoBatches(benchmark::State& state) { runExports(state, true); }
BENCHMARK(BM_ExportAppendTwoBatches)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
