// The full workstation batch of qvwhost: the count asked for, every transaction type,
// each transaction with its description lines under its own sequence number, codes taken
// from the master directory, the same batch for the same input, and a batch already there
// left alone unless it is to be replaced.
#include "DemoBatch.h"
#include "QvwhostTestSupport.h"

#include "data/BatchLayouts.h"
#include "data/HostLayouts.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <set>

using namespace qvw;
using namespace qvw::qvwhost;
using namespace qvw::qvwhost::test;
namespace L = qvw::layout;

namespace {

// Builds the options every test starts from: workstation B7, the shared demo master directory and
// the fixed demo base date. Two calls with the same arguments give equal options, and the
// repeatability test depends on that; a test changes single fields afterwards.
BatchOptions optionsFor(const QString& dataDir, int count)
{
    BatchOptions o;
    o.dataDir = dataDir;
    o.workstationId = QStringLiteral("B7");
    o.masterDir = sharedDemoDir();
    o.count = count;
    o.today = demoToday();
    return o;
}

// With 40 transactions the five per-type counters must add up to the total and each be above zero,
// so every type appears at least once. Each transaction record must have a sequence number no
// other record uses and 1 to 36 description lines under that number. Its client and case pair must
// also exist in the master case file.
TEST(DemoBatch, WritesEveryTypeWithItsLinesValidAgainstTheMaster)
{
    QTemporaryDir data;
    const BatchResult r = writeBatch(optionsFor(data.path(), 40));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.transactions, 40);
    EXPECT_EQ(r.fees + r.directCosts + r.indirectCosts + r.trustCredits + r.trustDebits, 40);
    for (int n : {r.fees, r.directCosts, r.indirectCosts, r.trustCredits, r.trustDebits})
        EXPECT_GT(n, 0);

    // The key is the trimmed client code, a slash and the trimmed case suffix, the same form built
    // for the batch records below. For example, client JONES with suffix "      1" becomes
    // "JONES/1".
    std::set<QString> cases;
    for (const QByteArray& c : allRecords(demoFile("YCase.LF")))
        cases.insert(L::fieldTrimmed(c, L::YCase::ClientCode) + QLatin1Char('/') + L::fieldTrimmed(c, L::YCase::CaseSuffix));

    const std::vector<QByteArray> trin = allRecords(data.path() + QStringLiteral("/TrinB7.rm"));
    const std::vector<QByteArray> desc = allRecords(data.path() + QStringLiteral("/DescB7.rm"));
    ASSERT_EQ(trin.size(), 40u);
    EXPECT_EQ(static_cast<int>(desc.size()), r.descriptionLines);
    // Counts description records per sequence number. A sequence with no description reads as 0
    // through operator[], which fails the at-least-one check below.
    std::map<QString, int> linesOf;
    for (const QByteArray& d : desc)
        ++linesOf[L::fieldText(d, L::RemBatchD::SequenceNumber)];
    std::set<QString> sequences;
    for (const QByteArray& t : trin) {
        const QString seq = L::fieldText(t, L::RemBatch::SequenceNumber);
        // set::insert sets .second to false when the sequence is already present, which is how a
        // sequence used twice is caught.
        EXPECT_TRUE(sequences.insert(seq).second) << "sequence used twice: " << seq.toStdString();
        EXPECT_GE(linesOf[seq], 1) << "no description for " << seq.toStdString();
        EXPECT_LE(linesOf[seq], 36);
        const QString matter =
            L::fieldTrimmed(t, L::RemBatch::ClientCode) + QLatin1Char('/') + L::fieldTrimmed(t, L::RemBatch::CaseSuffix);
        EXPECT_TRUE(cases.count(matter)) << "not in the master: " << matter.toStdString();
    }
    // Nothing is left under a temporary name.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files).size(), 2);
}

// Two separate folders given the same options must end up with identical transaction and
// description files.
TEST(DemoBatch, SameInputSameBatchAndFixedLineCount)
{
    QTemporaryDir a, b;
    BatchOptions oa = optionsFor(a.path(), 12), ob = optionsFor(b.path(), 12);
    oa.lines = ob.lines = 3;
    ASSERT_TRUE(writeBatch(oa).ok);
    const BatchResult rb = writeBatch(ob);
    ASSERT_TRUE(rb.ok);
    // 12 transactions with the line count fixed at 3 give 12 × 3 = 36 description records.
    EXPECT_EQ(rb.descriptionLines, 36);
    EXPECT_EQ(allRecords(a.path() + QStringLiteral("/TrinB7.rm")), allRecords(b.path() + QStringLiteral("/TrinB7.rm")));
    EXPECT_EQ(allRecords(a.path() + QStringLiteral("/DescB7.rm")), allRecords(b.path() + QStringLiteral("/DescB7.rm")));
}

// A 5-transaction batch is written first. Each bad option set must then fail with a message
// containing its fragment and leave that transaction file byte for byte as it was.
TEST(DemoBatch, RefusesBadInputAndKeepsABatchThatIsThere)
{
    QTemporaryDir data;
    ASSERT_TRUE(writeBatch(optionsFor(data.path(), 5)).ok);
    const QByteArray before = readFile(data.path() + QStringLiteral("/TrinB7.rm"));

    struct Case {
        const char* name;
        std::function<void(BatchOptions&)> change;
        const char* messagePart;
    };
    // The first case changes nothing, so only the batch already in the folder can make it fail.
    // Every other case starts from the same valid 8-transaction options and changes one field. The
    // "no master" fragment is empty and any message contains it, so that row checks only the
    // failure and the untouched file.
    const Case cases[] = {
        {"batch already there", [](BatchOptions&) {}, "is already there"},
        {"no transactions", [](BatchOptions& o) { o.count = 0; }, "a batch holds 1 to 1000"},
        {"over the batch limit", [](BatchOptions& o) { o.count = 1001; }, "a batch holds 1 to 1000"},
        {"too many lines", [](BatchOptions& o) { o.lines = 37; }, "a description has 1 to 36 lines"},
        {"bad workstation", [](BatchOptions& o) { o.workstationId = QStringLiteral("b-"); }, "the workstation ID"},
        {"no master", [](BatchOptions& o) { o.masterDir = o.dataDir + QStringLiteral("/none"); }, ""},
    };
    for (const Case& c : cases) {
        BatchOptions o = optionsFor(data.path(), 8);
        c.change(o);
        const BatchResult r = writeBatch(o);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.message.contains(QLatin1String(c.messagePart))) << c.name << ": " << r.message.toStdString();
        EXPECT_EQ(readFile(data.path() + QStringLiteral("/TrinB7.rm")), before) << c.name;
    }
    // With replace set, the 8 new records take the place of the 5 old ones rather than being added
    // beside them, as the record count shows.
    BatchOptions o = optionsFor(data.path(), 8);
    o.replace = true;
    ASSERT_TRUE(writeBatch(o).ok);
    EXPECT_EQ(allRecords(data.path() + QStringLiteral("/TrinB7.rm")).size(), 8u);
}

} // namespace
