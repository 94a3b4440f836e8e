// Record locks and transaction marks between RecordFiles and between processes.
#include "recman/FileLocks.h"

#include "recman/Status.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qvw::recman {

namespace {

// Far above SQLite's lock bytes (around 1 GiB) and below the largest offset.
constexpr std::int64_t kLockBase = std::int64_t(1) << 62;
constexpr std::int64_t kTransactionByte = kLockBase - 1;
constexpr std::int64_t kOpenByte = kLockBase - 2;

using InodeKey = std::pair<dev_t, ino_t>;

// A lock request on the one byte at `offset`.
struct flock byteRange(short type, std::int64_t offset)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    return fl;
}

struct Registry {
    std::mutex mutex;
    std::map<InodeKey, std::weak_ptr<FileLocks>> files;
};

Registry& registry()
{
    static Registry* r = new Registry; // outlives every RecordFile, even static ones
    return *r;
}

} // namespace

FileLocks::FileLocks(dev_t dev, ino_t ino, int fd, bool writable)
    : m_dev(dev), m_ino(ino), m_fd(fd), m_writable(writable)
{
}

FileLocks::~FileLocks()
{
    {
        Registry& r = registry();
        std::lock_guard guard(r.mutex);
        auto it = r.files.find({m_dev, m_ino});
        if (it != r.files.end() && it->second.expired())
            r.files.erase(it);
    }
    ::close(m_fd);
    for (int fd : m_spareFds)
        ::close(fd);
}

std::shared_ptr<FileLocks> FileLocks::attach(const std::string& path, int& status)
{
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    // A file operation may delete or replace the file between our open and our lock: the
    // lock is then on a file that no longer has the name, and the name is tried again.
    for (int attempt = 0;; ++attempt) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            status = statusFromErrno(errno);
            return nullptr;
        }
        status = Ok;
        if (auto it = r.files.find({st.st_dev, st.st_ino}); it != r.files.end()) {
            if (auto shared = it->second.lock())
                return shared;
        }
        if (!S_ISREG(st.st_mode)) {
            status = NotARecordFile;
            return nullptr;
        }
        bool writable = true;
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            writable = false;
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd < 0) {
            status = statusFromErrno(errno);
            return nullptr;
        }
        if (::fstat(fd, &st) != 0) {
            status = statusFromErrno(errno);
            ::close(fd); // no connection of ours is on an inode we could not even stat
            return nullptr;
        }
        // The path may have been replaced since the stat above; the descriptor decides.
        // Closing it could drop SQLite's locks on that inode, so a surplus one is kept.
        if (auto it = r.files.find({st.st_dev, st.st_ino}); it != r.files.end()) {
            if (auto shared = it->second.lock()) {
                std::lock_guard inner(shared->m_mutex);
                shared->m_spareFds.push_back(fd);
                return shared;
            }
        }
        struct flock mark = byteRange(F_RDLCK, kOpenByte);
        // Shared by all openers; a file operation holding the file exclusively refuses
        // us. No connection of ours is on this inode yet, so closing the descriptor drops
        // nothing.
        if (::fcntl(fd, F_OFD_SETLK, &mark) != 0) {
            const int err = errno;
            ::close(fd);
            status = err == EAGAIN || err == EACCES ? FileLocked : statusFromErrno(err);
            return nullptr;
        }
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            std::shared_ptr<FileLocks> created(new FileLocks(st.st_dev, st.st_ino, fd, writable));
            r.files[{st.st_dev, st.st_ino}] = created;
            return created;
        }
        ::close(fd);
        if (attempt == 3) {
            status = FileLocked; // the name keeps changing under us
            return nullptr;
        }
    }
}

bool FileLocks::openInProcess(const std::string& path)
{
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    auto it = r.files.find({st.st_dev, st.st_ino});
    return it != r.files.end() && !it->second.expired();
}

bool FileLocks::openAnywhere(const std::string& path)
{
    if (openInProcess(path))
        return true;
    // Nothing of ours has the file open, so closing this descriptor drops no lock.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe = byteRange(F_WRLCK, kOpenByte);
    const bool inUse = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return inUse;
}

FileHold::~FileHold() { release(); }

void FileHold::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // the OFD lock goes with its descriptor
    m_fd = -1;
    m_writable = false;
}

int FileHold::acquire(const std::string& path)
{
    release();
    // A RecordFile of ours shares its descriptor's locks with nothing we could test, and
    // closing a descriptor of ours here would drop SQLite's locks on the file.
    if (FileLocks::openInProcess(path))
        return FileLocked;
    bool writable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0)
        return statusFromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotARecordFile;
    }
    struct flock hold = byteRange(writable ? F_WRLCK : F_RDLCK, kOpenByte);
    // A read-only descriptor takes a shared lock: it keeps other holds out but cannot
    // keep readers from opening, which copying a file we cannot write does not need.
    if (!writable) {
        struct flock probe = hold;
        probe.l_type = F_WRLCK;
        if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
            ::close(fd);
            return FileLocked;
        }
    }
    if (::fcntl(fd, F_OFD_SETLK, &hold) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EAGAIN || err == EACCES ? FileLocked : statusFromErrno(err);
    }
    m_fd = fd;
    m_writable = writable;
    return Ok;
}

bool FileLocks::readStart(void* buffer, std::size_t length, std::uint64_t& fileSize)
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return false;
    fileSize = static_cast<std::uint64_t>(st.st_size);
    return ::pread(m_fd, buffer, length, 0) == static_cast<ssize_t>(length);
}

bool FileLocks::tryLockByte(std::int64_t offset)
{
    // A read-only descriptor can only take shared locks, which do not exclude each other;
    // probing first keeps the exclusion as far as such a file allows.
    if (!m_writable && byteLockedElsewhere(offset))
        return false;
    struct flock fl = byteRange(m_writable ? F_WRLCK : F_RDLCK, offset);
    return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
}

void FileLocks::unlockByte(std::int64_t offset)
{
    struct flock fl = byteRange(F_UNLCK, offset);
    ::fcntl(m_fd, F_OFD_SETLK, &fl);
}

bool FileLocks::byteLockedElsewhere(std::int64_t offset) const
{
    // Our own descriptor's locks never conflict with a probe through it, so this sees
    // other processes only.
    struct flock fl = byteRange(F_WRLCK, offset);
    if (::fcntl(m_fd, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

int FileLocks::lockRecord(std::int64_t seq, const void* owner, bool& acquired)
{
    std::lock_guard guard(m_mutex);
    acquired = false;
    if (auto it = m_recordOwners.find(seq); it != m_recordOwners.end())
        return it->second == owner ? Ok : RecordLocked;
    if (!tryLockByte(kLockBase + seq))
        return RecordLocked;
    m_recordOwners.emplace(seq, owner);
    acquired = true;
    return Ok;
}

void FileLocks::unlockRecord(std::int64_t seq, const void* owner)
{
    std::lock_guard guard(m_mutex);
    auto it = m_recordOwners.find(seq);
    if (it == m_recordOwners.end() || it->second != owner)
        return;
    m_recordOwners.erase(it);
    unlockByte(kLockBase + seq);
}

bool FileLocks::lockedByOther(std::int64_t seq, const void* owner) const
{
    std::lock_guard guard(m_mutex);
    if (auto it = m_recordOwners.find(seq); it != m_recordOwners.end())
        return it->second != owner;
    return byteLockedElsewhere(kLockBase + seq);
}

int FileLocks::markTransaction(const void* owner)
{
    std::lock_guard guard(m_mutex);
    if (m_transactionOwner != nullptr)
        return m_transactionOwner == owner ? Ok : FileLocked;
    if (!tryLockByte(kTransactionByte))
        return FileLocked;
    m_transactionOwner = owner;
    return Ok;
}

void FileLocks::unmarkTransaction(const void* owner)
{
    std::lock_guard guard(m_mutex);
    if (m_transactionOwner != owner)
        return;
    m_transactionOwner = nullptr;
    unlockByte(kTransactionByte);
}

bool FileLocks::transactionByOther(const void* owner) const
{
    std::lock_guard guard(m_mutex);
    if (m_transactionOwner != nullptr)
        return m_transactionOwner != owner;
    return byteLockedElsewhere(kTransactionByte);
}

} // namespace qvw::recman
