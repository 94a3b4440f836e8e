// Speed of the inquiry views over the host stand-in's "large" demo set (100,000 clients,
// 300,000 cases, 1,000,000 history fees), written once per run into a temporary folder
// (a few minutes). Set QVW_VIEWS_BENCH_DIR to a directory already holding the large set to
// skip writing it. Targets: a view opens in under 300 ms, a sort or a search answers in
// under 200 ms, the receivables and budget figures of a case in under 50 ms. Each
// benchmark also reports the process's peak resident memory ("peak_MB"). Runs offscreen.
#include "LargeDemoSet.h"

#include "data/BFilesU2.h"
#include "data/HostLayouts.h"
#include "data/QVWDatModU.h"
#include "platform/Prompter.h"
#include "views/BudgetStats.h"
#include "views/CaseGridU.h"
#include "views/ClientGridU.h"
#include "views/FilterDialog.h"
#include "views/Receivables.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace qvw;
using namespace qvw::views;

QString masterDir(QString& failure) { return largeDemoMasterDir("QVW_VIEWS_BENCH_DIR", failure); }

void reportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

#define NEED_MASTER(dir)                                                                                               \
    QString failure_;                                                                                                  \
    const QString dir = masterDir(failure_);                                                                           \
    if (dir.isEmpty()) {                                                                                               \
        state.SkipWithError(failure_.toStdString().c_str());                                                           \
        return;                                                                                                        \
    }

// A shown view of the usual size: the grid reads only the rows that fit.
template <class View> void showLikeTheProgram(View& view)
{
    view.resize(1000, 600);
    view.show();
    QApplication::processEvents();
}

void BM_ViewOpenClient(benchmark::State& state)
{
    NEED_MASTER(dir)
    ScopedTestPrompter prompts;
    TDM dm;
    for (auto _ : state) {
        TClientGridF view(dm);
        view.start(dir, QStringLiteral("JONES"));
        showLikeTheProgram(view);
        benchmark::DoNotOptimize(view.currentRecord());
        view.hide();
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ViewOpenClient)->Unit(benchmark::kMillisecond);

void BM_ViewOpenCase(benchmark::State& state)
{
    NEED_MASTER(dir)
    ScopedTestPrompter prompts;
    TDM dm;
    for (auto _ : state) {
        TCaseGridF view(dm);
        view.start(dir, QStringLiteral("JONES"), QStringLiteral("     12"), true);
        showLikeTheProgram(view);
        benchmark::DoNotOptimize(view.currentRecord());
        view.hide();
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ViewOpenCase)->Unit(benchmark::kMillisecond);

// A click on the "Name" title and back on "Code": two sorts, each with the current record
// kept and the rows around it read again.
void BM_ViewSortClients(benchmark::State& state)
{
    NEED_MASTER(dir)
    ScopedTestPrompter prompts;
    TDM dm;
    TClientGridF view(dm);
    view.start(dir, QStringLiteral("MERID"));
    showLikeTheProgram(view);
    for (auto _ : state) {
        view.GridTitleClick(1);
        QApplication::processEvents();
        view.GridTitleClick(0);
        QApplication::processEvents();
    }
    state.counters["sorts"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()));
    reportPeakMemory(state);
    view.hide();
}
BENCHMARK(BM_ViewSortClients)->Unit(benchmark::kMillisecond);

// One order of the case view chosen (0: alternate identifier, 1: case suffix, 2: client
// code and case suffix with the suffix right-justified); the way back is not timed.
void BM_ViewSortCases(benchmark::State& state)
{
    NEED_MASTER(dir)
    ScopedTestPrompter prompts;
    TDM dm;
    TCaseGridF view(dm);
    view.start(dir, QStringLiteral("JONES"), QStringLiteral("      1"), false);
    showLikeTheProgram(view);
    const auto choose = [&view](QRadioButton* b, bool right) {
        b->setChecked(true);
        view.RightJustifyCheckBox->setChecked(right);
        view.SortChanged();
        QApplication::processEvents();
    };
    QRadioButton* target = state.range(0) == 0 ? view.SortByAltId
                           : state.range(0) == 1 ? view.SortBySuffix
                                                 : view.SortByClientCase;
    for (auto _ : state) {
        choose(target, state.range(0) == 2);
        state.PauseTiming();
        choose(view.SortByClientCase, false);
        state.ResumeTiming();
    }
    reportPeakMemory(state);
    view.hide();
}
BENCHMARK(BM_ViewSortCases)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Incremental search: typing a client code letter by letter, the grid following each key.
void BM_ViewIncrementalSearchClient(benchmark::State& state)
{
    NEED_MASTER(dir)
    ScopedTestPrompter prompts;
    TDM dm;
    TClientGridF view(dm);
    view.start(dir, QString());
    showLikeTheProgram(view);
    const QString typed = QStringLiteral("ZEN");
    for (auto _ : state) {
        for (int n = 1; n <= typed.size(); ++n) {
            view.SearchEditChange(typed.left(n));
            QApplication::processEvents();
        }
    }
    reportPeakMemory(state);
    view.hide();
}
BENCHMARK(BM_ViewIncrementalSearchClient)->Unit(benchmark::kMillisecond);

// Search by criteria over every case (a filter cannot use an index): the hits selected.
void BM_ViewCriteriaSearchCases(benchmark::State& state)
{
    NEED_MASTER(dir)
    ScopedTestPrompter prompts;
    TDM dm;
    TCaseGridF view(dm);
    view.start(dir, QString(), QString(), false);
    showLikeTheProgram(view);
    view.setModalRunner([](QDialog& d) {
        auto* dialog = qobject_cast<FilterDialog*>(&d);
        if (!dialog || !dialog->setValue(QStringLiteral("Description Line 1"), QStringLiteral("Jones v")))
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    });
    for (auto _ : state) {
        view.SearchBitBtnClick();
        QApplication::processEvents();
    }
    if (view.selection().count() == 0)
        state.SkipWithError("the search found nothing");
    reportPeakMemory(state);
    view.hide();
}
BENCHMARK(BM_ViewCriteriaSearchCases)->Unit(benchmark::kMillisecond);

// Both rows of the receivables grid of a case with a bill of every age.
void BM_ViewReceivablesOfACase(benchmark::State& state)
{
    NEED_MASTER(dir)
    ScopedTestPrompter prompts;
    TDM dm;
    dm.setMasterDir(dir);
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        const AgingResult r = computeAging(dm.Bill, dir, QStringLiteral("JONES"), QStringLiteral("1"), today);
        if (r.outcome != AgingResult::Outcome::Computed) {
            state.SkipWithError(r.message.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(r.clientRow[5]);
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ViewReceivablesOfACase)->Unit(benchmark::kMillisecond);

// The phase and the fee budget figures of a case, as a refresh computes them.
void BM_ViewBudgetOfACase(benchmark::State& state)
{
    NEED_MASTER(dir)
    ScopedTestPrompter prompts;
    BudgetSources sources;
    sources.masterDir = [dir] { return dir; };
    sources.forEachBatchRecord = [](const std::function<void(const QByteArray&)>&) {};
    OpenRecordFile(layout::HfCase, dir + QStringLiteral("/YCase.lf"));
    BudgetStats stats(sources);
    for (auto _ : state) {
        const auto phase = stats.phase(QStringLiteral("JONES"), QStringLiteral("1"), QStringLiteral("L2"));
        const auto budget = stats.feeBudget(QStringLiteral("JONES"), QStringLiteral("1"));
        if (!phase || !budget) {
            state.SkipWithError("JONES 1 has no phase L2 or no fee budget");
            break;
        }
        benchmark::DoNotOptimize(phase->used + budget->used);
    }
    stats.closePhaseFile();
    CloseAllRecordFiles();
    reportPeakMemory(state);
}
BENCHMARK(BM_ViewBudgetOfACase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
