// The first pass of a cutoff export: the transactions that are not exported (dated after
// the cutoff date, or of another employee when one was chosen) move into the empty clones
// Trin<WSID>.CLO / Desc<WSID>.CLO, renumbered from 1 in their order with their description
// lines and day-picture segments, and leave the batch. The clones are written and
// committed first, then the batch loses those records in one transaction per file, so a
// failure before that leaves the batch as it was; after it, the backup goes back.
#include "batch/BatchExport.h"

#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"

#include <QFileInfo>

#include <QHash>
#include <QSet>

namespace qvw {

using namespace exporttext;

bool BatchExport::cutoffFirstPass()
{
    const QDate cutoff = m_req.cutoffDate.isValid() ? m_req.cutoffDate : m_req.latestDate;
    const QString cutoffText = displayDate(cutoff);
    const QString employee = m_req.employee.trimmed();
    if (m_audit)
        m_audit->cutoffMode(cutoffText, employee, m_appendMode);
    m_logMode = exportModeCutoff(cutoff);
    if (m_ctx.panel)
        m_ctx.panel->setStepText(2, QStringLiteral("Storing non-exported transactions in temp file."));

    // Stage 1: the empty clones.
    const QString trinClo = joinPath(m_state.DataDir, QFileInfo(m_names.trinClo()).fileName());
    const QString descClo = joinPath(m_state.DataDir, QFileInfo(m_names.descClo()).fileName());
    if (cloneEmpty(m_names.descRm(), descClo) != recman::Ok) {
        logProblem(QStringLiteral("Unable to create a temporary copy of ") + m_names.descRm());
        return false;
    }
    if (cloneEmpty(m_names.trinRm(), trinClo) != recman::Ok) {
        logProblem(QStringLiteral("Unable to create a temporary copy of ") + m_names.trinRm());
        return false;
    }
    m_stage = 2;

    std::unique_ptr<recman::RecordFile> trin, desc, workTrin, workDesc;
    RawRecords batch, lines;
    if (openRaw(m_names.trinRm(), trin) != recman::Ok || openRaw(m_names.descRm(), desc) != recman::Ok ||
        openRaw(trinClo, workTrin) != recman::Ok || openRaw(descClo, workDesc) != recman::Ok) {
        m_workTablesFailed = true;
        return false;
    }
    if (readRaw(*trin, batch) != recman::Ok || readRaw(*desc, lines) != recman::Ok) {
        m_workTablesFailed = true;
        return false;
    }
    if (m_ctx.panel)
        m_ctx.panel->startProgress(int(batch.size()));

    auto isNewRecordMarker = [](const QByteArray& r) {
        return layout::fieldTrimmed(r, layout::RemBatch::StringTransDate) == QLatin1String("-1");
    };
    auto dateOf = [](const QByteArray& r) {
        return QVFileDateToDate(layout::fieldText(r, layout::RemBatch::StringTransDate), true);
    };
    auto staysForExport = [&](const QByteArray& r) {
        if (cutoff.isValid() && dateOf(r) > cutoff)
            return false;
        return employee.isEmpty() || layout::fieldTrimmed(r, layout::RemBatch::EmployeeCode) == employee;
    };

    bool anyToExport = false;
    for (const QByteArray& r : batch)
        if (!isNewRecordMarker(r) && (!cutoff.isValid() || dateOf(r) <= cutoff))
            anyToExport = true;
    if (!anyToExport) {
        showError(noTransactionsBefore(cutoffText));
        if (m_audit) {
            m_audit->auditLine(QStringLiteral("                No transactions in the batch dated on or before ") +
                               cutoffText + QStringLiteral("."));
            auditResult(ExportOutcome::NotExported);
        }
        m_silentEnd = true;
        return false;
    }

    // Which records go, and what they become in the clones.
    RawRecords movedTrin, movedDesc;
    QSet<QString> leaving;  // sequence numbers whose lines and segments leave the batch
    QSet<int> leavingSegments;
    const LinesBySequence bySequence = descriptionLinesBySequence(lines);
    QSet<int> inBatch; // the batch's transactions, to tell three- and four-digit segment keys apart
    for (const QByteArray& r : batch) {
        bool ok = false;
        if (const int n = transactionSequence(r).toInt(&ok); ok)
            inBatch.insert(n);
    }
    const segments::TransactionTest isTransaction = [&inBatch](int n) { return inBatch.contains(n); };
    QHash<int, QList<int>> segmentsOf; // day-picture segments by the transaction they belong to
    for (size_t i = 0; i < lines.size(); ++i)
        if (const int owner = segmentOwner(lines[i], isTransaction); owner > 0)
            segmentsOf[owner].append(int(i));
    int next = 0;
    m_exportedCount = 0;
    for (const QByteArray& r : batch) {
        if (m_ctx.panel)
            m_ctx.panel->stepProgress();
        const QString seq = transactionSequence(r);
        if (isNewRecordMarker(r)) {
            leaving.insert(seq);
            continue;
        }
        if (staysForExport(r)) {
            ++m_exportedCount;
            continue;
        }
        const int newSeq = ++next;
        bool ok = false;
        const int oldSeq = seq.toInt(&ok);
        movedTrin.push_back(withSequence(r, true, newSeq));
        for (const int i : bySequence.value(seq))
            movedDesc.push_back(withSequence(lines[size_t(i)], false, newSeq));
        if (ok) {
            for (const int i : segmentsOf.value(oldSeq))
                if (auto moved = renumberSegment(lines[size_t(i)], oldSeq, newSeq, isTransaction))
                    movedDesc.push_back(*moved);
            leavingSegments.insert(oldSeq);
        }
        leaving.insert(seq);
    }

    if (insertRaw(*workDesc, movedDesc) != recman::Ok || insertRaw(*workTrin, movedTrin) != recman::Ok)
        return false; // the batch is untouched: "records could not be moved"
    workDesc.reset();
    workTrin.reset();

    // The records that moved (and unsaved leftovers) leave the batch.
    auto trinLeaves = [&](const QByteArray& r) {
        return isNewRecordMarker(r) || (leaving.contains(transactionSequence(r)) && !staysForExport(r));
    };
    if (deleteRawWhere(*trin, trinLeaves) != recman::Ok)
        return false; // rolled back: the batch is as it was
    auto descLeaves = [&](const QByteArray& d) {
        const QString seq = descriptionSequence(d);
        if (leaving.contains(seq) && isDescriptionLine(d, seq))
            return true;
        const int owner = segmentOwner(d, isTransaction);
        return owner > 0 && leavingSegments.contains(owner);
    };
    if (deleteRawWhere(*desc, descLeaves) != recman::Ok) {
        trin.reset();
        desc.reset();
        // The transactions left the batch but their lines did not: the backup goes back.
        restoreFromBackup(stageMessage(PassKind::CutoffFirst, 2, paths()), false);
        return false;
    }
    trin.reset();
    desc.reset();

    m_stage = 3;
    step(2);
    if (m_audit)
        m_audit->transactionsExported(m_exportedCount);
    if (m_appendMode) {
        m_stage = 1;
        AppendToPreviousExport();
        return false;
    }
    return true;
}

} // namespace qvw
