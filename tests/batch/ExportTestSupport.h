// Shared pieces of the export tests: batches whose transactions carry a unique first
// description line (their identity, wherever their number goes), previous exports in the
// export folder, the prepared files of a selected export, and the check that after an
// export, failed or killed, every transaction is where the stored recovery information
// sends the user, exactly once, readable through the record manager.
#pragma once

#include "BatchTableSupport.h"

#include "batch/BatchExport.h"
#include "batch/ExportTexts.h"
#include "data/BatchLayouts.h"
#include "platform/FileNames.h"
#include "platform/Registry.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace qvw::test {

// One transaction to write: its identity text, QV file date and employee.
struct ExportTx {
    QString id;
    QString date = QStringLiteral("250310");
    QString employee = QStringLiteral("AAA");
};

// `count` transactions "<prefix>-1".."<prefix>-count"; the first half dated 10 March
// 2005, the rest 20 March; employees AAA and BBB alternating.
inline std::vector<ExportTx> exportTxs(const QString& prefix, int count)
{
    std::vector<ExportTx> out;
    for (int i = 1; i <= count; ++i) {
        ExportTx t;
        t.id = prefix + QLatin1Char('-') + QString::number(i);
        t.date = i <= (count + 1) / 2 ? QStringLiteral("250310") : QStringLiteral("250320");
        t.employee = i % 2 ? QStringLiteral("AAA") : QStringLiteral("BBB");
        out.push_back(t);
    }
    return out;
}

// Writes `txs` numbered 1.. into a new pair made from the templates in `programDir`: each
// transaction gets two description lines ("<id>" and "more <id>") and one day-picture
// segment.
inline void writeExportPair(const QString& programDir, const QString& trinPath, const QString& descPath,
                            const std::vector<ExportTx>& txs)
{
    QFile::remove(trinPath);
    QFile::remove(descPath);
    ASSERT_TRUE(QFile::copy(programDir + QStringLiteral("/Trin.rm"), trinPath));
    ASSERT_TRUE(QFile::copy(programDir + QStringLiteral("/Desc.rm"), descPath));
    QFile::setPermissions(trinPath, QFile::permissions(trinPath) | QFileDevice::WriteOwner);
    QFile::setPermissions(descPath, QFile::permissions(descPath) | QFileDevice::WriteOwner);
    std::vector<QByteArray> records, lines;
    int n = 0;
    for (const ExportTx& t : txs) {
        ++n;
        QByteArray r = transactionRecord(n, "F", " ", 10.0 * n);
        layout::setFieldText(r, layout::RemBatch::StringTransDate, t.date);
        layout::setFieldText(r, layout::RemBatch::EmployeeCode, t.employee);
        records.push_back(r);
        const QString seq = QString::number(n).rightJustified(8);
        lines.push_back(descRecord(seq, QStringLiteral("0"), t.id));
        lines.push_back(descRecord(seq, QStringLiteral("1"), QStringLiteral("more ") + t.id));
        // A segment: the number in three hexadecimal digits, start 393, stop 3E8, id 1.
        const QString key = QStringLiteral("%1").arg(n, 3, 16, QLatin1Char('0')).toUpper() + QStringLiteral("3933E");
        lines.push_back(descRecord(key, QStringLiteral("8"), QStringLiteral("1")));
    }
    insertRecords(trinPath, records);
    insertRecords(descPath, lines);
}

// The transactions of a pair as their identities (first line text), sorted; a transaction
// whose lines are missing or wrong reads "<broken n>". Nothing when either file cannot be
// read or is missing.
inline std::optional<QStringList> pairContents(const QString& trinPath, const QString& descPath)
{
    if (!QFileInfo(trinPath).isFile() || !QFileInfo(descPath).isFile())
        return std::nullopt;
    std::unique_ptr<recman::RecordFile> t, d;
    if (recman::engine().open(nativePath(trinPath), t) != recman::Ok || !t)
        return std::nullopt;
    if (recman::engine().open(nativePath(descPath), d) != recman::Ok || !d)
        return std::nullopt;
    std::vector<QByteArray> trin, desc;
    recman::Bytes b;
    for (int st = t->getFirst(0, b); st == recman::Ok; st = t->getNext(b))
        trin.emplace_back(b.data(), qsizetype(b.size()));
    for (int st = d->getFirst(0, b); st == recman::Ok; st = d->getNext(b))
        desc.emplace_back(b.data(), qsizetype(b.size()));
    QStringList out;
    for (const QByteArray& r : trin) {
        const QString seq = layout::fieldTrimmed(r, layout::RemBatch::SequenceNumber);
        QString first, second;
        for (const QByteArray& l : desc) {
            if (layout::fieldTrimmed(l, layout::RemBatchD::SequenceNumber) != seq)
                continue;
            const QString suffix = layout::fieldText(l, layout::RemBatchD::SequenceSuffix);
            const QString text = layout::fieldTrimmed(l, layout::RemBatchD::Description);
            if (suffix == QLatin1String("0"))
                first = first.isEmpty() ? text : QStringLiteral("<dup>");
            else if (suffix == QLatin1String("1"))
                second = text;
        }
        out << ((first.isEmpty() || first == QLatin1String("<dup>") || second != QStringLiteral("more ") + first)
                    ? QStringLiteral("<broken %1>").arg(seq)
                    : first);
    }
    out.sort();
    return out;
}

inline QStringList ids(const std::vector<ExportTx>& txs)
{
    QStringList out;
    for (const ExportTx& t : txs)
        out << t.id;
    out.sort();
    return out;
}

inline QStringList joined(QStringList a, const QStringList& b)
{
    a += b;
    a.sort();
    return a;
}

// "LastBackup" in the registry file `registry` (empty: the one the settings use).
inline QString lastBackupValue(const QString& registry = QString())
{
    QString value;
    Registry(registry).readString(mainSettingsKey(), QStringLiteral("LastBackup"), &value);
    return value;
}

// What the export started from, and where its files are.
struct ExportScene {
    QString dataDir, folder, programDir, wsid = QStringLiteral("AB");
    QStringList batch;      // the batch before the export (for a selected export: the selection)
    QStringList previous;   // the previous export in the folder
    QStringList exported;   // what this export sends (the batch, or a cutoff's share)
    QStringList keptBack;   // what stays in the batch (cutoff: the later ones; selected: .HLD)
    QStringList all;        // selected: the whole batch in the .All files
    bool overwrite = false; // DESTROY is typed: the previous export may go
    bool selected = false;
    bool cutoff = false;
    QString registry;       // the registry file the export wrote to (empty: the settings' own)

    QString data(const QString& name) const { return findNoCase(dataDir, name); }
    QString inFolder(const QString& name) const { return findNoCase(folder, name); }
};

// Checks that every transaction is where the recovery information (and the message of a
// failed stage) sends the user, exactly once. Returns an empty text when it holds, else
// what is wrong.
inline QString checkNothingLost(const ExportScene& s, const QStringList& shownTexts = {})
{
    using namespace exporttext;
    const QString L = lastBackupValue(s.registry);
    const auto B = pairContents(s.data(QStringLiteral("Trin") + s.wsid + QStringLiteral(".rm")),
                                s.data(QStringLiteral("Desc") + s.wsid + QStringLiteral(".rm")));
    const auto E = pairContents(s.inFolder(QStringLiteral("trin") + s.wsid + QStringLiteral(".rme")),
                                s.inFolder(QStringLiteral("desc") + s.wsid + QStringLiteral(".rme")));
    const QStringList e = E.value_or(QStringList());
    const QStringList previousAfter = s.overwrite ? QStringList() : s.previous;
    auto describe = [&](const char* what) {
        return QString::fromLatin1(what) + QStringLiteral("\n LastBackup: ") + QString(L).replace(CR, QStringLiteral(" | ")) +
               QStringLiteral("\n batch: ") + (B ? B->join(QLatin1Char(',')) : QStringLiteral("<unreadable>")) +
               QStringLiteral("\n export: ") + (E ? E->join(QLatin1Char(',')) : QStringLiteral("<none>")) +
               QStringLiteral("\n shown: ") + shownTexts.join(QStringLiteral(" || ")).left(600);
    };
    if (!B)
        return describe("the batch cannot be read");
    // The export folder holds the previous export untouched, or (only when DESTROY was typed)
    // nothing importable.
    auto previousIntact = [&] { return e == s.previous || (s.overwrite && e.isEmpty()); };

    if (L.contains(QLatin1String(") was successful."))) {
        if (joined(*B, e) != joined(joined(s.exported, s.keptBack), previousAfter))
            return describe("success, but the batch and the export do not hold every transaction exactly once");
        return {};
    }
    const QStringList exportedPlusPrevious = joined(s.exported, L.contains(QLatin1String("append")) ||
                                                                        L.contains(QLatin1String("appended"))
                                                                    ? s.previous
                                                                    : previousAfter);
    if (L.contains(QLatin1String("ERASE your batch")) || L.contains(QLatin1String("must be erased"))) {
        if (e != joined(s.exported, L.contains(QLatin1String("appended")) ? s.previous : previousAfter))
            return describe("told to erase the batch, but the export does not hold it");
        return {};
    }
    if (L.contains(QLatin1String("must be renamed to")) || L.contains(QLatin1String("Rename the file  "))) {
        if (L.contains(QLatin1String("Cutoff")) || s.cutoff) {
            const auto clo = pairContents(s.data(QStringLiteral("Trin") + s.wsid + QStringLiteral(".CLO")),
                                          s.data(QStringLiteral("Desc") + s.wsid + QStringLiteral(".CLO")));
            const bool restoreSteps = L.contains(QLatin1String("safeguarding back-up"));
            if (!restoreSteps) {
                if (!clo || *clo != s.keptBack)
                    return describe("told to put the .CLO files back, but they do not hold the rest");
                if (e != joined(s.exported, L.contains(QLatin1String("appended")) ? s.previous : previousAfter))
                    return describe("told the transactions were exported, but the export does not hold them");
                return {};
            }
        }
    }
    if (L.contains(QLatin1String(".HLD as"))) {
        const auto hld = pairContents(s.data(QStringLiteral("Trin") + s.wsid + QStringLiteral(".HLD")),
                                      s.data(QStringLiteral("desc") + s.wsid + QStringLiteral(".HLD")));
        if (!hld || *hld != s.keptBack)
            return describe("told to put the .HLD files back, but they do not hold the rest");
        if (e != joined(s.exported, previousAfter))
            return describe("told the selection was exported, but the export does not hold it");
        return {};
    }
    if (L.contains(QLatin1String("attempt to export the current batch again"))) {
        if (*B != s.batch)
            return describe("told to export the batch again, but the batch is not whole");
        return {};
    }
    if (L.contains(QLatin1String("Copy the file "))) {
        // The combined working copies in the data directory are the export to copy.
        QString trinP, descP;
        for (const QString& n : QDir(s.dataDir).entryList(QDir::Files)) {
            if (n.startsWith(QStringLiteral("trinP"), Qt::CaseInsensitive))
                trinP = s.dataDir + QLatin1Char('/') + n;
            if (n.startsWith(QStringLiteral("DescP"), Qt::CaseInsensitive))
                descP = s.dataDir + QLatin1Char('/') + n;
        }
        const auto combined = pairContents(trinP, descP);
        if (!combined || *combined != exportedPlusPrevious)
            return describe("told to copy the combined files, but they do not hold both batches");
        if (*B != s.batch)
            return describe("told to copy the combined files, but the batch is not whole");
        return {};
    }
    if (L.contains(QLatin1String(".ALL as"))) {
        const auto all = pairContents(s.data(QStringLiteral("Trin") + s.wsid + QStringLiteral(".All")),
                                      s.data(QStringLiteral("Desc") + s.wsid + QStringLiteral(".All")));
        if (!all || *all != s.all)
            return describe("told to put the .ALL files back, but they do not hold the batch");
        if (!previousIntact())
            return describe("the previous export changed although nothing was exported");
        return {};
    }
    // Not exported: the batch is whole, or the backup named in the recovery information is,
    // and the previous export is as it was.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Current backup is ([0-9A-F]{3})")).match(L);
    std::optional<QStringList> K;
    if (m.hasMatch()) {
        const QString folder = QFileInfo(s.dataDir + QStringLiteral("/RMBACKUP")).isDir()
                                   ? s.dataDir + QStringLiteral("/RMBACKUP")
                                   : s.dataDir;
        K = pairContents(folder + QStringLiteral("/trin") + s.wsid + QLatin1Char('.') + m.captured(1),
                         folder + QStringLiteral("/desc") + s.wsid + QLatin1Char('.') + m.captured(1));
    }
    const bool batchWhole = *B == s.batch;
    const bool backupWhole = K && *K == s.batch;
    if (!batchWhole && !backupWhole)
        return describe("not exported, but neither the batch nor the named backup holds the batch");
    if (!previousIntact())
        return describe("not exported, but the previous export changed");
    if (s.selected) {
        const auto all = pairContents(s.data(QStringLiteral("Trin") + s.wsid + QStringLiteral(".All")),
                                      s.data(QStringLiteral("Desc") + s.wsid + QStringLiteral(".All")));
        if (!all || *all != s.all)
            return describe("a selected export that did not happen must leave the .All files whole");
    }
    return {};
}

} // namespace qvw::test
