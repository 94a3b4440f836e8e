// The export's own texts: what it shows when a stage fails, what it stores as recovery
// information, and its diagnostic notes. Kept apart from the steps so each text can be
// checked against its stage in one table.
//
// Stages of a whole-batch or selected export: 0 backup pending, 1 backup made, 2 copied to
// the export folder, 3 copies verified, 4 batch refreshed. The first pass of a cutoff export
// counts 0 to 3 (1 clones made, 2 records being moved); its second pass counts on from 3:
// 4 copied, 5 verified, 6 and 7 the two .CLO copies put back. An append counts 1 to 13.
#pragma once

#include <QString>
#include <QStringList>

namespace qvw::exporttext {

inline const QString CR = QStringLiteral("\r");

// "Please contact NVX, Inc. for assistance." after two line breaks.
QString contact();

// Which kind of pass failed, for the stage table.
enum class PassKind {
    WholeOrSelected, // one pass: the whole batch, or the selected transactions
    CutoffFirst,     // the first pass of a cutoff export
    CutoffSecond,    // its second pass
};

// The message of a failure at `stage`, empty where the table shows none (the cutoff
// passes restore the batch from the backup instead, and report that). `descRme` and
// `trinRme` name the exported files; `trinRm`/`descRm`/`trinClo`/`descClo` the batch and
// its cutoff files; `code` the error code of the second pass's refresh.
struct StagePaths {
    QString descRme, trinRme, trinRm, descRm, trinClo, descClo;
};
QString stageMessage(PassKind kind, int stage, const StagePaths& p, int code = 0, bool workTablesFailed = false);

// What a failure at `stage` stores as recovery information, when that differs from the
// message (the whole export's stages 2 and 3).
QString stageRecovery(PassKind kind, int stage, const StagePaths& p, int code = 0);

// The second pass's refresh failed at stage 5 (both files) or 6 (descriptions only).
QString cloRefreshSteps(int stage, const StagePaths& p);

QString noBackupNumber();                     // all 4095 backup numbers taken
QString verifyRecovery(const StagePaths& p);  // "Unable to verify that the data files ..."
QString refreshRecovery();                    // "THE FOLLOWING RECOVERY STEP ... ERASE your batch."
QString unableToCopy(const QString& from, const QString& to);
QString unableToCopyToExport(const QString& from, const QString& to);
QString notChosen();                          // "You have chosen not to export this batch. ..."
QString success();                            // "This batch was successfully exported."
QString appendFailedEarly();                  // the ending of an append that stopped below stage 3
QString restoredNote(const QString& date);    // the automatic restore's recovery note
QString restoredMessage();                    // "There was a problem copying the batch ..."
QString restoreFailed(const QString& trinRm, const QString& descRm, const QString& trinBackup,
                      const QString& descBackup);
QString selectedCleanupWarning(const QString& trinRm, const QString& descRm, const QString& trinHld,
                               const QString& descHld, int code);
QString wholeBatchCorrupted(const QString& trinRm, const QString& descRm, const QString& trinAll,
                            const QString& descAll);
QString previousVersionFound(const QString& folder);
QString overwriteFirstLine(int count, const QString& first, const QString& last);
QString selectedOverwriteWarning();
QString appendConfirmation();
QString noTransactionsBefore(const QString& date);
QString successRecovery(const QString& suffix);
QString cannotStoreRecovery(const QString& text);

// ---- append (AppendToPreviousExport)
QString appendNoBackupCopy(const QString& file);
QString appendTryAgain();
QString appendNotAppended();
QString appendCopyRestored();
QString appendVerifyFailed(const QString& exportedTrin, const QString& combinedTrin, const QString& combinedDesc,
                           const QString& exportedDesc, int code);
QString appendRefillFailed(bool cutoff, const QString& trinClo, const QString& trinRm, const QString& descClo,
                           const QString& descRm, int code);
QString appendRenameSteps(const QStringList& pNames, const QStringList& formerNames);
QString appendCopySteps(const QString& combinedTrin, const QString& exportedTrin, const QString& combinedDesc,
                        const QString& exportedDesc);
QString recoveryStepsHeading(); // "THE FOLLOWING RECOVERY STEPS MUST BE TAKEN ..." + CR

} // namespace qvw::exporttext
