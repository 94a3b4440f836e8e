// Shared pieces of the restore tests: an old and a new validation file set (the host
// stand-in's small demo, and the same with the last record of every file dropped), written
// once per test binary; a fingerprint of a directory's set to tell which set it holds; a
// program folder with the built pkunzip; and stand-in unzip programs.
#pragma once

#include "DemoData.h"
#include "TestSupport.h"

#include "platform/FileNames.h"
#include "recman/RecordManager.h"
#include "validation/RestoreSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure reports.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qvw::test {

// Copies the six files of a set from one folder to another (created when missing).
inline void copySet(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : validation::restoreFileSet()) {
        QFile::remove(to + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) << name.toStdString();
        QFile::setPermissions(to + QLatin1Char('/') + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// What a set holds (names in any case): per file, the number of records and a hash of them all along key 0;
// "<name>: missing" or "<name>: status <n>" for a file that cannot be read.
inline QString fingerprint(const QString& dir)
{
    QString out;
    for (const QString& name : validation::restoreFileSet()) {
        const QString path = findNoCase(dir, name);
        std::unique_ptr<recman::RecordFile> file;
        if (!QFileInfo::exists(path)) {
            out += name + QStringLiteral(": missing\n");
            continue;
        }
        if (const int st = recman::engine().open(QFile::encodeName(path).toStdString(), file); st != recman::Ok) {
            out += name + QStringLiteral(": status ") + QString::number(st) + QLatin1Char('\n');
            continue;
        }
        QCryptographicHash hash(QCryptographicHash::Sha1);
        int count = 0;
        recman::Bytes record;
        for (int st = file->getFirst(0, record); st == recman::Ok; st = file->getNext(record)) {
            hash.addData(QByteArrayView(record.data(), static_cast<qsizetype>(record.size())));
            ++count;
        }
        out += name + QStringLiteral(": ") + QString::number(count) + QLatin1Char(' ')
               + QString::fromLatin1(hash.result().toHex().left(12)) + QLatin1Char('\n');
    }
    return out;
}

// The small demo's six files (the old set), written on first use.
inline QString sharedOldSet()
{
    static QTemporaryDir dir;
    static bool written = false;
    if (!written) {
        qvwhost::DemoOptions options;
        options.today = QDate(2026, 3, 2);
        const qvwhost::DemoResult r = qvwhost::writeDemo(dir.path(), options);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        written = true;
    }
    return dir.path();
}

// The old set with the last record of every file dropped (the new set).
inline QString sharedNewSet()
{
    static QTemporaryDir dir;
    static bool written = false;
    if (!written) {
        copySet(sharedOldSet(), dir.path());
        for (const QString& name : validation::restoreFileSet()) {
            std::unique_ptr<recman::RecordFile> file;
            const std::string path = QFile::encodeName(dir.path() + QLatin1Char('/') + name).toStdString();
            EXPECT_EQ(recman::engine().open(path, file), recman::Ok) << path;
            recman::Bytes record;
            EXPECT_EQ(file->getLast(0, record), recman::Ok) << path;
            EXPECT_EQ(file->remove(), recman::Ok) << path;
            file.reset();
            EXPECT_EQ(recman::engine().settle(path), recman::Ok) << path;
        }
        written = true;
    }
    return dir.path();
}

// A program folder holding the built pkunzip.
inline QString programFolderWithUnzip(const ScratchEnv& env)
{
    const QString dir = env.mkdir(QStringLiteral("program"));
    QFile::link(binDir() + QStringLiteral("/pkunzip"), dir + QStringLiteral("/pkunzip"));
    return dir;
}

// A stand-in unzip program: a shell script with `body` as its commands.
inline QString writeUnzipScript(const QString& programDir, const QString& body)
{
    QDir().mkpath(programDir);
    const QString path = programDir + QStringLiteral("/pkunzip");
    QFile::remove(path);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body.toLocal8Bit() + "\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Names left in a directory by restores (journal, work folders) besides the files.
inline QStringList restoreLeftovers(const QString& dir)
{
    QStringList out;
    for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.startsWith(validation::restoreWorkPrefix()) || name.startsWith(validation::restoreJournalName()))
            out << name;
    return out;
}

} // namespace qvw::test
