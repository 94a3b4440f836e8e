// Speed of the conflicts check over a firm-sized validation set: the host stand-in's
// "large" demo set (100,000 clients, about 300,000 cases), written once per run into a
// temporary folder, its conflict file beside it. The index is built once per set
// (BM_ConflictsBuildIndex); each search must answer in under 300 ms
// (BM_ConflictsSearch*). Set QVW_CONFLICTS_BENCH_DIR to a directory already holding the
// large set to skip writing it.
#include "LargeDemoSet.h"

#include "notes/ConflictIndex.h"
#include "platform/Prompter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

QString masterDir(QString& failure) { return largeDemoMasterDir("QVW_CONFLICTS_BENCH_DIR", failure); }

const qvw::notes::ConflictIndex* index(benchmark::State& state)
{
    static std::unique_ptr<qvw::notes::ConflictIndex> built;
    if (built)
        return built.get();
    QString failure;
    const QString dir = masterDir(failure);
    if (dir.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return nullptr;
    }
    built = std::make_unique<qvw::notes::ConflictIndex>();
    if (!built->build({dir, dir}, failure)) {
        state.SkipWithError(failure.toStdString().c_str());
        built.reset();
        return nullptr;
    }
    return built.get();
}

void BM_ConflictsBuildIndex(benchmark::State& state)
{
    QString failure;
    const QString dir = masterDir(failure);
    if (dir.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        qvw::notes::ConflictIndex index;
        if (!index.build({dir, dir}, failure))
            state.SkipWithError(failure.toStdString().c_str());
        state.counters["entries"] = static_cast<double>(index.entryCount());
    }
}
BENCHMARK(BM_ConflictsBuildIndex)->Unit(benchmark::kMillisecond)->Iterations(1);

// A typical name, two words in reverse order; a common short prefix that matches
// thousands of entries; an accented name typed plainly.
void search(benchmark::State& state, const char* query)
{
    qvw::ScopedTestPrompter prompts;
    const qvw::notes::ConflictIndex* idx = index(state);
    if (!idx)
        return;
    std::size_t found = 0;
    for (auto _ : state) {
        found = idx->search(QString::fromUtf8(query)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(found);
}
void BM_ConflictsSearchName(benchmark::State& state) { search(state, "smith john"); }
void BM_ConflictsSearchCommonPrefix(benchmark::State& state) { search(state, "m"); }
void BM_ConflictsSearchAccented(benchmark::State& state) { search(state, "nunez jose"); }
BENCHMARK(BM_ConflictsSearchName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConflictsSearchCommonPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConflictsSearchAccented)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
