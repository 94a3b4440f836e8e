// Shared pieces of the batch tests: a scratch registry with the main settings key, a
// scratch data directory for workstation AB, the program folder holding the built batch
// templates (QVW_BIN_DIR), the batch data module, and batches made from the templates
// with transactions and description lines written straight into the files.
#pragma once

#include "BatchTableSupport.h"
#include "SettingsFixture.h"
#include "WindowTestSupport.h"

#include "batch/BatchTables.h"
#include "data/DataLocations.h"
#include "data/QVWDataModU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace qvw::test {


class BatchTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(QFileInfo::exists(binDir() + QStringLiteral("/Trin.rm")))
            << "the batch templates are built into " << binDir().toStdString();
        mainKeyWith({});
        m_savedState = shellState();
        dataDir = env->mkdir(QStringLiteral("data"));
        shellState().DataDir = dataDir;
        shellState().WorkstationId = QStringLiteral("AB");
        shellState().ProgramDir = binDir();
        trin = dataDir + QStringLiteral("/TrinAB.rm");
        desc = dataDir + QStringLiteral("/DescAB.rm");
        dm = std::make_unique<TQVWDataMod>();
        tables = std::make_unique<BatchTables>(*dm);
        tables->setTerminateHook([this] { ++terminations; });
    }

    void TearDown() override
    {
        tables.reset();
        dm.reset();
        shellState() = m_savedState;
        EXPECT_EQ(visibleWindows(), 0) << "a window was left open";
        SettingsFixture::TearDown();
    }

    // TrinAB.rm and DescAB.rm copied from the templates.
    void makeBatch()
    {
        ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/Trin.rm"), trin));
        ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/Desc.rm"), desc));
        QFile::setPermissions(trin, QFile::permissions(trin) | QFileDevice::WriteOwner);
        QFile::setPermissions(desc, QFile::permissions(desc) | QFileDevice::WriteOwner);
    }

    // A batch with `count` fees numbered 1..count, each with one description line.
    void makeBatchWith(int count)
    {
        makeBatch();
        std::vector<QByteArray> records, lines;
        for (int i = 1; i <= count; ++i) {
            records.push_back(transactionRecord(i, "F", " ", 100.0 * i));
            lines.push_back(descRecord(QString::number(i).rightJustified(8), QStringLiteral("0"),
                                       QStringLiteral("Work number %1").arg(i)));
        }
        insertRecords(trin, records);
        insertRecords(desc, lines);
    }

    // Opens both tables as the connection does.
    void openTables()
    {
        tables->OpenBatchTable();
        tables->OpenDescTable();
        ASSERT_TRUE(dm->Batch_.active());
        ASSERT_TRUE(dm->BatchDesc_.active());
    }

    // The "SequenceNumber" texts of the transaction file, trimmed, in file order.
    QStringList sequenceNumbers() const
    {
        QStringList out;
        for (const auto& r : readRecords(trin))
            out << layout::fieldTrimmed(r, layout::RemBatch::SequenceNumber);
        return out;
    }

    QString dataDir, trin, desc;
    std::unique_ptr<TQVWDataMod> dm;
    std::unique_ptr<BatchTables> tables;
    int terminations = 0;

private:
    ShellState m_savedState;
};

} // namespace qvw::test
