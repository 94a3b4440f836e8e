// The spelling check's speed on the installed en_US dictionary:
//   BM_SpellBatch        every narrative of a batch of 1,000 transactions of 10 lines
//                        (780 characters) searched for the words to ask about, as the
//                        batch window's walk does (target: under 2 seconds);
//   BM_SpellDescription  the entry screen's check of one 10-line description up to its
//                        first misspelling with the suggestions shown (target: 50 ms).
#include "text/SpellSetup.h"
#include "text/SpellText.h"
#include "text/SpellWorkList.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace qvw::text;

namespace {

const char* const kWords[] = {"telephone", "conference", "with", "client", "regarding", "settlement", "terms",
                              "review", "draft", "motion", "to", "compel", "production", "of", "documents",
                              "deposition", "transcripts", "hearing", "schedule", "correspondence", "opposing",
                              "counsel", "research", "case", "law", "prepare", "memorandum", "+CLT", "and", "the"};

// A narrative of `chars` characters from the word list behind a fee's billing codes,
// with one misspelled word when `misspelled`.
QString narrative(int seed, int chars, bool misspelled)
{
    QString text = QStringLiteral("L110 A101 ");
    int i = seed;
    while (text.size() < chars) {
        text += QLatin1String(kWords[i++ % std::size(kWords)]);
        text += QLatin1Char(' ');
    }
    if (misspelled)
        text.replace(QStringLiteral("settlement"), QStringLiteral("setlement"));
    return text.left(chars).trimmed();
}

SpellConfig config()
{
    SpellConfig c;
    c.mainPath = QStringLiteral("/nonexistent");
    c.mainFiles = mainListFiles();
    return c;
}

void BM_SpellBatch(benchmark::State& state)
{
    // A fresh engine per run, so the word cache starts empty as at a program start.
    QStringList workList;
    for (int t = 0; t < 1000; ++t) {
        workList << QStringLiteral("%1)F  AB   02/10/26 SMITH        1    ").arg(t + 1, 5).leftJustified(74)
                        + narrative(t, 780, t % 10 == 0)
                 << QString() << QString();
    }
    for (auto _ : state) {
        state.PauseTiming();
        SpellEngine engine;
        if (!engine.open(config()))
            state.SkipWithError("no en_US dictionary");
        QStringList list = workList;
        state.ResumeTiming();
        int flagged = 0;
        SpellWalkSteps steps;
        steps.check = [&](const SpellTransaction& t, QString& text) {
            SkipRules rules;
            rules.prefixCodes = billingPrefixCodes(t.kind);
            flagged += int(flaggedWords(text, engine, rules).size());
            return 0;
        };
        walkSpellWorkList(list, steps);
        benchmark::DoNotOptimize(flagged);
    }
}
BENCHMARK(BM_SpellBatch)->Unit(benchmark::kMillisecond);

void BM_SpellDescription(benchmark::State& state)
{
    SpellEngine engine;
    if (!engine.open(config()))
        state.SkipWithError("no en_US dictionary");
    const QString text = narrative(3, 780, false) + QStringLiteral(" the setlement");
    for (auto _ : state) {
        // The suggestions, the dearer part, are computed afresh each time.
        const auto w = nextFlaggedWord(text, 0, engine, SkipRules{2, {}});
        const QStringList suggestions = engine.suggestions(w ? w->word : QString());
        benchmark::DoNotOptimize(suggestions);
    }
}
BENCHMARK(BM_SpellDescription)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
