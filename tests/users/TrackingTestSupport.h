// Helpers of the tracking tests: a snapshot of the tracking file, stations on separate
// "machines" (each its own runtime folder, so its own desktop session with its own
// windows, messages and start-up mutex) sharing one program folder, and a program folder
// holding a copy of the real companion executable.
#pragma once

#include "TestSupport.h"
#include "../platform/PeerProcess.h"

#include "data/BFilesU2.h"
#include "platform/Abort.h"
#include "users/TrackingFile.h"
#include "users/TrackingMessages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <map>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qvw::test {

// The tracking file as one look sees it.
struct TrackingSnapshot {
    bool exists = false;                   // the file could be opened
    int headers = 0;                       // records with key "!!"
    std::optional<long long> cycle;        // the header's cycle
    std::map<QString, QByteArray> records; // station ID -> its 54 bytes
    int unreadable = 0;                    // station records whose stamp is no number

    std::optional<long long> stamp(const QString& id) const
    {
        const auto it = records.find(id);
        if (it == records.end())
            return std::nullopt;
        return tracking::stationStamp(it->second);
    }
    bool has(const QString& id) const { return records.count(id) != 0; }
};

// Reads the whole file through slot 99 (so the reader counts as a user of the file while
// it looks) and closes it again. When this process has slot 99 open already (a companion
// under test in this process), it reads through slot 98 beside it.
inline TrackingSnapshot readTracking(const QString& programDir)
{
    TrackingSnapshot s;
    const bool beside = tracking::trackingFileOpen();
    const int slot = beside ? 98 : tracking::kSlot;
    try {
        if (beside) {
            OpenRecordFile(slot, tracking::trackingFilePath(programDir));
            SetRecordKey(slot, tracking::kStationKey);
        } else {
            tracking::openTrackingFile(programDir);
        }
    } catch (const Abort&) {
        return s;
    }
    s.exists = true;
    try {
        TDynCharArr record;
        bool atEnd = false;
        for (ReadFirstRecord(slot, record, atEnd); !atEnd; ReadNextRecord(slot, record, atEnd)) {
            if (tracking::isHeader(record)) {
                ++s.headers;
                s.cycle = tracking::headerCycle(record);
            } else {
                s.records[tracking::recordId(record)] = record;
                if (!tracking::stationStamp(record))
                    ++s.unreadable;
            }
        }
    } catch (const Abort&) {
        s.exists = false;
    }
    if (beside)
        CloseRecordFile(slot);
    else
        tracking::closeTrackingFile();
    return s;
}

// The 54-byte record of a station, built independently of the code under test.
inline QByteArray stationBytes(const QByteArray& id, const QByteArray& name40, const QByteArray& stamp8)
{
    return id + name40 + stamp8;
}

// Points QVW_RUNTIME_DIR at another machine's runtime folder for as long as it lives.
class OnMachine {
public:
    explicit OnMachine(const QString& runtimeDir) : m_saved(qgetenv("QVW_RUNTIME_DIR"))
    {
        qputenv("QVW_RUNTIME_DIR", QFile::encodeName(runtimeDir));
    }
    ~OnMachine() { qputenv("QVW_RUNTIME_DIR", m_saved); }
    OnMachine(const OnMachine&) = delete;
    OnMachine& operator=(const OnMachine&) = delete;

private:
    QByteArray m_saved;
};

// Posts `text` on "WM_QVWREM_RUNNING" to every window of that machine, as its entry
// program would.
inline void postEntryText(const QString& runtimeDir, const QString& text)
{
    OnMachine machine(runtimeDir);
    tracking::postText(tracking::entryRunningMessage(), 0, text);
}


// Makes `dir` a program folder holding a copy of the companion, so the tracking file of
// the companions started from it is that folder's. Returns the copy's path.
inline QString installCompanion(const QString& dir)
{
    QDir().mkpath(dir);
    const QString target = dir + QStringLiteral("/qvwrem2");
    QFile::remove(target);
    if (!QFile::copy(binDir() + QStringLiteral("/qvwrem2"), target))
        return QString();
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
    return target;
}

// A companion process on a machine of its own, with a short tick. Its message boxes go
// to its standard error (errorOutput) instead of waiting on the screen for an answer.
class CompanionProcess {
public:
    CompanionProcess(const QString& program, const QString& runtimeDir, const QStringList& args, int tickMs = 100)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QVW_RUNTIME_DIR"), runtimeDir);
        e.insert(QStringLiteral("QVW_COMPANION_TICK_MS"), QString::number(tickMs));
        e.insert(QStringLiteral("QVW_CONSOLE_PROMPTS"), QStringLiteral("1"));
        m_proc.setProcessEnvironment(e);
        m_proc.start(program, args);
        m_proc.waitForStarted();
    }
    ~CompanionProcess()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished();
        }
    }
    CompanionProcess(const CompanionProcess&) = delete;
    CompanionProcess& operator=(const CompanionProcess&) = delete;

    bool running() const { return m_proc.state() != QProcess::NotRunning; }
    // Waits for the process to end; its exit code, or -1 when it is still running or crashed.
    int waitEnded(int timeoutMs = 10000)
    {
        if (!waitUntil([this] { return !running(); }, timeoutMs))
            return -1;
        return m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
    }
    // SIGKILL: the station stops without saying so, as a machine switched off does.
    void killHard()
    {
        m_proc.kill();
        m_proc.waitForFinished();
    }
    // SIGTERM: the desktop session ends or an administrator stops the program.
    void terminate() { m_proc.terminate(); }
    QString errorOutput() { return QString::fromLocal8Bit(m_proc.readAllStandardError()); }

private:
    QProcess m_proc;
};

} // namespace qvw::test

// A station elsewhere that has the tracking file of folder args[0] open until told "quit".
QVW_TEST_CHILD(holdTrackingFile)
{
    try {
        qvw::tracking::openTrackingFile(args.value(0));
    } catch (const qvw::Abort& e) {
        qvw::test::tell(QStringLiteral("failed ") + e.message());
        return 1;
    }
    qvw::test::tell(QStringLiteral("open"));
    qvw::test::serveCommands([](const QString&) {});
    qvw::tracking::closeTrackingFile();
    return 0;
}
