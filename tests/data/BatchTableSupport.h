// Shared pieces of the batch-table tests: batch files with the templates' definitions,
// transactions and description lines written straight through the record manager, and a
// record manager that fails the writes a test chooses (the seam for post errors).
#pragma once

#include "data/BatchLayouts.h"
#include "data/HostLayouts.h"
#include "PassThroughEngine.h"
#include "recman/RecordManager.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace qvw::test {

inline std::string nativePath(const QString& p) { return QFile::encodeName(p).toStdString(); }

// Creates an empty file at `path` with `def`; fails the test when it cannot.
inline void createFile(const QString& path, const recman::FileDefinition& def)
{
    ASSERT_EQ(recman::engine().create(nativePath(path), def, false), recman::Ok) << path.toStdString();
}

// Creates "Trin<ID>.rm" and "Desc<ID>.rm" in `dir`.
inline void makeBatchFiles(const QString& dir, const QString& wsid = QStringLiteral("AB"))
{
    createFile(dir + QStringLiteral("/Trin") + wsid + QStringLiteral(".rm"), layout::batchFileDefinition());
    createFile(dir + QStringLiteral("/Desc") + wsid + QStringLiteral(".rm"), layout::descFileDefinition());
}

// A scratch data directory with an empty batch for workstation AB.
class BatchFilesTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        dir = env->mkdir(QStringLiteral("data"));
        makeBatchFiles(dir);
        trin = dir + QStringLiteral("/TrinAB.rm");
        desc = dir + QStringLiteral("/DescAB.rm");
    }

    QString dir, trin, desc;
};

// A transaction record as the save writes it (amount already negated for a debit).
inline QByteArray transactionRecord(int sequence, const char* type, const char* subType, double amount,
                                    const QString& client = QStringLiteral("SMITH"),
                                    const QString& caseSuffix = QStringLiteral("1"))
{
    using namespace layout;
    QByteArray r(RemBatch::RecordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    setFieldText(r, RemBatch::ClientCode, client);
    setFieldText(r, RemBatch::CaseSuffix, caseSuffix.rightJustified(7));
    setFieldText(r, RemBatch::Type, QLatin1String(type));
    setFieldText(r, RemBatch::SubType, QLatin1String(subType));
    setFieldText(r, RemBatch::StringTransDate, QStringLiteral("250325"));
    for (const Field* f : {&RemBatch::ActualHours, &RemBatch::BillableHours, &RemBatch::BillableAmount,
                           &RemBatch::Fees, &RemBatch::DirectCosts, &RemBatch::IndirectCosts,
                           &RemBatch::FinanceCharges, &RemBatch::SalesTaxes, &RemBatch::Retainers})
        setFieldPacked(r, *f, 0.0);
    setFieldPacked(r, RemBatch::ActualAmount, amount);
    setFieldText(r, RemBatch::SequenceNumber, QString::number(sequence).rightJustified(8));
    r.replace(RemBatch::TransactionDate.offset(), 4, QByteArray("\x19\x03\xD5\x07", 4));
    setFieldText(r, RemBatch::Unassigned2, QStringLiteral("+++++++"));
    return r;
}

inline QByteArray descRecord(const QString& sequenceNumber, const QString& suffix, const QString& text)
{
    using namespace layout;
    QByteArray r(RemBatchD::RecordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    setFieldText(r, RemBatchD::SequenceNumber, sequenceNumber);
    setFieldText(r, RemBatchD::SequenceSuffix, suffix);
    setFieldText(r, RemBatchD::Description, text);
    return r;
}

// Inserts records into the file at `path` in one transaction.
inline void insertRecords(const QString& path, const std::vector<QByteArray>& records)
{
    std::unique_ptr<recman::RecordFile> f;
    ASSERT_EQ(recman::engine().open(nativePath(path), f), recman::Ok);
    ASSERT_EQ(f->beginTransaction(), recman::Ok);
    for (const auto& r : records) {
        recman::Bytes b(r.constData(), static_cast<size_t>(r.size()));
        ASSERT_EQ(f->insert(b), recman::Ok);
    }
    ASSERT_EQ(f->endTransaction(), recman::Ok);
}

// Every record of the file at `path` along `key`.
inline std::vector<QByteArray> readRecords(const QString& path, int key = 0)
{
    std::vector<QByteArray> out;
    std::unique_ptr<recman::RecordFile> f;
    if (recman::engine().open(nativePath(path), f) != recman::Ok)
        return out;
    recman::Bytes b;
    for (int st = f->getFirst(key, b); st == recman::Ok; st = f->getNext(b))
        out.emplace_back(b.data(), static_cast<qsizetype>(b.size()));
    return out;
}

// A record manager that passes everything to the program's engine but answers chosen
// writes with a failure status.
class FaultyEngine final : public PassThroughEngine {
public:
    int failInsert = 0; // status returned by insert; 0: write normally
    int failUpdate = 0;
    int failRemove = 0;
    int inserts = 0;    // insert calls seen
    int failFromInsert = 0; // with failInsert: the first insert call (from 1) that fails
    int failCommit = 0;     // status of a transaction's end, which then rolls it back

    int open(const std::string& path, std::unique_ptr<recman::RecordFile>& out) override;
};

class FaultyFile final : public recman::RecordFile {
public:
    FaultyFile(std::unique_ptr<recman::RecordFile> real, FaultyEngine& engine)
        : m_real(std::move(real)), m_engine(engine)
    {
    }
    const recman::FileDefinition& definition() const override { return m_real->definition(); }
    int stat(recman::FileStat& out) override { return m_real->stat(out); }
    int getFirst(int key, recman::Bytes& r, recman::LockBias l) override { return m_real->getFirst(key, r, l); }
    int getLast(int key, recman::Bytes& r, recman::LockBias l) override { return m_real->getLast(key, r, l); }
    int getNext(recman::Bytes& r, recman::LockBias l) override { return m_real->getNext(r, l); }
    int getPrevious(recman::Bytes& r, recman::LockBias l) override { return m_real->getPrevious(r, l); }
    int getByKey(int key, recman::Search s, std::string_view k, recman::Bytes& r, recman::LockBias l) override
    {
        return m_real->getByKey(key, s, k, r, l);
    }
    int insert(recman::Bytes& r) override
    {
        ++m_engine.inserts;
        const bool fails = m_engine.failInsert && m_engine.inserts >= m_engine.failFromInsert;
        return fails ? m_engine.failInsert : m_real->insert(r);
    }
    int update(std::string_view r) override { return m_engine.failUpdate ? m_engine.failUpdate : m_real->update(r); }
    int remove() override { return m_engine.failRemove ? m_engine.failRemove : m_real->remove(); }
    int unlock(bool all) override { return m_real->unlock(all); }
    int beginTransaction() override { return m_real->beginTransaction(); }
    int endTransaction() override
    {
        if (!m_engine.failCommit)
            return m_real->endTransaction();
        m_real->abortTransaction();
        return m_engine.failCommit;
    }
    int abortTransaction() override { return m_real->abortTransaction(); }
    int savepoint() override { return m_real->savepoint(); }
    int releaseSavepoint() override { return m_real->releaseSavepoint(); }
    int rollbackToSavepoint() override { return m_real->rollbackToSavepoint(); }
    int clone(const std::string& path) override { return m_real->clone(path); }

private:
    std::unique_ptr<recman::RecordFile> m_real;
    FaultyEngine& m_engine;
};

inline int FaultyEngine::open(const std::string& path, std::unique_ptr<recman::RecordFile>& out)
{
    std::unique_ptr<recman::RecordFile> real;
    const int st = recman::engine().open(path, real);
    if (st == recman::Ok)
        out = std::make_unique<FaultyFile>(std::move(real), *this);
    return st;
}

} // namespace qvw::test
