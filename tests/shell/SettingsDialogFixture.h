// Shared fixture of the settings dialog tests: a scratch registry, a program folder with
// the empty batch templates, data and master folders, a shell state of their own, and
// helpers to write and read the directory lists and to see whether the registry changed.
#pragma once

#include "data/BatchLayouts.h"
#include "data/DataLocations.h"
#include "recman/RecordManager.h"
#include "SettingsFixture.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace qvw::test {

inline std::string encoded(const QString& path) { return QFile::encodeName(path).toStdString(); }

class SettingsDialogFixture : public SettingsFixture {
public:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        prompts.clear(); // tables of cases run SetUp again for each row
        // The empty batch templates the save copies for a new workstation.
        ASSERT_EQ(recman::engine().create(encoded(programDir + QStringLiteral("/Trin.rm")),
                                          layout::batchFileDefinition(), false),
                  recman::Ok);
        ASSERT_EQ(recman::engine().create(encoded(programDir + QStringLiteral("/Desc.rm")),
                                          layout::descFileDefinition(), false),
                  recman::Ok);
        state = ShellState();
        state.ProgramDir = programDir;
        state.ProgramDrive = QLatin1Char('C');
    }

    // A folder under the scratch root, made / only named.
    QString folder(const QString& name) const { return env->mkdir(name); }
    QString scratchPath(const QString& name) const { return env->file(name); }

    // A master validation folder: it holds "YClient.LF".
    QString masterFolder(const QString& name) const
    {
        const QString dir = folder(name);
        QFile f(dir + QStringLiteral("/YClient.LF"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return dir;
    }

    void writeList(DirectoryList list, const QList<DirectoryEntry>& entries)
    {
        ASSERT_EQ(writeDirectoryList(list, entries, false), RegStatus::Ok);
    }

    QList<DirectoryEntry> storedList(DirectoryList list) const
    {
        QList<DirectoryEntry> out;
        readDirectoryList(list, &out);
        return out;
    }

    // A complete, valid setting: workstation AB with data folders "data1".."dataN" (the
    // first current), validation off, and the shell state as the start-up reads it.
    QList<DirectoryEntry> completeSetup(int dataRows = 3)
    {
        mainKeyWith({{"WSID", "AB"}, {"LocalDrive", "C"}, {"Neton", "0"}, {"Validate", "N"}});
        QList<DirectoryEntry> rows;
        for (int i = 1; i <= dataRows; ++i)
            rows.append({QStringLiteral("Data %1").arg(i), folder(QStringLiteral("data%1").arg(i))});
        writeList(DirectoryList::Data, rows);
        state.WorkstationId = QStringLiteral("AB");
        state.LocalDrive = QStringLiteral("C");
        state.ProgramsOnNetwork = QStringLiteral("0");
        state.DataDir = rows.first().path;
        state.DataDirDescription = rows.first().description;
        state.ValidationOn = false;
        return rows;
    }

    // The registry file's bytes, to see that nothing was written.
    QByteArray registryBytes() const
    {
        QFile f(Registry().filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A batch file for `id` in `dir` holding `records` transactions.
    void batchWithRecords(const QString& dir, const QString& id, int records)
    {
        const QString path = dir + QStringLiteral("/Trin") + id + QStringLiteral(".rm");
        ASSERT_EQ(recman::engine().create(encoded(path), layout::batchFileDefinition(), false), recman::Ok);
        std::unique_ptr<recman::RecordFile> file;
        ASSERT_EQ(recman::engine().open(encoded(path), file), recman::Ok);
        for (int i = 0; i < records; ++i) {
            recman::Bytes record(file->recordLength(), ' ');
            record.replace(0, 4, std::string(4, '\0'));
            const std::string seq = std::to_string(i + 1);
            record.replace(static_cast<size_t>(layout::RemBatch::SequenceNumber.offset()), seq.size(), seq);
            ASSERT_EQ(file->insert(record), recman::Ok);
        }
    }

    static QStringList traceLines(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {QStringLiteral("<no trace file>")};
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Every checkpoint of a save that runs to its end, in order.
    static QStringList fullTrace()
    {
        return QStringList{QStringLiteral("Initialize")}
               + QStringList{"976",  "978",  "981",  "983",  "985",  "990",  "992",  "1004",
                             "1007", "1012", "1019", "1034", "1042", "1052", "1068", "1080",
                             "1180", "1197", "1214", "1225", "1251", "1309", "1330", "1347"};
    }

    ShellState state;
};

} // namespace qvw::test

namespace qvw {
inline void PrintTo(const DirectoryEntry& e, std::ostream* os)
{
    *os << "{" << e.description.toStdString() << " | " << e.path.toStdString() << "}";
}
} // namespace qvw
