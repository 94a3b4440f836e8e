// Backups of the workstation's batch: the Backup command, the backup at exit, the one-time
// move of old backups into the backup folder, restoring a backup over the batch, the
// listing and deleting of old backups, and the recovery information of the last export.
//
// Files (names found without regard to case, new ones spelled as below):
//   <data>/RMBACKUP                  the backup folder; the data directory itself when it
//                                    cannot be made (older versions kept backups there)
//   <folder>/trin<WSID>.<NNN>        financial copy of <data>/trin<WSID>.rm
//   <folder>/desc<WSID>.<NNN>        descriptions copy of <data>/desc<WSID>.rm
// NNN is three upper-case hexadecimal digits, 001 to FFF for new backups (000 to FFF in
// older versions). A number is taken while its financial copy exists.
//
// A pair is always whole: both copies are written under "<name>.new", synced, and renamed
// descriptions first, financial copy last. A crash before the last rename leaves no
// financial copy, so the number still counts as free and the next backup replaces what
// was left. Every copy, rename and deletion of a record file goes through the record
// manager (data/RecordFileOps.h), which refuses while any station has the file open.
//
// Restore: the chosen pair is copied beside the batch under temporary names, the batch is
// kept aside, and only then are the copies renamed over it; when any step fails the kept
// batch goes back, so the batch is either the old one or the restored one.
//
// The batch tables are closed while the files are copied and opened again on every path.
#pragma once

#include "batch/BatchTables.h"
#include "data/DataLocations.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qvw {

namespace backup {

inline constexpr int FirstNumber = 0x001;
inline constexpr int LastNumber = 0xFFF;

// Three upper-case hexadecimal digits ("00A").
QString suffix(int number);
// "RMBACKUP" inside the data directory (an existing folder of another letter case wins).
QString backupFolderPath(const QString& dataDir);
// "trin<WSID>.<NNN>" and "desc<WSID>.<NNN>".
QString financialName(const QString& wsid, int number);
QString descriptionsName(const QString& wsid, int number);
// The first number from 001 to FFF whose financial copy does not exist in `folder`;
// 0 when all 4095 are taken.
int firstFreeNumber(const QString& folder, const QString& wsid);
// The records of the closed record file at `path`; -1 when it cannot be read.
qint64 countRecords(const QString& path);

// One backup pair found in a folder.
struct BackupEntry {
    int number = 0;
    QString financialPath;
    QString descriptionsPath; // empty when the descriptions copy is missing
    QDateTime modified;       // the financial copy's date and time
    qint64 transactions = -1; // records of the financial copy, -1 when unreadable
};
// Every pair of `wsid` in `folder` with a financial copy named with three hexadecimal
// digits, in number order.
QList<BackupEntry> listBackups(const QString& folder, const QString& wsid);

// The old-files dialog's entries for `folder`: every "trin<WSID>.???" whose upper-cased
// name holds neither ".RM" nor ".PRE", as the file name, two blanks and its date and time
// (`format`), sorted.
QStringList oldFileEntries(const QString& folder, const QString& wsid, const QString& format);

} // namespace backup

// What the backups show on the progress panel (any may be empty).
struct BackupPanel {
    std::function<void()> showBackingUp; // the panel shown with its first row
    std::function<void()> backedUp;      // the first row ticked
    std::function<void()> hide;
    // The one-time move's texts; and back to the export's texts afterwards.
    std::function<void()> showMovingOldBackups;
    std::function<void()> restoreTexts;
    std::function<void(bool on)> waitCursor;
};

class BatchBackup {
public:
    explicit BatchBackup(BatchTables& tables, ShellState& state = shellState());

    void setPanel(BackupPanel panel) { m_panel = std::move(panel); }
    // The Backup button's hint changed ("Last Remote backup:  " + date).
    void setHintChanged(std::function<void(const QString& hint)> f) { m_hintChanged = std::move(f); }

    enum class Result {
        Done,         // both copies made; the success message shown
        Empty,        // "Nothing to do. There are no records in the batch."
        NoFreeNumber, // all 4095 numbers taken
        Failed,       // a copy failed (its message shown); the batch is untouched
    };

    // The Backup button: copies the batch into the next free pair, with the tables open
    // at its start and open again at its end whatever happens.
    Result BackupBitBtnClick();
    // The backup at exit, after the main window closed the tables: an empty or
    // unreadable batch is left alone without a word, and the tables stay closed.
    Result backupAtExit();
    // Makes the backup folder and moves the old backups of the data directory into it;
    // true when the folder now exists with them moved.
    bool MoveOldBackups();
    // The backup folder to write into: RMBACKUP, made by MoveOldBackups when missing, or
    // the data directory when it cannot be made.
    QString chooseBackupFolder();

    // The two copies of the last backup written.
    const QString& lastFinancialCopy() const { return m_lastFinancial; }
    const QString& lastDescriptionsCopy() const { return m_lastDescriptions; }

    enum class RestoreResult {
        Restored,  // the batch is the chosen backup now
        Cancelled, // the user said no; nothing changed
        Failed,    // its message shown; the batch is as it was
    };
    // Replaces the batch with backup `number` of `folder`. The tables are closed for it
    // and opened again on every path. Callers ask first and take a backup of the batch
    // they replace.
    RestoreResult restoreBackup(const QString& folder, int number);
    // The restore command: asks, backs up the batch it replaces when that has
    // transactions (a failed backup stops it), restores `entry` of `folder` and says so.
    RestoreResult restoreChosen(const QString& folder, const backup::BackupEntry& entry);

    // File "B&atch Recovery Information".
    static void BatchRecoveryInformation1Click();
    // Deletes the pairs named by `entries` (the dialog's entries) in `folder`; each
    // failure shown, then the summary when none failed. True when none failed.
    static bool deleteOldBackups(const QString& folder, const QStringList& entries);

private:
    Result backUp(bool tablesOpen);
    Result writeBackup();
    bool copyPair(const QString& folder, int number);
    void reopenTables();

    BatchTables& m_tables;
    ShellState& m_state;
    BackupPanel m_panel;
    std::function<void(const QString&)> m_hintChanged;
    QString m_lastFinancial;
    QString m_lastDescriptions;
};

} // namespace qvw
