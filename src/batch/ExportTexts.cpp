/*
 * Builds the texts shown around an export: the failure message of each stage of an export pass,
 * the hand recovery steps the timekeeper must carry out, the append messages, and the overwrite
 * and confirmation questions. Every function only joins strings with CR line breaks; none reads or
 * changes a file. The numbered file instructions in most messages come from the deleteStep and
 * renameStep helpers, so they read alike wherever they appear. stageMessage and stageRecovery
 * share one numbering of pass kind and stage: stageRecovery gives the bare steps for the stages
 * that need hand repair and falls back to stageMessage for all other stages.
 */
#include "batch/ExportTexts.h"

namespace qvw::exporttext {

namespace {

// Indents continuation lines: 10 blanks line up a rename target under its step, and 35 blanks set
// the "OR:" between the two recovery alternatives.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// "1) Delete the file  x  if it exists." and "n) Rename the file  a  to " CR 10 blanks "b."
QString deleteStep(int n, const QString& file)
{
    // Two blanks on each side of the file name set the path apart from the words, so a path
    // holding dots or spaces still reads as one piece.
    return QString::number(n) + QStringLiteral(") Delete the file  ") + file + QStringLiteral("  if it exists.");
}
QString renameStep(int n, const QString& from, const QString& to)
{
    // The target goes on its own line after a break. For example, renameStep(3, "A", "B") gives
    // "3) Rename the file  A  to ", then CR, then ten blanks and "B.".
    return QString::number(n) + QStringLiteral(") Rename the file  ") + from + QStringLiteral("  to ") + CR + blanks(10) +
           to + QStringLiteral(".");
}

// The two alternatives of an unverified export: import at the host and then erase, or delete the
// two RME files and export again. `firstEraseWord` only fills the place named in "ERASE the
// current batch in ...", and callers pass it in either case. The second step names descRme and
// trinRme, not the RM files the other messages use.
QString twoRecoverySteps(const QString& firstEraseWord, const StagePaths& p)
{
    return QStringLiteral("1)  Attempt to import the batch at the host.") + CR +
           QStringLiteral("   ONLY IF this is successful, ERASE the current batch in ") + firstEraseWord +
           QStringLiteral(".") + CR + blanks(35) + QStringLiteral("OR:") + CR + QStringLiteral("2)  Delete the files  ") +
           p.descRme + QStringLiteral("  and  ") + p.trinRme + QStringLiteral("  and attempt to export ") +
           QStringLiteral("the current batch again.");
}

} // namespace

// Starts with two CRs so it can be added straight to the end of any message as a paragraph of its
// own.
QString contact() { return CR + CR + QStringLiteral("Please contact NVX, Inc. for assistance."); }

// The recovery text of a whole or selected export at stage 2. It has the same two alternatives as
// the stage 2 message, without the ERROR banner and the contact line.
QString verifyRecovery(const StagePaths& p)
{
    return QStringLiteral("Unable to verify that the data files were copied successfully.") + CR +
           QStringLiteral("ONE OF THE FOLLOWING RECOVERY STEPS MUST BE TAKEN IF YOU HAVE NOT ALREADY DONE SO:") + CR +
           twoRecoverySteps(QStringLiteral("remote"), p);
}

// Stage 3 of a whole or selected export: the export itself succeeded, so the only step left is
// erasing the batch that stayed behind.
QString refreshRecovery()
{
    return QStringLiteral("THE FOLLOWING RECOVERY STEP MUST BE TAKEN IF YOU HAVE NOT ALREADY DONE SO:") + CR +
           QStringLiteral("ERASE your batch.  It has been successfully exported and is no longer needed.");
}

// Ends with a CR so cloRefreshSteps can follow it directly.
QString recoveryStepsHeading()
{
    return QStringLiteral("THE FOLLOWING RECOVERY STEPS MUST BE TAKEN IF YOU HAVE NOT ALREADY DONE SO:") + CR;
}

// Puts the batch back from its CLO copies after a second cutoff pass fails. Stage 6 needs only the
// descriptor pair, in two steps. Any other stage replaces both pairs in four steps, deleting both
// current files before either rename so that no rename meets an existing name.
QString cloRefreshSteps(int stage, const StagePaths& p)
{
    QString steps;
    if (stage == 6)
        steps = deleteStep(1, p.descRm) + CR + renameStep(2, p.descClo, p.descRm);
    else
        steps = deleteStep(1, p.trinRm) + CR + deleteStep(2, p.descRm) + CR + renameStep(3, p.trinClo, p.trinRm) + CR +
                renameStep(4, p.descClo, p.descRm);
    return steps;
}

// Picks the failure message from the pass kind and the stage; a stage with no text gives an empty
// string. `code` is used only by the second cutoff pass, and `workTablesFailed` only by stage 2 of
// the first cutoff pass. stageRecovery calls this without the last argument, which relies on a
// default in the declaration.
QString stageMessage(PassKind kind, int stage, const StagePaths& p, int code, bool workTablesFailed)
{
    switch (kind) {
    case PassKind::WholeOrSelected:
        switch (stage) {
        // Stages 0 and 1 stop before anything reaches the export folder, so the batch is still
        // whole and the message only adds the contact line.
        case 0:
            return QStringLiteral("The batch was not exported because a backup copy could not be made.") + contact();
        case 1:
            return QStringLiteral("The batch was not exported because it could not be copied to the export folder.") +
                   contact();
        // At stage 2 it is unknown whether the export landed, so the timekeeper is told to leave
        // the batch alone until one of the two alternatives is done.
        case 2:
            return QStringLiteral("ERROR                  ERROR                 ERROR") + CR + CR +
                   QStringLiteral("Unable to verify that the batch was exported.  Do NOT touch your batch until you "
                                  "have successfully completed ONE of the following steps.  (These steps are also "
                                  "available by selecting Batch Recovery Information from the File menu).  Please "
                                  "contact NVX, Inc. if you need assistance.") +
                   CR + CR + twoRecoverySteps(QStringLiteral("Remote"), p) + contact();
        // Stage 3: the copy succeeded but the local batch was not refreshed, so the batch exists
        // in both places and must not be exported again.
        case 3:
            return QStringLiteral("The batch was copied to the export folder, but a problem") + CR +
                   QStringLiteral("was encountered refreshing the batch data files.") + CR + CR +
                   QStringLiteral("Even though your batch has been successfully exported, it also") + CR +
                   QStringLiteral("continues to exist in your Quorvel Remote data folder.") + CR +
                   QStringLiteral("That batch must be ERASED before new transactions are entered.") + CR +
                   QStringLiteral("Do NOT attempt to export the batch again or enter new records into it.") + CR + CR +
                   QStringLiteral("Please contact NVX, Inc. for assistance.");
        default:
            return {};
        }
    // The first cutoff pass fails before any transaction leaves the batch, so these texts carry no
    // recovery steps and no contact line.
    case PassKind::CutoffFirst:
        switch (stage) {
        case 0:
            return QStringLiteral("The batch was not exported because a backup copy could not be made.");
        case 1:
            return QStringLiteral("The batch was not exported because one or more temporary files could not be created.");
        case 2:
            // The same stage covers two failures: the temporary work tables could not be opened,
            // or the records could not be moved into them.
            return workTablesFailed
                       ? QStringLiteral("The batch was not exported because one or more temporary files could not be "
                                        "accessed.")
                       : QStringLiteral("The batch was not exported because records could not be moved to a temporary "
                                        "file.");
        default:
            return {};
        }
    case PassKind::CutoffSecond:
        // Only stages 5 and 6 of the second pass have a message. Here the chosen transactions were
        // exported but the batch was not rebuilt, so the text lists the CLO restore steps and ends
        // with the error code.
        if (stage == 5 || stage == 6)
            return QStringLiteral("ERROR                                 ERROR                                ERROR") +
                   CR + CR +
                   QStringLiteral("The transactions you specified were successfully exported, but Quorvel was UNABLE "
                                  "to update the existing batch. Do NOT touch your batch until you have carried out "
                                  "the instructions below.  (These steps are also available by selecting Batch "
                                  "Recovery Information from the File Menu).  Please contact NVX, Inc. if you need "
                                  "assistance.") +
                   CR + CR + cloRefreshSteps(stage, p) + CR + CR +
                   QStringLiteral("Once the instructions have been completed, you may resume normal ") +
                   QStringLiteral(" batch operations.") + CR + QStringLiteral("ErrorCode=") + QString::number(code);
        // Any other stage of the second cutoff pass shows nothing.
        return {};
    }
    // Reached only by a value outside the enum's listed kinds.
    return {};
}

// The recovery text of a stage: the bare steps, without the banner or the explanation. For
// example, CutoffSecond stage 6 with code 12 gives the heading, the two descriptor steps, a CR and
// "ErrorCode=12". Every other case returns its stage message, so CutoffFirst stage 1 gives the
// same text from both functions.
QString stageRecovery(PassKind kind, int stage, const StagePaths& p, int code)
{
    if (kind == PassKind::WholeOrSelected && stage == 2)
        return verifyRecovery(p);
    if (kind == PassKind::WholeOrSelected && stage == 3)
        return refreshRecovery();
    if (kind == PassKind::CutoffSecond && (stage == 5 || stage == 6))
        return recoveryStepsHeading() + cloRefreshSteps(stage, p) + CR + QStringLiteral("ErrorCode=") +
               QString::number(code);
    return stageMessage(kind, stage, p, code);
}

// The batch cannot be exported because no backup copy could be made until older saved batches are
// deleted. The message points the timekeeper to the File menu entry that does this.
QString noBackupNumber()
{
    return QStringLiteral("Unable to export this batch.") + CR + CR +
           QStringLiteral("Quorvel Remote for Windows is unable to make a backup copy of") + CR +
           QStringLiteral("the current batch until one or more previously saved batches are deleted.") + CR + CR +
           QStringLiteral("Select 'Delete Old Remote Files' from the File menu.");
}

QString unableToCopy(const QString& from, const QString& to)
{
    return QStringLiteral("Unable to copy ") + from + QStringLiteral(" to ") + to + QStringLiteral(".");
}

// The plain copy failure, plus a hint about the destination drive for copies into the export
// folder.
QString unableToCopyToExport(const QString& from, const QString& to)
{
    return unableToCopy(from, to) + CR + CR +
           QStringLiteral("Make sure that the destination drive is valid and has sufficient space.");
}

QString notChosen()
{
    return QStringLiteral("You have chosen not to export this batch.  It may still be accessed for entry/alter.");
}

QString success() { return QStringLiteral("This batch was successfully exported."); }

// An append that failed while backing up the previously exported batch. Nothing was exported, and
// the text says so.
QString appendFailedEarly()
{
    return QStringLiteral("The append operation failed.  Unable to make backups of previously exported batch.  Your "
                          "current batch has NOT been exported.  Try this operation again later or contact NVX, Inc. "
                          "for assistance.  See File|Batch Recovery Information for further help.");
}

// `date` is inserted as given, so the caller decides its format.
QString restoredNote(const QString& date)
{
    return QStringLiteral("This backup set was automatically restored by the program on ") + date + QStringLiteral(".") +
           CR + QStringLiteral("No further recovery is necessary.");
}

QString restoredMessage()
{
    return QStringLiteral("There was a problem copying the batch to the export folder.  Please try your operation "
                          "again or contact NVX, Inc. for assistance.");
}

// Restores the batch from its backups after the backup step that comes before an export failed.
// The current pair is deleted first, then each backup is renamed over it, which is the same
// four-step shape as a full cutoff restore.
QString restoreFailed(const QString& trinRm, const QString& descRm, const QString& trinBackup, const QString& descBackup)
{
    return QStringLiteral("ERROR                    ERROR                     ERROR") + CR + CR +
           QStringLiteral("Quorvel did not export your batch because an error was encountered and we were unable to "
                          "complete the safeguarding back-up procedure that precedes it.") +
           CR + CR +
           QStringLiteral("Do NOT touch your batch until you have performed the following steps. (These steps are "
                          "also available by selecting Batch Recovery Information from the File Menu). Contact NVX, "
                          "Inc. if you need help or you get this message again after performing these steps.") +
           CR + CR + deleteStep(1, trinRm) + CR + deleteStep(2, descRm) + CR + renameStep(3, trinBackup, trinRm) + CR +
           renameStep(4, descBackup, descRm) + CR + CR +
           QStringLiteral("Once the instructions have been completed, you may attempt to export your ") +
           QStringLiteral(" batch again.");
}

// The steps are written out here rather than built with deleteStep and renameStep, so the wording
// differs ("as", single blanks) and the error code is put first, as step 1, for the timekeeper to
// keep.
QString selectedCleanupWarning(const QString& trinRm, const QString& descRm, const QString& trinHld,
                               const QString& descHld, int code)
{
    // The paths are shown as they are on disk: a folder in capitals is another folder here.
    return QStringLiteral("                                WARNING              WARNING               WARNING") + CR +
           CR +
           QStringLiteral("The transactions you selected have been exported. However an important cleanup operation "
                          "did not complete successfully. Please take the following steps:") +
           CR + CR + QStringLiteral("1) Make note of the following error code: ") + QString::number(code) + CR + CR +
           QStringLiteral("2) Also make note of instructions 3-6 below, close Quorvel Remote then implement the "
                          "instructions.") +
           CR + CR + QStringLiteral("3) Delete the files ") + trinRm + QStringLiteral(" and ") + descRm +
           QStringLiteral(".") + CR + CR + QStringLiteral("4) Rename the file ") + trinHld + QStringLiteral(" as ") +
           trinRm + CR + CR + QStringLiteral("5) Rename the file ") + descHld + QStringLiteral(" as ") + descRm + CR + CR +
           QStringLiteral("6) Restart Quorvel Remote.") + CR + CR +
           QStringLiteral("If you need assistance with this, please retain the error code identified above and ") +
           QStringLiteral("contact NVX, Inc.");
}

// The same shape as the selected cleanup warning, but without an error code: the whole-batch
// copies (trinAll, descAll) replace the current files, which are called corrupted.
QString wholeBatchCorrupted(const QString& trinRm, const QString& descRm, const QString& trinAll,
                            const QString& descAll)
{
    return QStringLiteral("                                WARNING             WARNING               WARNING") + CR + CR +
           QStringLiteral("An important cleanup operation did not finish successfully and as a result YOUR BATCH IS "
                          "CORRUPTED. Please take the following steps as soon as possible to repair your batch. (DO "
                          "NOT ACCESS THE EXISTING BATCH BEFORE COMPLETING THESE STEPS):") +
           CR + CR +
           QStringLiteral("Make note of the following instructions, close Quorvel Remote and then implement the "
                          "instructions.") +
           CR + CR + QStringLiteral("1) Delete the files ") + trinRm + QStringLiteral(" and ") + descRm +
           QStringLiteral(".") + CR + CR + QStringLiteral("2) Rename the file ") + trinAll + QStringLiteral(" as ") +
           trinRm + CR + CR + QStringLiteral("3) Rename the file ") + descAll + QStringLiteral(" as ") + descRm + CR + CR +
           QStringLiteral("4) Restart Quorvel Remote.") + CR + CR +
           QStringLiteral("If you need assistance with this, please contact NVX, Inc.");
}

// The export folder is shown in parentheses so the timekeeper knows where the older batch lies.
QString previousVersionFound(const QString& folder)
{
    return QStringLiteral("A batch that was exported by a version of Quorvel previous to '71 was found in your export "
                          "folder (") +
           folder + QStringLiteral(").  Please contact NVX, Inc. at your earliest convenience for help in processing ") +
           QStringLiteral("that batch.");
}

// One transaction gives the singular form and ignores `last`. Any other count gives the range, so
// 3 with X and Y reads "3 transactions, dated between X and Y.", and a count of 0 also takes the
// plural form.
QString overwriteFirstLine(int count, const QString& first, const QString& last)
{
    const QString head = QStringLiteral("The last batch you exported has not yet been imported into Quorvel at a Host "
                                        "computer. It contains ");
    if (count == 1)
        return head + QStringLiteral("1 transaction dated ") + first + QStringLiteral(".");
    return head + QString::number(count) + QStringLiteral(" transactions, ") + QStringLiteral("dated between ") + first +
           QStringLiteral(" and ") + last + QStringLiteral(".");
}

// Ends in a question where answering yes cancels the export. This keeps the data of the previous,
// not yet imported batch.
QString selectedOverwriteWarning()
{
    return QStringLiteral("WARNING             WARNING             WARNING") + CR + CR +
           QStringLiteral("Your previous batch has not been imported at the host.") + CR +
           QStringLiteral("If you proceed with exporting the current batch,") + CR +
           QStringLiteral(" YOU WILL LOSE ALL OF THE DATA IN THE PREVIOUS BATCH!") + CR + CR +
           QStringLiteral("Cancel this operation?");
}

// Asks again before an append, because the combined batch must be imported at the host as a whole.
QString appendConfirmation()
{
    return QStringLiteral("You have chosen to APPEND the current batch to the previous batch.") + CR + CR +
           QStringLiteral("The new combined batch will need to be imported at the host for all") + CR +
           QStringLiteral("the transactions to be merged into the host.") + CR + CR +
           QStringLiteral("Are you sure this is what you want to do?");
}

// The cutoff date is inclusive: a transaction dated on the cutoff counts.
QString noTransactionsBefore(const QString& date)
{
    return QStringLiteral("There are no transactions in your batch dated on or before ") + date +
           QStringLiteral(".  Nothing to do!");
}

// `suffix` names the last export operation and is shown in parentheses.
QString successRecovery(const QString& suffix)
{
    return QStringLiteral("The last export operation (") + suffix + QStringLiteral(") was successful.");
}

// Shown when the recovery value could not be saved. The timekeeper is asked to write `text` down,
// and the export goes on once the window is closed.
QString cannotStoreRecovery(const QString& text)
{
    return QStringLiteral("Quorvel was unable to store the value ") + text + QStringLiteral(".  ") +
           QStringLiteral("Please make a note of this value.  In the event that your export operation does not ") +
           QStringLiteral("complete successfully, this value will greatly facilitate resolving the problem.") + CR + CR +
           QStringLiteral("If you get this message again please contact NVX, Inc. for assistance.") + CR + CR +
           QStringLiteral("Quorvel will proceed with your export operation when this window is closed.");
}

// ---- append ------------------------------------------------------------------------------

QString appendNoBackupCopy(const QString& file)
{
    // Two blanks set the file name apart, as in the step texts.
    return QStringLiteral("Could not make a backup copy of the previously exported batch  ") + file + QStringLiteral(".");
}

QString appendTryAgain()
{
    return QStringLiteral("Please try your operation  again.  If you continue to encounter problems, contact NVX, Inc. "
                          "for assistance.");
}

QString appendNotAppended()
{
    return QStringLiteral("Your current batch could not be appended to the previous batch.  Try this operation again "
                          "later or contact NVX, Inc. for assistance.");
}

// An append where the combined files were made but could not be moved, and everything was put
// back. The current batch still exists and can be exported again.
QString appendCopyRestored()
{
    return QStringLiteral("Quorvel was ABLE to append the current batch to the previous batch") + CR +
           QStringLiteral("but it was UNABLE to move the new appended files to the export folder.") + CR +
           QStringLiteral("As a safety measure, all files have been restored to their original condition.") + CR + CR +
           QStringLiteral("Your current batch still exists, and you may attempt to export it again.") + CR +
           QStringLiteral("If this error persists, please contact NVX, Inc. for assistance.");
}

// The parameter order (exported TRIN, combined TRIN, combined DESC, exported DESC) differs from
// the order the paths appear in the text, so callers must pass them exactly in this order. Step 1
// tries the import, and steps 2 and 3 copy the combined files over the exported ones.
QString appendVerifyFailed(const QString& exportedTrin, const QString& combinedTrin, const QString& combinedDesc,
                           const QString& exportedDesc, int code)
{
    return QStringLiteral("ERROR                                    ERROR                                    ERROR") + CR +
           CR +
           QStringLiteral("Quorvel was ABLE to append the current batch to the previous batch but it was UNABLE to "
                          "access the new appended files in the export folder.   Do NOT touch your batch until you "
                          "have performed the following steps.  (These steps are also available by selecting Batch "
                          "Recovery Information from the File Menu).  Contact NVX, Inc. if you need help or if you "
                          "continue to encounter this problem.") +
           CR + CR + QStringLiteral("1) Attempt to import ") + exportedTrin + QStringLiteral(".  ") +
           QStringLiteral("If this operation is successful, the problem is resolved and no further steps need to be "
                          "taken.") +
           CR + CR +
           QStringLiteral("If the first step is NOT successful, attempt to copy the following files (it is okay to "
                          "overwrite ") +
           QStringLiteral("existing files):") + CR + CR + QStringLiteral("2) Copy the file  ") + combinedTrin +
           QStringLiteral("  to  ") + exportedTrin + QStringLiteral(".") + CR + QStringLiteral("3) Copy the file  ") +
           combinedDesc + QStringLiteral("  to  ") + exportedDesc + QStringLiteral(".") + CR +
           QStringLiteral("4) Attempt to perform your append operation again.  If the problem persists, contact NVX, "
                          "Inc. for assistance.") +
           CR + QStringLiteral("ErrorCode=") + QString::number(code);
}

// With a cutoff, only the records up to the cutoff were appended, and the rest wait in the CLO
// files, which must be renamed back to the RM names. Without one, the whole batch was appended but
// is still in the data directory and must be erased. The four paths are used only in the cutoff
// case.
QString appendRefillFailed(bool cutoff, const QString& trinClo, const QString& trinRm, const QString& descClo,
                           const QString& descRm, int code)
{
    const QString head =
        QStringLiteral("ERROR                                     ERROR                                       ERROR") + CR + CR;
    QString body;
    if (cutoff)
        body = QStringLiteral("Even though records in your batch up to your cutoff date have been successfully appended "
                              "to the previous batch, the remaining records in your batch could not be restored from a "
                              "temporary file. The file ") +
               trinClo + QStringLiteral(" must be renamed to ") + trinRm + QStringLiteral(" AND the file ") + descClo +
               QStringLiteral(" must be renamed to ") + descRm + QStringLiteral(".") + CR + CR +
               QStringLiteral(" You will not be able to access your batch until this has been accomplished.") +
               QStringLiteral(" Please contact NVX, Inc. if you need assistance.");
    else
        body = QStringLiteral("Even though your batch has been successfully appended to the previous batch, it continues "
                              "to exist in your Quorvel Remote data directory. That batch must be erased before new "
                              "transactions are entered.  Do NOT touch the batch until this has been accomplished.  To "
                              "erase the batch, go to the Edit menu and select Erase Batch.  Once you have successfully "
                              "erased the batch, you may proceed to entering new remote transactions.  Please contact "
                              "NVX, Inc. if you need assistance.");
    return head + body + CR + QStringLiteral("ErrorCode=") + QString::number(code);
}

// One numbered step for each entry of `pNames`, renaming it to the entry of `formerNames` at the
// same index. value() gives an empty name when `formerNames` is shorter, and extra former names
// are ignored. Steps are separated by CR with none before the first, and an empty `pNames` leaves
// only the banner and the explanation.
QString appendRenameSteps(const QStringList& pNames, const QStringList& formerNames)
{
    QString out = QStringLiteral("ERROR                           ERROR                          ERROR") + CR + CR +
                  QStringLiteral("Quorvel was UNABLE to complete the safeguard backup procedure of the previously "
                                 "exported batch to which you were attempting to append.  You will be UNABLE to import "
                                 "that batch at the host or append additional transactions to it until the following "
                                 "steps are taken.  (These steps are also available by selecting Batch Recovery "
                                 "Information from the File Menu).  Contact NVX, Inc. if you need help or if you "
                                 "continue to encounter this problem.") +
                  CR + CR;
    for (int i = 0; i < pNames.size(); ++i) {
        if (i > 0)
            out += CR;
        out += QString::number(i + 1) + QStringLiteral(")  Rename the file ") + pNames.at(i) + QStringLiteral(" to ") +
               formerNames.value(i) + QStringLiteral(".");
    }
    return out;
}

// Two copy steps, each followed by a note that overwriting is allowed. Unlike appendVerifyFailed,
// it has no import step and no error code.
QString appendCopySteps(const QString& combinedTrin, const QString& exportedTrin, const QString& combinedDesc,
                        const QString& exportedDesc)
{
    return QStringLiteral("ERROR                           ERROR                          ERROR") + CR + CR +
           QStringLiteral("Quorvel was ABLE to append the current batch to the previous batch but it was UNABLE to "
                          "move the new appended files to the export folder.   Do not touch your batch until you have "
                          "performed the following steps.  (These steps are also available by selecting Batch "
                          "Recovery Information from the File Menu).  Contact NVX, Inc. if you need help or if you "
                          "continue to encounter this problem.") +
           CR + CR + QStringLiteral("1)  Copy the file ") + combinedTrin + QStringLiteral(" to ") + exportedTrin +
           QStringLiteral(".") + CR + QStringLiteral("It is okay to overwrite  ") + exportedTrin +
           QStringLiteral(" if it already exists.") + CR + CR + QStringLiteral("2)  Copy the file ") + combinedDesc +
           QStringLiteral(" to ") + exportedDesc + QStringLiteral(".") + CR + QStringLiteral("It is okay to overwrite  ") +
           exportedDesc + QStringLiteral(" if it already exists.");
}

} // namespace qvw::exporttext
