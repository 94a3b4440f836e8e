// Named system mutexes between the programs of one desktop session, as the entry program
// and its companion use "SingleInstanceProgramHMutex" to keep their start-ups apart.
// A mutex is a lock file <runtime>/mutex/<name> held with flock, so the kernel frees it
// the moment its holder dies; while held, the file names the holder's process id, which
// is how the next owner learns that the previous one ended without releasing it.
#pragma once

#include <QString>

namespace qvw {

// The outcomes of waiting, as the system's wait call reports them.
enum class WaitResult {
    Acquired,  // WAIT_OBJECT_0: the caller owns the mutex now
    Abandoned, // WAIT_ABANDONED: the caller owns it now; its last owner died holding it
    Timeout,   // WAIT_TIMEOUT: another process still owned it when the time ran out
    Failed,    // WAIT_FAILED: the mutex could not be opened or locked (errorString says why)
};

// One handle on a named mutex, created without initial ownership. Ownership counts
// recursively per handle, as a thread's does: each successful wait needs one release.
// Use a handle from one thread only.
class NamedMutex {
public:
    static constexpr int kInfinite = -1;

    // Creates the mutex or opens the existing one. Names are case sensitive; any
    // character is allowed (it is escaped in the file name).
    explicit NamedMutex(const QString& name);
    // Releases any ownership still held and closes the handle.
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }
    QString name() const { return m_name; }
    QString path() const { return m_path; }
    bool isOwned() const { return m_count > 0; }

    // Waits at most `timeoutMs` milliseconds of real time (kInfinite: no limit; 0: just
    // try). Another process's wait is what it waits for, so no injected clock applies.
    WaitResult wait(int timeoutMs);
    // Gives up one level of ownership; false when this handle does not own the mutex.
    bool release();

private:
    bool tryLock(bool* abandoned);

    QString m_name;
    QString m_path;
    QString m_error;
    int m_fd = -1;
    int m_count = 0;
};

// A private sub-folder of the runtime folder (mutexes, windows and their endpoints),
// made on first use. The runtime folder and the sub-folder must belong to this user
// and are narrowed to 0700, so no other user can plant a lock, a window entry or a
// socket in them. Empty, with `error` set, when that cannot be ensured.
QString privateRuntimeDir(const QString& subFolder, QString* error = nullptr);

} // namespace qvw
