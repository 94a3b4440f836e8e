// The tracking file's formats and its opening, creation and deletion.
//
// The "in use" lock is an open-file-description lock on one byte far from anything the
// record manager or SQLite locks (SQLite near 1 GiB, the record manager at 2^62 and just
// below). Openers hold it shared for as long as slot 99 is open; a deletion takes it
// exclusively without waiting, checks that the name still refers to the locked file and
// unlinks it under the lock. An opener that got its lock checks the same, so it never
// settles on a file that was deleted or replaced meanwhile.
//
// A descriptor of the tracking file is closed here only while this process has no
// record-manager connection on that file: closing any descriptor of a file drops the
// process's POSIX locks on it, SQLite's included.
#include "users/TrackingFile.h"

#include "platform/Abort.h"
#include "platform/FileNames.h"
#include "recman/RecordManager.h"
#include "recman/Status.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qvw::tracking {

namespace {

constexpr off_t kInUseByte = off_t(1) << 61;
// A deletion holds the exclusive lock only for an unlink; an opener waits that long.
constexpr int kSharedWaitMs = 2000;

// The "in use" lock this process holds while slot 99 has the file open.
int g_inUseFd = -1;

std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool lockByte(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kInUseByte;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool sameFile(int fd, const std::string& path)
{
    struct stat a {};
    struct stat b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool lockingUnsupported(int err) { return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP; }

enum class Lock { Held, Unsupported, Missing, Busy, Failed };

// Opens `path` and takes the "in use" byte, shared or exclusive. `fd` receives the
// descriptor when Held or Unsupported (a file system without such locks: the file is
// used without them).
Lock lockFile(const std::string& path, bool exclusive, int& fd, QString* error)
{
    const QDeadlineTimer deadline(exclusive ? 0 : kSharedWaitMs);
    for (;;) {
        fd = ::open(path.c_str(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return Lock::Missing;
            if (error)
                *error = systemText(errno);
            return Lock::Failed;
        }
        if (lockByte(fd, exclusive ? F_WRLCK : F_RDLCK)) {
            if (sameFile(fd, path))
                return Lock::Held;
            ::close(fd);
            fd = -1;
            if (::access(path.c_str(), F_OK) != 0)
                return Lock::Missing;
            continue; // replaced meanwhile: lock the file that has the name now
        }
        const int err = errno;
        if (lockingUnsupported(err))
            return Lock::Unsupported;
        ::close(fd);
        fd = -1;
        if (err != EAGAIN && err != EACCES) {
            if (error)
                *error = systemText(err);
            return Lock::Failed;
        }
        if (exclusive || deadline.hasExpired())
            return Lock::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void releaseInUse()
{
    if (g_inUseFd >= 0)
        ::close(g_inUseFd);
    g_inUseFd = -1;
}

// True when slot 99 holds the file at `path`.
bool slotHolds(const QString& path)
{
    if (!IsRecordFileOpen(kSlot))
        return false;
    const QFileInfo open(RecordFileName(kSlot));
    const QFileInfo asked(path);
    return open.absoluteFilePath() == asked.absoluteFilePath()
        || (open.exists() && open.canonicalFilePath() == asked.canonicalFilePath());
}

QByteArray pad(QByteArray text, int width, bool left)
{
    if (text.size() >= width)
        return text;
    const QByteArray blanks(width - text.size(), ' ');
    return left ? text + blanks : blanks + text;
}

} // namespace

QByteArray formatData(const char* format, const QStringList& args, int length)
{
    QByteArray out;
    qsizetype next = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += '%';
            continue;
        }
        const bool left = *p == '-';
        if (left)
            ++p;
        int width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            while (*p >= '0' && *p <= '9')
                precision = precision * 10 + (*p++ - '0');
        }
        if (*p != 's')
            break; // only text items are used; anything else ends the format
        QByteArray text = next < args.size() ? args[next++].toLatin1() : QByteArray();
        if (precision >= 0)
            text.truncate(precision);
        out += pad(text, width, left);
    }
    if (length >= 0) {
        out.truncate(length);
        out = pad(out, length, true);
    }
    return out;
}

QByteArray newHeader()
{
    return formatData(kNewHeaderFormat, {QString::fromLatin1(kHeaderId), QString::fromLatin1(kFirstCycle)});
}

QByteArray advancedHeader(long long cycle)
{
    return formatData(kAdvancedHeaderFormat,
                      {QString::fromLatin1(kHeaderId), QString::number(cycle), QStringLiteral(" ")});
}

QByteArray recordField(const QByteArray& record, int position, int length)
{
    QByteArray v = record.mid(position - 1, length);
    return pad(v, length, true);
}

QString recordId(const QByteArray& record) { return QString::fromLatin1(recordField(record, 5, 2)); }

bool isHeader(const QByteArray& record) { return recordField(record, 5, 2) == kHeaderId; }

QByteArray headerStamp(const QByteArray& record) { return recordField(record, 7, 8); }

std::optional<long long> readNumber(const QByteArray& field)
{
    const QByteArray t = field.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<long long> headerCycle(const QByteArray& record) { return readNumber(headerStamp(record)); }

std::optional<long long> stationStamp(const QByteArray& record) { return readNumber(recordField(record, 47, 8)); }

QString trackingFilePath(const QString& programDir) { return findNoCase(programDir, QString::fromLatin1(kFileName)); }

bool trackingFileExists(const QString& programDir) { return QFileInfo(trackingFilePath(programDir)).isFile(); }

std::vector<TKeySegment> keySegments()
{
    return {
        {.keyNumber = 0, .position = 1, .length = 4, .duplicates = false, .modifiable = false, .autoincrement = true},
        {.keyNumber = 1, .position = 5, .length = 2, .duplicates = false, .modifiable = false, .autoincrement = false},
        {.keyNumber = 2, .position = 7, .length = 40, .duplicates = true, .modifiable = true, .autoincrement = false},
    };
}

bool createTrackingFile(const QString& programDir, QString& errorText)
{
    const std::vector<TKeySegment> segments = keySegments();
    errorText.clear();
    // Never replaced: a file that exists by now belongs to a station that is using it.
    if (CreateRecordFile(trackingFilePath(programDir), kRecordLength, static_cast<int>(segments.size()), errorText,
                         true, segments))
        return true;
    if (trackingFileExists(programDir)) {
        errorText.clear();
        return true;
    }
    return false;
}

FileCondition examineTrackingFile(const QString& programDir, QString* error)
{
    const QString path = trackingFilePath(programDir);
    if (!QFileInfo::exists(path))
        return FileCondition::Missing;
    std::unique_ptr<recman::RecordFile> file;
    const int st = recman::engine().open(native(path), file);
    if (st == recman::FileNotFound)
        return FileCondition::Missing;
    if (st == recman::FileLocked || st == recman::IncompatibleMode)
        return FileCondition::Busy;
    if (st != recman::Ok || !file) {
        if (error)
            *error = QStringLiteral("Btrieve status ") + QString::number(st) + QStringLiteral(".\r") +
                     QString::fromLatin1(recman::statusText(st)) + QStringLiteral(".");
        return FileCondition::Damaged;
    }
    const int keys = file->keyCount();
    const int length = file->recordLength();
    if (length == kRecordLength && keys == static_cast<int>(keySegments().size()))
        return FileCondition::Usable;
    if (error)
        *error = QStringLiteral("The file holds records of ") + QString::number(length) + QStringLiteral(" bytes with ") +
                 QString::number(keys) + QStringLiteral(" keys; a tracking file holds records of ") +
                 QString::number(kRecordLength) + QStringLiteral(" bytes with 3 keys.");
    return FileCondition::Damaged;
}

bool trackingFileInUse(const QString& programDir)
{
    const QString path = trackingFilePath(programDir);
    if (slotHolds(path))
        return true;
    int fd = -1;
    const Lock lock = lockFile(native(path), true, fd, nullptr);
    if (fd >= 0)
        ::close(fd);
    return lock == Lock::Busy;
}

Replacement replaceTrackingFile(const QString& programDir, QString& error)
{
    error.clear();
    const QString path = trackingFilePath(programDir);
    if (slotHolds(path))
        return Replacement::InUse;
    if (!IsRecordFileOpen(kSlot))
        releaseInUse();
    // Under the exclusive "in use" lock no station can be opening the old file meanwhile;
    // the record manager itself refuses a file that any process has open.
    const std::string p = native(path);
    int fd = -1;
    const Lock lock = lockFile(p, true, fd, nullptr);
    if (lock == Lock::Busy)
        return Replacement::InUse;
    recman::FileDefinition def;
    def.recordLength = kRecordLength;
    for (const TKeySegment& k : keySegments())
        def.segments.push_back({.keyNumber = k.keyNumber, .position = k.position, .length = k.length,
                                .duplicates = k.duplicates, .modifiable = k.modifiable,
                                .autoincrement = k.autoincrement});
    const int st = recman::engine().create(p, def, false);
    if (fd >= 0)
        ::close(fd);
    if (st == recman::Ok)
        return Replacement::Replaced;
    if (st == recman::FileLocked)
        return Replacement::InUse;
    error = QString::fromLatin1(recman::statusText(st));
    return Replacement::Failed;
}

void openTrackingFile(const QString& programDir)
{
    const QString path = trackingFilePath(programDir);
    if (IsRecordFileOpen(kSlot)) {
        OpenRecordFile(kSlot, path); // raises "File already opened as number 99 ..."
        return;
    }
    releaseInUse(); // left over from a slot closed behind our back; no connection uses it
    int fd = -1;
    QString error;
    const Lock lock = lockFile(native(path), false, fd, &error);
    // Reported in the layer's words. A missing file is not handed to the layer: one
    // made meanwhile would be used without the "in use" lock.
    if (lock == Lock::Busy || lock == Lock::Missing) {
        const int status = lock == Lock::Busy ? recman::FileLocked : recman::FileNotFound;
        throw Abort(QStringLiteral("The file ") + path + QStringLiteral(" could not be opened.\r\rBtrieve status ") +
                    QString::number(status) + QStringLiteral(".\r") + QString::fromLatin1(recman::statusText(status)) +
                    QStringLiteral("."));
    }
    if (lock == Lock::Held || lock == Lock::Unsupported)
        g_inUseFd = fd;
    // An unreadable file: the layer's open reports it.
    try {
        OpenRecordFile(kSlot, path);
        SetRecordKey(kSlot, kStationKey);
    } catch (...) {
        if (IsRecordFileOpen(kSlot))
            CloseRecordFile(kSlot);
        releaseInUse();
        throw;
    }
}

void closeTrackingFile()
{
    try {
        if (IsRecordFileOpen(kSlot))
            CloseRecordFile(kSlot);
    } catch (const Abort&) {
        // closing at exit reports nothing
    }
    if (!IsRecordFileOpen(kSlot))
        releaseInUse();
}

bool trackingFileOpen() { return IsRecordFileOpen(kSlot); }

Removal deleteTrackingFile(const QString& programDir, QString* error)
{
    const QString path = trackingFilePath(programDir);
    if (!QFileInfo::exists(path))
        return Removal::Missing;
    if (slotHolds(path))
        return Removal::InUse;
    if (!IsRecordFileOpen(kSlot))
        releaseInUse();
    const std::string p = native(path);
    int fd = -1;
    const Lock lock = lockFile(p, true, fd, error);
    switch (lock) {
    case Lock::Missing:
        return Removal::Missing;
    case Lock::Busy:
        return Removal::InUse;
    case Lock::Failed:
        return Removal::Failed;
    case Lock::Held:
    case Lock::Unsupported:
        break;
    }
    // The record manager deletes it with whatever a crash left beside it, which would
    // otherwise be taken for the journal of the next file of that name.
    Removal result = Removal::Deleted;
    const int status = recman::engine().remove(p);
    if (status == recman::FileNotFound) {
        result = Removal::Missing;
    } else if (status == recman::FileLocked) {
        result = Removal::InUse;
    } else if (status != recman::Ok) {
        if (error)
            *error = QString::fromLatin1(recman::statusText(status));
        result = Removal::Failed;
    }
    ::close(fd);
    return result;
}

void makeCurrent(const QString& programDir)
{
    if (programDir.isEmpty())
        return;
    if (QFileInfo(QDir::currentPath()).canonicalFilePath() != QFileInfo(programDir).canonicalFilePath())
        QDir::setCurrent(programDir);
}

} // namespace qvw::tracking
