// AppendToPreviousExport: the current batch (or, in a cutoff export, what the first pass
// left of it) joins the export the host has not taken yet, numbered on from its last
// "SequenceNumber" with the description lines under the new numbers.
//
// The previous pair stays under its own names the whole time: it is copied aside as
// descP/trinP<WSID>.<NNN> in the export folder, those copies are copied into the data
// directory and the batch appended to them there, and the combined files are copied back
// over the pair, descriptions first. Each copy appears whole or not at all, so the export
// folder holds either the previous export (with, at most, extra description lines the
// host ignores) or the combined one; the batch is refilled only after the combined pair
// was verified. The P copies go after a successful append and stay after a failed one.
//
// Stages continue the export's counter: 1 backup made, 2 descP made, 3 trinP made, 4 and
// 5 the working copies in the data directory, 6 previous export read, 7 and 8 the batch
// opened, 9 records appended, 10 and 11 the copies back to the export folder, 12 verified,
// 13 batch refilled.
#include "batch/BatchExport.h"

#include "batch/BatchTables.h"
#include "data/BatchLayouts.h"
#include "data/RecordFileOps.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QFileInfo>

namespace qvw {

using namespace exporttext;

bool BatchExport::appendRestoreOriginals()
{
    // The previous pair never left its names; only a replaced descriptions file has to
    // go back.
    if (!m_descReplaced)
        return true;
    if (copyRecordFile(m_names.descPExport(m_suffix), m_names.descRme(), true) != recman::Ok)
        return false;
    m_descReplaced = false;
    return true;
}

void BatchExport::AppendToPreviousExport()
{
    m_appendMode = true;
    m_appendStarted = true;
    m_appendPass = m_pass;
    const bool cutoff = m_pass == Pass::CutoffFirst;
    if (m_ctx.panel)
        m_ctx.panel->setStepText(2, QStringLiteral("Combining current batch with previous."));

    const QString folder = m_req.folder;
    const QString wsid = m_state.WorkstationId;
    const QString descRme = m_names.descRme();
    const QString trinRme = m_names.trinRme();
    const QString descPExp = joinPath(folder, QStringLiteral("descP") + wsid + QLatin1Char('.') + m_suffix);
    const QString trinPExp = joinPath(folder, QStringLiteral("trinP") + wsid + QLatin1Char('.') + m_suffix);
    const QString trinPData = joinPath(m_state.DataDir, QStringLiteral("trinP") + wsid + QLatin1Char('.') + m_suffix);
    const QString descPData = joinPath(m_state.DataDir, QStringLiteral("DescP") + wsid + QLatin1Char('.') + m_suffix);

    auto finishAppend = [&] {
        const exporttext::StagePaths p = paths();
        switch (m_stage) {
        case 13:
            // Stored before the P copies go, so the recovery information never sends the
            // user back to an export that is already combined.
            storeRecovery(successRecovery(m_suffix), false);
            deleteIfExists(descPExp);
            deleteIfExists(trinPExp);
            deleteIfExists(trinPData);
            deleteIfExists(descPData);
            return;
        case 12: {
            const QString text = appendRefillFailed(cutoff, m_names.trinClo(), m_names.trinRm(), m_names.descClo(),
                                                    m_names.descRm(), 12);
            showError(text);
            logProblem(recoveryStepsHeading() + text);
            m_specificShown = true;
            return;
        }
        case 11: {
            const QString text = appendVerifyFailed(trinRme, trinPData, descPData, descRme, 11);
            showError(text);
            logProblem(recoveryStepsHeading() + text);
            m_specificShown = true;
            return;
        }
        case 9:
        case 10:
            if (appendRestoreOriginals()) {
                const QString text = appendCopyRestored();
                showError(text);
                if (m_audit)
                    for (const QString& line : text.split(CR))
                        m_audit->errorLine(line);
                logProblem(text, true);
            } else {
                const QString text = appendCopySteps(trinPData, trinRme, descPData, descRme);
                showError(text);
                logProblem(recoveryStepsHeading() + text);
            }
            m_specificShown = true;
            return;
        default:
            if (m_stage >= 3 && m_stage <= 8) {
                showError(appendNotAppended());
                if (m_audit)
                    m_audit->errorLine(appendNotAppended());
                logProblem(appendNotAppended(), true);
                m_specificShown = true;
            }
            return;
        }
        (void)p;
    };

    // 2. The previous descriptions copied aside.
    if (copyRecordFile(descRme, descPExp, true) != recman::Ok) {
        showError(appendNoBackupCopy(descRme));
        logProblem(appendNoBackupCopy(descRme), true);
        return finishAppend();
    }
    m_descPMade = true;
    m_stage = 2;

    // 3. The mode.
    if (m_audit) {
        if (cutoff)
            m_audit->auditLine(QString(16, QLatin1Char(' ')) + QStringLiteral("Appending exported transactions to ") +
                               trinRme);
        else
            m_audit->appendingMode(trinRme);
    }
    m_logMode = exportModeAppend();

    // 4. The previous financial file copied aside.
    if (copyRecordFile(trinRme, trinPExp, true) != recman::Ok) {
        showError(appendNoBackupCopy(trinRme));
        logProblem(appendNoBackupCopy(trinRme), true);
        deleteIfExists(descPExp);
        showInformation(appendTryAgain());
        return finishAppend();
    }
    m_trinPMade = true;
    m_stage = 3;

    // 5. Working copies in the data directory.
    if (copyRecordFile(trinPExp, trinPData, true) != recman::Ok) {
        showError(unableToCopy(trinPExp, trinPData));
        logProblem(unableToCopy(trinPExp, trinPData), true);
        return finishAppend();
    }
    m_stage = 4;
    if (copyRecordFile(descPExp, descPData, true) != recman::Ok) {
        showError(unableToCopy(descPExp, descPData));
        logProblem(unableToCopy(descPExp, descPData), true);
        return finishAppend();
    }
    m_stage = 5;

    // 6. The working copies opened.
    std::unique_ptr<recman::RecordFile> workTrin, workDesc, trin, desc;
    if (openRaw(trinPData, workTrin) != recman::Ok) {
        showError(QStringLiteral("Unable to access the previously exported batch:") + CR + trinPData);
        logProblem(QStringLiteral("A copy of the previously exported batch (financial data) was copied to the remote data "
                                  "folder, but it could not be accessed."),
                   true);
        return finishAppend();
    }
    if (openRaw(descPData, workDesc) != recman::Ok) {
        showError(QStringLiteral("Unable to access the previously exported batch:") + CR + descPData);
        logProblem(QStringLiteral("A copy of the previously exported batch (narrative descriptions) was copied to the "
                                  "remote data folder, but it could not be accessed."),
                   true);
        return finishAppend();
    }

    // 7. The last number of the previous export, and the batch.
    RawRecords previous;
    if (readRaw(*workTrin, previous) != recman::Ok) {
        showError(QStringLiteral("Unable to access the previously exported batch:") + CR + trinPData);
        logProblem(QStringLiteral("A copy of the previously exported batch (financial data) was copied to the remote data "
                                  "folder, but it could not be accessed."),
                   true);
        return finishAppend();
    }
    int last = 0;
    for (const QByteArray& r : previous)
        last = std::max(last, transactionSequence(r).toInt());
    m_stage = 6;
    if (cutoff) {
        m_stage += 2;
    } else {
        if (openRaw(m_names.trinRm(), trin) != recman::Ok) {
            showError(QStringLiteral("(Append mode) Unable to access the current batch. "));
            logProblem(QStringLiteral("Unable to access ") + m_names.trinRm(), true);
            return finishAppend();
        }
        m_stage = 7;
        if (openRaw(m_names.descRm(), desc) != recman::Ok) {
            showError(QStringLiteral("(Append mode) Unable to access the current batch (descriptions). "));
            logProblem(QStringLiteral("Unable to access ") + m_names.descRm(), true);
            return finishAppend();
        }
        m_stage = 8;
    }
    if (!trin && openRaw(m_names.trinRm(), trin) != recman::Ok)
        trin.reset();
    if (!desc && openRaw(m_names.descRm(), desc) != recman::Ok)
        desc.reset();

    // 8. Every current transaction with its lines, numbered on.
    RawRecords batch, lines, newTrin, newDesc;
    bool moved = trin && desc && readRaw(*trin, batch) == recman::Ok && readRaw(*desc, lines) == recman::Ok;
    if (moved) {
        if (m_ctx.panel)
            m_ctx.panel->startProgress(int(batch.size()));
        const LinesBySequence bySequence = descriptionLinesBySequence(lines);
        int next = last;
        for (const QByteArray& r : batch) {
            const QString seq = transactionSequence(r);
            const int newSeq = ++next;
            newTrin.push_back(withSequence(r, true, newSeq));
            for (const int i : bySequence.value(seq))
                newDesc.push_back(withSequence(lines[size_t(i)], false, newSeq));
            if (m_ctx.panel)
                m_ctx.panel->stepProgress();
        }
        moved = insertRaw(*workDesc, newDesc) == recman::Ok && insertRaw(*workTrin, newTrin) == recman::Ok;
    }
    trin.reset();
    desc.reset();
    workTrin.reset();
    workDesc.reset();
    if (!moved) {
        showError(QStringLiteral("Unable to move records from the current batch to the previously exported batch. "));
        logProblem(QStringLiteral("Unable to move records from ") + m_names.trinRm() + QStringLiteral(" to ") + trinPData +
                       QStringLiteral("."),
                   true);
        return finishAppend();
    }
    if (!cutoff)
        m_exportedCount = int(batch.size());

    // 9.
    pause500();
    step(2);
    m_stage = 9;

    // 10. The combined pair over the previous one, descriptions first: the financial file
    // is what the host takes, so it arrives last.
    if (copyRecordFile(descPData, joinPath(folder, QFileInfo(descRme).fileName()), true) != recman::Ok) {
        showError(unableToCopy(descPData, descRme));
        logProblem(unableToCopy(descPData, descRme), true);
        return finishAppend();
    }
    m_descReplaced = true;
    m_stage = 10;
    if (copyRecordFile(trinPData, joinPath(folder, QFileInfo(trinRme).fileName()), true) != recman::Ok) {
        showError(unableToCopy(trinPData, trinRme));
        logProblem(unableToCopy(trinPData, trinRme), true);
        return finishAppend();
    }
    m_descReplaced = false;
    m_exportedToFolder = true;
    m_stage = 11;
    // Until the batch is refilled, the stored recovery information says how to finish.
    setPending(recoveryStepsHeading() + appendRefillFailed(cutoff, m_names.trinClo(), m_names.trinRm(),
                                                           m_names.descClo(), m_names.descRm(), 0));

    // 11. Verified by opening.
    {
        std::unique_ptr<recman::RecordFile> a, b;
        recman::FileStat st;
        const bool ok = openRaw(m_names.descRme(), a) == recman::Ok && a->stat(st) == recman::Ok &&
                        openRaw(m_names.trinRme(), b) == recman::Ok && b->stat(st) == recman::Ok;
        if (!ok) {
            clearPending();
            showWarning(QStringLiteral("Unable to verify that the data files were copied successfully.") +
                        supportSuffix());
            return finishAppend();
        }
    }
    step(3);
    m_stage = 12;

    // 12. The batch refilled: the transactions kept back (cutoff) or empty templates.
    const QString descSource = cutoff ? m_names.descClo() : m_names.descTemplate();
    const QString trinSource = cutoff ? m_names.trinClo() : m_names.trinTemplate();
    bool refilled = copyRecordFile(descSource, m_names.descRm(), true) == recman::Ok &&
                    copyRecordFile(trinSource, m_names.trinRm(), true) == recman::Ok;
    if (!refilled && !cutoff) {
        std::unique_ptr<recman::RecordFile> t, d;
        refilled = openRaw(m_names.trinRm(), t) == recman::Ok && deleteAllRaw(*t) == recman::Ok &&
                   openRaw(m_names.descRm(), d) == recman::Ok && deleteAllRaw(*d) == recman::Ok;
    }
    if (refilled) {
        // The pending step stays stored until success replaces it: done twice, it is
        // harmless (the batch is already empty, or already the .CLO files).
        step(4);
        m_stage = 13;
    }
    finishAppend();
}

} // namespace qvw
