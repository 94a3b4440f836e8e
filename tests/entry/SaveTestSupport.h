// Shared pieces of the save tests: a batch for workstation AB copied from the built
// templates (QVW_BIN_DIR), its tables opened as the batch connection opens them (Batch_
// holding a pending new record), a record manager that fails a chosen write, scripted
// answers of the fee confirmation, a case lookup that knows a set of cases, and the
// screen of a typical fee.
#pragma once

#include "../data/BatchTableSupport.h"
#include "TestSupport.h"

#include "data/BatchLayouts.h"
#include "data/QVWDataModU.h"
#include "entry/AmountFields.h"
#include "entry/EntryState.h"
#include "entry/FeeConfirmation.h"

#include <QFile>
#include <QSet>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace qvw::test {

// A record manager that passes everything to the program's engine, but answers the n-th
// insert, update or delete (counted from 1 over every file it opened) with a failure.
class CountingFaultEngine final : public PassThroughEngine {
public:
    int failInsertAt = 0; // 0: never
    int failUpdateAt = 0;
    int failRemoveAt = 0;
    int status = recman::DiskFull;
    int inserts = 0, updates = 0, removes = 0;

    int open(const std::string& path, std::unique_ptr<recman::RecordFile>& out) override;
};

class CountingFaultFile final : public recman::RecordFile {
public:
    CountingFaultFile(std::unique_ptr<recman::RecordFile> real, CountingFaultEngine& e) : m_real(std::move(real)), m_e(e)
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
    int insert(recman::Bytes& r) override { return ++m_e.inserts == m_e.failInsertAt ? m_e.status : m_real->insert(r); }
    int update(std::string_view r) override
    {
        return ++m_e.updates == m_e.failUpdateAt ? m_e.status : m_real->update(r);
    }
    int remove() override { return ++m_e.removes == m_e.failRemoveAt ? m_e.status : m_real->remove(); }
    int unlock(bool all) override { return m_real->unlock(all); }
    int beginTransaction() override { return m_real->beginTransaction(); }
    int endTransaction() override { return m_real->endTransaction(); }
    int abortTransaction() override { return m_real->abortTransaction(); }
    int savepoint() override { return m_real->savepoint(); }
    int releaseSavepoint() override { return m_real->releaseSavepoint(); }
    int rollbackToSavepoint() override { return m_real->rollbackToSavepoint(); }
    int clone(const std::string& path) override { return m_real->clone(path); }

private:
    std::unique_ptr<recman::RecordFile> m_real;
    CountingFaultEngine& m_e;
};

inline int CountingFaultEngine::open(const std::string& path, std::unique_ptr<recman::RecordFile>& out)
{
    std::unique_ptr<recman::RecordFile> real;
    const int st = recman::engine().open(path, real);
    if (st == recman::Ok)
        out = std::make_unique<CountingFaultFile>(std::move(real), *this);
    return st;
}

// The fee confirmation answered from a script; an unscripted showing returns to the entry
// and is counted.
class ScriptedConfirmation final : public entry::FeeConfirmationPrompt {
public:
    entry::FeeConfirmationAnswer ask(const entry::FeeConfirmationValues& values,
                                     entry::FeeConfirmationKind kind) override
    {
        shown.push_back({values, kind});
        if (answers.empty()) {
            ++unscripted;
            return entry::FeeConfirmationAnswer::Return;
        }
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    struct Showing {
        entry::FeeConfirmationValues values;
        entry::FeeConfirmationKind kind;
    };
    std::deque<entry::FeeConfirmationAnswer> answers;
    std::vector<Showing> shown;
    int unscripted = 0;
};

// Finds the cases named "client/case" in `known` (trimmed texts).
class KnownCases final : public CaseClientLookup {
public:
    bool findCase(const QString& clientCode, const QString& caseSuffix, QByteArray&) override
    {
        asked << clientCode + QLatin1Char('/') + caseSuffix;
        return known.contains(clientCode + QLatin1Char('/') + caseSuffix);
    }
    bool findClient(const QString&, QByteArray&) override { return false; }
    QSet<QString> known;
    QStringList asked;
};

// A batch of workstation AB in a scratch data folder, its two tables open, Batch_ holding
// the pending new record the entry screen types into.
class BatchTablesFixture : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        ASSERT_TRUE(QFile::exists(binDir() + QStringLiteral("/Trin.rm")))
            << "the batch templates are built into " << binDir().toStdString();
        dataDir = env->mkdir(QStringLiteral("data"));
        trin = dataDir + QStringLiteral("/TrinAB.rm");
        desc = dataDir + QStringLiteral("/DescAB.rm");
        for (const auto& [from, to] : {std::pair{QStringLiteral("Trin.rm"), trin}, {QStringLiteral("Desc.rm"), desc}}) {
            ASSERT_TRUE(QFile::copy(binDir() + QLatin1Char('/') + from, to));
            QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        }
    }
    void TearDown() override
    {
        dm.Batch_.close();
        dm.BatchDesc_.close();
        QvwTest::TearDown();
    }

    // Opens both tables (through `engine` when given) and begins a new record.
    void openBatch(recman::Engine* engine = nullptr)
    {
        dm.Batch_.setEngine(engine);
        dm.BatchDesc_.setEngine(engine);
        dm.Batch_.setTableName(TQVWDataMod::batchTableName(dataDir, QStringLiteral("AB")));
        dm.BatchDesc_.setTableName(TQVWDataMod::descTableName(dataDir, QStringLiteral("AB")));
        dm.Batch_.open();
        dm.BatchDesc_.open();
        dm.Batch_.insert();
    }

    QString dataDir, trin, desc;
    TQVWDataMod dm;
};

// The screen of a fee: employee E1, 3/25/2026, client SMITH case 1, group AB, 2.00 hours
// at 150.00, billable the same, a short description; the save button has the focus.
inline entry::EntryState feeScreen()
{
    using namespace entry;
    EntryState s;
    s.type = TransactionType::Fee;
    s.EmpCode = QStringLiteral("E1");
    s.EmpName = QStringLiteral("Jones, Ann");
    s.BillEmpCode = QStringLiteral("E1");
    s.BillEmpName = QStringLiteral("Jones, Ann");
    s.DateEdit = QStringLiteral("3/25/2026");
    s.ClientCode = QStringLiteral("SMITH");
    s.ClientName = QStringLiteral("Smith, John  ( SMITH )");
    s.CaseSuffix = QStringLiteral("1");
    s.AltId = QStringLiteral("SM-1");
    s.GroupCode = QStringLiteral("AB");
    s.Hours = fieldText(2.0, kHoursFieldLength);
    s.Rate = fieldText(150.0, kMoneyFieldLength);
    s.Amount = fieldText(300.0, kMoneyFieldLength);
    s.BillableHours = fieldText(2.0, kHoursFieldLength);
    s.BillableRate = fieldText(150.0, kMoneyFieldLength);
    s.BillableAmount = fieldText(300.0, kMoneyFieldLength);
    s.Description = QStringLiteral("Conference with client.");
    s.TimesShown = true;
    s.entryClean = false;
    s.LastLeftControl = EntryControl::Description;
    s.activeControl = EntryControl::SaveBitBtn;
    return s;
}

// The record-manager date bytes of a date: day, month, 16-bit little-endian year.
inline QByteArray btrieveDate(const QDate& d)
{
    QByteArray b(4, '\0');
    b[0] = static_cast<char>(d.day());
    b[1] = static_cast<char>(d.month());
    b[2] = static_cast<char>(d.year() & 0xFF);
    b[3] = static_cast<char>(d.year() >> 8);
    return b;
}

} // namespace qvw::test
