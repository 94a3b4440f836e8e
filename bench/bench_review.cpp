// Speed of the batch review on a full batch: 1,000 transactions with 10 description lines
// each, written by the host stand-in's batch command against its small demo master
// directory, once per run in a temporary folder. Targets: the review window shows its
// grid in under 200 ms (BM_ReviewShowGrid: the window made, the batch read and the grid
// filled, sized and shown), a header sort takes under 50 ms (BM_ReviewHeaderSort), and a
// replace over all descriptions finishes in under 1 second (BM_ReviewReplaceAll: a word
// replaced without prompting in every description that has it, each changed
// description's lines written anew, the run committed once; every iteration changes the
// batch back and forth).
// Runs offscreen, with the program's settings in the temporary folder.
#include "DemoBatch.h"
#include "DemoData.h"

#include "batch/BVU.h"
#include "batch/ReviewChanges.h"
#include "batch/ReviewGrid.h"
#include "data/QVWDataModU.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "shell/Settings.h"
#include "text/DescSearchAndReplace.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qvw;

struct Batch {
    std::unique_ptr<QTemporaryDir> temp;
    QString dataDir;
    QString error;
};

// The batch, written on first use.
const Batch& batch()
{
    static Batch b;
    if (b.temp)
        return b;
    b.temp = std::make_unique<QTemporaryDir>();
    const QString root = b.temp->path();
    qputenv("QVW_REGISTRY", (root + QStringLiteral("/registry.reg")).toLocal8Bit());
    qputenv("QVW_WINDIR", root.toLocal8Bit());
    qputenv("QVW_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());
    RegEdit edit;
    edit.createKey(mainSettingsKey());
    Registry().apply(edit);
    const QString master = root + QStringLiteral("/master");
    const qvwhost::DemoResult demo = qvwhost::writeDemo(master, {});
    if (!demo.ok) {
        b.error = demo.message;
        return b;
    }
    qvwhost::BatchOptions o;
    o.dataDir = root + QStringLiteral("/data");
    o.workstationId = QStringLiteral("BM");
    o.masterDir = master;
    o.count = 1000;
    o.lines = 10;
    const qvwhost::BatchResult written = qvwhost::writeBatch(o);
    if (!written.ok)
        b.error = written.message;
    else
        b.dataDir = o.dataDir;
    return b;
}

// The batch tables of the data module opened on the batch.
struct Tables {
    explicit Tables(const QString& dataDir)
    {
        dm.Batch_.setTableName(TQVWDataMod::batchTableName(dataDir, QStringLiteral("BM")));
        dm.BatchDesc_.setTableName(TQVWDataMod::descTableName(dataDir, QStringLiteral("BM")));
        dm.Batch_.open();
        dm.BatchDesc_.open();
        dm.BatchDesc_.setIndexName(QStringLiteral("1"));
    }
    TQVWDataMod dm;
};

std::unique_ptr<TBVF> makeReview(TQVWDataMod& dm, const QString& dataDir)
{
    TBVF::Context c;
    c.dataDir = dataDir;
    c.workstationId = QStringLiteral("BM");
    c.batchName = QStringLiteral("Benchmark");
    return std::make_unique<TBVF>(dm, c, TBVF::Hooks{});
}

void BM_ReviewShowGrid(benchmark::State& state)
{
    const Batch& b = batch();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    ScopedTestPrompter prompts;
    Tables t(b.dataDir);
    for (auto _ : state) {
        std::unique_ptr<TBVF> review = makeReview(t.dm, b.dataDir);
        review->show();
        QApplication::processEvents();
        if (review->rows().size() != 1000)
            state.SkipWithError("the grid does not hold the batch");
        review->hide();
    }
}
BENCHMARK(BM_ReviewShowGrid)->Unit(benchmark::kMillisecond);

void BM_ReviewHeaderSort(benchmark::State& state)
{
    const Batch& b = batch();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    ScopedTestPrompter prompts;
    Tables t(b.dataDir);
    std::unique_ptr<TBVF> review = makeReview(t.dm, b.dataDir);
    review->show();
    QApplication::processEvents();
    // A text, a figure and the date column in turn, each click sorting the whole grid.
    const int columns[] = {review::ColClient, review::ColActual, review::ColDate, review::ColDescription};
    int i = 0;
    for (auto _ : state) {
        review->headerClicked(columns[i++ % 4]);
        QApplication::processEvents();
    }
    review->hide();
    review::sortHistory().clear();
}
BENCHMARK(BM_ReviewHeaderSort)->Unit(benchmark::kMillisecond);

// The review's rows as the replace walks them, written through the description table.
class Rows final : public text::ReplaceRows {
public:
    Rows(std::vector<review::ReviewRow>& rows, TitanTable& desc) : m_rows(rows), m_desc(desc) {}
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QString assembledRow(int row) const override { return review::AssembleTransaction(m_rows[std::size_t(row)], false); }
    bool rowDeleted(int) const override { return false; }
    QString firstStoredLine(int row) override
    {
        return review::firstDescriptionLine(m_desc, m_rows[std::size_t(row)].cells[review::ColSequence]);
    }
    // As the review stores it: the lines written anew inside the run's transaction, the
    // row's stored text taken, everything committed once at the end.
    void storeDescription(int row, const QString& text) override
    {
        review::ReviewRow& r = m_rows[std::size_t(row)];
        review::beginDescriptionWrites(m_desc);
        review::rewriteDescription(m_desc, r.cells[review::ColSequence], text);
        r.cells[review::ColStoredDescription] = text;
    }
    void commitStored() override { review::commitDescriptionWrites(m_desc); }

private:
    std::vector<review::ReviewRow>& m_rows;
    TitanTable& m_desc;
};

void BM_ReviewReplaceAll(benchmark::State& state)
{
    const Batch& b = batch();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    ScopedTestPrompter prompts;
    Tables t(b.dataDir);
    std::unique_ptr<TBVF> review = makeReview(t.dm, b.dataDir);
    review->FormShow();
    std::vector<review::ReviewRow> rows = review->rows();
    Rows replaceRows(rows, t.dm.BatchDesc_);
    bool forth = true;
    int changed = 0;
    for (auto _ : state) {
        text::ReplaceRequest r{forth ? QStringLiteral("the") : QStringLiteral("thx"),
                               forth ? QStringLiteral("thx") : QStringLiteral("the"), false, true, true};
        changed = text::DescSearchAndReplace(replaceRows, r).changed;
        forth = !forth;
    }
    state.counters["descriptions_changed"] = changed;
}
BENCHMARK(BM_ReviewReplaceAll)->Unit(benchmark::kMillisecond);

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
