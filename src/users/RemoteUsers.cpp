// Reading the remote users file.
#include "users/RemoteUsers.h"

#include "platform/Abort.h"
#include "platform/FileNames.h"
#include "recman/RecordManager.h"
#include "shell/Settings.h"
#include "users/TrackingFile.h"
#include "data/BFilesU2.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <memory>

namespace qvw {

namespace {

// The users file shared by ReadUsersList, WriteUsersList, AppendUserName, CloseUsersFile and
// usersFileOpen; null while closed.
std::unique_ptr<recman::RecordFile> g_users;

// Key 1 is the workstation ID (positions 5-6), so reads and deletions go in ID order.
constexpr int kIdKey = 1;
// 2 ID bytes plus the 40 bytes of positions 7-46.
constexpr int kEntryLength = 42; // ID + positions 7-46

QString statusText(int status) { return QString::fromLatin1(recman::statusText(status)); }

// Shared by readFailed and WriteUsersList for IncompatibleMode.
const QString kTryLater = QStringLiteral("The file appears to be in use at another station.  Please try this ") +
                          QStringLiteral("operation again later.  If this problem persists, please contact NVX, Inc. for assistance.");

// Always throws. IncompatibleMode gets the "accessed by another user" wording; every other status
// gets the generic one.
[[noreturn]] void openFailed(int status)
{
    if (status == recman::IncompatibleMode)
        throw Abort(QStringLiteral("Unable to open WSUser file: ") + statusText(status) + QStringLiteral("\r\r") +
                    QStringLiteral("This file is currently being accessed by another user.  Please try this ") +
                    QStringLiteral("operation again later.  If unsuccessful ") + supportSuffix());
    throw Abort(QStringLiteral("Unable to open WSUsers file: ") + statusText(status) + QStringLiteral("\r") + supportSuffix());
}

[[noreturn]] void readFailed(int status)
{
    if (status == recman::IncompatibleMode)
        throw Abort(QStringLiteral("Unable to open WSUser file: ") + statusText(status) + QStringLiteral(".\r\r") + kTryLater);
    throw Abort(QStringLiteral("Unable to read records from WSUsers: \r") + statusText(status) + QStringLiteral("."));
}

// Skips the 4-byte record number and keeps 42 bytes. A short record is padded with blanks, so an
// entry always has 42 characters: a 30-byte record gives 26 bytes plus 16 blanks. Latin-1 maps
// each byte to one character, so the positions hold.
QString entryOf(const recman::Bytes& record)
{
    QByteArray bytes(record.data(), static_cast<qsizetype>(record.size()));
    bytes = bytes.mid(4, kEntryLength);
    bytes.append(QByteArray(kEntryLength - bytes.size(), ' '));
    return QString::fromLatin1(bytes);
}

} // namespace

RemoteUsersState& remoteUsers()
{
    // Built on first call and shared by the whole program.
    static RemoteUsersState state;
    return state;
}

QString ownWorkstationId(const QString& current)
{
    const RemoteUsersState& s = remoteUsers();
    // Falls back to `current` when OwnWorkstationId is empty, even while another batch is viewed.
    return s.ViewingOtherBatch && !s.OwnWorkstationId.isEmpty() ? s.OwnWorkstationId : current;
}

QString usersFilePath(const QString& programDir) { return findNoCase(programDir, QString::fromLatin1(kUsersFileName)); }

bool usersFileExists(const QString& programDir) { return QFileInfo(usersFilePath(programDir)).isFile(); }

void ReadUsersList(QStringList& list, const QString& programDir)
{
    // Declared outside the try so the std::exception handler can report the last status.
    int status = recman::Ok;
    try {
        if (!g_users) {
            std::unique_ptr<recman::RecordFile> file;
            status = recman::engine().open(QFile::encodeName(usersFilePath(programDir)).toStdString(), file);
            // The file reaches g_users only after a successful open, so a failed open leaves the
            // file closed.
            if (status != recman::Ok || !file)
                openFailed(status != recman::Ok ? status : int(recman::IoError));
            g_users = std::move(file);
        }
        recman::Bytes record;
        // Each entry is appended as it is read, so a failure partway keeps the earlier entries in
        // `list`.
        for (status = g_users->getFirst(kIdKey, record); status == recman::Ok; status = g_users->getNext(record))
            list << entryOf(record);
        if (status != recman::EndOfFile)
            readFailed(status);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception&) {
        throw Abort(QStringLiteral("Unknown error while attempting to create a user list:Btrieve Status ") +
                    QString::number(status) + QStringLiteral("  ") + statusText(status) + QStringLiteral(".") +
                    QStringLiteral("\r") + supportSuffix());
    }
}

void CloseUsersFile() { g_users.reset(); }

bool CreateUsersFile(const QString& programDir, QString& error)
{
    // An existing file returns true without touching `error`.
    if (usersFileExists(programDir))
        return true;
    const QString path = usersFilePath(programDir);
    // Another station creating it meanwhile (status 59) is as good.
    if (CreateRecordFile(path, kUsersRecordLength, 3, error, true, tracking::keySegments()))
        return true;
    // After a failed create, a file that exists now still counts as true, though `error` may hold
    // text.
    return usersFileExists(programDir);
}

// The result is always 42 bytes. For example, id "7" becomes " 7", a 50-character name keeps its
// first 39, and wall "XY" becomes "X".
QByteArray maintenanceRecordText(const UserRow& row)
{
    // printf's "%2s%39.39s%1s": right-aligned, the name cut to 39, the wall blank when empty.
    const QString id = row.id.left(2).rightJustified(2, QLatin1Char(' '));
    const QString name = row.name.left(39).rightJustified(39, QLatin1Char(' '));
    const QString wall = row.wall.isEmpty() ? QStringLiteral(" ") : row.wall.left(1);
    return (id + name + wall).toLatin1();
}

void WriteUsersList(const std::vector<UserRow>& rows)
{
    if (!g_users)
        throw Abort(QStringLiteral("Quorvel is unable to access the WSUsers file to make the changes you have requested: ")
                    + QStringLiteral("\rFile is not open!"));
    recman::RecordFile& file = *g_users;
    // Begun before any deletion, so deletions and insertions commit together.
    int status = file.beginTransaction();
    if (status != recman::Ok)
        throw Abort(QStringLiteral("Unable to remove old records from WsUsers in preparation for updating. \r")
                    + statusText(status) + QStringLiteral("."));
    // Whatever goes wrong below leaves the file as it was.
    struct Guard {
        recman::RecordFile& f;
        bool done = false;
        ~Guard()
        {
            if (!done)
                f.abortTransaction();
        }
    } guard{file};

    recman::Bytes record;
    // Repeatedly positions on the first record by ID and removes it. The loop ends with EndOfFile
    // once the file is empty, or with the status of a failed remove.
    while ((status = file.getFirst(kIdKey, record)) == recman::Ok) {
        if ((status = file.remove()) != recman::Ok)
            break;
    }
    recman::FileStat stat;
    // stat is read only after a clean end. Records still left are reported as Conflict.
    if (status == recman::EndOfFile)
        status = file.stat(stat);
    if (status != recman::Ok || stat.records != 0)
        throw Abort(QStringLiteral("Unable to remove old records from WsUsers in preparation for updating. \r")
                    + statusText(status != recman::Ok ? status : int(recman::Conflict)) + QStringLiteral("."));

    for (const UserRow& row : rows) {
        const QByteArray text = maintenanceRecordText(row);
        // Four zero bytes fill positions 1-4 ahead of the 42 bytes of text.
        recman::Bytes out(4, '\0');
        out.append(text.constData(), static_cast<std::size_t>(text.size()));
        status = file.insert(out);
        if (status == recman::IncompatibleMode)
            throw Abort(QStringLiteral("Unable to write to WSUser file: ") + statusText(status) + QStringLiteral(".\r\r")
                        + kTryLater);
        if (status != recman::Ok)
            throw Abort(QStringLiteral("Unable to write records to WSUsers: \r") + statusText(status) + QStringLiteral("."));
    }
    status = file.endTransaction();
    // A failed end leaves `done` false, so the guard aborts the transaction as the exception
    // leaves.
    guard.done = status == recman::Ok;
    if (status != recman::Ok)
        throw Abort(QStringLiteral("Unable to write records to WSUsers: \r") + statusText(status) + QStringLiteral("."));
}

// Entries with `ownId` are skipped. Names keep their stored padding.
QStringList otherUsersCaptions(const QStringList& list, const QString& ownId)
{
    QStringList captions;
    for (const QString& entry : list)
        if (entryId(entry) != ownId)
            captions << entryId(entry) + QStringLiteral("  ") + entryName(entry);
    return captions;
}

void AppendUserName(const QString& programDir, const QString& workstationId, const QString& name)
{
    const QString path = usersFilePath(programDir);
    if (!usersFileExists(programDir)) {
        // Created with the tracking file's keys; another station creating it meanwhile
        // (status 59) is as good.
        QString error;
        if (!CreateRecordFile(path, kUsersRecordLength, 3, error, true, tracking::keySegments()) &&
            !usersFileExists(programDir))
            throw Abort(QStringLiteral("Unable to create the WSUsers file: ") + error + QStringLiteral(".") +
                        supportSuffix());
    }
    std::unique_ptr<recman::RecordFile> own;
    // Uses the shared file when it is open. Otherwise `own` opens one that closes when the
    // function returns.
    recman::RecordFile* file = g_users.get();
    if (!file) {
        const int status = recman::engine().open(QFile::encodeName(path).toStdString(), own);
        if (status != recman::Ok || !own)
            openFailed(status != recman::Ok ? status : int(recman::IoError));
        file = own.get();
    }
    // Left-aligned: id "7" becomes "7 ", and the name is padded or cut to exactly 40.
    const QByteArray text = (workstationId.left(2).leftJustified(2, QLatin1Char(' ')) +
                             name.left(40).leftJustified(40, QLatin1Char(' ')))
                                .toLatin1();
    recman::Bytes record(4, '\0');
    record.append(text.constData(), static_cast<std::size_t>(text.size()));
    const int status = file->insert(record);
    if (status != recman::Ok)
        throw Abort(QStringLiteral("Unable to write records to WSUsers: \r") + statusText(status) + QStringLiteral("."));
}

bool usersFileOpen() { return g_users != nullptr; }

// Entry layout: ID in characters 0-1, name in 2-40, wall in 41, counting from zero.
QString entryId(const QString& entry) { return entry.left(2); }

QString entryName(const QString& entry) { return entry.mid(2, 39); }

QString entryEthicalWall(const QString& entry) { return entry.mid(41, 1); }

QString ownUserNameIn(const QStringList& list, const QString& id)
{
    QString name;
    // The loop does not stop at a match, so the last entry with the ID wins.
    for (const QString& entry : list)
        if (entryId(entry) == id)
            name = entryName(entry);
    return name;
}

QString ownEthicalWallIn(const QStringList& list, const QString& id)
{
    for (const QString& entry : list) {
        const QString wall = entryEthicalWall(entry);
        // Returns at the first match with a non-blank wall, so blank entries with the same ID are
        // passed over.
        if (entryId(entry) == id && !wall.trimmed().isEmpty())
            return wall;
    }
    return QString();
}

void LoadOwnUser(const QString& programDir, const QString& workstationId)
{
    QStringList list;
    try {
        ReadUsersList(list, programDir);
    } catch (const Abort&) {
        // The file is closed whether the read succeeds or fails. On failure the state is left
        // unchanged.
        CloseUsersFile();
        throw;
    }
    CloseUsersFile();
    remoteUsers().OwnUserName = ownUserNameIn(list, workstationId);
    remoteUsers().OwnEthicalWall = ownEthicalWallIn(list, workstationId);
}

} // namespace qvw
