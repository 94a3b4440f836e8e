// Lock-file mutexes: flock gives the ownership, the file's text the holder's pid (empty
// when released properly).
#include "platform/NamedMutex.h"

#include "platform/Environment.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qvw {

namespace {

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// A folder we may trust: a real folder (not a link, unless `followLinks` for the root,
// whose owner is checked after following) owned by us, narrowed to 0700.
bool makePrivate(const QString& path, bool followLinks, QString* error)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    const int rc = followLinks ? ::stat(p.constData(), &st) : ::lstat(p.constData(), &st);
    if (rc != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, systemError(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (error)
            *error = QStringLiteral("%1 is not a folder.").arg(path);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        if (error)
            *error = QStringLiteral("%1 belongs to another user.").arg(path);
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, systemError(errno));
        return false;
    }
    return true;
}

} // namespace

QString privateRuntimeDir(const QString& subFolder, QString* error)
{
    const QString root = env::runtimeDir();
    if (!makePrivate(root, true, error))
        return QString();
    const QString dir = joinPath(root, subFolder);
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(dir, systemError(errno));
        return QString();
    }
    if (!makePrivate(dir, false, error))
        return QString();
    return dir;
}

NamedMutex::NamedMutex(const QString& name) : m_name(name)
{
    if (name.isEmpty()) {
        m_error = QStringLiteral("A mutex needs a name.");
        return;
    }
    const QString dir = privateRuntimeDir(QStringLiteral("mutex"), &m_error);
    if (dir.isEmpty())
        return;
    // Escaped so that "/" or ".." in a name can never leave the mutex folder.
    const QString file = QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArray(), QByteArrayLiteral(".~")));
    m_path = joinPath(dir, file);
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        m_error = QStringLiteral("%1: %2").arg(m_path, systemError(errno));
}

NamedMutex::~NamedMutex()
{
    if (m_count > 0) {
        m_count = 1;
        release();
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

bool NamedMutex::tryLock(bool* abandoned)
{
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            m_error = QStringLiteral("%1: %2").arg(m_path, systemError(errno));
        return false;
    }
    // A pid left in the file means its owner never released the mutex.
    char buf[32];
    const ssize_t n = ::pread(m_fd, buf, sizeof buf, 0);
    *abandoned = n > 0;
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid()));
    // Should this fail, only the "abandoned" report is lost; the ownership stands.
    [[maybe_unused]] const bool stamped =
        ::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, pid.constData(), static_cast<size_t>(pid.size()), 0) > 0;
    return true;
}

WaitResult NamedMutex::wait(int timeoutMs)
{
    if (m_fd < 0)
        return WaitResult::Failed;
    if (m_count > 0) {
        ++m_count;
        return WaitResult::Acquired;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto step = std::chrono::milliseconds(1);
    m_error.clear();
    for (;;) {
        bool abandoned = false;
        if (tryLock(&abandoned)) {
            m_count = 1;
            return abandoned ? WaitResult::Abandoned : WaitResult::Acquired;
        }
        if (!m_error.isEmpty())
            return WaitResult::Failed;
        auto left = std::chrono::milliseconds::max();
        if (timeoutMs != kInfinite) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            left = std::chrono::milliseconds(timeoutMs) - spent;
            if (left <= std::chrono::milliseconds(0))
                return WaitResult::Timeout;
        }
        // Short naps, so a release is noticed within about 10 ms.
        std::this_thread::sleep_for(std::min(step, left));
        step = std::min(step * 2, std::chrono::milliseconds(10));
    }
}

bool NamedMutex::release()
{
    if (m_count <= 0)
        return false;
    if (--m_count > 0)
        return true;
    // Emptied first: an owner killed between the two calls has still released cleanly.
    // Should emptying fail, the lock goes all the same and the next owner reads "abandoned".
    [[maybe_unused]] const bool emptied = ::ftruncate(m_fd, 0) == 0;
    ::flock(m_fd, LOCK_UN);
    return true;
}

} // namespace qvw
