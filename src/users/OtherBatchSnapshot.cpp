// Copying another workstation's batch for viewing; see OtherBatchSnapshot.h.
#include "users/OtherBatchSnapshot.h"

#include "data/RecordFileOps.h"
#include "platform/FileNames.h"
#include "recman/RecordManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace qvw {

namespace {

// Converts a Qt path to the byte string the record manager takes, using Qt's file-name encoding.
std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString statusText(int status) { return QString::fromLatin1(recman::statusText(status)); }

// One of the other station's files, opened for reading and held in a transaction.
struct Source {
    // Owned here, so the other station's file is closed when the Source goes out of scope.
    std::unique_ptr<recman::RecordFile> file;
    // Set only after beginTransaction succeeds, so the destructor never aborts a transaction that
    // was not begun.
    bool inTransaction = false;
    ~Source()
    {
        // Nothing is ever written: the transaction only kept writers out while reading.
        if (inTransaction)
            file->abortTransaction();
    }
};

// The isFile check makes a missing file report FileNotFound, whatever open would say. An Ok status
// with no file object counts as IoError. On any failure the caller still owns whatever `s` holds.
int openSource(const QString& path, Source& s)
{
    if (!QFileInfo(path).isFile())
        return recman::FileNotFound;
    if (const int st = recman::engine().open(native(path), s.file); st != recman::Ok || !s.file)
        return st != recman::Ok ? st : int(recman::IoError);
    if (const int st = s.file->beginTransaction(); st != recman::Ok)
        return st;
    s.inTransaction = true;
    return recman::Ok;
}

// Every record of `from`, in file order, into a new file `to` of the same definition.
int copyRecords(recman::RecordFile& from, const QString& to)
{
    // `out` is opened only after clone has made `to`. A failed insert returns early and leaves a
    // partial copy in the folder; take's fail path deletes it through discard.
    if (const int st = from.clone(native(to)); st != recman::Ok)
        return st;
    std::unique_ptr<recman::RecordFile> out;
    if (const int st = recman::engine().open(native(to), out); st != recman::Ok || !out)
        return st != recman::Ok ? st : int(recman::IoError);
    recman::Bytes record;
    // Walks along key 0. An empty file gives EndOfFile at once, which makes an empty copy and
    // returns Ok. Any other ending status is passed back.
    int st = from.getFirst(0, record);
    for (; st == recman::Ok; st = from.getNext(record))
        if (const int ins = out->insert(record); ins != recman::Ok)
            return ins;
    return st == recman::EndOfFile ? int(recman::Ok) : st;
}

} // namespace

// Copies never outlive the object.
OtherBatchSnapshot::~OtherBatchSnapshot() { discard(); }

bool OtherBatchSnapshot::take(const QString& dataDir, const QString& workstationId, QString& error)
{
    // Drops any earlier copy first, so a failed take leaves nothing behind.
    discard();
    const QString batchName = QStringLiteral("Trin") + workstationId + QStringLiteral(".rm");
    const QString descName = QStringLiteral("Desc") + workstationId + QStringLiteral(".rm");
    // Lock-type statuses mean the other station is writing, so the message asks for a retry. Other
    // statuses show the record manager's text. Returns false so each step can end with `return
    // fail(st)`.
    const auto fail = [&](int status) {
        if (status == recman::FileLocked || status == recman::RecordLocked || status == recman::IncompatibleMode)
            error = QStringLiteral("The batch for workstation ") + workstationId
                    + QStringLiteral(" is being changed at its station right now.  Please try again in a moment.");
        else
            error = QStringLiteral("Unable to read the batch for workstation ") + workstationId + QStringLiteral(":\r\r")
                    + statusText(status) + QStringLiteral(".");
        discard();
        return false;
    };

    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/qvw-view-XXXXXX"));
    if (!folder.isValid())
        return fail(recman::IoError);
    // The folder must outlive the local QTemporaryDir. It is recorded in m_folder before any
    // source is opened, so fail's discard removes it.
    folder.setAutoRemove(false);
    m_folder = folder.path();

    // Both sources keep their transactions until take returns, so both copies are read while both
    // files are held. They are destroyed in reverse order, desc first.
    Source batch;
    Source desc;
    if (const int st = openSource(findNoCase(dataDir, batchName), batch); st != recman::Ok)
        return fail(st);
    if (const int st = openSource(findNoCase(dataDir, descName), desc); st != recman::Ok)
        return fail(st);
    const QString batchCopy = m_folder + QLatin1Char('/') + batchName;
    const QString descCopy = m_folder + QLatin1Char('/') + descName;
    if (const int st = copyRecords(*batch.file, batchCopy); st != recman::Ok)
        return fail(st);
    if (const int st = copyRecords(*desc.file, descCopy); st != recman::Ok)
        return fail(st);
    // Set only after both copies succeed, so batchPath and descPath stay empty on failure.
    m_batch = batchCopy;
    m_desc = descCopy;
    return true;
}

void OtherBatchSnapshot::discard()
{
    // An empty folder means nothing was taken, so repeated calls and the destructor's call do
    // nothing.
    if (m_folder.isEmpty())
        return;
    const QDir dir(m_folder);
    // Each file goes through deleteRecordFile. The result of rmdir is ignored; it fails if
    // anything is left in the folder.
    for (const QString& name : dir.entryList(QDir::Files))
        deleteRecordFile(dir.filePath(name));
    QDir().rmdir(m_folder);
    m_folder.clear();
    m_batch.clear();
    m_desc.clear();
}

} // namespace qvw
