// Speed of BuildLookupLists over a firm-sized master validation directory: the host
// stand-in's "large" demo set (100,000 clients, about 300,000 cases), written once per run
// into a temporary folder (about half a minute). The lists must be ready in under one
// second. Set QVW_LOOKUP_BENCH_DIR to a directory already holding the large set to skip
// writing it.
#include "LargeDemoSet.h"

#include "data/QVWDataModU.h"
#include "entry/EntryLookups.h"
#include "platform/Prompter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

QString masterDir(QString& failure) { return largeDemoMasterDir("QVW_LOOKUP_BENCH_DIR", failure); }

void BM_BuildLookupLists(benchmark::State& state)
{
    QString failure;
    const QString dir = masterDir(failure);
    if (dir.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    qvw::ScopedTestPrompter prompts;
    qvw::TQVWDataMod dm;
    dm.setMasterDir(dir);
    qvw::entry::EntryLookups lookups;
    // Where the time goes: the checkpoints mark the steps (07 case list, 09 client list,
    // 12 employee file, 13 end).
    QElapsedTimer clock;
    double stepStart = 0;
    std::map<int, double> stepMs;
    qvw::entry::BuildOptions options;
    options.checkpoint = [&](int number, const QString&) {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (number == 7 || number == 9 || number == 12 || number == 13) {
            stepMs[number] += now - stepStart;
            stepStart = now;
        }
    };
    for (auto _ : state) {
        dm.Codes_.close();
        clock.start();
        stepStart = 0;
        if (!lookups.BuildLookupLists(dm, options) || !prompts->shown().empty()) {
            state.SkipWithError(prompts->texts().join(QLatin1Char('|')).toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(lookups.lists.CaseListByClient.size());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["code_ms"] = stepMs[7] / runs;
    state.counters["case_ms"] = stepMs[9] / runs;
    state.counters["client_ms"] = stepMs[12] / runs;
    state.counters["employee_rate_ms"] = stepMs[13] / runs;
    state.counters["cases"] = lookups.lists.CaseListByClient.size();
    state.counters["clients"] = lookups.lists.ClientNameList.size();
    lookups.close();
    dm.Codes_.close();
}
BENCHMARK(BM_BuildLookupLists)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
