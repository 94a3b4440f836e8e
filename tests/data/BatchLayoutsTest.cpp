// The empty batch templates the build puts into the program folder, and the batch a copy
// of them makes.
#include "BatchTableSupport.h"
#include "TestSupport.h"

#include "data/BatchLayouts.h"
#include "data/QVWDataModU.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

QString programDir() { return qvw::test::binDir(); }

struct Expected {
    const char* file;
    int recordLength;
    std::vector<recman::KeySegment> segments;
};

void expectTemplate(const QString& path, const Expected& e)
{
    SCOPED_TRACE(path.toStdString());
    std::unique_ptr<recman::RecordFile> f;
    ASSERT_EQ(recman::engine().open(nativePath(path), f), recman::Ok);
    recman::FileStat stat;
    ASSERT_EQ(f->stat(stat), recman::Ok);
    EXPECT_EQ(stat.records, 0);
    EXPECT_EQ(stat.recordLength, e.recordLength);
    const auto& segs = f->definition().segments;
    ASSERT_EQ(segs.size(), e.segments.size());
    for (size_t i = 0; i < segs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segs[i].keyNumber, e.segments[i].keyNumber);
        EXPECT_EQ(segs[i].position, e.segments[i].position);
        EXPECT_EQ(segs[i].length, e.segments[i].length);
        EXPECT_EQ(segs[i].duplicates, e.segments[i].duplicates);
        EXPECT_EQ(segs[i].autoincrement, e.segments[i].autoincrement);
    }
}

// Key 0 the autoincrement number; keys 1-4 allow duplicates: "SequenceNumber" (104-111);
// "EmployeeCode" (40-43) + "StringTransDate" (20-25); "ClientCode" (5-11) + "CaseSuffix"
// (12-18) + "StringTransDate"; the print order "Type" (19) + "SubType" (26) +
// "EmployeeCode" + "StringTransDate".
const Expected kTrin{"Trin.rm", 127,
                     {{0, 1, 4, false, false, true},
                      {1, 104, 8, true, true, false},
                      {2, 40, 4, true, true, false},
                      {2, 20, 6, true, true, false},
                      {3, 5, 7, true, true, false},
                      {3, 12, 7, true, true, false},
                      {3, 20, 6, true, true, false},
                      {4, 19, 1, true, true, false},
                      {4, 26, 1, true, true, false},
                      {4, 40, 4, true, true, false},
                      {4, 20, 6, true, true, false}}};
// Key 1: "SequenceNumber" (5-12) + "SequenceSuffix" (13); clones of the file (the export
// log) repeat the pair.
const Expected kDesc{"Desc.rm", 91, {{0, 1, 4, false, false, true}, {1, 5, 8, true, true, false}, {1, 13, 1, true, true, false}}};

} // namespace

class BatchTemplates : public QvwTest {};

TEST_F(BatchTemplates, TheBuildPutsThemIntoTheProgramFolder)
{
    for (const Expected* e : {&kTrin, &kDesc}) {
        const QString path = programDir() + QLatin1Char('/') + QLatin1String(e->file);
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        // Opened as a copy, the way a new batch is made, so the build's files stay untouched.
        const QString copy = env->file(QLatin1String(e->file));
        ASSERT_TRUE(QFile::copy(path, copy));
        expectTemplate(copy, *e);
    }
}

TEST_F(BatchTemplates, ACopiedPairOpensAsTheBatchTables)
{
    const QString dir = env->mkdir(QStringLiteral("data"));
    ASSERT_TRUE(QFile::copy(programDir() + QStringLiteral("/Trin.rm"), dir + QStringLiteral("/TrinAB.rm")));
    ASSERT_TRUE(QFile::copy(programDir() + QStringLiteral("/Desc.rm"), dir + QStringLiteral("/DescAB.rm")));
    TQVWDataMod dm;
    dm.Batch_.setTableName(TQVWDataMod::batchTableName(dir, QStringLiteral("AB")));
    dm.BatchDesc_.setTableName(TQVWDataMod::descTableName(dir, QStringLiteral("AB")));
    ASSERT_NO_THROW(dm.Batch_.open());
    ASSERT_NO_THROW(dm.BatchDesc_.open());
    EXPECT_EQ(dm.Batch_.indexCount(), 5);
    EXPECT_EQ(dm.BatchDesc_.indexCount(), 2);
    EXPECT_EQ(dm.BatchDesc_.indexNumber(), 1);
    EXPECT_TRUE(dm.Batch_.isEmpty());
}

TEST_F(BatchTemplates, TheGeneratorWritesBothFiles)
{
    const QString dir = env->mkdir(QStringLiteral("prog"));
    QString failed;
    ASSERT_EQ(layout::createBatchTemplates(dir, &failed), recman::Ok) << failed.toStdString();
    expectTemplate(dir + QStringLiteral("/Trin.rm"), kTrin);
    expectTemplate(dir + QStringLiteral("/Desc.rm"), kDesc);
    // Made again over existing ones (a rebuild), still empty.
    insertRecords(dir + QStringLiteral("/Trin.rm"), {transactionRecord(1, "F", " ", 1)});
    ASSERT_EQ(layout::createBatchTemplates(dir), recman::Ok);
    expectTemplate(dir + QStringLiteral("/Trin.rm"), kTrin);
    // A folder that cannot hold them names the failing file.
    EXPECT_NE(layout::createBatchTemplates(dir + QStringLiteral("/no/such/folder"), &failed), recman::Ok);
    EXPECT_TRUE(failed.endsWith(QStringLiteral("/Trin.rm")));
}
