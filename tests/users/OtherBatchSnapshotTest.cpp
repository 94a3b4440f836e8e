// Copying another station's batch for viewing: the copy holds every transaction and
// description line while that station keeps its batch open, the station's files are left
// exactly as they were, a batch in the middle of a change is refused with a clear message,
// and the copy goes with its folder.
#include "BatchTableSupport.h"
#include "TrackingTestSupport.h"

#include "recman/RecordManager.h"
#include "users/OtherBatchSnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Hashes the whole file with SHA-256 so a later hash shows whether any byte changed; a file that
// cannot be opened gives an empty array.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class SnapshotTest : public QvwTest {
protected:
    // Builds the batch pair of station CD in a folder "data": two transaction records and three
    // description lines. Transaction 1 has lines "0" and "1" and transaction 2 has line "0", which
    // is where the expected counts of 2 and 3 come from.
    void SetUp() override
    {
        QvwTest::SetUp();
        dir = env->mkdir(QStringLiteral("data"));
        makeBatchFiles(dir, QStringLiteral("CD"));
        trin = dir + QStringLiteral("/TrinCD.rm");
        desc = dir + QStringLiteral("/DescCD.rm");
        insertRecords(trin, {transactionRecord(1, "F", " ", 100.0), transactionRecord(2, "C", "D", 25.0)});
        // The IDs are right-aligned in eight characters, so "       1" belongs to transaction 1.
        insertRecords(desc, {descRecord(QStringLiteral("       1"), QStringLiteral("0"), QStringLiteral("First")),
                             descRecord(QStringLiteral("       1"), QStringLiteral("1"), QStringLiteral("more")),
                             descRecord(QStringLiteral("       2"), QStringLiteral("0"), QStringLiteral("Second"))});
    }

    QString dir, trin, desc;
};

} // namespace

// Station CD elsewhere: opens its batch pair in folder args[0] and keeps it open; "begin"
// holds both files in a transaction (a save in progress), "end" ends it, "insert" saves
// one more transaction with its line.
QVW_TEST_CHILD(batchStation)
{
    // The folder comes from the parent test; both files are opened before "open" is told, so the
    // parent knows the station holds them.
    const QString d = args.value(0);
    std::unique_ptr<recman::RecordFile> t, ds;
    if (recman::engine().open(nativePath(d + QStringLiteral("/TrinCD.rm")), t) != recman::Ok
        || recman::engine().open(nativePath(d + QStringLiteral("/DescCD.rm")), ds) != recman::Ok) {
        tell(QStringLiteral("failed"));
        return 1;
    }
    tell(QStringLiteral("open"));
    // Each command answers with its status as a number, which the tests expect to be "0" when it
    // succeeds.
    serveCommands([&](const QString& command) {
        int st = recman::Ok;
        // The description file's transaction is begun only after the transaction file's has begun.
        if (command == QLatin1String("begin")) {
            st = t->beginTransaction();
            if (st == recman::Ok)
                st = ds->beginTransaction();
        } else if (command == QLatin1String("end")) {
            // Both transactions are ended, but only the transaction file's status is reported.
            ds->endTransaction();
            st = t->endTransaction();
        } else if (command == QLatin1String("insert")) {
            const QByteArray line = descRecord(QStringLiteral("       3"), QStringLiteral("0"), QStringLiteral("Third"));
            recman::Bytes b(line.constData(), static_cast<size_t>(line.size()));
            // The description line is saved first, and transaction 3 is saved only when that
            // succeeded.
            st = ds->insert(b);
            const QByteArray rec = transactionRecord(3, "F", " ", 300.0);
            recman::Bytes r(rec.constData(), static_cast<size_t>(rec.size()));
            if (st == recman::Ok)
                st = t->insert(r);
        }
        tell(QString::number(st));
    });
    return 0;
}

TEST_F(SnapshotTest, CopiesTheBatchThatAnotherStationHasOpenAndLeavesItAlone)
{
    Peer station(QStringLiteral("batchStation"), {dir});
    ASSERT_EQ(station.readLine(), QStringLiteral("open"));
    OtherBatchSnapshot snapshot;
    QString error;
    ASSERT_TRUE(snapshot.take(dir, QStringLiteral("CD"), error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(snapshot.batchPath()).fileName(), QStringLiteral("TrinCD.rm"));
    // The copy lies in a folder apart from the station's, so the viewer never works on the
    // station's own files.
    EXPECT_FALSE(snapshot.batchPath().startsWith(dir)) << "the copy lies in a private folder";
    EXPECT_EQ(readRecords(snapshot.batchPath()), readRecords(trin));
    EXPECT_EQ(readRecords(snapshot.descPath()), readRecords(desc));
    EXPECT_EQ(readRecords(snapshot.descPath()).size(), 3u);

    // The station goes on saving; the copy stays as it was taken.
    station.command(QStringLiteral("insert"));
    // The station can still save while the snapshot exists, so taking the copy left no lock
    // behind.
    EXPECT_EQ(station.readLine(), QStringLiteral("0")) << "the viewer holds nothing that keeps the station out";
    // The copy still holds 2 transactions while the station's file now holds 3.
    EXPECT_EQ(readRecords(snapshot.batchPath()).size(), 2u);
    EXPECT_EQ(readRecords(trin).size(), 3u);

    // The folder is read before discard, because discard empties batchPath.
    const QString folder = QFileInfo(snapshot.batchPath()).path();
    snapshot.discard();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(snapshot.batchPath().isEmpty());
    EXPECT_EQ(station.quit(), 0);
}

TEST_F(SnapshotTest, ReadingChangesNothingInTheStationsFiles)
{
    const QByteArray trinBefore = fileHash(trin);
    const QByteArray descBefore = fileHash(desc);
    {
        OtherBatchSnapshot snapshot;
        QString error;
        ASSERT_TRUE(snapshot.take(dir, QStringLiteral("CD"), error)) << error.toStdString();
    }
    EXPECT_EQ(fileHash(trin), trinBefore);
    EXPECT_EQ(fileHash(desc), descBefore);
    // Exactly the two station files remain, so no temporary or lock file was left in the station's
    // folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2) << "nothing is left beside the station's files";
}

TEST_F(SnapshotTest, ABatchThatCannotBeReadIsRefusedWithItsReason)
{
    Peer station(QStringLiteral("batchStation"), {dir});
    ASSERT_EQ(station.readLine(), QStringLiteral("open"));
    // "begin" holds both files in a transaction, as a save in progress does.
    station.command(QStringLiteral("begin"));
    ASSERT_EQ(station.readLine(), QStringLiteral("0"));

    OtherBatchSnapshot snapshot;
    QString error;
    EXPECT_FALSE(snapshot.take(dir, QStringLiteral("CD"), error));
    EXPECT_EQ(error, QStringLiteral("The batch for workstation CD is being changed at its station right now.  "
                                    "Please try again in a moment."));
    // A refused take leaves the snapshot untaken.
    EXPECT_FALSE(snapshot.taken());

    station.command(QStringLiteral("end"));
    ASSERT_EQ(station.readLine(), QStringLiteral("0"));
    // The same snapshot object can be taken again once the station ends its transaction.
    EXPECT_TRUE(snapshot.take(dir, QStringLiteral("CD"), error)) << "taken once the change is over";
    EXPECT_EQ(station.quit(), 0);

    // A batch without its description file.
    snapshot.discard();
    // The description file is removed through the record engine, leaving only the transaction
    // file.
    ASSERT_EQ(recman::engine().remove(nativePath(desc)), recman::Ok);
    EXPECT_FALSE(snapshot.take(dir, QStringLiteral("CD"), error));
    // The engine's FileNotFound text follows two carriage returns and ends with a period.
    EXPECT_EQ(error, QStringLiteral("Unable to read the batch for workstation CD:\r\r")
                         + QString::fromLatin1(recman::statusText(recman::FileNotFound)) + QStringLiteral("."));
}
