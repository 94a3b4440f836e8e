// Bringing a new validation file set into a master validation directory so that the old
// set stays usable until the new one is complete.
//
// A restore runs in this order (RestoreSession):
//   1. start: the directory's restore lock is taken (one restore at a time, from any
//      station), work folders left by a restore that died are removed, and a new work
//      folder ".qvwrestore-XXXXXX" is made inside the directory;
//   2. the archive is unzipped into the work folder (UnzipRunner) while the program's
//      tables still read the old set;
//   3. checkNewSet: the six files of the set are there and each is a record file with
//      the keys the lookup lists need;
//   4. install, with the program's tables closed: each file of the set is copied to its
//      safety copy ("YClient.LF" to "YClient.sav"), a journal naming the safety copies
//      is written, the new files are moved over the old ones through the record manager,
//      and the journal is removed. A failure copies the safety copies back.
//
// The journal ".qvwrestore.journal" exists only while old files may already be replaced.
// A restore that died with it in place (a crash, a kill) is undone by
// recoverInterruptedRestore(), which the program runs before it opens the validation
// tables, and by the next restore before it installs: the safety copies are copied back.
// So after a failure or a kill at any point the directory holds the old set (or, once the
// journal is gone, the whole new one).
//
// Every file of the set is copied, moved and deleted through the record manager's file
// operations (RecordFileOps.h), which refuse with status 85 while any station has the file
// open; those operations go through RestoreFileOps so tests can fail or stop any of them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qvw::validation {

// The validation file set, in the order of the safety copies.
QStringList restoreFileSet();
// The safety copy's name: the extension replaced by "sav" ("YClient.LF" -> "YClient.sav").
QString safetyCopyName(const QString& fileName);

// The file operations of a restore. Each returns a record-manager status (0 success).
class RestoreFileOps {
public:
    virtual ~RestoreFileOps() = default;
    // Copies a record file over another (copyRecordFile, replacing).
    virtual int copy(const QString& from, const QString& to);
    // Moves a record file over another (moveRecordFile, replacing).
    virtual int move(const QString& from, const QString& to);
    // Deletes a record file (deleteRecordFile).
    virtual int remove(const QString& path);
    // Puts the journal in place whole (a temporary written, flushed and renamed).
    virtual int writeJournal(const QString& path, const QByteArray& contents);
    virtual int removeJournal(const QString& path);
};
// The operations in use; tests install theirs (nullptr: the real ones).
RestoreFileOps& restoreFileOps();
void setRestoreFileOps(RestoreFileOps* ops);

struct SetCheck {
    enum class Problem {
        None,               // the six files are there and usable
        MissingFiles,       // one or more of the six are missing
        NotAValidationFile, // `fileName` is no record file, or lacks keys the lookups need
    };
    Problem problem = Problem::None;
    QString fileName;
    int status = 0;    // the record manager's status when the file could not be opened
    QStringList files; // the six new files, in set order (paths in the work folder)
};

// Checks the six files of a new set in `dir`.
SetCheck checkValidationSet(const QString& dir);

struct InstallResult {
    enum class Outcome {
        Installed,        // the new set is in place
        SafetyCopyFailed, // a safety copy could not be made; nothing was replaced
        ReplaceFailed,    // a file could not be replaced; the old set is back
        UndoFailed,       // a file could not be replaced, and putting the old set back failed too
        EarlierNotUndone, // a restore that died earlier could not be undone; nothing was done
    };
    Outcome outcome = Outcome::Installed;
    QString fileName; // the file that failed
    int status = 0;   // its status
};

class RestoreSession {
public:
    explicit RestoreSession(QString masterDir);
    // Removes the work folder and releases the lock.
    ~RestoreSession();
    RestoreSession(const RestoreSession&) = delete;
    RestoreSession& operator=(const RestoreSession&) = delete;

    enum class Start {
        Ready,  // locked, with a fresh work folder
        Busy,   // another restore into this directory is running
        Failed, // the lock or the work folder could not be made (failure() says why)
    };
    Start start();
    QString workFolder() const { return m_workFolder; }
    QString failure() const { return m_failure; }

    SetCheck checkNewSet() const { return checkValidationSet(m_workFolder); }

    // Replaces the set with the checked new one. With `safetyCopies` as described above;
    // without, the files are moved in one by one and a failure leaves those moved before
    // it (the folder browser's path, which has no undo). The program's tables on the
    // directory must be closed.
    InstallResult install(const SetCheck& set, bool safetyCopies);

private:
    QString m_masterDir;
    QString m_workFolder;
    QString m_failure;
    int m_lockFd = -1;
};

struct Recovery {
    enum class Outcome {
        NothingToDo, // no restore died here
        Undone,      // a restore that died was undone: the old set is back
        UndoFailed,  // it could not be undone (fileName, status); the journal stays for next time
        Busy,        // a restore is running at another station
    };
    Outcome outcome = Outcome::NothingToDo;
    QString fileName;
    int status = 0;
};

// Undoes a restore that died in `masterDir` and removes what it left behind. The
// program's tables on the directory must be closed.
Recovery recoverInterruptedRestore(const QString& masterDir);

// The names a restore keeps in the master directory.
QString restoreJournalName();   // ".qvwrestore.journal"
QString restoreLockName();      // ".qvwrestore.lock"
QString restoreWorkPrefix();    // ".qvwrestore-"

} // namespace qvw::validation
