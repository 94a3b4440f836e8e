// Shared pieces of the host stand-in's tests: one small demo directory written once per
// test binary (it takes a fraction of a second, but most tests only read it), and
// readers that list a record file's records.
#pragma once

#include "DemoData.h"

#include "recman/RecordManager.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace qvw::qvwhost::test {

// The base date every test's demo is written for.
inline QDate demoToday() { return QDate(2026, 3, 2); }

// A small demo directory, written on first use and kept until the binary ends.
inline QString sharedDemoDir()
{
    static QTemporaryDir dir;
    static bool written = false;
    if (!written) {
        DemoOptions options;
        options.today = demoToday();
        const DemoResult result = writeDemo(dir.path(), options);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        written = true;
    }
    return dir.path();
}

inline QString demoFile(const char* name) { return sharedDemoDir() + QLatin1Char('/') + QLatin1String(name); }

inline std::unique_ptr<recman::RecordFile> openRecordFile(const QString& path)
{
    std::unique_ptr<recman::RecordFile> file;
    const int status = recman::engine().open(path.toStdString(), file);
    EXPECT_EQ(status, recman::Ok) << path.toStdString();
    return file;
}

// Every record of the file along key 0.
inline std::vector<QByteArray> allRecords(const QString& path)
{
    std::vector<QByteArray> out;
    auto file = openRecordFile(path);
    if (!file)
        return out;
    recman::Bytes r;
    for (int st = file->getFirst(0, r); st == recman::Ok; st = file->getNext(r))
        out.emplace_back(r.data(), static_cast<qsizetype>(r.size()));
    return out;
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace qvw::qvwhost::test
