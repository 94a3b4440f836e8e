// The lookup combo with a list of 300,000 cases: opening the list (which must show in
// under 100 ms), entering the case field with no client chosen (the list of every case,
// under 100 ms), and the incremental search to a key near the end, on a sorted search
// column (halving) and an unsorted one (a scan). Runs offscreen.
#include "entry/CaseListRows.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/LookupListModel.h"
#include "entry/LookupLists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QString>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kCases = 300000;

// Case-list rows as the entry screen fills them: suffix, client code, client name and the
// case description. The suffix column is sorted; the name column is not.
void fillCases(qvw::LookupListModel& m, int rows)
{
    m.setColumns(4);
    m.beginFill(rows, static_cast<qsizetype>(rows) * 80);
    for (int i = 0; i < rows; ++i) {
        const QString suffix = QString::number(i).rightJustified(7, QLatin1Char('0'));
        const QString client = QStringLiteral("C%1").arg(i % 9973, 6, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Client %1, Name").arg((static_cast<qint64>(i) * 7919) % kCases);
        m.addRow({suffix, client, name, u"Matter description for the case in question"});
    }
    m.endFill();
}

// A shown window with one combo holding the case list.
struct ComboWindow {
    QWidget window;
    qvw::TComboBoxPlus* combo;

    ComboWindow()
    {
        auto* layout = new QHBoxLayout(&window);
        combo = new qvw::TComboBoxPlus;
        layout->addWidget(combo);
        fillCases(*combo->listModel(), kCases);
        combo->setDropDownRows(12);
        window.resize(600, 60);
        window.show();
        QApplication::processEvents();
    }
};

// Timed by hand: only the opening and painting of the list counts, not closing it again.
void BM_OpenListOf300000Cases(benchmark::State& state)
{
    ComboWindow w;
    w.combo->setSearchText(QStringLiteral("0299990"));
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        w.combo->dropDown();
        // Paint the list as the screen would show it.
        QApplication::processEvents();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        w.combo->closeUp();
        QApplication::processEvents();
    }
    if (w.combo->currentRow() != 299990)
        state.SkipWithError("the list is not on the searched row");
}
BENCHMARK(BM_OpenListOf300000Cases)->UseManualTime()->Unit(benchmark::kMillisecond);

// Lookup lists of a large firm: 100,000 clients with three cases each, as BuildLookupLists
// leaves them (sorted).
const qvw::entry::LookupLists& firmLists()
{
    static qvw::entry::LookupLists lists = [] {
        using namespace qvw::entry;
        LookupLists l;
        constexpr int clients = kCases / 3;
        l.ClientNameList.reserve(clients);
        for (int c = 0; c < clients; ++c) {
            const QByteArray code = QByteArray("C") + QByteArray::number(c).rightJustified(6, '0');
            const QByteArray last = QByteArray("Client") + QByteArray::number((static_cast<qint64>(c) * 7919) % clients);
            l.ClientNameList.add(code, last, "Pat", "Springfield");
        }
        l.ClientNameList.sortEntries();
        l.ClientNameList.buildIndexes();
        l.CaseListBySuffix.reserve(kCases);
        for (int i = 0; i < kCases; ++i) {
            const QByteArray client = QByteArray("C") + QByteArray::number(i % clients).rightJustified(6, '0');
            char* row = l.CaseListBySuffix.appendRow();
            FixedRows::put(row, CaseBySuffixRow::CaseSuffix, QByteArray::number(i / clients + 1));
            FixedRows::put(row, CaseBySuffixRow::ClientCode, client);
            FixedRows::put(row, CaseBySuffixRow::Description, "+RVW matter description for the case in question");
        }
        l.CaseListBySuffix.sortAlphabetically();
        return l;
    }();
    return lists;
}

// Entering the case field with no client chosen: the field shows every case of the
// lookup lists with its client's name, searched for the field's text. The rows are the
// lists' own, through the source the screen makes once for them.
void BM_FillListOf300000Cases(benchmark::State& state)
{
    using qvw::entry::CaseListRows;
    const qvw::entry::LookupLists& lists = firmLists();
    const auto rows = std::make_shared<CaseListRows>(lists);
    // The field as on the screen: a shown combo whose list view follows the rows.
    ComboWindow w;
    const std::vector<int> columns{CaseListRows::Suffix, CaseListRows::Client, CaseListRows::ClientName,
                                   CaseListRows::Description};
    for (auto _ : state) {
        w.combo->listModel()->showSource(rows, std::nullopt, columns);
        w.combo->setSearchText(QStringLiteral("3"));
    }
    if (w.combo->listModel()->rows() != kCases || w.combo->currentRow() != 2 * kCases / 3)
        state.SkipWithError("the list does not show every case");
}
BENCHMARK(BM_FillListOf300000Cases)->Unit(benchmark::kMillisecond);

// The first entering after the lists were built: the source is made and learns once that
// its suffix column is sorted, which the search needs.
void BM_FirstFillListOf300000Cases(benchmark::State& state)
{
    using qvw::entry::CaseListRows;
    const qvw::entry::LookupLists& lists = firmLists();
    qvw::LookupListModel m;
    for (auto _ : state) {
        m.showSource(std::make_shared<CaseListRows>(lists), std::nullopt,
                     {CaseListRows::Suffix, CaseListRows::Client, CaseListRows::ClientName, CaseListRows::Description});
        benchmark::DoNotOptimize(m.search(0, u"3"));
    }
}
BENCHMARK(BM_FirstFillListOf300000Cases)->Unit(benchmark::kMillisecond);

// One client's cases, filtered from the same rows.
void BM_FillListOfOneClientsCasesOutOf300000(benchmark::State& state)
{
    using qvw::entry::CaseListRows;
    const auto rows = std::make_shared<CaseListRows>(firmLists());
    qvw::LookupListModel m;
    for (auto _ : state)
        m.showSource(rows, rows->rowsOfClient(QStringLiteral("C054321")),
                     {CaseListRows::Suffix, CaseListRows::Description});
    if (m.rows() != 3)
        state.SkipWithError("the client's three cases are not listed");
}
BENCHMARK(BM_FillListOfOneClientsCasesOutOf300000)->Unit(benchmark::kMillisecond);

void BM_SearchSortedColumnToALateKey(benchmark::State& state)
{
    ComboWindow w;
    w.combo->setSearchColumn(0);
    const QString keys[] = {QStringLiteral("0"), QStringLiteral("029"), QStringLiteral("02999"),
                            QStringLiteral("0299998")};
    for (auto _ : state)
        for (const QString& k : keys)
            w.combo->setSearchText(k);
    if (w.combo->currentRow() != 299998)
        state.SkipWithError("search missed the key");
}
BENCHMARK(BM_SearchSortedColumnToALateKey)->Unit(benchmark::kMicrosecond);

void BM_SearchUnsortedColumnToALateKey(benchmark::State& state)
{
    ComboWindow w;
    w.combo->setSearchColumn(2);
    // The name of the last case, found only by scanning nearly every row.
    const QString last = w.combo->cell(kCases - 1, 2);
    for (auto _ : state)
        w.combo->setSearchText(last);
    if (w.combo->currentRow() < 0)
        state.SkipWithError("search missed the key");
}
BENCHMARK(BM_SearchUnsortedColumnToALateKey)->Unit(benchmark::kMillisecond);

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
