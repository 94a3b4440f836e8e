// Restoring a validation file set with safety copies, a journal and an undo; see
// RestoreSession.h.
#include "validation/RestoreSession.h"

#include "data/RecordFileOps.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "recman/RecordManager.h"
#include "recman/Status.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qvw::validation {

namespace {

// First line of every journal; readJournal refuses any file that does not start with it.
const QByteArray kJournalHeader = QByteArrayLiteral("qvw restore journal 1\n");

// The path in the local file-name encoding for the POSIX calls.
std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// g_ops is the operation set in use; setRestoreFileOps swaps it, and null puts back g_realOps.
RestoreFileOps g_realOps;
RestoreFileOps* g_ops = &g_realOps;

// An fsync on the folder makes a rename or unlink in it durable. A folder that cannot be opened is
// skipped silently.
void syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Takes the directory's restore lock without waiting: the descriptor holding it, -1 when
// another process holds it (busy) or -2 when it cannot be made (errno set).
int takeLock(const QString& masterDir)
{
    // O_NOFOLLOW keeps the lock from being taken through a symbolic link at the lock's name.
    const std::string path = native(joinPath(masterDir, restoreLockName()));
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = createSharedFile(path);
        // EEXIST means another process made the file in the meantime, so it is opened as it now
        // is.
        if (fd < 0 && errno == EEXIST)
            fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    }
    // Without write access the file is opened read-only; flock needs no write access.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -2;
    // LOCK_NB makes the call fail at once instead of waiting; EWOULDBLOCK is the busy case.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved across close so the caller's strerror reports the flock error.
        const int err = errno;
        ::close(fd);
        errno = err;
        return err == EWOULDBLOCK ? -1 : -2;
    }
    return fd;
}

// Sets fd to -1, so a second release, as in the destructor after a failed start, does nothing.
void releaseLock(int& fd)
{
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    fd = -1;
}

// Removes a work folder: its files through the record manager (they may have been opened
// as record files by the check), anything else as it is.
void removeWorkFolder(const QString& folder)
{
    QDir dir(folder);
    // Hidden and system entries are listed too, so nothing left by the unzip is missed.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (e.isFile() && !e.isSymLink()) {
            // When the record manager cannot delete the file, it is removed as a plain file.
            if (deleteRecordFile(e.filePath()) != recman::Ok)
                QFile::remove(e.filePath());
        } else if (e.isDir() && !e.isSymLink()) {
            QDir(e.filePath()).removeRecursively();
        } else {
            // Symbolic links and other entries are removed as they are, never followed.
            QFile::remove(e.filePath());
        }
    }
    // rmdir removes only an empty folder; if an entry could not be removed, the folder stays and
    // the failure is ignored.
    QDir().rmdir(folder);
}

// Work folders and a journal temporary left by restores that died (under the lock).
void removeLeftovers(const QString& masterDir)
{
    // Only folders with the work prefix, with symbolic links skipped. The journal itself is left
    // alone, since an undo still needs it.
    const QFileInfoList entries = QDir(masterDir).entryInfoList(
        {restoreWorkPrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries)
        if (!e.isSymLink())
            removeWorkFolder(e.filePath());
    QFile::remove(joinPath(masterDir, restoreJournalName() + QStringLiteral(".new")));
}

// A journal, a journal temporary or any work folder means a restore did not finish.
bool hasLeftovers(const QString& masterDir)
{
    if (QFileInfo::exists(joinPath(masterDir, restoreJournalName())))
        return true;
    if (QFileInfo::exists(joinPath(masterDir, restoreJournalName() + QStringLiteral(".new"))))
        return true;
    return !QDir(masterDir)
                .entryList({restoreWorkPrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty();
}

struct JournalEntry {
    QString target; // file name in the master directory
    QString safety; // its safety copy's name
};

// One "target<tab>safety" line per file after the header, e.g. "YClient.LF\tYClient.sav\n".
QByteArray journalText(const std::vector<JournalEntry>& entries)
{
    QByteArray text = kJournalHeader;
    for (const JournalEntry& e : entries)
        text += e.target.toUtf8() + '\t' + e.safety.toUtf8() + '\n';
    return text;
}

// The journal's entries; false when it cannot be read or is not one of ours.
bool readJournal(const QString& path, std::vector<JournalEntry>& entries)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = f.readAll();
    if (!text.startsWith(kJournalHeader))
        return false;
    // The final newline leaves an empty last piece, which is skipped.
    const QList<QByteArray> lines = text.mid(kJournalHeader.size()).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('\t');
        // A name holding a tab gives more than two parts, and the whole journal is refused.
        if (parts.size() != 2)
            return false;
        JournalEntry e{QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1])};
        // Plain names of the directory only.
        for (const QString& name : {e.target, e.safety})
            if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..")
                || name == QLatin1String("."))
                return false;
        entries.push_back(e);
    }
    // A journal with no entries counts as unreadable.
    return !entries.empty();
}

// An undo's result: whether it worked and, if not, the file and status that stopped it.
struct Undo {
    bool ok = true;
    QString fileName;
    int status = 0;
};

// Copies every safety copy named in the journal back over its file, then removes the
// journal. The first failure stops it and keeps the journal.
Undo undoFromJournal(const QString& masterDir)
{
    const QString journal = joinPath(masterDir, restoreJournalName());
    std::vector<JournalEntry> entries;
    // An unreadable journal is reported as an IoError on the journal's name.
    if (!readJournal(journal, entries))
        return {false, restoreJournalName(), recman::IoError};
    for (const JournalEntry& e : entries) {
        const QString safety = joinPath(masterDir, e.safety);
        // A missing safety copy stops the undo with FileNotFound, and files copied back before it
        // stay copied.
        if (!QFileInfo(safety).isFile())
            return {false, e.safety, recman::FileNotFound};
        if (const int st = restoreFileOps().copy(safety, joinPath(masterDir, e.target)); st != recman::Ok)
            return {false, e.target, st};
    }
    // The journal goes only after every copy has succeeded, so a failed undo can be run again
    // later.
    if (const int st = restoreFileOps().removeJournal(journal); st != recman::Ok)
        return {false, restoreJournalName(), st};
    return {};
}

// The keys the lookup lists need of each file of the set, in set order: the code table
// is read along index 3, the case lists need six keys, client and employee four.
constexpr int kMinimumKeys[] = {4, 6, 4, 4, 1, 1};

} // namespace

// Each name starts with a dot, which hides it in folder listings.
QString restoreJournalName() { return QStringLiteral(".qvwrestore.journal"); }
QString restoreLockName() { return QStringLiteral(".qvwrestore.lock"); }
QString restoreWorkPrefix() { return QStringLiteral(".qvwrestore-"); }

// The order matters: kMinimumKeys, checkValidationSet's files and install's targets are all
// indexed in it.
QStringList restoreFileSet()
{
    return {QStringLiteral("YClient.LF"), QStringLiteral("YCase.LF"), QStringLiteral("YTable.LF"),
            QStringLiteral("YEmpl.LF"),   QStringLiteral("YEmrt.LF"), QStringLiteral("YGrate.LF")};
}

QString safetyCopyName(const QString& fileName)
{
    // dot > 0, so a leading dot is not an extension: "YClient.LF" gives "YClient.sav", ".x" gives
    // ".x.sav", "abc" gives "abc.sav".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? fileName.left(dot) : fileName) + QStringLiteral(".sav");
}

int RestoreFileOps::copy(const QString& from, const QString& to) { return copyRecordFile(from, to, true); }

int RestoreFileOps::move(const QString& from, const QString& to) { return moveRecordFile(from, to, true); }

int RestoreFileOps::remove(const QString& path) { return deleteRecordFile(path); }

// Written to a temporary, synced, closed and renamed over `path`, so the journal is either whole
// or absent. Any stale temporary is unlinked first.
int RestoreFileOps::writeJournal(const QString& path, const QByteArray& contents)
{
    const QString temp = path + QStringLiteral(".new");
    const std::string tempPath = native(temp);
    ::unlink(tempPath.c_str());
    const int fd = createSharedFile(tempPath);
    if (fd < 0)
        return recman::statusFromErrno(errno);
    const char* data = contents.constData();
    std::size_t left = static_cast<std::size_t>(contents.size());
    int err = 0;
    while (left > 0 && err == 0) {
        // Short writes move on through the buffer, and EINTR retries the write.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno != EINTR)
            err = errno;
        if (n > 0) {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(tempPath.c_str(), native(path).c_str()) != 0)
        err = errno;
    // On any failure the temporary is removed and `path` is left as it was.
    if (err != 0) {
        ::unlink(tempPath.c_str());
        return recman::statusFromErrno(err);
    }
    syncFolder(QFileInfo(path).path());
    return recman::Ok;
}

int RestoreFileOps::removeJournal(const QString& path)
{
    // A journal that is already gone counts as removed.
    if (::unlink(native(path).c_str()) != 0 && errno != ENOENT)
        return recman::statusFromErrno(errno);
    syncFolder(QFileInfo(path).path());
    return recman::Ok;
}

RestoreFileOps& restoreFileOps() { return *g_ops; }

void setRestoreFileOps(RestoreFileOps* ops) { g_ops = ops ? ops : &g_realOps; }

SetCheck checkValidationSet(const QString& dir)
{
    SetCheck check;
    const QStringList names = restoreFileSet();
    for (const QString& name : names) {
        const QString path = findNoCase(dir, name);
        if (!QFileInfo(path).isFile()) {
            check.problem = SetCheck::Problem::MissingFiles;
            check.fileName = name;
            check.files.clear();
            return check;
        }
        check.files << path;
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The opened file is released at the end of each pass.
        std::unique_ptr<recman::RecordFile> file;
        const int st = recman::engine().open(native(check.files[i]), file);
        if (st != recman::Ok || !file || file->keyCount() < kMinimumKeys[i]) {
            check.problem = SetCheck::Problem::NotAValidationFile;
            check.fileName = QFileInfo(check.files[i]).fileName();
            check.status = st;
            check.files.clear();
            return check;
        }
    }
    return check;
}

RestoreSession::RestoreSession(QString masterDir) : m_masterDir(std::move(masterDir)) {}

// Runs on every exit after start, so the work folder and the lock never outlive the session.
RestoreSession::~RestoreSession()
{
    if (!m_workFolder.isEmpty())
        removeWorkFolder(m_workFolder);
    releaseLock(m_lockFd);
}

// The order is lock, then removing leftovers under the lock, then a new work folder. mkdtemp
// replaces the XXXXXX with a unique name.
RestoreSession::Start RestoreSession::start()
{
    const int fd = takeLock(m_masterDir);
    if (fd == -1)
        return Start::Busy;
    if (fd < 0) {
        // errno still holds the open or flock error, as takeLock restores it.
        m_failure = QString::fromLocal8Bit(std::strerror(errno));
        return Start::Failed;
    }
    m_lockFd = fd;
    removeLeftovers(m_masterDir);
    QByteArray pattern = QFile::encodeName(joinPath(m_masterDir, restoreWorkPrefix() + QStringLiteral("XXXXXX")));
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_failure = QString::fromLocal8Bit(std::strerror(errno));
        releaseLock(m_lockFd);
        return Start::Failed;
    }
    m_workFolder = QFile::decodeName(pattern);
    return Start::Ready;
}

InstallResult RestoreSession::install(const SetCheck& set, bool safetyCopies)
{
    using Outcome = InstallResult::Outcome;
    // A journal left here means an earlier install was cut short. It is undone first, so its
    // safety copies are not overwritten by copies of half-replaced files.
    if (QFileInfo::exists(joinPath(m_masterDir, restoreJournalName()))) {
        const Undo earlier = undoFromJournal(m_masterDir);
        if (!earlier.ok)
            return {Outcome::EarlierNotUndone, earlier.fileName, earlier.status};
    }
    const QStringList names = restoreFileSet();
    QStringList targets;
    for (const QString& name : names)
        targets << findNoCase(m_masterDir, name); // an existing file keeps its spelling
    RestoreFileOps& ops = restoreFileOps();

    const QString journal = joinPath(m_masterDir, restoreJournalName());
    if (safetyCopies) {
        std::vector<JournalEntry> entries;
        for (qsizetype i = 0; i < targets.size(); ++i) {
            const QString targetName = QFileInfo(targets[i]).fileName();
            // Found with any case, so an existing ".SAV" copy is reused under its own spelling.
            const QString safety = findNoCase(m_masterDir, safetyCopyName(targetName));
            // A failure here comes before the journal exists and before any file is replaced, so
            // nothing needs undoing.
            if (const int st = ops.copy(targets[i], safety); st != recman::Ok)
                return {Outcome::SafetyCopyFailed, targetName, st};
            entries.push_back({targetName, QFileInfo(safety).fileName()});
        }
        // From here on an interruption is undone from the safety copies.
        if (const int st = ops.writeJournal(journal, journalText(entries)); st != recman::Ok)
            return {Outcome::ReplaceFailed, restoreJournalName(), st};
    }
    // With safety copies, a failure undoes everything from the journal; the outcome tells whether
    // that undo worked.
    auto failed = [&](const QString& fileName, int status) -> InstallResult {
        if (!safetyCopies)
            return {Outcome::ReplaceFailed, fileName, status};
        const Undo undo = undoFromJournal(m_masterDir);
        return {undo.ok ? Outcome::ReplaceFailed : Outcome::UndoFailed, fileName, status};
    };
    // `set` must come from a check with no problem: its files are indexed in set order, the same
    // order as targets.
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (const int st = ops.move(set.files[i], targets[i]); st != recman::Ok)
            return failed(QFileInfo(targets[i]).fileName(), st);
    // Removing the journal is the step that makes the new set final; if it fails, the files are
    // put back even though all of them were moved.
    if (safetyCopies)
        if (const int st = ops.removeJournal(journal); st != recman::Ok)
            return failed(restoreJournalName(), st);
    return {};
}

Recovery recoverInterruptedRestore(const QString& masterDir)
{
    // Most starts find nothing: the lock file is not even made then.
    if (masterDir.isEmpty() || !QFileInfo(masterDir).isDir() || !hasLeftovers(masterDir))
        return {};
    // Busy means a restore in another process holds the lock, so its leftovers are not touched.
    int fd = takeLock(masterDir);
    if (fd == -1)
        return {Recovery::Outcome::Busy, QString(), 0};
    // A lock that cannot be made is reported as UndoFailed on the lock's name.
    if (fd < 0)
        return {Recovery::Outcome::UndoFailed, restoreLockName(), recman::statusFromErrno(errno)};
    Recovery result;
    // The leftovers go first; the journal stays for the undo below.
    removeLeftovers(masterDir);
    // With no journal, only work folders were left, and the result stays default-constructed.
    if (QFileInfo::exists(joinPath(masterDir, restoreJournalName()))) {
        const Undo undo = undoFromJournal(masterDir);
        result = undo.ok ? Recovery{Recovery::Outcome::Undone, QString(), 0}
                         : Recovery{Recovery::Outcome::UndoFailed, undo.fileName, undo.status};
    }
    releaseLock(fd);
    return result;
}

} // namespace qvw::validation
