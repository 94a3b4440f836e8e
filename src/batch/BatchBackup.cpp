/*
 * Makes, lists, restores and deletes numbered copies of the batch's two record files: the
 * financial file (trin) and the descriptions file (desc), named with the workstation id and a
 * three-digit hex number. A backup closes the open tables, copies both files to ".new"
 * temporaries, and moves them into place under the first free number; a guard reopens the tables
 * however the command ends. A restore works the same way with ".keep" and ".restore" copies. The
 * backup folder is made on first use by moving older copies out of the data folder, which stays
 * the fallback. File names are matched without regard to case, through one upper-cased listing per
 * folder.
 */
#include "batch/BatchBackup.h"

#include "data/DateFmtu.h"
#include "data/RecordFileOps.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "recman/RecordManager.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

namespace qvw {

namespace {

// Joins the lines of the message boxes below.
const QString CR = QStringLiteral("\r");

// Names of a folder by their upper-cased spelling, read once.
QHash<QString, QString> namesByUpperCase(const QString& folder)
{
    QHash<QString, QString> out;
    // Hidden and system files are listed too, so a number held by such a file is never handed out
    // again.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString upper = name.toUpper();
        // An exact spelling wins over another case, as findNoCase has it.
        if (!out.contains(upper) || name == upper)
            out.insert(upper, name);
    }
    return out;
}

bool fileExists(const QString& path) { return QFileInfo(path).isFile(); }

// Deletes a leftover of an earlier run; a name that is not there is fine.
void dropLeftover(const QString& path)
{
    if (QFileInfo::exists(path))
        deleteRecordFile(path);
}

// The 500 ms pause before copying, skipped near the counter's half-way point as the
// original's arithmetic did.
void pauseBeforeCopy()
{
    const std::uint32_t tick = clock().tickCount();
    const std::uint32_t half = 0x80000000u;
    // The distance from the counter's half-way mark decides the pause: a tick of 0x80000100 is 256
    // away, so the pause is skipped; a tick of 1000 is far away, so the 500 ms wait runs.
    const std::uint32_t distance = tick > half ? tick - half : half - tick;
    if (distance > 500)
        busyWait(500);
}

} // namespace

// ---- names and listings ---------------------------------------------------------------

namespace backup {

// Three hex digits, zero-padded and upper-cased: 26 gives "01A" and 4095 gives "FFF".
QString suffix(int number) { return QStringLiteral("%1").arg(number, 3, 16, QLatin1Char('0')).toUpper(); }

QString backupFolderPath(const QString& dataDir) { return findNoCase(dataDir, QStringLiteral("RMBACKUP")); }

QString financialName(const QString& wsid, int number)
{
    return QStringLiteral("trin") + wsid + QLatin1Char('.') + suffix(number);
}

QString descriptionsName(const QString& wsid, int number)
{
    return QStringLiteral("desc") + wsid + QLatin1Char('.') + suffix(number);
}

int firstFreeNumber(const QString& folder, const QString& wsid)
{
    const QHash<QString, QString> names = namesByUpperCase(folder);
    // Only the financial name marks a number as taken, since copyPair moves that file last; the
    // first number without one is returned, and 0 when every number from FirstNumber to LastNumber
    // is taken.
    for (int n = FirstNumber; n <= LastNumber; ++n)
        if (!names.contains(financialName(wsid, n).toUpper()))
            return n;
    return 0;
}

qint64 countRecords(const QString& path)
{
    std::unique_ptr<recman::RecordFile> file;
    // An open or stat failure gives -1. listBackups shows that as the transaction count, and
    // backUp treats it like an empty file.
    if (recman::engine().open(QFile::encodeName(path).toStdString(), file) != recman::Ok)
        return -1;
    recman::FileStat stat;
    if (file->stat(stat) != recman::Ok)
        return -1;
    return stat.records;
}

QList<BackupEntry> listBackups(const QString& folder, const QString& wsid)
{
    QList<BackupEntry> out;
    const QHash<QString, QString> names = namesByUpperCase(folder);
    // The keys are upper-case, so the id is upper-cased and escaped; the group captures the three
    // hex digits, which are read back in base 16.
    const QRegularExpression pattern(QStringLiteral("^TRIN") + QRegularExpression::escape(wsid.toUpper()) +
                                     QStringLiteral("\\.([0-9A-F]{3})$"));
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        const QRegularExpressionMatch m = pattern.match(it.key());
        if (!m.hasMatch())
            continue;
        BackupEntry e;
        e.number = m.captured(1).toInt(nullptr, 16);
        e.financialPath = joinPath(folder, it.value());
        // descriptionsPath stays empty when no descriptions file of the same number is there.
        const auto desc = names.constFind(descriptionsName(wsid, e.number).toUpper());
        if (desc != names.constEnd())
            e.descriptionsPath = joinPath(folder, desc.value());
        e.modified = QFileInfo(e.financialPath).lastModified();
        e.transactions = countRecords(e.financialPath);
        out << e;
    }
    // The hash gives no order, so the entries are sorted by number.
    std::sort(out.begin(), out.end(), [](const BackupEntry& a, const BackupEntry& b) { return a.number < b.number; });
    return out;
}

QStringList oldFileEntries(const QString& folder, const QString& wsid, const QString& format)
{
    QStringList out;
    const QString prefix = QStringLiteral("TRIN") + wsid.toUpper() + QLatin1Char('.');
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString upper = name.toUpper();
        // The name must have exactly three characters after the dot.
        if (upper.size() != prefix.size() + 3 || !upper.startsWith(prefix))
            continue;
        if (upper.contains(QLatin1String(".RM")) || upper.contains(QLatin1String(".PRE")))
            continue;
        const QDateTime when = QFileInfo(joinPath(folder, name)).lastModified();
        // Two spaces separate the name from its time; deleteOldBackups takes the file name back
        // from the start of the entry.
        out << name + QStringLiteral("  ") + when.toString(format);
    }
    // Sorting the whole text orders the entries by file name.
    out.sort();
    return out;
}

} // namespace backup

// ---- the Backup command -----------------------------------------------------------------

BatchBackup::BatchBackup(BatchTables& tables, ShellState& state) : m_tables(tables), m_state(state) {}

BatchBackup::Result BatchBackup::BackupBitBtnClick() { return backUp(true); }

BatchBackup::Result BatchBackup::backupAtExit() { return backUp(false); }

void BatchBackup::reopenTables()
{
    m_tables.OpenBatchTable();
    m_tables.OpenDescTable();
}

BatchBackup::Result BatchBackup::backUp(bool tablesOpen)
{
    // The Backup button works on open tables, counts through Batch_, and closes them before
    // copying. The exit backup finds them closed and counts the file on disk instead.
    if (tablesOpen) {
        qint64 records = 0;
        try {
            records = m_tables.dataMod().Batch_.recordCount();
        } catch (const std::exception& e) {
            showError(failureText(e));
            return Result::Failed;
        }
        if (records == 0) {
            showInformation(QStringLiteral("Nothing to do. There are no records in the batch."));
            return Result::Empty;
        }
        m_tables.CloseBatchTable();
        m_tables.CloseDescTable();
    } else if (backup::countRecords(m_tables.batchFilePath()) <= 0) {
        // The exit backup reads the closed file: nothing in it, or nothing readable,
        // leaves the program to end without a word.
        return Result::Empty;
    }

    // From here on the tables are opened again however the command ends.
    struct Reopen {
        BatchBackup* self;
        bool on;
        // Runs on every return, including an exception leaving writeBackup, so the button never
        // leaves the tables closed. At exit `on` is false and they stay closed.
        ~Reopen()
        {
            if (on)
                self->reopenTables();
        }
    } reopen{this, tablesOpen};

    pauseBeforeCopy();
    return writeBackup();
}

QString BatchBackup::chooseBackupFolder()
{
    const QString folder = backup::backupFolderPath(m_state.DataDir);
    // When there is no backup folder, MoveOldBackups creates it and the path is looked up again.
    // If that move fails, the copies go to the data folder itself.
    if (QFileInfo(folder).isDir())
        return folder;
    if (MoveOldBackups())
        return backup::backupFolderPath(m_state.DataDir);
    return m_state.DataDir;
}

BatchBackup::Result BatchBackup::writeBackup()
{
    const QString folder = chooseBackupFolder();
    const int number = backup::firstFreeNumber(folder, m_state.WorkstationId);
    // 0 means every number is taken, so nothing is copied.
    if (number == 0) {
        showWarning(QStringLiteral("Unable to backup this batch.") + CR + CR +
                    QStringLiteral("Quorvel Remote for Windows is unable to make a backup copy of") + CR +
                    QStringLiteral("the current batch until one or more previously saved batches are deleted.") + CR +
                    QStringLiteral("Select 'Delete Old Remote Files' from the File menu."));
        return Result::NoFreeNumber;
    }

    // Each panel hook may be empty and is checked before use; the panel is hidden on every path
    // after this.
    if (m_panel.showBackingUp)
        m_panel.showBackingUp();
    bool copied = false;
    try {
        // copyPair reports its own failures and returns false; only exceptions reach the handler
        // below.
        copied = copyPair(folder, number);
    } catch (const std::exception& e) {
        if (m_panel.hide)
            m_panel.hide();
        // Which copy was under way is not known here: name the financial one, as the
        // first of the two.
        showError(QStringLiteral("Unable to copy ") + m_tables.batchFilePath() + QStringLiteral(" to ") +
                  joinPath(folder, backup::financialName(m_state.WorkstationId, number)) + QStringLiteral(".") + CR +
                  CR + QStringLiteral("x=") + QString::number(number) + QStringLiteral(" Idx=1") + CR + CR +
                  QString::fromUtf8(e.what()));
        return Result::Failed;
    }
    if (m_panel.backedUp && copied)
        m_panel.backedUp();
    if (m_panel.hide)
        m_panel.hide();
    if (!copied)
        return Result::Failed;

    showInformation(QStringLiteral("The current batch was backed up successfully:") + CR + CR + m_lastFinancial + CR +
                    CR + m_lastDescriptions);
    // Today is converted to a QV file date and back into display form. That text is stored as
    // "LastBackupDate" and shown in the hint.
    const QString date = QVFileDateToDisplayDate(DateToQVFileDate(clock().now().date(), true), true);
    WriteSetting(QStringLiteral("LastBackupDate"), date);
    if (m_hintChanged)
        m_hintChanged(QStringLiteral("Last Remote backup:  ") + date);
    return Result::Done;
}

bool BatchBackup::copyPair(const QString& folder, int number)
{
    const QString& wsid = m_state.WorkstationId;
    const QString trin = m_tables.batchFilePath();
    const QString desc = m_tables.descFilePath();
    // An orphaned descriptions copy of a crashed backup keeps its spelling and is replaced.
    const QString finalTrin = findNoCase(folder, backup::financialName(wsid, number));
    const QString finalDesc = findNoCase(folder, backup::descriptionsName(wsid, number));
    // The copies are made under temporary names beside the final ones, so a half-made copy never
    // holds a backup number.
    const QString tempTrin = finalTrin + QStringLiteral(".new");
    const QString tempDesc = finalDesc + QStringLiteral(".new");
    auto fail = [](const QString& from, const QString& to) {
        showError(QStringLiteral("Unable to copy ") + from + QStringLiteral(" to ") + to + QStringLiteral("."));
        return false;
    };
    // Temporaries left by a crashed earlier run are deleted before copying.
    dropLeftover(tempTrin);
    dropLeftover(tempDesc);

    if (copyRecordFile(trin, tempTrin, true) != recman::Ok)
        return fail(trin, finalTrin);
    if (copyRecordFile(desc, tempDesc, true) != recman::Ok) {
        dropLeftover(tempTrin);
        return fail(desc, finalDesc);
    }
    // The descriptions file goes into place first; a failure here removes both temporaries, and no
    // final name has been touched.
    if (moveRecordFile(tempDesc, finalDesc, true) != recman::Ok) {
        dropLeftover(tempTrin);
        dropLeftover(tempDesc);
        return fail(desc, finalDesc);
    }
    // The financial copy last: its name is what makes the number taken.
    if (moveRecordFile(tempTrin, finalTrin, false) != recman::Ok) {
        dropLeftover(tempTrin);
        // The descriptions copy already moved under this number is deleted, so it does not stay
        // without its financial file.
        dropLeftover(finalDesc);
        return fail(trin, finalTrin);
    }
    // Remembered for the success message.
    m_lastFinancial = finalTrin;
    m_lastDescriptions = finalDesc;
    return true;
}

// ---- the one-time move --------------------------------------------------------------------

bool BatchBackup::MoveOldBackups()
{
    const QString dataDir = m_state.DataDir;
    const QString& wsid = m_state.WorkstationId;
    // Used only in messages; the real path comes from backupFolderPath.
    const QString shownFolder = dataDir + QStringLiteral("/RMBACKUP");
    if (m_panel.showMovingOldBackups)
        m_panel.showMovingOldBackups();
    struct Restore {
        const BackupPanel& panel;
        bool cursor = false;
        // Puts back the panel's texts on every exit; the wait cursor is reset only once it has
        // been turned on.
        ~Restore()
        {
            if (panel.restoreTexts)
                panel.restoreTexts();
            if (cursor && panel.waitCursor)
                panel.waitCursor(false);
        }
    } restore{m_panel};

    const QString folder = backup::backupFolderPath(dataDir);
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        showWarning(QStringLiteral("Unable to create the folder ") + dataDir + QStringLiteral("\\RMBACKUP.  Quorvel will ") +
                    QStringLiteral("store a backup copy of your exported batch in the remote data folder as in ") +
                    QStringLiteral("previous versions, but it is important that the new folder \\REMBACKUP is created ") +
                    QStringLiteral("in order to improve program efficiency.  Please contact NVX, Inc. for assistance."));
        return false;
    }
    if (m_panel.waitCursor)
        m_panel.waitCursor(true);
    restore.cursor = true;

    try {
        const QHash<QString, QString> old = namesByUpperCase(dataDir);
        QStringList copiedOld;
        int copies = 0;
        // Numbers start at 0 rather than FirstNumber, so every old copy is moved. A failed
        // financial copy skips its number: the old file stays and is not counted.
        for (int n = 0; n <= backup::LastNumber; ++n) {
            const auto trin = old.constFind(backup::financialName(wsid, n).toUpper());
            if (trin == old.constEnd())
                continue;
            const QString from = joinPath(dataDir, trin.value());
            if (copyRecordFile(from, joinPath(folder, backup::financialName(wsid, n)), true) != recman::Ok)
                continue;
            ++copies;
            copiedOld << from;
            // A descriptions file is copied only after its financial file was copied.
            const auto desc = old.constFind(backup::descriptionsName(wsid, n).toUpper());
            if (desc == old.constEnd())
                continue;
            const QString descFrom = joinPath(dataDir, desc.value());
            if (copyRecordFile(descFrom, joinPath(folder, backup::descriptionsName(wsid, n)), true) == recman::Ok) {
                ++copies;
                copiedOld << descFrom;
            }
        }

        // Every backup file now in the new folder is counted and compared with the copies just
        // made. For example, three copied pairs give 6; if only 5 are found, the old files are
        // kept and the data folder stays in use.
        const QHash<QString, QString> moved = namesByUpperCase(folder);
        int present = 0;
        for (int n = 0; n <= backup::LastNumber; ++n) {
            present += moved.contains(backup::financialName(wsid, n).toUpper()) ? 1 : 0;
            present += moved.contains(backup::descriptionsName(wsid, n).toUpper()) ? 1 : 0;
        }
        if (present != copies) {
            showWarning(QStringLiteral("Quorvel Remote was only able to move ") + QString::number(present) +
                        QStringLiteral(" of ") + QString::number(copies) +
                        QStringLiteral(" backup files to the new backup folder ") + shownFolder +
                        QStringLiteral(".  Please contact NVX, Inc. for assistance.  Quorvel Remote will ") +
                        QStringLiteral("continue to function normally and backup files will be stored in ") + dataDir +
                        QStringLiteral(" as in previous versions."));
            return false;
        }

        bool allErased = true;
        // The old files are deleted only after the counts agree. A failed delete is reported once,
        // and the move still counts as done.
        for (const QString& path : copiedOld)
            if (deleteRecordFile(path) != recman::Ok)
                allErased = false;
        if (!allErased)
            showInformation(
                QStringLiteral("Quorvel Remote was able to move all  backup files to the new backup folder ") +
                shownFolder + QStringLiteral(". ") + CR + CR +
                QStringLiteral("However, not all of the old backup files could be erased.  You may safely ") +
                QStringLiteral("delete all files in your Remote data folder (") + dataDir + QStringLiteral(") that have the ") +
                QStringLiteral("format Trin") + wsid + QStringLiteral(".xxx or Desc") + wsid +
                QStringLiteral(".xxx where 'xxx' is any ") +
                QStringLiteral("hexidecimal number from 000 to FFF.  Please contact NVX, Inc. if you need assistance."));
        return true;
    } catch (const std::exception& e) {
        showWarning(QStringLiteral("Quorvel Remote encountered a problem while moving old backup files to the folder ") +
                    shownFolder + QStringLiteral(".  Quorvel will ") +
                    QStringLiteral("store a backup copy of your exported batch in the remote data folder as in ") +
                    QStringLiteral("previous versions, but it is important that the new folder \\REMBACKUP be created ") +
                    QStringLiteral("in order to improve program efficiency.  Please contact NVX, Inc. for assistance.") +
                    CR + CR + QString::fromUtf8(e.what()));
        return false;
    }
}

// ---- restore ----------------------------------------------------------------------------------

BatchBackup::RestoreResult BatchBackup::restoreBackup(const QString& folder, int number)
{
    const QString& wsid = m_state.WorkstationId;
    const QString fromTrin = findNoCase(folder, backup::financialName(wsid, number));
    const QString fromDesc = findNoCase(folder, backup::descriptionsName(wsid, number));
    // Both files of the backup are required; nothing has been closed or changed when one is
    // missing.
    if (!fileExists(fromTrin) || !fileExists(fromDesc)) {
        showError(QStringLiteral("The backup ") + fromTrin + QStringLiteral(" cannot be restored: its description file ") +
                  fromDesc + QStringLiteral(" is missing."));
        return RestoreResult::Failed;
    }

    // The tables stay closed for the whole restore; the guard reopens them on every return.
    m_tables.CloseBatchTable();
    m_tables.CloseDescTable();
    struct Reopen {
        BatchBackup* self;
        ~Reopen() { self->reopenTables(); }
    } reopen{this};

    const QString trin = m_tables.batchFilePath();
    const QString desc = m_tables.descFilePath();
    const QString keptTrin = trin + QStringLiteral(".keep");
    const QString keptDesc = desc + QStringLiteral(".keep");
    const QString newTrin = trin + QStringLiteral(".restore");
    const QString newDesc = desc + QStringLiteral(".restore");
    auto cleanUp = [&] {
        for (const QString& p : {keptTrin, keptDesc, newTrin, newDesc})
            dropLeftover(p);
    };
    auto fail = [&](int status, const QString& from, const QString& to) {
        cleanUp();
        if (status == recman::FileLocked)
            showError(QStringLiteral("The batch cannot be restored while another workstation has ") + from +
                      QStringLiteral(" open.  Please try again when it has been closed there."));
        else
            showError(QStringLiteral("Unable to copy ") + from + QStringLiteral(" to ") + to + QStringLiteral(".") + CR +
                      CR + QStringLiteral("The batch was not changed."));
        return RestoreResult::Failed;
    };
    // Leftover ".keep" and ".restore" files of an earlier attempt are removed first.
    cleanUp();

    // The batch as it is, kept until the restored one is in place. A batch that another
    // station has open refuses here, before anything changed.
    if (const int st = copyRecordFile(trin, keptTrin, true); st != recman::Ok)
        return fail(st, trin, keptTrin);
    if (const int st = copyRecordFile(desc, keptDesc, true); st != recman::Ok)
        return fail(st, desc, keptDesc);
    // The backup is copied to ".restore" temporaries, so the batch files are untouched until the
    // moves below.
    if (const int st = copyRecordFile(fromTrin, newTrin, true); st != recman::Ok)
        return fail(st, fromTrin, trin);
    if (const int st = copyRecordFile(fromDesc, newDesc, true); st != recman::Ok)
        return fail(st, fromDesc, desc);
    // Descriptions first: a failure here leaves both batch files as they were.
    if (const int st = moveRecordFile(newDesc, desc, true); st != recman::Ok)
        return fail(st, fromDesc, desc);
    if (const int st = moveRecordFile(newTrin, trin, true); st != recman::Ok) {
        // The descriptions were replaced already: they go back with the kept batch.
        if (moveRecordFile(keptDesc, desc, true) != recman::Ok) {
            // Nothing more can be done here: the kept copy stays for the user.
            dropLeftover(newTrin);
            showError(QStringLiteral("Unable to copy ") + fromTrin + QStringLiteral(" to ") + trin +
                      QStringLiteral(".") + CR + CR + QStringLiteral("The descriptions of the batch were kept as ") +
                      keptDesc + QStringLiteral(".  Please call NVX, Inc. for assistance."));
            return RestoreResult::Failed;
        }
        return fail(st, fromTrin, trin);
    }
    // On success the ".keep" copies are removed; the restored files are the batch now.
    cleanUp();
    return RestoreResult::Restored;
}

BatchBackup::RestoreResult BatchBackup::restoreChosen(const QString& folder, const backup::BackupEntry& entry)
{
    const QString name = QFileInfo(entry.financialPath).fileName();
    // The backup's time is shown in the system locale's short format.
    const QString date = QLocale::system().toString(entry.modified, QLocale::ShortFormat);
    if (!askYesNo(QStringLiteral("Replace the current batch with the backup ") + name + QStringLiteral(" of ") + date +
                  QStringLiteral(" (") + QString::number(entry.transactions) + QStringLiteral(" transactions)?") + CR +
                  CR + QStringLiteral("The current batch is backed up first.")))
        return RestoreResult::Cancelled;
    qint64 records = 0;
    try {
        records = m_tables.dataMod().Batch_.recordCount();
    } catch (const std::exception& e) {
        showError(failureText(e));
        return RestoreResult::Failed;
    }
    // A non-empty batch is backed up first, and a failed backup stops the restore. An empty batch
    // is replaced without a copy. backUp reopens the tables before restoreBackup closes them
    // again.
    if (records > 0 && backUp(true) != Result::Done)
        return RestoreResult::Failed;
    const RestoreResult result = restoreBackup(folder, entry.number);
    if (result == RestoreResult::Restored)
        showInformation(QStringLiteral("The batch was restored from the backup ") + entry.financialPath +
                        QStringLiteral("."));
    return result;
}

// ---- recovery information and old files ------------------------------------------------------

void BatchBackup::BatchRecoveryInformation1Click()
{
    // Shows the "LastBackup" setting's text as stored, or a notice when it is empty.
    const QString info = ReadSetting(QStringLiteral("LastBackup"));
    if (info.isEmpty())
        showInformation(QStringLiteral("No recovery information is available."));
    else
        showInformation(info);
}

bool BatchBackup::deleteOldBackups(const QString& folder, const QStringList& entries)
{
    bool allDeleted = true;
    auto remove = [&](const QString& name) {
        // Names that are not there are skipped without a word. Each failed delete gets its own
        // message, and the summary appears only when none failed.
        const QString path = findNoCase(folder, name);
        if (!QFileInfo::exists(path))
            return;
        if (deleteRecordFile(path) != recman::Ok) {
            allDeleted = false;
            showInformation(QStringLiteral("The old remote batch ") + path + QStringLiteral(" could not be deleted."));
        }
    };
    for (const QString& entry : entries) {
        // The first ten characters of the entry are taken as the financial file name. The
        // descriptions name replaces its first four letters with "desc" and keeps the next six
        // characters.
        remove(entry.left(10));
        remove(QStringLiteral("desc") + entry.mid(4, 6));
    }
    if (allDeleted)
        showInformation(QStringLiteral("All selected files were successfully deleted."));
    return allDeleted;
}

} // namespace qvw
