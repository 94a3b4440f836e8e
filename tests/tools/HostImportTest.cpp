// "qvwhost import": a batch written by "qvwhost batch" and copied into an export folder
// as the export copies it arrives at the host with the counts, hours and amounts the
// batch itself holds, is moved out of the export folder into numbered files, and is what
// trans then lists for the workstation; a half, damaged or foreign pair is refused with
// nothing written or moved.
#include "DemoBatch.h"
#include "HostImport.h"
#include "ImportMark.h"
#include "QvwhostTestSupport.h"
#include "TransListing.h"

#include "data/BatchLayouts.h"
#include "data/HostLayouts.h"
#include "data/RecordFileOps.h"
#include "PassThroughEngine.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>

using namespace qvw;
using namespace qvw::qvwhost;
using namespace qvw::qvwhost::test;
namespace L = qvw::layout;

namespace {

// Totals computed from the batch's own files, to compare against what the import reports.
struct BatchSums {
    int transactions = 0;
    std::int64_t hours = 0;
    std::int64_t amount = 0;
    std::map<QString, int> byType; // "F", "CD", "CI", "TC", "TD"
    int lines = 0;                 // description lines of the transactions
};

// The batch's own totals, read from its files.
BatchSums sumsOf(const QString& trin, const QString& desc)
{
    BatchSums s;
    std::map<QString, int> linesOf;
    for (const QByteArray& d : allRecords(desc))
        ++linesOf[L::fieldText(d, L::RemBatchD::SequenceNumber)];
    for (const QByteArray& t : allRecords(trin)) {
        ++s.transactions;
        s.hours += L::fieldPackedInteger(t, L::RemBatch::ActualHours);
        s.amount += L::fieldPackedInteger(t, L::RemBatch::ActualAmount);
        const QString type = L::fieldText(t, L::RemBatch::Type);
        const QString sub = L::fieldText(t, L::RemBatch::SubType);
        // F stays F. Type C becomes CD with sub-type D and CI otherwise. Type T becomes TD with
        // sub-type D and TC otherwise.
        ++s.byType[type == QLatin1String("F") ? type
                                              : type + (sub == QLatin1String("D") ? QStringLiteral("D")
                                                                                  : (type == QLatin1String("C")
                                                                                         ? QStringLiteral("I")
                                                                                         : QStringLiteral("C")))];
        // A transaction with no description counts 0, through the map's default.
        s.lines += linesOf[L::fieldText(t, L::RemBatch::SequenceNumber)];
    }
    return s;
}

// Returns -1 when the file cannot be opened or stat fails, so a missing file never equals a real
// record count.
std::int64_t recordCount(const QString& path)
{
    auto file = openRecordFile(path);
    recman::FileStat stat;
    if (!file || file->stat(stat) != recman::Ok)
        return -1;
    return stat.records;
}

// Builds the request for one workstation ID through the same parser the trans command uses. A
// parse failure is recorded as a test failure, and the request is returned anyway.
trans::TransRequest everything(const QString& id)
{
    const trans::ParsedRequest p = trans::parseTransArguments(
        {QStringLiteral("991231"), id, QStringLiteral("01/01/81"), QStringLiteral("12/31/79")});
    EXPECT_TRUE(p.ok) << p.problem.toStdString();
    return p.request;
}

class HostImportFixture : public qvw::test::QvwTest {
public:
    void SetUp() override
    {
        QvwTest::SetUp();
        data = env->mkdir(QStringLiteral("data"));
        exportDir = env->mkdir(QStringLiteral("export"));
        host = env->mkdir(QStringLiteral("host"));
        // The host's own fee files, as the demo host holds them.
        for (const char* name : {"Fee.lf", "HFee.lf"})
            ASSERT_EQ(copyRecordFile(demoFile(name), host + QLatin1Char('/') + QLatin1String(name), false), 0);
        feeBefore = recordCount(host + QStringLiteral("/Fee.lf"));
    }

    void TearDown() override
    {
        // Clears any engine a test installed, so one that stopped early does not leave it in place
        // for the next test.
        setRecordFileOpsEngine(nullptr);
        QvwTest::TearDown();
    }

    // A batch of `count` transactions for `id`, copied into the export folder as the
    // export copies it.
    BatchResult exportBatch(const QString& id, int count)
    {
        // replace is set so one test can write the same workstation's batch more than once. The
        // export copies are named trin or desc, then the ID, then .rme, while the data files are
        // Trin or Desc, then the ID, then .rm.
        BatchOptions o;
        o.dataDir = data;
        o.workstationId = id;
        o.masterDir = sharedDemoDir();
        o.count = count;
        o.today = demoToday();
        o.replace = true;
        const BatchResult r = writeBatch(o);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(copyRecordFile(trinOf(id), exportDir + QStringLiteral("/trin") + id + QStringLiteral(".rme"), true), 0);
        EXPECT_EQ(copyRecordFile(descOf(id), exportDir + QStringLiteral("/desc") + id + QStringLiteral(".rme"), true), 0);
        return r;
    }

    QString trinOf(const QString& id) const { return data + QStringLiteral("/Trin") + id + QStringLiteral(".rm"); }
    QString descOf(const QString& id) const { return data + QStringLiteral("/Desc") + id + QStringLiteral(".rm"); }
    QString exported(const char* name) const { return exportDir + QLatin1Char('/') + QLatin1String(name); }

    // Nothing was written or moved.
    void expectUntouched(const QStringList& exportFiles)
    {
        // Every listed export file must still be there, the host's Fee.lf must keep its count, no
        // TrDesc.lf may exist, and the imported folder must be empty.
        for (const QString& f : exportFiles)
            EXPECT_TRUE(QFile::exists(exported(f.toLatin1().constData()))) << f.toStdString();
        EXPECT_EQ(recordCount(host + QStringLiteral("/Fee.lf")), feeBefore);
        EXPECT_FALSE(QFile::exists(host + QStringLiteral("/TrDesc.lf")));
        EXPECT_TRUE(QDir(host + QStringLiteral("/imported")).isEmpty());
    }

    QString data, exportDir, host;
    std::int64_t feeBefore = 0;
};

} // namespace

TEST_F(HostImportFixture, RoundTripWhatWasEnteredIsWhatTheHostReceived)
{
    const BatchResult batch = exportBatch(QStringLiteral("B7"), 40);
    const BatchSums sums = sumsOf(trinOf(QStringLiteral("B7")), descOf(QStringLiteral("B7")));
    ASSERT_EQ(sums.transactions, 40);

    const ImportResult r = importExports(exportDir, host);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.pairs.size(), 1u);
    const ImportedPair& p = r.pairs[0];
    EXPECT_EQ(p.workstationId, QStringLiteral("B7"));
    EXPECT_EQ(p.all.count, sums.transactions);
    EXPECT_EQ(p.all.hours, sums.hours);
    EXPECT_EQ(p.all.amount, sums.amount);
    EXPECT_EQ(p.fees.count, batch.fees);
    EXPECT_EQ(p.directCosts.count, batch.directCosts);
    EXPECT_EQ(p.indirectCosts.count, batch.indirectCosts);
    EXPECT_EQ(p.trustCredits.count, batch.trustCredits);
    EXPECT_EQ(p.trustDebits.count, batch.trustDebits);
    EXPECT_EQ(p.fees.hours + p.directCosts.hours + p.indirectCosts.hours + p.trustCredits.hours + p.trustDebits.hours,
              sums.hours);
    EXPECT_EQ(p.descriptionLines, sums.lines);
    // The numbers are R, the workstation ID and a five-digit count from 00001, so 40 transactions
    // run from RB700001 to RB700040.
    EXPECT_EQ(p.firstSequence, QStringLiteral("RB700001"));
    EXPECT_EQ(p.lastSequence, QStringLiteral("RB700040"));

    // Out of the export folder, so the next export finds no previous one.
    EXPECT_FALSE(QFile::exists(exported("trinB7.rme")));
    EXPECT_FALSE(QFile::exists(exported("descB7.rme")));
    // The first import for a workstation gets file number .001.
    EXPECT_EQ(p.trinTo, host + QStringLiteral("/imported/trinB7.001"));
    EXPECT_EQ(p.descTo, host + QStringLiteral("/imported/descB7.001"));
    EXPECT_EQ(recordCount(p.trinTo), 40);

    // The summary says it in figures a user can compare with the batch's print.
    const QString summary = importSummary(r);
    EXPECT_TRUE(summary.contains(QStringLiteral("Workstation B7"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("RB700001 to RB700040"))) << summary.toStdString();

    // trans lists exactly these, each with its description lines.
    const trans::TransListing listing = trans::readTransListing(host, everything(QStringLiteral("B7")));
    ASSERT_TRUE(listing.ok) << listing.problem.toStdString();
    EXPECT_EQ(static_cast<int>(listing.rows.size()), sums.transactions);
    EXPECT_EQ(listing.hours, sums.hours);
    EXPECT_EQ(listing.amount, sums.amount);
    int lines = 0;
    for (const trans::TransRow& row : listing.rows)
        lines += static_cast<int>(row.description.size());
    EXPECT_EQ(lines, sums.lines);
    // The host's Fee.lf grows by exactly one record per transaction.
    EXPECT_EQ(recordCount(host + QStringLiteral("/Fee.lf")), feeBefore + 40);
    // Another workstation's listing shows none of these transactions.
    EXPECT_TRUE(trans::readTransListing(host, everything(QStringLiteral("ZZ"))).rows.empty());
}

TEST_F(HostImportFixture, NextImportGetsTheNextNumbersAndTheNextFiles)
{
    // The first import of 5 uses RB700001 to RB700005. The second B7 batch therefore continues at
    // 00006 in file .002, while C1 starts its own count at 00001 in file .001. The pairs are
    // expected in the order B7, then C1.
    exportBatch(QStringLiteral("B7"), 5);
    ASSERT_TRUE(importExports(exportDir, host).ok);
    exportBatch(QStringLiteral("B7"), 3);
    exportBatch(QStringLiteral("C1"), 2);
    const ImportResult r = importExports(exportDir, host);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.pairs.size(), 2u);
    EXPECT_EQ(r.pairs[0].firstSequence, QStringLiteral("RB700006"));
    EXPECT_EQ(r.pairs[0].lastSequence, QStringLiteral("RB700008"));
    EXPECT_EQ(r.pairs[0].trinTo, host + QStringLiteral("/imported/trinB7.002"));
    EXPECT_EQ(r.pairs[1].firstSequence, QStringLiteral("RC100001"));
    EXPECT_EQ(r.pairs[1].trinTo, host + QStringLiteral("/imported/trinC1.001"));
    EXPECT_TRUE(QFile::exists(host + QStringLiteral("/imported/trinB7.001")));
    // B7 now lists 5 + 3 = 8 transactions, and the first moved file stays where it went.
    EXPECT_EQ(trans::readTransListing(host, everything(QStringLiteral("B7"))).rows.size(), 8u);
}

TEST_F(HostImportFixture, RefusesAndLeavesEverythingAsItWas)
{
    struct Row {
        const char* name;
        std::function<void(HostImportFixture&)> spoil;
        const char* says;
        QStringList left; // export files that must still be there
    };
    // Each row spoils a freshly exported 4-transaction B7 pair, and left names the export files
    // that must still be there. In the third row C1 has only a transaction file, so the whole
    // import is refused, the good B7 pair included. The damaged row puts 4096 bytes of x in place
    // of the description file.
    const Row rows[] = {
        {"half pair: no description file",
         [](HostImportFixture& f) { ASSERT_EQ(deleteRecordFile(f.exported("descB7.rme")), 0); }, "incomplete",
         {QStringLiteral("trinB7.rme")}},
        {"half pair: no transaction file",
         [](HostImportFixture& f) { ASSERT_EQ(deleteRecordFile(f.exported("trinB7.rme")), 0); }, "incomplete",
         {QStringLiteral("descB7.rme")}},
        {"a good pair beside a half one",
         [](HostImportFixture& f) {
             ASSERT_EQ(copyRecordFile(f.exported("trinB7.rme"), f.exported("trinC1.rme"), false), 0);
         },
         "C1", {QStringLiteral("trinB7.rme"), QStringLiteral("descB7.rme"), QStringLiteral("trinC1.rme")}},
        {"description file damaged",
         [](HostImportFixture& f) {
             ASSERT_EQ(deleteRecordFile(f.exported("descB7.rme")), 0);
             QFile file(f.exported("descB7.rme"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
         },
         "descB7.rme", {QStringLiteral("trinB7.rme"), QStringLiteral("descB7.rme")}},
        {"transaction file with description records",
         [](HostImportFixture& f) {
             ASSERT_EQ(copyRecordFile(f.exported("descB7.rme"), f.exported("trinB7.rme"), true), 0);
         },
         "127", {QStringLiteral("trinB7.rme"), QStringLiteral("descB7.rme")}},
        {"a transaction of unknown type",
         [](HostImportFixture& f) {
             auto file = openRecordFile(f.exported("trinB7.rme"));
             ASSERT_TRUE(file);
             recman::Bytes r;
             ASSERT_EQ(file->getFirst(0, r), recman::Ok);
             QByteArray b(r.data(), static_cast<qsizetype>(r.size()));
             L::setFieldText(b, L::RemBatch::Type, QStringLiteral("X"));
             ASSERT_EQ(file->update(std::string_view(b.constData(), static_cast<std::size_t>(b.size()))), recman::Ok);
         },
         "unknown type", {QStringLiteral("trinB7.rme"), QStringLiteral("descB7.rme")}},
        {"nothing to import",
         [](HostImportFixture& f) {
             ASSERT_EQ(deleteRecordFile(f.exported("trinB7.rme")), 0);
             ASSERT_EQ(deleteRecordFile(f.exported("descB7.rme")), 0);
         },
         "no exported batch", {}},
    };
    // The rows share one export folder, so every file is removed after each row. deleteRecordFile
    // is tried first, and QFile::remove is used when it returns non-zero.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exportBatch(QStringLiteral("B7"), 4);
        row.spoil(*this);
        const ImportResult r = importExports(exportDir, host);
        EXPECT_FALSE(r.ok);
        // The fragment is matched without regard to letter case.
        EXPECT_TRUE(r.message.contains(QLatin1String(row.says), Qt::CaseInsensitive)) << r.message.toStdString();
        EXPECT_TRUE(r.message.endsWith(QStringLiteral("Nothing was imported or moved."))) << r.message.toStdString();
        expectUntouched(row.left);
        for (const QString& f : QDir(exportDir).entryList(QDir::Files))
            if (deleteRecordFile(exportDir + QLatin1Char('/') + f) != 0)
                QFile::remove(exportDir + QLatin1Char('/') + f); // the damaged one is no record file
    }
}

// The description file cannot be moved after the transaction file was: the transaction
// file goes back and nothing is posted.
TEST_F(HostImportFixture, AFailedMovePutsBackWhatWasMovedAndPostsNothing)
{
    // Only a move whose source ends in descB7.rme fails, with FileLocked; all other calls pass
    // through. The transaction file's move therefore succeeds, and the import has to move it back.
    struct RefusingDescMove : qvw::test::PassThroughEngine {
        int move(const std::string& from, const std::string& to, bool replace) override
        {
            if (QString::fromStdString(from).endsWith(QStringLiteral("descB7.rme")))
                return recman::FileLocked;
            return PassThroughEngine::move(from, to, replace);
        }
    } engine;
    exportBatch(QStringLiteral("B7"), 4);
    setRecordFileOpsEngine(&engine);
    const ImportResult r = importExports(exportDir, host);
    // The engine is reset before the checks, so the retry below runs with the default engine.
    setRecordFileOpsEngine(nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("descB7.rme cannot be moved"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith(QStringLiteral("Nothing was imported or moved."))) << r.message.toStdString();
    expectUntouched({QStringLiteral("trinB7.rme"), QStringLiteral("descB7.rme")});
    // The transaction file back in the export folder still holds all 4 records.
    EXPECT_EQ(recordCount(exported("trinB7.rme")), 4);

    // The next try, with nothing in the way, imports it all.
    const ImportResult again = importExports(exportDir, host);
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    // The retry starts again at RB700001, because the failed try used no numbers.
    EXPECT_EQ(again.pairs[0].firstSequence, QStringLiteral("RB700001"));
}

TEST_F(HostImportFixture, AHostWithoutFeeFileIsRefused)
{
    exportBatch(QStringLiteral("B7"), 2);
    ASSERT_EQ(deleteRecordFile(host + QStringLiteral("/Fee.lf")), 0);
    const ImportResult r = importExports(exportDir, host);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("no Fee.lf"))) << r.message.toStdString();
    EXPECT_TRUE(QFile::exists(exported("trinB7.rme")));
    EXPECT_TRUE(QFile::exists(exported("descB7.rme")));
}

TEST_F(HostImportFixture, TheCommandLine)
{
    // Runs the built qvwhost with import and the given arguments, waiting up to 120 seconds. It
    // returns the exit code, or -1 on a timeout or an abnormal exit, and captures stdout and
    // stderr when asked.
    const auto run = [](const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
        QProcess p;
        p.start(qvw::test::binDir() + QStringLiteral("/qvwhost"), QStringList{QStringLiteral("import")} + args);
        if (!p.waitForFinished(120000))
            return -1;
        if (out)
            *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // A missing host folder or a missing export folder ends with exit code 2.
    EXPECT_EQ(run({exportDir}), 2) << "no host folder";
    EXPECT_EQ(run({QStringLiteral("--host"), host}), 2) << "no export folder";

    exportBatch(QStringLiteral("B7"), 3);
    ASSERT_EQ(deleteRecordFile(exported("descB7.rme")), 0);
    QString out, err;
    // A refused import ends with code 1, the reason on stderr and nothing on stdout.
    EXPECT_EQ(run({exportDir, QStringLiteral("--host"), host}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("incomplete"))) << err.toStdString();
    EXPECT_TRUE(out.isEmpty());

    // The pair is exported whole again, so this run gets code 0 and prints the summary.
    exportBatch(QStringLiteral("B7"), 3);
    EXPECT_EQ(run({exportDir, QStringLiteral("--host"), host}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Workstation B7"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Total"))) << out.toStdString();
    EXPECT_FALSE(QFile::exists(exported("trinB7.rme")));
}
