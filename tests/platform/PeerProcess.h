// A second program for the desktop-service tests: the test starts a child of its own
// binary, reads the lines the child prints and writes it commands. Both sides keep their
// event loops running while they wait, so window messages reach them meanwhile.
#pragma once

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <csignal>
#include <functional>
#include <unistd.h>

namespace qvw::test {

// Runs the event loop until `done()` holds or `timeoutMs` have passed; true when done.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake; // lets the loop look at the deadline when no event comes
    wake.start(10);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class Peer {
public:
    explicit Peer(const QString& child, const QStringList& args = {})
    {
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(selfPath(), childArgs(child, args));
        m_proc.waitForStarted();
    }
    ~Peer()
    {
        if (m_proc.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(m_proc.processId()), SIGCONT);
        m_proc.write("quit\n");
        if (!m_proc.waitForFinished(5000)) {
            m_proc.kill();
            m_proc.waitForFinished();
        }
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    qint64 pid() const { return m_proc.processId(); }

    // The next line the child prints; empty when none comes within `timeoutMs`.
    QString readLine(int timeoutMs = 10000)
    {
        waitUntil([this] { return m_proc.canReadLine() || m_proc.state() == QProcess::NotRunning; }, timeoutMs);
        return m_proc.canReadLine() ? QString::fromUtf8(m_proc.readLine()).chopped(1) : QString();
    }
    void command(const QString& line) { m_proc.write((line + QLatin1Char('\n')).toUtf8()); }
    void signal(int sig) { ::kill(static_cast<pid_t>(pid()), sig); }
    // SIGKILL: the child leaves whatever it had open behind, as a crash does.
    void killHard()
    {
        signal(SIGKILL);
        m_proc.waitForFinished();
    }
    // Asks the child to end and waits for it; its exit code, or -1.
    int quit()
    {
        command(QStringLiteral("quit"));
        if (!waitUntil([this] { return m_proc.state() == QProcess::NotRunning; }))
            return -1;
        return m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
    }

private:
    QProcess m_proc;
};

// Child side: a line for the parent, sent at once.
inline void tell(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Child side: runs the event loop and hands each line the parent writes to `onCommand`,
// until "quit" or the end of the input.
inline void serveCommands(const std::function<void(const QString&)>& onCommand)
{
    QEventLoop loop;
    QByteArray buffer;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char chunk[512];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            loop.quit();
            return;
        }
        buffer.append(chunk, n);
        for (qsizetype nl; (nl = buffer.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(buffer.left(nl));
            buffer.remove(0, nl + 1);
            if (line == QLatin1String("quit")) {
                loop.quit();
                return;
            }
            onCommand(line);
        }
    });
    loop.exec();
}

} // namespace qvw::test
