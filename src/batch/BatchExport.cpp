/*
 * Runs one export of the workstation's batch into an export folder and reports how it went.
 * `runExport` makes one `BatchExport` and runs either a single `Whole` pass or a `CutoffFirst`
 * pass followed by a `CutoffSecond` pass on the same object; the second pass runs only when the
 * first hands over. Each pass goes through `prepare`, `backUp`, `handlePrevious`, and then
 * `copyToExportFolder` (which verifies and refreshes the batch) or `cutoffFirstPass`, and always
 * ends in `ending`. Progress is kept in `m_stage`, which `ending` and `reportStageFailure` read to
 * choose messages. The recovery text is kept in `m_recoveryBase` plus one pending line and is
 * rewritten into the "LastBackup" setting at each step. After the passes, `finish` writes the
 * export log and saves the audit.
 */
#include "batch/BatchExport.h"

#include "batch/BatchBackup.h"
#include "batch/BatchTables.h"
#include "batch/ReportWriter.h"
#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "data/RecordFileOps.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace qvw {

using namespace exporttext;

namespace {

// A setting counts as on only when its trimmed value is "Y" in either case; an empty value or any
// other value is off.
bool optionOn(const QString& name) { return ReadSetting(name).trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }

// The three characters after "Current backup is " or "The last export operation (".
QString previousBackupName(const QString& old)
{
    for (const QString& marker : {QStringLiteral("Current backup is "), QStringLiteral("The last export operation (")}) {
        const int at = old.indexOf(marker);
        if (at >= 0 && old.size() >= at + marker.size() + 3)
            return old.mid(at + marker.size(), 3);
    }
    return QStringLiteral("???");
}

} // namespace

// When the context has no state, the shell's shared state is used. The export file names come from
// the data directory, program directory, workstation id and export folder.
BatchExport::BatchExport(ExportContext& ctx, const ExportRequest& request)
    : m_ctx(ctx), m_req(request), m_state(ctx.state ? *ctx.state : shellState()),
      m_names(m_state.DataDir, m_state.ProgramDir, m_state.WorkstationId, request.folder)
{
    // This is read before `backUp` overwrites the "LastBackup" setting. `backUp` takes the
    // previous backup's name from it, and `ending` hands it to the audit with the problems.
    m_previousRecovery = ReadSetting(QStringLiteral("LastBackup"));
    m_logMode = request.selected ? exportModeSelected() : exportModeAll();
    // The writer and the audit exist together or not at all, so code that checks `m_audit` may
    // also use `m_writer`.
    if (request.audit) {
        m_writer = std::make_unique<ReportWriter>(ctx.auditPage);
        m_audit = std::make_unique<ExportAudit>(*m_writer);
    }
}

BatchExport::~BatchExport() = default;

// ---- small helpers -------------------------------------------------------------------------

void BatchExport::note(const QString& text) const
{
    // Progress notes appear only when diagnostics are on; otherwise `note` does nothing.
    if (m_ctx.diagnostics)
        showMessage(MsgKind::Plain, text);
}

void BatchExport::pause500() const { busyWait(500); }

// All four tables are closed, but `reopenTables` opens only the batch and descriptions tables. The
// flag is set even when there are no tables, so `ending` reopens only after a close has run.
void BatchExport::closeTables()
{
    if (m_ctx.tables) {
        m_ctx.tables->CloseBatchTable();
        m_ctx.tables->CloseDescTable();
        m_ctx.tables->CloseWorkTable();
        m_ctx.tables->CloseWorkDescTable();
    }
    m_tablesClosed = true;
}

void BatchExport::reopenTables()
{
    if (m_ctx.tables) {
        m_ctx.tables->OpenBatchTable();
        note(QStringLiteral("Batch file has been activated"));
        m_ctx.tables->OpenDescTable();
    }
    m_tablesClosed = false;
}

void BatchExport::showPanel()
{
    if (m_ctx.panel)
        m_ctx.panel->showForExport();
}

void BatchExport::step(int row)
{
    if (m_ctx.panel)
        m_ctx.panel->checkStep(row);
}

// Collects the six file names that the stage messages and recovery texts name.
exporttext::StagePaths BatchExport::paths() const
{
    exporttext::StagePaths p;
    p.descRme = m_names.descRme();
    p.trinRme = m_names.trinRme();
    p.trinRm = m_names.trinRm();
    p.descRm = m_names.descRm();
    p.trinClo = m_names.trinClo();
    p.descClo = m_names.descClo();
    return p;
}

QString BatchExport::displayDate(const QDate& d) const
{
    // Turns the date into the file-date form and back into display form, so backup and recovery
    // texts show dates as the rest of the program does.
    return QVFileDateToDisplayDate(DateToQVFileDate(d, true), true);
}

bool BatchExport::deleteIfExists(const QString& path)
{
    // A missing file counts as deleted; false means only that a file which exists could not be
    // deleted.
    if (!recordFileExists(path))
        return true;
    return deleteRecordFile(path) == recman::Ok;
}

void BatchExport::auditResult(ExportOutcome o)
{
    // `m_outcome` always follows the latest call, but the audit gets its result line at most once,
    // from the first call.
    m_outcome = o;
    if (m_audit && !m_outcomeWritten)
        m_audit->result(o);
    m_outcomeWritten = true;
}

// ---- recovery information -------------------------------------------------------------------

void BatchExport::storeRecovery(const QString& text, bool warnOnFailure)
{
    // Only the warning-bearing call (`writeRecoveryBase`) warns on failure and tells the hook
    // whether the text was stored. Pending and problem updates fail quietly.
    const bool stored = WriteSetting(QStringLiteral("LastBackup"), text);
    if (!stored && warnOnFailure)
        showWarning(cannotStoreRecovery(text));
    if (m_ctx.hooks.recoveryInfoEnabled && warnOnFailure)
        m_ctx.hooks.recoveryInfoEnabled(stored);
}

void BatchExport::writeRecoveryBase(const QString& text)
{
    // The base text is what every later `setPending`, `clearPending` and `logProblem` builds on.
    m_recoveryBase = text;
    storeRecovery(text, true);
}

// The pending text is not added to `m_recoveryBase`, so the next `setPending` or `clearPending`
// replaces it rather than adding to it.
void BatchExport::setPending(const QString& text) { storeRecovery(m_recoveryBase + CR + text, false); }

void BatchExport::clearPending() { storeRecovery(m_recoveryBase, false); }

void BatchExport::logProblem(const QString& text, bool noRecoveryNeeded)
{
    // Problems become part of the base permanently, so later pending lines follow them. They are
    // also collected, separated by CR, for the audit's problem list in `ending`.
    m_recoveryBase += CR + text;
    if (noRecoveryNeeded)
        m_recoveryBase += CR + QStringLiteral("No recovery is necessary.");
    storeRecovery(m_recoveryBase, false);
    if (!m_problems.isEmpty())
        m_problems += CR;
    m_problems += text;
}

// ---- the core -----------------------------------------------------------------------------

bool BatchExport::prepare()
{
    // The spell check runs only when both the option is on and a hook is given; its result is not
    // checked.
    if (optionOn(QStringLiteral("SpellCheckOnExport")) && m_ctx.hooks.spellCheck)
        m_ctx.hooks.spellCheck();
    if (optionOn(QStringLiteral("AutoPrintBatch")) && m_ctx.hooks.printBatch) {
        // Printing covers the earliest date up to the cutoff date when one is set, and up to the
        // latest date otherwise.
        const QDate to = m_req.cutoffDate.isValid() ? m_req.cutoffDate : m_req.latestDate;
        // A refused or failed print stops the export before any backup is made. For a selected
        // export, the suffix becomes "XXX", which `finish` passes to the export log.
        if (!m_ctx.hooks.printBatch(m_req.earliestDate, to)) {
            m_printStopped = true;
            if (m_req.selected) {
                m_cancelMarker = true;
                m_suffix = QStringLiteral("XXX");
            }
            auditResult(ExportOutcome::PrintingStopped);
            return false;
        }
    }

    // The audit header is written before the folder is checked, so even an invalid folder leaves a
    // headed audit.
    if (m_audit) {
        ExportAuditHeader h;
        h.workstationId = m_state.WorkstationId;
        h.workingDate = m_ctx.workingDate.isValid() ? m_ctx.workingDate : clock().now().date();
        h.now = clock().now();
        h.batchName = m_ctx.batchName;
        h.batchDate = m_ctx.batchDate;
        m_audit->writeHeader(h);
    }

    // "A drive letter and a colon": here, an absolute path.
    const QString& folder = m_req.folder;
    // Only the first two characters of the folder are quoted. `m_silentEnd` keeps
    // `reportStageFailure` from adding a second message.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        showError(QStringLiteral("The drive specification '") + folder.left(2) + QStringLiteral("'") +
                  QStringLiteral(" is not valid."));
        m_silentEnd = true;
        return false;
    }
    if (m_audit)
        m_audit->exportFolder(folder);
    // An existing folder is used as it is; otherwise the whole path is made.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        if (m_audit) {
            m_audit->errorLine(QStringLiteral("Unable to create export folder ") + folder);
            auditResult(ExportOutcome::NotExported);
        }
        showError(QStringLiteral("Unable to create the folder ") + folder + QStringLiteral(".  The batch was NOT exported."));
        m_silentEnd = true;
        return false;
    }
    return true;
}

bool BatchExport::copyBackupPair(const QString& folder, int number)
{
    // Both copies under temporary names first, the financial copy renamed last: its name
    // is what takes the number, so a pair is whole or its number still free.
    const QString& wsid = m_state.WorkstationId;
    const QString trin = m_names.trinRm();
    const QString desc = m_names.descRm();
    // `findNoCase` reuses an existing file name of another letter case, so no second pair with the
    // same number appears.
    const QString finalTrin = findNoCase(folder, backup::financialName(wsid, number));
    const QString finalDesc = findNoCase(folder, backup::descriptionsName(wsid, number));
    const QString tempTrin = finalTrin + QStringLiteral(".new");
    const QString tempDesc = finalDesc + QStringLiteral(".new");
    // Leftover ".new" files from an interrupted earlier backup are removed before copying.
    deleteIfExists(tempTrin);
    deleteIfExists(tempDesc);
    // Every failure removes both temporary copies, so a failed backup leaves nothing under the new
    // number.
    auto fail = [&](const QString& from, const QString& to) {
        deleteIfExists(tempTrin);
        deleteIfExists(tempDesc);
        showError(unableToCopy(from, to));
        if (m_audit) {
            m_audit->errorLine(unableToCopy(from, to));
        }
        return false;
    };
    if (copyRecordFile(trin, tempTrin, true) != recman::Ok)
        return fail(trin, finalTrin);
    if (copyRecordFile(desc, tempDesc, true) != recman::Ok)
        return fail(desc, finalDesc);
    // The descriptions copy takes its final name first; until the financial copy is renamed, the
    // number still counts as free.
    if (moveRecordFile(tempDesc, finalDesc, true) != recman::Ok)
        return fail(desc, finalDesc);
    // If the financial rename fails, the descriptions copy already renamed is deleted. This leaves
    // neither a lone half nor a taken number.
    if (moveRecordFile(tempTrin, finalTrin, false) != recman::Ok) {
        deleteIfExists(finalDesc);
        return fail(trin, finalTrin);
    }
    // These two paths are what `restoreFromBackup` copies back over the batch.
    m_trinBackup = finalTrin;
    m_descBackup = finalDesc;
    return true;
}

bool BatchExport::backUp(Pass pass)
{
    if (m_ctx.hooks.waitCursor)
        m_ctx.hooks.waitCursor(true);
    if (m_ctx.hooks.prepareEntry)
        m_ctx.hooks.prepareEntry();
    showPanel();
    // Tables are closed before copying because the record manager refuses files that a station has
    // open. They stay closed until `ending` reopens them.
    closeTables();
    pause500();

    // An empty suffix means no backup has been made yet. The second cutoff pass keeps the first
    // pass's suffix, skips this block, and only ticks row 1.
    if (m_suffix.isEmpty()) {
        // With tables, `BatchBackup` chooses the folder and may move old backups. Without tables,
        // the same rule is applied here: "RMBACKUP" if it exists or can be made, otherwise the
        // data directory.
        if (m_ctx.tables) {
            BatchBackup chooser(*m_ctx.tables, m_state);
            m_backupFolder = chooser.chooseBackupFolder();
        } else {
            const QString folder = backup::backupFolderPath(m_state.DataDir);
            m_backupFolder = (QFileInfo(folder).isDir() || QDir().mkpath(folder)) ? folder : m_state.DataDir;
        }
        const int number = backup::firstFreeNumber(m_backupFolder, m_state.WorkstationId);
        // Zero means all numbers from 001 to FFF are taken in that folder.
        if (number == 0) {
            if (m_ctx.panel)
                m_ctx.panel->hide();
            showWarning(noBackupNumber());
            if (m_audit) {
                m_audit->errorLine(QStringLiteral("Unable to make a backup of the current batch (4095 save batches)"));
                auditResult(ExportOutcome::NotExported);
            }
            m_silentEnd = true;
            return false;
        }
        // For example, number 10 gives the suffix "00A", which the recovery text, success text and
        // export log all use.
        m_suffix = backup::suffix(number);
        note(QStringLiteral("About to make backup copies with suffix ") + m_suffix);
        if (pass != Pass::CutoffSecond && !copyBackupPair(m_backupFolder, number)) {
            // Stage 0 makes `reportStageFailure` choose the message for a failure before any
            // backup exists.
            m_stage = 0;
            return false;
        }
        note(QStringLiteral("Backup copies made successfully."));
        if (m_audit)
            m_audit->backupCompleted(m_trinBackup, m_descBackup);

        // Recovery information, point 1.
        const QString old = m_previousRecovery;
        QString text;
        // With an earlier text holding "Current backup is 009" and suffix "00A", this builds
        // "(Previous backup was 009)", CR, "Current backup is 00A", then CR and "Backup made on "
        // with today's date. The first cutoff pass also adds its cutoff date.
        if (!old.trimmed().isEmpty())
            text = QStringLiteral("(Previous backup was ") + previousBackupName(old) + QStringLiteral(")") + CR;
        text += QStringLiteral("Current backup is ") + m_suffix;
        if (pass == Pass::CutoffFirst)
            text += QStringLiteral(" Cutoff Date: ") + displayDate(m_req.cutoffDate);
        text += CR + QStringLiteral("Backup made on ") + displayDate(clock().now().date());
        writeRecoveryBase(text);
        // A selected export works on a batch reduced to the selection; until it is done the
        // whole batch is in the .All files, and the stored steps say how to put it back.
        if (m_req.selected)
            setPending(wholeBatchCorrupted(m_names.trinRm(), m_names.descRm(), m_names.trinAll(), m_names.descAll()));
    }
    // The second cutoff pass keeps `m_stage` at 3, which `ExportBatchFiles` set.
    step(1);
    if (pass != Pass::CutoffSecond)
        m_stage = 1;
    return true;
}

BatchExport::Previous BatchExport::handlePrevious(Pass pass)
{
    const QString folder = m_req.folder;
    // An older export in the folder only produces an information message; it does not stop the
    // export.
    if (recordFileExists(m_names.trinOld()) || recordFileExists(m_names.descOld()))
        showInformation(previousVersionFound(folder));

    // A lone half is deleted so that only a whole pair counts as a previous export.
    const bool trinThere = recordFileExists(m_names.trinRme());
    const bool descThere = recordFileExists(m_names.descRme());
    // A lone half of an export is not an export: the host cannot take it.
    if (descThere && !trinThere)
        deleteIfExists(m_names.descRme());
    if (trinThere && !descThere)
        deleteIfExists(m_names.trinRme());
    m_previousExisted = trinThere && descThere;
    // Nothing is asked on the second cutoff pass, or once overwriting has been confirmed, so the
    // question comes at most once per export.
    if (!m_previousExisted || pass == Pass::CutoffSecond || m_overwriteConfirmed)
        return Previous::Continue;

    if (m_req.selected) {
        // Answering Yes to this warning cancels the export. The suffix becomes "XXX" for the
        // export log.
        if (showMessage(MsgKind::Warning, selectedOverwriteWarning(), kYesNo) == BtnYes) {
            if (m_audit) {
                m_audit->overwriteCancelled();
                auditResult(ExportOutcome::NotExported);
            }
            m_cancelMarker = true;
            m_suffix = QStringLiteral("XXX");
            m_userDeclined = true;
            return Previous::Stop;
        }
        if (m_audit)
            m_audit->overwriteIgnored();
        m_overwriteConfirmed = true;
        return Previous::Continue;
    }

    // The panel is hidden while the user chooses, then shown again with row 1 ticked. Without a
    // hook, the choice is Exit.
    if (m_ctx.panel)
        m_ctx.panel->hide();
    PreviousExportChoice choice = PreviousExportChoice::Exit;
    if (m_ctx.hooks.choosePrevious)
        choice = m_ctx.hooks.choosePrevious();
    showPanel();
    step(1);

    switch (choice) {
    case PreviousExportChoice::Append:
        m_appendMode = true;
        // A whole pass appends at once and stops with `Appended`. In a first cutoff pass, append
        // mode is only recorded and the pass goes on.
        if (pass == Pass::Whole) {
            AppendToPreviousExport();
            return Previous::Appended;
        }
        return Previous::Continue;
    case PreviousExportChoice::Overwrite: {
        RawRecords previous;
        readRaw(m_names.trinRme(), previous);
        QString first, last;
        for (const QByteArray& r : previous) {
            // Characters 19 to 24 of each previous record are read as a six-character file date.
            // The first and last are found by string comparison, and both stay empty when the
            // previous export has no records.
            const QString d = QString::fromLatin1(r.mid(19, 6));
            if (first.isEmpty() || d < first)
                first = d;
            if (last.isEmpty() || d > last)
                last = d;
        }
        const QString line = overwriteFirstLine(int(previous.size()), QVFileDateToDisplayDate(first, true),
                                                QVFileDateToDisplayDate(last, true));
        if (m_ctx.panel)
            m_ctx.panel->hide();
        bool destroy = false;
        if (m_ctx.hooks.confirmDestroy)
            destroy = m_ctx.hooks.confirmDestroy(line);
        showPanel();
        step(1);
        // Only a confirmed overwrite continues; a refusal or a missing hook ends the export as not
        // exported.
        if (destroy) {
            if (m_audit)
                m_audit->overwriteIgnored();
            m_overwriteConfirmed = true;
            return Previous::Continue;
        }
        if (m_audit) {
            m_audit->overwriteCancelled();
            auditResult(ExportOutcome::NotExported);
        }
        m_userDeclined = true;
        return Previous::Stop;
    }
    case PreviousExportChoice::Exit:
        break;
    }
    // Reached for Exit or when no chooser hook is given.
    auditResult(ExportOutcome::StoppedByUser);
    m_userDeclined = true;
    return Previous::Stop;
}

bool BatchExport::ExportBatchFiles(Pass pass)
{
    m_pass = pass;
    // The second pass starts at stage 3. Its stages then run from 4 to 7, which `ending` reads as
    // success only at 7.
    m_stage = pass == Pass::CutoffSecond ? 3 : 0;

    // Only the first or only pass checks options and the folder. Each failing step still goes
    // through `ending`, so tables, panel and cursor are restored.
    if (pass != Pass::CutoffSecond && !prepare()) {
        ending(pass, false);
        return false;
    }
    if (!backUp(pass)) {
        ending(pass, false);
        return false;
    }
    if (pass != Pass::CutoffSecond) {
        switch (handlePrevious(pass)) {
        case Previous::Continue:
            break;
        case Previous::Appended:
        case Previous::Stop:
            ending(pass, false);
            return false;
        }
    }
    // The first cutoff pass returns whether it hands over. `ending` then leaves the panel up and
    // the tables closed for the second pass.
    if (pass == Pass::CutoffFirst) {
        const bool handOver = cutoffFirstPass();
        ending(pass, handOver);
        return handOver;
    }
    // A whole pass always returns false; whether it succeeded is read later through `result()`.
    copyToExportFolder(pass);
    ending(pass, false);
    return false;
}

// ---- copying and refreshing -----------------------------------------------------------------

void BatchExport::copyToExportFolder(Pass pass)
{
    // The log mode is set again here for a whole pass.
    if (pass == Pass::Whole)
        m_logMode = m_req.selected ? exportModeSelected() : exportModeAll();

    // A lone half left by an earlier run is no export.
    const bool trinThere = recordFileExists(m_names.trinRme());
    const bool descThere = recordFileExists(m_names.descRme());
    if (trinThere && !descThere)
        deleteIfExists(m_names.trinRme());
    if (descThere && !trinThere)
        deleteIfExists(m_names.descRme());

    const QString descTarget = joinPath(m_req.folder, QFileInfo(m_names.descRme()).fileName());
    const QString trinTarget = joinPath(m_req.folder, QFileInfo(m_names.trinRme()).fileName());
    auto copyFailed = [&](const QString& from, const QString& to) {
        const QString text = unableToCopyToExport(from, to);
        if (pass != Pass::CutoffSecond)
            showError(text);
        logProblem(text);
    };

    // The export being replaced goes first, financial file first, so that a new
    // descriptions file never stands beside an old financial file.
    if (recordFileExists(m_names.trinRme()) && !deleteIfExists(m_names.trinRme())) {
        // The old financial export file is deleted before anything is copied. If that fails,
        // nothing is copied, and the second cutoff pass puts its backup back over the batch.
        copyFailed(m_names.trinRm(), trinTarget);
        if (pass == Pass::CutoffSecond)
            restoreFromBackup(unableToCopyToExport(m_names.trinRm(), trinTarget), true);
        return;
    }
    note(QStringLiteral("About to copy files to export folder: ") + descTarget);
    // The descriptions file is copied before the financial file. The financial file's arrival is
    // what makes a whole export, matching the lone-half rule in `handlePrevious`.
    if (copyRecordFile(m_names.descRm(), descTarget, true) != recman::Ok) {
        copyFailed(m_names.descRm(), descTarget);
        if (pass == Pass::CutoffSecond)
            restoreFromBackup(unableToCopyToExport(m_names.descRm(), descTarget), true);
        return;
    }
    note(QStringLiteral("About to copy files to export folder: ") + trinTarget);
    if (copyRecordFile(m_names.trinRm(), trinTarget, true) != recman::Ok) {
        copyFailed(m_names.trinRm(), trinTarget);
        if (pass == Pass::CutoffSecond)
            restoreFromBackup(unableToCopyToExport(m_names.trinRm(), trinTarget), true);
        return;
    }
    // From here, `result()` reports a failure as needing recovery (-1) rather than as not
    // exported.
    m_exportedToFolder = true;
    note(QStringLiteral("Successfully copied files to export folder: ") + trinTarget);
    // From here the export folder holds the batch: until the batch is refreshed, the
    // stored recovery information says how to finish.
    if (pass == Pass::CutoffSecond)
        setPending(stageRecovery(PassKind::CutoffSecond, 5, paths(), 0));
    else if (m_req.selected)
        setPending(selectedCleanupWarning(m_names.trinRm(), m_names.descRm(), m_names.trinHld(), m_names.descHld(), 0));
    else
        setPending(refreshRecovery());

    // Whole and selected exports record stages 2, 3 and 4 for copied, verified and refreshed. The
    // second cutoff pass records 4 and 5 here; `refreshBatch` records 6 and 7.
    m_stage = pass == Pass::CutoffSecond ? 4 : 2;
    step(2);

    note(QStringLiteral("Verifying exported files can be accessed in their new location"));
    // Both exported files are opened and checked in place. The handles are released before the
    // batch is refreshed.
    std::unique_ptr<recman::RecordFile> a, b;
    recman::FileStat st;
    const bool verified = openRaw(m_names.descRme(), a) == recman::Ok && a->stat(st) == recman::Ok &&
                          openRaw(m_names.trinRme(), b) == recman::Ok && b->stat(st) == recman::Ok;
    a.reset();
    b.reset();
    // On a failed check, the second cutoff pass restores its backup. Otherwise the stored steps
    // are replaced by the verify steps, and stage 2 stays, which `reportStageFailure` does not log
    // again.
    if (!verified) {
        if (pass == Pass::CutoffSecond) {
            restoreFromBackup(verifyRecovery(paths()), true);
        } else {
            clearPending();
            logProblem(verifyRecovery(paths()));
        }
        return;
    }
    note(QStringLiteral("Successfully accessed exported files"));
    m_stage = pass == Pass::CutoffSecond ? 5 : 3;
    step(3);

    // On failure, the stage stays at 3 (or 5 or 6 in the second cutoff pass), and `m_errorCode` or
    // a message already shown says why.
    if (refreshBatch(pass)) {
        step(4);
        if (pass != Pass::CutoffSecond)
            m_stage = 4;
    }
}

bool BatchExport::refreshBatch(Pass pass)
{
    const QString trinRm = m_names.trinRm();
    const QString descRm = m_names.descRm();

    // The second cutoff pass puts the transactions kept back in the ".CLO" files over the batch.
    // Error code 5 or 6 and stage 5 or 6 tell which copy failed.
    if (pass == Pass::CutoffSecond) {
        // The transactions kept back go back into the batch.
        if (copyRecordFile(m_names.trinClo(), trinRm, true) != recman::Ok) {
            m_errorCode = 5;
            return false;
        }
        m_stage = 6;
        if (copyRecordFile(m_names.descClo(), descRm, true) != recman::Ok) {
            m_errorCode = 6;
            return false;
        }
        m_stage = 7;
        return true;
    }

    if (m_req.selected) {
        // For a selected export, the held files replace the batch whole; only if either copy fails
        // does the record-by-record path run.
        const bool copied = copyRecordFile(m_names.descHld(), descRm, true) == recman::Ok &&
                            copyRecordFile(m_names.trinHld(), trinRm, true) == recman::Ok;
        if (copied)
            return true;
        // Record by record: both batch files emptied, the .HLD records copied in.
        int code = 0;
        bool ok = false;
        // `code` counts the steps done before a failure. For example, 2 means both files opened
        // and both held files read, but emptying the descriptions file failed. It is 0 when an
        // open failed.
        do {
            std::unique_ptr<recman::RecordFile> t, d;
            RawRecords trinHeld, descHeld;
            if (openRaw(trinRm, t) != recman::Ok || openRaw(descRm, d) != recman::Ok)
                break;
            ++code;
            if (readRaw(m_names.trinHld(), trinHeld) != recman::Ok || readRaw(m_names.descHld(), descHeld) != recman::Ok)
                break;
            ++code;
            if (deleteAllRaw(*d) != recman::Ok)
                break;
            ++code;
            if (insertRaw(*d, descHeld) != recman::Ok)
                break;
            ++code;
            if (deleteAllRaw(*t) != recman::Ok)
                break;
            ++code;
            if (insertRaw(*t, trinHeld) != recman::Ok)
                break;
            ++code;
            ok = true;
        } while (false);
        if (ok)
            return true;
        const QString text =
            selectedCleanupWarning(trinRm, descRm, m_names.trinHld(), m_names.descHld(), code);
        showError(text);
        logProblem(text);
        // The specific message is already shown, so `reportStageFailure` adds no general one.
        m_specificShown = true;
        return false;
    }

    // The whole batch: the empty templates over the batch files.
    const bool copied = copyRecordFile(m_names.descTemplate(), descRm, true) == recman::Ok &&
                        copyRecordFile(m_names.trinTemplate(), trinRm, true) == recman::Ok;
    if (copied) {
        note(QStringLiteral("Successful in copying clones trin.rm and desc.rm"));
        return true;
    }
    note(QStringLiteral("Unable to copy in clones.  About to erase existing files 1 record at a time"));
    // The code tells where erasing stopped: 101 means the financial file did not open; 1101 means
    // deleting its records failed; 1102 means it could not be checked or still held records; 1103
    // means the descriptions file did not open; 1104 means deleting its records failed. It reaches
    // 1105 only on success.
    int code = 101;
    std::unique_ptr<recman::RecordFile> t, d;
    bool ok = false;
    do {
        if (openRaw(trinRm, t) != recman::Ok)
            break;
        code += 1000;
        if (deleteAllRaw(*t) != recman::Ok)
            break;
        ++code;
        recman::FileStat st;
        if (t->stat(st) != recman::Ok || st.records != 0)
            break;
        ++code;
        if (openRaw(descRm, d) != recman::Ok)
            break;
        ++code;
        if (deleteAllRaw(*d) != recman::Ok)
            break;
        ++code;
        ok = true;
    } while (false);
    if (ok) {
        note(QStringLiteral("Successfully refreshed batch by erasing existing files 1 record at a time"));
        return true;
    }
    // `reportStageFailure` appends this code to the stage-3 recovery steps as "ErrorCode=".
    m_errorCode = code;
    return false;
}

// ---- restore from the backup ------------------------------------------------------------------

bool BatchExport::restoreFromBackup(const QString& originalError, bool removeOurExport)
{
    // This is set first, so the general stage message is suppressed whether or not the restore
    // works.
    m_specificShown = true;
    closeTables();
    // What this export put in the export folder goes too: the batch it came from is put
    // back whole, and a half-made export beside it would be taken for a previous export.
    if (removeOurExport && m_exportedToFolder) {
        deleteIfExists(m_names.trinRme());
        deleteIfExists(m_names.descRme());
        m_exportedToFolder = false;
    } else if (removeOurExport && !m_previousExisted) {
        deleteIfExists(m_names.descRme());
    }
    // Each copy replaces its file whole or not at all, so the batch files are never
    // missing while the backup goes back.
    const bool ok = copyRecordFile(m_descBackup, m_names.descRm(), true) == recman::Ok &&
                    copyRecordFile(m_trinBackup, m_names.trinRm(), true) == recman::Ok;
    if (ok) {
        m_restored = true;
        // The restore note with today's date joins the base text, so the stored recovery
        // information says the batch was put back.
        m_recoveryBase += CR + restoredNote(displayDate(clock().now().date()));
        storeRecovery(m_recoveryBase, false);
        showError(restoredMessage());
        logProblem(restoredMessage());
        return true;
    }
    const QString text = restoreFailed(m_names.trinRm(), m_names.descRm(), m_trinBackup, m_descBackup);
    showError(text);
    // The original error is kept in the log, in parentheses, after the restore failure.
    logProblem(text + CR + QStringLiteral("(The original error encountered was:  ") + originalError + QStringLiteral(")"));
    return false;
}

// ---- the ending ---------------------------------------------------------------------------------

void BatchExport::reportStageFailure(Pass pass)
{
    // Nothing is added when a specific message was shown, the end was silent, or the backup was
    // restored.
    if (m_specificShown || m_silentEnd || m_restored)
        return;
    const exporttext::StagePaths p = paths();
    if (pass == Pass::CutoffSecond) {
        // In the second cutoff pass, only stages 5 and 6 (a failed ".CLO" copy) are reported, with
        // the stage as the code.
        if (m_stage == 5 || m_stage == 6) {
            const int code = m_stage;
            showError(stageMessage(PassKind::CutoffSecond, m_stage, p, code));
            logProblem(stageRecovery(PassKind::CutoffSecond, m_stage, p, code));
        }
        return;
    }
    if (pass == Pass::CutoffFirst) {
        // An empty text for the first cutoff pass's stage means there is nothing to report.
        const QString text = stageMessage(PassKind::CutoffFirst, m_stage, p, 0, m_workTablesFailed);
        if (!text.isEmpty()) {
            showError(text);
            logProblem(text, true);
        }
        return;
    }
    const QString text = stageMessage(PassKind::WholeOrSelected, m_stage, p);
    if (text.isEmpty())
        return;
    showError(text);
    // Stage 3 means the export is in the folder but the batch was not refreshed. Its recovery
    // steps and any error code are logged. Other stages add "No recovery is necessary."
    if (m_stage == 2)
        ; // its recovery steps were stored when the verification failed
    else if (m_stage == 3)
        logProblem(stageRecovery(PassKind::WholeOrSelected, 3, p) + (m_errorCode ? CR + QStringLiteral("ErrorCode=") +
                                                                                       QString::number(m_errorCode)
                                                                                 : QString()));
    else
        logProblem(text, true);
}

void BatchExport::ending(Pass pass, bool handingOver)
{
    // Success, by the kind of pass.
    if (m_appendMode && pass != Pass::CutoffFirst)
        m_success = m_stage == 13;
    else if (m_appendMode)
        m_success = m_stage == 13;
    else if (pass == Pass::CutoffSecond)
        m_success = m_stage == 7;
    else if (pass == Pass::Whole)
        m_success = m_stage == 4 && !m_cancelMarker && !m_userDeclined && (!m_previousExisted || m_overwriteConfirmed);
    else
        m_success = false;

    // Only one failure message is chosen: the stage message, the early-append message, "not
    // chosen", or none when printing was stopped.
    if (!handingOver && !m_success) {
        if (m_appendMode && !m_appendStarted) {
            // A cutoff export chose APPEND but failed in its first pass before appending:
            // that pass's own stage says what happened.
            reportStageFailure(pass);
        } else if (m_appendMode) {
            if (m_ctx.tables) {
                m_ctx.tables->CloseWorkTable();
                m_ctx.tables->CloseWorkDescTable();
            }
            // Once an append has reached stage 3, no early-append message is shown here.
            if (m_stage < 3 && !m_userDeclined && !m_silentEnd)
                showError(appendFailedEarly());
        } else if (m_userDeclined) {
            showInformation(notChosen());
        } else if (!m_printStopped) {
            reportStageFailure(pass);
        }
    }

    // A selected export that sent nothing: its caller puts the whole batch back from the
    // .All files, so the steps for doing that by hand are no longer needed.
    if (!handingOver && !m_success && m_req.selected && !m_exportedToFolder && !m_recoveryBase.isEmpty())
        clearPending();

    // While handing over, the panel, cursor and closed tables are left for the second pass; only
    // the last pass restores them.
    if (!handingOver) {
        if (m_ctx.panel)
            m_ctx.panel->resetAndHide();
        if (m_ctx.hooks.waitCursor)
            m_ctx.hooks.waitCursor(false);
        if (m_tablesClosed)
            reopenTables();
        if (m_ctx.hooks.refreshMainWindow)
            m_ctx.hooks.refreshMainWindow();
        note(QStringLiteral("Ready to accept new records"));
    }

    if (m_success) {
        if (m_audit) {
            m_audit->auditLine(QString());
            // Selected exports, second cutoff passes and appends begun in a first cutoff pass are
            // recorded as partial.
            const bool partial = m_req.selected || pass == Pass::CutoffSecond ||
                                 (m_appendMode && m_appendPass == Pass::CutoffFirst);
            auditResult(partial ? ExportOutcome::ExportedPartial : ExportOutcome::Exported);
        } else {
            m_outcome = ExportOutcome::Exported;
        }
        showInformation(success());
        // A new batch name is asked for only when the batch now counts zero records; an unreadable
        // batch (-1) does not trigger it.
        if (m_ctx.hooks.nameNewBatch && backup::countRecords(m_names.trinRm()) == 0)
            m_ctx.hooks.nameNewBatch();
        // The success text replaces everything stored, including any pending recovery steps.
        storeRecovery(successRecovery(m_suffix), false);
    } else if (!handingOver) {
        if (m_audit && !m_outcomeWritten) {
            if (!m_problems.isEmpty())
                m_audit->problems(m_previousRecovery, m_problems);
            // Stage 12 in append mode means the append left work that still needs recovery.
            auditResult(m_appendMode && m_stage == 12 ? ExportOutcome::AppendedNeedsRecovery
                                                      : ExportOutcome::NotExported);
        }
    }
    if (!handingOver && m_ctx.hooks.focusEntry)
        m_ctx.hooks.focusEntry();
}

ExportResult BatchExport::result() const
{
    ExportResult r;
    // 1 means success; -1 means the batch reached the export folder without success, so recovery
    // is needed; 0 means nothing was exported.
    if (m_success)
        r.logResult = 1;
    else if (m_exportedToFolder)
        r.logResult = -1;
    else
        r.logResult = 0;
    // A selected export that sent nothing leaves the batch reduced to the selection.
    r.restoreWholeBatch = m_req.selected && !m_exportedToFolder && !m_success;
    return r;
}

ExportOutcome BatchExport::outcome() const { return m_outcome; }

void BatchExport::finish()
{
    const ExportResult r = result();
    const QString auditFolder = ensureAuditFolder(m_state.DataDir);
    // The export log is written only when the audit folder is available. The count to keep comes
    // from the context, then the "ExportLogNum" setting, and then defaults to 50.
    if (!auditFolder.isEmpty()) {
        ExportLogEntry e;
        e.workingDate = m_ctx.workingDate.isValid() ? m_ctx.workingDate : clock().now().date();
        e.result = r.logResult == 1 ? ExportLogResult::Exported
                                    : (r.logResult < 0 ? ExportLogResult::RecoveryNeeded : ExportLogResult::NotExported);
        e.batchName = m_ctx.batchName;
        e.batchDate = m_ctx.batchDate;
        e.mode = m_logMode;
        e.backupName = exportLogBackupName(m_state.WorkstationId, m_suffix);
        e.exportFolder = m_req.folder;
        int keep = m_ctx.exportLogNum;
        if (keep <= 0) {
            bool ok = false;
            keep = settings::loadSetting(QStringLiteral("ExportLogNum")).trimmed().toInt(&ok);
            if (!ok || keep <= 0)
                keep = 50;
        }
        ExportLog(m_state.DataDir, m_state.WorkstationId).append(e, keep);
    }
    // An audit sent to the printer is not also saved to a file.
    if (m_audit && !m_writer->toPrinter()) {
        const QDate working = m_ctx.workingDate.isValid() ? m_ctx.workingDate : clock().now().date();
        m_audit->saveToFile(m_state.DataDir, m_state.WorkstationId, working);
    }
}

// ---- the one entry point ----------------------------------------------------------------------

ExportResult runExport(ExportContext& ctx, const ExportRequest& request)
{
    BatchExport e(ctx, request);
    // A cutoff export needs a non-selected export and either a valid cutoff date that differs from
    // a valid latest date, or a non-blank employee.
    const bool cutoff = !request.selected &&
                        ((request.cutoffDate.isValid() && request.latestDate.isValid() &&
                          request.cutoffDate != request.latestDate) ||
                         !request.employee.trimmed().isEmpty());
    if (cutoff) {
        if (e.ExportBatchFiles(BatchExport::Pass::CutoffFirst))
            e.ExportBatchFiles(BatchExport::Pass::CutoffSecond);
    } else {
        e.ExportBatchFiles(BatchExport::Pass::Whole);
    }
    // `finish` runs whether the passes succeeded or not, so every export is logged.
    e.finish();
    return e.result();
}

} // namespace qvw
